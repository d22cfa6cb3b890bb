// Auto-save in the running program: a modified document is copied to "<file>.autosave", by a
// test period and by the editor area's own timer at one minute; when the program is killed, the
// next start opens the copy in place of the file, and nothing typed is lost.

#include <veltranixprocess.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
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
    void realTimerAtOneMinute();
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

void tst_AutoSaveCrash::realTimerAtOneMinute()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fileName = dir.filePath("minute.vxa");
    const QString copy = fileName + ".autosave";
    {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Tick");
    }

    // No test period: the editor area's own timer, at the shortest interval the user can set.
    VeltranixProcess app;
    app.setEnvironmentValue("VX_EXTRA_PLUGIN_PATHS", VX_TEST_AUTOSAVE_PLUGIN_DIR);
    {
        QDir().mkpath(QFileInfo(app.userSettingsFile()).path());
        QSettings settings(app.userSettingsFile(), QSettings::IniFormat);
        settings.setValue("General/LastPreferenceCategory", "A.Core");
        settings.setValue("General/LastPreferencePage", "A.General");
    }
    QVERIFY2(app.start({fileName}), qPrintable(app.errorString()));
    QTRY_VERIFY(app.exists(edit()));
    QVERIFY2(app.triggerMenu("Tools/Options..."), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("Options"), qPrintable(app.errorString()));
    const WidgetLocator interval = WidgetLocator::modalDialog().named("autoSaveInterval");
    QTRY_VERIFY(app.exists(interval));
    QVERIFY2(app.setFocus(interval), qPrintable(app.errorString()));
    QVERIFY2(app.pressKeys("Ctrl+A"), qPrintable(app.errorString()));
    QVERIFY2(app.typeText("1"), qPrintable(app.errorString()));
    QCOMPARE(app.property(interval, "value").toInt(), 1);
    // Applying the page starts the minute afresh.
    QVERIFY2(app.answerDialog("Ok"), qPrintable(app.errorString()));
    QTRY_VERIFY(!app.hasModalDialog());
    QElapsedTimer sinceApplied;
    sinceApplied.start();

    QVERIFY2(app.setFocus(edit()), qPrintable(app.errorString()));
    QVERIFY2(app.pressKeys("Ctrl+End"), qPrintable(app.errorString()));
    QVERIFY2(app.typeText(" tock"), qPrintable(app.errorString()));
    QTRY_COMPARE_WITH_TIMEOUT(contents(copy), QByteArray("Tick tock"), 80000);
    QVERIFY2(sinceApplied.elapsed() > 50000, qPrintable(QString::number(sinceApplied.elapsed())));
    QCOMPARE(contents(fileName), QByteArray("Tick"));

    // kill -9, then the same file again.
    app.kill();
    QVERIFY(!app.isRunning());
    VeltranixProcess again(app.settingsPath());
    again.setEnvironmentValue("VX_EXTRA_PLUGIN_PATHS", VX_TEST_AUTOSAVE_PLUGIN_DIR);
    QVERIFY2(again.start({fileName}), qPrintable(again.errorString()));
    QTRY_VERIFY(again.exists(edit()));
    QCOMPARE(again.property(edit(), "plainText").toString(), QString("Tick tock"));
    QTRY_VERIFY(restoredInfoShown(again));
    again.kill();
}

QTEST_MAIN(tst_AutoSaveCrash)
#include "tst_autosavecrash.moc"
