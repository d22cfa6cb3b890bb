/*
 * Runs table-driven and scripted checks of the magic rules, the matchers built from them, the text
 * and binary fallbacks, and the context that hands file content to detection. Each _data function
 * fills a table, and the test of the same name then runs once per row, building a rule or context
 * from the row and comparing its answer with the expected column. The string, byte and number
 * tests share their column set through one pair of helpers, so column order and row order must
 * change together. The later tests build small rule trees and temporary files by hand, and the
 * last one measures real read calls through the kernel's counters.
 */
#include <core/binarymatcher.h>
#include <core/filematchcontext.h>
#include <core/heuristictextmagicmatcher.h>
#include <core/magicbyterule.h>
#include <core/magicnumberrule.h>
#include <core/magicrulematcher.h>
#include <core/magicstringrule.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Core;

// N is deduced from the literal and counts its terminating NUL, hence N - 1. A plain const char *
// conversion would stop at the first NUL and cut "RIFF\x24\0\0\0WAVE" to 5 bytes.
template <int N> static QByteArray bytes(const char (&text)[N])
{
    return QByteArray(text, N - 1); // keeps embedded NUL bytes
}

using RulePtr = QSharedPointer<MagicRule>;

// The columns the string, byte and number rule tables share; a table's own columns go first.
static void addRuleColumns()
{
    // Rows are streamed by position, so this order is the order of the << operands in the tables.
    // A bare literal is stored as QString, which suits "value" and "mask"; "data" needs an
    // explicit QByteArray to match its column type.
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("matches");
}

// The shared columns of the current row; "matches" stays for QTEST.
struct RuleRow
{
    QString value;
    int start;
    int end;
    QString mask;
    QByteArray data;
};

// QFETCH looks up the current row by column name and type, so this works only while a data-driven
// test is running. The returned braces fill RuleRow by position and must follow its field order.
static RuleRow fetchRuleRow()
{
    QFETCH(QString, value);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, mask);
    QFETCH(QByteArray, data);
    return { value, start, end, mask, data };
}

// QtTest calls the private slots in declaration order and pairs name() with name_data() by name
// alone. A misspelt _data slot would leave its test without rows.
class tst_MagicMatcher : public QObject
{
    Q_OBJECT

private slots:
    void stringRule_data();
    void stringRule();
    void stringRuleKeepsValueText_data();
    void stringRuleKeepsValueText();
    void byteRule_data();
    void byteRule();
    void validateByteSequence_data();
    void validateByteSequence();
    void byteRuleValueText();
    void numberRule_data();
    void numberRule();
    void offsets();
    void ruleFactory();
    void nestedRules();
    void createMatchers();
    void looksLikeText_data();
    void looksLikeText();
    void automaticMatchers();
    void fileMatchContext();
    void fileMatchContextReadsOnce_data();
    void fileMatchContextReadsOnce();
};

void tst_MagicMatcher::stringRule_data()
{
    addRuleColumns();

    // The literal is split because a hex escape takes as many hex digits as follow: in "\x7fELF"
    // the E would become part of the escape.
    const QByteArray elf("\x7f"
                         "ELF",
        4);
    QTest::newRow("found within range") << "ELF" << 1 << 1 << QString() << elf << true;
    QTest::newRow("not at 0") << "ELF" << 0 << 0 << QString() << elf << false;
    // "ELF" sits at offset 1, before the range 2:8. The end may lie beyond the 4 bytes of data
    // without harm.
    QTest::newRow("found before range") << "ELF" << 2 << 8 << QString() << elf << false;
    QTest::newRow("longer than data") << "ELFELF" << 0 << 0 << QString() << elf << false;
    QTest::newRow("start past data") << "a" << 4 << 100 << QString() << QByteArray("abc") << false;
    // The range limits where a match starts, not where it ends: "LF" starts at 2, the last offset
    // allowed, and its F is at 3.
    QTest::newRow("match may run past end") << "LF" << 0 << 2 << QString() << elf << true;
    QTest::newRow("range at end of data")
        << "c" << 0 << 100 << QString() << QByteArray("abc") << true;
    // shared-mime-info escapes
    QTest::newRow("hex escape") << "\\x89PNG" << 0 << 0 << QString() << QByteArray("\x89PNG\r\n", 6)
                                << true;
    // Octal escapes are bytes: \377 is 0xff and \330 is 3*64 + 3*8 = 216, or 0xd8.
    QTest::newRow("octal escape") << "\\377\\330\\377" << 0 << 0 << QString()
                                  << QByteArray("\xff\xd8\xff\xe0", 4) << true;
    QTest::newRow("octal NUL") << "PK\\003\\004" << 0 << 0 << QString()
                               << QByteArray("PK\x03\x04\x14", 5) << true;
    // A one-digit octal escape ends at the first character that is no octal digit. The length of 4
    // keeps both NULs in the data.
    QTest::newRow("octal zeros") << "a\\0\\0b" << 0 << 0 << QString() << QByteArray("a\0\0b", 4)
                                 << true;
    QTest::newRow("control escapes")
        << "\\n\\t\\\\\\ x" << 0 << 0 << QString() << QByteArray("\n\t\\ x") << true;
    // Here the data holds the backslash and the characters after it as text, while the rule looks
    // for the single byte 0x89.
    QTest::newRow("escape is not literal")
        << "\\x89PNG" << 0 << 0 << QString() << QByteArray("\\x89PNG") << false;
    QTest::newRow("non-ASCII as UTF-8") << QString::fromUtf8("Grüß") << 0 << 0 << QString()
                                        << QString::fromUtf8("Grüß").toUtf8() << true;
    // negative offsets never look before the data
    QTest::newRow("negative start clamps")
        << "EL" << -5 << 0 << QString() << QByteArray("ELF") << true;
    // A range that lies wholly before the data stays empty. If the end were clamped to 0 like the
    // start, "E" would be found at 0.
    QTest::newRow("negative range") << "E" << -3 << -1 << QString() << QByteArray("ELF") << false;
    // masks
    QTest::newRow("mask hides a byte") << "AB" << 0 << 0 << "0xff00" << QByteArray("AZ") << true;
    // The mask has one byte per value byte: 0xff compares the first and 0x00 ignores the second.
    // "BB" fails on its first byte, though its second equals the value's.
    QTest::newRow("mask keeps a byte") << "AB" << 0 << 0 << "0xff00" << QByteArray("BB") << false;
    // Value and mask are both 17 bytes: 4 compared, 12 ignored, 1 compared. The spaces are
    // placeholders for the ignored bytes, and the last mask byte falls on offset 16, where the
    // data has 0x04.
    QTest::newRow("masked range") << "\\177ELF            \\004" << 0 << 0
                                  << "0xffffffff000000000000000000000000ff"
                                  << QByteArray("\x7f"
                                                "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x04\0",
                                         18)
                                  << true;
    QTest::newRow("masked in range") << "AB" << 0 << 3 << "0xff00" << QByteArray("xxAQ") << true;
    // The data equals the value, so a rule that merely dropped its unreadable mask would match
    // here.
    QTest::newRow("invalid mask never matches")
        << "AB" << 0 << 0 << "0xzz" << QByteArray("AB") << false;
}

void tst_MagicMatcher::stringRule()
{
    const RuleRow row = fetchRuleRow();
    // The expectation must be set before the rule exists, because the warning has to arrive after
    // it. QtTest also fails the row if the warning never comes. The test is keyed to this exact
    // mask text, so a row with another invalid mask needs its own condition.
    if (row.mask == QLatin1String("0xzz"))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QLatin1String("Invalid mask")));
    const MagicStringRule rule(row.value, row.start, row.end, row.mask);
    QTEST(rule.matches(row.data), "matches");
    QCOMPARE(rule.matchType(), QLatin1String("string"));
}

void tst_MagicMatcher::stringRuleKeepsValueText_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << "ELF";
    QTest::newRow("escapes") << "\\x89PNG\\r\\n";
    QTest::newRow("non-ASCII") << QString::fromUtf8("Ελληνικά");
}

void tst_MagicMatcher::stringRuleKeepsValueText()
{
    QFETCH(QString, value);
    // matchValue() gives back the text as written, with escapes undecoded, so a rule can be saved
    // again without change.
    QCOMPARE(MagicStringRule(value, 0, 0).matchValue(), value);
}

void tst_MagicMatcher::byteRule_data()
{
    addRuleColumns();

    const QString elf = QLatin1String("\\0x7f\\0x45\\0x4c\\0x46");
    QTest::newRow("ELF at 0") << elf << 0 << 0 << QString()
                              << QByteArray("\x7f"
                                            "ELF\x02")
                              << true;
    QTest::newRow("ELF within 0:3") << elf << 0 << 3 << QString()
                                    << QByteArray("abc\x7f"
                                                  "ELF")
                                    << true;
    QTest::newRow("ELF not at 0") << elf << 0 << 0 << QString()
                                  << QByteArray("abc\x7f"
                                                "ELF")
                                  << false;
    QTest::newRow("BOM") << "\\0xff\\0xfe" << 0 << 0 << QString()
                         << QByteArray("\xff\xfe"
                                       "A")
                         << true;
    QTest::newRow("invalid never matches")
        << "\\0xzz" << 0 << 0 << QString() << QByteArray("z") << false;
    // Three of the four bytes are there; a partial match at the end of the data does not count.
    QTest::newRow("short data") << elf << 0 << 0 << QString()
                                << QByteArray("\x7f"
                                              "EL")
                                << false;
    // shared-mime-info writes one byte as a C number
    QTest::newRow("decimal") << "10" << 0 << 0 << QString() << QByteArray("\x0a") << true;
    // Without a backslash or 0x, "10" is decimal ten, the byte 0x0a, so the byte 0x10 must not
    // match.
    QTest::newRow("decimal is not hex")
        << "10" << 0 << 0 << QString() << QByteArray("\x10") << false;
    QTest::newRow("hex") << "0x0a" << 0 << 0 << QString() << QByteArray("\x0a") << true;
    QTest::newRow("octal") << "012" << 0 << 0 << QString() << QByteArray("\x0a") << true;
    // Offsets count from 0: 0x7f, E, L, F and 0x02 fill 0 to 4, and 0x01 is at 5.
    QTest::newRow("one at 5") << "1" << 5 << 5 << QString()
                              << QByteArray("\x7f"
                                            "ELF\x02\x01",
                                     6)
                              << true;
    // The mask is applied to the data before comparing: 0x4f & 0xf0 is 0x40. In the next row 0x5f
    // & 0xf0 is 0x50, which differs.
    QTest::newRow("mask") << "0x40" << 0 << 0 << "0xf0" << QByteArray("\x4f") << true;
    QTest::newRow("mask keeps high bits")
        << "0x40" << 0 << 0 << "0xf0" << QByteArray("\x5f") << false;
    QTest::newRow("negative start clamps")
        << "0x41" << -4 << 1 << QString() << QByteArray("xA") << true;
    QTest::newRow("negative end") << "0x41" << -4 << -1 << QString() << QByteArray("A") << false;
    // 300 is 0x12c, whose low byte is 0x2c. The data is that byte, so cutting the value down to 8
    // bits would show up as a match.
    QTest::newRow("value above a byte")
        << "300" << 0 << 0 << QString() << QByteArray("\x2c") << false;
}

void tst_MagicMatcher::byteRule()
{
    const RuleRow row = fetchRuleRow();
    const MagicByteRule rule(row.value, row.start, row.end, row.mask);
    QTEST(rule.matches(row.data), "matches");
    QCOMPARE(rule.matchType(), QLatin1String("byte"));
}

void tst_MagicMatcher::validateByteSequence_data()
{
    QTest::addColumn<QString>("sequence");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QList<int>>("values");

    QTest::newRow("ELF") << "\\0x7f\\0x45\\0x4c\\0x46" << true << QList<int> { 127, 69, 76, 70 };
    // Two backslashes in a row leave an empty part between them, which is skipped and does not
    // make the sequence invalid.
    QTest::newRow("empty part dropped") << "\\0x01\\\\0x02" << true << QList<int> { 1, 2 };
    QTest::newRow("without 0x") << "\\7f" << true << QList<int> { 127 };
    QTest::newRow("invalid") << "\\0xzz" << false << QList<int>();
    // Parsing ends at the first bad part, and the values read before it stay in the list. A caller
    // must check the return value before using them.
    QTest::newRow("stops at invalid part") << "\\0x01\\zz\\0x02" << false << QList<int> { 1 };
    QTest::newRow("empty") << "" << true << QList<int>();
    QTest::newRow("C number") << "0x0a" << true << QList<int> { 10 };
    // Text without a backslash is tried as a C number first, so "10" gives 10. "7f" in the next
    // row is no C number and is read as hex, giving 127.
    QTest::newRow("decimal C number") << "10" << true << QList<int> { 10 };
    QTest::newRow("bare hex") << "7f" << true << QList<int> { 127 };
}

void tst_MagicMatcher::validateByteSequence()
{
    QFETCH(QString, sequence);
    QList<int> values;
    QTEST(MagicByteRule::validateByteSequence(sequence, &values), "valid");
    QTEST(values, "values");
    // The output list is optional; the verdict must be the same without it.
    QTEST(MagicByteRule::validateByteSequence(sequence), "valid");
}

void tst_MagicMatcher::byteRuleValueText()
{
    // Unlike a string rule, a byte rule rebuilds its text from the parsed bytes: lower-case hex
    // without leading zeros, so 0x0A comes back as 0xa.
    QCOMPARE(MagicByteRule(QLatin1String("\\0x0A"), 0, 0).matchValue(), QLatin1String("\\0xa"));
    QCOMPARE(MagicByteRule(QLatin1String("\\0x7f\\0x45\\0x4c\\0x46"), 0, 0).matchValue(),
        QLatin1String("\\0x7f\\0x45\\0x4c\\0x46"));
    QCOMPARE(MagicByteRule(QLatin1String("10"), 0, 0).matchValue(), QLatin1String("\\0xa"));
    // The text written back reads as the same rule.
    const MagicByteRule again(MagicByteRule(QLatin1String("10"), 0, 0).matchValue(), 0, 0);
    QVERIFY(again.matches(QByteArray("\x0a")));
}

void tst_MagicMatcher::numberRule_data()
{
    // "type" is added before the shared columns, so every row here starts with it.
    QTest::addColumn<QString>("type");
    addRuleColumns();

    QTest::newRow("big16") << "big16"
                           << "0x4d4d" << 0 << 0 << QString() << QByteArray("MM\0*", 4) << true;
    // Read as big-endian, the bytes 02 01 are 0x0201, not 0x0102. The little16 row below uses the
    // same bytes and matches.
    QTest::newRow("big16 byte order")
        << "big16"
        << "0x0102" << 0 << 0 << QString() << QByteArray("\x02\x01") << false;
    QTest::newRow("little16") << "little16"
                              << "0x0102" << 0 << 0 << QString() << QByteArray("\x02\x01") << true;
    QTest::newRow("decimal") << "big16"
                             << "258" << 0 << 0 << QString() << QByteArray("\x01\x02") << true;
    // 0603 is octal: 6*64 + 3 = 387 = 0x0183, stored low byte first as 83 01.
    QTest::newRow("octal") << "little16"
                           << "0603" << 0 << 0 << QString() << QByteArray("\x83\x01") << true;
    // 0xcafebabe is above the largest signed 32-bit value, so the rule's parser has to accept the
    // full unsigned range.
    QTest::newRow("big32") << "big32"
                           << "0xcafebabe" << 0 << 0 << QString() << QByteArray("\xca\xfe\xba\xbe")
                           << true;
    QTest::newRow("little32") << "little32"
                              << "0xcafebabe" << 0 << 0 << QString()
                              << QByteArray("\xbe\xba\xfe\xca") << true;
    QTest::newRow("in range") << "big16"
                              << "0x4142" << 0 << 4 << QString() << QByteArray("xxxAB") << true;
    // "AB" starts at 3, one past the end of the range 0:2.
    QTest::newRow("range short of data")
        << "big16"
        << "0x4142" << 0 << 2 << QString() << QByteArray("xxxAB") << false;
    QTest::newRow("too short") << "big32"
                               << "0x41424344" << 0 << 0 << QString() << QByteArray("ABC") << false;
    // In octal, 020000 is 0x2000 and the mask 030000 is 0x3000. The data reads as 0x2000 and
    // passes; in the next row 0x3000 keeps both bits under the mask and differs.
    QTest::newRow("mask") << "little16"
                          << "020000" << 0 << 0 << "030000" << QByteArray("\x00\x20", 2) << true;
    QTest::newRow("mask keeps bits")
        << "little16"
        << "020000" << 0 << 0 << "030000" << QByteArray("\x00\x30", 2) << false;
    QTest::newRow("negative offset")
        << "big16"
        << "0x4142" << -2 << 0 << QString() << QByteArray("AB") << true;
    // Cut to 16 bits, 0x10000 would be 0 and would match these two zero bytes. The row demands
    // that an oversized value matches nothing.
    QTest::newRow("value wider than type")
        << "big16"
        << "0x10000" << 0 << 0 << QString() << QByteArray("\0\0", 2) << false;
    // A failed conversion commonly yields 0, so zero bytes are the data that would expose an
    // unchecked parse.
    QTest::newRow("not a number") << "big16"
                                  << "abc" << 0 << 0 << QString() << QByteArray("\0\0", 2) << false;
    // The expected bytes follow the machine running the test, so the host rows hold on both byte
    // orders.
    const QByteArray host = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? QByteArray("\x02\x01")
                                                                          : QByteArray("\x01\x02");
    QTest::newRow("host16") << "host16"
                            << "0x0102" << 0 << 0 << QString() << host << true;
    const QByteArray host32 = QSysInfo::ByteOrder == QSysInfo::LittleEndian
        ? QByteArray("\x04\x03\x02\x01")
        : QByteArray("\x01\x02\x03\x04");
    QTest::newRow("host32") << "host32"
                            << "0x01020304" << 0 << 0 << QString() << host32 << true;
}

void tst_MagicMatcher::numberRule()
{
    QFETCH(QString, type);
    const RuleRow row = fetchRuleRow();
    const MagicNumberRule rule(type, row.value, row.start, row.end, row.mask);
    QTEST(rule.matches(row.data), "matches");
    QCOMPARE(rule.matchType(), type);
    QCOMPARE(rule.matchValue(), row.value);
    QCOMPARE(rule.mask(), row.mask);
}

void tst_MagicMatcher::offsets()
{
    QCOMPARE(MagicRule::toOffset(qMakePair(3, 7)), QLatin1String("3:7"));
    QCOMPARE(MagicRule::toOffset(qMakePair(0, 0)), QLatin1String("0:0"));
    QCOMPARE(MagicRule::fromOffset(QLatin1String("3:7")), qMakePair(3, 7));
    // A start that is not a number falls back to 0 while the end is still used. A single number,
    // as in the next case, is both start and end.
    QCOMPARE(MagicRule::fromOffset(QLatin1String("x:5")), qMakePair(0, 5));
    QCOMPARE(MagicRule::fromOffset(QLatin1String("4")), qMakePair(4, 4));
}

void tst_MagicMatcher::ruleFactory()
{
    // "1" is a valid value for each of these types, so a null result can only mean that the type
    // was not recognised.
    const QStringList supported { "string", "byte", "big16", "big32", "little16", "little32",
        "host16", "host32" };
    for (const QString &type : supported) {
        const RulePtr rule = MagicRule::create(type, QLatin1String("1"), 0, 0);
        // The null check comes before rule is dereferenced, and its message names the type that
        // failed in the loop.
        QVERIFY2(rule, qPrintable(type));
        QCOMPARE(rule->matchType(), type);
        QVERIFY(MagicRule::isSupportedMatchType(type));
    }
    QVERIFY(MagicRule::create(QLatin1String("regex"), QLatin1String("1"), 0, 0).isNull());
    QVERIFY(!MagicRule::isSupportedMatchType(QLatin1String("regex")));
}

void tst_MagicMatcher::nestedRules()
{
    // RIFF files are WAVE only when "WAVE" follows at 8: a sub-rule narrows its parent.
    MagicRuleMatcher matcher;
    QCOMPARE(matcher.priority(), 65535);
    QVERIFY(!matcher.matches("anything")); // no rules, no match

    const RulePtr riff(new MagicStringRule(QLatin1String("RIFF"), 0, 0));
    const RulePtr wave(new MagicStringRule(QLatin1String("WAVE"), 8, 8));
    const RulePtr fmt(new MagicStringRule(QLatin1String("fmt "), 12, 12));
    const RulePtr wav2(new MagicStringRule(QLatin1String("WAV2"), 8, 8));
    matcher.add(riff);
    // The parent must already be in the matcher, as riff is after add() and wave is after this
    // call; otherwise addSubRule() returns false, as shown with stranger below.
    QVERIFY(matcher.addSubRule(riff, wave));
    QVERIFY(matcher.addSubRule(wave, fmt)); // three levels: RIFF and WAVE and "fmt "
    QVERIFY(matcher.addSubRule(riff, wav2)); // an alternative below RIFF

    QVERIFY(matcher.matches(bytes("RIFF\x24\0\0\0WAVEfmt ")));
    // Once a rule has sub-rules, its own match is not enough: RIFF and WAVE both fit here, but
    // nothing below WAVE does.
    QVERIFY(!matcher.matches(bytes("RIFF\x24\0\0\0WAVEdata")));
    // Siblings are alternatives: wave fails at offset 8, wav2 fits, and wav2 has no sub-rules that
    // would ask for more.
    QVERIFY(matcher.matches(bytes("RIFF\x24\0\0\0WAV2")));
    QVERIFY(!matcher.matches(bytes("RIFF\x24\0\0\0AVI LIST")));
    QVERIFY(!matcher.matches("XXXX\x24\0\0\0WAVEfmt "));

    // Top-level rules stay alternatives.
    const RulePtr alone(new MagicStringRule(QLatin1String("ALONE"), 0, 0));
    matcher.add(alone);
    QVERIFY(matcher.matches("ALONE"));

    // magicRules() lists top-level rules and subRules() direct children, both in the order added.
    // The comparison is by pointer, so the same rule objects must come back.
    QCOMPARE(matcher.magicRules(), (QList<RulePtr> { riff, alone }));
    QCOMPARE(matcher.subRules(riff), (QList<RulePtr> { wave, wav2 }));
    QCOMPARE(matcher.subRules(wave), (QList<RulePtr> { fmt }));

    const RulePtr stranger(new MagicStringRule(QLatin1String("x"), 0, 0));
    QVERIFY(!matcher.addSubRule(stranger, fmt));

    // Sub-rules carried over to an equal rule of another matcher.
    MagicRuleMatcher copy;
    const RulePtr riff2(new MagicStringRule(QLatin1String("RIFF"), 0, 0));
    copy.add(riff2);
    // Without sub-rules riff2 accepts any RIFF data. After the copy the same bytes are refused,
    // which shows that the sub-rules took effect under the new parent.
    QVERIFY(copy.matches(bytes("RIFF\x24\0\0\0AVI LIST")));
    copy.copySubRules(riff2, matcher, riff);
    QVERIFY(!copy.matches(bytes("RIFF\x24\0\0\0AVI LIST")));
    QVERIFY(copy.matches(bytes("RIFF\x24\0\0\0WAVEfmt ")));
}

void tst_MagicMatcher::createMatchers()
{
    // QHash has no order of its own, so the order checked below, 80 before 50, has to come from
    // createMatchers(). Rules of one priority share one matcher.
    QHash<int, MagicRuleMatcher::MagicRuleList> byPriority;
    byPriority[80] << RulePtr(new MagicStringRule(QLatin1String("a"), 0, 0))
                   << RulePtr(new MagicStringRule(QLatin1String("b"), 0, 0));
    byPriority[50] << RulePtr(new MagicStringRule(QLatin1String("c"), 0, 0));
    const QList<QSharedPointer<IMagicMatcher>> matchers
        = MagicRuleMatcher::createMatchers(byPriority);
    QCOMPARE(matchers.size(), 2);
    QCOMPARE(matchers.at(0)->priority(), 80);
    // staticCast does no runtime check; it relies on createMatchers() building MagicRuleMatcher
    // objects.
    QCOMPARE(matchers.at(0).staticCast<MagicRuleMatcher>()->magicRules().size(), 2);
    QCOMPARE(matchers.at(1)->priority(), 50);
    QCOMPARE(matchers.at(1).staticCast<MagicRuleMatcher>()->magicRules().size(), 1);
}

void tst_MagicMatcher::looksLikeText_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("text");
    QTest::newRow("hello") << QByteArray("hello") << true;
    QTest::newRow("control byte") << QByteArray("A\x01"
                                                "B")
                                  << false;
    // A NUL counts as binary unless a UTF-16 byte order mark opens the data; the next two rows
    // hold NULs and are still text.
    QTest::newRow("NUL without BOM") << QByteArray("A\0\x01", 3) << false;
    QTest::newRow("UTF-16LE") << QByteArray("\xff\xfe"
                                            "A\0",
        4) << true;
    QTest::newRow("UTF-16BE") << QByteArray("\xfe\xff\0"
                                            "A",
        4) << true;
    // Escape, 0x1b, is accepted although it is a control byte, unlike the 0x01 above.
    QTest::newRow("escape") << QByteArray("\x1b") << true;
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("UTF-8 and tabs") << QString::fromUtf8("a\tß\r\n").toUtf8() << true;
    QTest::newRow("lone NUL") << QByteArray("\0", 1) << false;
}

void tst_MagicMatcher::looksLikeText()
{
    QFETCH(QByteArray, data);
    QTEST(Internal::HeuristicTextMagicMatcher::looksLikeText(data), "text");
    // The static helper and the matcher interface must agree on each row.
    QTEST(Internal::HeuristicTextMagicMatcher().matches(data), "text");
}

void tst_MagicMatcher::automaticMatchers()
{
    // The binary matcher accepts even empty data, which also counts as text, so both can claim the
    // same content. Their priorities, 3 and 2, tell them apart.
    QCOMPARE(Internal::HeuristicTextMagicMatcher().priority(), 3);
    const Internal::BinaryMatcher binary;
    QCOMPARE(binary.priority(), 2);
    QVERIFY(binary.matches(QByteArray("\x01\x02")));
    QVERIFY(binary.matches(QByteArray()));
}

void tst_MagicMatcher::fileMatchContext()
{
    QTemporaryDir dir;
    const QString empty = dir.filePath(QLatin1String("empty"));
    QFile e(empty);
    QVERIFY(e.open(QIODevice::WriteOnly));
    e.close();
    {
        // Braces matter here: with parentheses, context(QFileInfo(empty)) would declare a
        // function.
        Internal::FileMatchContext context { QFileInfo(empty) };
        // An empty file is known to have no content before data() is called, so the state never
        // passes through ContentPending.
        QCOMPARE(context.state(), Internal::FileMatchContext::ContentUnavailable);
        QVERIFY(context.data().isEmpty());
        QVERIFY(context.isEmptyFile());
        QCOMPARE(context.fileName(), QLatin1String("empty"));
    }
    {
        Internal::FileMatchContext context { QFileInfo(dir.path()) };
        QCOMPARE(context.state(), Internal::FileMatchContext::ContentUnavailable);
        QVERIFY(context.data().isEmpty());
        // A directory has no content either, but it must not be reported as an empty file.
        QVERIFY(!context.isEmptyFile());
    }
    {
        Internal::FileMatchContext context { QFileInfo(dir.filePath(QLatin1String("missing"))) };
        QVERIFY(context.data().isEmpty());
    }

    const QString ten = dir.filePath(QLatin1String("ten"));
    QFile t(ten);
    QVERIFY(t.open(QIODevice::WriteOnly));
    t.write("0123456789");
    t.close();
    Internal::FileMatchContext context { QFileInfo(ten) };
    // Building the context reads nothing; the first data() call loads the content and moves the
    // state to ContentLoaded.
    QCOMPARE(context.state(), Internal::FileMatchContext::ContentPending);
    QCOMPARE(context.data(), QByteArray("0123456789"));
    QCOMPARE(context.state(), Internal::FileMatchContext::ContentLoaded);
    // Read once: a later change of the file does not reach this detection.
    QVERIFY(t.open(QIODevice::WriteOnly));
    // The new text is also 10 bytes long, so the comparison below depends on the content and not
    // on the size.
    t.write("changed!!!");
    t.close();
    QCOMPARE(context.data(), QByteArray("0123456789"));

    const QString big = dir.filePath(QLatin1String("big"));
    QFile b(big);
    QVERIFY(b.open(QIODevice::WriteOnly));
    b.write(QByteArray(5000, 'x'));
    b.close();
    Internal::FileMatchContext bigContext { QFileInfo(big) };
    // Of the 5000 bytes, data() returns just the head of 2048.
    QCOMPARE(bigContext.data().size(), 2048);
}

// The kernel's count of this process's read calls and of the bytes they returned.
struct ReadCounters
{
    // -1 marks a counter that could not be read, which keeps it apart from a real count of 0.
    qint64 bytes = -1;
    qint64 calls = -1;
};

// Reads the Linux file /proc/self/io, so calling it raises the very counters it reports. Where the
// file cannot be opened, both fields stay at -1.
static ReadCounters readCounters()
{
    ReadCounters counters;
    QFile io(QLatin1String("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly | QIODevice::Text))
        return counters;
    const QList<QByteArray> lines = io.readAll().split('\n');
    for (const QByteArray &line : lines) {
        // Both labels are 6 characters long, so mid(6) leaves the number with its leading space,
        // and trimmed() removes that: "rchar: 123" gives 123.
        if (line.startsWith("rchar:"))
            counters.bytes = line.mid(6).trimmed().toLongLong();
        else if (line.startsWith("syscr:"))
            counters.calls = line.mid(6).trimmed().toLongLong();
    }
    return counters;
}

void tst_MagicMatcher::fileMatchContextReadsOnce_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("short file") << 10;
    // At exactly 2048 bytes the head ends where the file does, so an extra read to look for the
    // end would be noticed.
    QTest::newRow("exactly the head") << 2048;
    QTest::newRow("long file") << 100000;
}

// One read of at most the head per detection, not a buffer's worth and not a second read to
// find the end of a short file.
void tst_MagicMatcher::fileMatchContextReadsOnce()
{
    QFETCH(int, size);
    QTemporaryDir dir;
    const QString path = dir.filePath(QLatin1String("data"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QByteArray contents(size, 'x');
    // A distinct first byte shows that the data begins at the start of the file; with x
    // throughout, a shifted read of a long file would look the same.
    contents[0] = 'A';
    QVERIFY(f.write(contents) == size);
    f.close();

    // Created before the first reading, so that whatever construction costs stays out of the
    // measurement.
    Internal::FileMatchContext context { QFileInfo(path) };
    // What reading the counters costs by itself, taken between two readings.
    const ReadCounters first = readCounters();
    const ReadCounters second = readCounters();
    QVERIFY2(first.calls >= 0 && first.bytes >= 0, "the read counters are not available");
    // Keep other reads out of the stretch between the second and third readings, since they would
    // be charged to data().
    const QByteArray data = context.data();
    const ReadCounters third = readCounters();

    const int expected = qMin(size, 2048);
    QCOMPARE(data, contents.left(expected));
    // Each difference holds the cost of one reading; the later one also holds data(). If a reading
    // took 3 calls, the differences would be 4 and 3, leaving 1.
    QCOMPARE((third.calls - second.calls) - (second.calls - first.calls), qint64(1));
    // The counters' own text may grow by a digit or two between readings.
    const qint64 bytes = (third.bytes - second.bytes) - (second.bytes - first.bytes);
    // For the 100000-byte file this allows 2048 to 2056 bytes, so filling a larger buffer would
    // fail even if data() returned the right head.
    QVERIFY2(bytes >= expected && bytes <= expected + 8, qPrintable(QString::number(bytes)));
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_MagicMatcher)

#include "tst_magicmatcher.moc"
