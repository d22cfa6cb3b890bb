// Auto-save in the running program: a modified document is copied to "<file>.autosave"; when the
// program is killed, the next start opens the copy in place of the file, and nothing typed is
// lost.

#include <veltranixprocess.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using TestKit::VeltranixProcess;
using TestKit::WidgetLocator;

namespace {

QByteArray contents(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

WidgetLocator edit()
{
    return WidgetLocator::mainWindow().named("AutoSaveTestPlugin.Edit");
}

bool restoredInfoShown(VeltranixProcess &app)
{
    const QJsonArray labels = app.findWidgets(WidgetLocator::mainWindow().ofClass("QLabel"));
    for (const QJsonValue &label : labels) {
        if (label.toObject().value("text").toString().startsWith(
                "File was restored from auto-saved copy."))
            return true;
    }
    return false;
}

} // namespace

class tst_AutoSaveCrash : public QObject
{
    Q_OBJECT

private slots:
    void killedAfterAutoSaveLosesNothing();
};

void tst_AutoSaveCrash::killedAfterAutoSaveLosesNothing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fileName = dir.filePath("letter.vxa");
    const QString copy = fileName + ".autosave";
    {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Dear reader");
    }

    VeltranixProcess app;
    app.setEnvironmentValue("VX_EXTRA_PLUGIN_PATHS", VX_TEST_AUTOSAVE_PLUGIN_DIR);
    app.setEnvironmentValue("VX_TEST_AUTOSAVE_PERIOD_MS", "200");
    QVERIFY2(app.start({fileName}), qPrintable(app.errorString()));
    QTRY_VERIFY(app.exists(edit()));
    QVERIFY(!QFile::exists(copy));

    QVERIFY2(app.setFocus(edit()), qPrintable(app.errorString()));
    QVERIFY2(app.pressKeys("Ctrl+End"), qPrintable(app.errorString()));
    QVERIFY2(app.typeText(", hello"), qPrintable(app.errorString()));
    QTRY_COMPARE(contents(copy), QByteArray("Dear reader, hello"));
    QCOMPARE(contents(fileName), QByteArray("Dear reader"));

    app.kill();
    QVERIFY(!app.isRunning());
    QCOMPARE(contents(copy), QByteArray("Dear reader, hello"));

    // The next start opens the newer copy under the file's own name and says where it came from.
    VeltranixProcess again(app.settingsPath());
    again.setEnvironmentValue("VX_EXTRA_PLUGIN_PATHS", VX_TEST_AUTOSAVE_PLUGIN_DIR);
    QVERIFY2(again.start({fileName}), qPrintable(again.errorString()));
    QTRY_VERIFY(again.exists(edit()));
    QCOMPARE(again.property(edit(), "plainText").toString(), QString("Dear reader, hello"));
    QTRY_VERIFY(restoredInfoShown(again));
    QCOMPARE(contents(copy), QByteArray("Dear reader, hello"));
    QCOMPARE(contents(fileName), QByteArray("Dear reader"));

    again.kill();
}

QTEST_MAIN(tst_AutoSaveCrash)
#include "tst_autosavecrash.moc"
