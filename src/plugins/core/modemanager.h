#pragma once

#include "core_global.h"
#include "id.h"

#include <QObject>

#include <functional>

QT_BEGIN_NAMESPACE
class QAction;
class QWidget;
QT_END_NAMESPACE

namespace Core {

class Context;
class IContext;
class IMode;

namespace Internal {
class FancyTabWidget;
}

// Shows the pooled modes in the mode selector, ordered by descending priority, gives mode i the
// command "Veltranix.Mode." + id with the default key Ctrl+(i + 1), and announces every switch with
// currentModeAboutToChange and then, after the new mode's context is in place,
// currentModeChanged. There is one mode manager; it is used through its static operations.
class CORE_EXPORT ModeManager : public QObject
{
    Q_OBJECT

public:
    // How the manager reaches the main window's context tracking. The main window installs
    // these right after creating the manager; until then context changes go nowhere.
    using ContextObjectHandler = std::function<void(IContext *)>;
    using AdditionalContextsHandler
        = std::function<void(const Context &remove, const Context &add)>;

    // mainWindow parents the mode shortcuts; modeStack is filled with the modes' tabs and pages.
    ModeManager(QWidget *mainWindow, Internal::FancyTabWidget *modeStack);
    ~ModeManager() override;

    static ModeManager *instance();

    // Starts following the object pool; modes pooled before this are not seen.
    static void init();

    static IMode *currentMode();
    static IMode *mode(Id id);

    static void addAction(QAction *action, int priority);
    static void addProjectSelector(QAction *action);
    static void addWidget(QWidget *widget);

    static void activateModeType(Id type);
    static void setModeBarHidden(bool hidden);
    static void activateMode(Id id);
    static void setFocusToCurrentMode();

    static void setContextHandlers(const ContextObjectHandler &addContextObject,
        const ContextObjectHandler &removeContextObject,
        const AdditionalContextsHandler &updateAdditionalContexts);

signals:
    void currentModeAboutToChange(Core::IMode *mode);
    // The second argument may be left out by receivers.
    void currentModeChanged(Core::IMode *mode, Core::IMode *oldMode = nullptr);

private slots:
    void slotActivateMode(int id);
    void objectAdded(QObject *obj);
    void aboutToRemoveObject(QObject *obj);
    void currentTabAboutToChange(int index);
    void currentTabChanged(int index);
    void updateModeToolTip();
    void enabledStateChanged();
};

} // namespace Core
