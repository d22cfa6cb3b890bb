// A disk that cannot make the written data safe (its sync fails, as with EIO) in the running
// program: no save reports success, the file keeps its old contents, and the user reads the
// system's reason. The failure is real for root too: a library loaded into the program fails
// the syncs of the files in one folder.

#include <veltranixprocess.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>

using TestKit::VeltranixProcess;
using TestKit::WidgetLocator;

// The slots share only the temporary folder. Each one has the syncs fail in a folder of its own,
// so none disturbs the files of another.
class tst_FailingSync : public QObject
{
    Q_OBJECT

private slots:
    // When this check fails, Qt Test runs none of the other slots, so they can rely on the folder.
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void documentSaveFails();
    void autoSaveFails();
    void mimeTypesSaveFails();

private:
    // Removed from the disk together with its contents when the test object is destroyed.
    QTemporaryDir m_dir;
};

// Asked from the C library instead of spelled out, because the wording of an error is not the same
// on every system.
static const QString ioError = QString::fromLocal8Bit(std::strerror(EIO));

static bool writeFile(const QString &fileName, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(fileName).path());
    QFile f(fileName);
    return f.open(QIODevice::WriteOnly) && f.write(contents) == contents.size();
}

// An unreadable file gives an empty array, which differs from the texts the tests expect, so a
// lost file fails the comparison.
static QByteArray contentsOf(const QString &fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Hidden files are listed as well, so a temporary file left behind under a dot name would be
// noticed. A folder that does not exist gives an empty list.
static QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// Has to be called before start(), as it prepares how the program is launched. Files outside the
// folder are synced as usual.
static void failSyncsIn(VeltranixProcess &app, const QString &dir)
{
    app.injectSaveFailure("VX_FAILING_SYNC_DIR", dir);
}

// After the failed save, three things must hold: the user is told the reason, the file on disk is
// the old one, and the document still counts as changed, which the question on closing shows.
void tst_FailingSync::documentSaveFails()
{
    const QString dir = m_dir.filePath("document");
    const QString fileName = dir + "/story.vxt";
    QVERIFY(writeFile(fileName, "first\n"));
    VeltranixProcess app;
    // A text document, saved as every text document is.
    app.setEnvironmentValue("VX_EXTRA_PLUGIN_PATHS", VX_TEST_AUTOSAVE_PLUGIN_DIR);
    failSyncsIn(app, dir);
    QVERIFY2(app.start({ fileName }), qPrintable(app.errorString()));
    const WidgetLocator editor = WidgetLocator::mainWindow().named("AutoSaveTestPlugin.Edit");
    // Waits for the file's text to be loaded before typing, so the new text is an edit of the
    // document.
    QTRY_COMPARE(app.property(editor, "plainText").toString(), QString("first\n"));
    QVERIFY2(app.setFocus(editor), qPrintable(app.errorString()));
    QVERIFY2(app.typeText("more "), qPrintable(app.errorString()));
    // Save All.
    QVERIFY2(app.pressKeys("Ctrl+Shift+S"), qPrintable(app.errorString()));


    QVERIFY2(app.waitForModalDialog("File Error"), qPrintable(app.errorString()));
    const QString text = app.modalDialog().value("text").toString();
    // The message has to name the reason and the file, since Save All may concern several
    // documents.
    QVERIFY2(text.contains(ioError) && text.contains("story.vxt"), qPrintable(text));
    QVERIFY2(app.answerDialog("Ok"), qPrintable(app.errorString()));
    QTRY_VERIFY(!app.hasModalDialog());
    QCOMPARE(contentsOf(fileName), QByteArray("first\n"));
    // The exact list also shows that no half-written copy was left beside the document.
    QCOMPARE(filesIn(dir), QStringList("story.vxt"));

    // The question about unsaved changes appears only if the failed save did not mark the document
    // as saved.
    QVERIFY2(app.closeMainWindow(), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("Save Changes"), qPrintable(app.errorString()));
    QVERIFY2(app.answerDialog("Do not Save"), qPrintable(app.errorString()));
    QCOMPARE(app.waitForExit(), 0);
    QCOMPARE(contentsOf(fileName), QByteArray("first\n"));
}

// The copy that would bring the edits back after a crash is no copy when it is not on the disk.
void tst_FailingSync::autoSaveFails()
{
    const QString dir = m_dir.filePath("autosave");
    const QString fileName = dir + "/notes.vxt";
    QVERIFY(writeFile(fileName, "notes\n"));
    VeltranixProcess app;
    app.setEnvironmentValue("VX_EXTRA_PLUGIN_PATHS", VX_TEST_AUTOSAVE_PLUGIN_DIR);
    // A period of 200 ms brings the automatic save soon after the typing, so the test need not
    // wait long.
    app.setEnvironmentValue("VX_TEST_AUTOSAVE_PERIOD_MS", "200");
    failSyncsIn(app, dir);
    QVERIFY2(app.start({ fileName }), qPrintable(app.errorString()));
    const WidgetLocator edit = WidgetLocator::mainWindow().named("AutoSaveTestPlugin.Edit");
    QTRY_VERIFY(app.exists(edit));
    QVERIFY2(app.setFocus(edit), qPrintable(app.errorString()));
    // No save key is pressed after this. The error below can only come from the automatic save.
    QVERIFY2(app.typeText("more"), qPrintable(app.errorString()));

    QVERIFY2(app.waitForModalDialog("File Error"), qPrintable(app.errorString()));
    const QString text = app.modalDialog().value("text").toString();
    QVERIFY2(text.contains(ioError), qPrintable(text));
    QVERIFY2(app.answerDialog("Ok"), qPrintable(app.errorString()));
    QTRY_VERIFY(!app.hasModalDialog());
    // The copy that could not be synced must be gone, and the document itself was never touched.
    QCOMPARE(filesIn(dir), QStringList("notes.vxt"));
    QCOMPARE(contentsOf(fileName), QByteArray("notes\n"));

    QVERIFY2(app.closeMainWindow(), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("Save Changes"), qPrintable(app.errorString()));
    QVERIFY2(app.answerDialog("Do not Save"), qPrintable(app.errorString()));
    QCOMPARE(app.waitForExit(), 0);
}

// Here the failing folder belongs to the program's own settings, not to a document. A changed
// pattern is confirmed with Ok, and the write that follows is the one that fails.
void tst_FailingSync::mimeTypesSaveFails()
{
    VeltranixProcess app;
    const QString dir = QFileInfo(app.userSettingsFile()).path() + "/veltranix/mimetypes";
    failSyncsIn(app, dir);
    QVERIFY2(app.start(), qPrintable(app.errorString()));
    QVERIFY2(app.triggerMenu("Tools/Options..."), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("Options"), qPrintable(app.errorString()));
    // First the category in the list, then the tab within it: the tab can be chosen only once its
    // category is shown.
    QVERIFY(app.selectItem(WidgetLocator::modalDialog().ofClass("QListView"), "Environment"));
    QVERIFY(app.selectTab(WidgetLocator::modalDialog().ofClass("QTabWidget"), "MIME Types"));
    const WidgetLocator patterns = WidgetLocator::modalDialog().named("patternsLineEdit");
    // The row is selected before the pattern edit gets the focus, because the edit shows the
    // patterns of the selected type.
    QVERIFY2(app.selectItem(WidgetLocator::modalDialog().named("mimeTypesTableView"),
                 "application/octet-stream"),
        qPrintable(app.errorString()));
    QVERIFY2(app.setFocus(patterns), qPrintable(app.errorString()));
    // End moves the cursor behind the existing patterns, so the new one is added and none is
    // replaced: "*.bin" would become "*.bin;*.unsynced".
    QVERIFY(app.pressKeys("End"));
    QVERIFY(app.typeText(";*.unsynced"));
    QVERIFY(app.answerDialog("Ok"));

    QVERIFY2(app.waitForModalDialog("MIME Types"), qPrintable(app.errorString()));
    const QString text = app.modalDialog().value("text").toString();
    QVERIFY2(text.startsWith("The changed MIME types could not be saved") && text.contains(ioError),
        qPrintable(text));
    QVERIFY2(app.answerDialog("Ok"), qPrintable(app.errorString()));
    // One answer is enough: the options have closed in spite of the failure and no second message
    // follows.
    QTRY_VERIFY(!app.hasModalDialog());
    // The list is empty both when the folder was never made and when it holds nothing. Either way
    // no unsynced file remains.
    QCOMPARE(filesIn(dir), QStringList());
    QVERIFY(app.closeMainWindow());
    QCOMPARE(app.waitForExit(), 0);
}

QTEST_MAIN(tst_FailingSync)
#include "tst_failingsync.moc"
