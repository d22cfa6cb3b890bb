/*
 * Checks MimeType and its glob patterns as plain values, without loading any definitions. The
 * globs() helper turns pattern strings into weighted patterns, while content matching is driven by
 * FixedMatcher, which is built from a priority and an answer and counts its calls, so a test can
 * tell whether a matcher was asked at all. Table-driven tests fetch their columns by name, so
 * names and types must agree between a _data slot and its partner. The class holds no state, so
 * the tests do not depend on each other's order.
 */
#include <core/filematchcontext.h>
#include <core/heuristictextmagicmatcher.h>
#include <core/imagicmatcher.h>
#include <core/magicrulematcher.h>
#include <core/mimeglobpattern.h>
#include <core/mimetype.h>

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

#include "../fixedmatcher.h"

using namespace Core;

// All patterns get the same weight; a test that needs different weights in one list builds the
// patterns itself. The order of the strings is kept, and it matters: the preferred suffix and the
// first matching glob both depend on it.
static QList<MimeGlobPattern> globs(const QStringList &patterns, unsigned weight = 100)
{
    QList<MimeGlobPattern> result;
    for (const QString &p : patterns)
        result.append(MimeGlobPattern(p, weight));
    return result;
}

class tst_MimeType : public QObject
{
    Q_OBJECT

private slots:
    void nullAndCopyOnWrite();
    void suffixes_data();
    void suffixes();
    void setGlobPatternsKeepsPreferredSuffix();
    void setPreferredSuffixRejectsUnknown();
    void localeComment();
    void filterString();
    void globMatching_data();
    void globMatching();
    void globFromRegExp();
    void matchesFileBySuffixTakesFirstMatch_data();
    void matchesFileBySuffixTakesFirstMatch();
    void matchesData();
    void matchesFile_data();
    void matchesFile();
    void clear();
    void ruleMatchers();
};

void tst_MimeType::nullAndCopyOnWrite()
{
    MimeType a;
    QVERIFY(a.isNull());
    QVERIFY(!a);
    a.setType(QLatin1String("x-test/a"));
    QVERIFY(!a.isNull());
    QVERIFY(bool(a));
    // Top level means that no parent type is set; b below loses this state through
    // setSubClassesOf().
    QVERIFY(a.isTopLevel());

    // Each setter on b has to detach from the record it may share with a. Without that, a would
    // take on the name x-test/b, a parent and the glob *.b.
    MimeType b = a;
    b.setType(QLatin1String("x-test/b"));
    b.setSubClassesOf({ QLatin1String("x-test/a") });
    b.setGlobPatterns(globs({ QLatin1String("*.b") }));
    QCOMPARE(a.type(), QLatin1String("x-test/a"));
    QVERIFY(a.isTopLevel());
    QVERIFY(a.globPatterns().isEmpty());
    QVERIFY(!b.isTopLevel());

    a.setAliases({ QLatin1String("x-test/alias") });
    QVERIFY(a.matchesType(QLatin1String("x-test/alias")));
    QVERIFY(a.matchesType(QLatin1String("x-test/a")));
    // Type names compare with case, unlike file names against a glob of default sensitivity.
    QVERIFY(!a.matchesType(QLatin1String("X-TEST/A")));
}

void tst_MimeType::suffixes_data()
{
    QTest::addColumn<QStringList>("patterns");
    QTest::addColumn<QStringList>("suffixes");
    QTest::addColumn<QString>("preferred");

    // README has no "*." in front and *.tar.gz has a second dot, so neither gives a suffix. Of cpp
    // and h, the first one becomes the preferred suffix.
    QTest::newRow("only suffix globs count") << QStringList { "*.cpp", "*.h", "README", "*.tar.gz" }
                                             << QStringList { "cpp", "h" } << "cpp";
    // The plus signs belong to the suffix; a check that took only letters and digits would lose
    // it.
    QTest::newRow("plus sign") << QStringList { "*.c++" } << QStringList { "c++" } << "c++";
    // *.[1-9] starts like a suffix glob, but a character set is no literal suffix, so the list and
    // the preferred suffix both stay empty.
    QTest::newRow("no suffix glob")
        << QStringList { "Makefile", "*.[1-9]" } << QStringList() << QString();
    QTest::newRow("duplicates kept")
        << QStringList { "*.h", "*.h" } << QStringList { "h", "h" } << "h";
}

void tst_MimeType::suffixes()
{
    QFETCH(QStringList, patterns);
    MimeType t;
    t.setType(QLatin1String("x-test/a"));
    t.setGlobPatterns(globs(patterns));
    QTEST(t.suffixes(), "suffixes");
    QTEST(t.preferredSuffix(), "preferred");
}

void tst_MimeType::setGlobPatternsKeepsPreferredSuffix()
{
    MimeType t;
    t.setType(QLatin1String("x-test/a"));
    t.setGlobPatterns(globs({ QLatin1String("*.cpp"), QLatin1String("*.h") }));
    // By default cpp would be preferred, being first. Choosing h lets the next step tell a kept
    // choice from a newly made one.
    QVERIFY(t.setPreferredSuffix(QLatin1String("h")));
    t.setGlobPatterns(globs({ QLatin1String("*.cpp"), QLatin1String("*.h") }));
    QCOMPARE(t.preferredSuffix(), QLatin1String("h"));
    // With *.h gone, h is no longer in the suffix list, so the choice falls back to the first
    // suffix left.
    t.setGlobPatterns(globs({ QLatin1String("*.cpp") }));
    QCOMPARE(t.preferredSuffix(), QLatin1String("cpp"));
}

void tst_MimeType::setPreferredSuffixRejectsUnknown()
{
    MimeType t;
    t.setType(QLatin1String("x-test/a"));
    t.setGlobPatterns(globs({ QLatin1String("*.cpp"), QLatin1String("*.h") }));
    // Has to be announced before the call that logs it, and the test fails if the message does not
    // come. The whole text is compared, including the suffix list joined by a comma without a
    // space.
    QTest::ignoreMessage(QtWarningMsg,
        "x-test/a: Attempt to set preferred suffix to 'hpp', which is not in the "
        "list of suffixes: cpp,h.");
    QVERIFY(!t.setPreferredSuffix(QLatin1String("hpp")));
    // The refused call leaves the earlier preferred suffix in place.
    QCOMPARE(t.preferredSuffix(), QLatin1String("cpp"));
}

void tst_MimeType::localeComment()
{
    // The system locale is whatever the machine has; the lookup cuts it at "_".
    QString systemKey = QLocale::system().name();
    // For de_DE the key becomes de; a name without an underscore, such as C, is used whole.
    if (systemKey.contains(QLatin1Char('_')))
        systemKey.truncate(systemKey.indexOf(QLatin1Char('_')));

    MimeType t;
    t.setComment(QLatin1String("plain"));
    // With no localized comment stored, the plain comment is the fallback.
    QCOMPARE(t.localeComment(), QLatin1String("plain"));
    t.setLocaleComment(systemKey, QLatin1String("system"));
    t.setLocaleComment(QLatin1String("pt_BR"), QLatin1String("brasileiro"));
    QCOMPARE(t.localeComment(), QLatin1String("system"));
    // A locale that is passed in is looked up as given, without the cut made for the system
    // locale, so pt_BR finds its own entry.
    QCOMPARE(t.localeComment(QLatin1String("pt_BR")), QLatin1String("brasileiro"));
    QCOMPARE(t.localeComment(QLatin1String("pt")), QLatin1String("plain"));
    // A second comment for the same locale overwrites the first.
    t.setLocaleComment(QLatin1String("pt_BR"), QLatin1String("replaced"));
    QCOMPARE(t.localeComment(QLatin1String("pt_BR")), QLatin1String("replaced"));
}

void tst_MimeType::filterString()
{
    MimeType t;
    t.setComment(QLatin1String("C++ source"));
    // Without globs there is nothing to filter by, so the comment alone yields no filter.
    QVERIFY(t.filterString().isEmpty());
    t.setGlobPatterns(globs({ QLatin1String("*.cpp"), QLatin1String("*.cxx") }));
    QCOMPARE(t.filterString(), QLatin1String("C++ source (*.cpp *.cxx)"));
}

void tst_MimeType::globMatching_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("matches");

    QTest::newRow("suffix") << "*.jpg" << false << "a.jpg" << true;
    QTest::newRow("suffix ignores case") << "*.jpg" << false << "PHOTO.JPG" << true;
    // Pattern and name differ only in case, so this must miss; the next row shows that the same
    // pattern does match x.C.
    QTest::newRow("case-sensitive suffix") << "*.C" << true << "x.c" << false;
    QTest::newRow("case-sensitive suffix hit") << "*.C" << true << "x.C" << true;
    // The name contains .gz but does not end in it.
    QTest::newRow("suffix is the whole tail") << "*.gz" << false << "a.gzip" << false;
    // The star may stand for zero characters.
    QTest::newRow("star matches nothing") << "*.tar.gz" << false << ".tar.gz" << true;
    QTest::newRow("literal") << "Makefile" << false << "makefile" << true;
    QTest::newRow("literal is whole name") << "Makefile" << false << "Makefile.am" << false;
    QTest::newRow("prefix") << "README*" << false << "README.md" << true;
    QTest::newRow("prefix miss") << "README*" << false << "XREADME" << false;
    // A leading star without a dot gives no suffix, yet it still compares the end of the name.
    QTest::newRow("star without dot") << "*~" << false << "main.cpp~" << true;
    QTest::newRow("set") << "*.[1-9]" << false << "ls.1" << true;
    QTest::newRow("set miss") << "*.[1-9]" << false << "ls.x" << false;
    QTest::newRow("question mark") << "?.vdr" << false << "1.vdr" << true;
    QTest::newRow("question mark is one character") << "?.vdr" << false << "12.vdr" << false;
    QTest::newRow("set ignores case") << "*.anim[1-9j]" << false << "X.ANIMJ" << true;
    // Comparing for equality or for the end of the name would accept an empty pattern here, so it
    // needs a case of its own.
    QTest::newRow("empty pattern never") << "" << false << "" << false;
    QTest::newRow("empty pattern never 2") << "" << false << "a" << false;
}

void tst_MimeType::globMatching()
{
    QFETCH(QString, pattern);
    QFETCH(bool, caseSensitive);
    QFETCH(QString, fileName);
    const MimeGlobPattern glob(
        pattern, 50, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    QTEST(glob.matches(fileName), "matches");
    // QCOMPARE wants the same type on both sides and weight() is unsigned, hence the u.
    QCOMPARE(glob.weight(), 50u);
    QCOMPARE(glob.pattern(), pattern);
}

void tst_MimeType::globFromRegExp()
{
    // The syntax has to be named, since QRegExp otherwise reads the text as a regular expression,
    // where the star is a quantifier.
    const MimeGlobPattern glob(
        QRegExp(QLatin1String("*.cpp"), Qt::CaseSensitive, QRegExp::Wildcard), 70);
    QCOMPARE(glob.pattern(), QLatin1String("*.cpp"));
    QCOMPARE(glob.weight(), 70u);
    QCOMPARE(glob.caseSensitivity(), Qt::CaseSensitive);
    QVERIFY(glob.matches(QLatin1String("a.cpp")));
    QVERIFY(!glob.matches(QLatin1String("a.CPP")));
    // The way back must restore the wildcard syntax too, or the same text would mean something
    // else.
    const QRegExp back = glob.regExp();
    QCOMPARE(back.pattern(), QLatin1String("*.cpp"));
    QCOMPARE(back.patternSyntax(), QRegExp::Wildcard);
    QVERIFY(back.exactMatch(QLatin1String("x.cpp")));
    // A default weight of 100, as for a glob without weight in a definition.
    QCOMPARE(MimeGlobPattern(QRegExp(QLatin1String("*.h"), Qt::CaseSensitive, QRegExp::Wildcard))
                 .weight(),
        100u);
}

void tst_MimeType::matchesFileBySuffixTakesFirstMatch_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<uint>("weight");
    // a.txt fits both *.txt with weight 50 and * with weight 80; the first in the list counts, so
    // the result is 50. a.doc fits only the star and gets 80.
    QTest::newRow("first glob, not the heaviest") << "a.txt" << 50u;
    QTest::newRow("catch-all") << "a.doc" << 80u;
}

void tst_MimeType::matchesFileBySuffixTakesFirstMatch()
{
    QFETCH(QString, fileName);
    MimeType t;
    t.setType(QLatin1String("x-test/a"));
    t.setGlobPatterns(
        { MimeGlobPattern(QLatin1String("*.txt"), 50), MimeGlobPattern(QLatin1String("*"), 80) });
    // No file is created for this test, as globs need only the name.
    Internal::FileMatchContext context { QFileInfo(fileName) };
    QTEST(t.matchesFileBySuffix(context), "weight");

    // A glob of weight 0 that matches first hides a later one.
    MimeType zero;
    zero.setGlobPatterns({ MimeGlobPattern(QLatin1String("*.txt"), 0),
        MimeGlobPattern(QLatin1String("*.txt"), 50) });
    Internal::FileMatchContext txt { QFileInfo(QLatin1String("a.txt")) };
    QCOMPARE(zero.matchesFileBySuffix(txt), 0u);
}

void tst_MimeType::matchesData()
{
    MimeType t;
    t.setType(QLatin1String("x-test/a"));
    auto acceptAll = QSharedPointer<FixedMatcher>::create(65535, true);
    t.addMagicMatcher(acceptAll);
    // Empty data is turned down before any matcher is asked, so even one that accepts everything
    // gives 0.
    QCOMPARE(t.matchesData(QByteArray()), 0u);
    QCOMPARE(acceptAll->calls, 0);
    QCOMPARE(t.matchesData("x"), 65535u);

    // The highest matching priority wins; a matcher that cannot raise the score is not asked.
    MimeType u;
    auto high = QSharedPointer<FixedMatcher>::create(80, true);
    auto low = QSharedPointer<FixedMatcher>::create(40, true);
    auto failing = QSharedPointer<FixedMatcher>::create(90, false);
    // high matches and sets the score to 80. low has 40 and cannot beat that, so it is passed
    // over. failing has 90 and could, so it is asked once, says no, and 80 stands.
    u.setMagicMatchers({ high, low, failing });
    QCOMPARE(u.matchesData("x"), 80u);
    QCOMPARE(low->calls, 0);
    QCOMPARE(failing->calls, 1);

    // Priorities compare as unsigned numbers.
    MimeType v;
    v.setMagicMatchers({ QSharedPointer<FixedMatcher>::create(65535, true),
        QSharedPointer<FixedMatcher>::create(-1, true) });
    // As an unsigned 32-bit number, -1 is 4294967295, which is above 65535, so the second matcher
    // wins.
    QCOMPARE(v.matchesData("x"), 0xffffffffu);
}

void tst_MimeType::matchesFile_data()
{
    QTest::addColumn<uint>("weight");
    QTest::addColumn<int>("contentPriority");
    QTest::addColumn<uint>("expected");
    QTest::addColumn<bool>("contentAsked");

    // Priority 65535 would beat 100 if the content were asked, so the result 100 shows that the
    // name settled it.
    QTest::newRow("weight 100 does not read") << 100u << 65535 << 100u << false;
    // Below 100 the content is asked as well and the larger number wins: 60 and 80 give 80, 60 and
    // 40 give 60.
    QTest::newRow("content above weight") << 60u << 80 << 80u << true;
    QTest::newRow("content below weight") << 60u << 40 << 60u << true;
    QTest::newRow("no name match") << 0u << 40 << 40u << true;
}

void tst_MimeType::matchesFile()
{
    QFETCH(uint, weight);
    QFETCH(int, contentPriority);
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QLatin1String("x.dat"));
    QFile f(fileName);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The file must not be empty, as matchers are not asked about empty data. It is closed before
    // matching so that the bytes have left the write buffer.
    f.write("content");
    f.close();

    MimeType t;
    t.setType(QLatin1String("x-test/a"));
    // Weight 0 in the table means no glob at all, not a glob of weight 0.
    if (weight)
        t.setGlobPatterns({ MimeGlobPattern(QLatin1String("*.dat"), weight) });
    auto matcher = QSharedPointer<FixedMatcher>::create(contentPriority, true);
    t.addMagicMatcher(matcher);
    QTEST(t.matchesFile(QFileInfo(fileName)), "expected");
    QTEST(matcher->calls > 0, "contentAsked");
}

void tst_MimeType::clear()
{
    MimeType t;
    t.setType(QLatin1String("x-test/a"));
    t.setComment(QLatin1String("c"));
    t.setLocaleComment(QLatin1String("de"), QLatin1String("d"));
    t.setGlobPatterns(globs({ QLatin1String("*.a") }));
    t.addMagicMatcher(QSharedPointer<FixedMatcher>::create(1, true));
    // Taken before clear(), so that emptying a shared record in place would show up in the copy.
    const MimeType copy = t;
    t.clear();
    QVERIFY(t.isNull());
    QVERIFY(t.globPatterns().isEmpty());
    QVERIFY(t.suffixes().isEmpty());
    QVERIFY(t.preferredSuffix().isEmpty());
    QVERIFY(t.magicMatchers().isEmpty());
    // The result is empty rather than "c", because the plain comment used as fallback is gone too.
    QCOMPARE(t.localeComment(QLatin1String("de")), QString());
    QCOMPARE(copy.type(), QLatin1String("x-test/a")); // the copy keeps its record
}

void tst_MimeType::ruleMatchers()
{
    auto text = QSharedPointer<Internal::HeuristicTextMagicMatcher>::create();
    auto a = MagicRuleMatcherPtr::create();
    auto b = MagicRuleMatcherPtr::create();
    auto c = MagicRuleMatcherPtr::create();
    MimeType t;
    t.setMagicMatchers({ text, a, b });
    // text is a magic matcher but not a rule matcher, so it is filtered out; a and b keep their
    // order.
    QCOMPARE(t.magicRuleMatchers(), (QList<MagicRuleMatcherPtr> { a, b }));
    // Replaces the rule matchers only: a and b go, text stays and c follows it, so three matchers
    // become two.
    t.setMagicRuleMatchers({ c });
    QCOMPARE(t.magicMatchers().size(), 2);
    QCOMPARE(t.magicMatchers().at(0), QSharedPointer<IMagicMatcher>(text));
    QCOMPARE(t.magicMatchers().at(1), QSharedPointer<IMagicMatcher>(c));
}

// Runs on a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(tst_MimeType)

#include "tst_mimetype.moc"
