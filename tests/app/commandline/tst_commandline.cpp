/*
 * Feeds argument lists to CommandLine and compares what it leaves in its public fields. parse() is
 * checked on its own first, for the host options it takes out and for a -settingspath without a
 * value. It is then used as the step before splitRemaining(), which sorts the leftovers into
 * plugin options, files and unknown options. A test function with a _data() partner runs once per
 * row of that table, so a new case is a new row.
 */
#include "commandline.h"

#include <QtTest>

class tst_CommandLine : public QObject
{
    Q_OBJECT

private slots:
    void hostOptions_data();
    void hostOptions();
    void missingSettingsPath_data();
    void missingSettingsPath();
    void pluginOptionsAndFiles_data();
    void pluginOptionsAndFiles();
};

void tst_CommandLine::hostOptions_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("help");
    QTest::addColumn<bool>("version");
    QTest::addColumn<QString>("settingsPath");
    QTest::addColumn<QStringList>("remaining");

    QTest::newRow("nothing") << QStringList() << false << false << QString() << QStringList();
    QTest::newRow("help") << QStringList { "-help" } << true << false << QString() << QStringList();
    QTest::newRow("version") << QStringList { "-version" } << false << true << QString()
                             << QStringList();
    // Only the host option and its value are taken out, and the other arguments keep their order:
    // five go in, "-color red a.txt" stays. That red belongs to -color is for splitRemaining() to
    // find out.
    QTest::newRow("settings path and the rest")
        << QStringList { "-color", "red", "-settingspath", "/tmp/s", "a.txt" } << false << false
        << "/tmp/s" << QStringList { "-color", "red", "a.txt" };
    // The "--" itself has to stay in remaining, since splitRemaining() needs it to tell that
    // "-version" is a file name.
    QTest::newRow("host options after -- are files") << QStringList { "--",
        "-version" } << false << false << QString() << QStringList { "--", "-version" };
}

void tst_CommandLine::hostOptions()
{
    QFETCH(QStringList, args);
    QFETCH(bool, help);
    QFETCH(bool, version);
    QFETCH(QString, settingsPath);
    QFETCH(QStringList, remaining);

    CommandLine cl;
    QString error;
    QVERIFY2(cl.parse(args, &error), qPrintable(error));
    QCOMPARE(cl.helpRequested, help);
    QCOMPARE(cl.versionRequested, version);
    QCOMPARE(cl.settingsPath, settingsPath);
    QCOMPARE(cl.remaining, remaining);
}

void tst_CommandLine::missingSettingsPath_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("last") << QStringList { "a.txt", "-settingspath" };
    // An empty value counts as a missing one, although an argument does follow the option.
    QTest::newRow("empty") << QStringList { "-settingspath", "" };
}

void tst_CommandLine::missingSettingsPath()
{
    QFETCH(QStringList, args);
    CommandLine cl;
    QString error;
    QVERIFY(!cl.parse(args, &error));
    QVERIFY2(error.contains("-settingspath"), qPrintable(error));
}

void tst_CommandLine::pluginOptionsAndFiles_data()
{
    QTest::addColumn<QStringList>("remaining");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("unknown");

    const QStringList none;
    QTest::newRow("value of a known option is not a file")
        << QStringList { "-color", "red", "main.cpp" } << QStringList { "-color", "red" }
        << QStringList { "main.cpp" } << none;
    // -presentationMode takes no value, so b.txt behind it stays a file.
    QTest::newRow("switch") << QStringList { "a.txt", "-presentationMode", "b.txt" }
                            << QStringList { "-presentationMode" }
                            << QStringList { "a.txt", "b.txt" } << none;
    // A file named "-notes.txt" must not vanish: the user is told, and "./-notes.txt" opens it.
    QTest::newRow("unknown option") << QStringList { "-notes.txt", "x.txt" } << none
                                    << QStringList { "x.txt" } << QStringList { "-notes.txt" };
    QTest::newRow("name with a path is a file")
        << QStringList { "./-notes.txt" } << none << QStringList { "./-notes.txt" } << none;
    // With nothing left to take as its value, -color is still passed on as an option and not
    // reported as unknown.
    QTest::newRow("-color at the end")
        << QStringList { "-color" } << QStringList { "-color" } << QStringList() << none;
    // The "--" is dropped here, and -color behind it is a file although it is a known option.
    QTest::newRow("after -- everything is a file")
        << QStringList { "--", "-color", "red" } << none << QStringList { "-color", "red" } << none;
    QTest::newRow("lone dash is a file")
        << QStringList { "-" } << none << QStringList { "-" } << none;
}

void tst_CommandLine::pluginOptionsAndFiles()
{
    QFETCH(QStringList, remaining);
    QFETCH(QStringList, options);
    QFETCH(QStringList, files);

    QFETCH(QStringList, unknown);

    CommandLine cl;
    // The rows hold no host option, so parse() has to succeed and leave them unchanged for
    // splitRemaining().
    QVERIFY(cl.parse(remaining, nullptr));
    // The first set names the known options, the second those of them that take a value.
    cl.splitRemaining(QSet<QString> { "-color", "-presentationMode" }, QSet<QString> { "-color" });
    QCOMPARE(cl.pluginOptions, options);
    QCOMPARE(cl.files, files);
    QCOMPARE(cl.unknownOptions, unknown);
}

QTEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_commandline.moc"
