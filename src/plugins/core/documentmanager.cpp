#include "documentmanager.h"

#include "dialogs/saveitemsdialog.h"
#include "editormanager/editormanager.h"
#include "editormanager/ieditor.h"
#include "editormanager/openeditorsmodel.h"
#include "icontext.h"
#include "icore.h"
#include "idocument.h"
#include "ieditorfactory.h"
#include "iexternaleditor.h"
#include "iversioncontrol.h"
#include "mimedatabase.h"

#include <utils/hostosinfo.h>
#include <utils/qtcassert.h>
#include <utils/reloadpromptutils.h>

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHash>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace Core {
namespace Internal {

// What an entry of the Open With menu opens the file with: exactly one of the pointers is set.
struct OpenWithEntry
{
    IEditorFactory *editorFactory = nullptr;
    IExternalEditor *externalEditor = nullptr;
    QString fileName;
};

} // namespace Internal
} // namespace Core

Q_DECLARE_METATYPE(Core::Internal::OpenWithEntry)

namespace Core {

namespace {

struct FileStamp
{
    QDateTime lastModified;
    QFile::Permissions permissions;
    bool exists = false; // when the stamp was taken; not part of the comparison
};

// Which file a name leads to. Unknown (all zero) for a missing file, and where the host does
// not tell.
struct FileIdentity
{
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity &other) const
    {
        return device == other.device && inode == other.inode;
    }
    bool isKnown() const { return device || inode; }
};

FileIdentity identityOf(const QString &fileName)
{
    FileIdentity identity;
#ifdef Q_OS_UNIX
    struct stat status;
    if (::stat(QFile::encodeName(fileName).constData(), &status) == 0) {
        identity.device = quint64(status.st_dev);
        identity.inode = quint64(status.st_ino);
    }
#else
    Q_UNUSED(fileName)
#endif
    return identity;
}

struct WatchedFileState
{
    QMap<IDocument *, FileStamp> stampsByDocument;
    FileStamp expectedStamp;
    // The file that the watcher was given for the name.
    FileIdentity watchedIdentity;
};

// A missing file has no modification time and no permissions, which is the empty stamp; each
// question to the file system is a call into the kernel, and a stamp is taken on every opening.
FileStamp stampOf(const QString &fileName)
{
    const QFileInfo info(fileName);
    FileStamp stamp;
    stamp.permissions = info.permissions();
    stamp.lastModified = info.lastModified();
    stamp.exists = stamp.lastModified.isValid();
    return stamp;
}

bool sameStamp(const FileStamp &a, const FileStamp &b)
{
    return a.lastModified == b.lastModified && a.permissions == b.permissions;
}

const char settingsGroup[] = "RecentFiles";
const char filesKey[] = "Files";
const char editorsKey[] = "EditorIds";
const char directoryGroup[] = "Directories";
const char projectDirectoryKey[] = "Projects";
const char useProjectDirectoryKey[] = "UseProjectsDirectory";

} // anonymous namespace

class DocumentManagerPrivate
{
public:
    QFileSystemWatcher *fileWatcher();

    QMap<QString, WatchedFileState> m_watchedFiles;
    QSet<QString> m_pendingChangedFiles;
    // Watched files that are missing, each waiting on the nearest folder of its path that
    // exists, and the waiting files of each such folder.
    QHash<QString, QString> m_standInOfFile;
    QHash<QString, QSet<QString>> m_filesByStandIn;
    // Reported names not yet compared with the watcher's list (rewatchDroppedFiles).
    QSet<QString> m_namesToRewatch;
    QList<IDocument *> m_documentsWithoutWatch;
    QMap<IDocument *, QStringList> m_documentsWithWatch;
    QSet<QString> m_expectedChanges;
    QList<DocumentManager::RecentFile> m_recentFiles;
    QString m_currentFile;
    QMainWindow *m_mainWindow = nullptr;
    QFileSystemWatcher *m_fileWatcher = nullptr;
    bool m_reloadCheckRunning = false;
    QString m_lastVisitedDirectory;
    QString m_projectsDirectory;
    bool m_useProjectsDirectory = false;
    IDocument *m_blockedDocument = nullptr;
    // Each registered document under its QObject address, taken while it was alive: by the time
    // destroyed() arrives the object is no document any more, and no cast may find it.
    QHash<QObject *, IDocument *> m_documentsByObject;
    // The unified names of the recent files with absolute names, which depend on nothing but
    // the name and the host's form of names: every opening compares its file with each recent
    // one.
    QHash<QString, QString> m_unifiedRecentNames;
    int m_unifiedRecentNamesForm = -1;
};

static DocumentManager *m_instance = nullptr;
static DocumentManagerPrivate *d = nullptr;

static void standInChanged(const QString &folder);

// A change of a watched file, as the watcher would report it: the check runs a little later.
static void reportChange(const QString &fileName)
{
    if (d->m_pendingChangedFiles.isEmpty())
        QTimer::singleShot(200, m_instance, SLOT(checkForReload()));
    d->m_pendingChangedFiles.insert(fileName);
}

QFileSystemWatcher *DocumentManagerPrivate::fileWatcher()
{
    if (!m_fileWatcher) {
        m_fileWatcher = new QFileSystemWatcher(m_instance);
        QObject::connect(m_fileWatcher, &QFileSystemWatcher::fileChanged, m_instance,
            &DocumentManager::changedFile);
        QObject::connect(m_fileWatcher, &QFileSystemWatcher::directoryChanged, m_instance,
            [](const QString &folder) { standInChanged(folder); });
    }
    return m_fileWatcher;
}

static QString folderOf(const QString &fileName)
{
    return QFileInfo(fileName).absolutePath();
}

// The nearest folder on the file's path that exists; empty when not even the root does.
static QString nearestExistingFolder(const QString &fileName)
{
    QString folder = folderOf(fileName);
    while (!QFileInfo(folder).isDir()) {
        const QString parent = folderOf(folder);
        if (parent == folder)
            return QString();
        folder = parent;
    }
    return folder;
}

// The entry of the folder that leads to the file: the file itself, or a folder on its way.
static QString nextOnTheWay(const QString &folder, const QString &fileName)
{
    const QString path = QDir::fromNativeSeparators(fileName);
    const int skip = folder.endsWith(QLatin1Char('/')) ? folder.size() : folder.size() + 1;
    return QDir(folder).filePath(path.mid(skip).section(QLatin1Char('/'), 0, 0));
}

// Lets the folder stand in for the missing file (none for an empty folder), giving up the
// folder that stood in before once no other file waits on it. False when the watcher refused
// the folder.
static bool setStandIn(const QString &fileName, const QString &folder)
{
    const QString previous = d->m_standInOfFile.value(fileName);
    if (previous == folder)
        return true;
    QFileSystemWatcher *watcher = d->fileWatcher();
    if (!folder.isEmpty()) {
        auto waiting = d->m_filesByStandIn.find(folder);
        if (waiting == d->m_filesByStandIn.end()) {
            if (!watcher->addPath(folder))
                return false;
            waiting = d->m_filesByStandIn.insert(folder, QSet<QString>());
        }
        waiting->insert(fileName);
        d->m_standInOfFile.insert(fileName, folder);
    } else {
        d->m_standInOfFile.remove(fileName);
    }
    if (!previous.isEmpty()) {
        const auto waiting = d->m_filesByStandIn.find(previous);
        if (waiting != d->m_filesByStandIn.end()) {
            waiting->remove(fileName);
            if (waiting->isEmpty()) {
                d->m_filesByStandIn.erase(waiting);
                watcher->removePath(previous);
            }
        }
    }
    return true;
}

// Watches a path that the watcher does not list (it dropped it, or never had it). The watcher
// can only watch what exists: it drops the path of a removed file and refuses one not there
// yet, and the same holds for a folder. So the nearest folder of the path that exists stands
// in for a missing file (a checkout removes and makes whole trees), and each folder that comes
// back takes over from its parent until the file itself is there. True when the file is
// watched again.
static bool watchAgain(const QString &fileName, bool exists)
{
    // Each round watches a folder before it looks below it: an entry made in between would
    // give no notice. The rounds are bounded by the depth of the path, unless folders keep
    // coming and going meanwhile.
    for (int round = 0; round < 256; ++round) {
        bool refused = false;
        if (exists) {
            // Taken first: a file that replaces this one later is another file again.
            const FileIdentity identity = identityOf(fileName);
            if (d->fileWatcher()->addPath(fileName)) {
                const auto state = d->m_watchedFiles.find(fileName);
                if (state != d->m_watchedFiles.end())
                    state->watchedIdentity = identity;
                setStandIn(fileName, QString());
                return true;
            }
            // A report may come before the watcher lets its path go; the report of that comes
            // later.
            if (d->fileWatcher()->files().contains(fileName))
                return false;
            refused = true;
        }
        const QString folder = nearestExistingFolder(fileName);
        if (folder.isEmpty()) {
            setStandIn(fileName, QString());
            return false;
        }
        if (setStandIn(fileName, folder)) {
            const QString next = nextOnTheWay(folder, fileName);
            if (!QFileInfo::exists(next))
                return false;
            // A file there that the watcher refused keeps waiting on its folder; one that came
            // before the folder's watch began gave no notice, and is taken in the next round.
            if (refused && next == QDir::fromNativeSeparators(fileName))
                return false;
        }
        exists = QFileInfo::exists(fileName);
    }
    return false;
}

static bool watchAgain(const QString &fileName)
{
    return watchAgain(fileName, QFileInfo::exists(fileName));
}

// A folder that stands in for missing files changed: a file that is back is watched again and
// reported as changed, and a folder on its way that is back takes over. A folder that is gone
// itself (the watcher has dropped it) hands its files to the nearest folder above that exists.
static void standInChanged(const QString &folder)
{
    const auto found = d->m_filesByStandIn.constFind(folder);
    if (found == d->m_filesByStandIn.constEnd())
        return;
    const QList<QString> waiting = found.value().values();
    if (!d->fileWatcher()->directories().contains(folder)) {
        d->m_filesByStandIn.remove(folder);
        for (const QString &fileName : waiting)
            d->m_standInOfFile.remove(fileName);
    }
    for (const QString &fileName : waiting) {
        if (d->m_watchedFiles.contains(fileName) && watchAgain(fileName))
            reportChange(fileName);
    }
}

// The path is no longer watched for any document.
static void forgetWatchedFile(const QMap<QString, WatchedFileState>::iterator &state)
{
    const QString fileName = state.key();
    setStandIn(fileName, QString());
    if (d->m_fileWatcher)
        d->m_fileWatcher->removePath(fileName);
    d->m_watchedFiles.erase(state);
}

static void watchFilePath(const QString &fileName, IDocument *document)
{
    if (!fileName.isEmpty()) {
        const FileStamp stamp = stampOf(fileName);
        auto state = d->m_watchedFiles.find(fileName);
        if (state == d->m_watchedFiles.end()) {
            // The watcher lists exactly the keys of m_watchedFiles (where it accepted them),
            // so a new key is a path it does not list yet. Asking it would copy and search its
            // whole list for every registration.
            state = d->m_watchedFiles.insert(fileName, WatchedFileState());
            // The stamp has just asked the file system whether the file is there.
            watchAgain(fileName, stamp.exists);
        }
        state->stampsByDocument.insert(document, stamp);
    }
    d->m_documentsWithWatch[document].append(fileName);
}

static void watchDocumentFiles(IDocument *document)
{
    const QString keepName
        = DocumentManager::fixFileName(document->fileName(), DocumentManager::KeepLinkNames);
    const QString resolvedName
        = DocumentManager::fixFileName(document->fileName(), DocumentManager::FollowLinks);
    watchFilePath(resolvedName, document);
    if (keepName != resolvedName)
        watchFilePath(keepName, document);
}

static void unwatchDocumentFiles(IDocument *document)
{
    const auto it = d->m_documentsWithWatch.constFind(document);
    if (it == d->m_documentsWithWatch.constEnd())
        return;
    for (const QString &fileName : it.value()) {
        const auto state = d->m_watchedFiles.find(fileName);
        if (state == d->m_watchedFiles.end())
            continue;
        state->stampsByDocument.remove(document);
        if (state->stampsByDocument.isEmpty())
            forgetWatchedFile(state);
    }
    d->m_documentsWithWatch.remove(document);
}

// The names a watched document holds: its name with links followed, and its link name too when
// that differs (a document without a name holds one empty name).
static QStringList watchedNamesOf(IDocument *document)
{
    const QString keepName
        = DocumentManager::fixFileName(document->fileName(), DocumentManager::KeepLinkNames);
    const QString resolvedName
        = DocumentManager::fixFileName(document->fileName(), DocumentManager::FollowLinks);
    QStringList names(resolvedName);
    if (keepName != resolvedName)
        names.append(keepName);
    return names;
}

// Registers the document anew under its current names. A name it held before keeps its stamp,
// or takes the one in handledStamps (the state its change was handled at); only new names get
// fresh stamps, so no change of a file the document held goes unseen. Paths that stay watched
// are not handed to the watcher again: removing and adding one at once can lose it, when the
// late notice of the removal is taken for the new watch. recheck: whether the file may have
// changed since the handled stamps were taken (an event loop ran), to be reported anew then.
static void reregisterDocument(
    IDocument *document, const QMap<QString, FileStamp> &handledStamps, bool recheck = true)
{
    // The names stay (nothing renamed the document): only its stamps are renewed.
    const auto held = d->m_documentsWithWatch.constFind(document);
    if (held != d->m_documentsWithWatch.constEnd() && watchedNamesOf(document) == held.value()) {
        for (const QString &fileName : held.value()) {
            const auto state = d->m_watchedFiles.find(fileName);
            if (state == d->m_watchedFiles.end())
                continue;
            const auto handled = handledStamps.constFind(fileName);
            if (handled != handledStamps.constEnd())
                state->stampsByDocument.insert(document, handled.value());
            const auto stamp = state->stampsByDocument.constFind(document);
            if (recheck && stamp != state->stampsByDocument.constEnd()
                && !sameStamp(stamp.value(), stampOf(fileName))) {
                // Changed again since (while its prompt was open, say): a check of its own
                // reports it.
                reportChange(fileName);
            }
        }
        return;
    }
    const QStringList oldNames = d->m_documentsWithWatch.take(document);
    QMap<QString, FileStamp> keptStamps;
    for (const QString &fileName : oldNames) {
        const auto state = d->m_watchedFiles.find(fileName);
        if (state == d->m_watchedFiles.end())
            continue;
        const auto stamp = state->stampsByDocument.constFind(document);
        if (stamp != state->stampsByDocument.constEnd())
            keptStamps.insert(fileName, stamp.value());
        state->stampsByDocument.remove(document);
    }
    watchDocumentFiles(document);
    for (const QString &fileName : d->m_documentsWithWatch.value(document)) {
        const auto state = d->m_watchedFiles.find(fileName);
        if (state == d->m_watchedFiles.end())
            continue;
        FileStamp stamp;
        if (handledStamps.contains(fileName))
            stamp = handledStamps.value(fileName);
        else if (keptStamps.contains(fileName))
            stamp = keptStamps.value(fileName);
        else
            continue;
        state->stampsByDocument.insert(document, stamp);
        if (sameStamp(stamp, stampOf(fileName)))
            continue;
        // Changed again since (while its prompt was open, say): a check of its own reports it.
        reportChange(fileName);
    }
    for (const QString &fileName : oldNames) {
        const auto state = d->m_watchedFiles.find(fileName);
        if (state == d->m_watchedFiles.end() || !state->stampsByDocument.isEmpty())
            continue;
        forgetWatchedFile(state);
    }
}

static void refreshExpectedStamp(const QString &fixedName)
{
    if (fixedName.isEmpty())
        return;
    const auto state = d->m_watchedFiles.find(fixedName);
    if (state == d->m_watchedFiles.end())
        return;
    state->expectedStamp = stampOf(fixedName);
}

DocumentManager::DocumentManager(QMainWindow *mainWindow)
    : QObject(mainWindow)
{
    d = new DocumentManagerPrivate;
    d->m_mainWindow = mainWindow;
    d->m_lastVisitedDirectory = QDir::currentPath();
    m_instance = this;
    qRegisterMetaType<RecentFile>("Core::DocumentManager::RecentFile");
    qRegisterMetaType<Internal::OpenWithEntry>("Core::Internal::OpenWithEntry");
    if (mainWindow)
        connect(mainWindow, SIGNAL(windowActivated()), this, SLOT(mainWindowActivated()));
    if (ICore::instance())
        connect(ICore::instance(), &ICore::contextChanged, this, &DocumentManager::syncWithEditor);
    readSettings();
}

DocumentManager::~DocumentManager()
{
    delete d;
    d = nullptr;
    m_instance = nullptr;
}

DocumentManager *DocumentManager::instance()
{
    return m_instance;
}

void DocumentManager::addDocuments(const QList<IDocument *> &documents, bool addWatcher)
{
    for (IDocument *document : documents) {
        if (!document)
            continue;
        if (addWatcher) {
            if (d->m_documentsWithWatch.contains(document))
                continue;
            connect(document, &IDocument::changed, m_instance,
                &DocumentManager::checkForNewFileName, Qt::UniqueConnection);
        } else {
            if (d->m_documentsWithoutWatch.contains(document))
                continue;
        }
        // A document in both collections has these once.
        connect(document, &QObject::destroyed, m_instance, &DocumentManager::documentDestroyed,
            Qt::UniqueConnection);
        connect(document, &IDocument::fileNameChanged, m_instance,
            &DocumentManager::fileNameChanged, Qt::UniqueConnection);
        d->m_documentsByObject.insert(document, document);
        if (addWatcher)
            watchDocumentFiles(document);
        else
            d->m_documentsWithoutWatch.append(document);
    }
}

void DocumentManager::addDocument(IDocument *document, bool addWatcher)
{
    addDocuments(QList<IDocument *>() << document, addWatcher);
}

bool DocumentManager::removeDocument(IDocument *document)
{
    QTC_ASSERT(document, return false);
    // A document registered both with and without watching leaves both collections, so that
    // no pointer to it outlives its registration.
    const bool withoutWatch = d->m_documentsWithoutWatch.removeOne(document);
    if (d->m_documentsWithWatch.contains(document)) {
        unwatchDocumentFiles(document);
        disconnect(
            document, &IDocument::changed, m_instance, &DocumentManager::checkForNewFileName);
    }
    disconnect(document, &QObject::destroyed, m_instance, &DocumentManager::documentDestroyed);
    d->m_documentsByObject.remove(document);
    return !withoutWatch;
}

QList<IDocument *> DocumentManager::modifiedDocuments()
{
    QList<IDocument *> modified;
    // First in the order the editors show them, so that a list of them reads the same in every
    // run; the registry itself is ordered by address.
    if (EditorManager *editorManager = EditorManager::instance()) {
        const QList<IEditor *> editors = editorManager->openedEditors();
        for (IEditor *editor : editors) {
            IDocument *document = editor->document();
            if (document && document->isModified() && !modified.contains(document)
                && (d->m_documentsWithWatch.contains(document)
                    || d->m_documentsWithoutWatch.contains(document))) {
                modified.append(document);
            }
        }
    }
    for (auto it = d->m_documentsWithWatch.constBegin(); it != d->m_documentsWithWatch.constEnd();
         ++it) {
        if (it.key()->isModified() && !modified.contains(it.key()))
            modified.append(it.key());
    }
    for (IDocument *document : qAsConst(d->m_documentsWithoutWatch)) {
        if (document->isModified() && !modified.contains(document))
            modified.append(document);
    }
    return modified;
}

void DocumentManager::renamedFile(const QString &from, const QString &to)
{
    const QString fixedFrom = fixFileName(from, KeepLinkNames);
    QList<IDocument *> documentsToRename;
    for (auto it = d->m_documentsWithWatch.constBegin(); it != d->m_documentsWithWatch.constEnd();
         ++it) {
        if (it.value().contains(fixedFrom))
            documentsToRename.append(it.key());
    }
    for (IDocument *document : qAsConst(documentsToRename)) {
        d->m_blockedDocument = document;
        unwatchDocumentFiles(document);
        document->rename(to);
        watchDocumentFiles(document);
        d->m_blockedDocument = nullptr;
    }
    emit m_instance->allDocumentsRenamed(from, to);
}

void DocumentManager::expectFileChange(const QString &fileName)
{
    if (fileName.isEmpty())
        return;
    d->m_expectedChanges.insert(fileName);
}

void DocumentManager::unexpectFileChange(const QString &fileName)
{
    if (fileName.isEmpty())
        return;
    d->m_expectedChanges.remove(fileName);
    const QString keepName = fixFileName(fileName, KeepLinkNames);
    refreshExpectedStamp(keepName);
    const QString resolvedName = fixFileName(fileName, FollowLinks);
    if (resolvedName != keepName)
        refreshExpectedStamp(resolvedName);
}

QString DocumentManager::fixFileName(const QString &fileName, FixMode mode)
{
    if (fileName.isEmpty())
        return QString();
    QString result;
    const QFileInfo info(fileName);
    if (mode == KeepLinkNames && info.isAbsolute()) {
        // The absolute cleaned name of an existing file is the cleaned name itself; no need to
        // ask the file system (the editor manager compares every open editor this way).
        result = QDir::cleanPath(fileName);
    } else if (mode == FollowLinks) {
        // Only an existing file has a canonical name: asking whether it exists first would
        // ask the file system once more on every opening.
        result = info.canonicalFilePath();
        if (result.isEmpty())
            result = QDir::cleanPath(fileName);
    } else if (info.exists()) {
        result = QDir::cleanPath(info.absoluteFilePath());
    } else {
        result = QDir::cleanPath(fileName);
    }
    if (Utils::HostOsInfo::isWindowsHost())
        result.replace(QLatin1Char('/'), QLatin1Char('\\'));
    else
        result = QDir::toNativeSeparators(result);
    // Only where the file system ignores case; on Linux "A.cpp" and "a.cpp" are two files.
    if (Utils::HostOsInfo::fileNameCaseSensitivity() == Qt::CaseInsensitive)
        result = result.toLower();
    // Most names are already in their fixed form: the name itself is kept then, shared with the
    // caller's copy, rather than a second copy of the same text for every registered file.
    if (result == fileName)
        return fileName;
    return result;
}

DocumentManager::ReadOnlyChoice DocumentManager::promptReadOnlyFile(const QString &fileName,
    const IVersionControl *versionControl, QWidget *parent, bool displaySaveAsButton)
{
    const bool hasVcs
        = versionControl && versionControl->canPerform(IVersionControl::OpenOperation);
    if (hasVcs && (versionControl->settingsFlags() & IVersionControl::AutoOpenForEdit))
        return OpenWithVcsChoice;

    QMessageBox box(QMessageBox::Question, tr("File Is Read Only"),
        tr("The file <i>%1</i> is read only.").arg(QDir::toNativeSeparators(fileName)),
        QMessageBox::Cancel, parent);
    QPushButton *vcsButton = nullptr;
    if (hasVcs) {
        vcsButton = box.addButton(
            tr("Open with VCS (%1)").arg(versionControl->displayName()), QMessageBox::AcceptRole);
    }
    QPushButton *makeWritableButton = box.addButton(tr("Make Writable"), QMessageBox::AcceptRole);
    QPushButton *saveAsButton = nullptr;
    if (displaySaveAsButton)
        saveAsButton = box.addButton(tr("Save As..."), QMessageBox::ActionRole);
    box.setDefaultButton(vcsButton ? vcsButton : makeWritableButton);
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    if (clicked && clicked == vcsButton)
        return OpenWithVcsChoice;
    if (clicked == makeWritableButton)
        return MakeWritableChoice;
    if (clicked && clicked == saveAsButton)
        return SaveAsChoice;
    return CancelChoice;
}

void DocumentManager::setCurrentFile(const QString &filePath)
{
    if (d->m_currentFile == filePath)
        return;
    d->m_currentFile = filePath;
    emit m_instance->currentFileChanged(filePath);
}

QString DocumentManager::currentFile()
{
    return d->m_currentFile;
}

void DocumentManager::notifyFilesChangedInternally(const QStringList &files)
{
    emit m_instance->filesChangedInternally(files);
}

void DocumentManager::documentDestroyed(QObject *object)
{
    // Only the address is left of a document that is being destroyed.
    IDocument *document = d->m_documentsByObject.take(object);
    if (!document)
        return;
    d->m_documentsWithoutWatch.removeOne(document);
    unwatchDocumentFiles(document);
    if (d->m_blockedDocument == document)
        d->m_blockedDocument = nullptr;
}

void DocumentManager::fileNameChanged(const QString &oldName, const QString &newName)
{
    auto document = qobject_cast<IDocument *>(sender());
    QTC_ASSERT(document, return );
    if (document == d->m_blockedDocument)
        return;
    emit documentRenamed(document, oldName, newName);
}

void DocumentManager::checkForNewFileName()
{
    auto document = qobject_cast<IDocument *>(sender());
    if (document == d->m_blockedDocument)
        return;
    QTC_ASSERT(document, return );
    QTC_ASSERT(d->m_documentsWithWatch.contains(document), return );
    // Most changes are edits: the names stay, and so do the stamps. Fresh ones would hide an
    // outside change that is still waiting for its check, and the next save would overwrite it.
    if (watchedNamesOf(document) == d->m_documentsWithWatch.value(document))
        return;
    reregisterDocument(document, QMap<QString, FileStamp>());
}

// The watcher drops a path after an atomic replace (every FileSaver save, every checkout) and
// with a removed file, sometimes only after its report; so each pending path that it no longer
// lists is added again, to keep seeing outside changes. Its list is taken once per check, not
// searched on every notice: a notice costs a look-up, however many files are watched. This runs
// on a timer of its own too, as the check waits while another window is active.
static void rewatchDroppedFiles()
{
    QStringList pending;
    for (const QString &fileName : qAsConst(d->m_namesToRewatch)) {
        if (d->m_watchedFiles.contains(fileName) && !d->m_standInOfFile.contains(fileName))
            pending.append(fileName);
    }
    d->m_namesToRewatch.clear();
    if (pending.isEmpty())
        return;
    const QStringList watched = d->fileWatcher()->files();
    // A few names are looked for in the list itself; a set is made when that is cheaper.
    const bool manyNames = pending.size() > 16;
    const QSet<QString> watchedSet
        = manyNames ? QSet<QString>(watched.cbegin(), watched.cend()) : QSet<QString>();
    for (const QString &fileName : qAsConst(pending)) {
        if (!(manyNames ? watchedSet.contains(fileName) : watched.contains(fileName)))
            watchAgain(fileName);
    }
}

void DocumentManager::checkForReload()
{
    if (d->m_pendingChangedFiles.isEmpty())
        return;
    rewatchDroppedFiles();
    if (QApplication::activeWindow() != d->m_mainWindow)
        return;
    if (d->m_reloadCheckRunning)
        return;
    d->m_reloadCheckRunning = true;

    EditorManager *editorManager = EditorManager::instance();
    const IDocument::ReloadSetting setting
        = editorManager ? editorManager->reloadSetting() : IDocument::AskEveryTime;

    QMap<QString, FileStamp> currentStamps;
    QMap<QString, IDocument::ChangeType> changeKinds;
    // A list without repeats rather than a set: the handling order stays that of the names.
    QList<IDocument *> affected;
    for (const QString &fileName : qAsConst(d->m_pendingChangedFiles)) {
        const FileStamp stamp = stampOf(fileName);
        currentStamps.insert(fileName, stamp);
        changeKinds.insert(
            fileName, stamp.exists ? IDocument::ContentsChanged : IDocument::FileRemoved);
        const auto state = d->m_watchedFiles.constFind(fileName);
        if (state == d->m_watchedFiles.constEnd())
            continue;
        for (auto it = state->stampsByDocument.constBegin();
             it != state->stampsByDocument.constEnd(); ++it) {
            if (!affected.contains(it.key()))
                affected.append(it.key());
        }
    }
    d->m_pendingChangedFiles.clear();

    QSet<QString> announced;
    for (const QString &entry : qAsConst(d->m_expectedChanges)) {
        const QString keepName = fixFileName(entry, KeepLinkNames);
        announced.insert(keepName);
        const QString resolvedName = fixFileName(entry, FollowLinks);
        if (resolvedName != keepName)
            announced.insert(resolvedName);
    }

    QStringList errors;
    int lastPromptAnswer = Utils::ReloadCurrent;
    QList<IEditor *> editorsToClose;
    QMap<IDocument *, QString> documentsToSave;

    for (IDocument *document : qAsConst(affected)) {
        // Prompts run event loops: a document destroyed meanwhile is no longer handled.
        if (!d->m_documentsByObject.contains(document))
            continue;
        IDocument::ChangeTrigger trigger = IDocument::ChangedInternally;
        IDocument::ChangeType type = IDocument::PermissionsChanged;
        bool changed = false;
        const QStringList names = d->m_documentsWithWatch.value(document);
        for (const QString &fileName : names) {
            if (!currentStamps.contains(fileName))
                continue;
            const FileStamp current = currentStamps.value(fileName);
            const WatchedFileState state = d->m_watchedFiles.value(fileName);
            const FileStamp expected = state.expectedStamp;
            const FileStamp last = state.stampsByDocument.value(document);
            if (sameStamp(last, current))
                continue;
            changed = true;
            if (last.lastModified == current.lastModified)
                continue;
            if (!sameStamp(current, expected) && !announced.contains(fileName))
                trigger = IDocument::ChangedExternally;
            if (changeKinds.value(fileName) == IDocument::FileRemoved)
                type = IDocument::FileRemoved;
            else if (type == IDocument::PermissionsChanged)
                type = IDocument::ContentsChanged;
        }
        if (!changed)
            continue;

        d->m_blockedDocument = document;
        QString errorString;
        bool reloadCalled = false;
        bool success = true;
        // The state a reload reads: the file may have changed again while a prompt was open,
        // and the document that reads it then shows that newer state already.
        // Without a prompt no event was handled since the stamps were taken: a change made
        // meanwhile still waits in the watcher's queue.
        QMap<QString, FileStamp> reloadedStamps;
        bool asked = false;
        const auto reload = [&](IDocument::ReloadAction action, IDocument::ChangeType changeType) {
            reloadCalled = true;
            if (asked && action == IDocument::PerformReload) {
                for (const QString &fileName : names) {
                    if (currentStamps.contains(fileName))
                        reloadedStamps.insert(fileName, stampOf(fileName));
                }
            }
            success = document->reload(&errorString, action, changeType);
        };
        const auto closeItsEditors = [&] {
            if (editorManager)
                editorsToClose.append(editorManager->editorsForDocument(document));
        };

        if (type == IDocument::PermissionsChanged) {
            reload(IDocument::PerformReload, IDocument::PermissionsChanged);
        } else if (setting == IDocument::AutoReloadUnmodified && !document->isModified()
            && type == IDocument::ContentsChanged) {
            reload(IDocument::PerformReload, IDocument::ContentsChanged);
        } else if (setting == IDocument::AutoReloadUnmodified && !document->isModified()
            && type == IDocument::FileRemoved) {
            closeItsEditors();
        } else if (setting == IDocument::IgnoreExternalChanges) {
            reload(IDocument::IgnoreReload, type);
        } else {
            const IDocument::ReloadMode behavior = document->reloadBehavior(trigger, type);
            if (behavior == IDocument::ReloadSilently && type == IDocument::FileRemoved) {
                closeItsEditors();
            } else if (behavior == IDocument::ReloadSilently) {
                reload(IDocument::PerformReload, IDocument::ContentsChanged);
            } else if (type == IDocument::ContentsChanged) {
                // "Yes to All" is a question about documents without edits: one answered for an
                // unmodified document (its default) never drops another one's unsaved edits, so a
                // modified document is asked all the same, whatever the handling order.
                const bool modified = document->isModified();
                if (lastPromptAnswer == Utils::ReloadNone) {
                    reload(IDocument::IgnoreReload, IDocument::ContentsChanged);
                } else if (lastPromptAnswer == Utils::ReloadAll && !modified) {
                    reload(IDocument::PerformReload, IDocument::ContentsChanged);
                } else {
                    asked = true;
                    const int answer = Utils::reloadPrompt(
                        document->fileName(), modified, QApplication::activeWindow());
                    // A "Yes to All" given before stays for the unmodified documents after this.
                    if (lastPromptAnswer != Utils::ReloadAll || answer == Utils::ReloadNone)
                        lastPromptAnswer = answer;
                    switch (answer) {
                    case Utils::ReloadCurrent:
                    case Utils::ReloadAll:
                        reload(IDocument::PerformReload, IDocument::ContentsChanged);
                        break;
                    case Utils::ReloadSkipCurrent:
                    case Utils::ReloadNone:
                        reload(IDocument::IgnoreReload, IDocument::ContentsChanged);
                        break;
                    default:
                        break;
                    }
                }
            } else {
                // Nothing is lost: the prompt comes back until the user closes the editors or
                // gives the document a file to live in.
                bool settled = false;
                while (!settled) {
                    const int answer = Utils::fileDeletedPrompt(document->fileName(),
                        trigger == IDocument::ChangedExternally, QApplication::activeWindow());
                    switch (answer) {
                    case Utils::FileDeletedClose:
                        closeItsEditors();
                        settled = true;
                        break;
                    case Utils::FileDeletedSaveAs: {
                        const QString newName = getSaveAsFileName(document, QString(), nullptr);
                        if (!newName.isEmpty()) {
                            documentsToSave.insert(document, newName);
                            settled = true;
                        }
                        break;
                    }
                    case Utils::FileDeletedSave:
                        documentsToSave.insert(document, document->fileName());
                        settled = true;
                        break;
                    default:
                        break;
                    }
                }
            }
        }

        if (reloadCalled && !success) {
            if (!errorString.isEmpty())
                errors.append(errorString);
            else
                errors.append(
                    tr("Cannot reload %1").arg(QDir::toNativeSeparators(document->fileName())));
        }

        // A document that left the registry during a prompt's event loop is not watched again.
        // Its stamps become those its change was handled at: the file may have changed again
        // while the prompt was open, and that change is reported anew.
        if (d->m_documentsWithWatch.contains(document)) {
            // A failed reload showed nothing new: a change made meanwhile is still reported.
            QMap<QString, FileStamp> handledStamps;
            if (success)
                handledStamps = reloadedStamps;
            for (const QString &fileName : names) {
                if (currentStamps.contains(fileName) && !handledStamps.contains(fileName))
                    handledStamps.insert(fileName, currentStamps.value(fileName));
            }
            reregisterDocument(document, handledStamps, asked || !reloadCalled);
        }
        d->m_blockedDocument = nullptr;
    }

    if (!errors.isEmpty()) {
        QMessageBox::critical(d->m_mainWindow, tr("File Error"), errors.join(QLatin1Char('\n')),
            QMessageBox::Ok);
    }

    if (editorManager)
        editorManager->closeEditors(editorsToClose, false);

    for (auto it = documentsToSave.constBegin(); it != documentsToSave.constEnd(); ++it) {
        if (!d->m_documentsByObject.contains(it.key()))
            continue;
        const bool renamed = it.value() != it.key()->fileName();
        saveDocument(it.key(), it.value(), nullptr);
        it.key()->checkPermissions();
        // Saved under another name: the document need not report it, so the open documents'
        // rows and the window title learn it here, as after File > Save As.
        if (renamed && editorManager) {
            editorManager->openedEditorsModel()->updateDocument(it.key());
            editorManager->updateWindowTitle();
        }
    }

    d->m_reloadCheckRunning = false;
    // Changes reported while the prompts were open found a running check. The main window's
    // activation after the last prompt may have come during the run, too, and started nothing;
    // so look at them now rather than at some later activation.
    if (!d->m_pendingChangedFiles.isEmpty())
        QTimer::singleShot(0, this, &DocumentManager::checkForReload);
}

void DocumentManager::changedFile(const QString &fileName)
{
    const auto state = d->m_watchedFiles.constFind(fileName);
    if (state == d->m_watchedFiles.constEnd())
        return;
    if (d->m_pendingChangedFiles.isEmpty())
        QTimer::singleShot(200, this, &DocumentManager::checkForReload);
    d->m_pendingChangedFiles.insert(fileName);
    // The watcher lets a path go with its file: a removed one, or one that another replaced
    // (every FileSaver save, every checkout). Watched again at once, so that the next change is
    // seen; the file the name leads to now tells whether that happened, without a search of the
    // watcher's list on every report.
    if (!d->m_standInOfFile.contains(fileName)) {
        const FileIdentity identity = identityOf(fileName);
        if (!identity.isKnown() || !(identity == state->watchedIdentity))
            watchAgain(fileName, identity.isKnown() || QFileInfo::exists(fileName));
    }
    if (d->m_namesToRewatch.isEmpty())
        QTimer::singleShot(200, this, [] { rewatchDroppedFiles(); });
    d->m_namesToRewatch.insert(fileName);
}

void DocumentManager::mainWindowActivated()
{
    QTimer::singleShot(0, this, &DocumentManager::checkForReload);
}

void DocumentManager::syncWithEditor(IContext *context)
{
    if (!context)
        return;
    IEditor *editor = EditorManager::currentEditor();
    if (!editor || editor->widget() != context->widget() || editor->isTransient())
        return;
    if (IDocument *document = editor->document())
        setCurrentFile(document->fileName());
}

void DocumentManager::slotExecuteOpenWithMenuAction(QAction *action)
{
    executeOpenWithMenuAction(action);
}

void DocumentManager::populateOpenWithMenu(QMenu *menu, const QString &fileName)
{
    QTC_ASSERT(menu, return );
    menu->clear();
    bool anyMatches = false;
    MimeDatabase *database = ICore::mimeDatabase();
    const MimeType type = database ? database->findByFile(QFileInfo(fileName)) : MimeType();
    if (type) {
        const QList<IEditorFactory *> factories = EditorManager::editorFactories(type, false);
        const QList<IExternalEditor *> externalEditors = EditorManager::externalEditors(type, false);
        anyMatches = !factories.isEmpty() || !externalEditors.isEmpty();
        for (IEditorFactory *factory : factories) {
            QAction *action = menu->addAction(factory->displayName());
            Internal::OpenWithEntry entry;
            entry.editorFactory = factory;
            entry.fileName = fileName;
            action->setData(QVariant::fromValue(entry));
        }
        for (IExternalEditor *editor : externalEditors) {
            QAction *action = menu->addAction(editor->displayName());
            Internal::OpenWithEntry entry;
            entry.externalEditor = editor;
            entry.fileName = fileName;
            action->setData(QVariant::fromValue(entry));
        }
    }
    menu->setEnabled(anyMatches);
}

void DocumentManager::executeOpenWithMenuAction(QAction *action)
{
    QTC_ASSERT(action, return );
    const Internal::OpenWithEntry entry = action->data().value<Internal::OpenWithEntry>();
    if (entry.editorFactory) {
        EditorManager *editorManager = EditorManager::instance();
        QTC_ASSERT(editorManager, return );
        QList<IEditor *> editorsOpenForFile = editorManager->editorsForFileName(entry.fileName);
        if (!editorsOpenForFile.isEmpty()) {
            const Id chosenId = entry.editorFactory->id();
            for (int i = editorsOpenForFile.size() - 1; i >= 0; --i) {
                if (editorsOpenForFile.at(i)->id() == chosenId)
                    editorsOpenForFile.removeAt(i);
            }
            if (!editorManager->closeEditors(editorsOpenForFile, true))
                return;
        }
        EditorManager::openEditor(
            entry.fileName, entry.editorFactory->id(), EditorManager::SwitchToPreferredMode);
        return;
    }
    if (entry.externalEditor)
        EditorManager::openExternalEditor(entry.fileName, entry.externalEditor->id());
}

bool DocumentManager::saveDocument(
    IDocument *document, const QString &fileName, bool *readOnlyResult)
{
    QTC_ASSERT(document, return false);
    const QString target = fileName.isEmpty() ? document->fileName() : fileName;
    expectFileChange(target);
    const bool wasWatched = removeDocument(document);
    QString errorString;
    const bool success = document->save(&errorString, fileName, false);
    if (!success) {
        bool isReadOnly = false;
        if (readOnlyResult) {
            QFile file(target);
            if (file.open(QIODevice::ReadOnly)) {
                file.close();
                isReadOnly = !file.open(QIODevice::ReadWrite);
            }
            *readOnlyResult = isReadOnly;
        }
        if (!isReadOnly) {
            QMessageBox::critical(d->m_mainWindow, tr("File Error"),
                tr("Error while saving file: %1").arg(errorString), QMessageBox::Ok);
        }
    }
    addDocument(document, wasWatched);
    unexpectFileChange(target);
    return success;
}

QList<IDocument *> DocumentManager::saveModifiedDocuments(const QList<IDocument *> &documents,
    bool *cancelled, const QString &promptText, const QString &alwaysSaveText,
    bool *alwaysSaveChecked)
{
    return saveModifiedWithPrompt(
        documents, cancelled, false, promptText, alwaysSaveText, alwaysSaveChecked);
}

QList<IDocument *> DocumentManager::saveModifiedDocumentsSilently(
    const QList<IDocument *> &documents, bool *cancelled)
{
    return saveModifiedWithPrompt(documents, cancelled, true, QString(), QString(), nullptr);
}

QList<IDocument *> DocumentManager::saveModifiedWithPrompt(const QList<IDocument *> &documents,
    bool *cancelled, bool silently, const QString &promptText, const QString &alwaysSaveText,
    bool *alwaysSaveChecked)
{
    if (cancelled)
        *cancelled = false;
    QList<IDocument *> notSaved;
    // In the callers' order (that of the editors), never in that of the addresses: the dialog
    // lists them so.
    QList<IDocument *> modified;
    QSet<QString> names;
    for (IDocument *document : documents) {
        if (!document || !document->isModified() || modified.contains(document))
            continue;
        QString name = document->fileName();
        if (name.isEmpty())
            name = document->proposedFileName();
        // Of two documents of one file only a later read-only one is left out.
        if (names.contains(name) && document->isFileReadOnly())
            continue;
        names.insert(name);
        modified.append(document);
    }
    if (modified.isEmpty())
        return notSaved;

    QList<IDocument *> toSave;
    if (silently) {
        toSave = modified;
    } else {
        Internal::SaveItemsDialog dialog(d->m_mainWindow, modified);
        if (!promptText.isEmpty())
            dialog.setPromptText(promptText);
        if (!alwaysSaveText.isNull())
            dialog.showAlwaysSaveOption(alwaysSaveText);
        if (dialog.exec() != QDialog::Accepted) {
            if (cancelled)
                *cancelled = true;
            if (alwaysSaveChecked)
                *alwaysSaveChecked = dialog.isAlwaysSaveChecked();
            return modified;
        }
        if (alwaysSaveChecked)
            *alwaysSaveChecked = dialog.isAlwaysSaveChecked();
        toSave = dialog.documentsToSave();
    }

    for (IDocument *document : qAsConst(toSave)) {
        // Without an editor area (a suite that builds the managers alone) there is no read-only
        // prompt and no save-as; the document is written as it is.
        EditorManager *editorManager = EditorManager::instance();
        const bool saved
            = editorManager ? editorManager->saveDocument(document) : saveDocument(document);
        if (!saved) {
            if (cancelled)
                *cancelled = true;
            notSaved.append(document);
        }
    }
    return notSaved;
}

QString DocumentManager::getSaveFileName(const QString &title, const QString &startPath,
    const QString &filter, QString *selectedFilter)
{
    const QString path = startPath.isEmpty() ? fileDialogInitialDirectory() : startPath;
    QString fileName;
    bool repeat;
    do {
        repeat = false;
        fileName = QFileDialog::getSaveFileName(d->m_mainWindow, title, path, filter,
            selectedFilter, QFileDialog::DontConfirmOverwrite);
        if (fileName.isEmpty())
            return fileName;
        if (selectedFilter && *selectedFilter != QCoreApplication::translate("Core", "All Files (*)")) {
            const QRegularExpression patterns(QLatin1String(".*\\s+\\((.*)\\)$"));
            const QRegularExpressionMatch match = patterns.match(*selectedFilter);
            if (match.hasMatch()) {
                QString inner = match.captured(1);
                inner.remove(QLatin1Char('*'));
                const QStringList suffixes = inner.split(QLatin1Char(' '));
                bool hasSuffix = false;
                for (const QString &suffix : suffixes) {
                    if (fileName.endsWith(suffix)) {
                        hasSuffix = true;
                        break;
                    }
                }
                if (!hasSuffix && !suffixes.isEmpty())
                    fileName.append(suffixes.first());
            }
        }
        if (QFile::exists(fileName)) {
            if (QMessageBox::warning(d->m_mainWindow, tr("Overwrite?"),
                    tr("An item named '%1' already exists at this location. "
                       "Do you want to overwrite it?")
                        .arg(fileName),
                    QMessageBox::Yes | QMessageBox::No)
                == QMessageBox::No) {
                repeat = true;
            }
        }
    } while (repeat);
    setFileDialogLastVisitedDirectory(QFileInfo(fileName).absolutePath());
    return fileName;
}

QString DocumentManager::getSaveFileNameWithExtension(
    const QString &title, const QString &startPath, const QString &filter)
{
    QString selected = filter;
    return getSaveFileName(title, startPath, filter, &selected);
}

QString DocumentManager::getSaveAsFileName(
    IDocument *document, const QString &filter, QString *selectedFilter)
{
    if (!document)
        return QString();
    const QString fileName = document->fileName();
    const QFileInfo info(fileName);
    QString name = info.fileName();
    QString directory = fileName.isEmpty() ? QString() : info.absolutePath();
    if (fileName.isEmpty()) {
        name = document->proposedFileName();
        const QString defaultPath = document->defaultPath();
        if (!defaultPath.isEmpty())
            directory = defaultPath;
    }
    QString filterString = filter;
    QString localSelected;
    QString *selected = selectedFilter;
    if (filter.isEmpty()) {
        MimeDatabase *database = ICore::mimeDatabase();
        if (database) {
            if (const MimeType type = database->findByFile(info))
                filterString = type.filterString();
        }
        localSelected = filterString;
        selected = &localSelected;
    }
    return getSaveFileName(tr("Save File As"), directory + QDir::separator() + name,
        filterString, selected);
}

QStringList DocumentManager::getOpenFileNames(
    const QString &filters, const QString startPath, QString *selectedFilter)
{
    QString path = startPath;
    if (path.isEmpty() && !d->m_currentFile.isEmpty())
        path = QFileInfo(d->m_currentFile).absoluteFilePath();
    if (path.isEmpty() && useProjectsDirectory())
        path = projectsDirectory();
    const QStringList files = QFileDialog::getOpenFileNames(
        d->m_mainWindow, tr("Open File"), path, filters, selectedFilter);
    if (!files.isEmpty())
        setFileDialogLastVisitedDirectory(QFileInfo(files.first()).absolutePath());
    return files;
}

QList<DocumentManager::RecentFile> DocumentManager::recentFiles()
{
    return d->m_recentFiles;
}

// A relative name is unified against the current folder and the file system each time.
static QString unifiedRecentName(const QString &fileName)
{
    const int form = (Utils::HostOsInfo::isWindowsHost() ? 2 : 0)
        + (Utils::HostOsInfo::fileNameCaseSensitivity() == Qt::CaseInsensitive ? 1 : 0);
    if (form != d->m_unifiedRecentNamesForm) {
        d->m_unifiedRecentNames.clear();
        d->m_unifiedRecentNamesForm = form;
    }
    const auto known = d->m_unifiedRecentNames.constFind(fileName);
    if (known != d->m_unifiedRecentNames.constEnd())
        return known.value();
    const QString unified = DocumentManager::fixFileName(fileName, DocumentManager::KeepLinkNames);
    if (QFileInfo(fileName).isAbsolute()) {
        // The list holds a handful of names; the ones that left it are forgotten now and then.
        if (d->m_unifiedRecentNames.size() > 64)
            d->m_unifiedRecentNames.clear();
        d->m_unifiedRecentNames.insert(fileName, unified);
    }
    return unified;
}

void DocumentManager::addToRecentFiles(const QString &fileName, const Id &editorId)
{
    if (fileName.isEmpty())
        return;
    const QString unified = unifiedRecentName(fileName);
    for (int i = d->m_recentFiles.size() - 1; i >= 0; --i) {
        if (unifiedRecentName(d->m_recentFiles.at(i).first) == unified)
            d->m_recentFiles.removeAt(i);
    }
    // One entry goes, so a list that was read longer from the settings keeps its length.
    if (d->m_recentFiles.size() > 7)
        d->m_recentFiles.removeLast();
    d->m_recentFiles.prepend(RecentFile(fileName, editorId));
}

void DocumentManager::clearRecentFiles()
{
    d->m_recentFiles.clear();
}

void DocumentManager::saveSettings()
{
    QStringList files;
    QStringList editorIds;
    for (const RecentFile &file : qAsConst(d->m_recentFiles)) {
        files.append(file.first);
        editorIds.append(file.second.isValid() ? file.second.toString() : QString());
    }
    QSettings *s = ICore::settings();
    if (!s)
        return;
    s->beginGroup(QLatin1String(settingsGroup));
    s->setValue(QLatin1String(filesKey), files);
    s->setValue(QLatin1String(editorsKey), editorIds);
    s->endGroup();
    s->beginGroup(QLatin1String(directoryGroup));
    s->setValue(QLatin1String(projectDirectoryKey), d->m_projectsDirectory);
    s->setValue(QLatin1String(useProjectDirectoryKey), d->m_useProjectsDirectory);
    s->endGroup();
}

void DocumentManager::readSettings()
{
    d->m_recentFiles.clear();
    QSettings *s = ICore::settings();
    QStringList files;
    QStringList editorIds;
    QString projectsDirectory;
    if (s) {
        s->beginGroup(QLatin1String(settingsGroup));
        files = s->value(QLatin1String(filesKey)).toStringList();
        editorIds = s->value(QLatin1String(editorsKey)).toStringList();
        s->endGroup();
        s->beginGroup(QLatin1String(directoryGroup));
        projectsDirectory = s->value(QLatin1String(projectDirectoryKey)).toString();
        d->m_useProjectsDirectory
            = s->value(QLatin1String(useProjectDirectoryKey), d->m_useProjectsDirectory).toBool();
        s->endGroup();
    }
    // A dropped file takes its id with it, so the others stay paired with their own.
    for (int i = 0; i < files.size(); ++i) {
        QString fileName = files.at(i);
        if (Utils::HostOsInfo::isWindowsHost())
            fileName.replace(QLatin1Char('\\'), QLatin1Char('/'));
        else
            fileName = QDir::fromNativeSeparators(fileName);
        if (!QFileInfo(fileName).isFile())
            continue;
        const QString editorId = i < editorIds.size() ? editorIds.at(i) : QString();
        d->m_recentFiles.append(RecentFile(fileName, editorId.isEmpty() ? Id() : Id(editorId)));
    }
    if (!projectsDirectory.isEmpty() && QFileInfo(projectsDirectory).isDir())
        d->m_projectsDirectory = projectsDirectory;
    else
        d->m_projectsDirectory = QDir::homePath();
}

void DocumentManager::setUseProjectsDirectory(bool use)
{
    d->m_useProjectsDirectory = use;
}

void DocumentManager::setProjectsDirectory(const QString &directory)
{
    d->m_projectsDirectory = directory;
}

bool DocumentManager::useProjectsDirectory()
{
    return d->m_useProjectsDirectory;
}

QString DocumentManager::projectsDirectory()
{
    return d->m_projectsDirectory;
}

QString DocumentManager::fileDialogLastVisitedDirectory()
{
    return d->m_lastVisitedDirectory;
}

void DocumentManager::setFileDialogLastVisitedDirectory(const QString &directory)
{
    d->m_lastVisitedDirectory = directory;
}

QString DocumentManager::fileDialogInitialDirectory()
{
    if (!d->m_currentFile.isEmpty())
        return QFileInfo(d->m_currentFile).absolutePath();
    return d->m_lastVisitedDirectory;
}

} // namespace Core
