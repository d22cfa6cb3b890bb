#include "editormanager.h"

#include "../actionmanager/actioncontainer.h"
#include "../actionmanager/actionmanager.h"
#include "../actionmanager/command.h"
#include "../coreconstants.h"
#include "../dialogs/openwithdialog.h"
#include "../documentmanager.h"
#include "../editortoolbar.h"
#include "../icore.h"
#include "../icorelistener.h"
#include "../ieditorfactory.h"
#include "../iexternaleditor.h"
#include "../imode.h"
#include "../mimedatabase.h"
#include "../modemanager.h"
#include "../settingsdatabase.h"
#include "../variablemanager.h"
#include "editorview.h"
#include "ieditor.h"
#include "openeditorsmodel.h"

#include <modulix/pluginmanager.h>
#include <utils/qtcassert.h>

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QDataStream>
#include <QSet>
#include <QSettings>
#include <QSplitter>
#include <QTextCodec>
#include <QTimer>
#include <QVBoxLayout>

namespace Core {

using Internal::EditorView;
using Internal::SplitterOrView;

namespace Internal {

// Closes all editors when the main window is about to close; the main window has offered to
// save by then.
class EditorClosingCoreListener : public ICoreListener
{
public:
    explicit EditorClosingCoreListener(EditorManager *em)
        : m_em(em)
    {
    }

    bool editorAboutToClose(IEditor *) override { return true; }
    bool coreAboutToClose() override { return m_em->closeAllEditors(false); }

private:
    EditorManager *m_em;
};

} // namespace Internal

static const char documentStatesKey[] = "EditorManager/DocumentStates";
static const char reloadBehaviorKey[] = "EditorManager/ReloadBehavior";
static const char autoSaveEnabledKey[] = "EditorManager/AutoSaveEnabled";
static const char autoSaveIntervalKey[] = "EditorManager/AutoSaveInterval";

// Minutes between auto-save passes: whole minutes up to a day; anything else (0, negative, not a
// number, a damaged file) means the default, so the timer never fires continuously or overflows.
static int clampedAutoSaveInterval(const QVariant &value)
{
    bool ok = false;
    const int minutes = value.toInt(&ok);
    if (!ok || minutes <= 0)
        return 5;
    return qMin(minutes, 1440);
}

class EditorManagerPrivate
{
public:
    EditorView *m_rootView = nullptr;
    SplitterOrView *m_topSplitterOrView = nullptr;
    QPointer<IEditor> m_currentEditor;
    QPointer<SplitterOrView> m_currentView;
    QTimer *m_autoSaveTimer = nullptr;

    QAction *m_closeCurrentEditorAction = nullptr;
    QAction *m_closeAllEditorsAction = nullptr;
    QAction *m_closeOtherEditorsAction = nullptr;
    QAction *m_goBackAction = nullptr;
    QAction *m_goForwardAction = nullptr;
    QAction *m_splitAction = nullptr;
    QAction *m_splitSideBySideAction = nullptr;
    QAction *m_removeCurrentSplitAction = nullptr;
    QAction *m_removeAllSplitsAction = nullptr;
    QAction *m_gotoOtherSplitAction = nullptr;

    Internal::EditorClosingCoreListener *m_coreListener = nullptr;
    QMap<QString, QVariant> m_editorStates;
    OpenEditorsModel *m_openedEditorsModel = nullptr;
    IDocument::ReloadSetting m_reloadSetting = IDocument::AskEveryTime;
    QString m_windowTitleAddition;
    bool m_autoSaveEnabled = true;
    int m_autoSaveInterval = 5;
    // Files whose last auto-save failed and was reported; cleared when one succeeds.
    QSet<QString> m_autoSaveFailures;
    bool m_autoSaveErrorShown = false;
    QHash<QString, QString> m_fixedNames; // see fixedAbsoluteName()
};

static EditorManager *m_instance = nullptr;
static OpenFailureCollector *s_failureCollector = nullptr;

// ---------- failure reports

OpenFailureCollector::OpenFailureCollector()
    : m_previous(s_failureCollector)
{
    if (!s_failureCollector)
        s_failureCollector = this;
}

OpenFailureCollector::~OpenFailureCollector()
{
    if (s_failureCollector == this)
        s_failureCollector = nullptr;
}

QStringList OpenFailureCollector::takeReasons()
{
    QStringList reasons;
    reasons.swap(m_reasons);
    return reasons;
}

// Outside a batch the user hears of a failure at once, with the given box; inside one the
// reason joins the batch's single report.
void EditorManager::reportOpenFailure(
    const QString &reason, const QString &title, const QString &text)
{
    if (s_failureCollector) {
        s_failureCollector->m_reasons.append(reason);
        return;
    }
    QMessageBox::critical(ICore::mainWindow(), title, text);
}

// ---------- EditorManagerPlaceHolder

EditorManagerPlaceHolder *EditorManagerPlaceHolder::m_current = nullptr;

EditorManagerPlaceHolder::EditorManagerPlaceHolder(IMode *mode, QWidget *parent)
    : QWidget(parent)
    , m_mode(mode)
{
    setLayout(new QVBoxLayout);
    layout()->setContentsMargins(0, 0, 0, 0);
    connect(ModeManager::instance(), &ModeManager::currentModeChanged, this,
        &EditorManagerPlaceHolder::currentModeChanged);
    currentModeChanged(ModeManager::currentMode());
}

EditorManagerPlaceHolder::~EditorManagerPlaceHolder()
{
    if (m_current != this)
        return;
    // The editor area outlives the modes: hand it back before our children go.
    if (EditorManager *em = EditorManager::instance()) {
        em->setParent(nullptr);
        em->hide();
    }
    m_current = nullptr;
}

EditorManagerPlaceHolder *EditorManagerPlaceHolder::current()
{
    return m_current;
}

void EditorManagerPlaceHolder::currentModeChanged(IMode *mode)
{
    EditorManager *em = EditorManager::instance();
    if (m_current == this) {
        m_current = nullptr;
        if (em) {
            em->setParent(nullptr);
            em->hide();
        }
    }
    if (!mode || m_mode != mode)
        return;
    m_current = this;
    if (em) {
        layout()->addWidget(em);
        em->show();
    }
}

// ---------- construction

EditorManager::EditorManager(QWidget *parent)
    : QWidget(parent)
    , d(new EditorManagerPrivate)
{
    m_instance = this;
    QWidget *owner = parent ? parent : this;
    d->m_openedEditorsModel = new OpenEditorsModel(owner);

    if (ICore::instance()) {
        connect(ICore::instance(), &ICore::contextAboutToChange, this,
            &EditorManager::handleContextChange);
    }

    const Context editManagerContext(Constants::C_EDITORMANAGER);
    const Context editDesignContext(Constants::C_EDITORMANAGER, Constants::C_DESIGN_MODE);
    ActionContainer *mfile
        = ActionManager::instance() ? ActionManager::actionContainer(Constants::M_FILE) : nullptr;
    ActionContainer *mwindow
        = ActionManager::instance() ? ActionManager::actionContainer(Constants::M_WINDOW) : nullptr;

    // Without an action manager (the general options page's suite builds the manager alone)
    // the actions exist but are no commands.
    const bool hasActionManager = ActionManager::instance();
    const auto registered = [hasActionManager](QAction *action, const char *id,
                                const Context &context, const char *key, bool flag) {
        if (!hasActionManager)
            return static_cast<Command *>(nullptr);
        Command *cmd = ActionManager::registerAction(action, Id(id), context, flag);
        if (key)
            cmd->setDefaultKeySequence(QKeySequence(QLatin1String(key)));
        return cmd;
    };

    d->m_closeCurrentEditorAction = new QAction(tr("Close"), owner);
    Command *cmd = registered(
        d->m_closeCurrentEditorAction, "Veltranix.Close", editManagerContext, "Ctrl+W", true);
    if (cmd)
        cmd->setAttribute(Command::FollowActionText);
    if (mfile && cmd)
        mfile->addCommand(cmd, Id(Constants::G_FILE_CLOSE));
    connect(d->m_closeCurrentEditorAction, &QAction::triggered, this,
        QOverload<>::of(&EditorManager::closeEditor));

    d->m_closeAllEditorsAction = new QAction(tr("Close All"), owner);
    cmd = registered(
        d->m_closeAllEditorsAction, "Veltranix.CloseAll", editManagerContext, "Ctrl+Shift+W", true);
    if (mfile && cmd)
        mfile->addCommand(cmd, Id(Constants::G_FILE_CLOSE));
    connect(d->m_closeAllEditorsAction, &QAction::triggered, this, [this] { closeAllEditors(); });

    d->m_closeOtherEditorsAction = new QAction(tr("Close Others"), owner);
    cmd = registered(
        d->m_closeOtherEditorsAction, "Veltranix.CloseOthers", editManagerContext, nullptr, true);
    if (cmd)
        cmd->setAttribute(Command::FollowActionText);
    if (mfile && cmd)
        mfile->addCommand(cmd, Id(Constants::G_FILE_CLOSE));
    connect(d->m_closeOtherEditorsAction, &QAction::triggered, this,
        QOverload<>::of(&EditorManager::closeOtherEditors));

    if (mwindow) {
        mwindow->addSeparator(editManagerContext, Id(Constants::G_WINDOW_SPLIT));
        mwindow->addSeparator(editManagerContext, Id(Constants::G_WINDOW_NAVIGATE));
    }
    d->m_goBackAction
        = new QAction(QIcon(QLatin1String(":/core/images/prev.png")), tr("Go Back"), owner);
    cmd = registered(d->m_goBackAction, "Veltranix.GoBack", editDesignContext, "Alt+Left", false);
    if (mwindow && cmd)
        mwindow->addCommand(cmd, Id(Constants::G_WINDOW_NAVIGATE));
    connect(
        d->m_goBackAction, &QAction::triggered, this, &EditorManager::goBackInNavigationHistory);

    d->m_goForwardAction
        = new QAction(QIcon(QLatin1String(":/core/images/next.png")), tr("Go Forward"), owner);
    cmd = registered(
        d->m_goForwardAction, "Veltranix.GoForward", editDesignContext, "Alt+Right", false);
    if (mwindow && cmd)
        mwindow->addCommand(cmd, Id(Constants::G_WINDOW_NAVIGATE));
    connect(d->m_goForwardAction, &QAction::triggered, this,
        &EditorManager::goForwardInNavigationHistory);

    d->m_splitAction = new QAction(tr("Split"), this);
    cmd = registered(d->m_splitAction, "Veltranix.Split", editManagerContext, "Ctrl+E,2", false);
    if (mwindow && cmd)
        mwindow->addCommand(cmd, Id(Constants::G_WINDOW_SPLIT));
    connect(d->m_splitAction, &QAction::triggered, this, QOverload<>::of(&EditorManager::split));

    d->m_splitSideBySideAction = new QAction(tr("Split Side by Side"), this);
    cmd = registered(d->m_splitSideBySideAction, "Veltranix.SplitSideBySide", editManagerContext,
        "Ctrl+E,3", false);
    if (mwindow && cmd)
        mwindow->addCommand(cmd, Id(Constants::G_WINDOW_SPLIT));
    connect(d->m_splitSideBySideAction, &QAction::triggered, this, &EditorManager::splitSideBySide);

    d->m_removeCurrentSplitAction = new QAction(tr("Remove Current Split"), this);
    cmd = registered(d->m_removeCurrentSplitAction, "Veltranix.RemoveCurrentSplit",
        editManagerContext, "Ctrl+E,0", false);
    if (mwindow && cmd)
        mwindow->addCommand(cmd, Id(Constants::G_WINDOW_SPLIT));
    connect(d->m_removeCurrentSplitAction, &QAction::triggered, this,
        &EditorManager::removeCurrentSplit);

    d->m_removeAllSplitsAction = new QAction(tr("Remove All Splits"), this);
    cmd = registered(d->m_removeAllSplitsAction, "Veltranix.RemoveAllSplits", editManagerContext,
        "Ctrl+E,1", false);
    if (mwindow && cmd)
        mwindow->addCommand(cmd, Id(Constants::G_WINDOW_SPLIT));
    connect(d->m_removeAllSplitsAction, &QAction::triggered, this, &EditorManager::removeAllSplits);

    d->m_gotoOtherSplitAction = new QAction(tr("Go to Next Split"), this);
    cmd = registered(d->m_gotoOtherSplitAction, "Veltranix.GotoOtherSplit", editManagerContext,
        "Ctrl+E,o", false);
    if (mwindow && cmd)
        mwindow->addCommand(cmd, Id(Constants::G_WINDOW_SPLIT));
    connect(d->m_gotoOtherSplitAction, &QAction::triggered, this, &EditorManager::gotoOtherSplit);

    d->m_topSplitterOrView = new SplitterOrView(d->m_openedEditorsModel);
    d->m_rootView = d->m_topSplitterOrView->view();
    auto layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(d->m_topSplitterOrView);

    updateActions();

    d->m_autoSaveTimer = new QTimer(this);
    connect(d->m_autoSaveTimer, &QTimer::timeout, this, &EditorManager::autoSave);
    updateAutoSave();
}

EditorManager::~EditorManager()
{
    m_instance = nullptr;
    if (ICore::instance() && d->m_coreListener) {
        Modulix::PluginManager::removeObject(d->m_coreListener);
        delete d->m_coreListener;
    }
    // Editors still open go first, each out of its view, the registries and the model: an
    // editor deletes its own widget, which the views must not have deleted before, and a
    // duplicate has no parent that would take it along. Nothing calls back into the manager.
    d->m_currentEditor = nullptr;
    QList<IEditor *> alive = d->m_openedEditorsModel->editors();
    for (IEditor *editor : d->m_openedEditorsModel->editors())
        alive += d->m_openedEditorsModel->duplicatesFor(editor);
    for (IEditor *editor : qAsConst(alive)) {
        disconnect(editor, nullptr, this, nullptr);
        if (SplitterOrView *node = d->m_topSplitterOrView->leafShowing(editor))
            node->view()->removeEditor(editor);
        removeEditor(editor);
    }
    qDeleteAll(alive);
    delete d;
    d = nullptr;
}

EditorManager *EditorManager::instance()
{
    return m_instance;
}

void EditorManager::init()
{
    d->m_coreListener = new Internal::EditorClosingCoreListener(this);
    Modulix::PluginManager::addObject(d->m_coreListener);
    if (VariableManager *vm = VariableManager::instance()) {
        vm->registerVariable("CurrentDocument:FilePath",
            tr("Full path of the current document including file name."));
        vm->registerVariable(
            "CurrentDocument:Path", tr("Full path of the current document excluding file name."));
        vm->registerVariable("CurrentDocument:XPos",
            tr("X-coordinate of the current editor's upper left corner, relative to screen."));
        vm->registerVariable("CurrentDocument:YPos",
            tr("Y-coordinate of the current editor's upper left corner, relative to screen."));
    }
}

void EditorManager::readSettings()
{
    SettingsDatabase *db = ICore::settingsDatabase();
    if (!db)
        return;
    // Older versions kept the editor states in the user settings: take them over once.
    if (QSettings *settings = ICore::settings()) {
        if (settings->contains(QLatin1String(documentStatesKey))) {
            d->m_editorStates = settings->value(QLatin1String(documentStatesKey)).toMap();
            settings->remove(QLatin1String(documentStatesKey));
        }
    }
    if (db->contains(QLatin1String(documentStatesKey)))
        d->m_editorStates = db->value(QLatin1String(documentStatesKey)).toMap();
    // Stored numbers are checked: a damaged file must not give an enum value that does not
    // exist or an interval that overflows the timer. Out of range, the default stays.
    if (db->contains(QLatin1String(reloadBehaviorKey))) {
        const int behavior = db->value(QLatin1String(reloadBehaviorKey)).toInt();
        if (behavior >= IDocument::AskEveryTime && behavior <= IDocument::IgnoreExternalChanges)
            d->m_reloadSetting = IDocument::ReloadSetting(behavior);
    }
    if (db->contains(QLatin1String(autoSaveEnabledKey))) {
        d->m_autoSaveEnabled = db->value(QLatin1String(autoSaveEnabledKey)).toBool();
        d->m_autoSaveInterval = clampedAutoSaveInterval(db->value(QLatin1String(autoSaveIntervalKey)));
    }
    updateAutoSave();
}

void EditorManager::saveSettings()
{
    SettingsDatabase *db = ICore::settingsDatabase();
    if (!db)
        return;
    db->setValue(QLatin1String(documentStatesKey), d->m_editorStates);
    db->setValue(QLatin1String(reloadBehaviorKey), int(d->m_reloadSetting));
    db->setValue(QLatin1String(autoSaveEnabledKey), d->m_autoSaveEnabled);
    db->setValue(QLatin1String(autoSaveIntervalKey), d->m_autoSaveInterval);
}

QByteArray EditorManager::saveState() const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << QByteArray("EditorManagerV4");

    for (IEditor *editor : openedEditors()) {
        IDocument *document = editor->document();
        if (!document || document->fileName().isEmpty() || editor->isTransient())
            continue;
        const QByteArray state = editor->saveState();
        if (!state.isEmpty())
            d->m_editorStates.insert(document->fileName(), QVariant(state));
    }
    stream << d->m_editorStates;

    QList<OpenEditorsModel::Entry> entries;
    for (const OpenEditorsModel::Entry &entry : d->m_openedEditorsModel->entries()) {
        if (!entry.editor || !entry.editor->isTransient())
            entries.append(entry);
    }
    stream << qint32(entries.size());
    for (const OpenEditorsModel::Entry &entry : qAsConst(entries))
        stream << entry.fileName() << entry.displayName() << entry.id().name();

    stream << d->m_topSplitterOrView->saveState();
    return bytes;
}

bool EditorManager::restoreState(const QByteArray &state)
{
    struct RestoredEntry
    {
        QString fileName;
        QString displayName;
        QByteArray id;
    };

    // Read everything first: a stream of another kind or version, or a cut-off one, must not
    // cost the user the editors that are open now.
    QDataStream stream(state);
    QByteArray magic;
    stream >> magic;
    if (magic != "EditorManagerV4" || stream.status() != QDataStream::Ok)
        return false;
    QMap<QString, QVariant> editorStates;
    qint32 count = 0;
    stream >> editorStates >> count;
    if (stream.status() != QDataStream::Ok || count < 0)
        return false;
    QList<RestoredEntry> entries;
    for (qint32 i = 0; i < count; ++i) {
        RestoredEntry entry;
        stream >> entry.fileName >> entry.displayName >> entry.id;
        if (stream.status() != QDataStream::Ok)
            return false;
        entries.append(entry);
    }
    QByteArray splitterState;
    stream >> splitterState;
    if (stream.status() != QDataStream::Ok)
        return false;

    closeAllEditors(true);
    removeAllSplits();

    QApplication::setOverrideCursor(Qt::WaitCursor);
    d->m_editorStates = editorStates;
    for (const RestoredEntry &entry : qAsConst(entries)) {
        if (entry.fileName.isEmpty() || entry.displayName.isEmpty())
            continue;
        const QFileInfo fi(entry.fileName);
        if (!fi.exists())
            continue;
        const Id id = entry.id.isEmpty() ? Id() : Id(QString::fromUtf8(entry.id));
        const QFileInfo copy(entry.fileName + QLatin1String(".autosave"));
        if (copy.exists() && fi.lastModified() < copy.lastModified())
            openEditor(entry.fileName, id, NoFlags);
        else
            d->m_openedEditorsModel->addRestoredEditor(entry.fileName, entry.displayName, id);
    }

    d->m_topSplitterOrView->restoreState(splitterState);

    if (IEditor *current = currentEditor()) {
        if (current->widget())
            current->widget()->setFocus(Qt::OtherFocusReason);
    } else if (SplitterOrView *node = currentSplitterOrView()) {
        if (EditorView *view = node->view()) {
            if (IEditor *editor = view->currentEditor())
                editor->widget()->setFocus(Qt::OtherFocusReason);
            else
                view->setFocus(Qt::OtherFocusReason);
        }
    }
    QApplication::restoreOverrideCursor();
    return true;
}

qint64 EditorManager::maxTextFileSize()
{
    return qint64(3) << 24;
}

const QTextCodec *EditorManager::defaultTextCodec()
{
    if (QSettings *settings = ICore::settings()) {
        const QByteArray name
            = settings->value(QLatin1String("General/DefaultFileEncoding")).toByteArray();
        if (!name.isEmpty()) {
            if (const QTextCodec *codec = QTextCodec::codecForName(name))
                return codec;
        }
    }
    return QTextCodec::codecForLocale();
}

EditorToolBar *EditorManager::createToolBar(QWidget *parent)
{
    return new EditorToolBar(parent);
}

// ---------- opening

QString EditorManager::splitLineNumber(QString *fileName)
{
    int pos = fileName->size();
    while (pos > 0 && fileName->at(pos - 1).isNumber())
        --pos;
    if (pos == 0)
        return QString();
    const QChar separator = fileName->at(pos - 1);
    if (separator != QLatin1Char(':') && separator != QLatin1Char('+'))
        return QString();
    const QString candidate = fileName->mid(pos);
    bool ok = true;
    if (!candidate.isEmpty())
        candidate.toInt(&ok, 10);
    if (!ok)
        return QString();
    const QString suffix = fileName->mid(pos - 1);
    fileName->truncate(pos - 1);
    return suffix;
}

template <typename T>
static void searchMimeType(
    const MimeType &type, const QList<T *> &candidates, bool bestMatchOnly, QList<T *> *result)
{
    const QString name = type.type();
    for (T *candidate : candidates) {
        if (result->contains(candidate))
            continue;
        if (candidate->mimeTypes().contains(name)) {
            result->append(candidate);
            if (bestMatchOnly)
                return;
        }
    }
    MimeDatabase *db = ICore::mimeDatabase();
    if (!db)
        return;
    for (const QString &parentName : type.subClassesOf()) {
        if (const MimeType parent = db->findByType(parentName))
            searchMimeType(parent, candidates, bestMatchOnly, result);
    }
}

QList<IEditorFactory *> EditorManager::editorFactories(const MimeType &mimeType, bool bestMatchOnly)
{
    // getObjects() collects under the pool's read lock and releases it before we call out.
    const QList<IEditorFactory *> all = Modulix::PluginManager::getObjects<IEditorFactory>();
    QList<IEditorFactory *> result;
    if (mimeType)
        searchMimeType(mimeType, all, bestMatchOnly, &result);
    return result;
}

QList<IExternalEditor *> EditorManager::externalEditors(
    const MimeType &mimeType, bool bestMatchOnly)
{
    const QList<IExternalEditor *> all = Modulix::PluginManager::getObjects<IExternalEditor>();
    QList<IExternalEditor *> result;
    if (mimeType)
        searchMimeType(mimeType, all, bestMatchOnly, &result);
    return result;
}

static IEditorFactory *editorFactoryById(const Id &id)
{
    const QList<IEditorFactory *> factories = Modulix::PluginManager::getObjects<IEditorFactory>();
    for (IEditorFactory *factory : factories) {
        if (factory->id() == id)
            return factory;
    }
    return nullptr;
}

static IExternalEditor *externalEditorById(const Id &id)
{
    const QList<IExternalEditor *> editors = Modulix::PluginManager::getObjects<IExternalEditor>();
    for (IExternalEditor *editor : editors) {
        if (editor->id() == id)
            return editor;
    }
    return nullptr;
}

// The MIME type the editor choice goes by: text/plain when none is known, octet-stream for a
// text file too large to be opened as text.
static MimeType mimeTypeForOpening(const QString &fileName, const Id &editorId)
{
    MimeDatabase *db = ICore::mimeDatabase();
    const QFileInfo fi(fileName);
    MimeType type = db ? db->findByFile(fi) : MimeType();
    if (!type) {
        qWarning("%s unable to determine mime type of %s/%s. Falling back to text/plain",
            Q_FUNC_INFO, qPrintable(fileName), editorId.name().constData());
        type = db ? db->findByType(QLatin1String("text/plain")) : MimeType();
    }
    if (type && fi.size() > EditorManager::maxTextFileSize()
        && type.type().startsWith(QLatin1String("text"))) {
        type = db->findByType(QLatin1String("application/octet-stream"));
    }
    return type;
}

IEditor *EditorManager::createEditor(const Id &editorId, const QString &fileName)
{
    EditorManager *em = m_instance;
    if (!em)
        return nullptr;
    QList<IEditorFactory *> factories;
    if (editorId.isValid()) {
        if (IEditorFactory *factory = editorFactoryById(editorId))
            factories.append(factory);
    } else {
        factories = editorFactories(mimeTypeForOpening(fileName, editorId), true);
    }
    if (factories.isEmpty()) {
        qWarning("%s: unable to find an editor factory for the file '%s', editor Id '%s'.",
            Q_FUNC_INFO, qPrintable(fileName), editorId.name().constData());
        return nullptr;
    }
    IEditor *editor = factories.first()->createEditor(em);
    if (!editor)
        return nullptr;
    connect(editor, &IEditor::changed, em, &EditorManager::handleEditorStateChange);
    emit em->editorCreated(editor, fileName);
    return editor;
}

IEditor *EditorManager::openEditor(
    const QString &fileName, const Id &editorId, OpenEditorFlags flags, bool *newEditor)
{
    EditorManager *em = m_instance;
    if (!em)
        return nullptr;
    return em->openEditor(em->currentEditorView(), fileName, editorId, flags, newEditor);
}

IEditor *EditorManager::openEditor(EditorView *view, const QString &fileName, const Id &editorId,
    OpenEditorFlags flags, bool *newEditor)
{
    QString fn = fileName;
    int lineNumber = -1;
    if (flags & AllowLineNumberSuffix) {
        const QString suffix = splitLineNumber(&fn);
        if (!suffix.isNull())
            lineNumber = suffix.mid(1).toInt();
    }
    if (fn.isEmpty())
        return nullptr;
    if (newEditor)
        *newEditor = false;

    const QList<IEditor *> editors = editorsForFileName(fn);
    if (!editors.isEmpty()) {
        IEditor *editor = editors.first();
        if (flags & AllowLineNumberSuffix)
            editor->gotoLine(lineNumber, -1);
        return activateEditor(view, editor, flags);
    }

    // A newer auto-save copy is loaded under the file's own name, and the document says so.
    // An older copy goes only once the file itself has opened, so a failure loses nothing.
    QString realFn = fn;
    QString staleAutoSave;
    const QFileInfo fi(fn);
    if (fi.exists()) {
        const QString autoSaveName = fn + QLatin1String(".autosave");
        const QFileInfo asfi(autoSaveName);
        if (asfi.exists()) {
            if (fi.lastModified() < asfi.lastModified())
                realFn = autoSaveName;
            else
                staleAutoSave = autoSaveName;
        }
    }

    IEditor *editor = createEditor(editorId, fn);
    if (!editor && editorId.isValid())
        editor = createEditor(Id(), fn);
    if (!editor) {
        // Nobody else would tell the user: no factory serves the file.
        const MimeType type
            = ICore::mimeDatabase() ? ICore::mimeDatabase()->findByFile(fi) : MimeType();
        const QString typeName = type ? type.type() : QString::fromLatin1("text/plain");
        const QString reason = tr("%1: no editor is installed for files of type \"%2\".")
                                   .arg(QDir::toNativeSeparators(fi.absoluteFilePath()), typeName);
        reportOpenFailure(
            reason, tr("Cannot Open File"), tr("Cannot open the file:\n%1").arg(reason));
        return nullptr;
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString errorString;
    if (!editor->openFile(&errorString, fn, realFn)) {
        QApplication::restoreOverrideCursor();
        const QString reason = QString::fromLatin1("%1: %2").arg(
            QDir::toNativeSeparators(fi.absoluteFilePath()), errorString);
        reportOpenFailure(reason, tr("File Error"), errorString);
        delete editor;
        return nullptr;
    }
    if (realFn != fn && editor->document())
        editor->document()->setRestoredFrom(realFn);
    else if (!staleAutoSave.isEmpty())
        QFile::remove(staleAutoSave);
    addEditor(editor, false);
    if (newEditor)
        *newEditor = true;

    IEditor *result = activateEditor(view, editor, flags);
    if (result == editor)
        restoreEditorState(editor);
    if (flags & AllowLineNumberSuffix)
        editor->gotoLine(lineNumber, -1);
    QApplication::restoreOverrideCursor();
    return result;
}

IEditor *EditorManager::openEditorWithContents(
    const Id &editorId, QString *titlePattern, const QString &contents)
{
    EditorManager *em = m_instance;
    if (!em)
        return nullptr;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString title;
    if (titlePattern) {
        const QString base
            = titlePattern->isEmpty() ? QString::fromLatin1("unnamed$") : *titlePattern;
        if (base.contains(QLatin1Char('$'))) {
            QSet<QString> used;
            for (IEditor *editor : em->openedEditors()) {
                IDocument *document = editor->document();
                const QString name = document ? document->fileName() : QString();
                used.insert(
                    name.isEmpty() ? editor->displayName() : QFileInfo(name).completeBaseName());
            }
            int i = 1;
            do {
                title = base;
                title.replace(QLatin1Char('$'), QString::number(i++));
            } while (used.contains(title));
        } else {
            title = *titlePattern;
        }
        *titlePattern = title;
    }
    IEditor *editor = createEditor(editorId, title);
    if (!editor) {
        QApplication::restoreOverrideCursor();
        return nullptr;
    }
    if (!editor->createFromContents(contents)) {
        QApplication::restoreOverrideCursor();
        delete editor;
        return nullptr;
    }
    if (title.isEmpty())
        title = editor->displayName();
    editor->setDisplayName(title);
    em->addEditor(editor, false);
    QApplication::restoreOverrideCursor();
    return editor;
}

bool EditorManager::openExternalEditor(const QString &fileName, const Id &editorId)
{
    IExternalEditor *editor = externalEditorById(editorId);
    if (!editor)
        return false;
    QString errorMessage;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = editor->launchEditor(fileName, &errorMessage);
    QApplication::restoreOverrideCursor();
    if (!ok)
        QMessageBox::critical(ICore::mainWindow(), tr("Opening File"), errorMessage);
    return ok;
}

QStringList EditorManager::getOpenFileNames() const
{
    QString allFilesFilter;
    QString filters;
    if (MimeDatabase *db = ICore::mimeDatabase())
        filters = db->allFiltersString(&allFilesFilter);
    QString selected = allFilesFilter;
    return QFileDialog::getOpenFileNames(ICore::mainWindow(), tr("Open File"),
        DocumentManager::fileDialogInitialDirectory(), filters, &selected);
}

Id EditorManager::getOpenWithEditorId(const QString &fileName, bool *isExternalEditor) const
{
    MimeDatabase *db = ICore::mimeDatabase();
    const MimeType type = db ? db->findByFile(QFileInfo(fileName)) : MimeType();
    if (!type)
        return Id();
    QStringList allEditorIds;
    QStringList allEditorDisplayNames;
    QList<Id> externalEditorIds;
    for (IEditorFactory *factory : editorFactories(type, false)) {
        allEditorIds << factory->id().toString();
        allEditorDisplayNames << factory->displayName();
    }
    for (IExternalEditor *editor : externalEditors(type, false)) {
        externalEditorIds << editor->id();
        allEditorIds << editor->id().toString();
        allEditorDisplayNames << editor->displayName();
    }
    if (allEditorIds.isEmpty())
        return Id();
    QTC_ASSERT(allEditorIds.size() == allEditorDisplayNames.size(), return Id());
    Internal::OpenWithDialog dialog(fileName, ICore::mainWindow());
    dialog.setEditorNames(allEditorDisplayNames);
    dialog.selectRow(0);
    if (dialog.exec() != QDialog::Accepted)
        return Id();
    const int row = dialog.selectedRow();
    if (row < 0 || row >= allEditorIds.size())
        return Id();
    const Id selectedId(allEditorIds.at(row));
    if (isExternalEditor)
        *isExternalEditor = externalEditorIds.contains(selectedId);
    return selectedId;
}

// ---------- registration and look-ups

void EditorManager::addEditor(IEditor *editor, bool isDuplicate)
{
    if (!editor)
        return;
    ICore::addContextObject(editor);
    d->m_openedEditorsModel->addEditor(editor, isDuplicate);
    if (!isDuplicate) {
        const bool isTemporary = editor->isTransient();
        DocumentManager::addDocument(editor->document(), !isTemporary);
        if (!isTemporary && editor->document())
            DocumentManager::addToRecentFiles(editor->document()->fileName(), editor->id());
    }
    emit editorOpened(editor);
}

void EditorManager::restoreEditorState(IEditor *editor)
{
    QTC_ASSERT(editor, return );
    const QString fileName = editor->document() ? editor->document()->fileName() : QString();
    editor->restoreState(d->m_editorStates.value(fileName).toByteArray());
}

QList<IEditor *> EditorManager::openedEditors() const
{
    return d->m_openedEditorsModel->editors();
}

// The normalised form of an absolute name depends on nothing but the name, so it is worked
// out once: every open compares against every open document.
static QString fixedAbsoluteName(const QString &fileName, QHash<QString, QString> *cache)
{
    if (!QFileInfo(fileName).isAbsolute())
        return DocumentManager::fixFileName(fileName, DocumentManager::KeepLinkNames);
    const auto known = cache->constFind(fileName);
    if (known != cache->constEnd())
        return known.value();
    if (cache->size() > 4096)
        cache->clear();
    const QString fixed = DocumentManager::fixFileName(fileName, DocumentManager::KeepLinkNames);
    cache->insert(fileName, fixed);
    return fixed;
}

QList<IEditor *> EditorManager::editorsForFileName(const QString &fileName) const
{
    QList<IEditor *> found;
    const QString fixed = DocumentManager::fixFileName(fileName, DocumentManager::KeepLinkNames);
    for (IEditor *editor : openedEditors()) {
        IDocument *document = editor->document();
        if (document && fixedAbsoluteName(document->fileName(), &d->m_fixedNames) == fixed)
            found.append(editor);
    }
    return found;
}

bool EditorManager::hasEditor(const QString &fileName) const
{
    return !editorsForFileName(fileName).isEmpty();
}

QList<IEditor *> EditorManager::editorsForDocument(IDocument *document) const
{
    QList<IEditor *> found;
    for (IEditor *editor : openedEditors()) {
        if (editor->document() == document)
            found.append(editor);
    }
    return found;
}

QList<IEditor *> EditorManager::editorsForDocuments(const QList<IDocument *> &documents) const
{
    QList<IEditor *> found;
    for (IEditor *editor : openedEditors()) {
        if (documents.contains(editor->document()) && !found.contains(editor))
            found.append(editor);
    }
    return found;
}

QList<IDocument *> EditorManager::documentsForEditors(const QList<IEditor *> &editors) const
{
    QList<IEditor *> seen;
    QList<IDocument *> documents;
    for (IEditor *editor : editors) {
        if (seen.contains(editor))
            continue;
        seen.append(editor);
        documents.append(editor->document());
    }
    return documents;
}

void EditorManager::addDocumentToRecentFiles(IDocument *document)
{
    for (IEditor *editor : editorsForDocument(document)) {
        if (!editor->isTransient()) {
            DocumentManager::addToRecentFiles(document->fileName(), editor->id());
            return;
        }
    }
}

OpenEditorsModel *EditorManager::openedEditorsModel() const
{
    return d->m_openedEditorsModel;
}

// ---------- placement and activation

IEditor *EditorManager::currentEditor()
{
    return m_instance ? m_instance->d->m_currentEditor.data() : nullptr;
}

SplitterOrView *EditorManager::currentSplitterOrView() const
{
    if (d->m_currentView)
        return d->m_currentView;
    SplitterOrView *view = nullptr;
    if (d->m_currentEditor)
        view = d->m_topSplitterOrView->leafShowing(d->m_currentEditor);
    if (!view)
        view = d->m_topSplitterOrView->firstLeaf();
    if (!view)
        view = d->m_topSplitterOrView;
    return view;
}

EditorView *EditorManager::currentEditorView() const
{
    SplitterOrView *node = currentSplitterOrView();
    return node ? node->view() : nullptr;
}

SplitterOrView *EditorManager::topSplitterOrView() const
{
    return d->m_topSplitterOrView;
}

void EditorManager::setCurrentView(SplitterOrView *view)
{
    if (view == d->m_currentView)
        return;
    SplitterOrView *old = d->m_currentView;
    d->m_currentView = view;
    if (old)
        old->update();
    if (view)
        view->update();
    if (view && (!view->view() || !view->view()->currentEditor()))
        view->setFocus(Qt::OtherFocusReason);
}

void EditorManager::setCurrentEditor(IEditor *editor, bool ignoreNavigationHistory)
{
    if (editor)
        setCurrentView(nullptr);
    if (d->m_currentEditor == editor)
        return;
    if (d->m_currentEditor && !ignoreNavigationHistory)
        addCurrentPositionToNavigationHistory();
    d->m_currentEditor = editor;
    if (editor) {
        if (SplitterOrView *node = d->m_topSplitterOrView->leafShowing(editor))
            node->view()->setCurrentEditor(editor);
        d->m_rootView->recordEditorUse(editor);
    }
    updateActions();
    emit currentEditorChanged(editor);
}

IEditor *EditorManager::placeEditor(EditorView *view, IEditor *editor)
{
    QTC_ASSERT(view && editor, return nullptr);
    if (view->currentEditor() && view->currentEditor()->document() == editor->document())
        editor = view->currentEditor();
    if (view->hasEditor(editor))
        return editor;

    if (SplitterOrView *sourceNode = d->m_topSplitterOrView->leafShowing(editor)) {
        EditorView *source = sourceNode->view();
        if (editor != source->currentEditor() || !editor->canDuplicate()) {
            // The editor moves; the view it leaves shows another editor when one is free.
            source->removeEditor(editor);
            view->addEditor(editor);
            view->setCurrentEditor(editor);
            if (!source->currentEditor()) {
                if (IEditor *replacement = pickUnusedEditor())
                    source->addEditor(replacement);
            }
            return editor;
        }
        // The editor stays visible where it is; this view gets a second one on its document.
        IEditor *duplicate = duplicateEditor(editor);
        if (!duplicate)
            return editor;
        d->m_openedEditorsModel->makeOriginal(duplicate);
        editor = duplicate;
    }
    view->addEditor(editor);
    return editor;
}

IEditor *EditorManager::activateEditor(EditorView *view, IEditor *editor, OpenEditorFlags flags)
{
    if (!editor || !view)
        return nullptr;
    editor = placeEditor(view, editor);
    if (!editor)
        return nullptr;
    if (!(flags & DoNotActivate)) {
        setCurrentEditor(editor, flags & NoHistoryEntry);
        if (flags & SwitchToPreferredMode)
            switchToPreferedMode();
        if (isVisible() && editor->widget())
            editor->widget()->setFocus(Qt::OtherFocusReason);
    }
    return editor;
}

IEditor *EditorManager::activateEditor(IEditor *editor, OpenEditorFlags flags)
{
    EditorManager *em = m_instance;
    if (!em || !editor)
        return nullptr;
    SplitterOrView *node = em->d->m_topSplitterOrView->leafShowing(editor);
    EditorView *view = node ? node->view() : em->currentEditorView();
    return em->activateEditor(view, editor, flags);
}

IEditor *EditorManager::activateEditorForDocument(
    EditorView *view, IDocument *document, OpenEditorFlags flags)
{
    const QList<IEditor *> editors = editorsForDocument(document);
    if (editors.isEmpty())
        return nullptr;
    activateEditor(view, editors.first(), flags);
    return editors.first();
}

void EditorManager::activateEditorForIndex(
    EditorView *view, const QModelIndex &index, OpenEditorFlags flags)
{
    QTC_ASSERT(view, return );
    if (IEditor *editor = index.data(Qt::UserRole).value<IEditor *>()) {
        activateEditor(view, editor, flags);
        return;
    }
    const QString fileName = index.data(Qt::UserRole + 1).toString();
    const Id id = index.data(Qt::UserRole + 2).value<Id>();
    if (!openEditor(view, fileName, id, flags))
        d->m_openedEditorsModel->removeEditor(index);
}

void EditorManager::activateEditorForIndex(const QModelIndex &index, OpenEditorFlags flags)
{
    activateEditorForIndex(currentEditorView(), index, flags);
}

IEditor *EditorManager::pickUnusedEditor() const
{
    for (IEditor *editor : openedEditors()) {
        SplitterOrView *node = d->m_topSplitterOrView->leafShowing(editor);
        if (!node || node->view()->currentEditor() != editor)
            return editor;
    }
    return nullptr;
}

QList<IEditor *> EditorManager::visibleEditors() const
{
    QList<IEditor *> editors;
    if (d->m_topSplitterOrView->isSplitter()) {
        SplitterOrView *first = d->m_topSplitterOrView->firstLeaf();
        SplitterOrView *node = first;
        while (node) {
            if (IEditor *editor = node->view()->currentEditor())
                editors.append(editor);
            node = d->m_topSplitterOrView->nextLeaf(node);
            if (node == first)
                break;
        }
    } else if (IEditor *editor = d->m_rootView->currentEditor()) {
        editors.append(editor);
    }
    return editors;
}

void EditorManager::switchToPreferedMode()
{
    Id type;
    if (d->m_currentEditor)
        type = d->m_currentEditor->preferredModeType();
    if (!type.isValid())
        type = Id(Constants::MODE_EDIT_TYPE);
    ModeManager::activateModeType(type);
}

void EditorManager::handleContextChange(IContext *context)
{
    if (!d)
        return;
    if (auto editor = qobject_cast<IEditor *>(context))
        setCurrentEditor(editor);
    else
        updateActions();
}

// ---------- closing

bool EditorManager::closeEditors(
    const QList<IEditor *> &editorsToClose, bool askAboutModifiedEditors)
{
    if (editorsToClose.isEmpty())
        return true;
    QPointer<SplitterOrView> currentNode = currentSplitterOrView();
    bool closingFailed = false;
    QList<IEditor *> acceptedEditors;
    const QList<ICoreListener *> listeners = Modulix::PluginManager::getObjects<ICoreListener>();
    for (IEditor *editor : editorsToClose) {
        if (d->m_openedEditorsModel->isDuplicate(editor))
            editor = d->m_openedEditorsModel->originalForDuplicate(editor);
        if (!editor)
            continue;
        bool refused = false;
        for (ICoreListener *listener : listeners) {
            if (!listener->editorAboutToClose(editor)) {
                refused = true;
                closingFailed = true;
                break;
            }
        }
        if (!refused && !acceptedEditors.contains(editor))
            acceptedEditors.append(editor);
    }
    if (acceptedEditors.isEmpty())
        return false;

    if (askAboutModifiedEditors) {
        bool cancelled = false;
        const QList<IDocument *> notSaved = DocumentManager::saveModifiedDocuments(
            documentsForEditors(acceptedEditors), &cancelled);
        if (cancelled)
            return false;
        if (!notSaved.isEmpty()) {
            closingFailed = true;
            const QList<IEditor *> keep = editorsForDocuments(notSaved);
            for (IEditor *editor : keep)
                acceptedEditors.removeAll(editor);
            if (acceptedEditors.isEmpty())
                return false;
        }
    }

    const QList<IEditor *> originals = acceptedEditors;
    for (IEditor *editor : originals)
        acceptedEditors += d->m_openedEditorsModel->duplicatesFor(editor);

    QList<EditorView *> closedViews;
    for (IEditor *editor : qAsConst(acceptedEditors)) {
        emit editorAboutToClose(editor);
        IDocument *document = editor->document();
        if (document && !document->fileName().isEmpty() && !editor->isTransient()) {
            const QByteArray state = editor->saveState();
            if (!state.isEmpty())
                d->m_editorStates.insert(document->fileName(), QVariant(state));
        }
        removeEditor(editor);
        if (SplitterOrView *node = d->m_topSplitterOrView->leafShowing(editor)) {
            if (editor == node->view()->currentEditor())
                closedViews.append(node->view());
            node->view()->removeEditor(editor);
        }
    }

    for (EditorView *view : qAsConst(closedViews)) {
        IEditor *replacement = view->currentEditor();
        if (!replacement)
            replacement = pickUnusedEditor();
        if (replacement) {
            activateEditor(view, replacement, DoNotActivate);
            continue;
        }
        const QModelIndex idx = d->m_openedEditorsModel->firstRestoredEditor();
        if (idx.isValid()) {
            activateEditorForIndex(view, idx, DoNotActivate);
        } else {
            const QList<IEditor *> editors = d->m_openedEditorsModel->editors();
            if (!editors.isEmpty())
                activateEditor(view, editors.last(), DoNotActivate);
        }
    }

    emit editorsClosed(acceptedEditors);
    // The guarded current editor clears itself as each editor goes.
    for (IEditor *editor : qAsConst(acceptedEditors))
        delete editor;

    if (currentNode && currentNode->view()) {
        if (IEditor *editor = currentNode->view()->currentEditor())
            activateEditor(currentNode->view(), editor);
    }
    if (!d->m_currentEditor) {
        emit currentEditorChanged(nullptr);
        updateActions();
    }
    return !closingFailed;
}

void EditorManager::closeEditor(IEditor *editor)
{
    if (!editor)
        return;
    closeEditors(QList<IEditor *>() << editor, true);
}

void EditorManager::closeEditor()
{
    if (!d->m_currentEditor)
        return;
    addCurrentPositionToNavigationHistory();
    closeEditor(d->m_currentEditor);
}

void EditorManager::closeEditor(const QModelIndex &index)
{
    if (IEditor *editor = index.data(Qt::UserRole).value<IEditor *>())
        closeEditor(editor);
    else
        d->m_openedEditorsModel->removeEditor(index);
}

void EditorManager::closeOtherEditors(IEditor *editor)
{
    d->m_openedEditorsModel->removeAllRestoredEditors();
    QList<IEditor *> editors = openedEditors();
    editors.removeAll(editor);
    closeEditors(editors, true);
}

void EditorManager::closeOtherEditors()
{
    IEditor *current = currentEditor();
    QTC_ASSERT(current, return );
    closeOtherEditors(current);
}

bool EditorManager::closeAllEditors(bool askAboutModifiedEditors)
{
    d->m_openedEditorsModel->removeAllRestoredEditors();
    return closeEditors(openedEditors(), askAboutModifiedEditors);
}

void EditorManager::closeDuplicate(IEditor *editor)
{
    IEditor *original = editor;
    if (d->m_openedEditorsModel->isDuplicate(editor))
        original = d->m_openedEditorsModel->originalForDuplicate(editor);
    const QList<IEditor *> duplicates = d->m_openedEditorsModel->duplicatesFor(original);
    if (duplicates.isEmpty()) {
        closeEditor(editor);
        return;
    }
    if (original == editor)
        d->m_openedEditorsModel->makeOriginal(duplicates.first());

    QPointer<SplitterOrView> currentNode = currentSplitterOrView();
    emit editorAboutToClose(editor);
    EditorView *view = nullptr;
    if (SplitterOrView *node = d->m_topSplitterOrView->leafShowing(editor))
        view = node->view();
    removeEditor(editor);
    if (view) {
        view->removeEditor(editor);
        IEditor *replacement = view->currentEditor();
        if (!replacement)
            replacement = pickUnusedEditor();
        if (replacement) {
            activateEditor(view, replacement, DoNotActivate);
        } else {
            const QModelIndex idx = d->m_openedEditorsModel->firstRestoredEditor();
            if (idx.isValid())
                activateEditorForIndex(view, idx, DoNotActivate);
        }
    }
    emit editorsClosed(QList<IEditor *>() << editor);
    delete editor;
    if (currentNode && currentNode->view()) {
        if (IEditor *current = currentNode->view()->currentEditor())
            activateEditor(currentNode->view(), current);
    }
}

IEditor *EditorManager::duplicateEditor(IEditor *editor)
{
    if (!editor || !editor->canDuplicate())
        return nullptr;
    IEditor *duplicate = editor->createDuplicate(nullptr);
    if (!duplicate)
        return nullptr;
    duplicate->restoreState(editor->saveState());
    connect(duplicate, &IEditor::changed, this, &EditorManager::handleEditorStateChange);
    emit editorCreated(
        duplicate, duplicate->document() ? duplicate->document()->fileName() : QString());
    addEditor(duplicate, true);
    return duplicate;
}

void EditorManager::removeEditor(IEditor *editor)
{
    const bool isDuplicate = d->m_openedEditorsModel->isDuplicate(editor);
    d->m_openedEditorsModel->removeEditor(editor);
    if (!isDuplicate && editor->document() && DocumentManager::instance())
        DocumentManager::removeDocument(editor->document());
    if (ICore::instance())
        ICore::removeContextObject(editor);
}

void EditorManager::emptyView(EditorView *view)
{
    if (!view)
        return;
    QList<IEditor *> closed;
    const QList<IEditor *> editors = view->editors();
    for (IEditor *editor : editors) {
        if (d->m_openedEditorsModel->isDuplicate(editor)) {
            emit editorAboutToClose(editor);
            removeEditor(editor);
            closed.append(editor);
        }
        view->removeEditor(editor);
    }
    if (closed.isEmpty())
        return;
    emit editorsClosed(closed);
    qDeleteAll(closed);
}

void EditorManager::closeView(EditorView *view)
{
    if (!view)
        return;
    if (view == d->m_rootView) {
        if (IEditor *editor = view->currentEditor())
            closeEditors(QList<IEditor *>() << editor, true);
        return;
    }
    if (IEditor *editor = view->currentEditor()) {
        if (!d->m_openedEditorsModel->isDuplicate(editor)) {
            const QList<IEditor *> duplicates = d->m_openedEditorsModel->duplicatesFor(editor);
            if (!duplicates.isEmpty())
                d->m_openedEditorsModel->makeOriginal(duplicates.first());
        }
    }
    emptyView(view);

    SplitterOrView *node = d->m_topSplitterOrView->leafOwning(view);
    QTC_ASSERT(node, return );
    SplitterOrView *parentNode = d->m_topSplitterOrView->parentSplitNode(node);
    QTC_ASSERT(parentNode, return );
    if (d->m_currentView == node)
        d->m_currentView = nullptr;
    node->hide();
    delete node;
    parentNode->collapse();

    SplitterOrView *leaf = parentNode->firstLeaf();
    if (leaf && leaf->view()->currentEditor())
        activateEditor(leaf->view(), leaf->view()->currentEditor());
    else
        setCurrentView(leaf);
}

bool EditorManager::hasSplitter() const
{
    return d->m_topSplitterOrView->isSplitter();
}

void EditorManager::setCloseSplitEnabled(SplitterOrView *splitterOrView, bool enable)
{
    if (splitterOrView->isView())
        splitterOrView->view()->setCloseSplitEnabled(enable);
    QSplitter *splitter = splitterOrView->splitter();
    if (!splitter)
        return;
    for (int i = 0; i < splitter->count(); ++i) {
        if (auto child = qobject_cast<SplitterOrView *>(splitter->widget(i)))
            setCloseSplitEnabled(child, enable);
    }
}

void EditorManager::split(Qt::Orientation orientation)
{
    SplitterOrView *node = d->m_currentView;
    if (!node)
        node = d->m_currentEditor ? d->m_topSplitterOrView->leafShowing(d->m_currentEditor)
                                  : d->m_topSplitterOrView->firstLeaf();
    if (node && !node->isSplitter())
        node->split(orientation);
    updateActions();
}

void EditorManager::split()
{
    split(Qt::Vertical);
}

void EditorManager::splitSideBySide()
{
    split(Qt::Horizontal);
}

void EditorManager::removeCurrentSplit()
{
    SplitterOrView *node = d->m_currentView;
    if (!node && d->m_currentEditor)
        node = d->m_topSplitterOrView->leafShowing(d->m_currentEditor);
    if (!node || !node->isView() || node->isRoot())
        return;
    closeView(node->view());
    updateActions();
}

void EditorManager::removeAllSplits()
{
    if (!d->m_topSplitterOrView->isSplitter())
        return;
    IEditor *editor = d->m_currentEditor;
    // Cleared without signals: the same editor becomes current again below.
    d->m_currentEditor = nullptr;
    if (editor && d->m_openedEditorsModel->isDuplicate(editor))
        d->m_openedEditorsModel->makeOriginal(editor);
    d->m_currentView = nullptr;
    d->m_topSplitterOrView->collapseAll();
    if (!editor)
        editor = pickUnusedEditor();
    activateEditor(editor);
    updateActions();
}

void EditorManager::gotoOtherSplit()
{
    if (!d->m_topSplitterOrView->isSplitter())
        return;
    SplitterOrView *node = d->m_currentView;
    if (!node && d->m_currentEditor)
        node = d->m_topSplitterOrView->leafShowing(d->m_currentEditor);
    if (!node)
        node = d->m_topSplitterOrView->firstLeaf();
    SplitterOrView *next = d->m_topSplitterOrView->nextLeaf(node);
    if (!next)
        next = d->m_topSplitterOrView->firstLeaf();
    if (!next)
        return;
    if (IEditor *editor = next->view()->currentEditor()) {
        setCurrentEditor(editor, true);
        if (editor->widget())
            editor->widget()->setFocus(Qt::OtherFocusReason);
    } else {
        setCurrentView(next);
    }
}

// ---------- navigation

void EditorManager::addCurrentPositionToNavigationHistory(
    IEditor *editor, const QByteArray &saveState)
{
    if (EditorView *view = currentEditorView())
        view->addCurrentPositionToNavigationHistory(editor, saveState);
    updateActions();
}

void EditorManager::cutForwardNavigationHistory()
{
    if (EditorView *view = currentEditorView())
        view->cutForwardNavigationHistory();
    updateActions();
}

void EditorManager::goBackInNavigationHistory()
{
    if (EditorView *view = currentEditorView())
        view->goBackInNavigationHistory();
    updateActions();
}

void EditorManager::goForwardInNavigationHistory()
{
    if (EditorView *view = currentEditorView())
        view->goForwardInNavigationHistory();
    updateActions();
}

void EditorManager::updateActions()
{
    if (!d || !d->m_topSplitterOrView)
        return;
    const int editorCount = d->m_openedEditorsModel->editors().size();
    const bool hasEditors = editorCount > 0;
    d->m_closeCurrentEditorAction->setEnabled(d->m_currentEditor);
    d->m_closeCurrentEditorAction->setText(d->m_currentEditor
            ? tr("Close \"%1\"").arg(d->m_currentEditor->displayName())
            : tr("Close"));
    d->m_closeAllEditorsAction->setEnabled(hasEditors);
    d->m_closeOtherEditorsAction->setEnabled(editorCount > 1);
    EditorView *view = currentEditorView();
    d->m_goBackAction->setEnabled(view && view->canGoBack());
    d->m_goForwardAction->setEnabled(view && view->canGoForward());
    const bool split = hasSplitter();
    d->m_removeCurrentSplitAction->setEnabled(split);
    d->m_removeAllSplitsAction->setEnabled(split);
    d->m_gotoOtherSplitAction->setEnabled(split);
    setCloseSplitEnabled(d->m_topSplitterOrView, split);
}

void EditorManager::handleEditorStateChange()
{
    auto editor = qobject_cast<IEditor *>(sender());
    if (!editor || !d)
        return;
    if (editor->document() && !editor->document()->isModified())
        editor->document()->removeAutoSaveFile();
    if (editor == d->m_currentEditor) {
        updateActions();
        emit currentEditorStateChanged(editor);
    }
}

bool EditorManager::makeFileWritable(IDocument *document)
{
    if (!document || document->fileName().isEmpty())
        return false;
    const QString fileName = document->fileName();
    const DocumentManager::ReadOnlyChoice choice
        = DocumentManager::promptReadOnlyFile(fileName, nullptr, ICore::mainWindow(), false);
    if (choice != DocumentManager::MakeWritableChoice)
        return false;
    if (!QFile::setPermissions(fileName, QFile::permissions(fileName) | QFile::WriteUser)) {
        QMessageBox::warning(
            ICore::mainWindow(), tr("File Error"), tr("Cannot set permissions to writable."));
        return false;
    }
    document->checkPermissions();
    return true;
}

// ---------- settings

IDocument::ReloadSetting EditorManager::reloadSetting() const
{
    return d->m_reloadSetting;
}

void EditorManager::setReloadSetting(IDocument::ReloadSetting behavior)
{
    d->m_reloadSetting = behavior;
}

bool EditorManager::autoSaveEnabled() const
{
    return d->m_autoSaveEnabled;
}

void EditorManager::setAutoSaveEnabled(bool enabled)
{
    d->m_autoSaveEnabled = enabled;
    updateAutoSave();
}

int EditorManager::autoSaveInterval() const
{
    return d->m_autoSaveInterval;
}

void EditorManager::setAutoSaveInterval(int minutes)
{
    d->m_autoSaveInterval = clampedAutoSaveInterval(minutes);
    updateAutoSave();
}

void EditorManager::updateAutoSave()
{
    if (d->m_autoSaveEnabled)
        d->m_autoSaveTimer->start(d->m_autoSaveInterval * 60000);
    else
        d->m_autoSaveTimer->stop();
}

void EditorManager::autoSave()
{
    QStringList errors;
    for (IEditor *editor : openedEditors()) {
        IDocument *document = editor->document();
        if (!document || !document->isModified() || !document->shouldAutoSave()
            || document->fileName().isEmpty()) {
            continue;
        }
        const QString fileName = document->fileName();
        QString errorString;
        if (document->autoSave(&errorString, fileName + QLatin1String(".autosave"))) {
            d->m_autoSaveFailures.remove(fileName);
        } else if (!d->m_autoSaveFailures.contains(fileName)) {
            // A copy that cannot be written now will not be written five minutes later either:
            // say so once, until it works again.
            d->m_autoSaveFailures.insert(fileName);
            errors << errorString;
        }
    }
    // The box is modal and the timer keeps running: never stack a second box on the first.
    if (errors.isEmpty() || d->m_autoSaveErrorShown)
        return;
    d->m_autoSaveErrorShown = true;
    QMessageBox::critical(
        ICore::mainWindow(), tr("File Error"), errors.join(QLatin1String("\n")));
    d->m_autoSaveErrorShown = false;
}

} // namespace Core
