#include "mainwindow.h"

#include "actionmanager/actionmanager.h"
#include "actionmanager/actionmanager_p.h"
#include "coreconstants.h"
#include "dialogs/newdialog.h"
#include "dialogs/settingsdialog.h"
#include "dialogs/shortcutsettings.h"
#include "documentmanager.h"
#include "editormanager/editormanager.h"
#include "editormanager/ieditor.h"
#include "editormanager/systemeditor.h"
#include "externaltoolmanager.h"
#include "fancytabwidget.h"
#include "findplaceholder.h"
#include "generalsettings.h"
#include "helpmanager.h"
#include "icorelistener.h"
#include "idocument.h"
#include "idocumentfactory.h"
#include "ieditorfactory.h"
#include "inavigationwidgetfactory.h"
#include "iwizard.h"
#include "manhattanstyle.h"
#include "messagemanager.h"
#include "mimedatabase.h"
#include "mimetypesettings.h"
#include "modemanager.h"
#include "navigationwidget.h"
#include "outputpane.h"
#include "outputpanemanager.h"
#include "plugindialog.h"
#include "progressmanager/progressmanager_p.h"
#include "rightpane.h"
#include "scriptmanager/scriptmanager_p.h"
#include "settingsdatabase.h"
#include "statusbarmanager.h"
#include "statusbarwidget.h"
#include "toolsettings.h"
#include "variablemanager.h"
#include "vcsmanager.h"
#include "versiondialog.h"

#include <modulix/pluginmanager.h>
#include <utils/stylehelper.h>

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace Core {
namespace Internal {

static const char settingsGroup[] = "MainWindow";
static const char colorKey[] = "Color";
static const char windowGeometryKey[] = "WindowGeometry";
static const char windowStateKey[] = "WindowState";

MainWindow::MainWindow()
    : m_coreInterface(new ICore(this))
    , m_additionalContexts(Constants::C_GLOBAL)
    , m_userSettings(Modulix::PluginManager::settings())
    , m_systemSettings(Modulix::PluginManager::globalSettings())
{
    const QString settingsPath
        = m_userSettings ? QFileInfo(m_userSettings->fileName()).path() : QString();
    m_settingsDatabase = new SettingsDatabase(settingsPath, QLatin1String("Veltranix"), this);
    m_actionManager = new ActionManager(this);
    m_progressManager = new ProgressManagerPrivate;
    m_scriptManager = new ScriptManagerPrivate(this);
    m_variableManager = new VariableManager;
    m_vcsManager = new VcsManager;
    m_mimeDatabase = new MimeDatabase;
    m_helpManager = new HelpManager;
    m_generalSettingsPage = new GeneralSettings;
    m_shortcutSettingsPage = new ShortcutSettings;
    m_toolSettingsPage = new ToolSettings;
    m_mimeTypeSettingsPage = new MimeTypeSettings;
    m_systemEditor = new SystemEditor;
    m_toggleSideBarButton = new QToolButton;

    new DocumentManager(this);
    OutputPaneManager::createInstance();

    setWindowTitle(tr("Veltranix"));
    QApplication::setWindowIcon(QIcon(QLatin1String(":/core/images/logo/128/veltranix.png")));
    QCoreApplication::setApplicationName(QLatin1String("Veltranix"));
    QCoreApplication::setApplicationVersion(QLatin1String("2.5.81"));
    QCoreApplication::setOrganizationName(QLatin1String("Corlith"));

    const QString baseName = QApplication::style()->objectName();
    QApplication::setStyle(new ManhattanStyle(baseName));

    setDockNestingEnabled(true);
    setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
    setCorner(Qt::BottomRightCorner, Qt::BottomDockWidgetArea);

    m_navigationWidget = new NavigationWidget(nullptr);
    m_rightPaneWidget = new RightPaneWidget;

    m_modeStack = new FancyTabWidget(this);
    m_modeManager = new ModeManager(this, m_modeStack);
    // The mode and status bar managers reach context tracking through these.
    const auto addContext = [this](IContext *c) { addContextObject(c); };
    const auto removeContext = [this](IContext *c) { removeContextObject(c); };
    const auto updateContexts = [this](const Context &remove, const Context &add) {
        updateAdditionalContexts(remove, add);
    };
    m_modeManager->setContextHandlers(addContext, removeContext, updateContexts);
    ModeManager::addWidget(m_progressManager->progressWidget());

    m_statusBarManager = new StatusBarManager(this, m_modeStack->statusBar());
    m_statusBarManager->setContextHandlers(addContext, removeContext);
    m_messageManager = new MessageManager;
    m_editorManager = new EditorManager(this);
    m_editorManager->hide();
    m_externalToolManager = new ExternalToolManager;

    setCentralWidget(m_modeStack);

    connect(qApp, &QApplication::focusChanged, this, &MainWindow::updateFocusWidget);

    statusBar()->insertPermanentWidget(0, m_toggleSideBarButton);
    statusBar()->setProperty("p_styled", true);

    setAcceptDrops(true);

    m_settingsTimer = new QTimer(this);
    m_settingsTimer->setInterval(10000);
    m_settingsTimer->setSingleShot(false);
    connect(m_settingsTimer, &QTimer::timeout, m_coreInterface, &ICore::saveSettingsRequested);
}

MainWindow::~MainWindow()
{
    // Only what init() put into the pool comes out of it again.
    const QList<QObject *> pooled = Modulix::PluginManager::allObjects();
    auto unpool = [&pooled](QObject *obj) {
        if (obj && pooled.contains(obj))
            Modulix::PluginManager::removeObject(obj);
    };

    unpool(m_shortcutSettingsPage);
    unpool(m_generalSettingsPage);
    unpool(m_toolSettingsPage);
    unpool(m_mimeTypeSettingsPage);
    unpool(m_systemEditor);

    delete m_externalToolManager;
    m_externalToolManager = nullptr;
    delete m_messageManager;
    m_messageManager = nullptr;

    delete m_shortcutSettingsPage;
    m_shortcutSettingsPage = nullptr;
    delete m_generalSettingsPage;
    m_generalSettingsPage = nullptr;
    delete m_toolSettingsPage;
    m_toolSettingsPage = nullptr;
    delete m_mimeTypeSettingsPage;
    m_mimeTypeSettingsPage = nullptr;
    delete m_systemEditor;
    m_systemEditor = nullptr;

    delete m_printer;
    m_printer = nullptr;
    delete m_vcsManager;
    m_vcsManager = nullptr;

    OutputPaneManager::destroyInstance();

    unpool(m_outputView);
    delete m_outputView;
    m_outputView = nullptr;

    delete m_editorManager;
    m_editorManager = nullptr;
    delete m_statusBarManager;
    m_statusBarManager = nullptr;
    delete m_progressManager;
    m_progressManager = nullptr;

    unpool(m_coreInterface);
    delete m_coreInterface;
    m_coreInterface = nullptr;

    delete m_rightPaneWidget;
    m_rightPaneWidget = nullptr;
    // Nothing else owns the side bar once the modes that hosted it are gone.
    delete m_navigationWidget.data();
    delete m_modeManager;
    m_modeManager = nullptr;
    delete m_mimeDatabase;
    m_mimeDatabase = nullptr;
    delete m_helpManager;
    m_helpManager = nullptr;

    m_filesToOpenDelayed.clear();
    m_contextWidgets.clear();
    delete m_variableManager;
    m_variableManager = nullptr;
    m_additionalContexts = Context();

    // The user settings outlive every manager above that reads or writes them; the plugin
    // manager holds them through a guarded pointer, so it sees them go.
    delete m_userSettings;
    m_userSettings = nullptr;
}

bool MainWindow::init(QString *errorMessage)
{
    if (!m_mimeDatabase->addMimeTypes(
            QLatin1String(":/core/editormanager/BinFiles.mimetypes.xml"), errorMessage)) {
        return false;
    }

    Modulix::PluginManager::addObject(m_coreInterface);
    m_statusBarManager->init();
    ModeManager::init();
    m_progressManager->initPlatformProgress();

    Modulix::PluginManager::addObject(m_generalSettingsPage);
    Modulix::PluginManager::addObject(m_shortcutSettingsPage);
    Modulix::PluginManager::addObject(m_toolSettingsPage);
    Modulix::PluginManager::addObject(m_mimeTypeSettingsPage);
    Modulix::PluginManager::addObject(m_systemEditor);

    m_outputView = new StatusBarWidget;
    m_outputView->setWidget(OutputPaneManager::instance()->paneButtonsWidget());
    m_outputView->setPosition(StatusBarWidget::MiddleSlot);
    Modulix::PluginManager::addObject(m_outputView);

    m_messageManager->init();
    return true;
}

void MainWindow::extensionsInitialized()
{
    m_editorManager->init();
    m_statusBarManager->extensionsInitialized();
    OutputPaneManager::instance()->setupPanes();
    m_vcsManager->extensionsInitialized();

    const QList<INavigationWidgetFactory *> factories
        = Modulix::PluginManager::getObjects<INavigationWidgetFactory>();
    if (m_navigationWidget)
        m_navigationWidget->setFactories(factories);

    ActionManagerPrivate::instance()->loadKeyBindings();

    readSettings();
    updateContext();

    emit m_coreInterface->coreAboutToOpen();
    show();
    emit m_coreInterface->coreOpened();
    m_settingsTimer->start();
}

void MainWindow::prepareShutdown()
{
    disconnect(qApp, &QApplication::focusChanged, this, &MainWindow::updateFocusWidget);
    m_currentContextObject = nullptr;
    hide();
}

void MainWindow::setOverrideColor(const QColor &color)
{
    m_overrideColor = color;
}

ActionManager *MainWindow::actionManager() const
{
    return m_actionManager;
}
MessageManager *MainWindow::messageManager() const
{
    return m_messageManager;
}
EditorManager *MainWindow::editorManager() const
{
    return m_editorManager;
}
ProgressManager *MainWindow::progressManager() const
{
    return m_progressManager;
}
ScriptManager *MainWindow::scriptManager() const
{
    return m_scriptManager;
}
VariableManager *MainWindow::variableManager() const
{
    return m_variableManager;
}
VcsManager *MainWindow::vcsManager() const
{
    return m_vcsManager;
}
ModeManager *MainWindow::modeManager() const
{
    return m_modeManager;
}
MimeDatabase *MainWindow::mimeDatabase() const
{
    return m_mimeDatabase;
}
HelpManager *MainWindow::helpManager() const
{
    return m_helpManager;
}
SettingsDatabase *MainWindow::settingsDatabase() const
{
    return m_settingsDatabase;
}

QSettings *MainWindow::settings(QSettings::Scope scope) const
{
    return scope == QSettings::UserScope ? m_userSettings : m_systemSettings;
}

QStatusBar *MainWindow::statusBar() const
{
    return m_modeStack->statusBar();
}

QPrinter *MainWindow::printer() const
{
    if (!m_printer)
        m_printer = new QPrinter(QPrinter::HighResolution);
    return m_printer;
}

IContext *MainWindow::currentContextObject() const
{
    return m_currentContextObject;
}

void MainWindow::addContextObject(IContext *context)
{
    if (!context)
        return;
    QWidget *widget = context->widget();
    if (m_contextWidgets.contains(widget))
        return;
    m_contextWidgets.insert(widget, context);
    // A destroyed widget must never resolve to a context, and its address may be reused; nor
    // may an object that went away without unregistering.
    if (widget)
        connect(widget, &QObject::destroyed, this, &MainWindow::contextWidgetDestroyed);
    connect(context, &QObject::destroyed, this, &MainWindow::contextObjectDestroyed,
        Qt::UniqueConnection);
}

void MainWindow::removeContextObject(IContext *context)
{
    if (!context)
        return;
    disconnect(context, &QObject::destroyed, this, &MainWindow::contextObjectDestroyed);
    // Drop only entries that hold this object: another object registered first for the same
    // widget stays, and an object whose widget changed since registration still goes.
    removeContextEntries(context);
    if (m_currentContextObject == context)
        setCurrentContextObject(nullptr);
}

void MainWindow::removeContextEntries(const void *context)
{
    for (auto it = m_contextWidgets.begin(); it != m_contextWidgets.end();) {
        if (static_cast<const void *>(it.value()) != context) {
            ++it;
            continue;
        }
        if (QWidget *widget = it.key())
            disconnect(widget, &QObject::destroyed, this, &MainWindow::contextWidgetDestroyed);
        it = m_contextWidgets.erase(it);
    }
}

// The two handlers below run while the object is being destroyed: only its address is used
// (QObject is the first base of both QWidget and IContext).
void MainWindow::contextWidgetDestroyed(QObject *widget)
{
    m_contextWidgets.remove(reinterpret_cast<QWidget *>(widget));
}

void MainWindow::contextObjectDestroyed(QObject *context)
{
    removeContextEntries(context);
    if (static_cast<const void *>(m_currentContextObject) == context)
        setCurrentContextObject(nullptr);
}

void MainWindow::updateFocusWidget(QWidget *old, QWidget *now)
{
    Q_UNUSED(old)
    // Opening a menu keeps the current context object.
    if (qobject_cast<QMenuBar *>(now) || qobject_cast<QMenu *>(now))
        return;

    IContext *newContext = nullptr;
    for (QWidget *p = focusWidget(); p; p = p->parentWidget()) {
        if (IContext *context = m_contextWidgets.value(p)) {
            newContext = context;
            break;
        }
    }
    setCurrentContextObject(newContext);
}

void MainWindow::setCurrentContextObject(IContext *context)
{
    if (context == m_currentContextObject)
        return;
    emit m_coreInterface->contextAboutToChange(context);
    m_currentContextObject = context;
    updateContext();
}

void MainWindow::updateContext()
{
    Context contexts;
    if (m_currentContextObject)
        contexts.add(m_currentContextObject->context());
    contexts.add(m_additionalContexts);

    Context uniqueContexts;
    for (int id : contexts) {
        if (!uniqueContexts.contains(id))
            uniqueContexts.add(id);
    }

    ActionManagerPrivate::instance()->setActiveContext(uniqueContexts);
    emit m_coreInterface->contextChanged(m_currentContextObject, m_additionalContexts);
}

void MainWindow::updateAdditionalContexts(const Context &remove, const Context &add)
{
    for (int id : remove) {
        if (id == 0)
            continue;
        const int index = m_additionalContexts.indexOf(id);
        if (index != -1)
            m_additionalContexts.removeAt(index);
    }
    for (int id : add) {
        if (id == 0)
            continue;
        if (!m_additionalContexts.contains(id))
            m_additionalContexts.prepend(id);
    }
    updateContext();
}

bool MainWindow::hasContext(int context) const
{
    return ActionManager::hasContext(context);
}

void MainWindow::openFiles(const QStringList &fileNames, ICore::OpenFilesFlags flags)
{
    QList<IDocumentFactory *> nonEditorFactories;
    for (IDocumentFactory *factory : Modulix::PluginManager::getObjects<IDocumentFactory>()) {
        if (!qobject_cast<IEditorFactory *>(factory))
            nonEditorFactories.append(factory);
    }

    for (const QString &fileName : fileNames) {
        const QFileInfo fi(fileName);
        const QString absoluteFilePath = fi.absoluteFilePath();
        bool failed = false;
        IDocumentFactory *documentFactory = nullptr;
        if (const MimeType mimeType = m_mimeDatabase->findByFile(fi)) {
            const QString typeName = mimeType.type();
            for (IDocumentFactory *factory : qAsConst(nonEditorFactories)) {
                if (factory->mimeTypes().contains(typeName)) {
                    documentFactory = factory;
                    break;
                }
            }
        }
        if (documentFactory) {
            if (!documentFactory->open(absoluteFilePath))
                failed = true;
            else if (flags & ICore::SwitchModeOnOpen)
                ModeManager::activateMode(Id(Constants::MODE_EDIT));
        } else {
            EditorManager::OpenEditorFlags emFlags;
            if (flags & ICore::SwitchModeOnOpen)
                emFlags |= EditorManager::SwitchToPreferredMode;
            if (flags & ICore::AllowLineNumberSuffix)
                emFlags |= EditorManager::AllowLineNumberSuffix;
            if (!EditorManager::openEditor(absoluteFilePath, Id(), emFlags))
                failed = true;
        }
        if (failed && (flags & ICore::StopOnFirstFailure))
            return;
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // A refused close leaves the timer stopped: the user is in the middle of leaving.
    m_settingsTimer->stop();
    emit m_coreInterface->saveSettingsRequested();

    bool cancelled = false;
    const QList<IDocument *> notSaved
        = DocumentManager::saveModifiedDocuments(DocumentManager::modifiedDocuments(), &cancelled);
    if (cancelled || !notSaved.isEmpty()) {
        event->ignore();
        return;
    }

    // getObjects() copies the list under the pool's read lock and releases it before we call out.
    const QList<ICoreListener *> listeners = Modulix::PluginManager::getObjects<ICoreListener>();
    for (ICoreListener *listener : listeners) {
        if (!listener->coreAboutToClose()) {
            event->ignore();
            return;
        }
    }

    emit m_coreInterface->coreAboutToClose();
    saveSettings();
    if (m_navigationWidget)
        m_navigationWidget->closeSubWidgets();
    event->accept();
}

void MainWindow::changeEvent(QEvent *event)
{
    Utils::AppMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            emit windowActivated();
    } else if (event->type() == QEvent::WindowStateChange) {
        if (m_toggleFullScreenAction)
            m_toggleFullScreenAction->setChecked(windowState() & Qt::WindowFullScreen);
    }
}

void MainWindow::readSettings()
{
    m_userSettings->beginGroup(QLatin1String(settingsGroup));

    if (m_overrideColor.isValid()) {
        Utils::StyleHelper::setBaseColor(m_overrideColor);
        // Remember the colour the style helper made of it, so saveSettings() can tell whether
        // the user picked another one since.
        m_overrideColor = Utils::StyleHelper::baseColor();
    } else {
        Utils::StyleHelper::setBaseColor(
            m_userSettings->value(QLatin1String(colorKey), QColor(0x666666)).value<QColor>());
    }

    if (!restoreGeometry(m_userSettings->value(QLatin1String(windowGeometryKey)).toByteArray()))
        resize(1008, 700);
    restoreState(m_userSettings->value(QLatin1String(windowStateKey)).toByteArray());

    m_userSettings->endGroup();

    m_editorManager->readSettings();
    if (m_navigationWidget)
        m_navigationWidget->restoreSettings(m_userSettings);
    m_rightPaneWidget->readSettings(m_userSettings);
}

void MainWindow::saveSettings()
{
    m_userSettings->beginGroup(QLatin1String(settingsGroup));

    if (!(m_overrideColor.isValid() && Utils::StyleHelper::baseColor() == m_overrideColor))
        m_userSettings->setValue(QLatin1String(colorKey), Utils::StyleHelper::requestedBaseColor());

    m_userSettings->setValue(QLatin1String(windowGeometryKey), saveGeometry());
    m_userSettings->setValue(QLatin1String(windowStateKey), saveState());

    m_userSettings->endGroup();

    DocumentManager::saveSettings();
    ActionManagerPrivate::instance()->saveKeyBindings(m_userSettings);
    m_editorManager->saveSettings();
    if (m_navigationWidget)
        m_navigationWidget->saveSettings(m_userSettings);
}

void MainWindow::exit()
{
    // Leave the current event handler (a menu, a shortcut) before the close request runs.
    QTimer::singleShot(0, this, &QWidget::close);
}

void MainWindow::saveAll()
{
    DocumentManager::saveModifiedDocumentsSilently(DocumentManager::modifiedDocuments());
    emit m_coreInterface->saveSettingsRequested();
}

void MainWindow::setFullScreen(bool on)
{
    if (bool(windowState() & Qt::WindowFullScreen) == on)
        return;
    if (on)
        setWindowState(windowState() | Qt::WindowFullScreen);
    else
        setWindowState(windowState() & ~Qt::WindowFullScreen);
}

void MainWindow::setSidebarVisible(bool visible)
{
    if (!NavigationWidgetPlaceHolder::current() || !m_navigationWidget)
        return;
    if (m_navigationWidget->isSuppressed() && visible) {
        m_navigationWidget->setShown(true);
        m_navigationWidget->setSuppressed(false);
    } else {
        m_navigationWidget->setShown(visible);
    }
}

void MainWindow::setFocusToEditor()
{
    bool focusWasMovedToEditor = false;

    if (IEditor *editor = EditorManager::currentEditor()) {
        if (QWidget *w = editor->widget()) {
            QWidget *editorFocus = w->focusWidget();
            if (!editorFocus)
                editorFocus = w;
            if (qApp->focusWidget() != editorFocus) {
                editorFocus->setFocus(Qt::OtherFocusReason);
                focusWasMovedToEditor = true;
            }
        }
    }

    OutputPanePlaceHolder *outputPane = OutputPanePlaceHolder::getCurrent();
    if (outputPane && outputPane->isVisible() && outputPane->isMaximized()) {
        outputPane->unmaximize();
        return;
    }

    if (focusWasMovedToEditor)
        return;

    FindToolBarPlaceHolder *findPane = FindToolBarPlaceHolder::getCurrent();
    RightPanePlaceHolder *rightPane = RightPanePlaceHolder::current();
    if ((findPane && findPane->isVisible()) || (outputPane && outputPane->isVisible())
        || (rightPane && rightPane->isVisible())) {
        if (findPane)
            findPane->hide();
        if (OutputPaneManager *om = OutputPaneManager::instance())
            om->slotHide();
        if (RightPaneWidget::instance())
            RightPaneWidget::instance()->setShown(false);
        return;
    }

    ModeManager::activateMode(Id(Constants::MODE_EDIT));
}

void MainWindow::showNewItemDialog(const QString &title, const QList<IWizard *> &wizards,
    const QString &defaultLocation, const QVariantMap &extraVariables)
{
    IWizard *wizard = nullptr;
    QString selectedPlatform;
    if (wizards.size() == 1) {
        wizard = wizards.front();
    } else if (!wizards.isEmpty()) {
        NewDialog dlg(this);
        dlg.setWindowTitle(title);
        dlg.populateWizards(wizards);
        wizard = dlg.chooseWizard();
        selectedPlatform = dlg.selectedPlatform();
    }
    if (!wizard)
        return;

    QString path = defaultLocation;
    if (path.isEmpty()) {
        path = wizard->kind() == IWizard::ProjectWizard && DocumentManager::useProjectsDirectory()
            ? DocumentManager::projectsDirectory()
            : DocumentManager::fileDialogInitialDirectory();
    }
    wizard->runWizard(path, this, selectedPlatform, extraVariables);
}

bool MainWindow::showOptionsDialog(const QString &category, const QString &page, QWidget *parent)
{
    emit m_coreInterface->optionsDialogRequested();
    SettingsDialog *dialog = SettingsDialog::sharedInstance(parent ? parent : this, category, page);
    return dialog->execOrWait();
}

bool MainWindow::showWarningWithOptions(const QString &title, const QString &text,
    const QString &details, const QString &settingsCategory, const QString &settingsId,
    QWidget *parent)
{
    QMessageBox msgBox(QMessageBox::Warning, title, text, QMessageBox::Ok, parent ? parent : this);
    if (!details.isEmpty())
        msgBox.setDetailedText(details);
    QAbstractButton *settingsButton = nullptr;
    if (!settingsId.isEmpty() || !settingsCategory.isEmpty())
        settingsButton = msgBox.addButton(tr("Settings..."), QMessageBox::AcceptRole);
    msgBox.exec();
    if (settingsButton && msgBox.clickedButton() == settingsButton)
        return showOptionsDialog(settingsCategory, settingsId);
    return false;
}

void MainWindow::aboutVeltranix()
{
    if (!m_versionDialog) {
        m_versionDialog = new VersionDialog(this);
        connect(m_versionDialog, &QDialog::finished, this, &MainWindow::destroyVersionDialog);
    }
    m_versionDialog->show();
}

void MainWindow::destroyVersionDialog()
{
    if (!m_versionDialog)
        return;
    m_versionDialog->deleteLater();
    m_versionDialog = nullptr;
}

void MainWindow::aboutPlugins()
{
    PluginDialog dialog(this);
    dialog.exec();
}

void MainWindow::openFile()
{
    openFiles(m_editorManager->getOpenFileNames(), ICore::SwitchModeOnOpen);
}

} // namespace Internal
} // namespace Core
