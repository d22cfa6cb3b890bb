#pragma once

#include "icontext.h"
#include "icore.h"

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QStringList>

#include <utils/appmainwindow.h>

QT_BEGIN_NAMESPACE
class QPrinter;
class QSettings;
class QShortcut;
class QTimer;
class QToolButton;
QT_END_NAMESPACE

namespace Core {

class ActionManager;
class EditorManager;
class ExternalToolManager;
class HelpManager;
class IWizard;
class MessageManager;
class MimeDatabase;
class ModeManager;
class NavigationWidget;
class ProgressManager;
class RightPaneWidget;
class ScriptManager;
class SettingsDatabase;
class StatusBarWidget;
class VariableManager;
class VcsManager;

namespace Internal {

class FancyTabWidget;
class GeneralSettings;
class MimeTypeSettings;
class ProgressManagerPrivate;
class ScriptManagerPrivate;
class SettingsWriteMonitor;
class ShortcutSettings;
class StatusBarManager;
class SystemEditor;
class ToolSettings;
class VersionDialog;

// The IDE's one top-level window and the owner of the core: it creates the managers in a fixed
// order, runs the start-up steps driven by the core plugin, keeps the window settings, tracks the
// focus-driven context and deletes the managers again in a fixed order.
class MainWindow : public Utils::AppMainWindow
{
    Q_OBJECT

public:
    MainWindow();
    ~MainWindow() override;

    bool init(QString *errorMessage);
    void extensionsInitialized();
    void prepareShutdown();

    void setOverrideColor(const QColor &color);
    QColor overrideColor() const { return m_overrideColor; }

    ActionManager *actionManager() const;
    MessageManager *messageManager() const;
    EditorManager *editorManager() const;
    ProgressManager *progressManager() const;
    ScriptManager *scriptManager() const;
    VariableManager *variableManager() const;
    VcsManager *vcsManager() const;
    ModeManager *modeManager() const;
    MimeDatabase *mimeDatabase() const;
    HelpManager *helpManager() const;
    SettingsDatabase *settingsDatabase() const;
    QSettings *settings(QSettings::Scope scope) const;
    QStatusBar *statusBar() const;
    virtual QPrinter *printer() const;

    // Context tracking.
    IContext *currentContextObject() const;
    void addContextObject(IContext *context);
    void removeContextObject(IContext *context);
    void updateAdditionalContexts(const Context &remove, const Context &add);
    bool hasContext(int context) const;
    void updateContext();

    void openFiles(const QStringList &fileNames, ICore::OpenFilesFlags flags);

signals:
    void windowActivated();

public slots:
    void newFile();
    void openFileWith();
    void exit();
    // Closes as exit() does, but asks nothing: modified documents stay unsaved, open dialogs
    // are cancelled and no listener can keep the window open. The settings are saved.
    void closeWithoutQuestions();
    void setFullScreen(bool on);

    void showNewItemDialog(const QString &title, const QList<Core::IWizard *> &wizards,
                           const QString &defaultLocation = QString(),
                           const QVariantMap &extraVariables = QVariantMap());
    bool showOptionsDialog(const QString &category = QString(), const QString &page = QString(),
                           QWidget *parent = nullptr);
    bool showWarningWithOptions(const QString &title, const QString &text,
                                const QString &details = QString(),
                                const QString &settingsCategory = QString(),
                                const QString &settingsId = QString(),
                                QWidget *parent = nullptr);

    void openFile();
    void aboutToShowRecentFiles();
    void openRecentFile();
    void setFocusToEditor();
    void saveAll();
    void aboutVeltranix();
    void aboutPlugins();

private slots:
    void updateFocusWidget(QWidget *old, QWidget *now);
    void setSidebarVisible(bool visible);
    void destroyVersionDialog();
    void openDelayedFiles();

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setCurrentContextObject(IContext *context);
    void removeContextEntries(const void *context);
    void contextWidgetDestroyed(QObject *widget);
    void contextObjectDestroyed(QObject *context);
    void readSettings();
    void saveSettings();
    bool acceptClose();
    void createDefaultMenus();
    void createDefaultActions();
    void showUnopenableFiles(const QStringList &reasons);

    ICore *m_coreInterface = nullptr;
    Context m_additionalContexts;
    QSettings *m_userSettings = nullptr;
    QSettings *m_systemSettings = nullptr;
    SettingsDatabase *m_settingsDatabase = nullptr;
    mutable QPrinter *m_printer = nullptr;
    ActionManager *m_actionManager = nullptr;
    EditorManager *m_editorManager = nullptr;
    ExternalToolManager *m_externalToolManager = nullptr;
    MessageManager *m_messageManager = nullptr;
    ProgressManagerPrivate *m_progressManager = nullptr;
    ScriptManagerPrivate *m_scriptManager = nullptr;
    VariableManager *m_variableManager = nullptr;
    VcsManager *m_vcsManager = nullptr;
    StatusBarManager *m_statusBarManager = nullptr;
    ModeManager *m_modeManager = nullptr;
    MimeDatabase *m_mimeDatabase = nullptr;
    HelpManager *m_helpManager = nullptr;
    FancyTabWidget *m_modeStack = nullptr;
    // Not owned by the window: it lives inside the navigation place of the current mode.
    QPointer<NavigationWidget> m_navigationWidget;
    RightPaneWidget *m_rightPaneWidget = nullptr;
    StatusBarWidget *m_outputView = nullptr;
    VersionDialog *m_versionDialog = nullptr;

    IContext *m_currentContextObject = nullptr;
    QHash<QWidget *, IContext *> m_contextWidgets;
    // The widgets each context object was registered with, so that removing an object finds
    // its entries without a walk over all of them. May hold stale pairs: an entry is removed
    // only while m_contextWidgets still maps the widget to that object.
    QMultiHash<const void *, QWidget *> m_widgetsByContext;
    // Receives the destruction of registered widgets and objects; deleted first on destruction.
    QObject *m_contextGuard = nullptr;

    GeneralSettings *m_generalSettingsPage = nullptr;
    ShortcutSettings *m_shortcutSettingsPage = nullptr;
    ToolSettings *m_toolSettingsPage = nullptr;
    MimeTypeSettings *m_mimeTypeSettingsPage = nullptr;
    SystemEditor *m_systemEditor = nullptr;

    QShortcut *m_focusToEditorShortcut = nullptr;
    QAction *m_newAction = nullptr;
    QAction *m_openAction = nullptr;
    QAction *m_openWithAction = nullptr;
    QAction *m_saveAllAction = nullptr;
    QAction *m_exitAction = nullptr;
    QAction *m_optionsAction = nullptr;
    QAction *m_toggleSideBarAction = nullptr;
    QAction *m_toggleFullScreenAction = nullptr;
    QToolButton *m_toggleSideBarButton = nullptr;

    QColor m_overrideColor;
    QStringList m_filesToOpenDelayed;
    QTimer *m_settingsTimer = nullptr;
    SettingsWriteMonitor *m_settingsWriteMonitor = nullptr;
    bool m_closingWithoutQuestions = false;
    bool m_inCloseEvent = false;
};

} // namespace Internal
} // namespace Core
