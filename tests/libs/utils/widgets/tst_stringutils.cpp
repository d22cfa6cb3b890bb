/*
 * Checks how a common prefix of several strings is found and how a path below the home directory
 * is shortened with a tilde. The path rows are built from QDir::homePath(), so they hold for
 * whichever user runs them. The last test changes the host system that HostOsInfo reports for the
 * whole process and has to undo that itself.
 */
#include <utils/hostosinfo.h>
#include <utils/stringutils.h>

#include <QDir>
#include <QtTest>

using namespace Utils;

class tst_StringUtils : public QObject
{
    Q_OBJECT

private slots:
    void commonPrefix_data();
    void commonPrefix();
    void withTildeHomePath_data();
    void withTildeHomePath();
    void noTildeOnWindows();
};

void tst_StringUtils::commonPrefix_data()
{
    QTest::addColumn<QStringList>("strings");
    QTest::addColumn<QString>("prefix");

    QTest::newRow("empty list") << QStringList() << QString();
    QTest::newRow("one string") << QStringList { "alone" } << "alone";
    // The first two strings share "Debug " with the space; the third cuts the prefix back to
    // "Debug".
    QTest::newRow("shared start") << QStringList { "Debug build", "Debug run", "Debugger" }
                                  << "Debug";
    QTest::newRow("nothing shared") << QStringList { "abc", "xbc" } << QString();
    QTest::newRow("one is prefix of other") << QStringList { "release", "rel" } << "rel";
    QTest::newRow("shorter later") << QStringList { "abcdef", "abcxyz", "ab" } << "ab";
    QTest::newRow("identical") << QStringList { "same", "same" } << "same";
    QTest::newRow("with empty string") << QStringList { "abc", "" } << QString();
    QTest::newRow("case matters") << QStringList { "Qt", "qt" } << QString();
    QTest::newRow("non-ASCII") << QStringList { "Größe A", "Größe B" } << "Größe ";
}

void tst_StringUtils::commonPrefix()
{
    QFETCH(QStringList, strings);
    QFETCH(QString, prefix);
    QCOMPARE(Utils::commonPrefix(strings), prefix);
}

void tst_StringUtils::withTildeHomePath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    const QString home = QDir::homePath();
    QTest::newRow("home itself") << home << "~";
    QTest::newRow("below home") << home + "/src/main.cpp"
                                << "~/src/main.cpp";
    QTest::newRow("home with slash") << home + "/"
                                     << "~/";
    // As plain text this path starts with the home directory, but it lies beside it, so a match
    // must end at a slash or at the end of the path.
    QTest::newRow("sibling with longer name") << home + "2/file.txt" << home + "2/file.txt";
    QTest::newRow("elsewhere") << "/usr/share/doc"
                               << "/usr/share/doc";
    QTest::newRow("relative") << "src/main.cpp"
                              << "src/main.cpp";
    QTest::newRow("empty") << QString() << QString();
}

void tst_StringUtils::withTildeHomePath()
{
    // With "/" as home, the rows would contain paths such as "//src/main.cpp", and
    // "/usr/share/doc" would lie below home.
    if (QDir::homePath() == "/")
        QSKIP("the home directory is the root directory");
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(Utils::withTildeHomePath(path), expected);
}

void tst_StringUtils::noTildeOnWindows()
{
    HostOsInfo::setOverrideHostOs(HostOsInfo::HostOsWindows);
    const QString path = QDir::homePath() + "/file.txt";
    const QString result = Utils::withTildeHomePath(path);
    // The reset comes before QCOMPARE, which leaves the function on failure and would otherwise
    // keep the override for later code.
    HostOsInfo::resetHostOs();
    QCOMPARE(result, path);
}

QTEST_GUILESS_MAIN(tst_StringUtils)
#include "tst_stringutils.moc"
