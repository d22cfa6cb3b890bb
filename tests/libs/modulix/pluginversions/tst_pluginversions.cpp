// Which plugin versions are valid and how two of them compare: "major[.minor[.patch]][_build]".
// Each answer is also checked against the pattern that describes the form, read by a regular
// expression as the loader once did, so that reading the versions by hand changes no answer.

#include <modulix/pluginspec.h>

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

using Modulix::PluginSpec;

// Compiled on the first call and shared by the later ones, which matters with the 20000 random
// texts. Groups 1 to 4 are major, minor, patch and build, the order in which referenceCompare()
// walks them.
static const QRegularExpression &referencePattern()
{
    // Without the multiline option, "$" matches at the end and also just before one final newline:
    // "2.5\n" is valid, "2.5\n\n" is not. The class [0-9] admits ASCII digits alone. In "2_3" the
    // two dotted groups are skipped and 3 lands in group 4.
    static const QRegularExpression re(
        QStringLiteral("^([0-9]+)(?:[.]([0-9]+))?(?:[.]([0-9]+))?(?:_([0-9]+))?$"));
    return re;
}

// Yields -1, 0 or 1. A 0 means "equal" or "at least one is invalid", so a caller that must tell
// these apart has to test validity first.
static int referenceCompare(const QString &version1, const QString &version2)
{
    const QRegularExpressionMatch m1 = referencePattern().match(version1);
    const QRegularExpressionMatch m2 = referencePattern().match(version2);
    if (!m1.hasMatch() || !m2.hasMatch())
        return 0;
    // The most significant part comes first and the first difference decides: for "2.6" and
    // "2.5.99" the loop returns 1 at i = 2, before it reaches the patch.
    for (int i = 1; i <= 4; ++i) {
        // A group that took no part gives a null string, and toInt() turns that into 0, as it does
        // a number too large for int. So "2.5" equals "2.5.0_0", and "99999999999.1" equals "0.1".
        const int n1 = m1.captured(i).toInt();
        const int n2 = m2.captured(i).toInt();
        if (n1 != n2)
            return n1 < n2 ? -1 : 1;
    }
    return 0;
}

// Qt Test pairs a slot with its data function by name: validVersions_data() fills the table, then
// validVersions() runs once for each row.
class tst_PluginVersions : public QObject
{
    Q_OBJECT

private slots:
    void validVersions_data();
    void validVersions();
    void compare_data();
    void compare();
    void randomTextsAnswerAsThePattern();
};

void tst_PluginVersions::validVersions_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("valid");

    QTest::newRow("major") << "2" << true;
    QTest::newRow("major.minor") << "2.5" << true;
    QTest::newRow("major.minor.patch") << "2.5.81" << true;
    QTest::newRow("with build") << "2.5.81_3" << true;
    QTest::newRow("major with build") << "2_3" << true;
    QTest::newRow("minor with build") << "2.5_3" << true;
    QTest::newRow("leading zeros") << "002.05" << true;
    // Validity is a matter of form, not of range: these 20 digits fit no int, yet the text is
    // valid.
    QTest::newRow("huge number") << "99999999999999999999.1" << true;
    QTest::newRow("one trailing newline") << "2.5\n" << true;

    QTest::newRow("empty") << "" << false;
    QTest::newRow("newline only") << "\n" << false;
    QTest::newRow("two trailing newlines") << "2.5\n\n" << false;
    QTest::newRow("leading newline") << "\n2.5" << false;
    QTest::newRow("blank") << " 2.5" << false;
    QTest::newRow("trailing blank") << "2.5 " << false;
    QTest::newRow("four parts") << "1.2.3.4" << false;
    QTest::newRow("empty part") << "1..2" << false;
    QTest::newRow("trailing dot") << "1." << false;
    QTest::newRow("leading dot") << ".1" << false;
    QTest::newRow("empty build") << "1.2_" << false;
    QTest::newRow("two builds") << "1_2_3" << false;
    QTest::newRow("build before minor") << "1_2.3" << false;
    QTest::newRow("letter") << "1.x" << false;
    QTest::newRow("sign") << "-1.0" << false;
    QTest::newRow("plus") << "+1" << false;
    // QChar::isDigit() is true for this character and the next one, so a reader built on it would
    // accept both rows.
    QTest::newRow("other digits") << QString::fromUtf8("\xd9\xa1.0") << false; // Arabic-Indic one
    QTest::newRow("full-width digit") << QString::fromUtf8("\xef\xbc\x91") << false;
    QTest::newRow("carriage return") << "1.0\r" << false;
    // The explicit length keeps the nul in the text. Without it the string would end at the nul
    // and the row would test "1", which is valid.
    QTest::newRow("nul") << QString::fromLatin1("1\0", 2) << false;
}

void tst_PluginVersions::validVersions()
{
    QFETCH(QString, version);
    QFETCH(bool, valid);
    QCOMPARE(PluginSpec::isValidVersion(version), valid);
    // Holds the row itself against the pattern, so a wrong expectation in the table shows up too.
    QCOMPARE(referencePattern().match(version).hasMatch(), valid);
}

void tst_PluginVersions::compare_data()
{
    QTest::addColumn<QString>("version1");
    QTest::addColumn<QString>("version2");
    QTest::addColumn<int>("result");

    QTest::newRow("equal") << "2.5.81" << "2.5.81" << 0;
    QTest::newRow("missing parts are 0") << "2.5" << "2.5.0_0" << 0;
    QTest::newRow("leading zeros") << "02.005" << "2.5" << 0;
    QTest::newRow("major") << "1.9.9" << "2.0.0" << -1;
    QTest::newRow("minor") << "2.6" << "2.5.99" << 1;
    QTest::newRow("numbers, not text") << "2.10" << "2.9" << 1;
    QTest::newRow("patch") << "2.5.80" << "2.5.81" << -1;
    QTest::newRow("build") << "2.5.81_2" << "2.5.81_1" << 1;
    // Major and minor are equal, the missing patch counts as 0 against 0, and then build 1 beats
    // the missing build.
    QTest::newRow("build after minor") << "2.5_1" << "2.5.0" << 1;
    QTest::newRow("trailing newline") << "2.5\n" << "2.5" << 0;
    QTest::newRow("too large is 0") << "99999999999.1" << "0.1" << 0;
    // The largest int still converts; one more would read as 0 and turn the order round.
    QTest::newRow("int limit") << "2147483647" << "2147483646" << 1;
    QTest::newRow("invalid first") << "x" << "1.0" << 0;
    // Four dotted parts make the second text invalid, so the answer is 0 although 3 is above 1.
    QTest::newRow("invalid second") << "3.0" << "1.0.0.0" << 0;
    QTest::newRow("both invalid") << "" << "a" << 0;
}

void tst_PluginVersions::compare()
{
    QFETCH(QString, version1);
    QFETCH(QString, version2);
    QFETCH(int, result);
    QCOMPARE(PluginSpec::versionCompare(version1, version2), result);
    // Swapped arguments must give the opposite sign, so each row covers both directions; 0 stays
    // 0.
    QCOMPARE(PluginSpec::versionCompare(version2, version1), -result);
    QCOMPARE(referenceCompare(version1, version2), result);
}

// Short texts over the characters that matter: every answer as the pattern gives it.
void tst_PluginVersions::randomTextsAnswerAsThePattern()
{
    // Ten of the 16 characters are digits and the dot stands in twice, which makes well-formed
    // texts more likely.
    const QString alphabet = QStringLiteral("0123456789.._\n x");
    // The fixed seed gives the same texts in each run, so a failure can be repeated.
    QRandomGenerator random(20270101);
    QStringList texts;
    for (int i = 0; i < 20000; ++i) {
        QString text;
        // Lengths run from 0 to 8, so the empty text is among them.
        const int length = int(random.bounded(9));
        for (int k = 0; k < length; ++k)
            text.append(alphabet.at(int(random.bounded(alphabet.size()))));
        texts << text;
    }
    int valid = 0;
    for (int i = 0; i < texts.size(); ++i) {
        const QString &text = texts.at(i);
        const bool expected = referencePattern().match(text).hasMatch();
        valid += expected;
        QVERIFY2(PluginSpec::isValidVersion(text) == expected, qPrintable(text));
        // Pairs text 0 with 3, 1 with 10 and so on. As 7 and 20000 share no factor, each text
        // serves as the partner once, and none meets itself.
        const QString &other = texts.at((i * 7 + 3) % texts.size());
        QVERIFY2(PluginSpec::versionCompare(text, other) == referenceCompare(text, other),
            qPrintable(text + QLatin1String(" / ") + other));
    }
    // The texts reach both answers often enough to mean something.
    QVERIFY(valid > 1000);
    QVERIFY(valid < texts.size() - 1000);
}

QTEST_GUILESS_MAIN(tst_PluginVersions)
#include "tst_pluginversions.moc"
