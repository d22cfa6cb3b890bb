// An auto-save copy that cannot be written, in the running program: a file that did not decode
// in its encoding is never written back in it, not even as its copy. The user hears of it once,
// with the name of the file that did not decode, not at every auto-save pass.

#include <veltranixprocess.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

using TestKit::VeltranixProcess;
using TestKit::WidgetLocator;

class tst_AutoSaveFailure : public QObject
{
    Q_OBJECT

private slots:
    void undecodableFileIsReportedOnce();
};

void tst_AutoSaveFailure::undecodableFileIsReportedOnce()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Latin-1 bytes, read as UTF-8 (the default encoding).
    const QString fileName = dir.filePath("latin1.vxt");
    {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("caf\xe9\n");
    }
    VeltranixProcess app;
    app.setEnvironmentValue("VX_EXTRA_PLUGIN_PATHS", VX_TEST_AUTOSAVE_PLUGIN_DIR);
    app.setEnvironmentValue("VX_TEST_AUTOSAVE_PERIOD_MS", "200");
    QVERIFY2(app.start({ fileName }), qPrintable(app.errorString()));
    const WidgetLocator edit = WidgetLocator::mainWindow().named("AutoSaveTestPlugin.Edit");
    QTRY_VERIFY(app.exists(edit));
    QVERIFY2(app.setFocus(edit), qPrintable(app.errorString()));
    QVERIFY2(app.pressKeys("Ctrl+End"), qPrintable(app.errorString()));
    QVERIFY2(app.typeText("more"), qPrintable(app.errorString()));

    QVERIFY2(app.waitForModalDialog("File Error"), qPrintable(app.errorString()));
    // The reason follows the name of the file it is about.
    QCOMPARE(app.modalDialog().value("text").toString(),
        QString("%1: The file %1 could not be decoded as UTF-8. Saving it in that encoding would "
                "destroy the undecodable parts; choose another encoding first.")
            .arg(QDir::toNativeSeparators(fileName)));
    QVERIFY2(app.answerDialog("Ok"), qPrintable(app.errorString()));
    QTRY_VERIFY(!app.hasModalDialog());

    // Many passes later, still the one report; and no copy that would lose the bytes.
    QVERIFY2(app.setFocus(edit), qPrintable(app.errorString()));
    QVERIFY2(app.typeText(" text"), qPrintable(app.errorString()));
    QTest::qWait(1500);
    QVERIFY2(!app.hasModalDialog(),
        qPrintable(QJsonDocument(app.modalDialog()).toJson(QJsonDocument::Compact)));
    QVERIFY(!QFile::exists(fileName + ".autosave"));

    QVERIFY2(app.closeMainWindow(), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("Save Changes"), qPrintable(app.errorString()));
    QVERIFY2(app.answerDialog("Do not Save"), qPrintable(app.errorString()));
    QCOMPARE(app.waitForExit(), 0);
}

QTEST_MAIN(tst_AutoSaveFailure)

#include "tst_autosavefailure.moc"
