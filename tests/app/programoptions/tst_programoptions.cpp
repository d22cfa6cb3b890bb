// The real program's own options and those of its real plugins, as a user types them.

#include <veltranixprocess.h>

#include <QRegularExpression>
#include <QtTest>

using TestKit::VeltranixProcess;
using TestKit::WidgetLocator;

// Each test launches its own VeltranixProcess, and the class has no fields, so no state passes
// from one test to the next. The two listing tests use run(), compare its result with 0 and then
// read the captured output. The other two use start() and act on the live window. Most checks hand
// that output or errorString() to QVERIFY2, so a failure shows what the program said.
class tst_ProgramOptions : public QObject
{
    Q_OBJECT

private slots:
    void versionListsTheRealPlugins();
    void helpListsThePluginOptions();
    void settingsPathKeepsTheSettingsThere();
    void presentationModeShowsPressedKeys();
};

void tst_ProgramOptions::versionListsTheRealPlugins()
{
    VeltranixProcess app;
    QCOMPARE(app.run({ "-version" }), 0);
    const QString out = app.standardOutput();
    // The version is spelled out here and again in the pattern below, so both must change
    // together.
    QVERIFY2(out.startsWith("Veltranix 2.5.81\n"), qPrintable(out));
    // The escaped dots and both line breaks pin the whole line, while the padding may vary: "
    // Core   2.5.81" matches, "  Core   2.5.810" does not.
    QVERIFY2(out.contains(QRegularExpression("\\n  Core\\s+2\\.5\\.81\\n")), qPrintable(out));
    // Nothing was started for it: no settings were written.
    QVERIFY(!QFile::exists(app.userSettingsFile()));
}

void tst_ProgramOptions::helpListsThePluginOptions()
{
    VeltranixProcess app;
    QCOMPARE(app.run({ "-help" }), 0);
    const QString out = app.standardOutput();
    QVERIFY2(out.startsWith("Usage: veltranix [options] [files]"), qPrintable(out));
    QVERIFY2(out.contains("-settingspath DIR"), qPrintable(out));
    QVERIFY2(out.contains("Options of the plugin Core:"), qPrintable(out));
    QVERIFY2(out.contains(QRegularExpression("-color color\\s+Override the selected UI color")),
        qPrintable(out));
    QVERIFY2(out.contains(QRegularExpression(
                 "-presentationMode\\s+Enable presentation mode with pop-ups for key combos")),
        qPrintable(out));
}

void tst_ProgramOptions::settingsPathKeepsTheSettingsThere()
{
    VeltranixProcess app;
    QVERIFY2(app.start(), qPrintable(app.errorString()));
    QVERIFY(app.closeMainWindow());
    // Settings are looked at only after the process has ended, so whatever it writes while closing
    // is included.
    QCOMPARE(app.waitForExit(), 0);
    QVERIFY2(QFile::exists(app.userSettingsFile()), qPrintable(app.userSettingsFile()));
    QVERIFY(app.settingsValue("MainWindow/WindowGeometry").isValid());
}

void tst_ProgramOptions::presentationModeShowsPressedKeys()
{
    VeltranixProcess app;
    QVERIFY2(app.start({ "-presentationMode" }), qPrintable(app.errorString()));
    QVERIFY(app.pressKeys("Ctrl+Shift+F11"));
    // Full screen proves that the key combination reached the program, so a missing pop-up below
    // cannot be blamed on a lost key press.
    QTRY_VERIFY(app.describe(WidgetLocator::mainWindow()).value("fullScreen").toBool());
    const WidgetLocator popup
        = WidgetLocator::anyWindow().ofClass("QLabel").withText("Ctrl+Shift+F11");
    QTRY_VERIFY2(app.exists(popup), qPrintable(app.errorString()));
    // It goes by itself after a while.
    QTRY_VERIFY_WITH_TIMEOUT(!app.exists(popup), 5000);

    // Without the option no key is shown.
    VeltranixProcess plain;
    QVERIFY2(plain.start(), qPrintable(plain.errorString()));
    QVERIFY(plain.pressKeys("Ctrl+Shift+F11"));
    // Waiting for full screen first matters here: checked earlier, the pop-up could be absent
    // merely because the keys were not handled yet.
    QTRY_VERIFY(plain.describe(WidgetLocator::mainWindow()).value("fullScreen").toBool());
    QVERIFY(!plain.exists(WidgetLocator::anyWindow().ofClass("QLabel").withText("Ctrl+Shift+F11")));
}

QTEST_MAIN(tst_ProgramOptions)
#include "tst_programoptions.moc"
