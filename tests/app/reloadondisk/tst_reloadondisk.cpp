// In the running program, a file that another program changes on disk is reloaded after the
// user agreed, or silently once the "General" page says so; an own save is no outside change.

#include <veltranixprocess.h>

#include <QDateTime>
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

} // namespace

class tst_ReloadOnDisk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void askedBeforeReloading();
    void reloadedSilentlyWhenSetSo();

private:
    QString editorText(VeltranixProcess &app)
    {
        return app.property(WidgetLocator::mainWindow().named("TestEditorPlugin.Edit"), "plainText")
            .toString();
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

QTEST_MAIN(tst_ReloadOnDisk)

#include "tst_reloadondisk.moc"
