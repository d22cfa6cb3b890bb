// The Android plugin in the real program: it loads after the core, is listed with its version
// and state, and leaves the user's Android settings as they were.

#include <veltranixprocess.h>

#include <QSettings>
#include <QtTest>

using TestKit::VeltranixProcess;
using TestKit::WidgetLocator;

// These tests run the real executable as a separate process, drive it through its command line,
// menus, keys and settings file, and judge it by exit codes, output, widget texts and stored
// values. The test class has no members and each test makes its own VeltranixProcess, so no state
// passes between them. Two tests start the program and must bring it to an end themselves before
// they can read its exit code.
class tst_AndroidEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void versionListsAndroid();
    void aboutPluginsShowsAndroidRunning();
    void storedSettingsSurviveARun();
};

void tst_AndroidEndToEnd::versionListsAndroid()
{
    VeltranixProcess app;
    QCOMPARE(app.run({ "-version" }), 0);
    const QString out = app.standardOutput();
    // Matching the line breaks on both sides makes the entry fill its whole line, so "Android
    // 2.5.811" or text after the number does not match.
    QVERIFY2(out.contains(QRegularExpression("\\n\\s*Android\\s+2\\.5\\.81\\n")), qPrintable(out));
}

void tst_AndroidEndToEnd::aboutPluginsShowsAndroidRunning()
{
    VeltranixProcess app;
    QVERIFY2(app.start(), qPrintable(app.errorString()));
    QVERIFY2(!app.standardError().contains("failed to load"), qPrintable(app.standardError()));

    QVERIFY2(app.triggerMenu("Help/About Plugins..."), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog(), qPrintable(app.errorString()));
    QJsonArray columns;
    for (const QJsonValue &row : app.itemTexts(WidgetLocator::modalDialog().ofClass("QTreeView"))) {
        const QJsonObject object = row.toObject();
        // A row's path ends with its own name, so the plugin is found under whatever parent it is
        // grouped. If no row matches, columns stays empty and the check below stops the test
        // before columns.at(2) is reached.
        if (object.value("path").toArray().last().toString() == "Android")
            columns = object.value("columns").toArray();
    }
    QVERIFY2(!columns.isEmpty(), qPrintable(app.errorString()));
    // Name, Load, Version, State, Location
    QCOMPARE(columns.at(2).toString(), QString("2.5.81"));
    QCOMPARE(columns.at(3).toString(), QString("Running"));
    QVERIFY2(app.answerDialog("Close"), qPrintable(app.errorString()));
    QTRY_VERIFY(!app.hasModalDialog());

    for (const QString &warning : app.loggedWarnings())
        QVERIFY2(!warning.contains("Android", Qt::CaseInsensitive), qPrintable(warning));
    QVERIFY(app.closeMainWindow());
    QCOMPARE(app.waitForExit(), 0);
}

void tst_AndroidEndToEnd::storedSettingsSurviveARun()
{
    VeltranixProcess app;
    {
        // The inner block matters: QSettings writes its pending changes when destroyed, so the
        // file is complete before the program starts.
        QSettings settings(app.userSettingsFile(), QSettings::IniFormat);
        settings.setValue("AndroidConfigurations/SDKLocation", "/opt/android-sdk");
        settings.setValue("AndroidConfigurations/NDKToolchainVersion", "4.6");
        settings.setValue("AndroidConfigurations/PartitionSize", 2048);
    }
    QVERIFY2(app.start(), qPrintable(app.errorString()));
    QVERIFY(app.pressKeys("Ctrl+Q"));
    QCOMPARE(app.waitForExit(), 0);
    // The program saved its own settings into the same file, and left the Android ones alone.
    QVERIFY(app.settingsValue("MainWindow/WindowGeometry").isValid());
    QCOMPARE(app.settingsValue("AndroidConfigurations/SDKLocation").toString(),
        QString("/opt/android-sdk"));
    QCOMPARE(app.settingsValue("AndroidConfigurations/NDKToolchainVersion").toString(),
        QString("4.6"));
    QCOMPARE(app.settingsValue("AndroidConfigurations/PartitionSize").toInt(), 2048);
    QVERIFY(!app.settingsValue("AndroidConfigurations/ChangeTimeStamp").isValid());
}

QTEST_MAIN(tst_AndroidEndToEnd)
#include "tst_androidendtoend.moc"
