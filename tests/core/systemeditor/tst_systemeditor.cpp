// The system editor hands files to the desktop, and the editor manager starts external editors
// by id and reports their failures. The core creates process-wide singletons, so this suite has
// its own executable.

#include <core/editormanager/editormanager.h>
#include <core/iexternaleditor.h>
#include <corestarter.h>
#include <modaldialoganswerer.h>
#include <modulix/pluginmanager.h>

#include <QDesktopServices>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

using namespace Core;

// Takes the desktop's place in these tests: while registered as handler for a scheme, it collects
// the URLs that QDesktopServices would otherwise pass to the system.
class UrlRecorder : public QObject
{
    Q_OBJECT

public slots:
    // QDesktopServices finds this method by its name, given as the string "open", so it has to
    // stay a slot taking a QUrl; a rename would not be noticed at compile time.
    void open(const QUrl &url) { m_urls.append(url); }

public:
    QList<QUrl> m_urls;
};

// The cases run in declaration order against one started core. The handler for "file" URLs is
// process-wide, so a case sets or unsets it itself before it relies on it.
class tst_SystemEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void pooledWithItsIdentity();
    void handsFileUrlToDesktop_data();
    void handsFileUrlToDesktop();
    void failureMessage();
    void openExternalEditorByIdReportsFailure();

private:
    IExternalEditor *systemEditor() const;

    QTemporaryDir m_dir;
    TestKit::CoreStarter m_core;
    UrlRecorder m_recorder;
};

// Looks the editor up in the plugin manager's object pool by id and returns null if none matches.
// The first case checks for null; the later ones use the result directly.
IExternalEditor *tst_SystemEditor::systemEditor() const
{
    for (IExternalEditor *editor : Modulix::PluginManager::getObjects<IExternalEditor>()) {
        if (editor->id() == Id("CorePlugin.OpenWithSystemEditor"))
            return editor;
    }
    return nullptr;
}

void tst_SystemEditor::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QString error;
    QVERIFY2(m_core.initialize(m_dir.path(), &error), qPrintable(error));
    QVERIFY(m_core.finishStartup());
}

void tst_SystemEditor::cleanupTestCase()
{
    // Unregistered first, so that no URL can reach m_recorder while the core is being taken down.
    QDesktopServices::unsetUrlHandler(QLatin1String("file"));
    m_core.stop();
    m_core.deletePluginManager();
}

void tst_SystemEditor::pooledWithItsIdentity()
{
    IExternalEditor *editor = systemEditor();
    QVERIFY(editor);
    QCOMPARE(editor->displayName(), QLatin1String("System Editor"));
    QCOMPARE(editor->mimeTypes(), QStringList { QLatin1String("application/octet-stream") });
}

void tst_SystemEditor::handsFileUrlToDesktop_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("url");
    QTest::newRow("plain") << "/abs/path/main.cpp"
                           << "file:///abs/path/main.cpp";
    // An unescaped '#' would start the URL's fragment and cut the path to "/abs/my file". Hence
    // %23 in the expected URL, while the blank stays readable in toString().
    QTest::newRow("blank and hash") << "/abs/my file#1.txt"
                                    << "file:///abs/my file%231.txt";
}

void tst_SystemEditor::handsFileUrlToDesktop()
{
    QFETCH(QString, fileName);
    QFETCH(QString, url);
    QDesktopServices::setUrlHandler(QLatin1String("file"), &m_recorder, "open");
    // The recorder is shared by the rows, so without this the count of 1 below would hold for the
    // first row alone.
    m_recorder.m_urls.clear();
    QString error;
    QVERIFY2(systemEditor()->launchEditor(fileName, &error), qPrintable(error));
    QCOMPARE(m_recorder.m_urls.size(), 1);
    QCOMPARE(m_recorder.m_urls.first().scheme(), QLatin1String("file"));
    // path() gives the decoded form, so it equals the plain file name even in the row whose URL
    // holds %23.
    QCOMPARE(m_recorder.m_urls.first().path(), fileName);
    QCOMPARE(m_recorder.m_urls.first().toString(), url);

    // Through the editor manager, by id, the same.
    m_recorder.m_urls.clear();
    QVERIFY(EditorManager::openExternalEditor(fileName, Id("CorePlugin.OpenWithSystemEditor")));
    QCOMPARE(m_recorder.m_urls.size(), 1);
    QDesktopServices::unsetUrlHandler(QLatin1String("file"));
}

void tst_SystemEditor::failureMessage()
{
    // Without a handler and without a desktop (offscreen), opening fails.
    QDesktopServices::unsetUrlHandler(QLatin1String("file"));
    QString error;
    // Whether opening fails depends on the machine. A desktop that accepts the URL makes the case
    // meaningless, so it is skipped rather than failed.
    if (systemEditor()->launchEditor(QLatin1String("/abs/none.txt"), &error))
        QSKIP("this machine's desktop opened the file");
    QCOMPARE(error, QLatin1String("Could not open url file:///abs/none.txt."));
    // The error pointer is optional: with null, the failure shows in the return value alone.
    QVERIFY(!systemEditor()->launchEditor(QLatin1String("/abs/none.txt"), nullptr));
}

void tst_SystemEditor::openExternalEditorByIdReportsFailure()
{
    // An id that no external editor has fails without a word.
    QVERIFY(!EditorManager::openExternalEditor(QLatin1String("/abs/x"), Id("No.Such.Editor")));
    QVERIFY(!QApplication::activeModalWidget());

    QDesktopServices::unsetUrlHandler(QLatin1String("file"));
    QString title;
    QString text;
    // Set up before the call, because the message box is modal and openExternalEditor() does not
    // return until it is closed. Title and text are copied out here, while the box still exists.
    TestKit::ModalDialogAnswerer *answerer = TestKit::answerNextModalDialog([&](QWidget *w) {
        auto box = qobject_cast<QMessageBox *>(w);
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        QCOMPARE(box->icon(), QMessageBox::Critical);
        box->accept();
    });
    const bool ok = EditorManager::openExternalEditor(
        QLatin1String("/abs/none.txt"), Id("CorePlugin.OpenWithSystemEditor"));
    if (ok)
        QSKIP("this machine's desktop opened the file");
    QVERIFY(answerer->hasAnswered());
    QCOMPARE(title, QLatin1String("Opening File"));
    QCOMPARE(text, QLatin1String("Could not open url file:///abs/none.txt."));
}

QTEST_MAIN(tst_SystemEditor)

#include "tst_systemeditor.moc"
