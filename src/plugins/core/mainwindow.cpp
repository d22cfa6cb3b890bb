/*
 * Builds the application's main window, owns the core managers and routes focus, files, settings
 * and shutdown between them. Start-up has three steps: the constructor creates managers and menus,
 * init() registers objects in the plugin manager's pool, and extensionsInitialized() reads the
 * settings and shows the window. After that, focus changes select a context object through two
 * mirrored maps, and the resulting list of context ids goes to the action manager. Closing runs
 * through closeEvent(), which asks, saves and only then accepts; the destructor takes things apart
 * in a fixed order.
 */
#include "mainwindow.h"

#include "actionmanager/actioncontainer.h"
#include "actionmanager/actionmanager.h"
#include "actionmanager/actionmanager_p.h"
#include "actionmanager/command.h"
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
#include "lazyiconengine.h"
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
#include "settingswritemonitor.h"
#include "statusbarmanager.h"
#include "statusbarwidget.h"
#include "toolsettings.h"
#include "variablemanager.h"
#include "vcsmanager.h"
#include "versiondialog.h"

#include <modulix/pluginmanager.h>
#include <utils/inisettings.h>
#include <utils/stringutils.h>
#include <utils/stylehelper.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDataStream>
#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace Core {
namespace Internal {

// readSettings() and saveSettings() share these keys; renaming one loses what users have stored
// under it.
static const char settingsGroup[] = "MainWindow";
static const char colorKey[] = "Color";
static const char windowGeometryKey[] = "WindowGeometry";
static const char windowStateKey[] = "WindowState";

// The order of creation matters: createDefaultActions() looks up the menus made just before it,
// the side bar needs the toggle action made there, and statusBar() needs the mode stack. This
// constructor itself adds nothing to the plugin manager's pool; init() does that.
MainWindow::MainWindow()
    : m_coreInterface(new ICore(this))
    , m_additionalContexts(Constants::C_GLOBAL)
    , m_userSettings(Modulix::PluginManager::settings())
    , m_systemSettings(Modulix::PluginManager::globalSettings())
{
    const QString settingsPath = m_userSettings
        ? QFileInfo(Utils::IniSettings::fileName(m_userSettings)).path()
        : QString();
    // The style comes before the first widget: a style set later polishes every widget made so
    // far a second time.
    const QString baseName = QApplication::style()->objectName();
    // QApplication takes over the new style and deletes the one it replaces, which is why the old
    // name is read beforehand.
    QApplication::setStyle(new ManhattanStyle(baseName));
    // Receives the destroyed() connections made in addContextObject(). Deleting it cuts them all
    // at once, and a null guard tells the context methods that the window is going.
    m_contextGuard = new QObject;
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
    QApplication::setWindowIcon(LazyIconEngine::icon(QLatin1String(Constants::ICON_LOGO_128)));
    QCoreApplication::setApplicationName(QLatin1String("Veltranix"));
    QCoreApplication::setApplicationVersion(QLatin1String(Constants::IDE_VERSION_LONG));
    QCoreApplication::setOrganizationName(QLatin1String("Corlith"));

    setDockNestingEnabled(true);
    setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
    setCorner(Qt::BottomRightCorner, Qt::BottomDockWidgetArea);

    createDefaultMenus();
    createDefaultActions();

    // Must come after createDefaultActions(), which makes the action passed here. The other
    // methods test this pointer before they use it; new code should do the same.
    m_navigationWidget = new NavigationWidget(m_toggleSideBarAction);
    m_rightPaneWidget = new RightPaneWidget;

    m_modeStack = new FancyTabWidget(this);
    m_modeManager = new ModeManager(this, m_modeStack);
    // Through these callbacks the mode manager registers its context objects here, so their
    // widgets take part in the lookup of updateFocusWidget().
    m_modeManager->setContextHandlers(
        [this](IContext *c) { addContextObject(c); },
        [this](IContext *c) { removeContextObject(c); },
        [this](const Context &remove, const Context &add) { updateAdditionalContexts(remove, add); });
    ModeManager::addWidget(m_progressManager->progressWidget());

    m_statusBarManager = new StatusBarManager(this, m_modeStack->statusBar());
    m_statusBarManager->setContextHandlers(
        [this](IContext *c) { addContextObject(c); },
        [this](IContext *c) { removeContextObject(c); });
    m_messageManager = new MessageManager;
    m_editorManager = new EditorManager(this);
    m_editorManager->hide();
    m_externalToolManager = new ExternalToolManager;

    setCentralWidget(m_modeStack);

    // This connection drives context switching. prepareShutdown() and the destructor cut it again.
    connect(qApp, &QApplication::focusChanged, this, &MainWindow::updateFocusWidget);

    statusBar()->insertPermanentWidget(0, m_toggleSideBarButton);
    statusBar()->setProperty("p_styled", true);

    setAcceptDrops(true);

    // Set up here but started only at the end of extensionsInitialized(), so no tick requests a
    // save before the stored values have been read.
    m_settingsTimer = new QTimer(this);
    m_settingsTimer->setInterval(10000);
    m_settingsTimer->setSingleShot(false);
    connect(m_settingsTimer, &QTimer::timeout, m_coreInterface, &ICore::saveSettingsRequested);
    m_settingsWriteMonitor = new SettingsWriteMonitor(this);
    // Qt calls slots in the order they were connected, so this check follows the save request of
    // the same tick.
    connect(m_settingsTimer, &QTimer::timeout, this, [this] {
        m_settingsWriteMonitor->check(
            m_userSettings, m_settingsDatabase, SettingsWriteMonitor::WhileRunning);
    });
}

// Takes the window apart so that users go before what they use: context tracking first, then the
// pages and managers, the user settings last. Pointers are set to null after the delete, so code
// called from a later destructor finds null instead of a dead object.
MainWindow::~MainWindow()
{
    // Widgets still registered when the window goes (a mode left in the pool, say) are deleted
    // by the QWidget base, after the members below: they must not call back into this object.
    disconnect(qApp, &QApplication::focusChanged, this, &MainWindow::updateFocusWidget);
    // From here on addContextObject() and removeContextObject() return at once, even if
    // destructors further down still call them.
    delete m_contextGuard;
    m_contextGuard = nullptr;
    m_contextWidgets.clear();
    m_widgetsByContext.clear();
    m_currentContextObject = nullptr;

    // Only what init() put into the pool comes out of it again.
    const QList<QObject *> pooled = Modulix::PluginManager::allObjects();
    // If init() failed early, the objects are missing from the list and removeObject() is skipped.
    // The list is a snapshot that is not updated, so pass each object only once.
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

    // Removed only now, so the interface object is still alive and in the pool while the managers
    // above are being deleted.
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
    m_widgetsByContext.clear();
    delete m_variableManager;
    m_variableManager = nullptr;
    m_additionalContexts = Context();

    // The user settings outlive every manager above that reads or writes them; the plugin
    // manager holds them through a guarded pointer, so it sees them go.
    delete m_userSettings;
    m_userSettings = nullptr;
}

// Second step of the start-up. The MIME types are loaded first, and a failure returns before this
// method has added anything to the pool. Whatever is added here also has to be taken out in the
// destructor.
bool MainWindow::init(QString *errorMessage)
{
    if (!m_mimeDatabase->addMimeTypes(QLatin1String(":/core/editormanager/BinFiles.mimetypes.xml"),
                                      errorMessage)) {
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

// Last step of the start-up. The side bar factories are collected from the pool once, so plugins
// must have added theirs by now.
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

    // Geometry and context are settled before show(), so the window appears at once with its
    // stored size and place.
    readSettings();
    updateContext();

    emit m_coreInterface->coreAboutToOpen();
    show();
    emit m_coreInterface->coreOpened();
    m_settingsTimer->start();
}

// Ends focus tracking and forgets the current context. The member is assigned directly, not
// through setCurrentContextObject(), so no context signals go out.
void MainWindow::prepareShutdown()
{
    disconnect(qApp, &QApplication::focusChanged, this, &MainWindow::updateFocusWidget);
    m_currentContextObject = nullptr;
    hide();
}

// The colour is applied by readSettings(), so this has to be called before
// extensionsInitialized().
void MainWindow::setOverrideColor(const QColor &color)
{
    m_overrideColor = color;
}

// These accessors hand out plain pointers without passing on ownership; callers must not delete
// them.
ActionManager *MainWindow::actionManager() const { return m_actionManager; }
MessageManager *MainWindow::messageManager() const { return m_messageManager; }
EditorManager *MainWindow::editorManager() const { return m_editorManager; }
ProgressManager *MainWindow::progressManager() const { return m_progressManager; }
ScriptManager *MainWindow::scriptManager() const { return m_scriptManager; }
VariableManager *MainWindow::variableManager() const { return m_variableManager; }
VcsManager *MainWindow::vcsManager() const { return m_vcsManager; }
ModeManager *MainWindow::modeManager() const { return m_modeManager; }
MimeDatabase *MainWindow::mimeDatabase() const { return m_mimeDatabase; }
HelpManager *MainWindow::helpManager() const { return m_helpManager; }
SettingsDatabase *MainWindow::settingsDatabase() const { return m_settingsDatabase; }

QSettings *MainWindow::settings(QSettings::Scope scope) const
{
    return scope == QSettings::UserScope ? m_userSettings : m_systemSettings;
}

// Stands in for QMainWindow's function of the same name, which would create a bar of its own on
// demand. The bar used here belongs to the mode stack, so m_modeStack has to exist before the
// first call.
QStatusBar *MainWindow::statusBar() const
{
    return m_modeStack->statusBar();
}

// Created on the first call and then reused, so print settings made by one caller are still there
// for the next.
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

// Enters the context in two maps: m_contextWidgets tells which context a widget leads to,
// m_widgetsByContext which widgets a context was entered for. Both have to change together. A
// widget that is already registered keeps its first context, and the new one is ignored.
void MainWindow::addContextObject(IContext *context)
{
    // Nothing is tracked any more once the window is being destroyed.
    if (!context || !m_contextGuard)
        return;
    QWidget *widget = context->widget();
    if (m_contextWidgets.contains(widget))
        return;
    m_contextWidgets.insert(widget, context);
    m_widgetsByContext.insert(context, widget);
    // A destroyed widget must never resolve to a context, and its address may be reused; nor
    // may an object that went away without unregistering. Both connections go to the guard,
    // which the destructor deletes first.
    if (widget) {
        connect(widget, &QObject::destroyed, m_contextGuard,
            [this](QObject *w) { contextWidgetDestroyed(w); });
    }
    // The same context may have been registered before with another widget. Without this,
    // contextObjectDestroyed() would run once for each registration.
    disconnect(context, &QObject::destroyed, m_contextGuard, nullptr);
    connect(context, &QObject::destroyed, m_contextGuard,
        [this](QObject *c) { contextObjectDestroyed(c); });
}

// Removes entries in two passes, first by the widget the object has now and then by the object
// itself, and gives up the current context if it was this one.
void MainWindow::removeContextObject(IContext *context)
{
    if (!context || !m_contextGuard)
        return;
    disconnect(context, &QObject::destroyed, m_contextGuard, nullptr);
    // The entry of the object's widget goes whichever object it holds, and so does every entry
    // of this object (its widget may have changed since it was registered).
    if (QWidget *widget = context->widget()) {
        const auto it = m_contextWidgets.constFind(widget);
        if (it != m_contextWidgets.constEnd()) {
            // The entry may hold a different context than the one passed in, so it.value() is used
            // as the key to keep both maps in step.
            m_widgetsByContext.remove(it.value(), widget);
            m_contextWidgets.erase(it);
            disconnect(widget, &QObject::destroyed, m_contextGuard, nullptr);
        }
    }
    removeContextEntries(context);
    // Done last, because this emits signals, and a lookup from one of their handlers must not find
    // the removed object.
    if (m_currentContextObject == context)
        setCurrentContextObject(nullptr);
}

// Takes an untyped pointer because contextObjectDestroyed() calls it for an object that is no
// longer a complete IContext; the address serves only as a key and for comparison.
void MainWindow::removeContextEntries(const void *context)
{
    // Copied before the next line drops the entries that the loop walks through.
    const QList<QWidget *> widgets = m_widgetsByContext.values(context);
    m_widgetsByContext.remove(context);
    for (QWidget *widget : widgets) {
        const auto it = m_contextWidgets.find(widget);
        // A widget that now leads to another context keeps that entry.
        if (it == m_contextWidgets.end() || static_cast<const void *>(it.value()) != context)
            continue;
        m_contextWidgets.erase(it);
        if (widget)
            disconnect(widget, &QObject::destroyed, m_contextGuard, nullptr);
    }
}

// The two handlers below run while the object is being destroyed: only its address is used
// (QObject is the first base of both QWidget and IContext).
void MainWindow::contextWidgetDestroyed(QObject *widget)
{
    const auto it = m_contextWidgets.find(reinterpret_cast<QWidget *>(widget));
    if (it == m_contextWidgets.end())
        return;
    m_widgetsByContext.remove(it.value(), it.key());
    m_contextWidgets.erase(it);
}

// Gives up the object as current too, so that currentContextObject() cannot return a dead pointer.
void MainWindow::contextObjectDestroyed(QObject *context)
{
    removeContextEntries(context);
    if (static_cast<const void *>(m_currentContextObject) == context)
        setCurrentContextObject(nullptr);
}

// Finds the context for the focus by walking from the focused widget up through its parents; the
// nearest registered one wins. If a registered editor sits inside a registered panel, the editor's
// context is used. Without a hit the current context becomes null and only the additional contexts
// stay active.
void MainWindow::updateFocusWidget(QWidget *old, QWidget *now)
{
    Q_UNUSED(old)
    // Opening a menu keeps the current context object.
    if (qobject_cast<QMenuBar *>(now) || qobject_cast<QMenu *>(now))
        return;

    IContext *newContext = nullptr;
    // focusWidget() is the child of this window that last had the focus, so the context stays as
    // it is when a dialog or another window becomes active.
    for (QWidget *p = focusWidget(); p; p = p->parentWidget()) {
        if (IContext *context = m_contextWidgets.value(p)) {
            newContext = context;
            break;
        }
    }
    setCurrentContextObject(newContext);
}

// The early return keeps focus moves within one context from emitting signals.
// contextAboutToChange goes out while currentContextObject() still returns the old object;
// updateContext() then emits contextChanged with the new one.
void MainWindow::setCurrentContextObject(IContext *context)
{
    if (context == m_currentContextObject)
        return;
    emit m_coreInterface->contextAboutToChange(context);
    m_currentContextObject = context;
    updateContext();
}

// Joins the ids of the current object with the additional ones and hands them on without
// duplicates. The object's ids come first and the first occurrence is kept: ids 5, 7 from the
// object and 7, 1 from the additional contexts give 5, 7, 1.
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

// Removes first and adds second, so an id in both lists ends up present. New ids go to the front,
// while an id already there keeps its place: starting from 1, adding 8 and then 9 gives 9, 8, 1.
// Id 0 is skipped in both lists.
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
    // Runs even if nothing has changed, so each call emits contextChanged.
    updateContext();
}

bool MainWindow::hasContext(int context) const
{
    return ActionManager::hasContext(context);
}

// Why the editor area cannot open the name, or an empty string. A name with a line-number
// suffix is checked without it when the caller allows one.
static QString unopenableReason(const QString &fileName, bool allowLineNumberSuffix)
{
    // The checks go from existence over file type to permission, and the first that fails gives
    // the message.
    QFileInfo fi(fileName);
    // The full name comes first, so a file whose real name looks as if it ended in a line number
    // is still found. Only when it is missing is the suffix cut off.
    if (!fi.exists() && allowLineNumberSuffix) {
        QString name = fileName;
        if (!EditorManager::splitLineNumber(&name).isNull())
            fi = QFileInfo(name);
    }
    const QString shown = QDir::toNativeSeparators(fi.absoluteFilePath());
    if (!fi.exists())
        return MainWindow::tr("%1 does not exist.").arg(shown);
    if (fi.isDir())
        return MainWindow::tr("%1 is a directory, not a file.").arg(shown);
    if (!fi.isReadable())
        return MainWindow::tr("%1 cannot be read: permission denied.").arg(shown);
    return QString();
}

// Shows one box for a whole batch, and none for an empty list, so callers need not test it first.
void MainWindow::showUnopenableFiles(const QStringList &reasons)
{
    if (reasons.isEmpty())
        return;
    // A screenful at most: thousands of names would make a box larger than any screen and
    // keep the window busy laying it out.
    const int maxListed = 10;
    // Longer lines lose their middle: the first 59 characters, the ellipsis and the last 60 make
    // exactly 120. The start of the path and the reason at the end both stay readable.
    const int maxLineLength = 120;
    QStringList lines;
    for (const QString &reason : reasons.mid(0, maxListed)) {
        lines.append(reason.size() <= maxLineLength ? reason
                                                    : reason.left(maxLineLength / 2 - 1)
                    + QChar(0x2026) + reason.right(maxLineLength / 2));
    }
    QString text = reasons.size() == 1
        ? tr("Cannot open the file:\n%1").arg(lines.first())
        : tr("Cannot open these files:\n%1").arg(lines.join(QLatin1Char('\n')));
    if (reasons.size() > maxListed)
        text += QLatin1Char('\n')
            + tr("... and %n more files.", nullptr, reasons.size() - maxListed);
    QMessageBox::critical(this, tr("Cannot Open File"), text);
}

// Opens each name either through a document factory that is not an editor factory, chosen by MIME
// type, or in the editor area. A name whose type is unknown or has no such factory goes the second
// way. The reasons collected there are shown in one box at the end, also when StopOnFirstFailure
// has ended the loop early.
void MainWindow::openFiles(const QStringList &fileNames, ICore::OpenFilesFlags flags)
{
    // getObjects() reads the pool, aggregates included, under its read lock.
    QList<IDocumentFactory *> nonEditorFactories;
    for (IDocumentFactory *factory : Modulix::PluginManager::getObjects<IDocumentFactory>()) {
        // The pool returns editor factories here as well; files for them go through openEditor()
        // instead.
        if (!qobject_cast<IEditorFactory *>(factory))
            nonEditorFactories.append(factory);
    }

    // The editor area reports its own failures; collected here, they join this batch's one box.
    OpenFailureCollector editorFailures;
    QStringList unopenable;
    for (const QString &fileName : fileNames) {
        const QFileInfo fi(fileName);
        const QString absoluteFilePath = fi.absoluteFilePath();
        bool failed = false;
        IDocumentFactory *documentFactory = nullptr;
        if (const MimeType mimeType = m_mimeDatabase->findByFile(fi)) {
            const QString typeName = mimeType.type();
            // The first factory that lists the type wins, in the order the pool returns them.
            for (IDocumentFactory *factory : qAsConst(nonEditorFactories)) {
                if (factory->mimeTypes().contains(typeName)) {
                    documentFactory = factory;
                    break;
                }
            }
        }
        if (documentFactory) {
            // The factory alone decides, and reports its own failures.
            if (!documentFactory->open(absoluteFilePath))
                failed = true;
            else if (flags & ICore::SwitchModeOnOpen)
                ModeManager::activateMode(Id(Constants::MODE_EDIT));
        } else {
            const QString reason
                = unopenableReason(absoluteFilePath, flags & ICore::AllowLineNumberSuffix);
            if (!reason.isEmpty()) {
                // An editor would fail on it, and without a fitting factory nobody would say so.
                unopenable.append(reason);
                failed = true;
            } else {
                // The flags are translated one by one, so a new ICore flag has no effect on
                // editors until it is added here.
                EditorManager::OpenEditorFlags emFlags;
                if (flags & ICore::SwitchModeOnOpen)
                    emFlags |= EditorManager::SwitchToPreferredMode;
                if (flags & ICore::AllowLineNumberSuffix)
                    emFlags |= EditorManager::AllowLineNumberSuffix;
                if (!EditorManager::openEditor(absoluteFilePath, Id(), emFlags))
                    failed = true;
                // Fetched after each file, so the reasons stay in the order of the names.
                unopenable += editorFailures.takeReasons();
            }
        }
        if (failed && (flags & ICore::StopOnFirstFailure))
            break;
    }
    showUnopenableFiles(unopenable);
}

// Works in two phases. acceptClose() may ask questions and refuse, and then the window stays. Once
// it accepts, listeners are told, the settings are written and checked, and the event is accepted.
void MainWindow::closeEvent(QCloseEvent *event)
{
    // A refused close leaves the timer stopped: the user is in the middle of leaving.
    m_settingsTimer->stop();
    emit m_coreInterface->saveSettingsRequested();

    // The old value is put back instead of a plain false, so a nested close event cannot clear the
    // mark of the outer one. closeWithoutQuestions() reads the flag to decide whether to call
    // close() itself.
    const bool wasInCloseEvent = m_inCloseEvent;
    m_inCloseEvent = true;
    const bool accepted = acceptClose();
    m_inCloseEvent = wasInCloseEvent;
    if (!accepted) {
        event->ignore();
        // A close without questions that came while a box of this close was open could not
        // close the window from in here (Qt ignores a close() inside closeEvent()); the box has
        // gone now, so close again once this event is over.
        if (m_closingWithoutQuestions)
            QTimer::singleShot(0, this, &QWidget::close);
        return;
    }

    // Emitted before saveSettings(), so what listeners change in response can still be written.
    emit m_coreInterface->coreAboutToClose();
    saveSettings();
    m_settingsWriteMonitor->check(m_userSettings, m_settingsDatabase,
        m_closingWithoutQuestions ? SettingsWriteMonitor::WithoutQuestions
                                  : SettingsWriteMonitor::AtClose);
    // Only after saveSettings() has let the side bar store its state may its sub-widgets be
    // closed.
    if (m_navigationWidget)
        m_navigationWidget->closeSubWidgets();
    event->accept();
}

// Offers to save what is modified and asks the listeners; false when the window stays open.
bool MainWindow::acceptClose()
{
    // A cancelled dialog and a document that could not be saved both keep the window open, since
    // closing would lose the edits.
    if (!m_closingWithoutQuestions) {
        bool cancelled = false;
        const QList<IDocument *> notSaved = DocumentManager::saveModifiedDocuments(
            DocumentManager::modifiedDocuments(), &cancelled);
        if (cancelled || !notSaved.isEmpty())
            return false;
    }

    // getObjects() copies the list under the pool's read lock and releases it before we call out.
    const QList<ICoreListener *> listeners = Modulix::PluginManager::getObjects<ICoreListener>();
    // In a normal close the first refusal ends the loop and later listeners are not called. In a
    // close without questions every listener is called and the answers are ignored.
    for (ICoreListener *listener : listeners) {
        if (!listener->coreAboutToClose() && !m_closingWithoutQuestions)
            return false;
    }
    return true;
}

// The session ends with modified documents unsaved: their auto-save copies stay behind, fresh
// where the document allows one, so the next opening offers the edits as after a crash.
static void keepAutoSaveCopies()
{
    for (IDocument *document : DocumentManager::modifiedDocuments()) {
        const QString fileName = document->fileName();
        // A document without a file name offers no path to derive the copy's name from, so no new
        // copy is written for it.
        if (document->shouldAutoSave() && !fileName.isEmpty()) {
            QString errorString;
            // Nobody is left to be asked; an older copy, if any, is kept instead.
            if (!document->autoSave(&errorString, fileName + QLatin1String(".autosave")))
                qWarning("%s", qPrintable(errorString));
        }
        // Called for each modified document, also when autoSave() has just failed or was skipped.
        document->keepAutoSaveFile();
    }
}

// The window manager can change the state as well as setFullScreen() can, so the check mark
// follows the real state. setChecked() does not emit triggered(), hence this does not lead back
// into setFullScreen().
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

// The colour a settings value holds, or the fallback when it holds none. A colour read from a
// damaged file may carry a colour model QColor does not know; its bytes are looked at before
// anything reads the colour itself.
static QColor storedColor(const QVariant &value, const QColor &fallback)
{
    // A colour may be stored as text such as "#ff0000"; a name that Qt cannot parse gives the
    // fallback.
    if (value.userType() == QMetaType::QString) {
        const QString name = value.toString();
        return QColor::isValidColor(name) ? QColor(name) : fallback;
    }
    if (value.userType() != QMetaType::QColor)
        return fallback;
    // The value is streamed into a buffer to get at its raw first byte. The fixed stream version
    // keeps the layout the same whichever Qt runs this.
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_5_15);
        if (!QMetaType::save(out, QMetaType::QColor, value.constData()))
            return fallback;
    }
    // The stream begins with the colour model: Rgb (1) up to ExtendedRgb (5); 0 is invalid.
    const auto spec = bytes.isEmpty() ? 0 : int(qint8(bytes.at(0)));
    // A first byte of 0xff reads as -1 through qint8 and falls below the range, as 0 does; 6 lies
    // above it.
    if (spec < int(QColor::Rgb) || spec > int(QColor::ExtendedRgb))
        return fallback;
    return value.value<QColor>();
}

// Restores colour, geometry and dock state, then lets the side bar, right pane and editor manager
// read theirs. The group is closed before that, because they may use the same settings object and
// would otherwise look for their keys inside it.
void MainWindow::readSettings()
{
    m_userSettings->beginGroup(QLatin1String(settingsGroup));

    if (m_overrideColor.isValid()) {
        Utils::StyleHelper::setBaseColor(m_overrideColor);
        // Remember the colour the style helper made of it, so saveSettings() can tell whether
        // the user picked another one since.
        m_overrideColor = Utils::StyleHelper::baseColor();
    } else {
        Utils::StyleHelper::setBaseColor(storedColor(m_userSettings->value(QLatin1String(colorKey)),
            QColor(Utils::StyleHelper::DefaultBaseColor)));
    }

    // restoreGeometry() returns false for empty or unreadable data, as on a first start; the fixed
    // size applies then.
    if (!restoreGeometry(m_userSettings->value(QLatin1String(windowGeometryKey)).toByteArray()))
        resize(1008, 700);
    restoreState(m_userSettings->value(QLatin1String(windowStateKey)).toByteArray());

    m_userSettings->endGroup();

    if (m_navigationWidget)
        m_navigationWidget->restoreSettings(m_userSettings);
    m_rightPaneWidget->readSettings(m_userSettings);
    m_editorManager->readSettings();
}

void MainWindow::saveSettings()
{
    m_userSettings->beginGroup(QLatin1String(settingsGroup));

    // Skipped while the base colour is still the one readSettings() derived from the override, so
    // a colour forced for one run does not replace the stored choice. What is stored is the colour
    // as requested, not as the style helper adjusted it, so it is not adjusted again from one
    // start to the next.
    if (!(m_overrideColor.isValid() && Utils::StyleHelper::baseColor() == m_overrideColor))
        m_userSettings->setValue(QLatin1String(colorKey), Utils::StyleHelper::requestedBaseColor());

    m_userSettings->setValue(QLatin1String(windowGeometryKey), saveGeometry());
    m_userSettings->setValue(QLatin1String(windowStateKey), saveState());

    m_userSettings->endGroup();

    DocumentManager::saveSettings();
    ActionManagerPrivate::instance()->saveKeyBindings(m_userSettings);
    m_editorManager->saveSettings();
    if (m_navigationWidget)
        m_navigationWidget->saveSettings(m_userSettings);    // Read at start-up; written here so the user's choice outlives the session.
    m_rightPaneWidget->saveSettings(m_userSettings);
}

void MainWindow::exit()
{
    // Leave the current event handler (a menu, a shortcut) before the close request runs.
    QTimer::singleShot(0, this, &QWidget::close);
}

// Closes without asking: modified documents are left to their auto-save copies, open dialogs are
// dismissed and listeners cannot refuse. The flag is set first because closeEvent() and
// acceptClose() act on it.
void MainWindow::closeWithoutQuestions()
{
    m_closingWithoutQuestions = true;
    // First, so that a close that hangs and is then killed has lost nothing either.
    keepAutoSaveCopies();
    // A dialog waiting for an answer would keep its own event loop, and the process, alive.
    for (int i = 0; i < 20; ++i) {
        // Dismissing one dialog may uncover or open another, so the active one is looked up anew
        // in each round. The limit of 20 rounds keeps a dialog that comes back again and again
        // from holding the loop for ever.
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            break;
        if (auto dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
        // A dialog can override reject() or refuse to close. Hiding it still removes it, and for a
        // QDialog it also ends a running exec().
        if (QApplication::activeModalWidget() == modal)
            modal->hide();
    }
    // Inside a close event (File > Exit showing its box) the close that is running finishes.
    if (!m_inCloseEvent)
        close();
}

// Saves documents without asking, then requests and checks the settings at once instead of waiting
// for the next tick of the timer.
void MainWindow::saveAll()
{
    DocumentManager::saveModifiedDocumentsSilently(DocumentManager::modifiedDocuments());
    emit m_coreInterface->saveSettingsRequested();
    m_settingsWriteMonitor->check(
        m_userSettings, m_settingsDatabase, SettingsWriteMonitor::WhileRunning);
}

// Only the full-screen bit is changed, so a maximized window is maximized again when it leaves
// full screen.
void MainWindow::setFullScreen(bool on)
{
    if (bool(windowState() & Qt::WindowFullScreen) == on)
        return;
    if (on)
        setWindowState(windowState() | Qt::WindowFullScreen);
    else
        setWindowState(windowState() & ~Qt::WindowFullScreen);
}

// Does nothing while no placeholder for the side bar is current, as it would have no place to
// appear.
void MainWindow::setSidebarVisible(bool visible)
{
    if (!NavigationWidgetPlaceHolder::current() || !m_navigationWidget)
        return;
    // A request to show a suppressed side bar also lifts the suppression; a request to hide it
    // leaves the suppression as it is.
    if (m_navigationWidget->isSuppressed() && visible) {
        m_navigationWidget->setShown(true);
        m_navigationWidget->setSuppressed(false);
    } else {
        m_navigationWidget->setShown(visible);
    }
}

// Each press of the shortcut goes one step back towards the editor: the focus moves there, then
// the panes are hidden, then edit mode is activated. A step that had an effect ends the call,
// except that a maximized output pane is shrunk even if the focus has just moved.
void MainWindow::setFocusToEditor()
{
    bool focusWasMovedToEditor = false;

    if (IEditor *editor = EditorManager::currentEditor()) {
        if (QWidget *w = editor->widget()) {
            // This is the child of the editor that last had the focus, so the cursor returns to
            // the same field.
            QWidget *editorFocus = w->focusWidget();
            if (!editorFocus)
                editorFocus = w;
            if (qApp->focusWidget() != editorFocus) {
                editorFocus->setFocus(Qt::OtherFocusReason);
                // A hidden editor (another mode is current) does not take it.
                focusWasMovedToEditor = editorFocus->hasFocus();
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
    // One visible pane is enough to hide the find bar, output and right pane together, so a single
    // press clears them.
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

// Lets the user choose a wizard and runs it. A single wizard starts without the dialog, and the
// platform then stays empty. An empty list, or a dialog that returns no wizard, leaves nothing to
// run.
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
    // A location given by the caller always wins. Without one, projects start in the projects
    // directory if its use is switched on, else in the last visited one.
    if (path.isEmpty()) {
        if (wizard->kind() == IWizard::ProjectWizard) {
            path = DocumentManager::useProjectsDirectory()
                ? DocumentManager::projectsDirectory()
                : DocumentManager::fileDialogLastVisitedDirectory();
        } else {
            path = DocumentManager::fileDialogInitialDirectory();
        }
    }
    wizard->runWizard(path, this, selectedPlatform, extraVariables);
}

// Uses the shared settings dialog instead of making a new one. The signal goes out before the
// dialog is fetched, so directly connected handlers have run by then.
bool MainWindow::showOptionsDialog(const QString &category, const QString &page, QWidget *parent)
{
    emit m_coreInterface->optionsDialogRequested();
    SettingsDialog *dialog = SettingsDialog::sharedInstance(parent ? parent : this, category, page);
    return dialog->execOrWait();
}

// The settings button exists only if a category or page is given. The result is false unless it
// was pressed, and then it is whatever showOptionsDialog() returns, so false does not prove that
// the button was left alone.
bool MainWindow::showWarningWithOptions(const QString &title, const QString &text,
                                        const QString &details, const QString &settingsCategory,
                                        const QString &settingsId, QWidget *parent)
{
    QMessageBox msgBox(QMessageBox::Warning, title, text, QMessageBox::Ok,
                       parent ? parent : this);
    if (!details.isEmpty())
        msgBox.setDetailedText(details);
    QAbstractButton *settingsButton = nullptr;
    if (!settingsId.isEmpty() || !settingsCategory.isEmpty())
        settingsButton = msgBox.addButton(tr("Settings..."), QMessageBox::AcceptRole);
    msgBox.exec();
    // settingsButton is tested first because clickedButton() may be null too, and two null
    // pointers would compare equal.
    if (settingsButton && msgBox.clickedButton() == settingsButton)
        return showOptionsDialog(settingsCategory, settingsId);
    return false;
}

// show() does not wait, so the dialog has to outlive this call and is kept in a member. A second
// request shows the existing one again.
void MainWindow::aboutVeltranix()
{
    if (!m_versionDialog) {
        m_versionDialog = new VersionDialog(this);
        connect(m_versionDialog, &QDialog::finished, this, &MainWindow::destroyVersionDialog);
    }
    m_versionDialog->show();
}

// Runs inside the dialog's own finished() signal, so a direct delete would destroy the sender;
// deleteLater() waits for the event loop. The null pointer makes the next request build a new
// dialog.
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

// Creates the menu bar and the top-level menus with their groups; the entries come from
// createDefaultActions() and from plugins. Entries are filed by group id, so a group that is
// removed here leaves its contributors without a place.
void MainWindow::createDefaultMenus()
{
    ActionContainer *menubar = ActionManager::createMenuBar(Constants::MENU_BAR);
    setMenuBar(menubar->menuBar());
    menubar->addGroup(Constants::G_FILE);
    menubar->addGroup(Constants::G_EDIT);
    menubar->addGroup(Constants::G_VIEW);
    menubar->addGroup(Constants::G_TOOLS);
    menubar->addGroup(Constants::G_WINDOW);
    menubar->addGroup(Constants::G_HELP);

    ActionContainer *filemenu = ActionManager::createMenu(Constants::M_FILE);
    menubar->addSubMenu(filemenu, Constants::G_FILE);
    filemenu->menu()->setTitle(tr("&File"));
    filemenu->addGroup(Constants::G_FILE_NEW);
    filemenu->addGroup(Constants::G_FILE_OPEN);
    filemenu->addGroup(Constants::G_FILE_PROJECT);
    filemenu->addGroup(Constants::G_FILE_SAVE);
    filemenu->addGroup(Constants::G_FILE_CLOSE);
    filemenu->addGroup(Constants::G_FILE_PRINT);
    filemenu->addGroup(Constants::G_FILE_OTHER);
    // Tied to the File menu and not to the submenu, because the submenu's enabled state must be
    // right by the time its entry is drawn.
    connect(filemenu->menu(), &QMenu::aboutToShow, this, &MainWindow::aboutToShowRecentFiles);

    ActionContainer *medit = ActionManager::createMenu(Constants::M_EDIT);
    menubar->addSubMenu(medit, Constants::G_EDIT);
    medit->menu()->setTitle(tr("&Edit"));
    medit->addGroup(Constants::G_EDIT_UNDOREDO);
    medit->addGroup(Constants::G_EDIT_COPYPASTE);
    medit->addGroup(Constants::G_EDIT_SELECTALL);
    medit->addGroup(Constants::G_EDIT_ADVANCED);
    medit->addGroup(Constants::G_EDIT_FIND);
    medit->addGroup(Constants::G_EDIT_OTHER);

    ActionContainer *mtools = ActionManager::createMenu(Constants::M_TOOLS);
    menubar->addSubMenu(mtools, Constants::G_TOOLS);
    mtools->menu()->setTitle(tr("&Tools"));

    ActionContainer *mwindow = ActionManager::createMenu(Constants::M_WINDOW);
    menubar->addSubMenu(mwindow, Constants::G_WINDOW);
    mwindow->menu()->setTitle(tr("&Window"));
    mwindow->addGroup(Constants::G_WINDOW_SIZE);
    mwindow->addGroup(Constants::G_WINDOW_VIEWS);
    mwindow->addGroup(Constants::G_WINDOW_PANES);
    mwindow->addGroup(Constants::G_WINDOW_SPLIT);
    mwindow->addGroup(Constants::G_WINDOW_NAVIGATE);
    mwindow->addGroup(Constants::G_WINDOW_OTHER);

    ActionContainer *mhelp = ActionManager::createMenu(Constants::M_HELP);
    menubar->addSubMenu(mhelp, Constants::G_HELP);
    mhelp->menu()->setTitle(tr("&Help"));
    mhelp->addGroup(Constants::G_HELP_HELP);
    mhelp->addGroup(Constants::G_HELP_ABOUT);
}

// Qt uses the fallback when the icon theme lacks the name. Without a fallback path the result is
// an empty icon.
static QIcon themeIcon(const char *themeName, const char *fallback = nullptr)
{
    // A theme that has the icon leaves the fallback unused, so it is not decoded up front.
    return QIcon::fromTheme(QLatin1String(themeName),
        fallback ? LazyIconEngine::icon(QLatin1String(fallback)) : QIcon());
}

// Registers the standard actions and files them into the groups made by createDefaultMenus().
// Save, Undo, Cut and similar ones are disabled placeholders without a slot: they hold the menu
// place and the default key. Actions that the window handles itself are connected to its own
// slots.
void MainWindow::createDefaultActions()
{
    ActionContainer *mfile = ActionManager::actionContainer(Constants::M_FILE);
    ActionContainer *medit = ActionManager::actionContainer(Constants::M_EDIT);
    ActionContainer *mtools = ActionManager::actionContainer(Constants::M_TOOLS);
    ActionContainer *mwindow = ActionManager::actionContainer(Constants::M_WINDOW);
    ActionContainer *mhelp = ActionManager::actionContainer(Constants::M_HELP);
    const Context globalContext(Constants::C_GLOBAL);

    // Each separator opens its group, so whatever plugins add to the group comes after it.
    mfile->addSeparator(globalContext, Constants::G_FILE_SAVE);
    mfile->addSeparator(globalContext, Constants::G_FILE_PRINT);
    mfile->addSeparator(globalContext, Constants::G_FILE_CLOSE);
    mfile->addSeparator(globalContext, Constants::G_FILE_OTHER);
    medit->addSeparator(globalContext, Constants::G_EDIT_COPYPASTE);
    medit->addSeparator(globalContext, Constants::G_EDIT_SELECTALL);
    medit->addSeparator(globalContext, Constants::G_EDIT_FIND);
    medit->addSeparator(globalContext, Constants::G_EDIT_ADVANCED);

    m_focusToEditorShortcut = new QShortcut(this);
    Command *cmd = ActionManager::registerShortcut(
        m_focusToEditorShortcut, Constants::S_RETURNTOEDITOR, globalContext);
    cmd->setDefaultKeySequence(QKeySequence(Qt::Key_Escape));
    connect(m_focusToEditorShortcut, &QShortcut::activated, this, &MainWindow::setFocusToEditor);

    // New
    m_newAction = new QAction(
        themeIcon("document-new", Constants::ICON_NEWFILE), tr("&New File or Project..."), this);
    cmd = ActionManager::registerAction(m_newAction, Constants::NEW, globalContext);
    cmd->setDefaultKeySequence(QKeySequence(QKeySequence::New));
    mfile->addCommand(cmd, Constants::G_FILE_NEW);
    connect(m_newAction, &QAction::triggered, this, &MainWindow::newFile);

    // Open
    m_openAction = new QAction(
        themeIcon("document-open", Constants::ICON_OPENFILE), tr("&Open File or Project..."), this);
    cmd = ActionManager::registerAction(m_openAction, Constants::OPEN, globalContext);
    cmd->setDefaultKeySequence(QKeySequence(QKeySequence::Open));
    mfile->addCommand(cmd, Constants::G_FILE_OPEN);
    connect(m_openAction, &QAction::triggered, this, &MainWindow::openFile);

    // Open With
    m_openWithAction = new QAction(tr("Open File &With..."), this);
    cmd = ActionManager::registerAction(m_openWithAction, Constants::OPEN_WITH, globalContext);
    mfile->addCommand(cmd, Constants::G_FILE_OPEN);
    connect(m_openWithAction, &QAction::triggered, this, &MainWindow::openFileWith);

    // Recent Files
    ActionContainer *ac = ActionManager::createMenu(Constants::M_FILE_RECENTFILES);
    mfile->addSubMenu(ac, Constants::G_FILE_OPEN);
    ac->menu()->setTitle(tr("Recent &Files"));
    // The main window enables the menu itself whenever it refills it.
    ac->setInactiveBehavior(ActionContainer::Show);

    // Save; editors supply the working action.
    QAction *tmpaction
        = new QAction(themeIcon("document-save", Constants::ICON_SAVEFILE), tr("&Save"), this);
    tmpaction->setEnabled(false);
    cmd = ActionManager::registerAction(tmpaction, Constants::SAVE, globalContext);
    cmd->setDefaultKeySequence(QKeySequence(QKeySequence::Save));
    cmd->setAttribute(Command::FollowActionText);
    cmd->setDefaultText(tr("Save"));
    mfile->addCommand(cmd, Constants::G_FILE_SAVE);

    // Save As
    tmpaction = new QAction(themeIcon("document-save-as"), tr("Save &As..."), this);
    tmpaction->setEnabled(false);
    cmd = ActionManager::registerAction(tmpaction, Constants::SAVEAS, globalContext);
    cmd->setDefaultKeySequence(QKeySequence());
    cmd->setAttribute(Command::FollowActionText);
    cmd->setDefaultText(tr("Save As..."));
    mfile->addCommand(cmd, Constants::G_FILE_SAVE);

    // Save All
    m_saveAllAction = new QAction(tr("Save A&ll"), this);
    cmd = ActionManager::registerAction(m_saveAllAction, Constants::SAVEALL, globalContext);
    // A key text passed through tr() can be changed by a translation, while QKeySequence::Save and
    // its like follow the platform.
    cmd->setDefaultKeySequence(QKeySequence(tr("Ctrl+Shift+S")));
    mfile->addCommand(cmd, Constants::G_FILE_SAVE);
    connect(m_saveAllAction, &QAction::triggered, this, &MainWindow::saveAll);

    // Print
    tmpaction = new QAction(themeIcon("document-print"), tr("&Print..."), this);
    tmpaction->setEnabled(false);
    cmd = ActionManager::registerAction(tmpaction, Constants::PRINT, globalContext);
    cmd->setDefaultKeySequence(QKeySequence(QKeySequence::Print));
    mfile->addCommand(cmd, Constants::G_FILE_PRINT);

    // Exit
    m_exitAction = new QAction(themeIcon("application-exit"), tr("E&xit"), this);
    cmd = ActionManager::registerAction(m_exitAction, Constants::EXIT, globalContext);
    cmd->setDefaultKeySequence(QKeySequence(tr("Ctrl+Q")));
    mfile->addCommand(cmd, Constants::G_FILE_OTHER);
    connect(m_exitAction, &QAction::triggered, this, &MainWindow::exit);

    // Undo
    tmpaction = new QAction(themeIcon("edit-undo", Constants::ICON_UNDO), tr("&Undo"), this);
    cmd = ActionManager::registerAction(tmpaction, Constants::UNDO, globalContext);
    cmd->setDefaultKeySequence(QKeySequence(QKeySequence::Undo));
    cmd->setAttribute(Command::FollowActionText);
    cmd->setDefaultText(tr("Undo"));
    medit->addCommand(cmd, Constants::G_EDIT_UNDOREDO);
    tmpaction->setEnabled(false);

    // Redo
    tmpaction = new QAction(themeIcon("edit-redo", Constants::ICON_REDO), tr("&Redo"), this);
    cmd = ActionManager::registerAction(tmpaction, Constants::REDO, globalContext);
    cmd->setDefaultKeySequence(QKeySequence(QKeySequence::Redo));
    cmd->setAttribute(Command::FollowActionText);
    cmd->setDefaultText(tr("Redo"));
    medit->addCommand(cmd, Constants::G_EDIT_UNDOREDO);
    tmpaction->setEnabled(false);

    // Cut
    tmpaction = new QAction(themeIcon("edit-cut", Constants::ICON_CUT), tr("Cu&t"), this);
    cmd = ActionManager::registerAction(tmpaction, Constants::CUT, globalContext);
    cmd->setDefaultKeySequence(QKeySequence(QKeySequence::Cut));
    medit->addCommand(cmd, Constants::G_EDIT_COPYPASTE);
    tmpaction->setEnabled(false);

    // Copy
    tmpaction = new QAction(themeIcon("edit-copy", Constants::ICON_COPY), tr("&Copy"), this);
    cmd = ActionManager::registerAction(tmpaction, Constants::COPY, globalContext);
    cmd->setDefaultKeySequence(QKeySequence(QKeySequence::Copy));
    medit->addCommand(cmd, Constants::G_EDIT_COPYPASTE);
    tmpaction->setEnabled(false);

    // Paste
    tmpaction = new QAction(themeIcon("edit-paste", Constants::ICON_PASTE), tr("&Paste"), this);
    cmd = ActionManager::registerAction(tmpaction, Constants::PASTE, globalContext);
    cmd->setDefaultKeySequence(QKeySequence(QKeySequence::Paste));
    medit->addCommand(cmd, Constants::G_EDIT_COPYPASTE);
    tmpaction->setEnabled(false);

    // Select All
    tmpaction = new QAction(themeIcon("edit-select-all"), tr("Select &All"), this);
    cmd = ActionManager::registerAction(tmpaction, Constants::SELECTALL, globalContext);
    cmd->setDefaultKeySequence(QKeySequence(QKeySequence::SelectAll));
    medit->addCommand(cmd, Constants::G_EDIT_SELECTALL);
    tmpaction->setEnabled(false);

    // Go to Line
    tmpaction = new QAction(themeIcon("go-jump"), tr("&Go to Line..."), this);
    cmd = ActionManager::registerAction(tmpaction, Constants::GOTO, globalContext);
    cmd->setDefaultKeySequence(QKeySequence(tr("Ctrl+L")));
    medit->addCommand(cmd, Constants::G_EDIT_OTHER);
    tmpaction->setEnabled(false);

    // Options
    mtools->addGroup(Constants::G_TOOLS_OPTIONS);
    mtools->addSeparator(globalContext, Constants::G_TOOLS_OPTIONS);
    m_optionsAction = new QAction(tr("&Options..."), this);
    cmd = ActionManager::registerAction(m_optionsAction, Constants::OPTIONS, globalContext);
    mtools->addCommand(cmd, Constants::G_TOOLS_OPTIONS);
    // The lambda drops the bool that triggered() passes, which would not fit the parameters of
    // showOptionsDialog().
    connect(m_optionsAction, &QAction::triggered, this, [this] { showOptionsDialog(); });

    // Show Sidebar; the navigation side bar governs its state from here on.
    m_toggleSideBarAction = new QAction(
        QIcon(QLatin1String(Constants::ICON_TOGGLE_SIDEBAR)), tr("Show Sidebar"), this);
    m_toggleSideBarAction->setCheckable(true);
    m_toggleSideBarAction->setChecked(false);
    cmd = ActionManager::registerAction(
        m_toggleSideBarAction, Constants::TOGGLE_SIDEBAR, globalContext);
    cmd->setAttribute(Command::FollowActionText);
    cmd->setDefaultKeySequence(QKeySequence(tr("Alt+0")));
    // triggered() is emitted for user actions and not for setChecked(), so the check mark can be
    // updated from elsewhere without calling setSidebarVisible() again.
    connect(m_toggleSideBarAction, &QAction::triggered, this, &MainWindow::setSidebarVisible);
    // The button shows the command's action, the one the menu entry comes from, and not
    // m_toggleSideBarAction itself. It has to exist before this method runs.
    m_toggleSideBarButton->setDefaultAction(cmd->action());
    mwindow->addCommand(cmd, Constants::G_WINDOW_VIEWS);
    m_toggleSideBarAction->setEnabled(false);

    // Full Screen
    m_toggleFullScreenAction = new QAction(tr("Full Screen"), this);
    m_toggleFullScreenAction->setCheckable(true);
    m_toggleFullScreenAction->setChecked(false);
    cmd = ActionManager::registerAction(
        m_toggleFullScreenAction, Constants::TOGGLE_FULLSCREEN, globalContext);
    cmd->setDefaultKeySequence(QKeySequence(tr("Ctrl+Shift+F11")));
    cmd->setAttribute(Command::FollowActionText);
    mwindow->addCommand(cmd, Constants::G_WINDOW_SIZE);
    connect(m_toggleFullScreenAction, &QAction::triggered, this, &MainWindow::setFullScreen);

    // Window > Views
    ActionContainer *mviews = ActionManager::createMenu(Constants::M_WINDOW_VIEWS);
    mwindow->addSubMenu(mviews, Constants::G_WINDOW_VIEWS);
    mviews->menu()->setTitle(tr("&Views"));

    // About Veltranix
    tmpaction = new QAction(themeIcon("help-about"), tr("About &Veltranix..."), this);
    cmd = ActionManager::registerAction(tmpaction, Constants::ABOUT_VELTRANIX, globalContext);
    mhelp->addCommand(cmd, Constants::G_HELP_ABOUT);
    tmpaction->setEnabled(true);
    connect(tmpaction, &QAction::triggered, this, &MainWindow::aboutVeltranix);

    // About Plugins
    tmpaction = new QAction(tr("About &Plugins..."), this);
    cmd = ActionManager::registerAction(tmpaction, Constants::ABOUT_PLUGINS, globalContext);
    mhelp->addCommand(cmd, Constants::G_HELP_ABOUT);
    tmpaction->setEnabled(true);
    connect(tmpaction, &QAction::triggered, this, &MainWindow::aboutPlugins);

    // A fixed id, unlike the numbered separators made through a container.
    tmpaction = new QAction(this);
    tmpaction->setSeparator(true);
    cmd = ActionManager::registerAction(tmpaction, Constants::HELP_SEP_ABOUT, globalContext);
    mhelp->addCommand(cmd, Constants::G_HELP_ABOUT);
}

void MainWindow::newFile()
{
    showNewItemDialog(tr("New", "Title of dialog"), IWizard::allWizards(), QString());
}

// Asks for an editor for each chosen file in turn; an invalid id skips that file and goes on with
// the next.
void MainWindow::openFileWith()
{
    const QStringList fileNames = m_editorManager->getOpenFileNames();
    for (const QString &fileName : fileNames) {
        bool isExternal = false;
        const Id editorId = m_editorManager->getOpenWithEditorId(fileName, &isExternal);
        if (!editorId.isValid())
            continue;
        if (isExternal)
            EditorManager::openExternalEditor(fileName, editorId);
        else
            EditorManager::openEditor(fileName, editorId, EditorManager::SwitchToPreferredMode);
    }
}

// Refills the submenu each time the File menu opens, so it shows the list as it is at that moment.
void MainWindow::aboutToShowRecentFiles()
{
    ActionContainer *aci = ActionManager::actionContainer(Constants::M_FILE_RECENTFILES);
    if (!aci)
        return;
    QMenu *menu = aci->menu();
    // clear() also deletes the old actions that belong to the menu, and their connections go with
    // them.
    menu->clear();

    const QList<DocumentManager::RecentFile> recentFiles = DocumentManager::recentFiles();
    if (recentFiles.isEmpty()) {
        menu->setEnabled(false);
        return;
    }
    for (const DocumentManager::RecentFile &file : recentFiles) {
        QAction *action
            = menu->addAction(QDir::toNativeSeparators(Utils::withTildeHomePath(file.first)));
        // The entry itself travels with the action, so openRecentFile() needs no index into a list
        // that may have changed since.
        action->setData(QVariant::fromValue(file));
        connect(action, &QAction::triggered, this, &MainWindow::openRecentFile);
    }
    menu->setEnabled(true);
    menu->addSeparator();
    QAction *clearAction = menu->addAction(QCoreApplication::translate("Core", "Clear Menu"));
    connect(clearAction, &QAction::triggered, DocumentManager::instance(),
        &DocumentManager::clearRecentFiles);
}

// Has to be connected to an action's signal: sender() tells which entry was chosen, and its data
// holds the path and the editor id.
void MainWindow::openRecentFile()
{
    auto action = qobject_cast<const QAction *>(sender());
    if (!action)
        return;
    const DocumentManager::RecentFile file = action->data().value<DocumentManager::RecentFile>();
    // Data of another type converts to a default entry with an empty path and is caught here.
    if (file.first.isEmpty())
        return;
    // A file that went away since it was listed is the usual way for this to fail.
    const QString reason = unopenableReason(file.first, false);
    if (!reason.isEmpty()) {
        showUnopenableFiles(QStringList(reason));
        return;
    }
    EditorManager::openEditor(file.first, file.second, EditorManager::SwitchToPreferredMode);
}

// Whether the drop carries local files; collects them, in URL order, when asked to.
static bool isDesktopFileManagerDrop(const QMimeData *d, QStringList *files = nullptr)
{
    if (files)
        files->clear();
    if (!d || !d->hasUrls())
        return false;
    bool hasFiles = false;
    for (const QUrl &url : d->urls()) {
        // toLocalFile() is empty for URLs such as web links, which are passed over. A mixed drop
        // counts as soon as it holds one local file.
        const QString fileName = url.toLocalFile();
        if (fileName.isEmpty())
            continue;
        hasFiles = true;
        // Without a list the first hit answers the question, which is all that dragEnterEvent()
        // needs.
        if (!files)
            break;
        files->append(fileName);
    }
    return hasFiles;
}

// Qt delivers a drop only if the drag was accepted on entry. It is refused while files of an
// earlier drop are still waiting.
void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (isDesktopFileManagerDrop(event->mimeData()) && m_filesToOpenDelayed.isEmpty())
        event->accept();
    else
        event->ignore();
}

// Opens nothing yet: the files wait in m_filesToOpenDelayed until the timer fires 50 ms later.
void MainWindow::dropEvent(QDropEvent *event)
{
    QStringList files;
    if (!isDesktopFileManagerDrop(event->mimeData(), &files)) {
        event->ignore();
        return;
    }
    event->accept();
    m_filesToOpenDelayed.append(files);
    // Opening may show dialogs; let the drag source finish its drag first.
    QTimer::singleShot(50, this, &MainWindow::openDelayedFiles);
}

// Each drop starts its own timer, so a later one may find the list already emptied and returns at
// once.
void MainWindow::openDelayedFiles()
{
    if (m_filesToOpenDelayed.isEmpty())
        return;
    activateWindow();
    raise();
    // Emptied only afterwards: drags stay refused while a message about these files is open.
    const QStringList files = m_filesToOpenDelayed;
    // Works on a copy, because a message box in openFiles() runs an event loop during which the
    // member could change.
    openFiles(files, ICore::SwitchModeOnOpen);
    m_filesToOpenDelayed.clear();
}

} // namespace Internal
} // namespace Core
