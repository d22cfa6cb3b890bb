// In the running program, a file that another program changes on disk is reloaded after the
// user agreed, or silently once the "General" page says so; an own save is no outside change.
// No outside change is lost: not one followed at once by typing, not one made while its own
// prompt is open, not one that replaces the file, nor one of a file removed and made anew, also
// with its folders. One Return per prompt never throws unsaved edits away, in whatever order the
// documents are asked about.

#include <veltranixprocess.h>

#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using TestKit::VeltranixProcess;
using TestKit::WidgetLocator;

namespace {

// Writes as another program would, with a modification time the first write cannot share.
bool writeOutside(const QString &fileName, const QByteArray &data, int secondsAhead)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.flush())
        return false;
    return file.setFileTime(QDateTime::currentDateTime().addSecs(secondsAhead),
        QFileDevice::FileModificationTime);
}

// Writes a new file beside it and renames that over it, as editors and version control do.
bool replaceOutside(const QString &fileName, const QByteArray &data, int secondsAhead)
{
    const QString temporary = fileName + QLatin1String(".new");
    return writeOutside(temporary, data, secondsAhead) && QFile::remove(fileName)
        ? QFile::rename(temporary, fileName)
        : false;
}

QByteArray contentsOf(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_ReloadOnDisk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void askedBeforeReloading();
    void reloadedSilentlyWhenSetSo();
    void returnOnThePrompt_data();
    void returnOnThePrompt();
    void changeDuringItsPromptIsReported();
    void replacedFileIsAskedAboutEveryTime();
    void outsideChangeAfterOwnSave();
    void recreatedFileIsWatchedAgain();
    void returnOnEachPromptKeepsEdits_data();
    void returnOnEachPromptKeepsEdits();
    void reloadedChangeIsNotAskedAgain();
    void recreatedFolderIsWatchedAgain_data();
    void recreatedFolderIsWatchedAgain();

private:
    bool startOn(VeltranixProcess &app, const QString &fileName);
    bool setReloadBehavior(VeltranixProcess &app, int index);
    bool focusEditor(VeltranixProcess &app)
    {
        return app.setFocus(WidgetLocator::mainWindow().named("TestEditorPlugin.Edit"));
    }

    QString editorText(VeltranixProcess &app)
    {
        return app.property(WidgetLocator::mainWindow().named("TestEditorPlugin.Edit"), "plainText")
            .toString();
    }

    // The texts of every editor, the hidden ones too.
    QStringList editorTexts(VeltranixProcess &app)
    {
        const WidgetLocator edits
            = WidgetLocator::mainWindow().named("TestEditorPlugin.Edit").includingHidden();
        QStringList texts;
        const int count = app.findWidgets(edits).size();
        for (int i = 0; i < count; ++i)
            texts.append(app.property(edits.at(i), "plainText").toString());
        return texts;
    }

    QTemporaryDir m_dir;
};

void tst_ReloadOnDisk::askedBeforeReloading()
{
    const QString fileName = m_dir.filePath("asked.vxe");
    QVERIFY(writeOutside(fileName, "first\n", 0));
    VeltranixProcess app;
    app.setEnvironmentValue("VX_EXTRA_PLUGIN_PATHS", VX_TEST_EDITOR_PLUGIN_DIR);
    QVERIFY2(app.start({ fileName }), qPrintable(app.errorString()));
    QTRY_COMPARE(editorText(app), QString("first\n"));

    QVERIFY(writeOutside(fileName, "second\n", 100));
    QVERIFY2(app.waitForModalDialog("File Changed"), qPrintable(app.errorString()));
    const QString text = app.modalDialog().value("text").toString();
    QVERIFY2(text.contains(fileName), qPrintable(text));
    // Not yet: the text stays as loaded until the user answers.
    QCOMPARE(editorText(app), QString("first\n"));
    QVERIFY2(app.answerDialog("Yes"), qPrintable(app.errorString()));
    QTRY_COMPARE(editorText(app), QString("second\n"));

    // Back in the editor (the main window active again), "No" keeps the text as it is.
    QVERIFY2(app.setFocus(WidgetLocator::mainWindow().named("TestEditorPlugin.Edit")),
        qPrintable(app.errorString()));
    QVERIFY(writeOutside(fileName, "third\n", 200));
    QVERIFY2(app.waitForModalDialog("File Changed"), qPrintable(app.errorString()));
    QVERIFY2(app.answerDialog("No"), qPrintable(app.errorString()));
    QTRY_VERIFY(!app.hasModalDialog());
    QCOMPARE(editorText(app), QString("second\n"));

    QVERIFY2(app.closeMainWindow(), qPrintable(app.errorString()));
    QCOMPARE(app.waitForExit(), 0);
}

void tst_ReloadOnDisk::reloadedSilentlyWhenSetSo()
{
    const QString fileName = m_dir.filePath("silent.vxe");
    QVERIFY(writeOutside(fileName, "first\n", 0));
    VeltranixProcess app;
    app.setEnvironmentValue("VX_EXTRA_PLUGIN_PATHS", VX_TEST_EDITOR_PLUGIN_DIR);
    QVERIFY2(app.start({ fileName }), qPrintable(app.errorString()));
    QTRY_COMPARE(editorText(app), QString("first\n"));

    // Environment > General: "Reload all unmodified files" is one below "Always ask".
    QVERIFY2(app.triggerMenu("Tools/Options..."), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("Options"), qPrintable(app.errorString()));
    QVERIFY2(app.selectItem(WidgetLocator::modalDialog().ofClass("QListView"), "Environment"),
        qPrintable(app.errorString()));
    const WidgetLocator reloadBox = WidgetLocator::modalDialog().named("reloadBehavior");
    QVERIFY2(app.setFocus(reloadBox), qPrintable(app.errorString()));
    QVERIFY2(app.pressKeys("Down"), qPrintable(app.errorString()));
    QCOMPARE(app.property(reloadBox, "currentIndex").toInt(), 1);
    QVERIFY2(app.answerDialog("Ok"), qPrintable(app.errorString()));
    QTRY_VERIFY(!app.hasModalDialog());
    QVERIFY2(app.setFocus(WidgetLocator::mainWindow().named("TestEditorPlugin.Edit")),
        qPrintable(app.errorString()));

    QVERIFY(writeOutside(fileName, "second\n", 100));
    QTRY_COMPARE(editorText(app), QString("second\n"));
    QVERIFY(!app.hasModalDialog());

    QVERIFY2(app.closeMainWindow(), qPrintable(app.errorString()));
    QCOMPARE(app.waitForExit(), 0);
}

bool tst_ReloadOnDisk::startOn(VeltranixProcess &app, const QString &fileName)
{
    app.setEnvironmentValue("VX_EXTRA_PLUGIN_PATHS", VX_TEST_EDITOR_PLUGIN_DIR);
    return app.start({ fileName }) && QTest::qWaitFor([&] {
        return editorText(app) == QString::fromUtf8(contentsOf(fileName));
    }) && focusEditor(app);
}

// Environment > General, "When files are externally modified:": 0 "Always Ask", 1 "Reload All
// Unchanged Editors", 2 "Ignore Modifications"; chosen with the arrow keys from the top.
bool tst_ReloadOnDisk::setReloadBehavior(VeltranixProcess &app, int index)
{
    if (!app.triggerMenu("Tools/Options...") || !app.waitForModalDialog("Options")
        || !app.selectItem(WidgetLocator::modalDialog().ofClass("QListView"), "Environment")) {
        return false;
    }
    const WidgetLocator reloadBox = WidgetLocator::modalDialog().named("reloadBehavior");
    if (!app.setFocus(reloadBox) || !app.pressKeys("Home"))
        return false;
    for (int i = 0; i < index; ++i) {
        if (!app.pressKeys("Down"))
            return false;
    }
    if (app.property(reloadBox, "currentIndex").toInt() != index || !app.answerDialog("Ok"))
        return false;
    return QTest::qWaitFor([&] { return !app.hasModalDialog(); }) && focusEditor(app);
}

void tst_ReloadOnDisk::returnOnThePrompt_data()
{
    QTest::addColumn<bool>("typeAtOnce");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("textAfterReturn");

    // Typing right after the outside write, before the check had its turn: the change must
    // still be asked about, and one Return must not throw the typing away.
    QTest::newRow("typed at once") << true << "Do you want to reload it and discard your changes?"
                                   << "typed first\n";
    QTest::newRow("not modified") << false << "Do you want to reload it?"
                                  << "outside\n";
}

void tst_ReloadOnDisk::returnOnThePrompt()
{
    QFETCH(bool, typeAtOnce);
    QFETCH(QString, question);
    QFETCH(QString, textAfterReturn);

    const QString fileName = m_dir.filePath(QString("return-%1.vxe").arg(typeAtOnce));
    QVERIFY(writeOutside(fileName, "first\n", 0));
    VeltranixProcess app;
    QVERIFY2(startOn(app, fileName), qPrintable(app.errorString()));

    QVERIFY(writeOutside(fileName, "outside\n", 100));
    if (typeAtOnce)
        QVERIFY2(app.typeText("typed "), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("File Changed"), qPrintable(app.errorString()));
    const QString text = app.modalDialog().value("text").toString();
    QVERIFY2(text.contains(fileName), qPrintable(text));
    QVERIFY2(text.endsWith(question), qPrintable(text));
    QVERIFY2(app.pressKeys("Return"), qPrintable(app.errorString()));
    QTRY_VERIFY(!app.hasModalDialog());
    QTRY_COMPARE(editorText(app), textAfterReturn);
    QCOMPARE(contentsOf(fileName), QByteArray("outside\n"));

    QVERIFY2(app.triggerCommand("Veltranix.CloseAll"), qPrintable(app.errorString()));
    if (typeAtOnce) {
        QVERIFY2(app.waitForModalDialog("Save Changes"), qPrintable(app.errorString()));
        QVERIFY2(app.answerDialog("Do not Save"), qPrintable(app.errorString()));
    }
    QTRY_VERIFY(!app.hasModalDialog());
    QVERIFY2(app.closeMainWindow(), qPrintable(app.errorString()));
    QCOMPARE(app.waitForExit(), 0);
}

void tst_ReloadOnDisk::changeDuringItsPromptIsReported()
{
    const QString fileName = m_dir.filePath("again.vxe");
    QVERIFY(writeOutside(fileName, "first\n", 0));
    VeltranixProcess app;
    QVERIFY2(startOn(app, fileName), qPrintable(app.errorString()));

    QVERIFY(writeOutside(fileName, "second\n", 100));
    QVERIFY2(app.waitForModalDialog("File Changed"), qPrintable(app.errorString()));
    // Written again while the user reads the question about the first write.
    QVERIFY(writeOutside(fileName, "third\n", 200));
    QVERIFY2(app.answerDialog("No"), qPrintable(app.errorString()));
    // Back in the editor: the main window active again looks at what waits.
    QTRY_VERIFY(!app.hasModalDialog());
    QVERIFY2(focusEditor(app), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("File Changed"), qPrintable(app.errorString()));
    QCOMPARE(editorText(app), QString("first\n"));
    QVERIFY2(app.answerDialog("Yes"), qPrintable(app.errorString()));
    QTRY_COMPARE(editorText(app), QString("third\n"));
    QTRY_VERIFY(!app.hasModalDialog());

    QVERIFY2(app.closeMainWindow(), qPrintable(app.errorString()));
    QCOMPARE(app.waitForExit(), 0);
}

void tst_ReloadOnDisk::replacedFileIsAskedAboutEveryTime()
{
    const QString fileName = m_dir.filePath("replaced.vxe");
    QVERIFY(writeOutside(fileName, "first\n", 0));
    VeltranixProcess app;
    QVERIFY2(startOn(app, fileName), qPrintable(app.errorString()));

    // The watcher loses the path with the file it watched; the second replace must be seen too.
    const QList<QByteArray> versions { "second\n", "third\n" };
    for (int i = 0; i < versions.size(); ++i) {
        QVERIFY(replaceOutside(fileName, versions.at(i), 100 * (i + 1)));
        QVERIFY2(app.waitForModalDialog("File Changed"), qPrintable(app.errorString()));
        QVERIFY2(app.answerDialog("Yes"), qPrintable(app.errorString()));
        QTRY_COMPARE(editorText(app), QString::fromUtf8(versions.at(i)));
        QTRY_VERIFY(!app.hasModalDialog());
        QVERIFY2(focusEditor(app), qPrintable(app.errorString()));
    }

    QVERIFY2(app.closeMainWindow(), qPrintable(app.errorString()));
    QCOMPARE(app.waitForExit(), 0);
}

void tst_ReloadOnDisk::outsideChangeAfterOwnSave()
{
    const QString fileName = m_dir.filePath("saved.vxe");
    QVERIFY(writeOutside(fileName, "first\n", 0));
    VeltranixProcess app;
    QVERIFY2(startOn(app, fileName), qPrintable(app.errorString()));

    QVERIFY2(app.typeText("mine "), qPrintable(app.errorString()));
    QVERIFY2(app.pressKeys("Ctrl+S"), qPrintable(app.errorString()));
    QTRY_COMPARE(contentsOf(fileName), QByteArray("mine first\n"));

    QVERIFY(writeOutside(fileName, "theirs\n", 100));
    QVERIFY2(app.waitForModalDialog("File Changed"), qPrintable(app.errorString()));
    const QString text = app.modalDialog().value("text").toString();
    QVERIFY2(text.endsWith("Do you want to reload it?"), qPrintable(text));
    QVERIFY2(app.answerDialog("Yes"), qPrintable(app.errorString()));
    QTRY_COMPARE(editorText(app), QString("theirs\n"));
    QTRY_VERIFY(!app.hasModalDialog());

    QVERIFY2(app.closeMainWindow(), qPrintable(app.errorString()));
    QCOMPARE(app.waitForExit(), 0);
}

void tst_ReloadOnDisk::recreatedFileIsWatchedAgain()
{
    const QString fileName = m_dir.filePath("recreated.vxe");
    QVERIFY(writeOutside(fileName, "first\n", 0));
    VeltranixProcess app;
    QVERIFY2(startOn(app, fileName), qPrintable(app.errorString()));
    QVERIFY2(setReloadBehavior(app, 2), qPrintable(app.errorString()));

    QVERIFY(QFile::remove(fileName));
    // Gone for a while, as when a build or a checkout makes it anew: the program has long
    // taken note of the removal when the file comes back.
    QTest::qWait(1200);
    QVERIFY(writeOutside(fileName, "recreated\n", 100));
    QTest::qWait(1000);

    QVERIFY2(setReloadBehavior(app, 0), qPrintable(app.errorString()));
    QVERIFY(writeOutside(fileName, "changed later\n", 200));
    QVERIFY2(app.waitForModalDialog("File Changed"), qPrintable(app.errorString()));
    QVERIFY2(app.answerDialog("Yes"), qPrintable(app.errorString()));
    QTRY_COMPARE(editorText(app), QString("changed later\n"));
    QTRY_VERIFY(!app.hasModalDialog());

    QVERIFY2(app.closeMainWindow(), qPrintable(app.errorString()));
    QCOMPARE(app.waitForExit(), 0);
}

void tst_ReloadOnDisk::returnOnEachPromptKeepsEdits_data()
{
    QTest::addColumn<QString>("hashSeed");
    // The check asks in the order of a hash of the names: with some seeds the document without
    // edits is asked first, and its prompt offers "Yes to All" to Return.
    for (int seed = 0; seed < 6; ++seed)
        QTest::newRow(qPrintable(QString("seed %1").arg(seed))) << QString::number(seed);
}

void tst_ReloadOnDisk::returnOnEachPromptKeepsEdits()
{
    QFETCH(QString, hashSeed);
    const QString firstName = m_dir.filePath(QString("edits-%1-a.vxe").arg(hashSeed));
    const QString secondName = m_dir.filePath(QString("edits-%1-b.vxe").arg(hashSeed));
    QVERIFY(writeOutside(firstName, "first a\n", 0));
    QVERIFY(writeOutside(secondName, "first b\n", 0));
    VeltranixProcess app;
    app.setEnvironmentValue("VX_EXTRA_PLUGIN_PATHS", VX_TEST_EDITOR_PLUGIN_DIR);
    app.setEnvironmentValue("QT_HASH_SEED", hashSeed);
    QVERIFY2(app.start({ firstName, secondName }), qPrintable(app.errorString()));
    QTRY_COMPARE(editorTexts(app).size(), 2);
    QVERIFY2(focusEditor(app), qPrintable(app.errorString()));

    // The shown editor gets edits; the other one has none.
    const QString shown = editorText(app);
    QVERIFY2(shown == "first a\n" || shown == "first b\n", qPrintable(shown));
    const bool firstEdited = shown == "first a\n";
    const QString editedName = firstEdited ? firstName : secondName;
    const QString otherName = firstEdited ? secondName : firstName;
    QVERIFY2(app.typeText("mine "), qPrintable(app.errorString()));
    QTRY_COMPARE(editorText(app), "mine " + shown);

    QVERIFY(writeOutside(firstName, "outside a\n", 100));
    QVERIFY(writeOutside(secondName, "outside b\n", 100));
    // Two questions, one for each document, whatever the order: Return answers "No" for the
    // document with edits and "Yes to All" for the other, and neither answer covers the other.
    QStringList questions;
    for (int i = 0; i < 2; ++i) {
        QTRY_VERIFY2(app.modalDialog().value("title").toString() == "File Changed"
                && !questions.contains(app.modalDialog().value("text").toString()),
            qPrintable("asked only: " + questions.join(" / ")));
        questions.append(app.modalDialog().value("text").toString());
        QVERIFY2(app.pressKeys("Return"), qPrintable(app.errorString()));
    }
    // The document with edits was asked about, whatever came first, and kept them.
    const QString editedQuestion = questions.filter(editedName).value(0);
    QVERIFY2(editedQuestion.endsWith("Do you want to reload it and discard your changes?"),
        qPrintable(questions.join(" / ")));
    QTRY_VERIFY(!app.hasModalDialog());
    const QString otherText = firstEdited ? "outside b\n" : "outside a\n";
    QTRY_COMPARE(editorTexts(app).size(), 2);
    QTRY_VERIFY2(editorTexts(app).contains(otherText), qPrintable(editorTexts(app).join(" / ")));
    QVERIFY2(editorTexts(app).contains("mine " + shown), qPrintable(editorTexts(app).join(" / ")));

    QVERIFY2(app.triggerCommand("Veltranix.CloseAll"), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("Save Changes"), qPrintable(app.errorString()));
    QVERIFY2(app.answerDialog("Do not Save"), qPrintable(app.errorString()));
    QTRY_VERIFY(!app.hasModalDialog());
    QVERIFY2(app.closeMainWindow(), qPrintable(app.errorString()));
    QCOMPARE(app.waitForExit(), 0);
}

void tst_ReloadOnDisk::reloadedChangeIsNotAskedAgain()
{
    const QString fileName = m_dir.filePath("yes-again.vxe");
    const QString otherName = m_dir.filePath("yes-other.vxe");
    QVERIFY(writeOutside(otherName, "other\n", 0));
    QVERIFY(writeOutside(fileName, "first\n", 0));
    VeltranixProcess app;
    app.setEnvironmentValue("VX_EXTRA_PLUGIN_PATHS", VX_TEST_EDITOR_PLUGIN_DIR);
    QVERIFY2(app.start({ otherName, fileName }), qPrintable(app.errorString()));
    QTRY_COMPARE(editorTexts(app).size(), 2);
    QTRY_COMPARE(editorText(app), QString("first\n"));
    QVERIFY2(focusEditor(app), qPrintable(app.errorString()));

    QVERIFY(writeOutside(fileName, "second\n", 100));
    QVERIFY2(app.waitForModalDialog("File Changed"), qPrintable(app.errorString()));
    // Written again while the user reads the question; "Yes" reads the newest text.
    QVERIFY(writeOutside(fileName, "third\n", 200));
    QVERIFY2(app.answerDialog("Yes"), qPrintable(app.errorString()));
    QTRY_VERIFY(!app.hasModalDialog());
    QTRY_COMPARE(editorText(app), QString("third\n"));
    QVERIFY2(focusEditor(app), qPrintable(app.errorString()));

    // The next question is about the next change, of the other file, not the one shown.
    QVERIFY(writeOutside(otherName, "other changed\n", 100));
    QVERIFY2(app.waitForModalDialog("File Changed"), qPrintable(app.errorString()));
    const QString text = app.modalDialog().value("text").toString();
    QVERIFY2(text.contains(otherName), qPrintable(text));
    QVERIFY2(app.answerDialog("Yes"), qPrintable(app.errorString()));
    QTRY_VERIFY(!app.hasModalDialog());
    QTRY_VERIFY(editorTexts(app).contains("other changed\n"));
    QCOMPARE(editorText(app), QString("third\n"));

    QVERIFY2(app.closeMainWindow(), qPrintable(app.errorString()));
    QCOMPARE(app.waitForExit(), 0);
}

void tst_ReloadOnDisk::recreatedFolderIsWatchedAgain_data()
{
    QTest::addColumn<QString>("change");
    // Each as a checkout of another branch does it, then the same branch again.
    QTest::newRow("folder removed") << "folder";
    QTest::newRow("parent of parent removed") << "top";
    QTest::newRow("file removed, then its folder") << "file then folder";
    QTest::newRow("folder renamed away and back") << "renamed";
    QTest::newRow("folder removed, parent renamed back") << "top renamed";
}

void tst_ReloadOnDisk::recreatedFolderIsWatchedAgain()
{
    QFETCH(QString, change);
    const QString top = m_dir.filePath("tree-" + QString(change).replace(' ', '-'));
    const QString folder = top + "/src/deep";
    const QString fileName = folder + "/file.vxe";
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(writeOutside(fileName, "first\n", 0));
    VeltranixProcess app;
    QVERIFY2(startOn(app, fileName), qPrintable(app.errorString()));
    QVERIFY2(setReloadBehavior(app, 2), qPrintable(app.errorString()));

    if (change == "folder") {
        QVERIFY(QDir(folder).removeRecursively());
    } else if (change == "top") {
        QVERIFY(QDir(top).removeRecursively());
    } else if (change == "file then folder") {
        QVERIFY(QFile::remove(fileName));
        // The program takes note of the file's removal before the folders go.
        QTest::qWait(1200);
        QVERIFY(QDir(top + "/src").removeRecursively());
    } else if (change == "renamed") {
        QVERIFY(QDir().rename(top + "/src", top + "/src.away"));
    } else {
        QVERIFY(QDir().rename(top, top + ".away"));
        QVERIFY(QDir(top + ".away/src/deep").removeRecursively());
    }
    // Gone for a while: the program has long taken note when the tree comes back.
    QTest::qWait(1200);
    if (change == "renamed") {
        QVERIFY(QDir().rename(top + "/src.away", top + "/src"));
        QVERIFY(writeOutside(fileName, "back\n", 100));
    } else if (change == "top renamed") {
        QVERIFY(QDir().rename(top + ".away", top));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeOutside(fileName, "back\n", 100));
    } else {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeOutside(fileName, "back\n", 100));
    }
    QTest::qWait(1000);

    QVERIFY2(setReloadBehavior(app, 0), qPrintable(app.errorString()));
    QVERIFY(writeOutside(fileName, "changed later\n", 200));
    QVERIFY2(app.waitForModalDialog("File Changed"), qPrintable(app.errorString()));
    QVERIFY2(app.answerDialog("Yes"), qPrintable(app.errorString()));
    QTRY_COMPARE(editorText(app), QString("changed later\n"));
    QTRY_VERIFY(!app.hasModalDialog());

    QVERIFY2(app.closeMainWindow(), qPrintable(app.errorString()));
    QCOMPARE(app.waitForExit(), 0);
}

QTEST_MAIN(tst_ReloadOnDisk)

#include "tst_reloadondisk.moc"
