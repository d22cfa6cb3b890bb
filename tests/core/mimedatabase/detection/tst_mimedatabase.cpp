/*
 * Checks how a MimeDatabase picks a type from a name, a file or raw data, and how it stores,
 * replaces and lists its types. Most tests fill a fresh database with small types from makeType(),
 * some with a FixedMatcher in place of real content rules, so that a single criterion decides each
 * result. Together they pin down an order: weight counts first between unrelated name matches,
 * then depth, pattern length or content, and at last the order of insertion. The later tests load
 * real definitions and run names, hand-made file headers and system binaries through them. Files
 * to be examined are written into a temporary directory by writeFile().
 */
#include <core/imagicmatcher.h>
#include <core/mimedatabase.h>
#include <core/mimetype.h>

#include <modulix/pluginmanager.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <memory>

#include "../fixedmatcher.h"

using namespace Core;

// Installed by the system and not part of the tests. realFiles() and systemBinaries() skip
// themselves where it is absent.
static const char kFreedesktop[] = "/usr/share/mime/packages/freedesktop.org.xml";
// A Qt resource path, so these definitions come from the program itself and not from the disk.
static const char kBuiltIn[] = ":/core/editormanager/BinFiles.mimetypes.xml";

// All patterns of the type share one weight; the default of 50 makes types tie unless a test says
// otherwise. The comment equals the name, which is why filters() sets its own. Patterns built this
// way match in any case, unlike those from toGlobPatterns().
static MimeType makeType(const QString &name, const QStringList &patterns = {},
    unsigned weight = 50, const QStringList &parents = {}, const QStringList &aliases = {})
{
    MimeType t;
    t.setType(name);
    t.setComment(name);
    QList<MimeGlobPattern> globs;
    for (const QString &p : patterns)
        globs.append(MimeGlobPattern(p, weight));
    t.setGlobPatterns(globs);
    t.setSubClassesOf(parents);
    t.setAliases(aliases);
    return t;
}

class tst_MimeDatabase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void findByType();
    void depthBeatsAncestorByName();
    void nameMatchesOfOtherBranches_data();
    void nameMatchesOfOtherBranches();
    void longerGlobBreaksTies_data();
    void longerGlobBreaksTies();
    void contentBreaksNameTies_data();
    void contentBreaksNameTies();
    void weight100DecidesWithoutReading();
    void nameAgainstContent_data();
    void nameAgainstContent();
    void nothingMatches();
    void textOrBinary_data();
    void textOrBinary();
    void findByData();
    void addingAgain();
    void lateAliasDoesNotPlaceChild();
    void typesWithoutRelationsAreDetected();
    void subClassCycleTerminates();
    void equalScoresFollowInsertionOrder_data();
    void equalScoresFollowInsertionOrder();
    void unsignedPriorities();
    void setters();
    void filters();
    void aggregates();
    void namesOnRealDefinitions_data();
    void namesOnRealDefinitions();
    void realFiles_data();
    void realFiles();
    void systemBinaries();

private:
    QString writeFile(const QString &name, const QByteArray &content);
    void loadFreedesktop(MimeDatabase &db);

    QTemporaryDir m_dir;
    Modulix::PluginManager m_pluginManager;
    std::unique_ptr<MimeDatabase> m_freedesktop; // loaded once for the name table
    QScopedPointer<QSettings> m_settings;
};

// The settings live in a file inside the temporary directory, so the run starts without stored
// values and leaves none behind.
void tst_MimeDatabase::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_settings.reset(new QSettings(m_dir.filePath(QLatin1String("x.ini")), QSettings::IniFormat));
    Modulix::PluginManager::setSettings(m_settings.data());
}

// Writes below "files/", creating directories as needed and replacing a file of the same name.
// Returns an empty string if the file cannot be opened. The file is closed when f goes out of
// scope, so the content is on disk before the caller examines the path.
QString tst_MimeDatabase::writeFile(const QString &name, const QByteArray &content)
{
    const QString fileName = m_dir.filePath(QLatin1String("files/") + name);
    QDir().mkpath(QFileInfo(fileName).path());
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(content);
    return fileName;
}

// The order of the two calls matters: a type added again replaces the earlier one, and insertion
// order settles ties, as addingAgain() and equalScoresFollowInsertionOrder() show for single
// types.
void tst_MimeDatabase::loadFreedesktop(MimeDatabase &db)
{
    QString error;
    QVERIFY2(db.addMimeTypes(QLatin1String(kBuiltIn), &error), qPrintable(error));
    QVERIFY2(db.addMimeTypes(QLatin1String(kFreedesktop), &error), qPrintable(error));
}

void tst_MimeDatabase::findByType()
{
    MimeDatabase db;
    QVERIFY(
        db.addMimeType(makeType(QLatin1String("x-test/a"), { "*.a" }, 50, {}, { "x-test/alias" })));
    // A type without a name is refused, and the failed call leaves the database usable for the
    // lookups below.
    QVERIFY(!db.addMimeType(MimeType()));
    QCOMPARE(db.findByType(QLatin1String("x-test/alias")).type(), QLatin1String("x-test/a"));
    QVERIFY(db.findByType(QLatin1String("x-test/none")).isNull());
    // The suffix is taken from the glob "*.a", and the alias leads to the same type as the real
    // name.
    QCOMPARE(db.preferredSuffixByType(QLatin1String("x-test/alias")), QLatin1String("a"));
    QVERIFY(db.preferredSuffixByType(QLatin1String("x-test/none")).isEmpty());
    // Copies handed out do not change the registry.
    MimeType copy = db.findByType(QLatin1String("x-test/a"));
    copy.setComment(QLatin1String("changed"));
    QCOMPARE(db.findByType(QLatin1String("x-test/a")).comment(), QLatin1String("x-test/a"));
}

void tst_MimeDatabase::depthBeatsAncestorByName()
{
    // Both types claim "*.txt" with the same weight, and the parent is added first. Insertion
    // order would therefore pick x-test/a; only the greater depth of x-test/b explains the
    // expected result.
    MimeDatabase db;
    db.addMimeType(makeType(QLatin1String("x-test/a"), { "*.txt" }));
    db.addMimeType(makeType(QLatin1String("x-test/b"), { "*.txt" }, 50, { "x-test/a" }));
    const QString file = writeFile(QLatin1String("x.txt"), "x");
    QCOMPARE(db.findByFile(QFileInfo(file)).type(), QLatin1String("x-test/b"));
    QCOMPARE(db.findByName(QLatin1String("x.txt")).type(), QLatin1String("x-test/b"));
    QCOMPARE(db.preferredSuffixByFile(QFileInfo(file)), QLatin1String("txt"));
}

void tst_MimeDatabase::nameMatchesOfOtherBranches_data()
{
    // QtTest checks each value against the type of its column, so the weights in the rows need
    // their u suffix; a plain 50 would be an int and be rejected.
    QTest::addColumn<unsigned>("deepWeight");
    QTest::addColumn<unsigned>("shallowWeight");
    QTest::addColumn<QString>("expected");
    // x-test/manual sits two levels down, x-test/library at the top level.
    QTest::newRow("heavier shallow glob wins") << 50u << 60u << "x-test/library";
    QTest::newRow("heavier deep glob wins") << 60u << 50u << "x-test/manual";
    QTest::newRow("equal weights: the deeper type") << 50u << 50u << "x-test/manual";
}

void tst_MimeDatabase::nameMatchesOfOtherBranches()
{
    QFETCH(unsigned, deepWeight);
    QFETCH(unsigned, shallowWeight);
    MimeDatabase db;
    // "libc.so.6" fits this glob through ".so.6" and the one of x-test/manual through ".6". The
    // two types lie on different branches, so their weights are compared first and depth counts
    // only when they are equal.
    db.addMimeType(makeType(QLatin1String("x-test/library"), { "*.so.[0-9]*" }, shallowWeight));
    db.addMimeType(makeType(QLatin1String("x-test/text")));
    // Places x-test/manual at level 2, below x-test/text and x-test/troff, while x-test/library
    // stays at level 0.
    db.addMimeType(makeType(QLatin1String("x-test/troff"), {}, 50, { "x-test/text" }));
    db.addMimeType(
        makeType(QLatin1String("x-test/manual"), { "*.[1-9]" }, deepWeight, { "x-test/troff" }));
    // QTEST fetches the "expected" column itself, so there is no QFETCH for it.
    QTEST(db.findByName(QLatin1String("libc.so.6")).type(), "expected");

    // Along one branch the sub-class wins even against a heavier glob of its ancestor.
    db.addMimeType(makeType(QLatin1String("x-test/text"), { "*.6" }, 90));
    QCOMPARE(db.findByName(QLatin1String("page.6")).type(), QLatin1String("x-test/manual"));
}

void tst_MimeDatabase::longerGlobBreaksTies_data()
{
    QTest::addColumn<QString>("shortGlob");
    QTest::addColumn<unsigned>("shortWeight");
    QTest::addColumn<QString>("longGlob");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("expected");
    // The type with the short glob is registered first, so registry order alone would pick it.
    QTest::newRow("compressed image") << "*.gz" << 50u << "*.xcf.gz"
                                      << "pic.xcf.gz"
                                      << "x-test/long";
    QTest::newRow("compressed image, capitals") << "*.gz" << 50u << "*.xcf.gz"
                                                << "PIC.XCF.GZ"
                                                << "x-test/long";
    // Weight comes before length: 60 against 50 decides for the short glob, although "*.xcf.gz"
    // fits the name as well.
    QTest::newRow("heavier short glob") << "*.gz" << 60u << "*.xcf.gz"
                                        << "pic.xcf.gz"
                                        << "x-test/short";
    QTest::newRow("only the short glob matches") << "*.gz" << 50u << "*.xcf.gz"
                                                 << "data.gz"
                                                 << "x-test/short";
}

// Between name matches of equal weight and depth, the longer pattern is the more precise one,
// as shared-mime-info has it: "pic.xcf.gz" is a compressed image before it is a gzip file.
void tst_MimeDatabase::longerGlobBreaksTies()
{
    QFETCH(QString, shortGlob);
    QFETCH(unsigned, shortWeight);
    QFETCH(QString, longGlob);
    QFETCH(QString, fileName);
    MimeDatabase db;
    db.addMimeType(makeType(QLatin1String("x-test/short"), { shortGlob }, shortWeight));
    db.addMimeType(makeType(QLatin1String("x-test/long"), { longGlob }, 50));
    QTEST(db.findByName(fileName).type(), "expected");
    // The file goes through the same comparison. Neither type has a content matcher, so the bytes
    // written here have no influence on the result.
    const QString file = writeFile(fileName, "content");
    QTEST(db.findByFile(QFileInfo(file)).type(), "expected");
}

void tst_MimeDatabase::contentBreaksNameTies_data()
{
    QTest::addColumn<bool>("sourceContent");
    QTest::addColumn<bool>("catalogContent");
    QTest::addColumn<QString>("expected");
    // Both types claim "*.mo" with the same weight; by name alone the deeper one wins.
    QTest::newRow("content says nothing") << false << false << "x-test/source";
    QTest::newRow("content of the other type") << false << true << "x-test/catalog";
    QTest::newRow("content of the name winner") << true << false << "x-test/source";
    // If both contents match, the tie is still open and depth decides, just as it does when
    // neither matches.
    QTest::newRow("content of both") << true << true << "x-test/source";
}

// Name matches that are equally good are told apart by their content, as shared-mime-info
// does: a compiled message catalog "de.mo" is no Modelica source, although both claim "*.mo"
// and neither content priority lies above the glob weight.
void tst_MimeDatabase::contentBreaksNameTies()
{
    QFETCH(bool, sourceContent);
    QFETCH(bool, catalogContent);
    MimeDatabase db;
    db.addMimeType(makeType(QLatin1String("x-test/plain")));
    MimeType catalog = makeType(QLatin1String("x-test/catalog"), { "*.mo" });
    // The priority of 50 equals the glob weight. Content therefore cannot win on its own strength,
    // as it could with 60 in nameAgainstContent(); it can only separate the two name matches.
    catalog.addMagicMatcher(QSharedPointer<FixedMatcher>::create(50, catalogContent));
    db.addMimeType(catalog);
    // Being a child of x-test/plain puts this type one level deeper than the catalog, which makes
    // it the winner by name although it is added later.
    MimeType source = makeType(QLatin1String("x-test/source"), { "*.mo" }, 50, { "x-test/plain" });
    source.addMagicMatcher(QSharedPointer<FixedMatcher>::create(50, sourceContent));
    db.addMimeType(source);

    // A lookup by name cannot see the content, so the result is the same in every row, even where
    // the file turns out to be a catalog.
    QCOMPARE(db.findByName(QLatin1String("de.mo")).type(), QLatin1String("x-test/source"));
    const QString file = writeFile(QLatin1String("de.mo"), "content");
    QTEST(db.findByFile(QFileInfo(file)).type(), "expected");
}

void tst_MimeDatabase::weight100DecidesWithoutReading()
{
    MimeDatabase db;
    db.addMimeType(makeType(QLatin1String("x-test/named"), { "*.dat" }, 100));
    MimeType content = makeType(QLatin1String("x-test/content"));
    // Kept in a local pointer that shares the matcher with the registered type, so that its call
    // counter can be read after detection.
    auto strong = QSharedPointer<FixedMatcher>::create(65535);
    content.addMagicMatcher(strong);
    db.addMimeType(content);
    const QString file = writeFile(QLatin1String("x.dat"), "data");
    QCOMPARE(db.findByFile(QFileInfo(file)).type(), QLatin1String("x-test/named"));
    // The content priority of 65535 is far above 100, so it would win if it were compared. The
    // count of 0 shows that a name match of weight 100 ends the search before any matcher is
    // asked.
    QCOMPARE(strong->calls, 0);
    // Without the name match the content decides.
    const QString other = writeFile(QLatin1String("x.other"), "data");
    QCOMPARE(db.findByFile(QFileInfo(other)).type(), QLatin1String("x-test/content"));
    QCOMPARE(strong->calls, 1);
}

void tst_MimeDatabase::nameAgainstContent_data()
{
    QTest::addColumn<int>("contentPriority");
    QTest::addColumn<QString>("expected");
    QTest::newRow("content above the weight") << 60 << "x-test/content";
    // Content has to be strictly above the glob weight of 50 to win: 60 does, while an equal 50
    // leaves the decision to the name.
    QTest::newRow("content equal to the weight") << 50 << "x-test/named";
    QTest::newRow("content below the weight") << 40 << "x-test/named";
}

void tst_MimeDatabase::nameAgainstContent()
{
    QFETCH(int, contentPriority);
    MimeDatabase db;
    db.addMimeType(makeType(QLatin1String("x-test/named"), { "*.dat" }, 50));
    MimeType content = makeType(QLatin1String("x-test/content"));
    content.addMagicMatcher(QSharedPointer<FixedMatcher>::create(contentPriority));
    db.addMimeType(content);
    const QString file = writeFile(QLatin1String("y.dat"), "data");
    QTEST(db.findByFile(QFileInfo(file)).type(), "expected");
}

void tst_MimeDatabase::nothingMatches()
{
    // Neither text/plain nor application/octet-stream is registered, so their automatic matchers
    // are missing too and there is no fallback for the file.
    MimeDatabase db;
    MimeType t = makeType(QLatin1String("x-test/a"), { "*.a" });
    t.addMagicMatcher(QSharedPointer<FixedMatcher>::create(50, false));
    db.addMimeType(t);
    const QString file = writeFile(QLatin1String("nothing.b"), "data");
    QVERIFY(db.findByFile(QFileInfo(file)).isNull());
    QVERIFY(db.preferredSuffixByFile(QFileInfo(file)).isEmpty());
    QVERIFY(db.findByName(QLatin1String("nothing.b")).isNull());
}

void tst_MimeDatabase::textOrBinary_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    QTest::newRow("text") << QByteArray("hello\nworld\n") << "text/plain";
    // The hex escape ends at the "w", which is no hex digit, so the array holds the single byte
    // 0x02 between the two words.
    QTest::newRow("control byte") << QByteArray("hello\x02world") << "application/octet-stream";
    // The byte order mark ff fe announces UTF-16, so the zero bytes after it do not make the data
    // binary; the next row has a zero byte without such a mark. Both rows pass a length because
    // the array would otherwise end at the first zero byte.
    QTest::newRow("UTF-16") << QByteArray("\xff\xfeh\0i\0", 6) << "text/plain";
    QTest::newRow("NUL") << QByteArray("ab\0cd", 5) << "application/octet-stream";
}

void tst_MimeDatabase::textOrBinary()
{
    QFETCH(QByteArray, content);
    MimeDatabase db;
    // Both automatic types need a place in detection; here one is the other's parent.
    db.addMimeType(makeType(QLatin1String("application/octet-stream")));
    db.addMimeType(makeType(QLatin1String("text/plain"), {}, 50, { "application/octet-stream" }));
    // The name fits no glob, so detection rests on the content alone and has to give the same
    // answer for a file as for the bare data.
    const QString file = writeFile(QLatin1String("noext"), content);
    QTEST(db.findByFile(QFileInfo(file)).type(), "expected");
    QTEST(db.findByData(content).type(), "expected");
}

void tst_MimeDatabase::findByData()
{
    MimeDatabase db;
    db.addMimeType(makeType(QLatin1String("application/octet-stream")));
    // Empty data has no type even though the catch-all type is registered. An empty file is a
    // different matter, as the "empty" rows of realFiles() show.
    QVERIFY(db.findByData(QByteArray()).isNull());
    QCOMPARE(db.findByData("x").type(), QLatin1String("application/octet-stream"));
}

void tst_MimeDatabase::addingAgain()
{
    MimeDatabase db;
    db.addMimeType(makeType(QLatin1String("x-test/a"), { "*.a" }));
    db.addMimeType(makeType(QLatin1String("x-test/b"), { "*.b" }, 50, {}, { "x-test/old" }));
    QCOMPARE(db.findByType(QLatin1String("x-test/old")).type(), QLatin1String("x-test/b"));
    // Looked up once before the replacement, so that a result kept from the old state would be
    // noticed below.
    QCOMPARE(db.findByName(QLatin1String("f.a")).type(), QLatin1String("x-test/a"));
    // Adding a type again replaces it; an alias it now declares is taken over.
    db.addMimeType(makeType(QLatin1String("x-test/a"), { "*.c" }, 50, {}, { "x-test/old" }));
    QVERIFY(db.findByName(QLatin1String("f.a")).isNull());
    QCOMPARE(db.findByName(QLatin1String("f.c")).type(), QLatin1String("x-test/a"));
    QCOMPARE(db.findByType(QLatin1String("x-test/old")).type(), QLatin1String("x-test/a"));
    // Replacing does not add an entry: x-test/a was added twice, but the count stays at 2.
    QCOMPARE(db.mimeTypes().size(), 2);
    // The automatic matchers come with every addition.
    db.addMimeType(makeType(QLatin1String("text/plain")));
    // makeType() attaches no matcher, so the one counted here was supplied by the database.
    QCOMPARE(db.findByType(QLatin1String("text/plain")).magicMatchers().size(), 1);
}

// A parent named by an alias is resolved when the child is added, not later. The first half
// declares the alias too late, the second half in time; the globs and weights are the same, so
// only the child's depth can change the winner.
void tst_MimeDatabase::lateAliasDoesNotPlaceChild()
{
    MimeDatabase db;
    db.addMimeType(makeType(QLatin1String("x-test/parent"), { "*.q" }));
    db.addMimeType(makeType(QLatin1String("x-test/child"), { "*.q" }, 50, { "x-test/alias" }));
    // The replaced type keeps its original place in the insertion order. If it moved to the end,
    // the child would come first and win the tie.
    db.addMimeType(makeType(QLatin1String("x-test/parent"), { "*.q" }, 50, {}, { "x-test/alias" }));
    // Both stay at the top level; the one added first wins the tie.
    QCOMPARE(db.findByName(QLatin1String("z.q")).type(), QLatin1String("x-test/parent"));

    // Named by its alias at the time of adding, the child is placed below.
    MimeDatabase ok;
    ok.addMimeType(makeType(QLatin1String("x-test/parent"), { "*.q" }, 50, {}, { "x-test/alias" }));
    ok.addMimeType(makeType(QLatin1String("x-test/child"), { "*.q" }, 50, { "x-test/alias" }));
    QCOMPARE(ok.findByName(QLatin1String("z.q")).type(), QLatin1String("x-test/child"));
}

void tst_MimeDatabase::typesWithoutRelationsAreDetected()
{
    // A type that is neither parent nor child of another has no link in the hierarchy, so it must
    // be found on its own, by name as well as by content.
    MimeDatabase db;
    db.addMimeType(makeType(QLatin1String("x-test/base")));
    db.addMimeType(makeType(QLatin1String("x-test/derived"), { "*.d" }, 50, { "x-test/base" }));
    db.addMimeType(makeType(QLatin1String("x-test/lonely"), { "*.l" }));
    MimeType content = makeType(QLatin1String("x-test/lonely-content"));
    content.addMagicMatcher(QSharedPointer<FixedMatcher>::create(30));
    db.addMimeType(content);
    QCOMPARE(db.findByName(QLatin1String("f.l")).type(), QLatin1String("x-test/lonely"));
    QCOMPARE(db.findByData("x").type(), QLatin1String("x-test/lonely-content"));
    const QString file = writeFile(QLatin1String("f.l"), "x");
    // "f.l" fits x-test/lonely by name with weight 50, and its content fits x-test/lonely-content
    // with only 30, so the name wins here.
    QCOMPARE(db.findByFile(QFileInfo(file)).type(), QLatin1String("x-test/lonely"));
}

// x-test/a and x-test/b name each other as parents, and so do x-test/c and x-test/d. Walking the
// hierarchy has to stop at a type it has already met, or these lookups would never return.
void tst_MimeDatabase::subClassCycleTerminates()
{
    MimeDatabase db;
    db.addMimeType(makeType(QLatin1String("x-test/top"), { "*.t" }));
    db.addMimeType(
        makeType(QLatin1String("x-test/a"), { "*.a" }, 50, { "x-test/top", "x-test/b" }));
    db.addMimeType(makeType(QLatin1String("x-test/b"), { "*.b" }, 50, { "x-test/a" }));
    // A cycle that no top-level type reaches.
    db.addMimeType(makeType(QLatin1String("x-test/c"), { "*.c" }, 50, { "x-test/d" }));
    // Both types claim "*.c" with equal weight, so the x-test/c expected below also shows that the
    // first one added wins within an unreachable cycle.
    db.addMimeType(makeType(QLatin1String("x-test/d"), { "*.c" }, 50, { "x-test/c" }));
    QCOMPARE(db.findByName(QLatin1String("f.b")).type(), QLatin1String("x-test/b"));
    QCOMPARE(db.findByName(QLatin1String("f.a")).type(), QLatin1String("x-test/a"));
    QCOMPARE(db.findByName(QLatin1String("f.c")).type(), QLatin1String("x-test/c"));
    QString dump;
    QTextStream str(&dump);
    db.dump(str);
    QVERIFY(dump.startsWith(QLatin1String(">MimeDatabase\n")));
    // The levels follow the path from x-test/top at level 0: x-test/a is at 1 and x-test/b at 2.
    // Going round the cycle once more must not push them deeper.
    QVERIFY(dump.contains(QLatin1String("Entry level 1\nType: x-test/a")));
    QVERIFY(dump.contains(QLatin1String("Entry level 2\nType: x-test/b")));
}

void tst_MimeDatabase::equalScoresFollowInsertionOrder_data()
{
    QTest::addColumn<bool>("reversed");
    QTest::newRow("a first") << false;
    QTest::newRow("b first") << true;
}

// All types get the same glob, weight and content priority, which leaves only the order of
// insertion to tell them apart.
void tst_MimeDatabase::equalScoresFollowInsertionOrder()
{
    QFETCH(bool, reversed);
    QStringList names;
    for (int i = 0; i < 40; ++i)
        names << QString::fromLatin1("x-test/t%1").arg(i);
    // In the first row x-test/t0 wins, which is also the lowest name. Reversed, x-test/t39 has to
    // win, which rules out that names are being sorted.
    if (reversed)
        std::reverse(names.begin(), names.end());
    MimeDatabase db;
    for (const QString &name : qAsConst(names)) {
        MimeType t = makeType(name, { "*.same" });
        t.addMagicMatcher(QSharedPointer<FixedMatcher>::create(70));
        db.addMimeType(t);
    }
    // Hash order differs from run to run; the first type added must win every time.
    QCOMPARE(db.findByName(QLatin1String("x.same")).type(), names.first());
    // The same rule has to hold when content alone decides, and below when name and content both
    // match.
    QCOMPARE(db.findByData("x").type(), names.first());
    const QString file = writeFile(QLatin1String("x.same"), "x");
    QCOMPARE(db.findByFile(QFileInfo(file)).type(), names.first());
}

void tst_MimeDatabase::unsignedPriorities()
{
    MimeDatabase db;
    MimeType a = makeType(QLatin1String("x-test/a"));
    a.addMagicMatcher(QSharedPointer<FixedMatcher>::create(65535));
    MimeType b = makeType(QLatin1String("x-test/b"));
    // Taken as unsigned 32-bit values, -1 becomes 4294967295 and beats 65535. A signed comparison
    // would pick x-test/a, and so would insertion order.
    b.addMagicMatcher(QSharedPointer<FixedMatcher>::create(-1));
    db.addMimeType(a);
    db.addMimeType(b);
    QCOMPARE(db.findByData("x").type(), QLatin1String("x-test/b"));
}

void tst_MimeDatabase::setters()
{
    MimeDatabase db;
    db.addMimeType(
        makeType(QLatin1String("x-test/a"), { "*.a", "*.aa" }, 50, {}, { "x-test/alias" }));
    // The suffix is set through the alias but read back through the real name, so it has to be
    // stored with the type.
    QVERIFY(db.setPreferredSuffix(QLatin1String("x-test/alias"), QLatin1String("aa")));
    QCOMPARE(db.preferredSuffixByType(QLatin1String("x-test/a")), QLatin1String("aa"));
    QVERIFY(!db.setPreferredSuffix(QLatin1String("x-test/none"), QLatin1String("aa")));

    QCOMPARE(db.findByName(QLatin1String("f.a")).type(), QLatin1String("x-test/a"));
    // The new list replaces the old globs altogether. Its pattern is case-sensitive, so "F.NEW"
    // finds nothing, whereas the globs from makeType() also match capitals.
    db.setGlobPatterns(QLatin1String("x-test/a"), MimeDatabase::toGlobPatterns({ "*.new" }));
    QVERIFY(db.findByName(QLatin1String("f.a")).isNull()); // detection sees the change
    QCOMPARE(db.findByName(QLatin1String("f.new")).type(), QLatin1String("x-test/a"));
    // Patterns made from texts are case-sensitive.
    QVERIFY(db.findByName(QLatin1String("F.NEW")).isNull());
    // An unknown type is ignored: no entry is created for it, and "f.x" stays without a type.
    db.setGlobPatterns(QLatin1String("x-test/none"), MimeDatabase::toGlobPatterns({ "*.x" }));
    QVERIFY(db.findByName(QLatin1String("f.x")).isNull());

    QVERIFY(db.findByData("x").isNull());
    // A priority of 10 is enough because nothing else competes. The lookup just before returned
    // nothing, so the new match comes from this matcher.
    db.setMagicMatchers(QLatin1String("x-test/a"), { QSharedPointer<FixedMatcher>::create(10) });
    QCOMPARE(db.findByData("x").type(), QLatin1String("x-test/a"));
}

void tst_MimeDatabase::filters()
{
    MimeDatabase db;
    // A filled string shows that the out parameter is cleared and not just left alone when there
    // are no filters.
    QString allFiles = QLatin1String("stale");
    QVERIFY(db.allFiltersString(&allFiles).isEmpty());
    QVERIFY(allFiles.isEmpty());
    // A type without globs gives no filter, and without any filter the "All Files" entry is left
    // out as well.
    db.addMimeType(makeType(QLatin1String("x-test/none")));
    QVERIFY(db.allFiltersString().isEmpty());

    MimeType b = makeType(QLatin1String("x-test/b"), { "*.b" });
    b.setComment(QLatin1String("B"));
    MimeType a1 = makeType(QLatin1String("x-test/a1"), { "*.a" });
    a1.setComment(QLatin1String("A"));
    MimeType a2 = makeType(QLatin1String("x-test/a2"), { "*.a" });
    a2.setComment(QLatin1String("A"));
    db.addMimeType(b);
    db.addMimeType(a1);
    db.addMimeType(a2);
    // The filters are sorted by comment, not by insertion: B was added first but comes last. The
    // two types with comment A and glob "*.a" would give the same text, so it appears once.
    QCOMPARE(db.allFiltersString(&allFiles), QLatin1String("All Files (*);;A (*.a);;B (*.b)"));
    QCOMPARE(allFiles, QLatin1String("All Files (*)"));
    QCOMPARE(db.filterStrings().size(), 3);
}

void tst_MimeDatabase::aggregates()
{
    MimeDatabase db;
    MimeType a = makeType(QLatin1String("x-test/a"), { "*.a", "README" });
    a.addMagicMatcher(QSharedPointer<FixedMatcher>::create(10));
    db.addMimeType(a);
    db.addMimeType(makeType(QLatin1String("x-test/b"), { "*.b" }));
    // Two globs from x-test/a and one from x-test/b. "README" counts as a pattern but has no
    // suffix, so only "a" and "b" are expected below.
    QCOMPARE(db.globPatterns().size(), 3);
    QStringList suffixes = db.suffixes();
    // Sorted before the comparison, so the test does not depend on the order in which suffixes()
    // returns them.
    suffixes.sort();
    QCOMPARE(suffixes, (QStringList { "a", "b" }));
    QCOMPARE(db.magicMatchers().size(), 1);
    // The way back to text gives the patterns alone; the weight of 30 is not part of it and is
    // therefore checked separately.
    QCOMPARE(MimeDatabase::fromGlobPatterns(MimeDatabase::toGlobPatterns({ "*.x", "y" }, 30)),
        (QStringList { "*.x", "y" }));
    QCOMPARE(MimeDatabase::toGlobPatterns({ "*.x" }, 30).first().weight(), 30u);
}

// Builds a bare 64-byte ELF header with nothing behind it. realFiles_data() passes 1 for an object
// file, 2 for an executable and 3 for a shared library; the fields that are not set stay zero.
static QByteArray elfHeader(quint16 type)
{
    QByteArray h(64, '\0');
    h[0] = '\x7f';
    h[1] = 'E';
    h[2] = 'L';
    h[3] = 'F';
    h[4] = 2; // 64 bit
    h[5] = 1; // little-endian
    h[6] = 1;
    // The type lies at offset 16 and the machine at offset 18. Both are written in little-endian
    // order whatever the host uses, to agree with the byte order declared in byte 5.
    qToLittleEndian<quint16>(type, h.data() + 16);
    qToLittleEndian<quint16>(62, h.data() + 18); // x86-64
    return h;
}

void tst_MimeDatabase::namesOnRealDefinitions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected"); // empty: no type

    // Whole names and suffixes, in any case unless the glob says otherwise.
    QTest::newRow("literal name") << "Makefile" << "text/x-makefile";
    QTest::newRow("literal name in capitals") << "MAKEFILE" << "text/x-makefile";
    // The name also ends in ".txt", but the glob for the whole name has to win over the one for
    // plain text.
    QTest::newRow("literal beside a suffix glob") << "CMakeLists.txt" << "text/x-cmake";
    QTest::newRow("prefix glob") << "README.Debian" << "text/x-readme";
    QTest::newRow("suffix") << "x.gz" << "application/gzip";
    QTest::newRow("longer suffix wins") << "x.tar.gz" << "application/x-compressed-tar";
    QTest::newRow("longer suffix in capitals") << "X.TAR.GZ" << "application/x-compressed-tar";
    QTest::newRow("several dots") << "a.b.c.txt" << "text/plain";
    // Only the capital letter separates this row from the next one, so the case-sensitive glob has
    // to be respected before case is ignored.
    QTest::newRow("case-sensitive glob") << "x.C" << "text/x-c++src";
    QTest::newRow("its lower-case neighbour") << "x.c" << "text/x-csrc";
    QTest::newRow("suffix without a dot") << "backup~" << "application/x-trash";
    QTest::newRow("other suffix without a dot") << "a,v" << "text/plain";
    // The name also ends in a dot and a single digit like the manual pages "ls.1" and "LS.9"
    // below, and must still be taken for a library.
    QTest::newRow("sub-class of a shared library") << "libfoo.so.3" << "application/x-sharedlib";
    // Globs with sets.
    QTest::newRow("set at the end") << "ls.1" << "application/x-troff-man";
    QTest::newRow("set at the end, capitals") << "LS.9" << "application/x-troff-man";
    // A set stands for exactly one character. In "x.10" the dot is followed by two, so the manual
    // page glob does not fit.
    QTest::newRow("not in the set") << "x.10" << "";
    QTest::newRow("letter in a set, capitals") << "x.ANIMJ" << "video/x-anim";
    QTest::newRow("digit in a set") << "x.anim5" << "video/x-anim";
    QTest::newRow("outside the set") << "x.animk" << "";
    QTest::newRow("fixed-length glob") << "123.vdr" << "video/mpeg";
    // This glob wants exactly three digits before ".vdr"; the two rows after it have two and four
    // digits and get no type.
    QTest::newRow("fixed-length glob, capitals") << "123.VDR" << "video/mpeg";
    QTest::newRow("too short for it") << "12.vdr" << "";
    QTest::newRow("too long for it") << "1234.vdr" << "";
    // The name ends in "]" and not in a digit, so a glob that contains a set must not match its
    // own text.
    QTest::newRow("set characters taken literally") << "x.[1-9]" << "";
    // Names outside ASCII.
    QTest::newRow("non-ASCII name, suffix in capitals")
        << QString::fromUtf8("\xc3\x84rger.JPG") << "image/jpeg";
    // A hex escape takes in all hex digits after it. The names in these rows therefore continue
    // with "r", "n" or a dot after the last escaped byte.
    QTest::newRow("non-ASCII name, longer suffix")
        << QString::fromUtf8("\xc3\x9cn\xc3\xaf.TAR.GZ") << "application/x-compressed-tar";
    QTest::newRow("non-ASCII name, set glob")
        << QString::fromUtf8("\xc3\x9c.anim5") << "video/x-anim";
    // Nothing to match.
    QTest::newRow("empty") << "" << "";
    QTest::newRow("dot file") << ".bashrc" << "";
    QTest::newRow("trailing dot") << "x." << "";
}

void tst_MimeDatabase::namesOnRealDefinitions()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    // Loaded at the first row and kept in the member, so the definitions are parsed once for the
    // whole table. The test only looks names up, so one row cannot influence another.
    if (!m_freedesktop) {
        m_freedesktop.reset(new MimeDatabase);
        loadFreedesktop(*m_freedesktop);
    }
    // A null type has an empty name, so the rows that expect no type compare with an empty string.
    QCOMPARE(m_freedesktop->findByName(name).type(), expected);
}

void tst_MimeDatabase::realFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");

    // The samples are just the beginnings of files, enough to be recognised but not to be opened.
    // They contain zero bytes, hence the explicit lengths: for PNG 8 bytes of signature, 4 of
    // length, 4 of chunk name and 13 of header data make 29.
    const QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0", 29);
    const QByteArray jpeg("\xff\xd8\xff\xe0\0\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 20);
    const QByteArray zip("PK\x03\x04\x14\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 30);
    const QByteArray gzip("\x1f\x8b\x08\0\0\0\0\0\0\x03\x03\0\0\0\0\0\0\0\0\0", 20);
    const QByteArray svg("<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                         "width=\"1\" height=\"1\"></svg>\n");

    QTest::newRow("PNG") << "image.png" << png << "image/png";
    QTest::newRow("PNG without extension") << "image" << png << "image/png";
    QTest::newRow("JPEG") << "photo.jpg" << jpeg << "image/jpeg";
    QTest::newRow("JPEG in capitals") << "PHOTO.JPG" << jpeg << "image/jpeg";
    QTest::newRow("ZIP") << "archive.zip" << zip << "application/zip";
    QTest::newRow("ZIP without extension") << "archive" << zip << "application/zip";
    QTest::newRow("gzip") << "data.gz" << gzip << "application/gzip";
    QTest::newRow("gzip without extension") << "data" << gzip << "application/gzip";
    // The content is plain gzip, the same bytes as in "data.gz", so it is the longer suffix that
    // leads to the more precise type.
    QTest::newRow("compressed GIMP image") << "pic.xcf.gz" << gzip << "image/x-compressed-xcf";
    QTest::newRow("message catalog")
        << "de.mo" << QByteArray("\xde\x12\x04\x95\0\0\0\0\x02\0\0\0", 12)
        << "application/x-gettext-translation";
    // Shares the suffix ".mo" with the message catalog above. The content is what tells them
    // apart, the case contentBreaksNameTies() models with artificial types.
    QTest::newRow("Modelica model")
        << "pump.mo" << QByteArray("model Pump\nend Pump;\n") << "text/x-modelica";
    QTest::newRow("OpenType font")
        << "sans.otf" << QByteArray("OTTO\0\x0b\0\x80\0\x03", 10) << "font/otf";
    // The first two ELF rows have names without a suffix, so the type field of the header alone
    // separates executable from object file.
    QTest::newRow("ELF executable") << "program" << elfHeader(2) << "application/x-executable";
    QTest::newRow("ELF object") << "object" << elfHeader(1) << "application/x-object";
    QTest::newRow("ELF shared library")
        << "libfoo.so.1" << elfHeader(3) << "application/x-sharedlib";
    QTest::newRow("SVG") << "drawing.svg" << svg << "image/svg+xml";
    QTest::newRow("SVG without extension") << "drawing" << svg << "image/svg+xml";
    QTest::newRow("shell script") << "run" << QByteArray("#!/bin/sh\necho hi\n")
                                  << "application/x-shellscript";
    QTest::newRow("C++ source") << "main.cpp" << QByteArray("int main() { return 0; }\n")
                                << "text/x-c++src";
    QTest::newRow("C source") << "main.c" << QByteArray("int main(void) { return 0; }\n")
                              << "text/x-csrc";
    QTest::newRow("UTF-8 text") << "notes" << QString::fromUtf8("Grüße, 世界\n").toUtf8()
                                << "text/plain";
    QTest::newRow("UTF-16 text") << "notes16" << QByteArray("\xff\xfeH\0i\0\n\0", 8)
                                 << "text/plain";
    QTest::newRow("empty") << "empty" << QByteArray() << "application/x-zerosize";
    // With a suffix the name decides even for an empty file; without one, as in the row before,
    // being empty is all there is to go by.
    QTest::newRow("empty with extension") << "empty.txt" << QByteArray() << "text/plain";
    QTest::newRow("Makefile") << "Makefile" << QByteArray("all:\n") << "text/x-makefile";
    // The control bytes rule out text and no signature fits, so only the catch-all type for binary
    // data is left.
    QTest::newRow("binary junk") << "junk" << QByteArray("\x01\x02\x03\x04")
                                 << "application/octet-stream";
}

void tst_MimeDatabase::realFiles()
{
    if (!QFile::exists(QLatin1String(kFreedesktop)))
        QSKIP("freedesktop.org.xml is not installed");
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    // Filled at the first row and used for all later ones, which saves parsing both definition
    // files for each row. It is separate from m_freedesktop, so the two tables do not depend on
    // each other's order.
    static MimeDatabase *db = nullptr;
    if (!db) {
        db = new MimeDatabase;
        loadFreedesktop(*db);
    }
    const QString file = writeFile(name, content);
    // writeFile() returns an empty name on failure; stopping here keeps a disk problem from
    // looking like a wrong type.
    QVERIFY(!file.isEmpty());
    const MimeType t = db->findByFile(QFileInfo(file));
    QTEST(t.type(), "expected");
}

void tst_MimeDatabase::systemBinaries()
{
    if (!QFile::exists(QLatin1String(kFreedesktop)))
        QSKIP("freedesktop.org.xml is not installed");
    MimeDatabase db;
    loadFreedesktop(db);
    // Stays false if neither kind of binary exists on this system, and the test is then reported
    // as skipped instead of passing without having checked anything.
    bool tested = false;
    const QFileInfo sh(QLatin1String("/bin/sh"));
    if (sh.exists()) {
        // Every ELF file is an executable unless a narrower rule says more; with nested rules
        // read as alternatives it would pass for an AppImage.
        QCOMPARE(db.findByFile(QFileInfo(sh.canonicalFilePath())).type(),
            QLatin1String("application/x-executable"));
        tested = true;
    }
    // The usual places on several distributions and architectures. The loop checks the first one
    // that exists and then stops.
    const QStringList libcs { "/lib/x86_64-linux-gnu/libc.so.6",
        "/usr/lib/x86_64-linux-gnu/libc.so.6", "/lib/aarch64-linux-gnu/libc.so.6",
        "/lib64/libc.so.6" };
    for (const QString &libc : libcs) {
        if (!QFile::exists(libc))
            continue;
        QCOMPARE(db.findByFile(QFileInfo(libc)).type(), QLatin1String("application/x-sharedlib"));
        tested = true;
        break;
    }
    if (!tested)
        QSKIP("neither /bin/sh nor a libc shared library found");
}

// Nothing here needs a window, so a QCoreApplication is enough and the suite runs without a
// display.
QTEST_GUILESS_MAIN(tst_MimeDatabase)

#include "tst_mimedatabase.moc"
