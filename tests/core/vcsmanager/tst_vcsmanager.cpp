/*
 * Tests how the version control manager finds the system for a directory, caches the answer, and
 * passes file operations and prompts on to that system. Each test puts counting fakes into the
 * plugin manager's object pool, where the manager finds them. The number of ownership questions a
 * fake has received tells a cached answer from a new one. The manager is local to each test, so it
 * is destroyed before cleanup() empties the pool and deletes the fakes. Prompts block until
 * answered, so an answer must be set up before the call that opens one.
 */
#include <core/iversioncontrol.h>
#include <core/vcsmanager.h>
#include <modulix/pluginmanager.h>

#include <modaldialoganswerer.h>
#include <warningwatcher.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QSignalSpy>
#include <QtTest>

using namespace Core;

namespace {

// A version control that owns the directories at and below its top level, and counts the
// questions it gets.
class CountingVersionControl : public IVersionControl
{
public:
    // A null top level makes a system that owns no directory.
    CountingVersionControl(const QString &name, const QString &topLevel)
        : m_name(name)
        , m_topLevel(topLevel)
    {
    }

    QString displayName() const override { return m_name; }
    bool supportsFileName(const QString &) const override { return true; }
    bool ownsDirectory(const QString &directory, QString *topLevel) const override
    {
        // Counted before any decision, so refused questions count as well. The counters are
        // mutable because the question is const.
        ++ownsCalls;
        askedDirectories.append(directory);
        // Without this check the prefix below would be "/" alone, and the system would claim every
        // absolute path.
        if (m_topLevel.isNull())
            return false;
        // The added slash keeps the match to whole path parts: "/a" owns "/a/b" but not "/ab".
        if (directory != m_topLevel && !directory.startsWith(m_topLevel + QLatin1Char('/')))
            return false;
        // Callers may pass null, and a refusal leaves their string as it was.
        if (topLevel)
            *topLevel = m_topLevel;
        return true;
    }
    bool managesFile(const QString &, const QString &) const override { return false; }
    // The list starts empty, so a test must name each operation it wants supported.
    bool canPerform(VcsOperation operation) const override { return operations.contains(operation); }
    bool openForEdit(const QString &) override { return false; }
    bool addFile(const QString &fileName) override
    {
        // Recorded even when the call then reports failure, so the tests can tell a failed attempt
        // from none.
        added.append(fileName);
        return !failingFiles.contains(fileName);
    }
    bool deleteFile(const QString &fileName) override
    {
        deleted.append(fileName);
        return deleteResult;
    }
    bool moveFile(const QString &, const QString &) override { return false; }
    bool createRepository(const QString &) override { return false; }
    bool checkoutRepository(const QString &directory, const QByteArray &url) override
    {
        // Directory and address are joined by a space, so one comparison checks both.
        checkouts.append(directory + QLatin1Char(' ') + QString::fromLatin1(url));
        return checkoutResult;
    }
    QString repositoryUrl(const QString &directory) override
    {
        return QLatin1String("url:") + directory;
    }
    QString createSnapshot(const QString &) override { return QString(); }
    QStringList snapshots(const QString &) override { return QStringList(); }
    bool restoreSnapshot(const QString &, const QString &) override { return false; }
    bool removeSnapshot(const QString &, const QString &) override { return false; }
    bool annotate(const QString &, int) override { return false; }

    // Lets a repository appear after the manager has already cached an answer.
    void setTopLevel(const QString &topLevel) { m_topLevel = topLevel; }

    mutable int ownsCalls = 0;
    mutable QStringList askedDirectories;
    QList<VcsOperation> operations;
    QStringList added;
    QStringList failingFiles;
    QStringList deleted;
    bool deleteResult = true;
    QStringList checkouts;
    bool checkoutResult = true;

private:
    QString m_name;
    QString m_topLevel;
};

// The text of the message box that is up, and the button to press on it.
std::function<void(QWidget *)> recordAndClick(QString *title, QString *text,
                                              QMessageBox::StandardButton button)
{
    // The pointers are copied into the function, so the strings they point to must live until the
    // dialog has been answered. A failed check leaves only this function, not the test that set it
    // up.
    return [=](QWidget *widget) {
        auto box = qobject_cast<QMessageBox *>(widget);
        QVERIFY(box);
        *title = box->windowTitle();
        *text = box->text();
        // The box must offer this button, since button() returns null for one it does not have.
        // Title and text are read first because the click closes the box.
        box->button(button)->click();
    };
}

} // namespace

class tst_VcsManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void emptyDirectoryAsksNobody();
    void answerIsCachedUpToTheTopLevel();
    void nestedRepositoriesCacheInnerAndOuter();
    void unmanagedAnswerAndReset();
    void rootIsNeverCached();
    void caseMattersInKeys();
    void repositoriesListEachTopLevelOnce();
    void leavingThePoolDropsCachedAnswers();
    void findVersionControlByExactName();
    void checkoutPicksFirstCapableSystem();
    void repositoryUrlNeedsTheOperation();
    void promptToAdd();
    void promptToAddWithoutAddOperationAsksNothing();
    void promptToDelete_data();
    void promptToDelete();
    void repositoryChangedIsForwarded();

private:
    // The fake stays owned by the test object, and the list is what cleanup() uses to remove and
    // delete it.
    void pool(CountingVersionControl *vc)
    {
        m_pooled.append(vc);
        Modulix::PluginManager::addObject(vc);
    }

    Modulix::PluginManager *m_pm = nullptr;
    QList<CountingVersionControl *> m_pooled;
};

void tst_VcsManager::init()
{
    m_pm = new Modulix::PluginManager;
}

void tst_VcsManager::cleanup()
{
    // Each fake leaves the pool before it is deleted, so the pool never holds a dangling pointer.
    // The plugin manager goes last.
    for (CountingVersionControl *vc : qAsConst(m_pooled))
        Modulix::PluginManager::removeObject(vc);
    qDeleteAll(m_pooled);
    m_pooled.clear();
    delete m_pm;
    m_pm = nullptr;
}

void tst_VcsManager::emptyDirectoryAsksNobody()
{
    auto vc = new CountingVersionControl("Git", "/a");
    pool(vc);
    VcsManager manager;
    QSignalSpy changed(&manager, &VcsManager::repositoryChanged);

    QString topLevel = QStringLiteral("untouched");
    QCOMPARE(manager.findVersionControlForDirectory(QString(), &topLevel), nullptr);
    // An empty directory leaves the caller's string alone, whereas an unmanaged one clears it.
    QCOMPARE(topLevel, QStringLiteral("untouched"));
    QCOMPARE(vc->ownsCalls, 0);

    manager.resetVersionControlForDirectory(QString());
    // Resetting an empty directory is not announced either.
    QCOMPARE(changed.count(), 0);
}

void tst_VcsManager::answerIsCachedUpToTheTopLevel()
{
    auto vc = new CountingVersionControl("Git", "/a");
    pool(vc);
    VcsManager manager;

    QString topLevel;
    // One question fills the cache for /a/b/c, /a/b and /a, as the answer holds for each directory
    // up to the top level.
    QCOMPARE(manager.findVersionControlForDirectory("/a/b/c", &topLevel), vc);
    QCOMPARE(topLevel, QStringLiteral("/a"));
    QCOMPARE(vc->ownsCalls, 1);

    // The directory and its ancestors down to the top level are answered from the cache.
    for (const QString &dir : {QStringLiteral("/a/b"), QStringLiteral("/a"), QStringLiteral("/a/b/c/")}) {
        // Cleared so that the result of the previous round cannot satisfy the check. The last
        // directory of the loop shows that a trailing slash leads to the same entry.
        topLevel.clear();
        QCOMPARE(manager.findVersionControlForDirectory(dir, &topLevel), vc);
        QCOMPARE(topLevel, QStringLiteral("/a"));
    }
    QCOMPARE(vc->ownsCalls, 1);

    // A directory below the queried one was never stored.
    QCOMPARE(manager.findVersionControlForDirectory("/a/b/c/d"), vc);
    // The cache answers upwards only. /a/b/c/d could be a repository of its own, so it has to be
    // asked about.
    QCOMPARE(vc->ownsCalls, 2);
}

void tst_VcsManager::nestedRepositoriesCacheInnerAndOuter()
{
    auto outer = new CountingVersionControl("Outer", "/a");
    auto inner = new CountingVersionControl("Inner", "/a/b");
    pool(outer);
    pool(inner);
    VcsManager manager;

    QString topLevel;
    // Both systems own /a/b/c. The deeper top level wins, although the outer system was pooled
    // first.
    QCOMPARE(manager.findVersionControlForDirectory("/a/b/c", &topLevel), inner);
    QCOMPARE(topLevel, QStringLiteral("/a/b"));

    QCOMPARE(manager.findVersionControlForDirectory("/a/b", &topLevel), inner);
    QCOMPARE(topLevel, QStringLiteral("/a/b"));
    QCOMPARE(manager.findVersionControlForDirectory("/a", &topLevel), outer);
    QCOMPARE(topLevel, QStringLiteral("/a"));
    // One question to each system was enough for three lookups: the first one stored the inner
    // system for /a/b/c and /a/b, and the outer one for /a.
    QCOMPARE(outer->ownsCalls, 1);
    QCOMPARE(inner->ownsCalls, 1);

    QCOMPARE(manager.repositories(inner), QStringList{"/a/b"});
    QCOMPARE(manager.repositories(outer), QStringList{"/a"});
}

void tst_VcsManager::unmanagedAnswerAndReset()
{
    auto vc = new CountingVersionControl("Git", QString());
    pool(vc);
    VcsManager manager;
    QSignalSpy changed(&manager, &VcsManager::repositoryChanged);

    QString topLevel = QStringLiteral("stale");
    QCOMPARE(manager.findVersionControlForDirectory("/x/y/z", &topLevel), nullptr);
    // The stale text is cleared when no system owns the directory.
    QVERIFY(topLevel.isEmpty());
    QCOMPARE(manager.findVersionControlForDirectory("/x"), nullptr);
    QCOMPARE(manager.findVersionControlForDirectory("/x/y"), nullptr);
    // The negative answer for /x/y/z is also stored for its parents /x/y and /x, so the next two
    // lookups ask nothing.
    QCOMPARE(vc->ownsCalls, 1);

    // A repository appears in /x/y: noticed only after the reset, which also drops /x/y/z.
    vc->setTopLevel("/x/y");
    QCOMPARE(manager.findVersionControlForDirectory("/x/y"), nullptr);
    manager.resetVersionControlForDirectory("/x/y/");
    QCOMPARE(changed.count(), 1);
    // The signal carries the directory without the trailing slash that was passed in.
    QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("/x/y"));

    QCOMPARE(manager.findVersionControlForDirectory("/x/y/z", &topLevel), vc);
    QCOMPARE(topLevel, QStringLiteral("/x/y"));
    QCOMPARE(manager.findVersionControlForDirectory("/x/y"), vc);
    // The lookup of /x/y/z asked once more and stored /x/y along with it, so the lookup of /x/y
    // added no question.
    QCOMPARE(vc->ownsCalls, 2);
    // /x stayed cached as unmanaged.
    QCOMPARE(manager.findVersionControlForDirectory("/x"), nullptr);
    QCOMPARE(vc->ownsCalls, 2);
}

void tst_VcsManager::rootIsNeverCached()
{
    auto vc = new CountingVersionControl("Git", QString());
    pool(vc);
    VcsManager manager;
    // Set up before the lookups so that it catches the warnings they cause.
    TestKit::WarningWatcher warnings(TestKit::WarningWatcher::Collect);

    QCOMPARE(manager.findVersionControlForDirectory("/"), nullptr);
    QCOMPARE(manager.findVersionControlForDirectory("/"), nullptr);
    // Two equal lookups lead to two questions, so the first answer was not stored.
    QCOMPARE(vc->ownsCalls, 2);
    QVERIFY(!warnings.warnings().isEmpty());
}

void tst_VcsManager::caseMattersInKeys()
{
    auto lower = new CountingVersionControl("Lower", "/repo");
    pool(lower);
    VcsManager manager;

    QCOMPARE(manager.findVersionControlForDirectory("/repo/src"), lower);
    QCOMPARE(manager.findVersionControlForDirectory("/Repo/src"), nullptr);
    // With keys that ignore case, the second lookup would have returned the cached system for
    // /repo/src and asked nothing.
    QCOMPARE(lower->ownsCalls, 2);
}

void tst_VcsManager::repositoriesListEachTopLevelOnce()
{
    auto vc = new CountingVersionControl("Git", "/a");
    pool(vc);
    VcsManager manager;

    manager.findVersionControlForDirectory("/a/one");
    manager.findVersionControlForDirectory("/a/two/deep");
    manager.findVersionControlForDirectory("/a/three");
    // Three lookups below /a share one top level, which is listed once.
    QCOMPARE(manager.repositories(vc), QStringList{"/a"});

    manager.resetVersionControlForDirectory("/a");
    // The reset drops the cached answers but not the record of the top level, so /a is still
    // listed.
    QCOMPARE(manager.repositories(vc), QStringList{"/a"});
    // The reset really forgot the answers below /a.
    manager.findVersionControlForDirectory("/a/one");
    // Three questions before the reset and one after it. Had the cache survived, the count would
    // still be 3, and had the listing asked, it would be higher.
    QCOMPARE(vc->ownsCalls, 4);
}

void tst_VcsManager::leavingThePoolDropsCachedAnswers()
{
    auto leaving = new CountingVersionControl("Leaving", "/a");
    pool(leaving);
    VcsManager manager;
    QCOMPARE(manager.findVersionControlForDirectory("/a/b"), leaving);

    // Removed while the manager is alive, so that the manager has to react to the change in the
    // pool.
    Modulix::PluginManager::removeObject(leaving);
    QCOMPARE(manager.repositories(leaving), QStringList());
    // Taken off the list because cleanup() would otherwise remove and delete the same object a
    // second time.
    m_pooled.removeOne(leaving);
    // From here on, a cached pointer to this system would dangle.
    delete leaving;

    // No answer refers to the removed system: the pool is asked again and nobody claims /a/b.
    QCOMPARE(manager.findVersionControlForDirectory("/a/b"), nullptr);
    QCOMPARE(manager.findVersionControlForDirectory("/a"), nullptr);
}

void tst_VcsManager::findVersionControlByExactName()
{
    pool(new CountingVersionControl("Git", "/a"));
    VcsManager manager;
    QVERIFY(manager.findVersionControl("Git"));
    // Names must match in case and in length, so a trailing space also prevents a match.
    QVERIFY(!manager.findVersionControl("git"));
    QVERIFY(!manager.findVersionControl("Git "));
}

void tst_VcsManager::checkoutPicksFirstCapableSystem()
{
    // The three systems share a name, so only the supported operations and the order in the pool
    // can decide between them.
    auto incapable = new CountingVersionControl("Git", QString());
    auto capable = new CountingVersionControl("Git", QString());
    auto later = new CountingVersionControl("Git", QString());
    capable->operations = {IVersionControl::CheckoutOperation};
    later->operations = {IVersionControl::CheckoutOperation};
    pool(incapable);
    pool(capable);
    pool(later);
    VcsManager manager;

    QCOMPARE(manager.checkout("Git", "/src/clone", "https://example.org/r"), capable);
    QCOMPARE(capable->checkouts, QStringList{"/src/clone https://example.org/r"});
    QVERIFY(incapable->checkouts.isEmpty());
    // The checked-out directory is its own top level and is answered without asking.
    QString topLevel;
    QCOMPARE(manager.findVersionControlForDirectory("/src/clone", &topLevel), capable);
    QCOMPARE(topLevel, QStringLiteral("/src/clone"));
    // The successful checkout itself stored the answer, so the system was never asked whether it
    // owns the directory.
    QCOMPARE(capable->ownsCalls, 0);

    // A failing checkout does not try another system.
    capable->checkoutResult = false;
    // The first capable system decides the result: its failure gives null, even though a later one
    // could also check out. An unknown name gives null as well.
    QCOMPARE(manager.checkout("Git", "/src/other", "u"), nullptr);
    QVERIFY(later->checkouts.isEmpty());
    QCOMPARE(manager.checkout("Svn", "/src/other", "u"), nullptr);
}

void tst_VcsManager::repositoryUrlNeedsTheOperation()
{
    auto vc = new CountingVersionControl("Git", "/a");
    pool(vc);
    VcsManager manager;
    // The system owns /a/b but does not support the operation yet, so the result is empty.
    QCOMPARE(manager.repositoryUrl("/a/b"), QString());
    vc->operations = {IVersionControl::RepositoryUrlOperation};
    QCOMPARE(manager.repositoryUrl("/a/b"), QStringLiteral("url:/a/b"));
    QCOMPARE(manager.repositoryUrl("/elsewhere"), QString());
}

void tst_VcsManager::promptToAdd()
{
    auto vc = new CountingVersionControl("Git", "/a");
    vc->operations = {IVersionControl::AddOperation};
    // Only the second file fails, so the warning must name that file and leave out the first.
    vc->failingFiles = QStringList{"/a/two.cpp"};
    pool(vc);
    VcsManager manager;

    // No: nothing is added.
    QString title, text;
    // Set up before the call, because promptToAdd() does not return until its question has been
    // answered.
    auto no = TestKit::answerNextModalDialog(recordAndClick(&title, &text, QMessageBox::No));
    manager.promptToAdd("/a", {"/a/one.cpp", "/a/two.cpp"});
    QVERIFY(no->hasAnswered());
    QCOMPARE(title, QStringLiteral("Add to Version Control"));
    QCOMPARE(text, QStringLiteral("Add files\n/a/one.cpp\n/a/two.cpp\nto version control (Git)?"));
    QVERIFY(vc->added.isEmpty());

    // Yes: every file is added in order, and the failures are reported.
    QString warningTitle, warningText;
    // Two dialogs follow each other within one call. The answer to the warning is therefore set up
    // inside the answer to the question, after Yes is pressed and before the warning opens.
    auto yes = TestKit::answerNextModalDialog([&](QWidget *w) {
        qobject_cast<QMessageBox *>(w)->button(QMessageBox::Yes)->click();
        TestKit::answerNextModalDialog(
            recordAndClick(&warningTitle, &warningText, QMessageBox::Ok));
    });
    manager.promptToAdd("/a", {"/a/one.cpp", "/a/two.cpp"});
    QVERIFY(yes->hasAnswered());
    // The file that fails was attempted too, as the fake records a file before reporting the
    // result.
    QCOMPARE(vc->added, (QStringList{"/a/one.cpp", "/a/two.cpp"}));
    QCOMPARE(warningTitle, QStringLiteral("Adding to Version Control Failed"));
    QCOMPARE(warningText,
             QStringLiteral("Could not add following files to version control (Git)\n/a/two.cpp"));

    // All added: no warning (the next dialog would be a warning; none comes).
    vc->failingFiles.clear();
    // Emptied so that the comparison below sees only the files of the third call.
    vc->added.clear();
    auto allGood = TestKit::answerNextModalDialog(TestKit::clickButton(QDialogButtonBox::Yes));
    manager.promptToAdd("/a", {"/a/one.cpp"});
    QVERIFY(allGood->hasAnswered());
    QCOMPARE(vc->added, QStringList{"/a/one.cpp"});
    QVERIFY(!QApplication::activeModalWidget());
}

void tst_VcsManager::promptToAddWithoutAddOperationAsksNothing()
{
    auto vc = new CountingVersionControl("Git", "/a");
    pool(vc);
    VcsManager manager;
    // No answer is set up here, so a question would block the test. The first directory has a
    // system that cannot add, the second has no system.
    manager.promptToAdd("/a", {"/a/x"});
    manager.promptToAdd("/elsewhere", {"/elsewhere/x"});
    QVERIFY(vc->added.isEmpty());
}

void tst_VcsManager::promptToDelete_data()
{
    QTest::addColumn<bool>("canDelete");
    // Zero means that no question is expected, and any other value is the button to press.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("deleteResult");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<bool>("deleteCalled");

    // The result says whether the caller may go on, not whether something was deleted. It is false
    // only when a requested delete fails, so declining also gives true.
    QTest::newRow("cannot delete: no question") << false << 0 << false << true << false;
    QTest::newRow("no") << true << int(QMessageBox::No) << false << true << false;
    QTest::newRow("yes, delete works") << true << int(QMessageBox::Yes) << true << true << true;
    QTest::newRow("yes, delete fails") << true << int(QMessageBox::Yes) << false << false << true;
}

void tst_VcsManager::promptToDelete()
{
    QFETCH(bool, canDelete);
    QFETCH(int, answer);
    QFETCH(bool, deleteResult);
    QFETCH(bool, expected);
    QFETCH(bool, deleteCalled);

    auto vc = new CountingVersionControl("Git", "/a");
    if (canDelete)
        vc->operations = {IVersionControl::DeleteOperation};
    vc->deleteResult = deleteResult;
    pool(vc);
    VcsManager manager;

    QString title, text;
    TestKit::ModalDialogAnswerer *answerer = nullptr;
    // An answer is set up only for rows that expect a question. In the first row the pointer stays
    // null, and the checks on the dialog are skipped.
    if (answer) {
        answerer = TestKit::answerNextModalDialog(
            recordAndClick(&title, &text, QMessageBox::StandardButton(answer)));
    }
    QCOMPARE(manager.promptToDelete("/a/b/file.cpp"), expected);
    // Tells apart the rows that return true with and without a delete.
    QCOMPARE(!vc->deleted.isEmpty(), deleteCalled);
    if (answerer) {
        QVERIFY(answerer->hasAnswered());
        QCOMPARE(title, QStringLiteral("Version Control"));
        QCOMPARE(text, QStringLiteral("Would you like to remove this file from the version control "
                                      "system (Git)?\nNote: This might remove the local file."));
    }
    // A file outside version control needs no question.
    QVERIFY(manager.promptToDelete("/outside/file.cpp"));
}

void tst_VcsManager::repositoryChangedIsForwarded()
{
    auto vc = new CountingVersionControl("Git", "/a");
    pool(vc);
    VcsManager manager;
    // Called after the system is in the pool and before it emits. This is the only test that needs
    // this step, as the others call the manager directly.
    manager.extensionsInitialized();
    QSignalSpy changed(&manager, &VcsManager::repositoryChanged);
    emit vc->repositoryChanged("/a");
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("/a"));
}

// The prompts open message boxes, so this test needs a full widget application.
QTEST_MAIN(tst_VcsManager)
#include "tst_vcsmanager.moc"
