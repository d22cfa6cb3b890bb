// The document registry: watching files and their links, outside edits (also after an atomic
// replace), renames, removal and destruction, file name normalisation, the read-only prompt, the
// current file, and the recent files and directories kept in the settings. The core creates
// process-wide singletons, so this suite has its own executable.

#include <core/documentmanager.h>
#include <core/editormanager/editormanager.h>
#include <core/filechangeblocker.h>
#include <core/icore.h>
#include <core/idocument.h>
#include <core/ieditorfactory.h>
#include <core/iversioncontrol.h>
#include <corestarter.h>
#include <coretestdoubles.h>
#include <modaldialoganswerer.h>
#include <modulix/pluginmanager.h>
#include <utils/hostosinfo.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace Core;

namespace {

// A document whose file name the test sets; records renames.
class WatchedDocument : public TestKit::TestDocument
{
public:
    // Without a name the document starts unnamed; documentWithoutFileNameIsWatchedOnceNamed()
    // gives it one later.
    explicit WatchedDocument(const QString &fileName = QString())
        : TestKit::TestDocument(fileName)
    {
    }
    bool isModified() const override { return m_modified; }
    // Called by the manager when a file it watches is renamed. The old name is kept first because
    // the signal carries both names, and m_renames lists these calls so that a test can tell them
    // from setFileName().
    void rename(const QString &newName) override
    {
        const QString old = m_fileName;
        m_renames.append(newName);
        m_fileName = newName;
        // What a real document does; the manager is acting itself and must not echo it.
        emit fileNameChanged(old, newName);
        emit changed();
    }
    // Stands for a document that gets another name by itself, as after saving under a new name. It
    // emits just changed(), so the manager has to compare names to notice the move.
    void setFileName(const QString &name)
    {
        m_fileName = name;
        emit changed();
    }

    // Set directly by the tests, with no signal, before modifiedDocuments() is asked.
    bool m_modified = false;
    QStringList m_renames;
};

// A version control that accepts any file and directory. The tests pass it straight to
// promptReadOnlyFile() and vary two things: m_canOpen and m_flags.
class TestVersionControl : public IVersionControl
{
public:
    QString displayName() const override { return QLatin1String("Tvcs"); }
    bool supportsFileName(const QString &) const override { return true; }
    bool ownsDirectory(const QString &, QString *) const override { return true; }
    bool managesFile(const QString &, const QString &) const override { return true; }
    // m_canOpen affects the open operation alone; the others are reported as possible.
    bool canPerform(VcsOperation operation) const override
    {
        return operation != OpenOperation || m_canOpen;
    }
    bool openForEdit(const QString &) override { return true; }
    SettingsFlags settingsFlags() const override { return m_flags; }
    bool addFile(const QString &) override { return true; }
    bool deleteFile(const QString &) override { return true; }
    bool moveFile(const QString &, const QString &) override { return true; }
    bool createRepository(const QString &) override { return false; }
    bool checkoutRepository(const QString &, const QByteArray &) override { return false; }
    QString repositoryUrl(const QString &) override { return QString(); }
    QString createSnapshot(const QString &) override { return QString(); }
    QStringList snapshots(const QString &) override { return QStringList(); }
    bool restoreSnapshot(const QString &, const QString &) override { return false; }
    bool removeSnapshot(const QString &, const QString &) override { return false; }
    bool annotate(const QString &, int) override { return false; }

    bool m_canOpen = true;
    // No flags by default, so the prompt is shown; promptReadOnlyFileOpensAutomatically() sets the
    // flag that skips it.
    SettingsFlags m_flags;
};

// An editor with a focusable widget, to become the current editor.
class FocusEditor : public TestKit::TestEditorBase
{
public:
    explicit FocusEditor(bool transient)
        : m_transient(transient)
    {
        m_edit = new QLineEdit;
        setWidget(m_edit);
    }
    // The editor owns the line edit through a raw pointer, so nothing else may delete the widget
    // first.
    ~FocusEditor() override { delete m_edit; }
    // Creates the document, without reading the file. Until this has run, document() returns null.
    bool openFile(QString *, const QString &fileName, const QString &) override
    {
        m_document.reset(new TestKit::TestDocument(fileName));
        return true;
    }
    IDocument *document() override { return m_document.data(); }
    bool isTransient() const override { return m_transient; }

    bool m_transient;
    QLineEdit *m_edit;
    QScopedPointer<TestKit::TestDocument> m_document;
};

// The test asks for this factory by its id. An editor gets its transient state when it is created,
// so m_transient must be set before the file is opened.
class FocusEditorFactory : public IEditorFactory
{
public:
    QStringList mimeTypes() const override { return { QLatin1String("application/octet-stream") }; }
    Id id() const override { return Id("Test.FocusEditor"); }
    QString displayName() const override { return QLatin1String("Focus"); }
    IEditor *createEditor(QWidget *parent) override
    {
        auto editor = new FocusEditor(m_transient);
        editor->setParent(parent);
        return editor;
    }
    bool m_transient = false;
};

// The watcher is found as a child object of the manager, which offers the tests a view of what is
// really watched. The result is null while there is no such child, and watchedFiles() turns that
// into an empty list.
QFileSystemWatcher *watcher()
{
    return DocumentManager::instance()->findChild<QFileSystemWatcher *>();
}

QStringList watchedFiles()
{
    QFileSystemWatcher *w = watcher();
    return w ? w->files() : QStringList();
}

// Appends to the existing file, so the path keeps naming the same file and the watch on it
// survives. replaceFile() is the counterpart that puts another file in its place.
bool writeFile(const QString &fileName, const QByteArray &data)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write(data) == data.size();
}

// Writes the way every save of the environment does: a new file renamed over the old one.
bool replaceFile(const QString &fileName, const QByteArray &data)
{
    QSaveFile file(fileName);
    // commit() does the rename. Without it the old file would stay as it was and the new data
    // would be dropped.
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
}

} // namespace

class tst_DocumentManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    // first: they see the settings the manager read at start
    void recentFilesReadFromSettings();
    void directoriesReadFromSettings();

    void outsideEditsArriveAlsoAfterReplace();
    void linkIsWatchedUnderBothNames();
    void twoDocumentsShareOneWatch();
    void documentWithoutFileNameIsWatchedOnceNamed();
    void registeringTwiceConnectsOnce();
    void removeDocumentResult();
    void documentInBothCollectionsLeavesNoPointer_data();
    void documentInBothCollectionsLeavesNoPointer();
    void modifiedDocumentsWatchedFirst();
    void renamedFileRenamesWatchedDocumentsOnly();
    void ownWritesKeepTheWatch();
    void fixFileName_data();
    void fixFileName();
    void fixFileNameOnWindows();
    void promptReadOnlyFile_data();
    void promptReadOnlyFile();
    void promptReadOnlyFileOpensAutomatically();
    void currentFileFollowsFocusedEditor_data();
    void currentFileFollowsFocusedEditor();
    void addToRecentFiles();
    void recentFilesFollowTheHostsNames();
    void recentFilesRoundTrip();

private:
    // Joins the names without cleaning them or creating anything, so it also serves for missing
    // files and odd spellings.
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Creates the file with its directories and returns the absolute path, or a null string if
    // writing failed.
    QString makeFile(const QString &name, const QByteArray &data = "x\n");

    // Declared before m_core, so the directory is removed after the core starter is destroyed.
    QTemporaryDir m_dir;
    TestKit::CoreStarter m_core;
    QString m_startDirectory;
    // The ten stored files that exist, in their stored order, without the missing file and the
    // directory.
    QStringList m_storedFiles;
};

QString tst_DocumentManager::makeFile(const QString &name, const QByteArray &data)
{
    const QString fileName = path(name);
    // QFile does not create directories, so they have to exist before the file is opened.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        return QString();
    return QFileInfo(fileName).absoluteFilePath();
}

void tst_DocumentManager::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Needed for the spies on documentRenamed, whose first argument is a document pointer.
    qRegisterMetaType<Core::IDocument *>();
    // Ten existing files with nine ids, one missing file with its own id in between.
    QStringList files;
    QStringList ids;
    // The stored lists are paired by index. Files are r0 to r4, gone, r5 to r9 and the directory,
    // twelve in all; ids are 0 to 4, Gone and 5 to 8, ten in all. So r9, at index 10, has no id.
    for (int i = 0; i < 10; ++i) {
        const QString name = makeFile(QString::fromLatin1("recent/r%1.txt").arg(i));
        files.append(name);
        m_storedFiles.append(name);
        if (i < 9)
            ids.append(QString::fromLatin1("Editor.%1").arg(i));
        if (i == 4) {
            files.append(path(QLatin1String("recent/gone.txt")));
            ids.append(QLatin1String("Editor.Gone"));
        }
    }
    files.append(path(QLatin1String("recent"))); // a directory is no recent file
    {
        // The block ends before the core is initialized because the settings object writes its
        // values to the file when it is destroyed.
        QSettings settings(path(QLatin1String("config/Veltranix.ini")), QSettings::IniFormat);
        settings.setValue(QLatin1String("RecentFiles/Files"), files);
        settings.setValue(QLatin1String("RecentFiles/EditorIds"), ids);
        settings.setValue(QLatin1String("Directories/Projects"), path(QLatin1String("nowhere")));
    }
    // Taken before the core starts; directoriesReadFromSettings() expects the file dialogs to
    // begin in this directory.
    m_startDirectory = QDir::currentPath();
    QString error;
    QVERIFY2(m_core.initialize(m_dir.path(), &error), qPrintable(error));
    QVERIFY(m_core.finishStartup());
}

void tst_DocumentManager::cleanupTestCase()
{
    // The core is stopped while the plugin manager still exists, and the manager is deleted
    // afterwards.
    m_core.stop();
    m_core.deletePluginManager();
}

void tst_DocumentManager::recentFilesReadFromSettings()
{
    const QList<DocumentManager::RecentFile> recent = DocumentManager::recentFiles();
    QCOMPARE(recent.size(), 10); // not cut to eight when read
    // r5 was stored at index 6 and is now at 5. If the ids had not moved along with the files, it
    // would carry Editor.Gone instead of Editor.5.
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(recent.at(i).first, m_storedFiles.at(i));
        // The dropped file took its own id along; the tenth file has none.
        QCOMPARE(recent.at(i).second,
            i < 9 ? Id(QString::fromLatin1("Editor.%1").arg(i).toUtf8().constData()) : Id());
    }
    QVERIFY(!recent.at(9).second.isValid());

    // A new file keeps a list that was read longer at its length.
    DocumentManager::addToRecentFiles(makeFile(QLatin1String("recent/new.txt")), Id("Editor.New"));
    // The new file goes to the front and r9 falls off the end, so the size stays at ten and r8 is
    // now last.
    QCOMPARE(DocumentManager::recentFiles().size(), 10);
    QCOMPARE(DocumentManager::recentFiles().first().first, path(QLatin1String("recent/new.txt")));
    QCOMPARE(DocumentManager::recentFiles().last().first, m_storedFiles.at(8));
}

void tst_DocumentManager::directoriesReadFromSettings()
{
    // A stored projects directory that does not exist gives the home path; the switch was absent.
    QCOMPARE(DocumentManager::projectsDirectory(), QDir::homePath());
    QVERIFY(!DocumentManager::useProjectsDirectory());
    QCOMPARE(DocumentManager::fileDialogLastVisitedDirectory(), m_startDirectory);
    QCOMPARE(DocumentManager::currentFile(), QString());
    // With no current file and the projects directory switched off, the dialogs begin where the
    // process started. currentFileFollowsFocusedEditor() covers the case with a current file.
    QCOMPARE(DocumentManager::fileDialogInitialDirectory(), m_startDirectory);
}

void tst_DocumentManager::outsideEditsArriveAlsoAfterReplace()
{
    const QString fileName = makeFile(QLatin1String("watched/edit.txt"));
    WatchedDocument document(fileName);
    // Only the watching matters here: no reload prompt for the outside edits.
    EditorManager::instance()->setReloadSetting(IDocument::IgnoreExternalChanges);
    DocumentManager::addDocument(&document);
    QVERIFY(watchedFiles().contains(fileName));
    // Connected after the manager, so the spy sees a report once the manager has handled it.
    QSignalSpy changed(watcher(), &QFileSystemWatcher::fileChanged);

    QVERIFY(writeFile(fileName, "outside\n"));
    // The report comes through the event loop, so the check has to wait for it. It looks for one
    // matching entry and not for an exact count, as a single write may be reported several times.
    QTRY_VERIFY(changed.contains(QVariantList { fileName }));

    // The replace drops the path from the watcher; the manager adds it again at once.
    changed.clear();
    QVERIFY(replaceFile(fileName, "replaced\n"));
    QTRY_VERIFY(changed.contains(QVariantList { fileName }));
    QTRY_VERIFY(watchedFiles().contains(fileName));

    // Without clearing, the report of the replace would satisfy the next check before the new
    // write was seen.
    changed.clear();
    // This write shows that the new file behind the path is watched, which the name in the
    // watcher's list alone does not prove.
    QVERIFY(writeFile(fileName, "second outside\n"));
    QTRY_VERIFY(changed.contains(QVariantList { fileName }));

    // And once more after a second replace.
    changed.clear();
    QVERIFY(replaceFile(fileName, "replaced again\n"));
    QTRY_VERIFY(changed.contains(QVariantList { fileName }));
    changed.clear();
    QVERIFY(writeFile(fileName, "third outside\n"));
    QTRY_VERIFY(changed.contains(QVariantList { fileName }));

    QVERIFY(DocumentManager::removeDocument(&document));
    QVERIFY(!watchedFiles().contains(fileName));
    // The reload setting belongs to the shared editor manager, so it is put back for the tests
    // that follow.
    EditorManager::instance()->setReloadSetting(IDocument::AskEveryTime);
}

// A document opened through a link puts two paths in the watcher: the link itself and the file it
// points to. Each path has to stay for as long as some document needs it.
void tst_DocumentManager::linkIsWatchedUnderBothNames()
{
    const QString target = makeFile(QLatin1String("links/target.txt"));
    const QString link = path(QLatin1String("links/link.txt"));
    QVERIFY(QFile::link(target, link));
    WatchedDocument document(link);
    DocumentManager::addDocument(&document);
    QVERIFY(watchedFiles().contains(target));
    QVERIFY(watchedFiles().contains(link));

    QSignalSpy changed(watcher(), &QFileSystemWatcher::fileChanged);
    // Written through the target, not the link: an edit made under the other name has to reach the
    // document as well. The report may carry either path.
    QVERIFY(writeFile(target, "outside\n"));
    QTRY_VERIFY(
        changed.contains(QVariantList { target }) || changed.contains(QVariantList { link }));

    // A plain document of the target shares the target's watch and keeps it.
    WatchedDocument plain(target);
    DocumentManager::addDocument(&plain);
    // The target had two users and keeps one, so it stays watched. The link had just this
    // document, so it goes.
    DocumentManager::removeDocument(&document);
    QVERIFY(watchedFiles().contains(target));
    QVERIFY(!watchedFiles().contains(link));
    DocumentManager::removeDocument(&plain);
    QVERIFY(!watchedFiles().contains(target));
}

void tst_DocumentManager::twoDocumentsShareOneWatch()
{
    const QString fileName = makeFile(QLatin1String("shared/one.txt"));
    WatchedDocument first(fileName);
    WatchedDocument second(fileName);
    DocumentManager::addDocuments({ &first, &second });
    // The second document joins the existing watch and does not add the path again.
    QCOMPARE(watchedFiles().count(fileName), 1);

    // The watch may end with the last document on the file, not with the first one to leave.
    DocumentManager::removeDocument(&first);
    QVERIFY(watchedFiles().contains(fileName));
    DocumentManager::removeDocument(&second);
    QVERIFY(!watchedFiles().contains(fileName));

    // A file that does not exist yet is watched from the start, so its creation is seen.
    const QString later = path(QLatin1String("shared/later.txt"));
    WatchedDocument third(later);
    DocumentManager::addDocument(&third);
    DocumentManager::removeDocument(&third);
    QVERIFY(!watchedFiles().contains(later));
}

void tst_DocumentManager::documentWithoutFileNameIsWatchedOnceNamed()
{
    WatchedDocument document;
    // The whole list is compared, so an entry made from the empty name would be noticed too.
    const QStringList before = watchedFiles();
    DocumentManager::addDocument(&document);
    QCOMPARE(watchedFiles(), before);

    const QString fileName = makeFile(QLatin1String("named/saved.txt"));
    document.setFileName(fileName); // emits changed()
    QVERIFY(watchedFiles().contains(fileName));

    // A new name moves the watch along.
    const QString other = makeFile(QLatin1String("named/other.txt"));
    // The manager must still know the old name to drop its watch, since the document itself
    // reports just the new one.
    document.setFileName(other);
    QVERIFY(watchedFiles().contains(other));
    QVERIFY(!watchedFiles().contains(fileName));
    DocumentManager::removeDocument(&document);
    QVERIFY(!watchedFiles().contains(other));
}

// The document is added four times, twice as watched and twice as unwatched. The path must be
// listed once and the signals connected once.
void tst_DocumentManager::registeringTwiceConnectsOnce()
{
    const QString fileName = makeFile(QLatin1String("twice/a.txt"));
    WatchedDocument document(fileName);
    DocumentManager::addDocument(&document);
    DocumentManager::addDocument(&document);
    DocumentManager::addDocument(&document, false);
    DocumentManager::addDocument(&document, false);
    QCOMPARE(watchedFiles().count(fileName), 1);

    QSignalSpy renamed(DocumentManager::instance(), &DocumentManager::documentRenamed);
    // Emitted by hand, without changing the document's own name. With one connection for each
    // registration, the spy would count four signals here and not one.
    emit document.fileNameChanged(fileName, QLatin1String("b.txt"));
    QCOMPARE(renamed.count(), 1);
    QCOMPARE(renamed.at(0).at(0).value<IDocument *>(), &document);
    QCOMPARE(renamed.at(0).at(1).toString(), fileName);
    QCOMPARE(renamed.at(0).at(2).toString(), QLatin1String("b.txt"));
    DocumentManager::removeDocument(&document);
}

// The result does not say whether the document was registered. It is true for an unknown document
// and for a watched one, and false for an unwatched one and for null.
void tst_DocumentManager::removeDocumentResult()
{
    WatchedDocument never;
    QVERIFY(DocumentManager::removeDocument(&never));

    WatchedDocument unwatched(makeFile(QLatin1String("remove/u.txt")));
    DocumentManager::addDocument(&unwatched, false);
    QVERIFY(!watchedFiles().contains(unwatched.fileName()));
    QVERIFY(!DocumentManager::removeDocument(&unwatched));

    WatchedDocument watched(makeFile(QLatin1String("remove/w.txt")));
    DocumentManager::addDocument(&watched);
    QVERIFY(DocumentManager::removeDocument(&watched));

    // Has to come before the call that warns. The test also fails if the expected warning does not
    // appear.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QLatin1String("document")));
    QVERIFY(!DocumentManager::removeDocument(nullptr));
}

void tst_DocumentManager::documentInBothCollectionsLeavesNoPointer_data()
{
    QTest::addColumn<bool>("removeFirst");
    QTest::newRow("removed, then destroyed") << true;
    QTest::newRow("destroyed while registered") << false;
}

// One document is held both as watched and as unwatched, so removal and destruction each have to
// clear two places. A pointer left in either one would be read by modifiedDocuments().
void tst_DocumentManager::documentInBothCollectionsLeavesNoPointer()
{
    QFETCH(bool, removeFirst);
    const QString fileName = makeFile(QLatin1String("both/a.txt"));
    auto document = new WatchedDocument(fileName);
    // Makes modifiedDocuments() list the document, so the checks below can see whether it is still
    // held.
    document->m_modified = true;
    DocumentManager::addDocument(document, true);
    DocumentManager::addDocument(document, false);
    QVERIFY(DocumentManager::modifiedDocuments().contains(document));
    // Held in both collections, yet listed once.
    QCOMPARE(DocumentManager::modifiedDocuments().count(document), 1);
    if (removeFirst)
        DocumentManager::removeDocument(document);
    delete document;
    // Under the address sanitizer a pointer left behind is a use after free here.
    for (IDocument *modified : DocumentManager::modifiedDocuments())
        QVERIFY(modified->isModified());
    // Compares addresses without reading through them, so it may use the pointer after the delete.
    QVERIFY(!DocumentManager::modifiedDocuments().contains(document));
    QVERIFY(!watchedFiles().contains(fileName));
}

void tst_DocumentManager::modifiedDocumentsWatchedFirst()
{
    WatchedDocument unwatched(makeFile(QLatin1String("modified/u.txt")));
    WatchedDocument watched(makeFile(QLatin1String("modified/w.txt")));
    WatchedDocument clean(makeFile(QLatin1String("modified/c.txt")));
    // The unwatched document is registered first but must be listed after the watched one, so the
    // order of registration does not decide. The third document is unmodified and does not appear.
    unwatched.m_modified = watched.m_modified = true;
    DocumentManager::addDocument(&unwatched, false);
    DocumentManager::addDocument(&watched);
    DocumentManager::addDocument(&clean);
    QCOMPARE(DocumentManager::modifiedDocuments(), (QList<IDocument *> { &watched, &unwatched }));
    DocumentManager::removeDocument(&unwatched);
    DocumentManager::removeDocument(&watched);
    DocumentManager::removeDocument(&clean);
}

// Covers two paths: a rename the manager is told of, which it passes on to watched documents, and
// a rename a document reports itself. They are announced through different signals.
void tst_DocumentManager::renamedFileRenamesWatchedDocumentsOnly()
{
    const QString from = makeFile(QLatin1String("rename/from.txt"));
    const QString to = path(QLatin1String("rename/to.txt"));
    WatchedDocument watched(from);
    WatchedDocument unwatched(from);
    DocumentManager::addDocument(&watched);
    DocumentManager::addDocument(&unwatched, false);
    QSignalSpy renamed(DocumentManager::instance(), &DocumentManager::documentRenamed);
    QSignalSpy allRenamed(DocumentManager::instance(), &DocumentManager::allDocumentsRenamed);

    QVERIFY(QFile::rename(from, to));
    // Called after the file has moved on disk. The manager calls rename() on the watched document,
    // moves the watch to the new path and announces the pair of names once.
    DocumentManager::renamedFile(from, to);
    QCOMPARE(watched.m_renames, QStringList { to });
    QVERIFY(unwatched.m_renames.isEmpty());
    // The manager did the rename itself: no documentRenamed echo.
    QCOMPARE(renamed.count(), 0);
    QCOMPARE(allRenamed.count(), 1);
    QCOMPARE(allRenamed.at(0), (QVariantList { from, to }));
    QVERIFY(watchedFiles().contains(to));
    QVERIFY(!watchedFiles().contains(from));

    // A name only an unwatched document holds renames nothing and is still announced.
    DocumentManager::renamedFile(unwatched.fileName(), path(QLatin1String("rename/x.txt")));
    QVERIFY(unwatched.m_renames.isEmpty());
    QCOMPARE(allRenamed.count(), 2);

    // A rename the document reports itself does come through.
    emit unwatched.fileNameChanged(from, to);
    QCOMPARE(renamed.count(), 1);
    DocumentManager::removeDocument(&watched);
    DocumentManager::removeDocument(&unwatched);
}

void tst_DocumentManager::ownWritesKeepTheWatch()
{
    const QString fileName = makeFile(QLatin1String("own/a.txt"));
    WatchedDocument document(fileName);
    DocumentManager::addDocument(&document);
    {
        // The blockers are nested on the same file. When the inner one ends, the outer one still
        // applies, and the second replace happens in that state.
        FileChangeBlocker outer(fileName);
        {
            FileChangeBlocker inner(fileName);
            QVERIFY(replaceFile(fileName, "own\n"));
        }
        QVERIFY(replaceFile(fileName, "own again\n"));
    }
    QSignalSpy changed(watcher(), &QFileSystemWatcher::fileChanged);
    // The two replaces put new files in place of the watched one, so the test waits until the path
    // is in the watcher again before it writes from outside.
    QTRY_VERIFY(watchedFiles().contains(fileName));
    QVERIFY(writeFile(fileName, "outside\n"));
    QTRY_VERIFY(changed.contains(QVariantList { fileName }));
    DocumentManager::removeDocument(&document);
}

void tst_DocumentManager::fixFileName_data()
{
    QTest::addColumn<QString>("name"); // %1: the temporary directory
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expected");

    // The modes travel through the table as int, and fixFileName() casts them back.
    const int follow = DocumentManager::FollowLinks;
    const int keep = DocumentManager::KeepLinkNames;
    // An empty name stays empty and does not become the current directory.
    QTest::newRow("empty") << QString() << keep << QString();
    QTest::newRow("missing, cleaned")
        << "%1/fix/./sub/../Missing.CPP" << keep << "%1/fix/Missing.CPP";
    // Cleaning drops the double slash and cancels "b/..". Since no such file exists there is no
    // link to follow, and the name is not made absolute.
    QTest::newRow("missing, relative stays relative") << "a//b/../C.txt" << follow << "a/C.txt";
    QTest::newRow("existing, cleaned") << "%1/fix//sub/../Real.txt" << keep << "%1/fix/Real.txt";
    QTest::newRow("link kept") << "%1/fix/Link.txt" << keep << "%1/fix/Link.txt";
    // Differs from the row before in the mode alone: the same link now gives the name of its
    // target.
    QTest::newRow("link followed") << "%1/fix/Link.txt" << follow << "%1/fix/Real.txt";
    QTest::newRow("case kept") << "%1/fix/real.txt" << keep << "%1/fix/real.txt";
}

void tst_DocumentManager::fixFileName()
{
    QFETCH(QString, name);
    QFETCH(int, mode);
    QFETCH(QString, expected);
    // Following links gives a path with all links resolved. If the temporary directory itself lay
    // behind a link, an expected path built from m_dir.path() would not match.
    const QString dir = QDir(m_dir.path()).canonicalPath();
    // The function runs once for each row, and creating the link a second time would fail, so the
    // files are made by the first row and reused.
    if (!QFile::exists(path(QLatin1String("fix/Real.txt")))) {
        makeFile(QLatin1String("fix/Real.txt"));
        makeFile(QLatin1String("fix/real.txt")); // another file on Linux
        QVERIFY(
            QFile::link(path(QLatin1String("fix/Real.txt")), path(QLatin1String("fix/Link.txt"))));
    }
    // The relative and the empty names contain no placeholder and pass through unchanged.
    name.replace(QLatin1String("%1"), dir);
    expected.replace(QLatin1String("%1"), dir);
    QCOMPARE(DocumentManager::fixFileName(name, DocumentManager::FixMode(mode)), expected);
}

void tst_DocumentManager::fixFileNameOnWindows()
{
    // The override applies to the whole process. Both names are computed first and it is reset
    // before the comparisons, because a failing comparison leaves the function at once.
    Utils::HostOsInfo::setOverrideHostOs(Utils::HostOsInfo::HostOsWindows);
    const QString fixed = DocumentManager::fixFileName(
        QLatin1String("C:/Proj/./Src/../Main.CPP"), DocumentManager::KeepLinkNames);
    const QString other = DocumentManager::fixFileName(
        QLatin1String("c:/proj/main.cpp"), DocumentManager::KeepLinkNames);
    Utils::HostOsInfo::resetHostOs();
    // Under Windows rules the name is cleaned, lowered in case and given backslashes. "./Src/.."
    // cancels out, so both spellings end up as the same string.
    QCOMPARE(fixed, QLatin1String("c:\\proj\\main.cpp"));
    QCOMPARE(other, fixed);
}

void tst_DocumentManager::promptReadOnlyFile_data()
{
    QTest::addColumn<bool>("withVcs");
    QTest::addColumn<bool>("vcsCanOpen");
    QTest::addColumn<bool>("saveAs");
    QTest::addColumn<QStringList>("buttons"); // besides Cancel
    QTest::addColumn<QString>("defaultButton");
    QTest::addColumn<QString>("click"); // a button text, or empty for Escape
    QTest::addColumn<int>("expected");

    // The texts must match the button labels exactly. The name in brackets is what
    // TestVersionControl::displayName() returns.
    const QString vcs = QLatin1String("Open with VCS (Tvcs)");
    const QString writable = QLatin1String("Make Writable");
    const QString saveAs = QLatin1String("Save As...");
    QTest::newRow("vcs") << true << true << true << QStringList { vcs, writable, saveAs } << vcs
                         << vcs << int(DocumentManager::OpenWithVcsChoice);
    // The clicked button differs from the default one, so the returned choice has to come from the
    // click.
    QTest::newRow("vcs, make writable")
        << true << true << false << QStringList { vcs, writable } << vcs << writable
        << int(DocumentManager::MakeWritableChoice);
    // A version control that cannot open files gets no button, and Make Writable becomes the
    // default.
    QTest::newRow("vcs that cannot open")
        << true << false << true << QStringList { writable, saveAs } << writable << saveAs
        << int(DocumentManager::SaveAsChoice);
    QTest::newRow("no vcs, no save as")
        << false << false << false << QStringList { writable } << writable << writable
        << int(DocumentManager::MakeWritableChoice);
    // The null button text matches no button, which makes the answerer press Escape; that has to
    // count as cancelling.
    QTest::newRow("escape") << false << false << true << QStringList { writable, saveAs }
                            << writable << QString() << int(DocumentManager::CancelChoice);
}

void tst_DocumentManager::promptReadOnlyFile()
{
    QFETCH(bool, withVcs);
    QFETCH(bool, vcsCanOpen);
    QFETCH(bool, saveAs);
    QFETCH(QStringList, buttons);
    QFETCH(QString, defaultButton);
    QFETCH(QString, click);
    QFETCH(int, expected);

    TestVersionControl vcs;
    vcs.m_canOpen = vcsCanOpen;
    QString title;
    QString text;
    QStringList seen;
    QString seenDefault;
    bool hasCancel = false;
    // Installed before the prompt, because promptReadOnlyFile() does not return until the dialog
    // is closed. The lambda runs during that call, so it may hold references to the local
    // variables.
    TestKit::ModalDialogAnswerer *answerer = TestKit::answerNextModalDialog([&](QWidget *w) {
        auto box = qobject_cast<QMessageBox *>(w);
        // In the lambda a failed check leaves just the lambda. The test function goes on with the
        // values collected so far.
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        hasCancel = box->button(QMessageBox::Cancel);
        QPushButton *toClick = nullptr;
        for (QAbstractButton *button : box->buttons()) {
            // Skips the standard Cancel button, which is checked through hasCancel and is not part
            // of the expected list.
            if (box->standardButton(button) != QMessageBox::NoButton)
                continue;
            seen.append(button->text());
            if (button->text() == click)
                toClick = qobject_cast<QPushButton *>(button);
        }
        if (box->defaultButton())
            seenDefault = box->defaultButton()->text();
        if (toClick)
            toClick->click();
        else
            QTest::keyClick(box, Qt::Key_Escape);
    });
    const DocumentManager::ReadOnlyChoice choice = DocumentManager::promptReadOnlyFile(
        QLatin1String("/ro/file.txt"), withVcs ? &vcs : nullptr, ICore::mainWindow(), saveAs);
    // Shows that a dialog came up at all; otherwise the collected strings would simply be empty.
    QVERIFY(answerer->hasAnswered());
    QCOMPARE(title, QLatin1String("File Is Read Only"));
    QCOMPARE(text, QLatin1String("The file <i>/ro/file.txt</i> is read only."));
    QVERIFY(hasCancel);
    // The order of the buttons in a message box depends on the platform's style, so both lists are
    // sorted before they are compared.
    std::sort(seen.begin(), seen.end());
    std::sort(buttons.begin(), buttons.end());
    QCOMPARE(seen, buttons);
    QCOMPARE(seenDefault, defaultButton);
    QCOMPARE(int(choice), expected);
}

void tst_DocumentManager::promptReadOnlyFileOpensAutomatically()
{
    TestVersionControl vcs;
    // With this flag and a version control that can open files, the choice is made without asking.
    // No answerer is installed, so a dialog would block the test here.
    vcs.m_flags = IVersionControl::AutoOpenForEdit;
    QCOMPARE(DocumentManager::promptReadOnlyFile(
                 QLatin1String("/ro/file.txt"), &vcs, ICore::mainWindow(), true),
        DocumentManager::OpenWithVcsChoice);
    QVERIFY(!QApplication::activeModalWidget());
}

void tst_DocumentManager::currentFileFollowsFocusedEditor_data()
{
    QTest::addColumn<bool>("transient");
    QTest::newRow("editor") << false;
    QTest::newRow("transient editor") << true;
}

void tst_DocumentManager::currentFileFollowsFocusedEditor()
{
    QFETCH(bool, transient);
    // An earlier file must not be mistaken for the result. The spy is created after this reset and
    // so does not count it.
    DocumentManager::setCurrentFile(QString());
    QSignalSpy currentChanged(DocumentManager::instance(), &DocumentManager::currentFileChanged);
    FocusEditorFactory factory;
    // Set before openEditor(), since createEditor() hands the value to the editor it makes.
    factory.m_transient = transient;
    Modulix::PluginManager::addObject(&factory);
    const QString fileName = makeFile(QLatin1String("current/a.bin"));
    IEditor *editor = EditorManager::openEditor(fileName, Id("Test.FocusEditor"));
    // The factory lives on the stack and must leave the object pool before it is destroyed. It is
    // removed before the check below, which may end the function early.
    Modulix::PluginManager::removeObject(&factory);
    QVERIFY(editor);

    // The context change of a focused editor sets the current file once.
    emit ICore::instance()->contextChanged(editor, Context());
    emit ICore::instance()->contextChanged(editor, Context());
    QCOMPARE(DocumentManager::currentFile(), transient ? QString() : fileName);
    // The count covers opening the file and both context changes: setting the same file again must
    // not announce it again. A transient editor announces nothing.
    QCOMPARE(currentChanged.count(), transient ? 0 : 1);

    // A widget that is no editor leaves it alone.
    IContext other;
    QWidget otherWidget;
    other.setWidget(&otherWidget);
    // Neither a context that is not an editor nor a null one may clear the current file.
    emit ICore::instance()->contextChanged(&other, Context());
    emit ICore::instance()->contextChanged(nullptr, Context());
    QCOMPARE(DocumentManager::currentFile(), transient ? QString() : fileName);
    // Once there is a current file, its directory is where the file dialogs begin.
    if (!transient)
        QCOMPARE(DocumentManager::fileDialogInitialDirectory(), QFileInfo(fileName).absolutePath());

    // The editor and the current file are shared state, so both are cleared for the tests that
    // follow.
    EditorManager::instance()->closeAllEditors(false);
    DocumentManager::setCurrentFile(QString());
}

// The list holds eight files here, so nine names are enough to push one out. The steps build on
// each other, and the expected last entry follows from the order of the calls before it.
void tst_DocumentManager::addToRecentFiles()
{
    DocumentManager::instance()->clearRecentFiles();
    QStringList names;
    for (int i = 0; i < 9; ++i)
        names.append(makeFile(QString::fromLatin1("add/f%1.txt").arg(i)));
    for (int i = 0; i < 7; ++i)
        DocumentManager::addToRecentFiles(names.at(i), Id("Editor.A"));
    // The eighth file is added without an editor id and fills the list. The ninth then takes the
    // front and f0 drops out, which leaves f1 last.
    DocumentManager::addToRecentFiles(names.at(7));
    QCOMPARE(DocumentManager::recentFiles().size(), 8);
    DocumentManager::addToRecentFiles(names.at(8));
    QCOMPARE(DocumentManager::recentFiles().size(), 8);
    QCOMPARE(DocumentManager::recentFiles().first().first, names.at(8));
    QCOMPARE(DocumentManager::recentFiles().last().first, names.at(1)); // the oldest went

    // Another spelling of a listed file moves it to the front, spelt the new way.
    const QString spelt = path(QLatin1String("add/./sub/../f3.txt"));
    DocumentManager::addToRecentFiles(spelt, Id("Editor.B"));
    QCOMPARE(DocumentManager::recentFiles().size(), 8);
    QCOMPARE(
        DocumentManager::recentFiles().first(), DocumentManager::RecentFile(spelt, Id("Editor.B")));
    QCOMPARE(DocumentManager::recentFiles().last().first, names.at(1)); // nothing else went

    // On Linux a name that differs in case is another file.
    const QString upper = path(QLatin1String("add/F4.txt"));
    // This file was never created; adding a name does not require the file to exist. It counts as
    // new and pushes out f1, while f4 keeps its single entry.
    DocumentManager::addToRecentFiles(upper);
    QCOMPARE(DocumentManager::recentFiles().first().first, upper);
    int count = 0;
    for (const DocumentManager::RecentFile &file : DocumentManager::recentFiles())
        count += file.first == names.at(4) ? 1 : 0;
    QCOMPARE(count, 1);

    const int before = DocumentManager::recentFiles().size();
    // An empty name is ignored and does not take a place in the list.
    DocumentManager::addToRecentFiles(QString());
    QCOMPARE(DocumentManager::recentFiles().size(), before);
}

// The same names compare by the rules of the host the names are for, also after names were
// compared under the other host's rules.
void tst_DocumentManager::recentFilesFollowTheHostsNames()
{
    DocumentManager::instance()->clearRecentFiles();
    const QString upper = path(QLatin1String("host/Case.txt"));
    const QString lower = path(QLatin1String("host/case.txt"));
    DocumentManager::addToRecentFiles(upper);
    DocumentManager::addToRecentFiles(lower);
    QCOMPARE(DocumentManager::recentFiles().size(), 2);

    Utils::HostOsInfo::setOverrideHostOs(Utils::HostOsInfo::HostOsWindows);
    // Under Windows rules the new name equals both listed ones, so both entries go and a single
    // one remains, in the spelling just added.
    DocumentManager::addToRecentFiles(upper);
    const QList<DocumentManager::RecentFile> onWindows = DocumentManager::recentFiles();
    // Reset before the comparisons, since a failing one would leave the override in place for the
    // tests after it.
    Utils::HostOsInfo::resetHostOs();
    QCOMPARE(onWindows.size(), 1);
    QCOMPARE(onWindows.first().first, upper);

    // Back under the host's own rules the two names differ again. A key kept from the comparison
    // under Windows rules would wrongly make them one.
    DocumentManager::addToRecentFiles(lower);
    QCOMPARE(DocumentManager::recentFiles().size(), 2);
    QCOMPARE(DocumentManager::recentFiles().first().first, lower);
    QCOMPARE(DocumentManager::recentFiles().last().first, upper);
    DocumentManager::instance()->clearRecentFiles();
}

void tst_DocumentManager::recentFilesRoundTrip()
{
    DocumentManager::instance()->clearRecentFiles();
    const QString a = makeFile(QLatin1String("trip/a.txt"));
    const QString b = makeFile(QLatin1String("trip/b.txt"));
    // Added first and without an id, to see how a missing id is stored.
    DocumentManager::addToRecentFiles(a);
    DocumentManager::addToRecentFiles(b, Id("Editor.B"));
    const QString projects = path(QLatin1String("projects"));
    DocumentManager::setProjectsDirectory(projects);
    DocumentManager::setUseProjectsDirectory(true);
    // The values are written to the settings here, so the checks below read what saveSettings()
    // stored.
    DocumentManager::saveSettings();

    QSettings *s = ICore::settings();
    QCOMPARE(s->value(QLatin1String("RecentFiles/Files")).toStringList(), (QStringList { b, a }));
    // The file without an id stores an empty string. That keeps the two lists the same length, and
    // they are paired by index when read.
    QCOMPARE(s->value(QLatin1String("RecentFiles/EditorIds")).toStringList(),
        (QStringList { QLatin1String("Editor.B"), QString() }));
    QCOMPARE(s->value(QLatin1String("Directories/Projects")).toString(), projects);
    QCOMPARE(s->value(QLatin1String("Directories/UseProjectsDirectory")).toBool(), true);

    DocumentManager::instance()->clearRecentFiles();
    // Saving an empty list has to clear both keys; old ids left behind would be paired with files
    // added later.
    DocumentManager::saveSettings();
    QVERIFY(s->value(QLatin1String("RecentFiles/Files")).toStringList().isEmpty());
    QVERIFY(s->value(QLatin1String("RecentFiles/EditorIds")).toStringList().isEmpty());
    // Switched off again, as the setting is shared by the whole process.
    DocumentManager::setUseProjectsDirectory(false);
}

QTEST_MAIN(tst_DocumentManager)

#include "tst_documentmanager.moc"
