/*
 * Feeds XML definitions to MimeDatabase::addMimeTypes() and checks the types, globs, comments and
 * magic rules that come out, or the error text when loading fails. The usual path is to build a
 * document with type() and info(), load it through parse() from memory and look a type up by name.
 * Each test fills a database of its own, while the plugin manager and its settings belong to the
 * fixture and are prepared once before the first test. The last two tests load real definitions,
 * from the Qt resources and from the shared MIME package of the system.
 */
#include <core/magicbyterule.h>
#include <core/magicnumberrule.h>
#include <core/magicrulematcher.h>
#include <core/magicstringrule.h>
#include <core/mimedatabase.h>
#include <core/mimetype.h>

#include <modulix/pluginmanager.h>

#include <QBuffer>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace Core;

// N counts the closing NUL of the literal, hence N - 1. Passing the text as a plain char pointer
// would end it at the first NUL, so "RIFF\0\0\0\0WAVE" would shrink to four bytes.
template <int N> static QByteArray bytes(const char (&text)[N])
{
    return QByteArray(text, N - 1); // keeps embedded NUL bytes
}

// Present only where the shared MIME definitions are installed; freedesktopDefinitions() skips
// itself otherwise.
static const char kFreedesktop[] = "/usr/share/mime/packages/freedesktop.org.xml";

class tst_MimeTypeParser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void failures_data();
    void failures();
    void rootMimeType();
    void otherElementsSkipped();
    void globWeights_data();
    void globWeights();
    void magicPriorities_data();
    void magicPriorities();
    void matchTypes();
    void unsupportedMatchTypeSkipped();
    void nestedMatches();
    void deeplyNestedMatches();
    void offsets();
    void comments();
    void typesInOrderAndReplaced();
    void dtdDefaults();
    void nullErrorPointer();
    void cannotOpen();
    void builtInDefinitions();
    void freedesktopDefinitions();

private:
    static bool parse(MimeDatabase &db, const QByteArray &xml, QString *error);

    // Members are destroyed in reverse order, so the directory still exists when the QSettings
    // destructor writes pending changes to its file there.
    QTemporaryDir m_home;
    Modulix::PluginManager m_pluginManager;
    QScopedPointer<QSettings> m_settings;
};

void tst_MimeTypeParser::initTestCase()
{
    // The plugin manager gets a file in the temporary directory to work with. It is handed a plain
    // pointer while m_settings keeps the object, so m_settings must not be reset while tests run.
    m_settings.reset(new QSettings(m_home.filePath(QLatin1String("x.ini")), QSettings::IniFormat));
    Modulix::PluginManager::setSettings(m_settings.data());
}

// Loads through the device overload, which is why the messages in failures_data() name <stream>
// instead of a file. The database is not emptied first: a second call on the same one adds to it
// or replaces types, which typesInOrderAndReplaced() relies on. The buffer ends with the call, the
// loaded types stay in db.
bool tst_MimeTypeParser::parse(MimeDatabase &db, const QByteArray &xml, QString *error)
{
    QBuffer buffer;
    buffer.setData(xml);
    buffer.open(QIODevice::ReadOnly);
    return db.addMimeTypes(&buffer, error);
}

// Body and name are inserted without escaping, so callers can pass raw markup, broken markup
// included, and must escape where they need to. The default name is the one that the lookups in
// most tests use.
static QByteArray type(const QByteArray &body, const QByteArray &name = "x-test/a")
{
    return "<mime-type type=\"" + name + "\">" + body + "</mime-type>";
}

// The XML declaration and its line break are 22 characters long, and dtdDefaults() cuts off
// exactly that many. A change to this first line has to be made there as well.
static QByteArray info(const QByteArray &types)
{
    return "<?xml version=\"1.0\"?>\n<mime-info "
           "xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">"
        + types + "</mime-info>";
}

// The message column holds a part of the error, not all of it. The typesKept column names the
// types that stay in the database: a failed load is not rolled back, so types completed before the
// error remain and the one being read is lost.
void tst_MimeTypeParser::failures_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("typesKept");

    QTest::newRow("other root") << QByteArray("<foo/>")
                                << "An error has been encountered at line 1 of <stream>: "
                                   "Unexpected element <foo>:"
                                << QStringList();
    // The document ends with both elements open. Only the fixed start of the message is compared,
    // since the rest is the wording of the XML reader.
    QTest::newRow("syntax error") << QByteArray("<mime-info><mime-type type=\"a/b\">")
                                  << "An error has been encountered at line 1 of <stream>: "
                                  << QStringList();
    // x-test/a was already closed when the element without a type came, so it is kept.
    QTest::newRow("missing type") << info(type("") + "<mime-type/>") << "Missing 'type'-attribute"
                                  << QStringList { "x-test/a" };
    QTest::newRow("empty magic then glob")
        << info(type("<magic priority=\"50\"></magic><glob pattern=\"*.a\"/>"))
        << "Unexpected element <glob>" << QStringList();
    // The error lies inside the second type, so x-test/a stays and x-test/b does not.
    QTest::newRow("priority not a number")
        << info(type("") + type("<magic priority=\"high\"/>", "x-test/b")) << "Not a number 'high'."
        << QStringList { "x-test/a" };
    // The start 0 is fine and the end is not, so the message quotes only the part after the colon.
    QTest::newRow("offset end not a number")
        << info(type("<magic><match type=\"string\" value=\"a\" offset=\"0:x\"/></magic>"))
        << "Not a number 'x'." << QStringList();
    // A missing offset is read as empty text and fails, whereas a missing priority passes as 0,
    // see magicPriorities_data().
    QTest::newRow("offset missing")
        << info(type("<magic><match type=\"string\" value=\"a\"/></magic>")) << "Not a number ''."
        << QStringList();
    QTest::newRow("empty value") << info(
        type("<magic><match type=\"string\" value=\"\" offset=\"0\"/></magic>"))
                                 << "Empty match value detected." << QStringList();
    QTest::newRow("match outside magic")
        << info(type("<match type=\"string\" value=\"a\" offset=\"0\"/>"))
        << "Unexpected element <match>" << QStringList();
}

void tst_MimeTypeParser::failures()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, message);
    QFETCH(QStringList, typesKept);
    // Only this row logs a warning besides the error. It must not be announced for the others,
    // because a test fails when an announced message does not come.
    if (QByteArray(QTest::currentDataTag()) == "match outside magic")
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QLatin1String("ruleMatcher")));
    MimeDatabase db;
    QString error;
    QVERIFY(!parse(db, xml, &error));
    QVERIFY2(error.contains(message), qPrintable(error));
    QStringList names;
    for (const MimeType &t : db.mimeTypes())
        names << t.type();
    QCOMPARE(names, typesKept);
}

void tst_MimeTypeParser::rootMimeType()
{
    MimeDatabase db;
    QString error;
    // The fragment goes in without info(), so mime-type itself is the root and there is no
    // namespace.
    QVERIFY2(parse(db, type("<glob pattern=\"*.a\"/>"), &error), qPrintable(error));
    QCOMPARE(db.findByType(QLatin1String("x-test/a")).globPatterns().size(), 1);
}

void tst_MimeTypeParser::otherElementsSkipped()
{
    MimeDatabase db;
    QString error;
    const QByteArray xml = info(type("<comment>c</comment><generic-icon name=\"x\"/>"
                                     "<acronym>A</acronym>"
                                     "<treemagic><treematch path=\"a\"/></treemagic>"
                                     "<icon name=\"i\"><glob pattern=\"*.inside\"/></icon>"
                                     "<glob pattern=\"*.a\"/>"
                                     "<root-XML namespaceURI=\"u\" localName=\"l\"/>"));
    QVERIFY2(parse(db, xml, &error), qPrintable(error));
    const MimeType t = db.findByType(QLatin1String("x-test/a"));
    // Only the unknown element itself is passed over, not what it contains: the glob inside icon
    // is still read and comes first, in document order. A skipped match behaves differently, see
    // unsupportedMatchTypeSkipped().
    QCOMPARE(MimeDatabase::fromGlobPatterns(t.globPatterns()), (QStringList { "*.inside", "*.a" }));
    QCOMPARE(t.comment(), QLatin1String("c"));
}

void tst_MimeTypeParser::globWeights_data()
{
    QTest::addColumn<QByteArray>("glob");
    QTest::addColumn<uint>("weight");
    QTest::addColumn<Qt::CaseSensitivity>("caseSensitivity");
    QTest::newRow("no weight") << QByteArray("<glob pattern=\"*.a\"/>") << 100u
                               << Qt::CaseInsensitive;
    QTest::newRow("50") << QByteArray("<glob pattern=\"*.a\" weight=\"50\"/>") << 50u
                        << Qt::CaseInsensitive;
    // An unreadable weight counts as 0 and loading goes on, while an unreadable magic priority
    // ends it with an error.
    QTest::newRow("not a number") << QByteArray("<glob pattern=\"*.a\" weight=\"x\"/>") << 0u
                                  << Qt::CaseInsensitive;
    // A negative weight would outrank everything as an unsigned number.
    QTest::newRow("negative") << QByteArray("<glob pattern=\"*.a\" weight=\"-5\"/>") << 0u
                              << Qt::CaseInsensitive;
    // The case flag does not touch the weight, which stays at its default.
    QTest::newRow("case-sensitive") << QByteArray("<glob pattern=\"*.a\" case-sensitive=\"true\"/>")
                                    << 100u << Qt::CaseSensitive;
}

void tst_MimeTypeParser::globWeights()
{
    QFETCH(QByteArray, glob);
    MimeDatabase db;
    QString error;
    // Each row gets an empty pattern beside its own glob. The load must still succeed, so an empty
    // pattern is no error.
    QVERIFY2(parse(db, info(type(glob + "<glob pattern=\"\"/>")), &error), qPrintable(error));
    const QList<MimeGlobPattern> globs = db.findByType(QLatin1String("x-test/a")).globPatterns();
    QCOMPARE(globs.size(), 1); // the empty pattern is ignored
    QTEST(globs.first().weight(), "weight");
    QTEST(globs.first().caseSensitivity(), "caseSensitivity");
}

void tst_MimeTypeParser::magicPriorities_data()
{
    QTest::addColumn<QByteArray>("magic");
    QTest::addColumn<int>("priority");
    // Without the attribute the priority is 0; a default of 50 applies only if the document brings
    // a DTD that says so, see dtdDefaults().
    QTest::newRow("no priority") << QByteArray("<magic>") << 0;
    QTest::newRow("80") << QByteArray("<magic priority=\"80\">") << 80;
    // Raised to 0, because priorities are compared as unsigned numbers and -1 would beat every
    // other one.
    QTest::newRow("negative") << QByteArray("<magic priority=\"-1\">") << 0;
}

void tst_MimeTypeParser::magicPriorities()
{
    QFETCH(QByteArray, magic);
    MimeDatabase db;
    QString error;
    // The row supplies only the opening tag; the match and the closing tag are added here, so rows
    // must leave the element open.
    QVERIFY2(
        parse(db, info(type(magic + "<match type=\"string\" value=\"a\" offset=\"0\"/></magic>")),
            &error),
        qPrintable(error));
    const MimeType t = db.findByType(QLatin1String("x-test/a"));
    QCOMPARE(t.magicRuleMatchers().size(), 1);
    QTEST(t.magicRuleMatchers().first()->priority(), "priority");
}

void tst_MimeTypeParser::matchTypes()
{
    MimeDatabase db;
    QString error;
    // The doubled backslash is for C++ only. The XML holds the characters \x89PNG, and turning the
    // escape into a byte is left to the rule.
    const QByteArray xml = info(
        type("<magic priority=\"50\">"
             "<match type=\"string\" value=\"\\x89PNG\" offset=\"0\"/>"
             "<match type=\"byte\" value=\"10\" offset=\"0\"/>"
             "<match type=\"big16\" value=\"0x4d4d\" offset=\"0\"/>"
             "<match type=\"little32\" value=\"0xcafebabe\" offset=\"0\" mask=\"0xffffffff\"/>"
             "<match type=\"host16\" value=\"1\" offset=\"0\"/>"
             "</magic>"));
    QVERIFY2(parse(db, xml, &error), qPrintable(error));
    const MimeType t = db.findByType(QLatin1String("x-test/a"));
    const QList<QSharedPointer<MagicRule>> rules = t.magicRuleMatchers().first()->magicRules();
    QCOMPARE(rules.size(), 5);
    QStringList types;
    for (const auto &r : rules)
        types << r->matchType();
    // The rules keep document order, and the indexes used below depend on it.
    QCOMPARE(types, (QStringList { "string", "byte", "big16", "little32", "host16" }));
    // matchValue() returns the text as it was written, not the decoded bytes; mask() does the same
    // for its attribute.
    QCOMPARE(rules.at(0)->matchValue(), QLatin1String("\\x89PNG"));
    QCOMPARE(rules.at(3)->mask(), QLatin1String("0xffffffff"));
    // Here C++ itself makes one byte 0x89 out of the escape, which ends there because P is no hex
    // digit. The match shows that the rule decoded its text to the same four bytes.
    QVERIFY(rules.at(0)->matches(QByteArray("\x89PNG")));
    // The value is decimal: 10 is the code of the line feed.
    QVERIFY(rules.at(1)->matches(QByteArray("\n")));
    // Both bytes of 0x4d4d are the letter M, so the data reads the same in either byte order.
    QVERIFY(rules.at(2)->matches(QByteArray("MM")));
}

void tst_MimeTypeParser::unsupportedMatchTypeSkipped()
{
    MimeDatabase db;
    QString error;
    // An unsupported type is worth a warning but no error, so the load must succeed. The message
    // has to be announced before parsing.
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QLatin1String("match type regex is not supported")));
    // The inner match depends on the regex one around it. If it were kept alone, data starting
    // with "inner" would match without its condition.
    const QByteArray xml = info(type("<magic priority=\"50\">"
                                     "<match type=\"regex\" value=\"a\" offset=\"0\">"
                                     "<match type=\"string\" value=\"inner\" offset=\"0\"/></match>"
                                     "<match type=\"string\" value=\"b\" offset=\"0\"/>"
                                     "</magic><glob pattern=\"*.a\"/>"));
    QVERIFY2(parse(db, xml, &error), qPrintable(error));
    const MimeType t = db.findByType(QLatin1String("x-test/a"));
    const auto rules = t.magicRuleMatchers().first()->magicRules();
    QCOMPARE(rules.size(), 1); // the skipped rule takes its sub-rules along
    QCOMPARE(rules.first()->matchValue(), QLatin1String("b"));
    // The glob after the magic element is still read, so skipping ended at the right closing tag.
    QCOMPARE(t.globPatterns().size(), 1);
}

void tst_MimeTypeParser::nestedMatches()
{
    MimeDatabase db;
    QString error;
    // Matches side by side are alternatives, and a match inside another is a further condition.
    // This reads as RIFF at 0 and either WAVE at 8 with "fmt " at 12 or WAV2 at 8, or else ALONE
    // at 0.
    const QByteArray xml = info(type("<magic priority=\"50\">"
                                     "<match type=\"string\" value=\"RIFF\" offset=\"0\">"
                                     "<match type=\"string\" value=\"WAVE\" offset=\"8\">"
                                     "<match type=\"string\" value=\"fmt \" offset=\"12\"/>"
                                     "</match>"
                                     "<match type=\"string\" value=\"WAV2\" offset=\"8\"/>"
                                     "</match>"
                                     "<match type=\"string\" value=\"ALONE\" offset=\"0\"/>"
                                     "</magic>"));
    QVERIFY2(parse(db, xml, &error), qPrintable(error));
    const MagicRuleMatcherPtr matcher
        = db.findByType(QLatin1String("x-test/a")).magicRuleMatchers().first();
    // magicRules() gives only the top level, here RIFF and ALONE; nested rules are reached through
    // subRules().
    const auto top = matcher->magicRules();
    QCOMPARE(top.size(), 2);
    QCOMPARE(top.at(1)->matchValue(), QLatin1String("ALONE"));
    // WAVE and WAV2 hang below RIFF in document order, and "fmt " hangs below WAVE.
    const auto below = matcher->subRules(top.at(0));
    QCOMPARE(below.size(), 2);
    QCOMPARE(matcher->subRules(below.at(0)).size(), 1);
    // RIFF fills bytes 0 to 3 and four NULs fill 4 to 7, so WAVE starts at 8 and "fmt " at 12. One
    // complete path from the top down to a rule without sub-rules is enough.
    QVERIFY(matcher->matches(bytes("RIFF\0\0\0\0WAVEfmt ")));
    // RIFF is found, but neither alternative stands at offset 8. A rule with sub-rules does not
    // count on its own.
    QVERIFY(!matcher->matches(bytes("RIFF\0\0\0\0AVI LIST")));
    // The second top rule has no sub-rules, so its own match decides.
    QVERIFY(matcher->matches("ALONE"));
}

// 100,000 levels of "match" load (placing each rule by a search from the top took 13 s and then
// overflowed the stack), and neither matching nor the matcher's end walks the levels by recursion.
void tst_MimeTypeParser::deeplyNestedMatches()
{
    const int depth = 100000;
    QByteArray body = "<magic priority=\"50\">";
    // Each level tests the same byte, 0x41 or "A", at offset 0. Two bytes of data therefore pass
    // all the levels, and the innermost rule, "B" at offset 1, decides. The document grows to
    // about 5 MB.
    for (int i = 0; i < depth; ++i)
        body += "<match type=\"byte\" value=\"0x41\" offset=\"0\">";
    body += "<match type=\"string\" value=\"B\" offset=\"1\"/>";
    for (int i = 0; i < depth; ++i)
        body += "</match>";
    body += "</magic>";
    const QByteArray xml = info(type(body));

    {
        // The block ends the database and the matcher inside the test, so tearing down the long
        // chain is part of what is checked.
        MimeDatabase db;
        QString error;
        QVERIFY2(parse(db, xml, &error), qPrintable(error));
        const MagicRuleMatcherPtr matcher
            = db.findByType(QLatin1String("x-test/a")).magicRuleMatchers().first();
        // The whole chain hangs below a single top rule.
        QCOMPARE(matcher->magicRules().size(), 1);
        QVERIFY(matcher->matches("AB"));
        // All the "A" levels match here too; only the innermost rule fails, and that must carry
        // through to the result.
        QVERIFY(!matcher->matches("AC"));
    }
}

void tst_MimeTypeParser::offsets()
{
    MimeDatabase db;
    QString error;
    const QByteArray xml
        = info(type("<magic><match type=\"string\" value=\"a\" offset=\"4\"/>"
                    "<match type=\"string\" value=\"b\" offset=\"2:9\"/></magic>"));
    QVERIFY2(parse(db, xml, &error), qPrintable(error));
    const auto rules
        = db.findByType(QLatin1String("x-test/a")).magicRuleMatchers().first()->magicRules();
    // A single number is both start and end.
    QCOMPARE(rules.at(0)->startPos(), 4);
    QCOMPARE(rules.at(0)->endPos(), 4);
    // With a colon the text is split, so "2:9" gives start 2 and end 9.
    QCOMPARE(rules.at(1)->startPos(), 2);
    QCOMPARE(rules.at(1)->endPos(), 9);
}

void tst_MimeTypeParser::comments()
{
    MimeDatabase db;
    QString error;
    // Greek letters take two bytes each in UTF-8, so reading them as Latin-1 would turn every
    // letter into two wrong characters.
    const QByteArray greek = QString::fromUtf8("Ελληνικό έγγραφο").toUtf8();
    const QByteArray xml = info(type("<comment>" + greek
                                    + "</comment>"
                                      "<comment xml:lang=\"de\">erste</comment>"
                                      "<comment xml:lang=\"de\">zweite</comment>")
        + type("<comment>b</comment>", "x-test/b"));
    QVERIFY2(parse(db, xml, &error), qPrintable(error));
    const MimeType a = db.findByType(QLatin1String("x-test/a"));
    // Comments go through translation as UTF-8, not Latin-1.
    QCOMPARE(a.comment(), QString::fromUtf8(greek));
    // Of two comments for the same language, the later one wins.
    QCOMPARE(a.localeComment(QLatin1String("de")), QLatin1String("zweite"));
    // x-test/b has no German comment, so its plain one is the answer. A reader that reused its
    // type object without emptying it would return "zweite" here.
    const MimeType b = db.findByType(QLatin1String("x-test/b"));
    QCOMPARE(b.localeComment(QLatin1String("de")), QLatin1String("b")); // nothing carried over
}

void tst_MimeTypeParser::typesInOrderAndReplaced()
{
    MimeDatabase db;
    QString error;
    QVERIFY(parse(db,
        info(type("<glob pattern=\"*.a\"/>", "x-test/a") + type("", "x-test/b")
            + type("", "x-test/c")),
        &error));
    QStringList names;
    for (const MimeType &t : db.mimeTypes())
        names << t.type();
    QCOMPARE(names, (QStringList { "x-test/a", "x-test/b", "x-test/c" }));

    // Loads a second document into the same database. A known name replaces the earlier type: the
    // count stays at 3 and the globs are *.z alone, not joined with the earlier *.a.
    QVERIFY(parse(db, info(type("<glob pattern=\"*.z\"/>", "x-test/a")), &error));
    QCOMPARE(db.mimeTypes().size(), 3);
    QCOMPARE(
        MimeDatabase::fromGlobPatterns(db.findByType(QLatin1String("x-test/a")).globPatterns()),
        QStringList { "*.z" });
}

// An XML declaration may stand only at the very start of a document, and the DOCTYPE has to come
// before the root element. The declaration that info() writes is therefore cut off with mid(22),
// which applies to the result of info() alone, and a new one is put in front of the DOCTYPE.
void tst_MimeTypeParser::dtdDefaults()
{
    // freedesktop.org.xml gives globs and magic their default weight and priority in its DTD.
    const QByteArray xml = "<?xml version=\"1.0\"?>\n"
                           "<!DOCTYPE mime-info [\n"
                           "<!ELEMENT glob EMPTY>\n"
                           "<!ATTLIST glob pattern CDATA #REQUIRED>\n"
                           "<!ATTLIST glob weight CDATA \"50\">\n"
                           "<!ATTLIST magic priority CDATA \"50\">\n"
                           "]>\n"
        + info(type("<glob pattern=\"*.a\"/><magic><match type=\"string\" "
                    "value=\"a\" offset=\"0\"/></magic>"))
              .mid(22);
    MimeDatabase db;
    QString error;
    QVERIFY2(parse(db, xml, &error), qPrintable(error));
    const MimeType t = db.findByType(QLatin1String("x-test/a"));
    // Neither element carries the attribute, and without a DTD the values would be 100 and 0.
    // Finding 50 for both shows that the defaults declared in the document were used.
    QCOMPARE(t.globPatterns().first().weight(), 50u);
    QCOMPARE(t.magicRuleMatchers().first()->priority(), 50);
}

// Passing null for the error means that the caller does not want the text; the result must still
// be false. Three places that report errors are covered: a wrong root, a bad value deep inside a
// rule and a file that cannot be opened.
void tst_MimeTypeParser::nullErrorPointer()
{
    MimeDatabase db;
    QBuffer buffer;
    buffer.setData("<foo/>");
    buffer.open(QIODevice::ReadOnly);
    QVERIFY(!db.addMimeTypes(&buffer, nullptr));
    // QBuffer ignores setData() while it is open, so it has to be closed before it gets the second
    // document.
    buffer.close();
    buffer.setData(info(type("<magic><match type=\"string\" value=\"\" offset=\"0\"/></magic>")));
    buffer.open(QIODevice::ReadOnly);
    QVERIFY(!db.addMimeTypes(&buffer, nullptr));
    QVERIFY(!db.addMimeTypes(m_home.filePath(QLatin1String("missing.xml")), nullptr));
}

void tst_MimeTypeParser::cannotOpen()
{
    MimeDatabase db;
    QString error;
    // Nothing creates this file, and the temporary directory is new for each run, so opening it
    // must fail.
    const QString fileName = m_home.filePath(QLatin1String("missing.xml"));
    QVERIFY(!db.addMimeTypes(fileName, &error));
    // Only the start is compared, as the reason after the colon comes from the system and differs
    // between platforms.
    QVERIFY2(error.startsWith(QLatin1String("Cannot open ") + fileName + QLatin1String(": ")),
        qPrintable(error));
}

void tst_MimeTypeParser::builtInDefinitions()
{
    MimeDatabase db;
    QString error;
    // A path starting with ":/" is looked up in the Qt resources, so the definitions have to be
    // linked into the test program.
    QVERIFY2(db.addMimeTypes(QLatin1String(":/core/editormanager/BinFiles.mimetypes.xml"), &error),
        qPrintable(error));
    const MimeType t = db.findByType(QLatin1String("application/octet-stream"));
    // A failed lookup gives a null type, which is false here; the checks below would then say
    // little about the cause.
    QVERIFY(t);
    QCOMPARE(t.comment(), QLatin1String("unknown"));
    QCOMPARE(
        t.filterString(), QLatin1String("unknown (*.a *.dll *.exe *.lib *.o *.obj *.out *.so)"));
    // 100 is the weight a glob gets when the definition names none, see globWeights_data().
    for (const MimeGlobPattern &g : t.globPatterns())
        QCOMPARE(g.weight(), 100u);
    const auto matchers = t.magicRuleMatchers();
    QCOMPARE(matchers.size(), 1);
    QCOMPARE(matchers.first()->priority(), 99);
    QCOMPARE(matchers.first()->magicRules().first()->matchValue(),
        QLatin1String("\\0x7f\\0x45\\0x4c\\0x46"));
    // The registry adds the matcher that takes anything for binary.
    QCOMPARE(t.magicMatchers().size(), 2);
    // It stands last with priority 2 against 99 for the rules, so where both match, the rules
    // decide the score.
    QCOMPARE(t.magicMatchers().last()->priority(), 2);
}

void tst_MimeTypeParser::freedesktopDefinitions()
{
    // The file belongs to the system, not to the project, so its absence skips the test instead of
    // failing it.
    if (!QFile::exists(QLatin1String(kFreedesktop)))
        QSKIP("freedesktop.org.xml is not installed");
    MimeDatabase db;
    QString error;
    QVERIFY2(db.addMimeTypes(QLatin1String(":/core/editormanager/BinFiles.mimetypes.xml"), &error),
        qPrintable(error));
    QVERIFY2(db.addMimeTypes(QLatin1String(kFreedesktop), &error), qPrintable(error));
    // Counts the types of both loads. A name defined in both counts once, since the later
    // definition replaces the earlier, and the number follows the content of the installed file.
    QCOMPARE(db.mimeTypes().size(), 851);
    const MimeType png = db.findByType(QLatin1String("image/png"));
    QVERIFY(png);
    QCOMPARE(png.globPatterns().first().weight(), 50u); // the DTD's default
    QCOMPARE(png.magicRuleMatchers().first()->priority(), 50);
    QCOMPARE(png.preferredSuffix(), QLatin1String("png"));
    // Only the presence of a German comment is checked, because its wording belongs to the
    // installed file.
    QVERIFY(!png.localeComment(QLatin1String("de")).isEmpty());
    // An alias reaches its type.
    QCOMPARE(db.findByType(QLatin1String("application/x-gzip")).type(),
        QLatin1String("application/gzip"));
}

// As the fixture class is declared in this source file, its moc output has to be included after
// it, or the test slots would have no meta-object to be found through.
QTEST_GUILESS_MAIN(tst_MimeTypeParser)

#include "tst_mimetypeparser.moc"
