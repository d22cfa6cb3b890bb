#pragma once

#include <QList>
#include <QObject>

#include <functional>

QT_BEGIN_NAMESPACE
class QStatusBar;
class QWidget;
QT_END_NAMESPACE

namespace Core {

class IContext;

namespace Internal {

// Reserves three slots in the status bar below the modes and places the widget of every
// pooled Core::StatusBarWidget into the slot that its position names.
class StatusBarManager : public QObject
{
    Q_OBJECT

public:
    using ContextObjectHandler = std::function<void(IContext *)>;

    // mainWindow is the parent; statusBar is the mode selector's status bar.
    StatusBarManager(QWidget *mainWindow, QStatusBar *statusBar);
    ~StatusBarManager() override;

    // How placed widgets take part in focus tracking; the main window installs these.
    void setContextHandlers(const ContextObjectHandler &addContextObject,
        const ContextObjectHandler &removeContextObject);

    // Starts following the object pool; widgets pooled before this are not placed.
    void init();
    void extensionsInitialized();

    // The slot widget for a position, for inspection.
    QWidget *slotWidget(int position) const { return m_statusBarWidgets.value(position); }

private slots:
    void objectAdded(QObject *obj);
    void aboutToRemoveObject(QObject *obj);

private:
    QWidget *m_mainWindow;
    QList<QWidget *> m_statusBarWidgets;
    ContextObjectHandler m_addContextObject;
    ContextObjectHandler m_removeContextObject;
};

} // namespace Internal
} // namespace Core
