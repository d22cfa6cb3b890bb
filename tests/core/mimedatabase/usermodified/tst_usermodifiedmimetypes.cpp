/*
 * Checks how MimeDatabase stores changed MIME types in modifiedmimetypes.xml and applies them
 * again. The static write and read functions work on the file, while syncUserModifiedMimeTypes
 * carries the stored globs and rules over to types already registered in m_db. A typical test
 * writes types, then either reads them back or syncs and looks them up by name, data or type. The
 * rest break the file, its directory or the write itself, and check what is kept and what is
 * reported.
 */
#include <core/magicbyterule.h>
#include <core/magicnumberrule.h>
#include <core/magicrulematcher.h>
#include <core/magicstringrule.h>
#include <core/mimedatabase.h>
#include <core/mimetype.h>

#include <modulix/pluginmanager.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using namespace Core;

using RulePtr = QSharedPointer<MagicRule>;

static const char kBuiltIn[] = ":/core/editormanager/BinFiles.mimetypes.xml";

// Rules put in one matcher share its priority; the file stores a priority on each match element,
// and reading groups them again.
static MagicRuleMatcherPtr matcher(int priority, const QList<RulePtr> &rules)
{
    auto m = MagicRuleMatcherPtr::create();
    m->setPriority(priority);
    m->add(rules);
    return m;
}

// start and end bound the offset at which the string may begin, so the defaults accept it only at
// the very start of the data.
static RulePtr stringRule(const QString &value, int start = 0, int end = 0)
{
    return RulePtr(new MagicStringRule(value, start, end));
}

// The user types directory is process-wide and fixed when a database is created, so every test
// gets its own settings directory and database.
class tst_UserModifiedMimeTypes : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init before each test function and cleanup after it, also when the test failed.
    void init();
    void cleanup();
    void roundTrip();
    void keepsOtherStoredTypes();
    void automaticMatchersNotStored();
    void handWrittenFile();
    void syncReplacesGlobsAndRules();
    void syncWithoutRulesKeepsAutomaticMatchers();
    void syncKeepsSubRulesAndCaseSensitivity();
    void syncWithoutFile();
    void clearDeletesFile();
    void failedWriteIsReported();
    void unkeepableFileIsNotOverwritten();
    void unreadableFileIsKept();

private:
    // Appends the name without a separator, since the directory ends in a slash; init checks that.
    QString fileName() const
    {
        return MimeDatabase::userModifiedMimeTypesDirectory()
            + QLatin1String("modifiedmimetypes.xml");
    }
    void writeRaw(const QByteArray &content);

    Modulix::PluginManager m_pluginManager;
    QScopedPointer<QTemporaryDir> m_dir;
    QScopedPointer<QSettings> m_settings;
    QScopedPointer<MimeDatabase> m_db;
};

void tst_UserModifiedMimeTypes::init()
{
    m_dir.reset(new QTemporaryDir);
    m_settings.reset(new QSettings(m_dir->filePath(QLatin1String("x.ini")), QSettings::IniFormat));
    Modulix::PluginManager::setSettings(m_settings.data());
    // Must come after setSettings, because creating the database fixes the user types directory.
    // The checks below make sure it lies in the temporary directory; if one fails, QtTest skips
    // the test function and no file outside is touched.
    m_db.reset(new MimeDatabase);
    QVERIFY(MimeDatabase::userModifiedMimeTypesDirectory().startsWith(m_dir->path()));
    QVERIFY(MimeDatabase::userModifiedMimeTypesDirectory().endsWith(QLatin1String("/mimetypes/")));
}

// Undoes init backwards: the database goes first, the settings pointer is withdrawn before its
// object is deleted, and the directory goes last because QSettings may still write into it.
void tst_UserModifiedMimeTypes::cleanup()
{
    m_db.reset();
    Modulix::PluginManager::setSettings(nullptr);
    m_settings.reset();
    m_dir.reset();
}

// Puts arbitrary bytes where the stored file belongs, bypassing the writer. The directory has to
// be made first, as no write has created it yet. The file is closed, and so flushed, on return.
void tst_UserModifiedMimeTypes::writeRaw(const QByteArray &content)
{
    QDir().mkpath(MimeDatabase::userModifiedMimeTypesDirectory());
    QFile f(fileName());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

void tst_UserModifiedMimeTypes::roundTrip()
{
    MimeType t;
    t.setType(QLatin1String("x-test/a"));
    t.setGlobPatterns(
        { MimeGlobPattern(QLatin1String("*.a"), 50), MimeGlobPattern(QLatin1String("*.b"), 80) });
    // The doubled backslash keeps the escape as text, a backslash followed by x89. That text must
    // survive storage unchanged, while matching below takes it as the single byte 0x89.
    const QString escaped = QLatin1String("\\x89PNG");
    const QString greek = QString::fromUtf8("Ελληνικά");
    // Two matchers with two rules each show that the grouping by priority and the order within a
    // group survive, and that non-ASCII text and an offset range do too.
    t.setMagicRuleMatchers({ matcher(80, { stringRule(escaped), stringRule(greek, 2, 8) }),
        matcher(50,
            { RulePtr(new MagicByteRule(QLatin1String("\\0x7f\\0x45"), 0, 3)),
                RulePtr(new MagicNumberRule(QLatin1String("big16"), QLatin1String("0x4d4d"), 4, 4,
                    QLatin1String("0xff00"))) }) });
    QString error;
    QVERIFY2(MimeDatabase::writeUserModifiedMimeTypes({ t }, &error), qPrintable(error));
    QVERIFY(error.isEmpty());

    const QList<MimeType> read = MimeDatabase::readUserModifiedMimeTypes();
    QCOMPARE(read.size(), 1);
    const MimeType r = read.first();
    QCOMPARE(r.type(), QLatin1String("x-test/a"));
    QCOMPARE(MimeDatabase::fromGlobPatterns(r.globPatterns()), (QStringList { "*.a", "*.b" }));
    for (const MimeGlobPattern &g : r.globPatterns())
        QCOMPARE(g.weight(), 100u); // weights are not stored
    // No suffix was set on t; the one read back is that of its first glob.
    QCOMPARE(r.preferredSuffix(), QLatin1String("a"));

    const QList<MagicRuleMatcherPtr> matchers = r.magicRuleMatchers();
    QCOMPARE(matchers.size(), 2);
    QCOMPARE(matchers.at(0)->priority(), 80);
    const auto high = matchers.at(0)->magicRules();
    QCOMPARE(high.size(), 2);
    QCOMPARE(high.at(0)->matchValue(), escaped);
    QVERIFY(high.at(0)->matches(QByteArray("\x89PNG")));
    QCOMPARE(high.at(1)->matchValue(), greek);
    QCOMPARE(high.at(1)->startPos(), 2);
    QCOMPARE(high.at(1)->endPos(), 8);
    QCOMPARE(matchers.at(1)->priority(), 50);
    const auto low = matchers.at(1)->magicRules();
    QCOMPARE(low.size(), 2);
    QCOMPARE(low.at(0)->matchType(), QLatin1String("byte"));
    QCOMPARE(low.at(0)->matchValue(), QLatin1String("\\0x7f\\0x45"));
    // A numeric rule comes back as one, with its mask.
    QCOMPARE(low.at(1)->matchType(), QLatin1String("big16"));
    QCOMPARE(low.at(1)->mask(), QLatin1String("0xff00"));
    // Only the mask makes this match: MZ at offset 4 is 0x4d5a, and 0x4d5a & 0xff00 equals 0x4d4d
    // & 0xff00, namely 0x4d00.
    QVERIFY(low.at(1)->matches(QByteArray("xxxxMZ")));
}

void tst_UserModifiedMimeTypes::keepsOtherStoredTypes()
{
    MimeType a;
    a.setType(QLatin1String("x-test/a"));
    a.setGlobPatterns(MimeDatabase::toGlobPatterns({ "*.old" }));
    MimeType b;
    b.setType(QLatin1String("x-test/b"));
    b.setGlobPatterns(MimeDatabase::toGlobPatterns({ "*.b" }));
    QVERIFY(MimeDatabase::writeUserModifiedMimeTypes({ a, b }));
    a.setGlobPatterns(MimeDatabase::toGlobPatterns({ "*.new" }));
    // Writes a alone. The writer merges by type name: the stored a is replaced, while b, which is
    // not in the list, stays in the file.
    QVERIFY(MimeDatabase::writeUserModifiedMimeTypes({ a }));
    const QList<MimeType> read = MimeDatabase::readUserModifiedMimeTypes();
    QCOMPARE(read.size(), 2);
    QCOMPARE(read.at(0).type(), QLatin1String("x-test/a"));
    QCOMPARE(MimeDatabase::fromGlobPatterns(read.at(0).globPatterns()), QStringList { "*.new" });
    QCOMPARE(read.at(1).type(), QLatin1String("x-test/b"));
}

void tst_UserModifiedMimeTypes::automaticMatchersNotStored()
{
    MimeType text;
    text.setType(QLatin1String("text/plain"));
    m_db->addMimeType(text); // gets the text heuristic
    // Fetched from the database so that the type written carries the matcher added on
    // registration. That matcher is no rule, so no match element may appear for it.
    QVERIFY(MimeDatabase::writeUserModifiedMimeTypes(
        { m_db->findByType(QLatin1String("text/plain")) }));
    QFile f(fileName());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray content = f.readAll();
    QVERIFY(content.startsWith("<?xml"));
    QVERIFY(content.contains("<mime-type type=\"text/plain\""));
    QVERIFY(!content.contains("<match"));
}

void tst_UserModifiedMimeTypes::handWrittenFile()
{
    // The root element's name does not matter to the reader. The first two matches share priority
    // 80 and end up in one matcher, the third gets one of its own.
    writeRaw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<whatever>"
             "<mime-type type=\"x-test/a\" pattern=\"*.a;;*.b\">"
             "<match value=\"0x0102\" type=\"little16\" offset=\"0:0\" priority=\"80\"/>"
             "<match value=\"\\0x01\" type=\"unknown\" offset=\"1:1\" priority=\"80\"/>"
             "<match value=\"abc\" type=\"string\" offset=\"3\" priority=\"x\"/>"
             "</mime-type></whatever>");
    const QList<MimeType> read = MimeDatabase::readUserModifiedMimeTypes();
    QCOMPARE(read.size(), 1);
    const MimeType t = read.first();
    // The doubled semicolon yields an empty pattern, which keeps its place in the list but matches
    // nothing, not even an empty name.
    QCOMPARE(MimeDatabase::fromGlobPatterns(t.globPatterns()), (QStringList { "*.a", "", "*.b" }));
    QVERIFY(!t.globPatterns().at(1).matches(QString()));
    QVERIFY(!t.globPatterns().at(1).matches(QLatin1String("x")));
    const auto matchers = t.magicRuleMatchers();
    QCOMPARE(matchers.size(), 2);
    QCOMPARE(matchers.at(0)->priority(), 80);
    const auto rules = matchers.at(0)->magicRules();
    QCOMPARE(rules.at(0)->matchType(), QLatin1String("little16"));
    QCOMPARE(rules.at(1)->matchType(), QLatin1String("byte")); // any other type
    QCOMPARE(matchers.at(1)->priority(), 0); // not a number
    // An offset without a colon sets both ends: "3" reads as 3 to 3.
    QCOMPARE(matchers.at(1)->magicRules().first()->startPos(), 3);
    QCOMPARE(matchers.at(1)->magicRules().first()->endPos(), 3);
}

void tst_UserModifiedMimeTypes::syncReplacesGlobsAndRules()
{
    MimeType a;
    a.setType(QLatin1String("x-test/a"));
    a.setGlobPatterns(MimeDatabase::toGlobPatterns({ "*.a", "*.aa" }));
    m_db->addMimeType(a);
    // Picks the second glob's suffix on purpose. The stored list starts with *.x, so finding aa
    // after the sync shows that the choice is kept as long as its glob is still there.
    QVERIFY(m_db->setPreferredSuffix(QLatin1String("x-test/a"), QLatin1String("aa")));

    MimeType stored = a;
    stored.setGlobPatterns(MimeDatabase::toGlobPatterns({ "*.x", "*.aa" }, 40));
    stored.setMagicRuleMatchers({ matcher(70, { stringRule(QLatin1String("MAGIC")) }) });
    // Stored but not registered in m_db: the sync changes known types and does not create this
    // one, so the database still holds a single type at the end.
    MimeType unknown;
    unknown.setType(QLatin1String("x-test/unregistered"));
    QVERIFY(MimeDatabase::writeUserModifiedMimeTypes({ stored, unknown }));

    m_db->syncUserModifiedMimeTypes();
    const MimeType t = m_db->findByType(QLatin1String("x-test/a"));
    QCOMPARE(MimeDatabase::fromGlobPatterns(t.globPatterns()), (QStringList { "*.x", "*.aa" }));
    // The 40 given above is lost in the file, so the synced glob has the default weight of 100.
    QCOMPARE(t.globPatterns().first().weight(), 100u);
    QCOMPARE(t.preferredSuffix(), QLatin1String("aa"));
    QCOMPARE(m_db->findByName(QLatin1String("f.x")).type(), QLatin1String("x-test/a"));
    QCOMPARE(m_db->findByData("MAGIC!").type(), QLatin1String("x-test/a"));
    QVERIFY(m_db->findByType(QLatin1String("x-test/unregistered")).isNull());
    QCOMPARE(m_db->mimeTypes().size(), 1);
}

void tst_UserModifiedMimeTypes::syncWithoutRulesKeepsAutomaticMatchers()
{
    QString error;
    QVERIFY2(m_db->addMimeTypes(QLatin1String(kBuiltIn), &error), qPrintable(error));
    MimeType stored;
    stored.setType(QLatin1String("application/octet-stream"));
    // Globs but no rules: the sync takes the empty rule list as the user's choice and removes the
    // built-in rule.
    stored.setGlobPatterns(MimeDatabase::toGlobPatterns({ "*.bin" }));
    QVERIFY(MimeDatabase::writeUserModifiedMimeTypes({ stored }));
    m_db->syncUserModifiedMimeTypes();
    const MimeType t = m_db->findByType(QLatin1String("application/octet-stream"));
    QVERIFY(t.magicRuleMatchers().isEmpty()); // the ELF rule is gone
    // magicRuleMatchers lists only matchers made of rules, magicMatchers the others as well; that
    // is why one is empty here and the other is not.
    QCOMPARE(t.magicMatchers().size(), 1); // the binary matcher stays
    QCOMPARE(t.magicMatchers().first()->priority(), 2);
}

void tst_UserModifiedMimeTypes::syncKeepsSubRulesAndCaseSensitivity()
{
    QBuffer definitions;
    definitions.setData("<mime-info><mime-type type=\"audio/x-wav\">"
                        "<glob pattern=\"*.WAV\" case-sensitive=\"true\"/>"
                        "<magic priority=\"60\"><match type=\"string\" value=\"RIFF\" offset=\"0\">"
                        "<match type=\"string\" value=\"WAVE\" offset=\"8\"/></match></magic>"
                        "</mime-type></mime-info>");
    definitions.open(QIODevice::ReadOnly);
    QString error;
    QVERIFY2(m_db->addMimeTypes(&definitions, &error), qPrintable(error));
    // The length is given because the data contains null bytes; without it the array would end
    // after RIFF. Both samples are 4 + 4 + 8 = 16 bytes and differ from offset 8 on, where the
    // sub-rule looks for WAVE.
    const QByteArray avi("RIFF\0\0\0\0AVI LIST", 16);
    const QByteArray wav("RIFF\0\0\0\0WAVEfmt ", 16);
    // RIFF alone is not enough: the parent rule hits, but its sub-rule finds AVI at offset 8, so
    // no type is found.
    QVERIFY(m_db->findByData(avi).isNull());

    // The options page works on top-level rules; the file keeps no sub-rules.
    MimeType edited = m_db->findByType(QLatin1String("audio/x-wav"));
    QList<MagicRuleMatcherPtr> matchers = edited.magicRuleMatchers();
    // Changes the type without touching the RIFF rule, so the sync has one unchanged and one new
    // rule to deal with.
    matchers.append(matcher(30, { stringRule(QLatin1String("NEW")) }));
    edited.setMagicRuleMatchers(matchers);
    QVERIFY(MimeDatabase::writeUserModifiedMimeTypes({ edited }, &error));

    m_db->syncUserModifiedMimeTypes();
    // The file holds RIFF without its sub-rule. The sync has to recognise it as the registered
    // rule and keep that one, or the AVI sample would now pass as audio/x-wav.
    QCOMPARE(m_db->findByData(wav).type(), QLatin1String("audio/x-wav"));
    QVERIFY2(m_db->findByData(avi).isNull(), "an unchanged rule lost its sub-rule");
    QCOMPARE(m_db->findByData("NEW").type(), QLatin1String("audio/x-wav"));
    // The glob was declared case-sensitive, and the lower-case name must still miss it after the
    // sync.
    QVERIFY(m_db->findByName(QLatin1String("a.wav")).isNull());
    QCOMPARE(m_db->findByName(QLatin1String("a.WAV")).type(), QLatin1String("audio/x-wav"));
}

void tst_UserModifiedMimeTypes::syncWithoutFile()
{
    QString error;
    QVERIFY2(m_db->addMimeTypes(QLatin1String(kBuiltIn), &error), qPrintable(error));
    QVERIFY(!QFile::exists(fileName()));
    // A missing file means no changes: the built-in type keeps its eight globs and its rule
    // matcher, and reading gives an empty list.
    m_db->syncUserModifiedMimeTypes();
    const MimeType t = m_db->findByType(QLatin1String("application/octet-stream"));
    QCOMPARE(t.globPatterns().size(), 8);
    QCOMPARE(t.magicRuleMatchers().size(), 1);
    QVERIFY(MimeDatabase::readUserModifiedMimeTypes().isEmpty());
}

void tst_UserModifiedMimeTypes::clearDeletesFile()
{
    MimeType a;
    a.setType(QLatin1String("x-test/a"));
    m_db->addMimeType(a);
    MimeType stored = a;
    stored.setGlobPatterns(MimeDatabase::toGlobPatterns({ "*.x" }));
    QVERIFY(MimeDatabase::writeUserModifiedMimeTypes({ stored }));
    // Applies the stored glob to the database first; otherwise the lookup at the end would have no
    // override to find.
    m_db->syncUserModifiedMimeTypes();
    m_db->clearUserModifiedMimeTypes();
    QVERIFY(!QFile::exists(fileName()));
    // The overrides applied stay until the next start.
    QCOMPARE(m_db->findByName(QLatin1String("f.x")).type(), QLatin1String("x-test/a"));
}

void tst_UserModifiedMimeTypes::failedWriteIsReported()
{
    MimeType a;
    a.setType(QLatin1String("x-test/a"));
    a.setGlobPatterns(MimeDatabase::toGlobPatterns({ "*.a" }));
    QVERIFY(MimeDatabase::writeUserModifiedMimeTypes({ a }));
    QFile file(fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Kept for a byte-for-byte comparison after the failed write. The file is closed so that the
    // same object can open the path again later.
    const QByteArray before = file.readAll();
    file.close();

    // A disk that fills up half way: the limit on file sizes holds for root as well.
    QList<MimeType> many;
    // The patterns alone take 200 * 30 = 6000 bytes, more than the 4096 allowed below.
    for (int i = 0; i < 200; ++i) {
        MimeType t;
        t.setType(QString::fromLatin1("x-test/t%1").arg(i));
        t.setGlobPatterns(MimeDatabase::toGlobPatterns({ "*.long-enough-to-fill-the-disk" }));
        many.append(t);
    }
    struct rlimit old;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with an ordinary error instead.
    const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Lowers only the soft limit; with the hard limit unchanged, the old value can be restored
    // without privileges.
    small.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    // The result is stored and checked later: a failing QVERIFY returns at once and would leave
    // the limit and the signal setting in force for the tests that follow.
    const bool written = MimeDatabase::writeUserModifiedMimeTypes(many, &error);
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, previousHandler);
    QVERIFY(!written);
    QVERIFY2(!error.isEmpty(), "a failed write must say why");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before); // the old file is untouched

    // The directory's place is taken by a file.
    QVERIFY(QDir(MimeDatabase::userModifiedMimeTypesDirectory()).removeRecursively());
    // cleanPath drops the trailing slash, so the path can name a file. With that file in the way,
    // the writer cannot create its directory.
    QFile blocker(QDir::cleanPath(MimeDatabase::userModifiedMimeTypesDirectory()));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Cleared so that the text checked below can only come from this call.
    error.clear();
    QVERIFY(!MimeDatabase::writeUserModifiedMimeTypes({ a }, &error));
    QVERIFY2(error.contains(QLatin1String("mimetypes")), qPrintable(error));
}

void tst_UserModifiedMimeTypes::unkeepableFileIsNotOverwritten()
{
    // The file's place is taken by a directory that cannot be moved aside either.
    QVERIFY(QDir().mkpath(fileName() + QLatin1String("/inside")));
    // Both directories have content, so neither can be removed as an empty one or replaced by a
    // rename. With no way to set the old entry aside, the write must give up and leave it alone.
    QVERIFY(QDir().mkpath(fileName() + QLatin1String(".bak/inside")));
    MimeType a;
    a.setType(QLatin1String("x-test/a"));
    QString error;
    QVERIFY(!MimeDatabase::writeUserModifiedMimeTypes({ a }, &error));
    QVERIFY2(error.contains(QLatin1String("nothing was written")), qPrintable(error));
    QVERIFY(QFileInfo(fileName() + QLatin1String("/inside")).isDir());
}

void tst_UserModifiedMimeTypes::unreadableFileIsKept()
{
    // Breaks off inside the second type: x-test/read is complete and can be recovered, x-test/lost
    // cannot.
    const QByteArray broken = "<?xml version=\"1.0\"?>\n<mime-info>"
                              "<mime-type type=\"x-test/read\" pattern=\"*.r\"></mime-type>"
                              "<mime-type type=\"x-test/lost\" pattern=\"*.l\"><oops";
    writeRaw(broken);
    // Has to stand before the call that warns. It covers one message, and the test fails if that
    // message does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QLatin1String("modifiedmimetypes.xml")));
    QCOMPARE(MimeDatabase::readUserModifiedMimeTypes().size(), 1); // what could be read

    MimeType a;
    a.setType(QLatin1String("x-test/a"));
    QString message;
    // Expected a second time because the writer reads the existing file before merging and meets
    // the same break.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QLatin1String("modifiedmimetypes.xml")));
    // The write succeeds and still fills message, here with a notice naming the backup, so a
    // non-empty text does not by itself mean failure.
    QVERIFY2(MimeDatabase::writeUserModifiedMimeTypes({ a }, &message), qPrintable(message));
    QVERIFY2(message.contains(QLatin1String("modifiedmimetypes.xml.bak")), qPrintable(message));

    QFile backup(fileName() + QLatin1String(".bak"));
    QVERIFY(backup.open(QIODevice::ReadOnly));
    // The backup has the original bytes, including the part of x-test/lost that could not be read.
    QCOMPARE(backup.readAll(), broken);
    QStringList names;
    for (const MimeType &t : MimeDatabase::readUserModifiedMimeTypes())
        names << t.type();
    // Types passed to the writer come first, followed by those recovered from the old file.
    QCOMPARE(names, (QStringList { "x-test/a", "x-test/read" }));

    // The next write finds a sound file and says nothing.
    QVERIFY(MimeDatabase::writeUserModifiedMimeTypes({ a }, &message));
    // message still held the backup notice, so finding it empty shows that a write without trouble
    // resets it.
    QVERIFY(message.isEmpty());
}

QTEST_GUILESS_MAIN(tst_UserModifiedMimeTypes)

#include "tst_usermodifiedmimetypes.moc"
