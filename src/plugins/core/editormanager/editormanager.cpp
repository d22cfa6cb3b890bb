/*
 * Opens, places, activates, saves and closes the editors of the main window's editor area. An open
 * request first looks for an editor already on the file; otherwise a factory makes one, which
 * loads the file or a newer auto-save copy, is registered in the model and goes into a view of the
 * split tree. Closing runs the other way: ask, save, detach, refill emptied views, delete last.
 * The current editor and the current view in the private data decide what the commands act on, and
 * updateActions() brings the commands in line with them.
 */
#include "editormanager.h"

#include "../actionmanager/actioncontainer.h"
#include "../actionmanager/actionmanager.h"
#include "../actionmanager/command.h"
#include "../coreconstants.h"
#include "../dialogs/openwithdialog.h"
#include "../documentmanager.h"
#include "../editortoolbar.h"
#include "../fileutils.h"
#include "../icore.h"
#include "../icorelistener.h"
#include "../ieditorfactory.h"
#include "../iexternaleditor.h"
#include "../imode.h"
#include "../infobar.h"
#include "../iversioncontrol.h"
#include "../mimedatabase.h"
#include "../modemanager.h"
#include "../settingsdatabase.h"
#include "../variablemanager.h"
#include "../vcsmanager.h"
#include "editorview.h"
#include "ieditor.h"
#include "openeditorsmodel.h"
#include "openeditorsview.h"
#include "openeditorswindow.h"

#include <modulix/pluginmanager.h>
#include <utils/hostosinfo.h>
#include <utils/qtcassert.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDataStream>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSet>
#include <QSettings>
#include <QShortcut>
#include <QSplitter>
#include <QTextCodec>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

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

    // Never objects to an editor: closeEditors() asks this listener along with the others, and a
    // refusal here would block the very closeAllEditors() call made below.
    bool editorAboutToClose(IEditor *) override { return true; }
    // The false leaves out a second question about modified documents. The answer is false when
    // another listener refused one of the editors, and it goes back to whoever is closing the main
    // window.
    bool coreAboutToClose() override { return m_em->closeAllEditors(false); }

private:
    EditorManager *m_em;
};

} // namespace Internal

// The keys under which readSettings() finds what saveSettings() wrote. With a changed key the
// stored value is no longer found and the default applies again.
static const char documentStatesKey[] = "EditorManager/DocumentStates";
static const char reloadBehaviorKey[] = "EditorManager/ReloadBehavior";
static const char autoSaveEnabledKey[] = "EditorManager/AutoSaveEnabled";
static const char autoSaveIntervalKey[] = "EditorManager/AutoSaveInterval";

// Minutes between auto-save passes: whole minutes up to a day; anything else (0, negative, not a
// number, a damaged file) means the default, so the timer never fires continuously or overflows.
static int clampedAutoSaveInterval(const QVariant &value)
{
    bool ok = false;
    // toInt() clears ok for text that is no number and for an invalid value. Examples: 0, -3 and
    // "abc" give 5, 30 stays 30, and 2000 gives 1440.
    const int minutes = value.toInt(&ok);
    if (!ok || minutes <= 0)
        return 5;
    return qMin(minutes, 1440);
}

// What becomes of a copy in openEditor(): a NewerCopy is loaded in place of the file's own text, a
// StaleCopy is deleted after the file has opened, and an UnreadableCopy is neither loaded nor
// deleted.
enum AutoSaveCopy { NewerCopy, StaleCopy, UnreadableCopy };

// Whether an auto-save copy that exists beside the existing file is worth offering. A copy
// written on a full disk is empty, and one that cannot be read whole would replace the file's
// text with a part of it: neither is offered. The empty one holds nothing and goes like an old
// one; an unreadable one stays for the user to look at, and so does one larger than maxSize,
// which would reach an editor that the file itself does not.
static AutoSaveCopy autoSaveCopyState(
    const QFileInfo &file, const QFileInfo &copy, qint64 maxSize)
{
    // Written as a negated less-than so that equal times count as old: a copy has to be strictly
    // newer than the file to be offered.
    if (!(file.lastModified() < copy.lastModified()))
        return StaleCopy;
    // An empty copy beside an empty file passes this test. There is nothing to read in it, so the
    // totals below agree at 0 and it ends as a newer copy.
    if (copy.size() == 0 && file.size() > 0)
        return StaleCopy;
    // A pipe or a device under the name would block or never end.
    if (!copy.isFile())
        return UnreadableCopy;
    if (copy.size() > maxSize)
        return UnreadableCopy;
    QFile reader(copy.absoluteFilePath());
    if (!reader.open(QIODevice::ReadOnly))
        return UnreadableCopy;
    // Reads the copy to its end without keeping the data. With 100000 bytes expected the reads
    // give 65536 and 34464, then 0 ends the loop and the totals match. The condition is <= and not
    // <, so that one more read follows the expected size: a copy that grew meanwhile ends with a
    // larger total, one that shrank with a smaller one, and both count as unreadable.
    const qint64 expected = reader.size();
    qint64 total = 0;
    char buffer[65536];
    while (total <= expected) {
        const qint64 read = reader.read(buffer, sizeof buffer);
        if (read < 0)
            return UnreadableCopy;
        if (read == 0)
            break;
        total += read;
    }
    return total == expected ? NewerCopy : UnreadableCopy;
}

// The largest auto-save copy that may be loaded in place of the file. The editor is chosen by
// the file: one that opens it as text must not be handed a copy past the text limit.
static qint64 autoSaveCopyLimit(const QFileInfo &file)
{
    // Without a known type the file counts as text, in line with mimeTypeForOpening(), which falls
    // back to text/plain.
    MimeDatabase *db = ICore::mimeDatabase();
    const MimeType type = db ? db->findByFile(file) : MimeType();
    const bool asText = !type || type.type().startsWith(QLatin1String("text"));
    // No limit applies when the file is not opened as text: either its type is another one, or the
    // file itself is past the limit and mimeTypeForOpening() already treats it as binary data. The
    // largest qint64 then makes the size test in autoSaveCopyState() pass for each copy.
    if (!asText || file.size() > EditorManager::maxTextFileSize())
        return std::numeric_limits<qint64>::max();
    return EditorManager::maxTextFileSize();
}

// The current document's name as the commands show it: its file name without directory, or the
// editor's display name for an unsaved document, in double quotes; empty without an editor.
// The editor states of a saved editor area: a map from file names to the byte arrays the
// editors wrote. Read entry by entry instead of as a map of variants: a variant may claim to
// be a list of any length, which Qt's reader would allocate before it looked at the data.
static bool readEditorStates(QDataStream &stream, QMap<QString, QVariant> *states)
{
    // Follows the layout QDataStream gives a map of variants: the number of entries, then for each
    // the key, the type number, a null flag and the value. A count larger than the data only lets
    // the loop run until a read fails.
    quint32 count = 0;
    stream >> count;
    for (quint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        QString fileName;
        quint32 type = 0;
        qint8 isNull = 0;
        stream >> fileName >> type >> isNull;
        // Anything but a byte array ends the reading before its value is touched. A stream that
        // was cut off gives the type 0, which is caught here as well.
        if (type != QMetaType::QByteArray)
            return false;
        QByteArray state;
        stream >> state;
        // A file name that occurs twice keeps its last state.
        states->insert(fileName, QVariant(state));
    }
    return stream.status() == QDataStream::Ok;
}

// The command texts put the result in the place of their %1: an editor on /src/main.cpp makes
// Close %1 read Close "main.cpp". Without an editor the place stays blank, quotes included, so no
// pair of empty quotes shows up in a menu.
static QString quotedEditorName(IEditor *editor)
{
    QString name;
    if (editor) {
        const QString fileName = editor->document() ? editor->document()->fileName() : QString();
        name = fileName.isEmpty() ? editor->displayName() : QFileInfo(fileName).fileName();
    }
    return name.isEmpty() ? QString() : QLatin1Char('"') + name + QLatin1Char('"');
}

// The manager's state, which its methods share through d. Actions, model, popup and split tree are
// plain pointers, while the current editor and the current view are guarded: both can be deleted
// while they are current, and then read as null.
class EditorManagerPrivate
{
public:
    // The view the top node had when it was built. closeView() never removes it, and its record of
    // used editors covers the whole editor area, whichever view an editor is in.
    EditorView *m_rootView = nullptr;
    SplitterOrView *m_topSplitterOrView = nullptr;
    // A set m_currentView wins over the view of m_currentEditor, see currentSplitterOrView(). Here
    // it is set for a view that shows no editor, and setCurrentEditor() clears it as soon as an
    // editor becomes current.
    QPointer<IEditor> m_currentEditor;
    QPointer<SplitterOrView> m_currentView;
    QTimer *m_autoSaveTimer = nullptr;

    QAction *m_revertToSavedAction = nullptr;
    QAction *m_saveAction = nullptr;
    QAction *m_saveAsAction = nullptr;
    QAction *m_closeCurrentEditorAction = nullptr;
    QAction *m_closeAllEditorsAction = nullptr;
    QAction *m_closeOtherEditorsAction = nullptr;
    QAction *m_gotoNextDocHistoryAction = nullptr;
    QAction *m_gotoPreviousDocHistoryAction = nullptr;
    QAction *m_goBackAction = nullptr;
    QAction *m_goForwardAction = nullptr;
    QAction *m_splitAction = nullptr;
    QAction *m_splitSideBySideAction = nullptr;
    QAction *m_removeCurrentSplitAction = nullptr;
    QAction *m_removeAllSplitsAction = nullptr;
    QAction *m_gotoOtherSplitAction = nullptr;
    QAction *m_closeCurrentEditorContextAction = nullptr;
    QAction *m_closeAllEditorsContextAction = nullptr;
    QAction *m_closeOtherEditorsContextAction = nullptr;
    QAction *m_showInGraphicalShellAction = nullptr;
    QAction *m_openTerminalAction = nullptr;
    // Persistent: the entry may move to another row while its context menu is open.
    QPersistentModelIndex m_contextMenuEditorIndex;
    Internal::OpenEditorsWindow *m_windowPopup = nullptr;
    Internal::OpenEditorsViewFactory *m_openEditorsFactory = nullptr;

    Internal::EditorClosingCoreListener *m_coreListener = nullptr;
    // Editor states by file name. An entry stays after its editor has closed, so that openEditor()
    // can give the state back when the file is opened again. saveState() and saveSettings() both
    // store the map.
    QMap<QString, QVariant> m_editorStates;
    OpenEditorsModel *m_openedEditorsModel = nullptr;
    IDocument::ReloadSetting m_reloadSetting = IDocument::AskEveryTime;
    QString m_windowTitleAddition;
    bool m_autoSaveEnabled = true;
    // In minutes. The readers and setters pass it through clampedAutoSaveInterval(), which keeps
    // it from 1 to 1440.
    int m_autoSaveInterval = 5;
    // Files whose last auto-save failed and was reported; cleared when one succeeds.
    QSet<QString> m_autoSaveFailures;
    // True from before the first error box until no error is waiting any more; autoSave() uses it
    // to tell that it runs inside the event loop of its own box.
    bool m_autoSaveErrorShown = false;
    QStringList m_pendingAutoSaveErrors;
    // While the current editor changes, the history entry for the one it leaves and the focus
    // passing through no editor each ask for the commands to be brought up to date; the change
    // does it once, at its end, from the state it leaves.
    int m_actionUpdatesHeld = 0;
    // The editors made with the editor manager as parent move here: as children of the editor
    // manager's widget they were siblings of the editor area, and every widget of the area that
    // was raised (each editor widget made current) looked at each of them.
    QObject *m_editorHolder = nullptr;
};

// Set at the start of the constructor and cleared at the start of the destructor, so that
// instance() already gives null while the manager is being taken apart.
static EditorManager *m_instance = nullptr;
// The collector that receives the reasons of failed openings, or null when a failure is shown to
// the user at once.
static OpenFailureCollector *s_failureCollector = nullptr;

// ---------- failure reports

OpenFailureCollector::OpenFailureCollector()
    : m_previous(s_failureCollector)
{
    // Only the outermost collector takes effect. One created while another is active leaves that
    // one in place, and its own list stays empty, because reportOpenFailure() appends to the
    // active one. A batch that runs inside another thus ends up in the outer batch's report.
    if (!s_failureCollector)
        s_failureCollector = this;
}

OpenFailureCollector::~OpenFailureCollector()
{
    // A nested collector was never the active one, so its end must not end the outer batch.
    if (s_failureCollector == this)
        s_failureCollector = nullptr;
}

QStringList OpenFailureCollector::takeReasons()
{
    // The swap leaves the collector empty: a second call gives just the reasons added since the
    // first, and none is reported twice.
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

// A mode's place for the one editor area. The manager's widget moves from placeholder to
// placeholder as the modes change, and the static m_current, shared by all of them, tells which
// one holds it now.
EditorManagerPlaceHolder::EditorManagerPlaceHolder(IMode *mode, QWidget *parent)
    : QWidget(parent)
    , m_mode(mode)
{
    setLayout(new QVBoxLayout);
    layout()->setContentsMargins(0, 0, 0, 0);
    connect(ModeManager::instance(), &ModeManager::currentModeChanged, this,
        &EditorManagerPlaceHolder::currentModeChanged);
    // The mode may already be current when its placeholder is made. No signal would come for it
    // then, so the slot is called once by hand.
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

// The old and the new placeholder both hear of a mode change, and the order between them must not
// matter. If the new one runs first, it takes the widget and m_current, and the old one then finds
// m_current changed and releases nothing. If the old one runs first, it lets the widget go and the
// new one picks it up. Without the test on m_current the old one could hide the area just shown
// elsewhere.
void EditorManagerPlaceHolder::currentModeChanged(IMode *mode)
{
    EditorManager *em = EditorManager::instance();
    if (m_current == this) {
        m_current = nullptr;
        if (em) {
            // A mode without a placeholder gets no editor area: the widget then waits, hidden and
            // without a parent, for the next mode that has one.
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
    // Set before anything else, as the objects made below may ask for the instance while they are
    // constructed.
    m_instance = this;
    d->m_editorHolder = new QObject(this);
    // The model and the actions made with owner belong to the parent widget when there is one, and
    // to the manager otherwise. The split actions further down belong to the manager in both
    // cases.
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
    // Registers an action as a command and gives it default keys when key is not null. The result
    // is null without an action manager, so the code below tests cmd before it uses it or adds it
    // to a menu.
    const auto registered = [hasActionManager](QAction *action, const char *id,
                                const Context &context, const char *key, bool flag) {
        if (!hasActionManager)
            return static_cast<Command *>(nullptr);
        Command *cmd = ActionManager::registerAction(action, Id(id), context, flag);
        if (key)
            cmd->setDefaultKeySequence(QKeySequence(QLatin1String(key)));
        return cmd;
    };

    d->m_revertToSavedAction = new QAction(
        QIcon::fromTheme(QLatin1String("document-revert")), tr("Revert to Saved"), owner);
    Command *cmd = registered(
        d->m_revertToSavedAction, "Veltranix.RevertToSaved", editManagerContext, nullptr, false);
    if (cmd) {
        cmd->setAttribute(Command::FollowActionText);
        cmd->setDefaultText(tr("Revert File to Saved"));
    }
    if (mfile && cmd)
        mfile->addCommand(cmd, Id(Constants::G_FILE_SAVE));
    connect(d->m_revertToSavedAction, &QAction::triggered, this, &EditorManager::revertToSaved);

    // The main window places these two in the File menu.
    d->m_saveAction = new QAction(owner);
    registered(d->m_saveAction, Constants::SAVE, editManagerContext, nullptr, false);
    connect(d->m_saveAction, &QAction::triggered, this, [this] { saveDocument(); });
    d->m_saveAsAction = new QAction(owner);
    registered(d->m_saveAsAction, Constants::SAVEAS, editManagerContext, nullptr, false);
    connect(d->m_saveAsAction, &QAction::triggered, this, [this] { saveDocumentAs(); });

    d->m_closeCurrentEditorAction = new QAction(tr("Close"), owner);
    cmd = registered(
        d->m_closeCurrentEditorAction, "Veltranix.Close", editManagerContext, "Ctrl+W", true);
    if (cmd) {
        cmd->setAttribute(Command::FollowActionText);
        // The keyboard page's label; the action's text names the current document.
        cmd->setDefaultText(tr("Close"));
    }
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
    registerDocumentHistoryCommands(owner);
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

    // A default such as Ctrl+E,2 is a sequence of two strokes: Ctrl+E first, then 2. The split
    // commands share the first stroke and differ in the second, so none of them may use Ctrl+E
    // alone.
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

    registerCloseShortcutAndAdvancedMenu(owner);
    createContextMenuActions(owner);
    d->m_windowPopup = new Internal::OpenEditorsWindow(this);

    // The tree of splits starts as a single view. m_rootView keeps that first view, whose record
    // of used editors the document popup is filled from.
    d->m_topSplitterOrView = new SplitterOrView(d->m_openedEditorsModel);
    d->m_rootView = d->m_topSplitterOrView->view();
    auto layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(d->m_topSplitterOrView);

    // Has to come after the actions and the split tree have been made, since it uses all of them.
    // An earlier call, for example through a context change, returns at once because
    // m_topSplitterOrView is still null.
    updateActions();

    d->m_autoSaveTimer = new QTimer(this);
    connect(d->m_autoSaveTimer, &QTimer::timeout, this, &EditorManager::autoSave);
    // Starts or stops the timer, so the timer must exist by now. Until readSettings() runs, the
    // defaults count: enabled, 5 minutes.
    updateAutoSave();

    // A renamed file renames its documents, which need not say so.
    if (DocumentManager *documentManager = DocumentManager::instance()) {
        connect(documentManager, &DocumentManager::allDocumentsRenamed, this, [this] {
            d->m_openedEditorsModel->updateAllRows();
            updateActions();
            updateWindowTitle();
        });
    }
}

// Takes things down in an order that keeps each pointer valid while it is used: first the objects
// that other code reaches through the plugin manager, then the editors with their views and
// registrations, and the private data last.
EditorManager::~EditorManager()
{
    m_instance = nullptr;
    if (ICore::instance() && d->m_coreListener) {
        Modulix::PluginManager::removeObject(d->m_coreListener);
        delete d->m_coreListener;
    }
    if (d->m_openEditorsFactory) {
        if (ICore::instance())
            Modulix::PluginManager::removeObject(d->m_openEditorsFactory);
        delete d->m_openEditorsFactory;
    }
    // Editors still open go first, each out of its view, the registries and the model: an
    // editor deletes its own widget, which the views must not have deleted before, and a
    // duplicate has no parent that would take it along. Nothing calls back into the manager.
    d->m_currentEditor = nullptr;
    // The model's list holds the originals; their duplicates are asked for separately. Each editor
    // is then in the list once and is deleted once by qDeleteAll().
    QList<IEditor *> alive = d->m_openedEditorsModel->editors();
    for (IEditor *editor : d->m_openedEditorsModel->editors())
        alive += d->m_openedEditorsModel->duplicatesFor(editor);
    for (IEditor *editor : qAsConst(alive)) {
        // Cuts the link to handleEditorStateChange(), so that a change reported during the removal
        // does not reach a manager that is half gone.
        disconnect(editor, nullptr, this, nullptr);
        if (SplitterOrView *node = d->m_topSplitterOrView->leafShowing(editor))
            node->view()->removeEditor(editor);
        removeEditor(editor);
    }
    qDeleteAll(alive);
    delete d;
    // handleContextChange(), handleEditorStateChange() and updateActions() test d and do nothing
    // once it is null.
    d = nullptr;
}

EditorManager *EditorManager::instance()
{
    return m_instance;
}

// Puts the closing listener and the factory of the open editors view into the plugin manager's
// pool, then announces the variables. No value is computed here: the variable manager requests a
// variable when it needs one, and updateVariable() answers with the state of that moment.
void EditorManager::init()
{
    d->m_coreListener = new Internal::EditorClosingCoreListener(this);
    Modulix::PluginManager::addObject(d->m_coreListener);
    d->m_openEditorsFactory = new Internal::OpenEditorsViewFactory;
    Modulix::PluginManager::addObject(d->m_openEditorsFactory);
    if (VariableManager *vm = VariableManager::instance()) {
        vm->registerVariable("CurrentDocument:FilePath",
            tr("Full path of the current document including file name."));
        vm->registerVariable(
            "CurrentDocument:Path", tr("Full path of the current document excluding file name."));
        vm->registerVariable("CurrentDocument:XPos",
            tr("X-coordinate of the current editor's upper left corner, relative to screen."));
        vm->registerVariable("CurrentDocument:YPos",
            tr("Y-coordinate of the current editor's upper left corner, relative to screen."));
        connect(
            vm, &VariableManager::variableUpdateRequested, this, &EditorManager::updateVariable);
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
    // The database wins: its map replaces the one from the user settings as a whole, and the two
    // are not merged.
    if (db->contains(QLatin1String(documentStatesKey)))
        d->m_editorStates = db->value(QLatin1String(documentStatesKey)).toMap();
    // Stored numbers are checked: a damaged file must not give an enum value that does not
    // exist or an interval that overflows the timer. Out of range, the default stays.
    if (db->contains(QLatin1String(reloadBehaviorKey))) {
        const int behavior = db->value(QLatin1String(reloadBehaviorKey)).toInt();
        // Relies on the order of the enum, with AskEveryTime first and IgnoreExternalChanges last.
        // A value added outside these two would be rejected here and the default would stay.
        if (behavior >= IDocument::AskEveryTime && behavior <= IDocument::IgnoreExternalChanges)
            d->m_reloadSetting = IDocument::ReloadSetting(behavior);
    }
    if (db->contains(QLatin1String(autoSaveEnabledKey))) {
        d->m_autoSaveEnabled = db->value(QLatin1String(autoSaveEnabledKey)).toBool();
        // Read only along with the enabled flag, as saveSettings() writes both together. A missing
        // interval is an invalid QVariant, for which clampedAutoSaveInterval() gives 5 minutes.
        d->m_autoSaveInterval
            = clampedAutoSaveInterval(db->value(QLatin1String(autoSaveIntervalKey)));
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

// Writes the open files as one stream: a version mark, the editor states, the number of entries,
// then file name, display name and id of each, and the split layout at the end. restoreState()
// reads in exactly this order and refuses another mark, so a change of the format has to be made
// in both places and needs a new mark.
QByteArray EditorManager::saveState() const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << QByteArray("EditorManagerV4");

    // Brings the stored states up to date from the editors that are open. Unnamed documents have
    // no key to be stored under. An editor that gives an empty state leaves the older one of its
    // file in place.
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
    // Transient editors are left out. A restored entry has no editor and stays in, so a file that
    // was listed but not opened in this session is still there in the next.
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

    // Read everything first, the split layout included: a stream of another kind or version, a
    // cut-off one or one with a damaged layout must not cost the user the editors open now.
    QDataStream stream(state);
    QByteArray magic;
    stream >> magic;
    if (magic != "EditorManagerV4" || stream.status() != QDataStream::Ok)
        return false;
    QMap<QString, QVariant> editorStates;
    qint32 count = 0;
    if (!readEditorStates(stream, &editorStates))
        return false;
    stream >> count;
    // A negative count can only come from a damaged stream. One that is too large needs no test:
    // the loop below returns false at the first entry that cannot be read.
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
    Internal::SplitLayout splitLayout;
    if (stream.status() != QDataStream::Ok
        || !SplitterOrView::readLayout(splitterState, &splitLayout)) {
        return false;
    }

    closeAllEditors(true);
    removeAllSplits();

    QApplication::setOverrideCursor(Qt::WaitCursor);
    d->m_editorStates = editorStates;
    for (const RestoredEntry &entry : qAsConst(entries)) {
        // An unsaved document has no file name, and its text is not in the stream, so there is
        // nothing to restore for it. Files that are gone from the disk are skipped next.
        if (entry.fileName.isEmpty() || entry.displayName.isEmpty())
            continue;
        const QFileInfo fi(entry.fileName);
        if (!fi.exists())
            continue;
        const Id id = entry.id.isEmpty() ? Id() : Id(QString::fromUtf8(entry.id));
        const QFileInfo copy(entry.fileName + QLatin1String(".autosave"));
        // A file with a newer auto-save copy is opened now, so that its recovered text comes up at
        // once. Any other file becomes a mere row in the model; activateEditorForIndex() opens it
        // when it is first needed, so that restoring many files does not load them all.
        if (copy.exists() && autoSaveCopyState(fi, copy, autoSaveCopyLimit(fi)) == NewerCopy)
            openEditor(entry.fileName, id, NoFlags);
        else
            d->m_openedEditorsModel->addRestoredEditor(entry.fileName, entry.displayName, id);
    }

    d->m_topSplitterOrView->restoreLayout(splitLayout);

    // The focus goes to the current editor. Without one it goes to the editor that the current
    // view shows, and if the view is empty, to the view itself.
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
    // 3 * 2^24 = 50331648 bytes, that is 48 MiB. A text file of exactly this size is still opened
    // as text, because the callers test for a larger one.
    return qint64(3) << 24;
}

const QTextCodec *EditorManager::defaultTextCodec()
{
    if (QSettings *settings = ICore::settings()) {
        const QByteArray name
            = settings->value(QLatin1String("General/DefaultFileEncoding")).toByteArray();
        if (!name.isEmpty()) {
            // A stored name that Qt does not know is passed over like an empty one, and the codec
            // of the locale is used.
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
    // Walks back over the digits at the end. For "main.cpp:42" pos stops at 9, just behind the
    // colon; the result is ":42" and the name is cut to "main.cpp". "main.cpp:" gives ":" and
    // loses its colon too. For "42" pos reaches 0, and the null result tells that there is no
    // suffix. The name is changed only when a suffix is returned.
    int pos = fileName->size();
    while (pos > 0 && fileName->at(pos - 1).isNumber())
        --pos;
    if (pos == 0)
        return QString();
    const QChar separator = fileName->at(pos - 1);
    if (separator != QLatin1Char(':') && separator != QLatin1Char('+'))
        return QString();
    const QString candidate = fileName->mid(pos);
    // A number too large for an int, as in "a:99999999999", is no line number: the result is null
    // and the name stays whole. No digits at all are accepted, hence the start with true.
    bool ok = true;
    if (!candidate.isEmpty())
        candidate.toInt(&ok, 10);
    if (!ok)
        return QString();
    const QString suffix = fileName->mid(pos - 1);
    fileName->truncate(pos - 1);
    return suffix;
}

// Collects the candidates that handle the type and then climbs to its parent types, so direct
// matches come before inherited ones. A candidate that is found along two ways is added once. With
// bestMatchOnly a match ends the search of this branch, but where a type has several parents each
// of them may still add one; createEditor() therefore takes the first of the result.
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

// Null when no registered factory has the id. openEditor() then makes a second attempt by the type
// of the file, while createEditor() alone gives up.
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
    // db is not tested again, as a valid type can only have come from it. Example: a text/plain
    // file of 60000000 bytes is above the limit of 50331648 and goes on as
    // application/octet-stream, so the editors for binary data are asked for it.
    if (type && fi.size() > EditorManager::maxTextFileSize()
        && type.type().startsWith(QLatin1String("text"))) {
        type = db->findByType(QLatin1String("application/octet-stream"));
    }
    return type;
}

// Why an existing name cannot be handed to an editor, or an empty string. Only a regular file
// (or a link to one) can be: a pipe blocks the reading for good, a device may never end, and
// the size limit cannot judge either, as both report no size. Folders are left to the editor.
static QString notRegularFileReason(const QFileInfo &fi)
{
    if (!fi.exists() || fi.isFile() || fi.isDir())
        return QString();
    return EditorManager::tr("%1 is not a regular file (a pipe, socket or device).")
        .arg(QDir::toNativeSeparators(fi.absoluteFilePath()));
}

// Makes an editor and announces it, but neither loads the file nor registers the editor. That is
// left to the caller, which has to pass the result to addEditor() or delete it. A valid id is
// looked up exactly, without a fallback; with an invalid one the type of the file decides. Null
// means that there is no manager, no matching factory, or a factory that made nothing.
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
    // An editor to which its factory gave another parent, or none, keeps it that way.
    if (editor->parent() == em)
        editor->setParent(em->d->m_editorHolder);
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

// The common way of requests to show a file. An editor already on the file is activated; otherwise
// one is created, loaded, registered and placed, in this order. Callers have to go on with the
// returned editor, since placeEditor() may choose another than the one found or created. A file
// that cannot be opened has been reported through reportOpenFailure() by the time null is
// returned.
IEditor *EditorManager::openEditor(EditorView *view, const QString &fileName, const Id &editorId,
    OpenEditorFlags flags, bool *newEditor)
{
    QString fn = fileName;
    int lineNumber = -1;
    if (flags & AllowLineNumberSuffix) {
        // With "main.cpp:42" fn becomes "main.cpp" and lineNumber 42, as mid(1) drops the
        // separator. The test is for null and not for empty, because null is how splitLineNumber()
        // says that it found no suffix.
        const QString suffix = splitLineNumber(&fn);
        if (!suffix.isNull())
            lineNumber = suffix.mid(1).toInt();
    }
    if (fn.isEmpty())
        return nullptr;
    if (newEditor)
        *newEditor = false;

    // The look-up goes by the normalised name, so another spelling of the same path finds the open
    // editor. That editor is only activated: its document is not read from disk again, and
    // newEditor stays false.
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
    const QString notRegular = notRegularFileReason(fi);
    if (!notRegular.isEmpty()) {
        reportOpenFailure(
            notRegular, tr("Cannot Open File"), tr("Cannot open the file:\n%1").arg(notRegular));
        return nullptr;
    }
    // A copy beside a file that no longer exists is passed over, since there is no file time to
    // compare it with.
    if (fi.exists()) {
        const QString autoSaveName = fn + QLatin1String(".autosave");
        const QFileInfo asfi(autoSaveName);
        if (asfi.exists()) {
            // For a newer copy the editor gets two names: fn, which stays the document's name, and
            // the copy, from which the text is read. An old copy is only remembered for now. An
            // unreadable one changes nothing: the file opens as usual and the copy stays on disk.
            const AutoSaveCopy copy = autoSaveCopyState(fi, asfi, autoSaveCopyLimit(fi));
            if (copy == NewerCopy)
                realFn = autoSaveName;
            else if (copy == StaleCopy)
                staleAutoSave = autoSaveName;
        }
    }

    // The factory is chosen for fn and not for realFn, because the type has to come from the
    // file's own name and not from one that ends in .autosave. An id that leads to no editor gets
    // a second attempt by type, so a file recorded with a kind of editor that is no longer there
    // still opens.
    IEditor *editor = createEditor(editorId, fn);
    if (!editor && editorId.isValid())
        editor = createEditor(Id(), fn);
    if (!editor) {
        // Nobody else would tell the user: no factory serves the file.
        const MimeType type
            = ICore::mimeDatabase() ? ICore::mimeDatabase()->findByFile(fi) : MimeType();
        const QString typeName = type ? type.type() : QString::fromLatin1("text/plain");
        const QString shown = QDir::toNativeSeparators(fi.absoluteFilePath());
        QString reason
            = tr("%1: no editor is installed for files of type \"%2\".").arg(shown, typeName);
        // A text file past the limit is offered to binary editors only; its own editor exists.
        if (type && typeName.startsWith(QLatin1String("text")) && fi.size() > maxTextFileSize()
            && !editorFactories(type, true).isEmpty()) {
            const QLocale locale;
            reason = tr("%1: the file is too large to be opened as text (%2; the limit is %3).")
                         .arg(shown, locale.formattedDataSize(fi.size()),
                             locale.formattedDataSize(maxTextFileSize()));
        }
        reportOpenFailure(
            reason, tr("Cannot Open File"), tr("Cannot open the file:\n%1").arg(reason));
        return nullptr;
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString errorString;
    // Override cursors are stacked, so each way out of the function has to take off the one set
    // above. Here it goes before the report, so that a box does not come up under a wait cursor.
    // The editor was not registered yet, and deleting it is all the cleaning up there is.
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
    // Registered only after the loading has worked, so that a file that failed to open leaves no
    // entry in the model, the document manager or the recent files.
    addEditor(editor, false);
    if (newEditor)
        *newEditor = true;

    IEditor *result = activateEditor(view, editor, flags);
    // The state stored for the file belongs to the new editor. When another editor was chosen for
    // the view, that one keeps the state it has.
    if (result == editor)
        restoreEditorState(editor);
    if (flags & AllowLineNumberSuffix)
        editor->gotoLine(lineNumber, -1);
    QApplication::restoreOverrideCursor();
    return result;
}

// Makes an editor for text that has no file yet. The editor is registered but not put into a view,
// so the caller has to activate it. titlePattern is read and written: a $ in it is replaced by the
// first free number, and the chosen title is handed back. An empty pattern counts as unnamed$, and
// with a null one the editor's own display name is used.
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
        // Example: an editor on /src/unnamed1.txt is open, so the used names hold "unnamed1",
        // without directory and last suffix. The pattern unnamed$ first gives "unnamed1", which is
        // taken, and then "unnamed2". Documents without a file count with their display name, so
        // two new ones in a row get different numbers as well.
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
    // The title serves as the file name here: without a valid id its type decides which factory is
    // asked.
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

// Gives false without a message when no external editor has the id. A failed launch is shown in a
// box, which comes up after the wait cursor has been taken off.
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
    // The document manager knows where the dialog starts and remembers where it ended.
    return DocumentManager::getOpenFileNames(filters, QString(), &selected);
}

// An invalid id stands for each way of having no choice: an unknown type, nobody who handles it,
// or a dialog that was cancelled. isExternalEditor is written only when a choice was made; it
// tells the caller whether the id belongs to an external editor, to be started with
// openExternalEditor(), or to a factory for openEditor().
Id EditorManager::getOpenWithEditorId(const QString &fileName, bool *isExternalEditor) const
{
    MimeDatabase *db = ICore::mimeDatabase();
    const MimeType type = db ? db->findByFile(QFileInfo(fileName)) : MimeType();
    if (!type)
        return Id();
    // Ids and names are filled in step, so that the row chosen in the dialog leads back to its id.
    // An entry added to one list needs its partner in the other. The editor factories come before
    // the external editors.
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
    // A duplicate shares the document of its original, which is registered already, so nothing is
    // done for it here. A transient document is registered without having its file watched, and it
    // does not enter the recent files.
    if (!isDuplicate) {
        const bool isTemporary = editor->isTransient();
        DocumentManager::addDocument(editor->document(), !isTemporary);
        if (!isTemporary && editor->document())
            DocumentManager::addToRecentFiles(editor->document()->fileName(), editor->id());
    }
    emit editorOpened(editor);
}

// A file without a stored state, and a document without a name, find nothing in the map. The
// editor is then handed an empty byte array and has to cope with it.
void EditorManager::restoreEditorState(IEditor *editor)
{
    QTC_ASSERT(editor, return );
    const QString fileName = editor->document() ? editor->document()->fileName() : QString();
    editor->restoreState(d->m_editorStates.value(fileName).toByteArray());
}

// Holds the originals only; duplicates are reached through the model's duplicatesFor(). Restored
// entries that were not opened yet have no editor and are missing too, so a method that must cover
// them has to ask the model.
QList<IEditor *> EditorManager::openedEditors() const
{
    return d->m_openedEditorsModel->editors();
}

// Names are compared without resolving links: a file opened through a link and again under its
// real name counts as two files here.
QList<IEditor *> EditorManager::editorsForFileName(const QString &fileName) const
{
    // The model keeps the open documents by their normalised names.
    return d->m_openedEditorsModel->editorsForFixedName(
        DocumentManager::fixFileName(fileName, DocumentManager::KeepLinkNames));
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

// The set of documents answers the membership test quickly, and the result keeps the order of the
// open editors. closeEditors() uses this to find the editors that must stay when their documents
// were not saved.
QList<IEditor *> EditorManager::editorsForDocuments(const QList<IDocument *> &documents) const
{
    const QSet<IDocument *> wanted(documents.cbegin(), documents.cend());
    QSet<IEditor *> seen;
    QList<IEditor *> found;
    for (IEditor *editor : openedEditors()) {
        if (wanted.contains(editor->document()) && !seen.contains(editor)) {
            seen.insert(editor);
            found.append(editor);
        }
    }
    return found;
}

QList<IDocument *> EditorManager::documentsForEditors(const QList<IEditor *> &editors) const
{
    QSet<IEditor *> seen;
    QList<IDocument *> documents;
    for (IEditor *editor : editors) {
        if (seen.contains(editor))
            continue;
        seen.insert(editor);
        documents.append(editor->document());
    }
    return documents;
}

// The editor's id is stored along with the name, so that the file can be opened in the same kind
// of editor again. Transient editors are skipped, and a document that only they show is not added.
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

// Finds the view that commands and newly opened files go to. The order counts: a view made current
// on its own, the view of the current editor, the first leaf of the split tree, and finally the
// top node. An empty split the user went to therefore wins over the editor that was current
// before.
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

// Makes a view current on its own, or ends that with null. The old and the new one are both
// repainted. A view without an editor takes the focus itself, since it has no editor widget that
// could hold it.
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

// Makes an editor current, or none with null. The current view is cleared before the test for the
// same editor: going back from an empty split to the editor that is still current changes no
// editor, but the commands must act on its view again.
void EditorManager::setCurrentEditor(IEditor *editor, bool ignoreNavigationHistory)
{
    if (editor)
        setCurrentView(nullptr);
    if (d->m_currentEditor == editor)
        return;
    ++d->m_actionUpdatesHeld;
    // Recorded while m_currentEditor is still the old one: currentEditorView() then leads to the
    // view that is being left, and the entry goes into that view's history. After the next
    // assignment it would land in the new view.
    if (d->m_currentEditor && !ignoreNavigationHistory)
        addCurrentPositionToNavigationHistory();
    d->m_currentEditor = editor;
    if (editor) {
        if (SplitterOrView *node = d->m_topSplitterOrView->leafShowing(editor))
            node->view()->setCurrentEditor(editor);
        // Recorded in the root view for all views together, so that the document popup can offer
        // editors used in any split.
        d->m_rootView->recordEditorUse(editor);
    }
    --d->m_actionUpdatesHeld;
    // The counter is down again, so this call does the one update for the whole change. Commands
    // and title are settled before the signal, and its receivers find them matching the new
    // editor.
    updateActions();
    updateWindowTitle();
    emit currentEditorChanged(editor);
}

// Puts an editor on the wanted document into the view. Callers have to go on with the returned
// editor, which need not be the one passed in. Example: an editor is visible in the left view and
// is asked for in the right one. It stays on the left, and a duplicate goes to the right. If the
// left view only keeps it behind another editor, the editor itself moves over.
IEditor *EditorManager::placeEditor(EditorView *view, IEditor *editor)
{
    QTC_ASSERT(view && editor, return nullptr);
    // A view that already shows the document keeps its editor, so that the document does not get a
    // second one in the same view.
    if (view->currentEditor() && view->currentEditor()->document() == editor->document())
        editor = view->currentEditor();
    if (view->hasEditor(editor))
        return editor;

    // leafShowing() also finds a view that keeps the editor behind another one, hence the
    // comparison with the view's current editor. A hidden editor can move without a visible
    // change; the visible one moves only if it cannot be duplicated.
    if (SplitterOrView *sourceNode = d->m_topSplitterOrView->leafShowing(editor)) {
        EditorView *source = sourceNode->view();
        if (editor != source->currentEditor() || !editor->canDuplicate()) {
            // The editor moves; the view it leaves shows another editor when one is free.
            source->removeEditor(editor);
            view->addEditor(editor);
            view->setCurrentEditor(editor);
            // When the visible editor was moved, the source may be empty now. It gets an editor
            // that is visible nowhere else, and stays empty if there is none.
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
        // The new editor takes the part of the original in the model, and the one that stays
        // behind counts as its duplicate from now on.
        d->m_openedEditorsModel->makeOriginal(duplicate);
        editor = duplicate;
    }
    view->addEditor(editor);
    return editor;
}

// With DoNotActivate the work ends after the placement. closeEditors() and closeDuplicate() refill
// a view in this way without taking the role of current editor from one in another view.
// NoHistoryEntry leaves out the entry for the position that is being left.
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
        // While another mode hides the editor area the focus is not moved; the edit mode gives it
        // to the current editor when it becomes current.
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
    // An editor that some view already holds is activated there, so it does not wander into the
    // current view. One that no view holds goes to the current view.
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

// Handles both kinds of rows in the model. The row of an open editor carries the editor under
// UserRole. A restored row has only its file name and editor id, under the next two roles, and its
// file is opened now. If that fails the row is removed, so that the entry is not offered again and
// again.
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

// An editor counts as unused when no view holds it or when its view shows another one in front.
// Null when each open editor is visible or none is open. The views are refilled from here after an
// editor has closed.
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
        // Follows nextLeaf() until it gives null or comes round to the first leaf, so the walk
        // ends in both cases. A view without an editor adds nothing, and the result may be shorter
        // than the number of views.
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

// An editor can name the type of mode it wants to be shown in. Without a current editor, or when
// it names none, the edit mode is used.
void EditorManager::switchToPreferedMode()
{
    Id type;
    if (d->m_currentEditor)
        type = d->m_currentEditor->preferredModeType();
    if (!type.isValid())
        type = Id(Constants::MODE_EDIT_TYPE);
    ModeManager::activateModeType(type);
}

// A context that is no editor, for instance a side pane that gets the focus, leaves the current
// editor as it is, so that the commands go on acting on it. Just their state is brought up to
// date.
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
    // Works in stages: ask the listeners, offer to save, detach from registries and views, refill
    // the emptied views, emit the signal, delete. False means that at least one editor was kept,
    // while others may have closed: of three editors with one refused, two go and the result is
    // still false.
    if (editorsToClose.isEmpty())
        return true;
    // Guarded, because the boxes shown on the way run event loops, and the view may be deleted
    // before it is used again at the end.
    QPointer<SplitterOrView> currentNode = currentSplitterOrView();
    bool closingFailed = false;
    QList<IEditor *> acceptedEditors;
    // Close All hands over every editor: membership is asked of a set, the order kept in the list.
    QSet<IEditor *> accepted;
    const QList<ICoreListener *> listeners = Modulix::PluginManager::getObjects<ICoreListener>();
    // A duplicate is replaced by its original, and the duplicates of all accepted originals are
    // added further down. Whichever editor was named, the document's editors close together;
    // closeDuplicate() is the way to close just one.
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
        if (!refused && !accepted.contains(editor)) {
            accepted.insert(editor);
            acceptedEditors.append(editor);
        }
    }
    if (acceptedEditors.isEmpty())
        return false;

    if (askAboutModifiedEditors) {
        bool cancelled = false;
        const QList<IDocument *> notSaved = DocumentManager::saveModifiedDocuments(
            documentsForEditors(acceptedEditors), &cancelled);
        // Up to this point nothing has been detached, so a cancelled question leaves all editors
        // as they were.
        if (cancelled)
            return false;
        // The editors of documents that were not saved are taken out of the list and stay open.
        // The rest go on to be closed, but the result will be false.
        if (!notSaved.isEmpty()) {
            closingFailed = true;
            const QList<IEditor *> keepList = editorsForDocuments(notSaved);
            const QSet<IEditor *> keep(keepList.cbegin(), keepList.cend());
            acceptedEditors.erase(std::remove_if(acceptedEditors.begin(), acceptedEditors.end(),
                                      [&keep](IEditor *editor) { return keep.contains(editor); }),
                acceptedEditors.end());
            if (acceptedEditors.isEmpty())
                return false;
        }
    }

    // A copy of the list, because the loop appends the duplicates to acceptedEditors while it runs
    // through the originals.
    const QList<IEditor *> originals = acceptedEditors;
    for (IEditor *editor : originals)
        acceptedEditors += d->m_openedEditorsModel->duplicatesFor(editor);

    QList<EditorView *> closedViews;
    for (IEditor *editor : qAsConst(acceptedEditors)) {
        emit editorAboutToClose(editor);
        // The state has to be taken while the editor still exists. openEditor() gives it back when
        // the file is opened again.
        IDocument *document = editor->document();
        if (document && !document->fileName().isEmpty() && !editor->isTransient()) {
            const QByteArray state = editor->saveState();
            if (!state.isEmpty())
                d->m_editorStates.insert(document->fileName(), QVariant(state));
        }
        removeEditor(editor);
        // Looked up before the editor leaves the view. Views whose visible editor goes are
        // remembered, as they may need another one; those that only held it behind another editor
        // need nothing.
        if (SplitterOrView *node = d->m_topSplitterOrView->leafShowing(editor)) {
            if (editor == node->view()->currentEditor())
                closedViews.append(node->view());
            node->view()->removeEditor(editor, EditorView::WidgetDeletedWithEditor);
        }
    }

    // Fills the views that lost their visible editor. The choice goes from the editor the view
    // shows by now, over one that is visible nowhere, to the first restored entry, whose file is
    // opened for it. The last resort is the last open editor, which placeEditor() duplicates or
    // moves. With DoNotActivate none of this makes an editor current.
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

    // Emitted before the deletion, so that the receivers still get valid editors and can drop
    // their own references to them.
    emit editorsClosed(acceptedEditors);
    // The guarded current editor clears itself as each editor goes.
    for (IEditor *editor : qAsConst(acceptedEditors))
        delete editor;

    // The view that was current before goes on being current with the editor it shows now,
    // provided that the view itself still exists.
    if (currentNode && currentNode->view()) {
        if (IEditor *editor = currentNode->view()->currentEditor())
            activateEditor(currentNode->view(), editor);
    }
    // The deletion made the guarded pointer null without a call of setCurrentEditor(), and no
    // other editor took over. The signal and the updates that belong to such a change are
    // therefore given here.
    if (!d->m_currentEditor) {
        emit currentEditorChanged(nullptr);
        updateActions();
        updateWindowTitle();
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
    // Recorded while the editor still exists, so that going back can lead to the closed file
    // again.
    addCurrentPositionToNavigationHistory();
    closeEditor(d->m_currentEditor);
}

// A restored row has no editor that could be closed, so it is just taken out of the model, without
// any question.
void EditorManager::closeEditor(const QModelIndex &index)
{
    if (IEditor *editor = index.data(Qt::UserRole).value<IEditor *>())
        closeEditor(editor);
    else
        d->m_openedEditorsModel->removeEditor(index);
}

// Restored entries count as open documents in the model and in the commands, so they are dropped
// too. The editors themselves go through the listeners and the offer to save.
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

// Without open editors closeEditors() gives true at once, so entries that were merely restored
// cannot hold up the closing of the main window.
bool EditorManager::closeAllEditors(bool askAboutModifiedEditors)
{
    d->m_openedEditorsModel->removeAllRestoredEditors();
    return closeEditors(openedEditors(), askAboutModifiedEditors);
}

// Closes just this editor and keeps the document open in its other ones. The last editor on a
// document goes through closeEditor() instead, with its listeners and its offer to save. While
// others remain nothing can be lost, and no question is asked.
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
    // A duplicate takes over before the removal. removeEditor() then finds this editor to be a
    // duplicate and leaves the document registered, which the remaining editors still use.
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
        // Refilled like the views in closeEditors(), but without the last resort: an editor that
        // is visible elsewhere is not duplicated for this view, which may stay empty.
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

// The duplicate is made without a parent, so that no other object deletes it. That is up to the
// manager: closeEditors(), closeDuplicate(), emptyView() and the destructor do it. It starts with
// the state of its model and is connected and announced as in createEditor(). Null when the editor
// cannot be duplicated.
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

// Takes the editor out of the model, the document manager and the context objects. It stays in its
// view and is not deleted; the callers do both. The document is unregistered only together with an
// original, since duplicates share it. The tests for the two instances let the destructor come
// here after those objects have gone.
void EditorManager::removeEditor(IEditor *editor)
{
    // Asked before the model forgets the editor, as the answer is needed after the removal.
    const bool isDuplicate = d->m_openedEditorsModel->isDuplicate(editor);
    d->m_openedEditorsModel->removeEditor(editor);
    if (!isDuplicate && editor->document() && DocumentManager::instance())
        DocumentManager::removeDocument(editor->document());
    if (ICore::instance())
        ICore::removeContextObject(editor);
}

// Duplicates in the view are closed for good: announced, unregistered and deleted. An original
// only leaves the view and stays open, and pickUnusedEditor() can then offer it to another view.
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

// Removes a split so that its neighbour gets the room. The root view cannot go: for it the shown
// editor is closed instead, with the usual questions, and the view stays.
void EditorManager::closeView(EditorView *view)
{
    if (!view)
        return;
    if (view == d->m_rootView) {
        if (IEditor *editor = view->currentEditor())
            closeEditors(QList<IEditor *>() << editor, true);
        return;
    }
    // If the document is visible in another view as well, the editor there becomes the original.
    // emptyView() then deletes this one as a duplicate, instead of keeping a hidden editor on a
    // document that is shown elsewhere.
    if (IEditor *editor = view->currentEditor()) {
        if (!d->m_openedEditorsModel->isDuplicate(editor)) {
            const QList<IEditor *> duplicates = d->m_openedEditorsModel->duplicatesFor(editor);
            if (!duplicates.isEmpty())
                d->m_openedEditorsModel->makeOriginal(duplicates.first());
        }
    }
    emptyView(view);

    // Leaf and parent are both looked up before the deletion, because afterwards the tree no
    // longer leads from this leaf to its parent.
    SplitterOrView *node = d->m_topSplitterOrView->leafOwning(view);
    QTC_ASSERT(node, return );
    SplitterOrView *parentNode = d->m_topSplitterOrView->parentSplitNode(node);
    QTC_ASSERT(parentNode, return );
    if (d->m_currentView == node)
        d->m_currentView = nullptr;
    node->hide();
    delete node;
    // The parent is left with one child after the deletion and has no split to show any more. It
    // is still used below, so collapse() must not delete it.
    parentNode->collapse();

    // The current place moves to the first leaf of what remains there: to its editor if it shows
    // one, otherwise to the empty view itself.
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

// Walks down the tree: a leaf takes the setting, a split passes it on to its children.
// updateActions() calls it with hasSplitter(), so closing is offered in the views only while there
// is more than one.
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
    // The current view is split, or else the view of the current editor; without either it is the
    // first leaf. Only a leaf can be split, and a node that is a split already is left alone.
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
    // In Qt's terms a vertical splitter puts its parts one above the other. splitSideBySide() asks
    // for the horizontal one.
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
    // The root is no split that could be removed, so nothing happens while there is a single view.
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
    // Without an editor that was current, one that no view shows in front is taken. If there is
    // none either, activateEditor() returns for the null and the area stays empty.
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
    // After the last leaf the round starts again at the first one, so repeated calls visit all
    // views.
    SplitterOrView *next = d->m_topSplitterOrView->nextLeaf(node);
    if (!next)
        next = d->m_topSplitterOrView->firstLeaf();
    if (!next)
        return;
    if (IEditor *editor = next->view()->currentEditor()) {
        // The true leaves out the history entry: changing between splits is no step that Go Back
        // should return from.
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
    // Each view has a history of its own. This method and the three after it work on that of the
    // current view and then refresh the commands, as Go Back and Go Forward are enabled by what it
    // holds. Inside setCurrentEditor() the refresh is held back and made once at the end.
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

// The place where the commands are matched with the state. It does nothing before the split tree
// exists, after the private data is gone, and while setCurrentEditor() holds it back. It can be
// called at any time and any number of times, since it reads the state anew.
void EditorManager::updateActions()
{
    if (!d || !d->m_topSplitterOrView || d->m_actionUpdatesHeld)
        return;
    // Comes first, because it may open the file through version control, with a box whose event
    // loop can change the current editor. The lines below read the current editor after that.
    updateWriteWarning();
    updateCloseAndHistoryActions();
    updateSaveActions(quotedEditorName(d->m_currentEditor.data()));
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
    // sender() names the editor that changed, so this works only as a slot connected to
    // IEditor::changed, as createEditor() and duplicateEditor() do.
    auto editor = qobject_cast<IEditor *>(sender());
    if (!editor || !d)
        return;
    // A document without changes needs no copy for recovery, whether it was saved or its changes
    // were undone. This is done for editors in the background too, while commands, title and
    // signal concern the current one alone.
    if (editor->document() && !editor->document()->isModified())
        editor->document()->removeAutoSaveFile();
    if (editor == d->m_currentEditor) {
        updateActions();
        updateWindowTitle();
        emit currentEditorStateChanged(editor);
    }
}

// ---------- saving, reverting and writable files

static QWidget *dialogParent()
{
    return ICore::mainWindow();
}

// Version control is found by the directory of the file. A document without a name has no
// directory to ask for, and the result is null.
static IVersionControl *versionControlForFile(const QString &fileName)
{
    VcsManager *vcs = ICore::vcsManager();
    if (!vcs || fileName.isEmpty())
        return nullptr;
    return vcs->findVersionControlForDirectory(QFileInfo(fileName).absolutePath());
}

// Asks what to do about a read-only file and carries the answer out. The result tells
// saveDocument() how to go on: after SavedAs the document is already written, after
// OpenedWithVersionControl or MadeWritable it still has to be saved, and Failed stands for an
// error that was shown as well as for a cancelled question.
EditorManager::WritableOutcome EditorManager::makeFileWritable(IDocument *document)
{
    if (!document)
        return Failed;
    const QString fileName = document->fileName();
    IVersionControl *versionControl = versionControlForFile(fileName);
    switch (DocumentManager::promptReadOnlyFile(
        fileName, versionControl, dialogParent(), document->canSaveAs())) {
    case DocumentManager::OpenWithVcsChoice:
        if (!versionControl || !versionControl->openForEdit(fileName)) {
            QMessageBox::warning(dialogParent(), tr("Cannot Open File"),
                tr("Cannot open the file for editing with SCC."), QMessageBox::Ok);
            return Failed;
        }
        document->checkPermissions();
        return OpenedWithVersionControl;
    case DocumentManager::MakeWritableChoice:
        // The right to write is added to the permissions the file has, so the others stay as they
        // are. checkPermissions() then lets the document notice the change.
        if (!QFile::setPermissions(fileName, QFile::permissions(fileName) | QFile::WriteUser)) {
            QMessageBox::warning(dialogParent(), tr("Cannot Set Permissions"),
                tr("Cannot set permissions to writable."), QMessageBox::Ok);
            return Failed;
        }
        document->checkPermissions();
        return MadeWritable;
    case DocumentManager::SaveAsChoice:
        return m_instance && m_instance->saveDocumentAs(document) ? SavedAs : Failed;
    case DocumentManager::CancelChoice:
        break;
    }
    return Failed;
}

// Null stands for the document of the current editor. A document without a file name goes to Save
// As. A read-only file leads to makeFileWritable(), after which at most one more attempt is made.
// False means that the document was not saved.
bool EditorManager::saveDocument(IDocument *document)
{
    if (!document && d->m_currentEditor)
        document = d->m_currentEditor->document();
    if (!document)
        return false;
    document->checkPermissions();
    if (document->fileName().isEmpty())
        return saveDocumentAs(document);

    // With the flag passed in, a read-only file is not shown as an error but reported through the
    // flag alone, and the user gets the choices of makeFileWritable() instead of a plain error
    // box.
    bool isReadOnly = false;
    bool success = DocumentManager::saveDocument(document, QString(), &isReadOnly);
    if (!success && isReadOnly) {
        switch (makeFileWritable(document)) {
        case Failed:
            return false;
        case SavedAs:
            return true;
        case OpenedWithVersionControl:
        case MadeWritable:
            document->checkPermissions();
            // This attempt is made without the flag, so a failure now shows its box even if the
            // file is still read-only.
            success = DocumentManager::saveDocument(document);
            break;
        }
    }
    if (success)
        addDocumentToRecentFiles(document);
    return success;
}

bool EditorManager::saveEditor(IEditor *editor)
{
    QTC_ASSERT(editor, return false);
    return saveDocument(editor->document());
}

// The editors, other than the document's own, that show the file a save-as is about to
// overwrite. When one of them holds changes of its own the user decides first; false means the
// save must not happen.
static bool mayOverwriteOpenFile(
    const QList<IEditor *> &others, const QString &fileName, QWidget *parent)
{
    bool modified = false;
    for (IEditor *editor : others)
        modified |= editor->document() && editor->document()->isModified();
    if (!modified)
        return true;
    QMessageBox box(QMessageBox::Question, EditorManager::tr("Overwrite Modified File"),
        EditorManager::tr("The file <i>%1</i> is open in another editor with unsaved changes. "
                          "Saving under this name overwrites the file and closes that editor, "
                          "and its changes are lost.")
            .arg(QDir::toNativeSeparators(fileName)),
        QMessageBox::Yes | QMessageBox::Cancel, parent);
    // The button stays Yes for the code and gets a text that names what it does. Return and Escape
    // both mean Cancel, so the other editor's changes are given up only by a deliberate choice.
    box.button(QMessageBox::Yes)->setText(EditorManager::tr("Overwrite"));
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Yes;
}

bool EditorManager::saveDocumentAs(IDocument *document)
{
    if (!document && d->m_currentEditor)
        document = d->m_currentEditor->document();
    if (!document)
        return false;

    QString filter;
    QString selectedFilter;
    if (MimeDatabase *db = ICore::mimeDatabase()) {
        filter = db->allFiltersString();
        // The dialog opens with the filter of the document's present type. For an unknown type
        // selectedFilter stays empty and the dialog chooses.
        if (const MimeType type = db->findByFile(QFileInfo(document->fileName())))
            selectedFilter = type.filterString();
    }
    const QString absoluteFilePath
        = DocumentManager::getSaveAsFileName(document, filter, &selectedFilter);
    if (absoluteFilePath.isEmpty())
        return false;

    // Editors of another document on the chosen file lose their contents to this save, so they
    // are asked about first and closed only once the file really holds this document.
    QList<IEditor *> others;
    // Example: a.txt is saved as b.txt while another editor has b.txt open with changes. The user
    // is asked first. After a refusal nothing is written; otherwise a.txt's document is saved
    // under the new name, and the editor of the old b.txt closes without a second question.
    if (absoluteFilePath != document->fileName()) {
        for (IEditor *editor : editorsForFileName(absoluteFilePath)) {
            if (editor->document() != document)
                others.append(editor);
        }
        if (!mayOverwriteOpenFile(others, absoluteFilePath, dialogParent())) {
            updateActions();
            return false;
        }
    }

    // A prompt's event loop may let one of them go before the save is done.
    QList<QPointer<IEditor>> toClose;
    for (IEditor *editor : qAsConst(others))
        toClose.append(editor);
    const bool success = DocumentManager::saveDocument(document, absoluteFilePath);
    // The document need not report its new name.
    d->m_openedEditorsModel->updateDocument(document);
    document->checkPermissions();
    if (success) {
        QList<IEditor *> stillOpen;
        for (const QPointer<IEditor> &editor : qAsConst(toClose)) {
            if (editor)
                stillOpen.append(editor.data());
        }
        // The false leaves out the offer to save: it would write the old contents over the file
        // just saved, and the loss was already agreed to in mayOverwriteOpenFile().
        closeEditors(stillOpen, false);
        addDocumentToRecentFiles(document);
    }
    updateActions();
    updateWindowTitle();
    return success;
}

// The slot behind the Make Writable button, which updateWriteWarning() puts into the info bar. The
// outcome needs no handling here, as errors are shown by makeFileWritable() itself.
void EditorManager::makeCurrentEditorWritable()
{
    if (IEditor *editor = d->m_currentEditor.data())
        makeFileWritable(editor->document());
}

void EditorManager::revertToSaved()
{
    IEditor *editor = d->m_currentEditor.data();
    IDocument *document = editor ? editor->document() : nullptr;
    if (!document)
        return;
    const QString fileName = document->fileName();
    if (fileName.isEmpty())
        return;
    // Only unsaved changes are worth a question. The box starts on No, and Escape means No as
    // well, so that the changes are not dropped by accident.
    if (document->isModified()) {
        QMessageBox box(QMessageBox::Question, tr("Revert to Saved"),
            tr("You will lose your current changes if you proceed reverting %1.")
                .arg(QDir::toNativeSeparators(fileName)),
            QMessageBox::Yes | QMessageBox::No, dialogParent());
        box.button(QMessageBox::Yes)->setText(tr("Proceed"));
        box.button(QMessageBox::No)->setText(tr("Cancel"));
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        if (box.exec() != QMessageBox::Yes)
            return;
    }
    QString errorString;
    if (!document->reload(&errorString, IDocument::PerformReload, IDocument::ContentsChanged))
        QMessageBox::critical(dialogParent(), tr("File Error"), errorString, QMessageBox::Ok);
}

// Serves the Open button of the info bar and is also called directly by updateWriteWarning() where
// version control is set to open files by itself. A system that has no open operation is left
// alone.
void EditorManager::vcsOpenCurrentEditor()
{
    IEditor *editor = d->m_currentEditor.data();
    IDocument *document = editor ? editor->document() : nullptr;
    if (!document)
        return;
    const QString fileName = document->fileName();
    IVersionControl *versionControl = versionControlForFile(fileName);
    if (!versionControl || !versionControl->canPerform(IVersionControl::OpenOperation))
        return;
    if (!versionControl->openForEdit(fileName)) {
        QMessageBox::warning(dialogParent(), tr("Cannot Open File"),
            tr("Cannot open the file for editing with VCS."), QMessageBox::Ok);
    }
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
    // Values out of range are corrected and not refused: 0 gives 5 and 2000 gives 1440, so
    // autoSaveInterval() may return another number than the one set.
    d->m_autoSaveInterval = clampedAutoSaveInterval(minutes);
    updateAutoSave();
}

void EditorManager::updateAutoSave()
{
    // Starting a running timer restarts it, so the full interval counts from this call. The
    // longest one, 1440 * 60000 = 86400000 milliseconds, fits an int.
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
        // A document without a file name has no place for its copy. Unmodified ones, and those
        // that want no copy, are skipped as well.
        if (!document || !document->isModified() || !document->shouldAutoSave()
            || document->fileName().isEmpty()) {
            continue;
        }
        const QString fileName = document->fileName();
        QString errorString;
        // The copy lies beside the file under its name with .autosave added; openEditor() and
        // restoreState() build the same name to find it, so the three have to agree. A success
        // also clears the mark of an earlier failure, so that a later one is reported again.
        if (document->autoSave(&errorString, fileName + QLatin1String(".autosave"))) {
            d->m_autoSaveFailures.remove(fileName);
        } else if (!d->m_autoSaveFailures.contains(fileName)) {
            // A copy that cannot be written now will not be written five minutes later either:
            // say so once, until it works again.
            d->m_autoSaveFailures.insert(fileName);
            errors << QString::fromLatin1("%1: %2").arg(
                QDir::toNativeSeparators(fileName), errorString);
        }
    }
    // The box is modal and the timer keeps running: never stack a second box on the first, but
    // what fails while it is open is shown as soon as it closes.
    d->m_pendingAutoSaveErrors << errors;
    if (d->m_autoSaveErrorShown)
        return;
    d->m_autoSaveErrorShown = true;
    // While the box is open the timer may start another pass, which adds its errors to the list
    // and returns at the flag above. The loop finds them when the box closes. The list is emptied
    // before the box and not after it, as the clearing would otherwise drop what was added
    // meanwhile.
    while (!d->m_pendingAutoSaveErrors.isEmpty()) {
        const QString text = d->m_pendingAutoSaveErrors.join(QLatin1String("\n"));
        d->m_pendingAutoSaveErrors.clear();
        QMessageBox::critical(ICore::mainWindow(), tr("File Error"), text);
    }
    d->m_autoSaveErrorShown = false;
}

// ---------- commands, context menus, window title, variables and the document switcher

void EditorManager::registerDocumentHistoryCommands(QWidget *owner)
{
    const Context editDesignContext(Constants::C_EDITORMANAGER, Constants::C_DESIGN_MODE);
    ActionContainer *mwindow
        = ActionManager::instance() ? ActionManager::actionContainer(Constants::M_WINDOW) : nullptr;
    d->m_gotoPreviousDocHistoryAction = new QAction(tr("Previous Open Document in History"), owner);
    d->m_gotoNextDocHistoryAction = new QAction(tr("Next Open Document in History"), owner);
    if (ActionManager::instance()) {
        Command *cmd = ActionManager::registerAction(d->m_gotoPreviousDocHistoryAction,
            Id("Veltranix.GotoPreviousInHistory"), editDesignContext);
        // The default keys go through tr(), so that a translation can supply others.
        cmd->setDefaultKeySequence(QKeySequence(tr("Ctrl+Tab")));
        if (mwindow)
            mwindow->addCommand(cmd, Id(Constants::G_WINDOW_NAVIGATE));
        cmd = ActionManager::registerAction(
            d->m_gotoNextDocHistoryAction, Id("Veltranix.GotoNextInHistory"), editDesignContext);
        cmd->setDefaultKeySequence(QKeySequence(tr("Ctrl+Shift+Tab")));
        if (mwindow)
            mwindow->addCommand(cmd, Id(Constants::G_WINDOW_NAVIGATE));
    }
    connect(d->m_gotoPreviousDocHistoryAction, &QAction::triggered, this,
        &EditorManager::gotoPreviousDocHistory);
    connect(d->m_gotoNextDocHistoryAction, &QAction::triggered, this,
        &EditorManager::gotoNextDocHistory);
}

void EditorManager::registerCloseShortcutAndAdvancedMenu(QWidget *owner)
{
    // Shortcut and menu are both objects of the action manager, so without one there is nothing to
    // set up.
    if (!ActionManager::instance())
        return;
    const Context editManagerContext(Constants::C_EDITORMANAGER);
    // A shortcut of its own, because the Close command already has Ctrl+W as its default. Both
    // lead to closeEditor().
    auto closeShortcut = new QShortcut(owner);
    Command *cmd = ActionManager::registerShortcut(
        closeShortcut, Id("Veltranix.Close_Alternative"), editManagerContext);
    cmd->setDefaultKeySequence(QKeySequence(tr("Ctrl+F4")));
    cmd->setDefaultText(tr("Close"));
    connect(
        closeShortcut, &QShortcut::activated, this, QOverload<>::of(&EditorManager::closeEditor));

    ActionContainer *medit = ActionManager::actionContainer(Constants::M_EDIT);
    ActionContainer *advanced = ActionManager::createMenu(Id("Veltranix.Menu.Edit.Advanced"));
    if (medit)
        medit->addSubMenu(advanced, Id(Constants::G_EDIT_ADVANCED));
    advanced->menu()->setTitle(tr("Ad&vanced"));
    // The groups are added before the separators, which name the group they belong to. Format gets
    // no separator, because it comes first in the menu.
    advanced->addGroup(Id("Veltranix.Group.Edit.Format"));
    advanced->addGroup(Id("Veltranix.Group.Edit.Collapsing"));
    advanced->addGroup(Id("Veltranix.Group.Edit.Blocks"));
    advanced->addGroup(Id("Veltranix.Group.Edit.Font"));
    advanced->addGroup(Id("Veltranix.Group.Edit.Editor"));
    advanced->addSeparator(editManagerContext, Id("Veltranix.Group.Edit.Collapsing"));
    advanced->addSeparator(editManagerContext, Id("Veltranix.Group.Edit.Blocks"));
    advanced->addSeparator(editManagerContext, Id("Veltranix.Group.Edit.Font"));
    advanced->addSeparator(editManagerContext, Id("Veltranix.Group.Edit.Editor"));
}

QString EditorManager::msgGraphicalShellAction()
{
    // Looked up in the context Core::Internal and not in the one of this class, so replacing
    // translate() with tr() would no longer find the translations.
    if (Utils::HostOsInfo::isWindowsHost())
        return QCoreApplication::translate("Core::Internal", "Show in Explorer");
    return QCoreApplication::translate("Core::Internal", "Show Containing Folder");
}

QString EditorManager::msgTerminalAction()
{
    if (Utils::HostOsInfo::isWindowsHost())
        return QCoreApplication::translate("Core::Internal", "Open Command Prompt Here");
    return QCoreApplication::translate("Core::Internal", "Open Terminal Here");
}

// These actions are made once and shared by the context menus. They are separate from the ones in
// the File menu, which act on the current editor: these act on the entry that was clicked, which
// addCloseEditorActions() stores.
void EditorManager::createContextMenuActions(QWidget *owner)
{
    d->m_closeCurrentEditorContextAction = new QAction(tr("Close"), owner);
    d->m_closeAllEditorsContextAction = new QAction(tr("Close All"), owner);
    d->m_closeOtherEditorsContextAction = new QAction(tr("Close Others"), owner);
    d->m_showInGraphicalShellAction = new QAction(msgGraphicalShellAction(), owner);
    d->m_openTerminalAction = new QAction(msgTerminalAction(), owner);
    connect(d->m_closeCurrentEditorContextAction, &QAction::triggered, this,
        &EditorManager::closeEditorFromContextMenu);
    connect(d->m_closeAllEditorsContextAction, &QAction::triggered, this,
        [this] { closeAllEditors(); });
    connect(d->m_closeOtherEditorsContextAction, &QAction::triggered, this,
        &EditorManager::closeOtherEditorsFromContextMenu);
    connect(d->m_showInGraphicalShellAction, &QAction::triggered, this,
        &EditorManager::showInGraphicalShell);
    connect(d->m_openTerminalAction, &QAction::triggered, this, &EditorManager::openTerminal);
}

void EditorManager::updateSaveActions(const QString &quotedName)
{
    IDocument *document = d->m_currentEditor ? d->m_currentEditor->document() : nullptr;
    // True only with a document, so the test for the file name below can use document without
    // checking it again. Reverting needs changes to give up as well as a file to go back to, while
    // Save As depends on the document alone.
    const bool modified = document && document->isModified();
    d->m_saveAction->setEnabled(modified);
    d->m_saveAsAction->setEnabled(document && document->canSaveAs());
    d->m_revertToSavedAction->setEnabled(modified && !document->fileName().isEmpty());
    d->m_saveAsAction->setText(tr("Save %1 &As...").arg(quotedName));
    d->m_saveAction->setText(tr("&Save %1").arg(quotedName));
    d->m_revertToSavedAction->setText(tr("Revert %1 to Saved").arg(quotedName));
}

// The warning in the document's info bar follows the document's state: it is touched only when
// "modified and read-only" changes, so that a user who closed it is not shown it again on
// every keystroke.
void EditorManager::updateWriteWarning()
{
    IDocument *document = d->m_currentEditor ? d->m_currentEditor->document() : nullptr;
    if (!document)
        return;
    const bool warning = document->isModified() && document->isFileReadOnly();
    if (warning == document->hasWriteWarning())
        return;
    // Set before version control is asked to open the file. If that runs an event loop in which
    // updateActions() is called again, the flag already has its new value, and the method returns
    // early instead of starting a second opening.
    document->setWriteWarning(warning);
    static const QString infoId = QStringLiteral("Core.EditorManager.MakeWritable");
    InfoBar *infoBar = document->infoBar();
    IVersionControl *versionControl = versionControlForFile(document->fileName());
    if (versionControl && versionControl->canPerform(IVersionControl::OpenOperation)) {
        if (versionControl->settingsFlags() & IVersionControl::AutoOpenForEdit) {
            // The opener may show a box, whose event loop may change the current editor.
            QPointer<IDocument> guard(document);
            vcsOpenCurrentEditor();
            if (guard)
                guard->infoBar()->removeInfo(infoId);
        } else if (warning) {
            InfoBarEntry info(infoId,
                tr("<b>Warning:</b> This file was not opened in %1 yet.")
                    .arg(versionControl->displayName()));
            // The slot is given by name and looked up at run time. Renaming it without changing
            // this line still compiles, but the button would no longer do anything; the same goes
            // for makeCurrentEditorWritable() below.
            info.setCustomButtonInfo(tr("Open"), this, SLOT(vcsOpenCurrentEditor()));
            infoBar->addInfo(info);
        } else {
            infoBar->removeInfo(infoId);
        }
        return;
    }
    if (warning) {
        InfoBarEntry info(infoId, tr("<b>Warning:</b> You are changing a read-only file."));
        info.setCustomButtonInfo(tr("Make Writable"), this, SLOT(makeCurrentEditorWritable()));
        infoBar->addInfo(info);
    } else {
        infoBar->removeInfo(infoId);
    }
}

void EditorManager::updateCloseAndHistoryActions()
{
    // Every row is either an open editor or a restored one.
    const int openCount = d->m_openedEditorsModel->rowCount();
    const QString quotedName = quotedEditorName(d->m_currentEditor.data());
    d->m_closeCurrentEditorAction->setEnabled(d->m_currentEditor);
    d->m_closeCurrentEditorAction->setText(tr("Close %1").arg(quotedName));
    d->m_closeAllEditorsAction->setEnabled(openCount > 0);
    // There have to be two rows before one of them can be closed as another. Restored rows count,
    // since closeOtherEditors() removes them too.
    d->m_closeOtherEditorsAction->setEnabled(openCount > 1);
    d->m_closeOtherEditorsAction->setText(
        openCount > 1 ? tr("Close All Except %1").arg(quotedName) : tr("Close Others"));
    const bool hasRows = d->m_openedEditorsModel->rowCount() > 0;
    d->m_gotoNextDocHistoryAction->setEnabled(hasRows);
    d->m_gotoPreviousDocHistoryAction->setEnabled(hasRows);
}

void EditorManager::addCloseEditorActions(QMenu *contextMenu, const QModelIndex &editorIndex)
{
    QTC_ASSERT(contextMenu, return );
    // The slots of the actions run later, when the user has chosen one, and read the entry from
    // here.
    d->m_contextMenuEditorIndex = editorIndex;
    // An empty index has row and column -1 and no model. It gives the general texts and disables
    // the actions that need an entry.
    const bool valid = editorIndex.row() >= 0 && editorIndex.column() >= 0 && editorIndex.model();
    const QString text = editorIndex.data(Qt::DisplayRole).toString();
    d->m_closeCurrentEditorContextAction->setText(
        valid ? tr("Close \"%1\"").arg(text) : tr("Close Editor"));
    d->m_closeOtherEditorsContextAction->setText(
        valid ? tr("Close All Except \"%1\"").arg(text) : tr("Close Other Editors"));
    d->m_closeCurrentEditorContextAction->setEnabled(valid);
    d->m_closeOtherEditorsContextAction->setEnabled(valid);
    d->m_closeAllEditorsContextAction->setEnabled(!openedEditors().isEmpty());
    contextMenu->addAction(d->m_closeCurrentEditorContextAction);
    contextMenu->addAction(d->m_closeAllEditorsContextAction);
    contextMenu->addAction(d->m_closeOtherEditorsContextAction);
}

// Stores no entry itself: the two slots use the one from addCloseEditorActions(), which therefore
// has to be called for the same index when the menu is built.
void EditorManager::addNativeDirActions(QMenu *contextMenu, const QModelIndex &editorIndex)
{
    QTC_ASSERT(contextMenu, return );
    const bool valid = editorIndex.row() >= 0 && editorIndex.column() >= 0 && editorIndex.model();
    d->m_showInGraphicalShellAction->setEnabled(valid);
    d->m_openTerminalAction->setEnabled(valid);
    contextMenu->addAction(d->m_showInGraphicalShellAction);
    contextMenu->addAction(d->m_openTerminalAction);
}

QModelIndex EditorManager::contextMenuEditorIndex() const
{
    return d->m_contextMenuEditorIndex;
}

// The entry the context menu was opened on; a row that closed meanwhile gives nothing.
void EditorManager::closeEditorFromContextMenu()
{
    const QModelIndex index = d->m_contextMenuEditorIndex;
    if (index.isValid())
        closeEditor(index);
}

void EditorManager::closeOtherEditorsFromContextMenu()
{
    const QModelIndex index = d->m_contextMenuEditorIndex;
    if (!index.isValid())
        return;
    IEditor *editor = index.data(Qt::UserRole).value<IEditor *>();
    closeOtherEditors(editor);
}

// The file name is under UserRole + 1, as in activateEditorForIndex(). An entry that is gone has
// no model and gives an empty name, for which the two slots below do nothing. Restored entries
// have a name as well, so the slots work for files that are not open yet.
static QString contextMenuFileName(const QModelIndex &index)
{
    return index.model() ? index.data(Qt::UserRole + 1).toString() : QString();
}

// The file utilities name a missing file browser or terminal and know the Windows forms.
void EditorManager::showInGraphicalShell()
{
    const QString fileName = contextMenuFileName(d->m_contextMenuEditorIndex);
    if (!fileName.isEmpty())
        FileUtils::showInGraphicalShell(ICore::mainWindow(), fileName);
}

void EditorManager::openTerminal()
{
    const QString fileName = contextMenuFileName(d->m_contextMenuEditorIndex);
    if (!fileName.isEmpty())
        FileUtils::openTerminal(fileName);
}

// Puts the title together from the back: the application's name, in front of it the addition, and
// in front of that the display name of the editor. With the addition "proj" and main.cpp current
// it begins "main.cpp - proj - ". Empty parts are left out along with their dash.
void EditorManager::updateWindowTitle()
{
    QString title = tr("Veltranix");
    if (!d->m_windowTitleAddition.isEmpty())
        title = d->m_windowTitleAddition + QLatin1String(" - ") + title;
    QWidget *window = ICore::mainWindow();
    if (IEditor *editor = d->m_currentEditor.data()) {
        if (!editor->displayName().isEmpty())
            title = editor->displayName() + QLatin1String(" - ") + title;
        const QString fileName = editor->document() ? editor->document()->fileName() : QString();
        const QString filePath
            = fileName.isEmpty() ? QString() : QFileInfo(fileName).absoluteFilePath();
        if (window && !filePath.isEmpty())
            window->setWindowFilePath(filePath);
    } else if (window) {
        // Without an editor the window must not keep the path of the file shown last.
        window->setWindowFilePath(QString());
    }
    if (window)
        window->setWindowTitle(title);
}

void EditorManager::setWindowTitleAddition(const QString &addition)
{
    d->m_windowTitleAddition = addition;
    updateWindowTitle();
}

QString EditorManager::windowTitleAddition() const
{
    return d->m_windowTitleAddition;
}

// Answers a request of the variable manager with the state of this moment. Without an editor, a
// file name or a widget an empty value is inserted, so that the value of an earlier editor does
// not remain. Names other than the four are ignored, as the signal is also emitted for variables
// that belong to others.
void EditorManager::updateVariable(const QByteArray &variable)
{
    static const QByteArray filePathVar("CurrentDocument:FilePath");
    static const QByteArray pathVar("CurrentDocument:Path");
    static const QByteArray xPosVar("CurrentDocument:XPos");
    static const QByteArray yPosVar("CurrentDocument:YPos");
    VariableManager *vm = VariableManager::instance();
    if (!vm)
        return;
    IEditor *editor = d->m_currentEditor.data();
    if (variable == filePathVar || variable == pathVar) {
        QString value;
        const QString fileName
            = editor && editor->document() ? editor->document()->fileName() : QString();
        if (!fileName.isEmpty()) {
            const QFileInfo info(fileName);
            // For /src/main.cpp the file path is /src/main.cpp and the path is /src.
            value = variable == filePathVar ? info.filePath() : info.path();
        }
        vm->insert(variable, value);
    } else if (variable == xPosVar || variable == yPosVar) {
        QString value;
        if (editor && editor->widget()) {
            const QPoint pos = editor->widget()->mapToGlobal(QPoint(0, 0));
            value = QString::number(variable == xPosVar ? pos.x() : pos.y());
        }
        vm->insert(variable, value);
    }
}

// While the popup is open, each call moves the selection on by one row. Otherwise the popup is
// filled from the root view's history, which covers all views, and that of the current view, and a
// first step is made before it is shown. One call is thus enough to leave the row the popup starts
// with.
void EditorManager::gotoPreviousDocHistory()
{
    if (d->m_windowPopup->isVisible()) {
        d->m_windowPopup->selectNextRow();
        return;
    }
    d->m_windowPopup->fillFromHistories(
        d->m_rootView, currentEditorView(), d->m_openedEditorsModel);
    d->m_windowPopup->selectNextRow();
    showPopupOrSelectDocument();
}

// The same as gotoPreviousDocHistory() with steps in the other direction, so the two commands can
// be mixed while the popup is open.
void EditorManager::gotoNextDocHistory()
{
    if (d->m_windowPopup->isVisible()) {
        d->m_windowPopup->selectPreviousRow();
        return;
    }
    d->m_windowPopup->fillFromHistories(
        d->m_rootView, currentEditorView(), d->m_openedEditorsModel);
    d->m_windowPopup->selectPreviousRow();
    showPopupOrSelectDocument();
}

// A modifier that is held down, as after Ctrl+Tab, keeps the popup open for further steps. Without
// one, as when the command was chosen from a menu, no more steps are expected and the selected
// document is taken at once.
void EditorManager::showPopupOrSelectDocument() const
{
    if (QApplication::keyboardModifiers() == Qt::NoModifier) {
        d->m_windowPopup->selectAndHide();
        return;
    }
    const QWidget *reference
        = isVisible() ? static_cast<const QWidget *>(this) : ICore::mainWindow();
    const QPoint origin = reference ? reference->mapToGlobal(QPoint(0, 0)) : QPoint();
    // Centres the popup over the editor area. With the area at x = 100 and 1000 wide, a popup 300
    // wide goes to 100 + (1000 - 300) / 2 = 450. The position is set before the popup is shown, so
    // that it does not jump.
    d->m_windowPopup->move(origin.x() + (width() - d->m_windowPopup->width()) / 2,
        origin.y() + (height() - d->m_windowPopup->height()) / 2);
    d->m_windowPopup->setVisible(true);
}

Internal::OpenEditorsWindow *EditorManager::windowPopup() const
{
    return d->m_windowPopup;
}

// The bar belongs to a view and not to an editor. This method and hideEditorStatusBar() both act
// on the view that is current at the time of the call, and the id tells the hiding which bar is
// meant.
void EditorManager::showEditorStatusBar(const QString &id, const QString &infoText,
    const QString &buttonText, QObject *object, const char *member)
{
    if (EditorView *view = currentEditorView())
        view->showEditorStatusBar(id, infoText, buttonText, object, member);
}

void EditorManager::hideEditorStatusBar(const QString &id)
{
    if (EditorView *view = currentEditorView())
        view->hideEditorStatusBar(id);
}

} // namespace Core
