// The Java compiler's messages in Ant's output become compile tasks; everything else is handed
// on to the next parser unchanged.

#include <android/javaparser.h>
#include <buildora/task.h>

#include <QSignalSpy>
#include <QtTest>

using Android::Internal::JavaParser;
using Buildora::Task;

// Catches what a parser hands on.
class CollectingParser : public Buildora::IOutputParser
{
public:
    // The prefix records which of the two entry points received the line, so a test can tell the
    // streams apart afterwards.
    void stdOutput(const QString &line) override { lines.append(QLatin1String("out:") + line); }
    void stdError(const QString &line) override { lines.append(QLatin1String("err:") + line); }
    QStringList lines;
};

// Both tests build a new parser for every data row, feed the same line through both streams and
// count the addTask signals. A line either becomes a task and is swallowed, or yields no task and
// reaches the next parser.
class tst_JavaParser : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void unmatchedLinesAreHandedOn_data();
    void unmatchedLinesAreHandedOn();
};

void tst_JavaParser::parse_data()
{
    QTest::addColumn<QStringList>("projectFiles");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("lineNumber");
    QTest::addColumn<QString>("description");

    const QStringList none;
    // The blanks around the message are dropped: "error: ';' expected   " becomes a description
    // without the trailing ones, and the path ends before ":12:".
    QTest::newRow("error") << none
                           << QString::fromLatin1(
                                  "    [javac] src/org/demo/Main.java:12: error: ';' expected   ")
                           << "src/org/demo/Main.java" << 12 << "error: ';' expected";
    QTest::newRow("a warning is an error task too")
        << none << QString::fromLatin1("[javac] A.java:3: warning: [deprecation] old() in A")
        << "A.java" << 3 << "warning: [deprecation] old() in A";
    // 99999999999 does not fit into an int, whose largest value is 2147483647. The line still
    // becomes a task, with -1 as its line number.
    QTest::newRow("line number too large")
        << none << QString::fromLatin1("[javac] A.java:99999999999: error: x") << "A.java" << -1
        << "error: x";
    // The relative path is matched against the end of each project file. The first entry ends in
    // "/other/Main.java" and does not fit, the second and third both do, and the second is taken
    // because it comes earlier.
    QTest::newRow("full path from the project files, first match wins")
        << QStringList({ "/home/u/other/Main.java", "/home/u/demo/src/org/Main.java",
               "/home/u/copy/src/org/Main.java" })
        << QString::fromLatin1("[javac] src/org/Main.java:7: error: cannot find symbol")
        << "/home/u/demo/src/org/Main.java" << 7 << "error: cannot find symbol";
    // The same project file as above is not found here, because "src\org\Main.java" is compared
    // with its backslashes. The path is then reported as it came.
    QTest::newRow("other separators stay as written")
        << QStringList({ "/home/u/demo/src/org/Main.java" })
        << QString::fromLatin1("[javac] src\\org\\Main.java:7: error: e") << "src\\org\\Main.java"
        << 7 << "error: e";
    QTest::newRow("the last marker and the last path that is followed by a line number")
        << none << QString::fromLatin1("[javac] [javac] a/B.java:1: see C.java:2: error: twice")
        << "a/B.java:1: see C.java" << 2 << "error: twice";
}

void tst_JavaParser::parse()
{
    QFETCH(QStringList, projectFiles);
    QFETCH(QString, line);

    JavaParser parser;
    auto next = new CollectingParser;
    parser.appendOutputParser(next);
    parser.setProjectFiles(projectFiles);
    QSignalSpy tasks(&parser, &Buildora::IOutputParser::addTask);

    // The same line goes in once per stream, which is why exactly two equal tasks are expected
    // below.
    parser.stdError(line);
    parser.stdOutput(line);

    QCOMPARE(tasks.count(), 2);
    for (const QList<QVariant> &arguments : qAsConst(tasks)) {
        const Task task = arguments.first().value<Task>();
        QCOMPARE(int(task.type), 1);
        QTEST(task.file, "file");
        QTEST(task.line, "lineNumber");
        QTEST(task.description, "description");
        QCOMPARE(task.category, Core::Id("Task.Category.Compile"));
    }
    // A line that became a task must not also travel down the chain, or it would be handled twice.
    QVERIFY2(next->lines.isEmpty(), qPrintable(next->lines.join(QLatin1Char('\n'))));
}

void tst_JavaParser::unmatchedLinesAreHandedOn_data()
{
    QTest::addColumn<QString>("line");
    // The marker alone is not enough: a path ending in .java and a line number have to follow it.
    QTest::newRow("ant summary") << QString::fromLatin1("    [javac] 1 error");
    QTest::newRow("no line number") << QString::fromLatin1("[javac] A.java: error: x");
    QTest::newRow("no marker") << QString::fromLatin1("A.java:3: error: x");
    QTest::newRow("marker without blank") << QString::fromLatin1("[javac]A.java:3: error: x");
    QTest::newRow("other language") << QString::fromLatin1("[javac] main.cpp:3: error: x");
    QTest::newRow("the marker is case-sensitive")
        << QString::fromLatin1("[JAVAC] A.java:3: error: x");
}

void tst_JavaParser::unmatchedLinesAreHandedOn()
{
    QFETCH(QString, line);
    JavaParser parser;
    auto next = new CollectingParser;
    parser.appendOutputParser(next);
    QSignalSpy tasks(&parser, &Buildora::IOutputParser::addTask);

    parser.stdOutput(line);
    parser.stdError(line);

    // Without this check a line could be handed on and produce a task as well.
    QCOMPARE(tasks.count(), 0);
    // Both streams reach the next parser as error output: stdOutput goes through stdError.
    QCOMPARE(next->lines, QStringList({ "err:" + line, "err:" + line }));
}

QTEST_GUILESS_MAIN(tst_JavaParser)

#include "tst_javaparser.moc"
