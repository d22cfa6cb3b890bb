// Splitting a command line into words as a POSIX shell does, without one: the words /bin/sh
// would pass to the program, for ordinary values and for values meant to make a shell do more.

#include <utils/stringutils.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class tst_ShellWords : public QObject
{
    Q_OBJECT

private slots:
    void splitShellWords_data();
    void splitShellWords();
    void splitShellWordsAsTheShellDoes_data() { splitShellWords_data(); }
    void splitShellWordsAsTheShellDoes();
    void splitShellWordsRefuses_data();
    void splitShellWordsRefuses();
};

void tst_ShellWords::splitShellWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");

    // Ordinary values.
    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("blanks only") << " \t\n " << QStringList();
    QTest::newRow("one word") << "xterm" << QStringList { "xterm" };
    QTest::newRow("arguments") << "xterm -e" << QStringList { "xterm", "-e" };
    QTest::newRow("runs of blanks") << "  a \t b\n\nc  " << QStringList { "a", "b", "c" };
    QTest::newRow("single-quoted program") << "'/opt/my term' -a"
                                           << QStringList { "/opt/my term", "-a" };
    QTest::newRow("double-quoted argument") << "myterm --title \"a b\" -x"
                                            << QStringList { "myterm", "--title", "a b", "-x" };
    QTest::newRow("escaped blank") << "/opt/my\\ term -a" << QStringList { "/opt/my term", "-a" };
    QTest::newRow("quotes join with their neighbours") << "a'b c'd\"e f\"g"
                                                       << QStringList { "ab cde fg" };
    QTest::newRow("empty quotes are empty words") << "a '' \"\" b"
                                                  << QStringList { "a", "", "", "b" };
    QTest::newRow("quote inside other quotes") << "\"it's\" 'say \"hi\"'"
                                               << QStringList { "it's", "say \"hi\"" };
    QTest::newRow("single quote in a single-quoted word") << "'it'\\''s'"
                                                          << QStringList { "it's" };
    QTest::newRow("not ASCII") << "'/opt/térm ü' -ä" << QStringList { "/opt/térm ü", "-ä" };

    // Backslashes.
    QTest::newRow("backslash takes the next character") << "a\\'b \\\"c \\\\d"
                                                         << QStringList { "a'b", "\"c", "\\d" };
    QTest::newRow("backslash in single quotes stays") << "'a\\b' 'c\\'"
                                                      << QStringList { "a\\b", "c\\" };
    QTest::newRow("backslash in double quotes escapes few") << "\"a\\\"b \\\\ \\$x \\` \\q\""
                                                            << QStringList { "a\"b \\ $x ` \\q" };
    QTest::newRow("backslash at the end stays") << "xterm a\\" << QStringList { "xterm", "a\\" };
    QTest::newRow("backslash newline joins lines") << "ab\\\ncd \\\n ef \"g\\\nh\""
                                                   << QStringList { "abcd", "ef", "gh" };

    // Values that would make a shell do more: here they are words of the one command.
    QTest::newRow("command separator") << "xterm; rm -rf ~"
                                       << QStringList { "xterm;", "rm", "-rf", "~" };
    QTest::newRow("operators") << "a|b&&c>d<e&" << QStringList { "a|b&&c>d<e&" };
    QTest::newRow("substitutions") << "xterm $(id) `id` ${HOME} $HOME"
                                   << QStringList { "xterm", "$(id)", "`id`", "${HOME}", "$HOME" };
    QTest::newRow("substitution in double quotes") << "xterm \"$(id)\""
                                                   << QStringList { "xterm", "$(id)" };
    QTest::newRow("patterns and comments") << "xterm * ?x [ab] #c"
                                           << QStringList { "xterm", "*", "?x", "[ab]", "#c" };
    QTest::newRow("parentheses and braces") << "(xterm) {a,b}"
                                            << QStringList { "(xterm)", "{a,b}" };
}

void tst_ShellWords::splitShellWords()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QStringList split { "left over" };
    QString error;
    QVERIFY2(Utils::splitShellWords(text, &split, &error), qPrintable(error));
    QCOMPARE(split, words);
}

// The shell's own reading of the quoting, for the rows whose words it leaves alone (it would
// expand the others): each word printed on a line of its own by printf.
void tst_ShellWords::splitShellWordsAsTheShellDoes()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    // An unescaped newline ends the shell's command.
    static const QRegularExpression expands(QStringLiteral("[$`~*?\\[;|&<>(){#]|(^|[^\\\\])\n"));
    if (text.contains(expands) || words.isEmpty())
        return; // the shell would expand, run or comment out parts of it
    QProcess shell;
    shell.start(QStringLiteral("/bin/sh"),
        { QStringLiteral("-c"), QStringLiteral("printf '[%s]\\n' ") + text });
    QVERIFY(shell.waitForFinished());
    QCOMPARE(shell.exitCode(), 0);
    QStringList printed;
    for (const QString &line : QString::fromUtf8(shell.readAllStandardOutput()).split('\n',
             Qt::SkipEmptyParts)) {
        printed << line;
    }
    // printf wraps each word in brackets: words holding a newline span several lines.
    const QString joined = printed.join('\n');
    QStringList expected;
    for (const QString &word : qAsConst(words))
        expected << '[' + word + ']';
    QCOMPARE(joined, expected.join('\n'));
}

void tst_ShellWords::splitShellWordsRefuses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::newRow("open single quote") << "'/opt/my term -a" << "A single quote is not closed.";
    QTest::newRow("open double quote") << "xterm \"a" << "A double quote is not closed.";
    QTest::newRow("escaped closing quote") << "xterm \"a\\\"" << "A double quote is not closed.";
    QTest::newRow("backslash cannot escape in single quotes") << "'a\\'b'"
                                                               << "A single quote is not closed.";
}

void tst_ShellWords::splitShellWordsRefuses()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    QStringList words { "left over" };
    QString errorString;
    QVERIFY(!Utils::splitShellWords(text, &words, &errorString));
    QCOMPARE(words, QStringList());
    QCOMPARE(errorString, error);
    // The shell refuses them too.
    QProcess shell;
    shell.start(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), QStringLiteral("printf %s ") + text });
    QVERIFY(shell.waitForFinished());
    QVERIFY(shell.exitCode() != 0);
}

QTEST_GUILESS_MAIN(tst_ShellWords)
#include "tst_shellwords.moc"
