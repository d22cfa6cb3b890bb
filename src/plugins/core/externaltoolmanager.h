#pragma once

#include "core_global.h"

#include <QList>
#include <QMap>
#include <QObject>

QT_BEGIN_NAMESPACE
class QAction;
QT_END_NAMESPACE

namespace Core {

class ActionContainer;

namespace Internal {
class ExternalTool;
}

class ExternalToolManagerPrivate;

// Owns the external tools and builds Tools > External from them: one submenu per category, one
// command per tool, and "Configure...".
class CORE_EXPORT ExternalToolManager : public QObject
{
    Q_OBJECT

public:
    ExternalToolManager();
    ~ExternalToolManager() override;

    static ExternalToolManager *instance();

    QMap<QString, Internal::ExternalTool *> toolsById() const;
    QMap<QString, QList<Internal::ExternalTool *>> toolsByCategory() const;
    // Takes over every tool of the map; tools held before and not in it are deleted.
    void setToolsByCategory(const QMap<QString, QList<Internal::ExternalTool *>> &tools);

    // Stores the current arrangement of the menu in the user settings.
    void writeSettings();

    static void parseDirectory(const QString &directory,
        QMap<QString, QMultiMap<int, Internal::ExternalTool *>> *categoryMenus,
        QMap<QString, Internal::ExternalTool *> *tools, bool isPreset = false);
    static void readSettings(const QMap<QString, Internal::ExternalTool *> &tools,
        QMap<QString, QList<Internal::ExternalTool *>> *categoryMap);

signals:
    void replaceSelectionRequested(const QString &text);

private slots:
    void menuActivated();
    void openPreferences();

private:
    void initialize();

    ExternalToolManagerPrivate *d;
};

} // namespace Core
