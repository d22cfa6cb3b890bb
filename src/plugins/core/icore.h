#pragma once

#include "core_global.h"
#include "icontext.h"

#include <QList>
#include <QObject>
#include <QSettings>
#include <QVariantMap>

QT_BEGIN_NAMESPACE
class QMainWindow;
class QPrinter;
class QStatusBar;
class QWidget;
QT_END_NAMESPACE

namespace Core {

class ActionManager;
class DocumentManager;
class EditorManager;
class HelpManager;
class IWizard;
class MessageManager;
class MimeDatabase;
class ModeManager;
class ProgressManager;
class ScriptManager;
class SettingsDatabase;
class VariableManager;
class VcsManager;

namespace Internal {
class MainWindow;
}

// The core interface: the one object through which plugins reach the core. Its operations are
// valid from the construction of the main window to its destruction.
class CORE_EXPORT ICore : public QObject
{
    Q_OBJECT

public:
    enum OpenFilesFlags {
        None = 0,
        SwitchModeOnOpen = 1,
        AllowLineNumberSuffix = 2,
        StopOnFirstFailure = 4
    };

    explicit ICore(Internal::MainWindow *mainWindow);
    ~ICore() override;

    static ICore *instance();

    static void showNewItemDialog(const QString &title, const QList<IWizard *> &wizards,
        const QString &defaultLocation = QString(),
        const QVariantMap &extraVariables = QVariantMap());

    static bool showOptionsDialog(const QString &group = QString(), const QString &page = QString(),
        QWidget *parent = nullptr);
    static bool showWarningWithOptions(const QString &title, const QString &text,
        const QString &details = QString(), const QString &settingsCategory = QString(),
        const QString &settingsId = QString(), QWidget *parent = nullptr);

    static ActionManager *actionManager();
    static DocumentManager *documentManager();
    static MessageManager *messageManager();
    static EditorManager *editorManager();
    static ProgressManager *progressManager();
    static ScriptManager *scriptManager();
    static VariableManager *variableManager();
    static VcsManager *vcsManager();
    static ModeManager *modeManager();
    static MimeDatabase *mimeDatabase();
    static HelpManager *helpManager();

    // The user settings object for the user scope, the system settings object for any other.
    static QSettings *settings(QSettings::Scope scope = QSettings::UserScope);
    static SettingsDatabase *settingsDatabase();
    static QPrinter *printer();
    static QString userInterfaceLanguage();

    static QString resourcePath();
    static QString userResourcePath();

    static IContext *currentContextObject();
    static QMainWindow *mainWindow();
    static QStatusBar *statusBar();

    static void updateAdditionalContexts(const Context &remove, const Context &add);
    static bool hasContext(int context);
    static void addContextObject(IContext *context);
    static void removeContextObject(IContext *context);

    static void openFiles(const QStringList &fileNames, OpenFilesFlags flags = None);

    static void emitNewItemsDialogRequested();

signals:
    void coreAboutToOpen();
    void coreOpened();
    void newItemsDialogRequested();
    void saveSettingsRequested();
    void optionsDialogRequested();
    void coreAboutToClose();
    void contextAboutToChange(Core::IContext *context);
    void contextChanged(Core::IContext *context, const Core::Context &additionalContexts);
};

} // namespace Core
