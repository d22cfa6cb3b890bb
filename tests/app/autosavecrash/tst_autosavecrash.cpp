// Auto-save in the running program: a modified document is copied to "<file>.autosave", by a
// test period and by the editor area's own timer at one minute; when the program is killed, or
// the session ends (SIGTERM, SIGHUP) with the document unsaved, the next start opens the copy in
// place of the file, and nothing typed is lost.

#include <veltranixprocess.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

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

bool writeFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Starts the program on the file and types after its text.
void startAndType(VeltranixProcess &app, const QString &fileName, const QString &text)
{
    app.setEnvironmentValue("VX_EXTRA_PLUGIN_PATHS", VX_TEST_AUTOSAVE_PLUGIN_DIR);
    QVERIFY2(app.start({ fileName }), qPrintable(app.errorString()));
    QTRY_VERIFY(app.exists(edit()));
    QVERIFY2(app.setFocus(edit()), qPrintable(app.errorString()));
    QVERIFY2(app.pressKeys("Ctrl+End"), qPrintable(app.errorString()));
    QVERIFY2(app.typeText(text), qPrintable(app.errorString()));
}

// A restart on the same settings opens the file with the edits and the restored notice.
void verifyRestored(VeltranixProcess &app, const QString &fileName, const QString &text)
{
    VeltranixProcess again(app.settingsPath());
    again.setEnvironmentValue("VX_EXTRA_PLUGIN_PATHS", VX_TEST_AUTOSAVE_PLUGIN_DIR);
    QVERIFY2(again.start({ fileName }), qPrintable(again.errorString()));
    QTRY_VERIFY(again.exists(edit()));
    QCOMPARE(again.property(edit(), "plainText").toString(), text);
    QTRY_VERIFY(restoredInfoShown(again));
    again.kill();
}

} // namespace

class tst_AutoSaveCrash : public QObject
{
    Q_OBJECT

private slots:
    void killedAfterAutoSaveLosesNothing();
    void realTimerAtOneMinute();
    void endOfSessionKeepsUnsavedEdits_data();
    void endOfSessionKeepsUnsavedEdits();
    void endOfSessionWhileSaveChangesBoxIsOpen();
    void emptyCopyIsNotOffered();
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
    verifyRestored(app, fileName, "Tick tock");
}

void tst_AutoSaveCrash::endOfSessionKeepsUnsavedEdits_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<bool>("olderCopy");
    QTest::newRow("SIGTERM") << int(SIGTERM) << false;
    QTest::newRow("SIGHUP") << int(SIGHUP) << false;
    QTest::newRow("SIGTERM after an auto-save pass") << int(SIGTERM) << true;
}

// A logout closes the IDE without questions; the edits typed since the last auto-save pass (or
// with no pass at all) must outlive it in the copy.
void tst_AutoSaveCrash::endOfSessionKeepsUnsavedEdits()
{
    QFETCH(int, signalNumber);
    QFETCH(bool, olderCopy);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fileName = dir.filePath("letter.vxa");
    const QString copy = fileName + ".autosave";
    QVERIFY(writeFile(fileName, "Dear reader"));

    VeltranixProcess app;
    if (olderCopy)
        app.setEnvironmentValue("VX_TEST_AUTOSAVE_PERIOD_MS", "100");
    startAndType(app, fileName, ", hello");
    if (QTest::currentTestFailed())
        return;
    if (olderCopy) {
        QTRY_COMPARE(contents(copy), QByteArray("Dear reader, hello"));
        QVERIFY2(app.typeText(" again"), qPrintable(app.errorString()));
    } else {
        QCOMPARE(app.property(edit(), "plainText").toString(), QString("Dear reader, hello"));
        QVERIFY(!QFile::exists(copy));
    }
    const QString typed = olderCopy ? "Dear reader, hello again" : "Dear reader, hello";
    // The text reached the editor before the signal is sent.
    QTRY_COMPARE(app.property(edit(), "plainText").toString(), typed);

    QVERIFY(::kill(pid_t(app.processId()), signalNumber) == 0);
    QCOMPARE(app.waitForExit(30000), 0);
    QCOMPARE(contents(copy), typed.toUtf8());
    QCOMPARE(contents(fileName), QByteArray("Dear reader"));

    verifyRestored(app, fileName, typed);
}

// File > Exit asks about the modified document; a logout now must not leave the IDE running
// (the session manager's next signal would kill it), and the edits stay in the copy.
void tst_AutoSaveCrash::endOfSessionWhileSaveChangesBoxIsOpen()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fileName = dir.filePath("letter.vxa");
    const QString copy = fileName + ".autosave";
    QVERIFY(writeFile(fileName, "Dear reader"));

    VeltranixProcess app;
    startAndType(app, fileName, ", bye");
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE(app.property(edit(), "plainText").toString(), QString("Dear reader, bye"));
    QVERIFY2(app.triggerMenu("File/Exit"), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("Save Changes"), qPrintable(app.errorString()));

    QVERIFY(::kill(pid_t(app.processId()), SIGTERM) == 0);
    QCOMPARE(app.waitForExit(30000), 0);
    QCOMPARE(contents(copy), QByteArray("Dear reader, bye"));
    QCOMPARE(contents(fileName), QByteArray("Dear reader"));

    verifyRestored(app, fileName, "Dear reader, bye");
}

// A copy written on a full disk is empty: the file's own text opens, not the empty copy.
void tst_AutoSaveCrash::emptyCopyIsNotOffered()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fileName = dir.filePath("letter.vxa");
    const QString copy = fileName + ".autosave";
    QVERIFY(writeFile(fileName, "Dear reader"));
    QVERIFY(writeFile(copy, QByteArray()));
    {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(
            QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    }

    VeltranixProcess app;
    app.setEnvironmentValue("VX_EXTRA_PLUGIN_PATHS", VX_TEST_AUTOSAVE_PLUGIN_DIR);
    QVERIFY2(app.start({ fileName }), qPrintable(app.errorString()));
    QTRY_VERIFY(app.exists(edit()));
    QCOMPARE(app.property(edit(), "plainText").toString(), QString("Dear reader"));
    QVERIFY(!restoredInfoShown(app));
    QCOMPARE(contents(fileName), QByteArray("Dear reader"));
    QVERIFY(app.closeMainWindow());
    QCOMPARE(app.waitForExit(), 0);
}

QTEST_MAIN(tst_AutoSaveCrash)
#include "tst_autosavecrash.moc"
