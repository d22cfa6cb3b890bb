// What happens to open documents after their files changed on disk: reloaded, kept, prompted,
// closed or written again, by the user's reload setting, the kind of change and whether the
// document is modified; and that the environment's own saves are never taken for outside
// changes. The core creates process-wide singletons, so this suite has its own executable.

#include <core/documentmanager.h>
#include <core/editormanager/editormanager.h>
#include <core/icore.h>
#include <corestarter.h>
#include <filedocument.h>
#include <modalsequence.h>
#include <modulix/pluginmanager.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemWatcher>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace Core;
using TestKit::FileDocument;
using TestKit::FileEditor;

namespace {

// The factory is registered under this id and open() asks for it, so both have to use the same
// constant.
const char editorId[] = "Test.ReloadEditor";

// Button texts may carry an ampersand for their keyboard shortcut, so it is taken out before
// comparing with a plain label.
QString withoutMnemonic(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// Answers the windows of a check in order: message box buttons by their text.
class PromptRecorder : public TestKit::ModalSequence
{
public:
    // Queues one click per answer. An empty answer queues nothing, which lets a data row without a
    // prompt pass "" unchanged.
    explicit PromptRecorder(const QStringList &answers = QStringList())
    {
        for (const QString &answer : answers) {
            if (!answer.isEmpty())
                thenClick(answer);
        }
    }
};

// Replaces the file's contents and gives it a new modification time. Returns false on a failed
// open, a short write or a time that could not be set, so callers wrap it in QVERIFY.
bool writeFile(const QString &fileName, const QByteArray &data)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        return false;
    // Closed before the time is set: buffered data written out afterwards would move the
    // modification time again.
    file.close();
    // A modification time no earlier write can share, however coarse the file system's clock.
    static int step = 0;
    // Counts across all tests of the run. The first write is dated 101 seconds ahead, the second
    // 102, so two writes in quick succession still differ by at least a second.
    ++step;
    // Opened for reading and writing because WriteOnly alone would empty the file, and
    // setFileTime() needs an open one.
    return file.open(QIODevice::ReadWrite)
        && file.setFileTime(
            QDateTime::currentDateTime().addSecs(100 + step), QFileDevice::FileModificationTime);
}

} // namespace

// Most tests open documents, change their files, pass the change on with report() and run the
// check with runCheck(), while a PromptRecorder answers the windows. The outcome is read from what
// the documents recorded and from the prompts' titles. The core is shared by all tests, so each
// uses file names of its own and cleanup() restores the setting.
class tst_ReloadCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void reloadMatrix_data();
    void reloadMatrix();
    void yesToAllLastsOneRun();
    void noToAllIgnoresTheRest();
    void yesToAllKeepsEveryEdit_data();
    void yesToAllKeepsEveryEdit();
    void reloadedDuringItsPromptIsNotAskedAgain();
    void yesToAllLeavesRemovedFilesAsked();
    void failuresShareOneErrorBox();
    void removedFileSavedAgainAfterCancelledDialog();
    void ownSaveIsNoOutsideChange();
    void nothingWhileAnotherWindowIsActive();
    void unchangedStampIsNotHandled();
    void editRightAfterAnOutsideChange();
    void changeDuringItsPromptIsReported();
    void recreatedFileIsWatchedAgain();

private:
    // The default text differs from the "two\n" that most tests write later, so a reload can be
    // told by the contents.
    FileEditor *open(const QString &name, const QByteArray &contents = "one\n");
    void report(const QString &fileName);
    void runCheck();

    QTemporaryDir m_dir;
    QString m_path;
    TestKit::CoreStarter m_core;
    // A member that is lent to the plugin manager: cleanupTestCase() has to take it out again
    // before this object is destroyed.
    TestKit::FileEditorFactory m_factory{ Id(editorId), QLatin1String("Reload Test Editor") };
};

void tst_ReloadCheck::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The temporary folder may be reached through a symbolic link. The canonical path gives names
    // that can be compared as strings with those of the documents and the watcher.
    m_path = QDir(m_dir.path()).canonicalPath();
    QString error;
    QVERIFY2(m_core.initialize(m_path + QLatin1String("/settings"), &error), qPrintable(error));
    // Registered between the two start-up steps, before the first editor is opened.
    Modulix::PluginManager::addObject(&m_factory);
    QVERIFY(m_core.finishStartup());
    QMainWindow *mainWindow = ICore::mainWindow();
    mainWindow->show();
    QApplication::setActiveWindow(mainWindow);
    // Activation is granted by the window system some time after the request, and the reload check
    // does nothing without it.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(mainWindow));
}

void tst_ReloadCheck::cleanupTestCase()
{
    // Editors go first, while the factory that made them is still registered; the core stops after
    // that, and the plugin manager is deleted last.
    EditorManager::instance()->closeAllEditors(false);
    Modulix::PluginManager::removeObject(&m_factory);
    m_core.stop();
    m_core.deletePluginManager();
}

void tst_ReloadCheck::cleanup()
{
    EditorManager::instance()->closeAllEditors(false);
    // Tests that do not choose a setting rely on being asked, so the ones that change it must not
    // leave it behind.
    EditorManager::instance()->setReloadSetting(IDocument::AskEveryTime);
    // A test may have left another window active or a prompt just closed; the next check needs the
    // main window.
    QApplication::setActiveWindow(ICore::mainWindow());
}

// Creates the file before opening it, so the document starts out in step with the disk. Returns
// null if the write fails or the editor is of another kind; callers verify the pointer.
FileEditor *tst_ReloadCheck::open(const QString &name, const QByteArray &contents)
{
    const QString fileName = m_path + QLatin1Char('/') + name;
    if (!writeFile(fileName, contents))
        return nullptr;
    return dynamic_cast<FileEditor *>(EditorManager::openEditor(fileName, Id(editorId)));
}

// What the file watcher reports; the check itself is run by runCheck(), not by the timer.
void tst_ReloadCheck::report(const QString &fileName)
{
    // The slot is called by name and directly, so the change is already noted when report()
    // returns.
    QMetaObject::invokeMethod(DocumentManager::instance(), "changedFile", Qt::DirectConnection,
        Q_ARG(QString, fileName));
}

void tst_ReloadCheck::runCheck()
{
    // The check runs only while the main window is active; a closed prompt hands the activation
    // back later.
    QWidget *mainWindow = ICore::mainWindow();
    // Requested before every check and then waited for, since the request alone does not make the
    // window active at once.
    QApplication::setActiveWindow(mainWindow);
    // A timeout only warns: the check still runs, and the warning explains why the test's own
    // comparisons fail afterwards.
    if (!QTest::qWaitFor([mainWindow] { return QApplication::activeWindow() == mainWindow; }))
        qWarning("The main window did not become active.");
    // Runs directly, prompts included, so all questions have been answered and all reloads
    // recorded when runCheck() returns.
    QMetaObject::invokeMethod(DocumentManager::instance(), "checkForReload", Qt::DirectConnection);
}

void tst_ReloadCheck::reloadMatrix_data()
{
    // Holds the numeric value of the reload setting; the groups of rows below are named after it.
    QTest::addColumn<int>("setting");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QString>("answer");
    // The title of the one window expected; empty means that no window may appear.
    QTest::addColumn<QString>("prompt");
    // What the document recorded, joined by spaces. It stays empty for the rows in which the
    // editor is closed, because then there is no document left to ask.
    QTest::addColumn<QString>("reloads");
    QTest::addColumn<bool>("closed");

    const QString changedPrompt = QStringLiteral("File Changed");
    const QString removedPrompt = QStringLiteral("File has been removed");
    const QString perform = QStringLiteral("PerformReload/ContentsChanged");
    const QString ignore = QStringLiteral("IgnoreReload/ContentsChanged");
    const QString permissions = QStringLiteral("PerformReload/PermissionsChanged");

    // AskEveryTime
    QTest::newRow("ask, permissions") << 0 << "permissions" << false << "" << "" << permissions << false;
    // Permissions leave the text alone, so even a document with edits is told without a question.
    QTest::newRow("ask, permissions, modified") << 0 << "permissions" << true << "" << "" << permissions << false;
    QTest::newRow("ask, outside, answered yes") << 0 << "outside" << false << "Yes" << changedPrompt << perform << false;
    QTest::newRow("ask, outside, modified, answered no") << 0 << "outside" << true << "No" << changedPrompt << ignore << false;
    // A write announced by the environment reloads silently here, where the same change from
    // outside would ask.
    QTest::newRow("ask, own write") << 0 << "own" << false << "" << "" << perform << false;
    // With edits in the document, even an announced write asks, because a reload would discard
    // them.
    QTest::newRow("ask, own write, modified") << 0 << "own" << true << "No" << changedPrompt << ignore << false;
    QTest::newRow("ask, removed, closed") << 0 << "removed" << false << "Close" << removedPrompt << "" << true;
    QTest::newRow("ask, removed, modified, closed") << 0 << "removed" << true << "Close" << removedPrompt << "" << true;
    // AutoReloadUnmodified
    QTest::newRow("auto, permissions") << 1 << "permissions" << false << "" << "" << permissions << false;
    QTest::newRow("auto, outside") << 1 << "outside" << false << "" << "" << perform << false;
    // Automatic reload covers only documents without edits; this one falls back to the question.
    QTest::newRow("auto, outside, modified") << 1 << "outside" << true << "Yes" << changedPrompt << perform << false;
    // Nothing would be lost, so the editor closes without asking; the next row has edits and asks
    // first.
    QTest::newRow("auto, removed") << 1 << "removed" << false << "" << "" << "" << true;
    QTest::newRow("auto, removed, modified") << 1 << "removed" << true << "Close" << removedPrompt << "" << true;
    // IgnoreExternalChanges
    QTest::newRow("ignore, permissions") << 2 << "permissions" << false << "" << "" << permissions << false;
    QTest::newRow("ignore, outside") << 2 << "outside" << false << "" << "" << ignore << false;
    QTest::newRow("ignore, outside, modified") << 2 << "outside" << true << "" << "" << ignore << false;
    // This setting also wins over the announcement: the environment's own write is ignored, not
    // reloaded.
    QTest::newRow("ignore, own write") << 2 << "own" << false << "" << "" << ignore << false;
    // The editor stays open without its file, and the document is told about the removal.
    QTest::newRow("ignore, removed") << 2 << "removed" << false << "" << "" << "IgnoreReload/FileRemoved" << false;
    QTest::newRow("ignore, removed, modified") << 2 << "removed" << true << "" << "" << "IgnoreReload/FileRemoved" << false;
}

void tst_ReloadCheck::reloadMatrix()
{
    QFETCH(int, setting);
    QFETCH(QString, change);
    QFETCH(bool, modified);
    QFETCH(QString, answer);
    QFETCH(QString, prompt);
    QFETCH(QString, reloads);
    QFETCH(bool, closed);

    EditorManager::instance()->setReloadSetting(IDocument::ReloadSetting(setting));
    // A file of its own per row: the watcher's late reports of an earlier row find no document.
    static int row = 0;
    // The guarded pointer turns null when the check closes the editor, which is what the "closed"
    // rows test.
    QPointer<FileEditor> editor = open(QString::fromLatin1("matrix%1.txt").arg(++row));
    QVERIFY(editor);
    FileDocument *document = editor->fileDocument();
    document->setModified(modified);
    const QString fileName = document->fileName();

    if (change == QLatin1String("permissions")) {
        // Flipping one bit makes the permissions differ whatever they were before, while contents
        // and modification time stay the same.
        QVERIFY(QFile::setPermissions(fileName, QFile::permissions(fileName) ^ QFile::ExeOwner));
    } else if (change == QLatin1String("outside")) {
        QVERIFY(writeFile(fileName, "two\n"));
    } else if (change == QLatin1String("own")) {
        // The announcement has to enclose the write. These two calls are all that sets this case
        // apart from "outside".
        DocumentManager::expectFileChange(fileName);
        QVERIFY(writeFile(fileName, "two\n"));
        DocumentManager::unexpectFileChange(fileName);
    } else {
        QVERIFY(QFile::remove(fileName));
    }

    PromptRecorder prompts(QStringList() << answer);
    report(fileName);
    runCheck();

    // Comparing whole lists catches both a missing prompt and a second one.
    QCOMPARE(prompts.titles, prompt.isEmpty() ? QStringList() : QStringList(prompt));
    if (closed) {
        // The editor may be deleted only after a turn of the event loop, so this waits; an editor
        // that stays open can be checked at once.
        QTRY_VERIFY(!editor);
    } else {
        QVERIFY(editor);
        QCOMPARE(editor->fileDocument()->m_reloads.join(QLatin1Char(' ')), reloads);
        // Being told to reload is not enough: the document must hold the new text as well.
        if (reloads == QLatin1String("PerformReload/ContentsChanged"))
            QCOMPARE(editor->fileDocument()->m_contents, QByteArray("two\n"));
    }
}

void tst_ReloadCheck::yesToAllLastsOneRun()
{
    QPointer<FileEditor> first = open(QLatin1String("all1.txt"));
    QPointer<FileEditor> second = open(QLatin1String("all2.txt"));
    QVERIFY(first && second);
    const QString firstName = first->fileDocument()->fileName();
    const QString secondName = second->fileDocument()->fileName();
    QVERIFY(writeFile(firstName, "two\n"));
    QVERIFY(writeFile(secondName, "two\n"));
    {
        // One answer for two changed files. The recorder lives in a block of its own so that it is
        // gone before the next one starts.
        PromptRecorder prompts(QStringList() << QStringLiteral("Yes to All"));
        report(firstName);
        report(secondName);
        runCheck();
        QCOMPARE(prompts.titles, QStringList() << QStringLiteral("File Changed"));
    }
    QCOMPARE(first->fileDocument()->m_reloads, QStringList("PerformReload/ContentsChanged"));
    QCOMPARE(second->fileDocument()->m_reloads, QStringList("PerformReload/ContentsChanged"));

    // The next run asks again.
    QVERIFY(writeFile(firstName, "three\n"));
    PromptRecorder prompts(QStringList() << QStringLiteral("No"));
    report(firstName);
    runCheck();
    QCOMPARE(prompts.titles, QStringList() << QStringLiteral("File Changed"));
    // The earlier "Yes to All" has not carried over: the same document is asked about again, and
    // this time its text is kept.
    QCOMPARE(first->fileDocument()->m_reloads.last(), QStringLiteral("IgnoreReload/ContentsChanged"));
}

void tst_ReloadCheck::noToAllIgnoresTheRest()
{
    QPointer<FileEditor> first = open(QLatin1String("none1.txt"));
    QPointer<FileEditor> second = open(QLatin1String("none2.txt"));
    QVERIFY(first && second);
    QVERIFY(writeFile(first->fileDocument()->fileName(), "two\n"));
    QVERIFY(writeFile(second->fileDocument()->fileName(), "two\n"));
    PromptRecorder prompts(QStringList() << QStringLiteral("No to All"));
    report(first->fileDocument()->fileName());
    report(second->fileDocument()->fileName());
    runCheck();
    // A single question settles both documents, whichever of them the check handled first.
    QCOMPARE(prompts.titles.size(), 1);
    QCOMPARE(first->fileDocument()->m_reloads, QStringList("IgnoreReload/ContentsChanged"));
    QCOMPARE(second->fileDocument()->m_reloads, QStringList("IgnoreReload/ContentsChanged"));
}

void tst_ReloadCheck::yesToAllKeepsEveryEdit_data()
{
    // One digit per document, 1 for edits, or the word "during".
    QTest::addColumn<QString>("modified");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QString>("reloads");

    // Three changed documents; "modified": which have edits before the check ("during": the
    // first question's answer gives the other two edits). "answers": "Return" takes each
    // prompt's default, "all" answers "Yes to All" for a document without edits and "No" for
    // one with them. The handling order is that of a hash: every order must give the same.
    // "reloads": per document, Y reloaded, N kept.
    QTest::newRow("one with edits, Return") << "010" << "Return" << 2 << "YNY";
    // Each document with edits is asked about on its own, and the one without is a third question
    // that covers only itself.
    QTest::newRow("two with edits, Return") << "011" << "Return" << 3 << "YNN";
    QTest::newRow("one with edits, answered") << "100" << "all" << 2 << "NYY";
    // The expected reloads are left empty because they depend on which document is asked about
    // first; the test works them out afterwards.
    QTest::newRow("edits made while asked, Return") << "during" << "Return" << 3 << "";
}

void tst_ReloadCheck::yesToAllKeepsEveryEdit()
{
    QFETCH(QString, modified);
    QFETCH(QString, answers);
    QFETCH(int, questions);
    QFETCH(QString, reloads);

    // Becomes part of the file names, as in keep1-0.txt, so no row meets late reports about an
    // earlier row's files.
    static int round = 0;
    ++round;
    QList<QPointer<FileEditor>> editors;
    QList<FileDocument *> documents;
    for (int i = 0; i < 3; ++i) {
        editors.append(open(QString::fromLatin1("keep%1-%2.txt").arg(round).arg(i)));
        QVERIFY(editors.last());
        documents.append(editors.last()->fileDocument());
        // For "during", every document starts without edits.
        documents.last()->setModified(modified.at(0) != QLatin1Char('d')
            && modified.at(i) == QLatin1Char('1'));
    }
    for (FileDocument *document : qAsConst(documents))
        QVERIFY(writeFile(document->fileName(), "two\n"));

    FileDocument *firstAsked = nullptr;
    QList<FileDocument *> asked;
    // Answers one prompt. It finds the document by the file name in the text, since the order of
    // the questions is not fixed, and checks the wording before choosing a button.
    const auto answer = [&](QWidget *widget) {
        auto box = qobject_cast<QMessageBox *>(widget);
        QVERIFY(box);
        FileDocument *document = nullptr;
        for (FileDocument *candidate : qAsConst(documents)) {
            if (box->text().contains(candidate->fileName()))
                document = candidate;
        }
        QVERIFY(document);
        asked.append(document);
        // Read while the prompt is open, so it tells whether this document's edits are at stake.
        const bool hasEdits = document->isModified();
        // The warning about discarding must appear exactly when there are edits to lose.
        QCOMPARE(box->text().endsWith(QLatin1String("discard your changes?")), hasEdits);
        if (!firstAsked) {
            firstAsked = document;
            if (modified == QLatin1String("during")) {
                // Gives the other two documents edits while the first prompt is open. The check
                // must look at each document when its turn comes; a state noted at the start would
                // let "Yes to All" drop these edits.
                for (FileDocument *other : qAsConst(documents)) {
                    if (other != document)
                        other->setModified(true);
                }
            }
        }
        if (answers == QLatin1String("Return")) {
            // One Return: the default button. It must never drop edits.
            QVERIFY(box->defaultButton());
            // The default depends on the document: "No" where edits would be lost, "Yes to All"
            // where nothing is.
            QCOMPARE(withoutMnemonic(box->defaultButton()->text()),
                hasEdits ? QStringLiteral("No") : QStringLiteral("Yes to All"));
            box->defaultButton()->click();
        } else {
            TestKit::ModalSequence::clickButton(
                box, hasEdits ? QStringLiteral("No") : QStringLiteral("Yes to All"));
        }
    };
    PromptRecorder prompts;
    // Queues one answer per document, the most that can be needed; the number actually asked is
    // checked after the run.
    for (int i = 0; i < 3; ++i)
        prompts.then(answer);
    for (FileDocument *document : qAsConst(documents))
        report(document->fileName());
    runCheck();

    // On failure this prints the questions that were asked, which a bare number would not show.
    QVERIFY2(prompts.titles.size() == questions, qPrintable(prompts.texts.join(QLatin1String(" / "))));
    for (const QString &title : qAsConst(prompts.titles))
        QCOMPARE(title, QStringLiteral("File Changed"));
    for (int i = 0; i < 3; ++i) {
        QVERIFY(editors.at(i));
        // For "during", only the document asked about first was without edits at its turn, so it
        // alone is reloaded and both others are kept.
        const bool kept = reloads.isEmpty() ? documents.at(i) != firstAsked
                                            : reloads.at(i) == QLatin1Char('N');
        QCOMPARE(documents.at(i)->m_reloads,
            QStringList(kept ? QStringLiteral("IgnoreReload/ContentsChanged")
                             : QStringLiteral("PerformReload/ContentsChanged")));
        // Asked once at most, each one with edits for sure.
        QVERIFY(asked.count(documents.at(i)) <= 1);
        // A document that still has edits must have been asked about; it may not have been settled
        // by an answer given for another.
        if (documents.at(i)->isModified())
            QVERIFY(asked.contains(documents.at(i)));
    }
    for (FileDocument *document : qAsConst(documents))
        document->setModified(false);
}

void tst_ReloadCheck::yesToAllLeavesRemovedFilesAsked()
{
    // Changed beside removed, in whatever order: Return on the reload prompt answers for the
    // changed files only; the removed one still gets its own question, which keeps the edits.
    QPointer<FileEditor> changed = open(QLatin1String("beside-changed.txt"));
    QPointer<FileEditor> removed = open(QLatin1String("beside-removed.txt"), "mine\n");
    QVERIFY(changed && removed);
    // The edits are what is at risk: an answer meant for the changed file must not close this
    // document.
    removed->fileDocument()->setModified(true);
    const QString removedName = removed->fileDocument()->fileName();
    QVERIFY(writeFile(changed->fileDocument()->fileName(), "two\n"));
    QVERIFY(QFile::remove(removedName));

    PromptRecorder prompts;
    const auto answer = [](QWidget *widget) {
        auto box = qobject_cast<QMessageBox *>(widget);
        QVERIFY(box);
        // The changed document has no edits, so its default button is "Yes to All", the answer
        // that reaches furthest. Any other window is taken to be the one about the removal.
        if (box->windowTitle() == QLatin1String("File Changed"))
            box->defaultButton()->click();
        else
            TestKit::ModalSequence::clickButton(box, QStringLiteral("Save"));
    };
    // The same function answers both windows and tells them apart by title, because either may
    // come first.
    prompts.then(answer).then(answer);
    report(changed->fileDocument()->fileName());
    report(removedName);
    runCheck();

    QCOMPARE(prompts.titles.size(), 2);
    QVERIFY(prompts.titles.contains(QStringLiteral("File Changed")));
    QVERIFY(prompts.titles.contains(QStringLiteral("File has been removed")));
    QVERIFY(changed && removed);
    QCOMPARE(changed->fileDocument()->m_reloads, QStringList("PerformReload/ContentsChanged"));
    QCOMPARE(removed->fileDocument()->m_reloads, QStringList());
    // "Save" writes the file again under its old name, and the document is not told to reload from
    // what it just wrote.
    QCOMPARE(removed->fileDocument()->m_saves, QStringList(removedName));
    QVERIFY(QFile::exists(removedName));
    removed->fileDocument()->setModified(false);
}

void tst_ReloadCheck::failuresShareOneErrorBox()
{
    // Reloading without questions leaves the error box as the only window.
    EditorManager::instance()->setReloadSetting(IDocument::AutoReloadUnmodified);
    QPointer<FileEditor> first = open(QLatin1String("fail1.txt"));
    QPointer<FileEditor> second = open(QLatin1String("fail2.txt"));
    QVERIFY(first && second);
    first->fileDocument()->m_reloadSucceeds = false;
    first->fileDocument()->m_reloadError = QStringLiteral("The disk said no.");
    // This one fails without an error text of its own, so the box has to supply a general line
    // that names the file.
    second->fileDocument()->m_reloadSucceeds = false;
    QVERIFY(writeFile(first->fileDocument()->fileName(), "two\n"));
    QVERIFY(writeFile(second->fileDocument()->fileName(), "two\n"));

    PromptRecorder prompts;
    report(first->fileDocument()->fileName());
    report(second->fileDocument()->fileName());
    runCheck();
    QCOMPARE(prompts.titles, QStringList() << QStringLiteral("File Error"));
    // If no box appeared, value(0) is an empty string, and the comparison below fails instead of
    // reading past the end.
    const QStringList lines = prompts.texts.value(0).split(QLatin1Char('\n'));
    // One line per failed document. Their order is not fixed, so the lines are looked up by
    // content.
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines.contains(QStringLiteral("The disk said no.")), qPrintable(prompts.texts.value(0)));
    QVERIFY2(lines.contains(QStringLiteral("Cannot reload %1")
                                .arg(QDir::toNativeSeparators(second->fileDocument()->fileName()))),
        qPrintable(prompts.texts.value(0)));
}

void tst_ReloadCheck::removedFileSavedAgainAfterCancelledDialog()
{
    QPointer<FileEditor> editor = open(QLatin1String("removed.txt"), "kept\n");
    QVERIFY(editor);
    FileDocument *document = editor->fileDocument();
    const QString fileName = document->fileName();
    const QString newName = m_path + QLatin1String("/renamed.txt");
    QVERIFY(QFile::remove(fileName));

    // Save as, cancel the file dialog: asked again. Save as, give a name: written there.
    PromptRecorder prompts;
    int fileDialogs = 0;
    // Presses "Save as..." by its visible label, used for both rounds of the question.
    const auto saveAs = [](QWidget *w) {
        auto box = qobject_cast<QMessageBox *>(w);
        QVERIFY(box);
        for (QAbstractButton *b : box->buttons()) {
            if (withoutMnemonic(b->text()) == QLatin1String("Save as..."))
                b->click();
        }
    };
    prompts.then(saveAs);
    // Cancels the file dialog. The document still has no file, so the question about the removal
    // must come back.
    prompts.then([&fileDialogs](QWidget *w) {
        ++fileDialogs;
        qobject_cast<QDialog *>(w)->reject();
    });
    prompts.then(saveAs);
    prompts.then([&fileDialogs, newName](QWidget *w) {
        ++fileDialogs;
        auto dialog = qobject_cast<QFileDialog *>(w);
        QVERIFY(dialog);
        // Finds the name field by the object name it has in Qt's own file dialog.
        auto nameEdit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(nameEdit);
        nameEdit->setText(newName);
        // Called by name because accept() is not public in QFileDialog.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    report(fileName);
    runCheck();
    // The windows alternate: question, file dialog, question, file dialog. That is why the titles
    // at 0 and 2 are compared and four are expected in all.
    QVERIFY2(fileDialogs == 2, qPrintable(prompts.titles.join(QLatin1String(" / "))));
    QCOMPARE(prompts.titles.value(0), QStringLiteral("File has been removed"));
    QCOMPARE(prompts.titles.value(2), QStringLiteral("File has been removed"));
    QVERIFY(editor);
    QVERIFY2(prompts.titles.size() == 4, qPrintable(prompts.titles.join(QLatin1String(" / "))));
    // Exactly one save, under the new name: the cancelled round wrote nothing.
    QCOMPARE(document->m_saves, QStringList(newName));
    QVERIFY(QFile::exists(newName));
    QVERIFY(!QFile::exists(fileName));
    // The document has moved to the new file, and the old path stays empty.
    QCOMPARE(document->fileName(), newName);
    // Moving to the new name makes the document check its permissions, and only once.
    QCOMPARE(document->m_permissionChecks, 1);
}

void tst_ReloadCheck::ownSaveIsNoOutsideChange()
{
    QPointer<FileEditor> editor = open(QLatin1String("own.txt"));
    QVERIFY(editor);
    FileDocument *document = editor->fileDocument();
    // Sets text and edits directly on the document, so there is something for the save to write.
    document->m_contents = "saved\n";
    document->setModified(true);
    QVERIFY(DocumentManager::saveDocument(document));
    // The watcher's report of the save arrives after the save.
    PromptRecorder prompts;
    // A report alone must not cause a question: the save has already brought the manager's
    // knowledge of the file up to date.
    report(document->fileName());
    runCheck();
    QCOMPARE(prompts.titles, QStringList());
    QCOMPARE(document->m_reloads, QStringList());
}

void tst_ReloadCheck::nothingWhileAnotherWindowIsActive()
{
    QPointer<FileEditor> editor = open(QLatin1String("inactive.txt"));
    QVERIFY(editor);
    QVERIFY(writeFile(editor->fileDocument()->fileName(), "two\n"));
    // With automatic reload the outcome shows in the document's record without any prompt to
    // answer.
    EditorManager::instance()->setReloadSetting(IDocument::AutoReloadUnmodified);
    QWidget other;
    other.show();
    // Takes the activation away from the main window, the condition under which the check must
    // hold back.
    QApplication::setActiveWindow(&other);
    QTRY_COMPARE(QApplication::activeWindow(), &other);
    report(editor->fileDocument()->fileName());
    // Called directly because runCheck() would make the main window active first.
    QMetaObject::invokeMethod(DocumentManager::instance(), "checkForReload", Qt::DirectConnection);
    QCOMPARE(editor->fileDocument()->m_reloads, QStringList());

    // The pending change waits for the main window's return.
    runCheck();
    QCOMPARE(editor->fileDocument()->m_reloads, QStringList("PerformReload/ContentsChanged"));
}

void tst_ReloadCheck::unchangedStampIsNotHandled()
{
    QPointer<FileEditor> editor = open(QLatin1String("same.txt"));
    QVERIFY(editor);
    const QString fileName = editor->fileDocument()->fileName();
    // Taken before the rewrite, so the file can be given exactly the time the manager already
    // knows.
    const QDateTime time = QFileInfo(fileName).lastModified();
    {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The text and even the size change, from 4 bytes to 12. With the time put back, this is
        // still no change to handle, so the size is not what the check goes by.
        file.write("same length\n");
        // Buffered data must reach the file first; written on closing, it would give the file a
        // new time after all.
        QVERIFY(file.flush());
        QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
    }
    PromptRecorder prompts;
    report(fileName);
    runCheck();
    QCOMPARE(prompts.titles, QStringList());
    QCOMPARE(editor->fileDocument()->m_reloads, QStringList());
}

void tst_ReloadCheck::editRightAfterAnOutsideChange()
{
    QPointer<FileEditor> editor = open(QLatin1String("typed.txt"));
    QVERIFY(editor);
    FileDocument *document = editor->fileDocument();
    QVERIFY(writeFile(document->fileName(), "outside\n"));
    // The report comes before the edit, when the document was still unmodified.
    report(document->fileName());
    // The user types before the check had its turn: the document says it changed.
    document->setModified(true);
    QString question;
    PromptRecorder prompts;
    prompts.then([&question](QWidget *box) {
        // The text is copied here because the box may be gone once the check returns.
        question = static_cast<QMessageBox *>(box)->text();
        TestKit::ModalSequence::clickButton(box, QStringLiteral("No"));
    });
    runCheck();
    QCOMPARE(prompts.titles, QStringList(QStringLiteral("File Changed")));
    // The wording must follow the document's state at the time of the question, not at the time of
    // the report.
    QVERIFY2(question.endsWith(QLatin1String("Do you want to reload it and discard your changes?")),
        qPrintable(question));
    QCOMPARE(document->m_reloads, QStringList("IgnoreReload/ContentsChanged"));
}

void tst_ReloadCheck::changeDuringItsPromptIsReported()
{
    QPointer<FileEditor> editor = open(QLatin1String("during.txt"));
    QVERIFY(editor);
    FileDocument *document = editor->fileDocument();
    const QString fileName = document->fileName();
    QVERIFY(writeFile(fileName, "second\n"));
    report(fileName);
    {
        PromptRecorder prompts;
        prompts.then([&](QWidget *box) {
            // A second outside write while the question about the first is open. The "No" that
            // follows covers "second" only.
            QVERIFY(writeFile(fileName, "third\n"));
            TestKit::ModalSequence::clickButton(box, QStringLiteral("No"));
        });
        runCheck();
        QCOMPARE(prompts.titles, QStringList(QStringLiteral("File Changed")));
    }
    // Without a report of its own: the watcher's report of the second write may come later.
    PromptRecorder again(QStringList(QStringLiteral("Yes")));
    // The check has to find the newer write by itself. If the refusal were recorded with the
    // file's state after the prompt, "third" would pass unnoticed.
    runCheck();
    QCOMPARE(again.titles, QStringList(QStringLiteral("File Changed")));
    // First the refusal, then the reload: two separate decisions about two writes.
    QCOMPARE(document->m_reloads,
        QStringList({ "IgnoreReload/ContentsChanged", "PerformReload/ContentsChanged" }));
}

void tst_ReloadCheck::reloadedDuringItsPromptIsNotAskedAgain()
{
    QPointer<FileEditor> editor = open(QLatin1String("during-yes.txt"));
    QVERIFY(editor);
    FileDocument *document = editor->fileDocument();
    const QString fileName = document->fileName();
    QVERIFY(writeFile(fileName, "second\n"));
    report(fileName);
    {
        PromptRecorder prompts;
        prompts.then([&](QWidget *box) {
            // The same timing as in changeDuringItsPromptIsReported(), but the answer is "Yes", so
            // the reload that follows already reads this text.
            QVERIFY(writeFile(fileName, "third\n"));
            TestKit::ModalSequence::clickButton(box, QStringLiteral("Yes"));
        });
        runCheck();
        QCOMPARE(prompts.titles, QStringList(QStringLiteral("File Changed")));
    }
    // The reload read the newest text: nothing is left to ask about.
    QCOMPARE(document->m_contents, QByteArray("third\n"));
    {
        PromptRecorder again;
        runCheck();
        // The state recorded after the reload must be that of "third"; with the one from before
        // the prompt, this run would ask again for nothing.
        QCOMPARE(again.titles, QStringList());
        QCOMPARE(document->m_reloads, QStringList("PerformReload/ContentsChanged"));
    }

    // A later change is asked about as before.
    QVERIFY(writeFile(fileName, "fourth\n"));
    // Makes sure that the write taken in with the reload did not silence the document for good.
    PromptRecorder later(QStringList(QStringLiteral("Yes")));
    report(fileName);
    runCheck();
    QCOMPARE(later.titles, QStringList(QStringLiteral("File Changed")));
    QCOMPARE(document->m_contents, QByteArray("fourth\n"));
}

void tst_ReloadCheck::recreatedFileIsWatchedAgain()
{
    // Nothing is asked under this setting, so the events can be followed in the document's record
    // without answering windows.
    EditorManager::instance()->setReloadSetting(IDocument::IgnoreExternalChanges);
    QPointer<FileEditor> editor = open(QLatin1String("recreated.txt"));
    QVERIFY(editor);
    FileDocument *document = editor->fileDocument();
    const QString fileName = document->fileName();
    // The real watcher's reports, through the real timer.
    QVERIFY(QFile::remove(fileName));
    // Neither report() nor runCheck() is used here, so the test waits for the watcher and the
    // timer to do their part.
    QTRY_COMPARE(document->m_reloads, QStringList("IgnoreReload/FileRemoved"));
    QVERIFY(writeFile(fileName, "back\n"));
    // A write in steps may be reported more than once.
    QTRY_VERIFY(document->m_reloads.size() >= 2);
    // Looks at the second entry and not the last, since further reports of the same write may have
    // followed.
    QCOMPARE(document->m_reloads.at(1), QStringLiteral("IgnoreReload/ContentsChanged"));
    // And it is watched as before: the manager's watcher lists the file again (and no longer
    // needs its folder), and a later write is reported.
    auto watcher = DocumentManager::instance()->findChild<QFileSystemWatcher *>();
    QVERIFY(watcher);
    QTRY_VERIFY(watcher->files().contains(fileName));
    QTRY_VERIFY(!watcher->directories().contains(QFileInfo(fileName).absolutePath()));
    // The number of entries is not fixed at this point, so the next write is recognised by the
    // record growing beyond it.
    const int handled = document->m_reloads.size();
    QVERIFY(writeFile(fileName, "changed\n"));
    QTRY_VERIFY(document->m_reloads.size() > handled);
    QCOMPARE(document->m_reloads.last(), QStringLiteral("IgnoreReload/ContentsChanged"));
}

// Supplies main() with the application object that windows and prompts need; the moc output
// follows because the test class is declared in this source file.
QTEST_MAIN(tst_ReloadCheck)

#include "tst_reloadcheck.moc"
