/*
 * Runs the settings store against real files in temporary directories and checks both what the
 * store answers and what ends up in its SQLite table. Tests of persistence write through one
 * SettingsDatabase, let its scope end, and open another on the same directory, so the new one can
 * know only what was stored. The file is also read directly, over a short-lived connection that
 * shares nothing with the store. The later tests block, corrupt, write-protect or delete the file
 * and expect a single warning from a store that goes on working in memory.
 */
#include <core/settingsdatabase.h>
#include <unprivilegedrun.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Core;

using Rows = QMap<QString, QVariant>;
Q_DECLARE_METATYPE(Rows)

static const char appName[] = "Veltranix";

// Collects the warnings written while it lives.
class WarningCollector
{
public:
    WarningCollector()
    {
        // Set before the handler is installed, so the first message already finds its collector.
        // There is one pointer for the whole process, so collectors must not overlap: the inner
        // one would clear it for the outer.
        s_current = this;
        m_old = qInstallMessageHandler(handler);
    }
    ~WarningCollector()
    {
        // The reverse of the constructor: the old handler is back in place before the pointer
        // goes.
        qInstallMessageHandler(m_old);
        s_current = nullptr;
    }

    // Message texts in the order they were written.
    QStringList warnings;

private:
    // Messages are not passed on to the previous handler, so debug output and other types vanish
    // while a collector lives.
    static void handler(QtMsgType type, const QMessageLogContext &, const QString &msg)
    {
        if (type == QtWarningMsg && s_current)
            s_current->warnings << msg;
    }
    // A Qt message handler is a plain function without a context argument, so it can reach its
    // collector only through a static.
    static WarningCollector *s_current;
    QtMessageHandler m_old;
};
WarningCollector *WarningCollector::s_current = nullptr;

// Reads the file through a connection of its own, independent of the store under test.
static Rows rowsInFile(const QString &fileName, bool *ok = nullptr)
{
    Rows rows;
    // The fixed name can be reused by each call because the connection is removed again at the
    // end; two of these reads must not overlap.
    const QString connection = QStringLiteral("tst_raw");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(fileName);
        bool good = db.open();
        if (good) {
            QSqlQuery query(db);
            // Fails when the table does not exist. That is how ok tells a missing table from an
            // empty one, since the returned map is empty in both cases.
            good = query.exec(QStringLiteral("SELECT key, value FROM settings"));
            while (good && query.next())
                rows.insert(query.value(0).toString(), query.value(1));
        }
        if (ok)
            *ok = good;
    }
    // Must come after the block above has destroyed db and query: Qt warns that a connection is
    // still in use when it is removed while such objects hold it.
    QSqlDatabase::removeDatabase(connection);
    return rows;
}

// A file that cannot be opened gives the same empty array as a file of zero bytes.
static QByteArray fileContents(const QString &fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test makes its own temporary directory, so tests leave nothing behind for one another and
// can run alone. A slot ending in _data fills the table for the slot of the same name, which then
// runs once per row.
class tst_SettingsDatabase : public QObject
{
    Q_OBJECT

private slots:
    void firstStartCreatesDirectoryAndFile();
    void valuesPersistAcrossReopen_data();
    void valuesPersistAcrossReopen();
    void writesReachTheFileAtOnce();
    void missingValueCachesDefault();
    void groups();
    void childKeys_data();
    void childKeys();
    void removeMatchesExactKeys_data();
    void removeMatchesExactKeys();
    void syncChangesNothing();
    void unopenableFileKeepsWorkingInMemory();
    void corruptFileIsLeftAloneAndWarnedOnce();
    void corruptListCountReadsAsUnreadable();
    void failedWritesWarnOnce_data();
    void failedWritesWarnOnce();
    void instancesUseSeparateConnections();

private:
    QString dbFile(const QTemporaryDir &dir) const
    {
        // The name is appName plus ".db". Whoever changes appName must change this and the paths
        // spelled out in the tests as well.
        return dir.filePath(QLatin1String("Veltranix.db"));
    }
};

void tst_SettingsDatabase::firstStartCreatesDirectoryAndFile()
{
    QTemporaryDir tmp;
    // Neither of the two levels exists yet, so the store has to create nested directories, not
    // just the last one.
    const QString path = tmp.filePath(QLatin1String("config/veltranix"));
    QVERIFY(!QFileInfo::exists(path));
    {
        // Constructed before the store, because the constructor of the store is where an opening
        // problem would be reported.
        WarningCollector collector;
        SettingsDatabase db(path, QLatin1String(appName));
        QVERIFY2(collector.warnings.isEmpty(), qPrintable(collector.warnings.join('\n')));
        QCOMPARE(db.fileName(), path + QLatin1String("/Veltranix.db"));
        QVERIFY(QFileInfo(path).isDir());
        QVERIFY(QFileInfo::exists(db.fileName()));
        QVERIFY(!db.contains(QLatin1String("EditorManager/DocumentStates")));
        // The empty string is a legal key at the root, as a row of the persistence test shows, so
        // a new store must deny having it like any other.
        QVERIFY(!db.contains(QString()));
        QVERIFY(db.childKeys().isEmpty());
    }
    bool ok = false;
    // Read after the store is closed. An empty result alone would also fit a failed query, hence
    // the separate check of ok.
    QVERIFY(rowsInFile(path + QLatin1String("/Veltranix.db"), &ok).isEmpty());
    QVERIFY2(ok, "the settings table was not created");

    // A trailing slash is not doubled.
    SettingsDatabase db2(path + QLatin1Char('/'), QLatin1String("Other"));
    // The directory exists by now and holds the first database; the second constructor argument
    // alone selects the file, here Other.db beside it.
    QCOMPARE(db2.fileName(), path + QLatin1String("/Other.db"));
}

void tst_SettingsDatabase::valuesPersistAcrossReopen_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("string") << QStringLiteral("General/Name") << QVariant(QStringLiteral("text"));
    // Key and value both leave ASCII, and 0x20ac does not fit into one byte either, so a
    // conversion to Latin-1 anywhere on the way would lose it.
    QTest::newRow("non-ASCII") << (QStringLiteral("Gr") + QChar(0xfc) + QStringLiteral("n"))
                               << QVariant(QString(QChar(0x20ac)) + QChar(0xe9));
    QTest::newRow("int") << QStringLiteral("EditorManager/ReloadBehavior") << QVariant(2);
    // The length has to be given because the constructor would otherwise stop at the first zero
    // byte and yield an empty array. Nine bytes are written out; the tenth is the literal's own
    // terminating zero.
    QTest::newRow("bytes with zeros") << QStringLiteral("EditorManager/DocumentStates")
                                      << QVariant(QByteArray("\x00\x01\xff state", 10));
    QTest::newRow("empty key at the root") << QString() << QVariant(QStringLiteral("root"));
    // Types that SQLite has no column form for must come back too, not as empty text.
    QTest::newRow("string list") << QStringLiteral("Recent/Files")
                                 << QVariant(QStringList {
                                        QStringLiteral("/a.cpp"), QStringLiteral("/b c.h") });
    // The two entries differ in type, so the map must keep the type of each nested value too.
    QTest::newRow("map") << QStringLiteral("Splitter/State")
                         << QVariant(QVariantMap { { QStringLiteral("sizes"), 3 },
                                { QStringLiteral("name"), QStringLiteral("x") } });
    QTest::newRow("size") << QStringLiteral("Window/Size") << QVariant(QSize(640, 480));
    // One zero byte, nine letters, the byte 1 and four letters make 15, so here the terminator is
    // left out. These bytes must return unchanged instead of being taken for an encoded value.
    QTest::newRow("bytes that look encoded")
        << QStringLiteral("EditorManager/Raw") << QVariant(QByteArray("\0VxVariant\1tail", 15));
}

void tst_SettingsDatabase::valuesPersistAcrossReopen()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QTemporaryDir tmp;
    {
        SettingsDatabase db(tmp.path(), QLatin1String(appName));
        db.setValue(key, value);
        // Answered by the store that did the writing; the comparison after reopening is the one
        // that proves the file holds the value.
        QCOMPARE(db.value(key), value);
    }
    SettingsDatabase db(tmp.path(), QLatin1String(appName));
    QVERIFY(db.contains(key)); // known from the start, before any value() call
    // The default differs from the value in each row, so falling back to it cannot pass for a
    // successful read.
    QCOMPARE(db.value(key, QStringLiteral("default")), value);
}

void tst_SettingsDatabase::writesReachTheFileAtOnce()
{
    QTemporaryDir tmp;
    SettingsDatabase db(tmp.path(), QLatin1String(appName));
    db.setValue(QLatin1String("a"), 1);
    db.setValue(QLatin1String("a"), 2); // replaces the row
    db.setValue(QLatin1String("b/c"), QStringLiteral("x"));
    // The store is still open here. A second connection sees only committed data, so a write held
    // back in an open transaction would be missing.
    const Rows rows = rowsInFile(dbFile(tmp));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.value(QLatin1String("a")).toInt(), 2);
    QCOMPARE(rows.value(QLatin1String("b/c")).toString(), QStringLiteral("x"));
}

// Asking for a missing key changes the store's answers for the rest of the run. The first call
// returns 1 and keeps it, so the second call returns 1 although it offers 2; only setValue() or
// remove() ends that.
void tst_SettingsDatabase::missingValueCachesDefault()
{
    QTemporaryDir tmp;
    const QString key = QStringLiteral("Missing");
    {
        SettingsDatabase db(tmp.path(), QLatin1String(appName));
        QVERIFY(!db.contains(key));
        QCOMPARE(db.value(key, 1).toInt(), 1);
        QVERIFY(db.contains(key));
        QCOMPARE(db.value(key, 2).toInt(), 1); // the first default stays for the run
        QVERIFY(rowsInFile(dbFile(tmp)).isEmpty()); // nothing written

        // A real value takes the place of the cached default and, unlike it, reaches the file.
        db.setValue(key, 3);
        QCOMPARE(db.value(key, 2).toInt(), 3);
        db.remove(key);
        QVERIFY(!db.contains(key));
        // remove() forgot the cached entry too, so this counts as a first request again and 4
        // becomes the new default.
        QCOMPARE(db.value(key, 4).toInt(), 4);
        // Empty for two reasons: the row with 3 was deleted, and the default 4 was not written.
        QVERIFY(rowsInFile(dbFile(tmp)).isEmpty());
    }
    SettingsDatabase db(tmp.path(), QLatin1String(appName));
    QVERIFY(!db.contains(key)); // the cached default is gone with the run
    QCOMPARE(db.value(key, 5).toInt(), 5);
}

void tst_SettingsDatabase::groups()
{
    QTemporaryDir tmp;
    {
        SettingsDatabase db(tmp.path(), QLatin1String(appName));
        QCOMPARE(db.group(), QString());
        // The same name serves as a key and as a group, and EditorX merely begins with it. The
        // three must stay distinct throughout.
        db.setValue(QLatin1String("Editor"), QStringLiteral("root key"));
        db.setValue(QLatin1String("EditorX"), QStringLiteral("shares a prefix"));
        db.beginGroup(QLatin1String("Editor"));
        QCOMPARE(db.group(), QStringLiteral("Editor"));
        db.setValue(QLatin1String("Font"), QStringLiteral("mono"));
        db.beginGroup(QLatin1String("Colors"));
        QCOMPARE(db.group(), QStringLiteral("Editor/Colors"));
        db.setValue(QLatin1String("Back"), QStringLiteral("white"));
        // An empty key stands for the group path itself without a trailing slash, here
        // "Editor/Colors", which was not set.
        QCOMPARE(db.value(QString()).toString(), QString()); // the group itself has no value
        db.endGroup();
        // One level up the same empty key means "Editor", which was stored from the root before
        // the group was entered.
        QCOMPARE(db.value(QString()).toString(), QStringLiteral("root key")); // the group's own key
        db.endGroup();
        QCOMPARE(db.group(), QString());

        // Keys written inside groups are reachable from the root by their full path, so a group is
        // only a prefix on the key.
        QCOMPARE(db.value(QLatin1String("Editor/Font")).toString(), QStringLiteral("mono"));
        QCOMPARE(db.value(QLatin1String("Editor/Colors/Back")).toString(), QStringLiteral("white"));
        const Rows rows = rowsInFile(dbFile(tmp));
        QCOMPARE(
            rows.value(QLatin1String("Editor/Colors/Back")).toString(), QStringLiteral("white"));

        // An empty key inside a group removes the group's own key and all below it.
        db.beginGroup(QLatin1String("Editor"));
        // Takes away Editor, Editor/Font and Editor/Colors/Back. EditorX survives because what
        // follows the prefix must be a slash.
        db.remove(QString());
        QVERIFY(!db.contains(QLatin1String("Font")));
        db.endGroup();
        QVERIFY(!db.contains(QLatin1String("Editor")));
        QVERIFY(!db.contains(QLatin1String("Editor/Colors/Back")));
        QVERIFY(db.contains(QLatin1String("EditorX")));

        // Unbalanced endGroup is refused softly.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("m_groups")));
        // The expected warning is announced before this call because QtTest matches messages as
        // they arrive; an announced message that does not come fails the test.
        db.endGroup();
        QCOMPARE(db.group(), QString());
    }
    QCOMPARE(rowsInFile(dbFile(tmp)).keys(), QStringList(QStringLiteral("EditorX")));
}

void tst_SettingsDatabase::childKeys_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<QStringList>("expected");
    // Stored out of alphabetical order, while the expected lists are sorted. Group is a key and a
    // group at once, and Groupie shares its letters without belonging to it.
    const QStringList keys { QStringLiteral("Root"), QStringLiteral("Group"),
        QStringLiteral("Groupie"), QStringLiteral("Group/A"), QStringLiteral("Group/B"),
        QStringLiteral("Group/Sub/C"), QStringLiteral("Other/D") };
    QTest::newRow("root") << keys << QStringList()
                          << QStringList { QStringLiteral("Group"), QStringLiteral("Groupie"),
                                 QStringLiteral("Root") };
    // Group/A and Group/B lose their prefix. Group/Sub/C lies one level deeper and is left out, as
    // is Group's own key.
    QTest::newRow("group") << keys << QStringList { QStringLiteral("Group") }
                           << QStringList { QStringLiteral("A"), QStringLiteral("B") };
    QTest::newRow("nested group") << keys
                                  << QStringList { QStringLiteral("Group"), QStringLiteral("Sub") }
                                  << QStringList { QStringLiteral("C") };
    // One push of a path with a slash must act like the two pushes in the row above.
    QTest::newRow("prefix in one push") << keys << QStringList { QStringLiteral("Group/Sub") }
                                        << QStringList { QStringLiteral("C") };
    // A group without keys is no error and gives an empty list.
    QTest::newRow("unknown group")
        << keys << QStringList { QStringLiteral("Nope") } << QStringList();
    QTest::newRow("case-sensitive")
        << keys << QStringList { QStringLiteral("group") } << QStringList();
}

void tst_SettingsDatabase::childKeys()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, groups);
    QFETCH(QStringList, expected);
    QTemporaryDir tmp;
    {
        SettingsDatabase db(tmp.path(), QLatin1String(appName));
        for (const QString &key : stored)
            db.setValue(key, key);
    }
    // After a restart only the file's key listing is in the cache.
    SettingsDatabase db(tmp.path(), QLatin1String(appName));
    for (const QString &g : groups)
        db.beginGroup(g);
    // The comparison covers the order too, so childKeys() has to return its names sorted.
    QCOMPARE(db.childKeys(), expected);
}

void tst_SettingsDatabase::removeMatchesExactKeys_data()
{
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QStringList>("gone");
    QTest::addColumn<QStringList>("kept");
    // As a LIKE pattern, a_b/% would also hit axb/c, because an underscore there stands for one
    // arbitrary character. a_bc is kept since no slash follows the prefix.
    QTest::newRow("underscore is not a wildcard")
        << QStringLiteral("a_b") << QStringList { QStringLiteral("a_b"), QStringLiteral("a_b/c") }
        << QStringList { QStringLiteral("axb/c"), QStringLiteral("axb"), QStringLiteral("a_bc") };
    // LIKE ignores the case of ASCII letters in SQLite by default and would take foo/x along with
    // Foo/x.
    QTest::newRow("case matters") << QStringLiteral("Foo")
                                  << QStringList { QStringLiteral("Foo"), QStringLiteral("Foo/x") }
                                  << QStringList { QStringLiteral("foo/x"), QStringLiteral("FOO"),
                                         QStringLiteral("Foox") };
    // Read as a pattern, a% would match each of the three kept keys, even the bare a.
    QTest::newRow("percent is not a wildcard")
        << QStringLiteral("a%") << QStringList { QStringLiteral("a%"), QStringLiteral("a%/b/c") }
        << QStringList { QStringLiteral("abc"), QStringLiteral("abc/d"), QStringLiteral("a") };
    // The quote would end a string literal if the key were pasted into the SQL text. The key it's
    // is not stored itself, so removal must also work for a prefix that only has keys below it.
    QTest::newRow("quotes stay data")
        << QStringLiteral("it's") << QStringList { QStringLiteral("it's/x") }
        << QStringList { QStringLiteral("its/x") };
    // The prefix is three characters but four bytes in UTF-8, so a length counted in the wrong
    // unit would cut the keys in the wrong place. The kept keys differ by letter case and by the
    // missing slash.
    QTest::newRow("non-ASCII prefix")
        << (QStringLiteral("Gr") + QChar(0xfc))
        << QStringList { QStringLiteral("Gr") + QChar(0xfc) + QStringLiteral("/n") }
        << QStringList { QStringLiteral("Gr") + QChar(0xdc) + QStringLiteral("/n"),
               QStringLiteral("Gr") + QChar(0xfc) + QStringLiteral("n") };
}

// Three stores take turns: one fills the file, one removes and answers from its own state, and one
// reopens to see what the file really lost. A removal that reached only the cache passes the
// second and fails the third.
void tst_SettingsDatabase::removeMatchesExactKeys()
{
    QFETCH(QString, removed);
    QFETCH(QStringList, gone);
    QFETCH(QStringList, kept);
    QTemporaryDir tmp;
    {
        SettingsDatabase db(tmp.path(), QLatin1String(appName));
        // Each value equals its key, so a surviving row can later be checked for the right content
        // as well as for its presence.
        for (const QString &key : gone + kept)
            db.setValue(key, key);
    }
    {
        SettingsDatabase db(tmp.path(), QLatin1String(appName));
        db.remove(removed);
        for (const QString &key : gone)
            QVERIFY2(!db.contains(key), qPrintable(key));
        for (const QString &key : kept)
            QVERIFY2(db.contains(key), qPrintable(key));
    }
    SettingsDatabase db(tmp.path(), QLatin1String(appName));
    for (const QString &key : gone)
        QVERIFY2(!db.contains(key), qPrintable(key + QLatin1String(" came back")));
    for (const QString &key : kept) {
        QVERIFY2(db.contains(key), qPrintable(key + QLatin1String(" was lost")));
        QCOMPARE(db.value(key).toString(), key);
    }
}

void tst_SettingsDatabase::syncChangesNothing()
{
    QTemporaryDir tmp;
    SettingsDatabase db(tmp.path(), QLatin1String(appName));
    db.setValue(QLatin1String("k"), 1);
    db.beginGroup(QLatin1String("g"));
    // SQLite raises a change counter in the file header when it commits with a rollback journal,
    // so even rewriting the same value would show in the bytes.
    const QByteArray before = fileContents(dbFile(tmp));
    db.sync();
    QCOMPARE(fileContents(dbFile(tmp)), before);
    QCOMPARE(db.group(), QStringLiteral("g"));
    db.endGroup();
    // Entering the group g stored nothing, so only k is listed at the root.
    QCOMPARE(db.childKeys(), QStringList(QStringLiteral("k")));
    QCOMPARE(db.value(QLatin1String("k")).toInt(), 1);
}

void tst_SettingsDatabase::unopenableFileKeepsWorkingInMemory()
{
    QTemporaryDir tmp;
    // A regular file where the directory should be: neither root nor anyone can create below it.
    const QString blocker = tmp.filePath(QLatin1String("blocker"));
    // Opening creates the empty file, and the temporary QFile closes it again at the end of the
    // statement.
    QVERIFY(QFile(blocker).open(QIODevice::WriteOnly));
    const QString path = blocker + QLatin1String("/settings");

    WarningCollector collector;
    SettingsDatabase db(path, QLatin1String(appName));
    // The constructor reports the problem itself, without waiting for a first read or write.
    QCOMPARE(collector.warnings.size(), 1);
    const QString warning = collector.warnings.first();
    QVERIFY2(warning.startsWith(QLatin1String("Warning: Failed to open settings database at")),
        qPrintable(warning));
    QVERIFY2(warning.contains(path + QLatin1String("/Veltranix.db")), qPrintable(warning));

    QCOMPARE(db.value(QLatin1String("k"), 7).toInt(), 7);
    // Unlike with a working file, where asking once makes contains() true.
    QVERIFY(!db.contains(QLatin1String("k"))); // a default is not cached without a file
    // Values that are set explicitly do stay in memory, and groups, listing and removal work on
    // them as usual.
    db.setValue(QLatin1String("g/a"), 1);
    db.setValue(QLatin1String("g/b"), 2);
    QVERIFY(db.contains(QLatin1String("g/a")));
    QCOMPARE(db.value(QLatin1String("g/b")).toInt(), 2);
    db.beginGroup(QLatin1String("g"));
    QCOMPARE(db.childKeys(), (QStringList { QStringLiteral("a"), QStringLiteral("b") }));
    db.remove(QLatin1String("a"));
    QCOMPARE(db.childKeys(), QStringList(QStringLiteral("b")));
    db.endGroup();
    // Still the one from the constructor: none of the calls since then added another.
    QCOMPARE(collector.warnings.size(), 1);
    QVERIFY(!QFileInfo::exists(path));
}

void tst_SettingsDatabase::corruptFileIsLeftAloneAndWarnedOnce()
{
    QTemporaryDir tmp;
    // 4096 bytes of x carry no SQLite header. SQLite notices this when it first reads the file,
    // not when it opens it, so the store must also handle a failure after a successful open.
    const QByteArray garbage(4096, 'x');
    {
        QFile f(dbFile(tmp));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file object closes at the end of this block, which flushes the bytes before the
        // store looks at them.
        f.write(garbage);
    }
    {
        WarningCollector collector;
        SettingsDatabase db(tmp.path(), QLatin1String(appName));
        QCOMPARE(collector.warnings.size(), 1);
        const QString warning = collector.warnings.first();
        QVERIFY2(warning.contains(dbFile(tmp)), qPrintable(warning));
        // This part of the text is SQLite's own error message, which the warning has to pass on.
        QVERIFY2(warning.contains(QLatin1String("not a database")), qPrintable(warning));

        db.setValue(QLatin1String("k"), QStringLiteral("v"));
        QCOMPARE(db.value(QLatin1String("k")).toString(), QStringLiteral("v"));
        QCOMPARE(db.value(QLatin1String("other"), 3).toInt(), 3);
        db.remove(QLatin1String("k"));
        QVERIFY(!db.contains(QLatin1String("k")));
        QCOMPARE(collector.warnings.size(), 1);
    }
    // Compared after the store is gone, so neither its calls nor its closing may have touched or
    // replaced the file.
    QCOMPARE(fileContents(dbFile(tmp)), garbage);
}

// A stored list whose entry count was damaged claims more entries than memory can hold: the
// value reads back as what is stored, unread, and the rest of the database stays readable.
void tst_SettingsDatabase::corruptListCountReadsAsUnreadable()
{
    QTemporaryDir tmp;
    {
        SettingsDatabase db(tmp.path(), QLatin1String(appName));
        db.setValue(QLatin1String("list"), QVariantList({ 1, 2 }));
        db.setValue(QLatin1String("other"), QStringLiteral("kept"));
    }
    const QString connection = QStringLiteral("tst_damage");
    {
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        raw.setDatabaseName(dbFile(tmp));
        QVERIFY(raw.open());
        QSqlQuery query(raw);
        QVERIFY(query.exec(QStringLiteral("SELECT value FROM settings WHERE key = 'list'")));
        QVERIFY(query.next());
        QByteArray blob = query.value(0).toByteArray();
        // The list's count, right after its type (9) and null flag.
        const int at = blob.indexOf(QByteArray("\0\0\0\x09\0\0\0\0\x02", 9));
        // Stops the test, showing the stored bytes in hex, if the encoding has changed and the
        // pattern is no longer there to be damaged.
        QVERIFY2(at >= 0, blob.toHex().constData());
        // Offset 5 skips the four type bytes and the one null flag. The count behind them goes
        // from 2 to 0x7fffffff, that is 2147483647 entries, while the length of the blob stays the
        // same.
        blob.replace(at + 5, 4, QByteArray("\x7f\xff\xff\xff", 4));
        QSqlQuery update(raw);
        QVERIFY(update.prepare(QStringLiteral("UPDATE settings SET value = ? WHERE key = 'list'")));
        // Bound as a byte array, so the zero bytes reach the column as they are.
        update.addBindValue(blob);
        QVERIFY(update.exec());
    }
    QSqlDatabase::removeDatabase(connection);

    SettingsDatabase db(tmp.path(), QLatin1String(appName));
    const QVariant value = db.value(QLatin1String("list"));
    // Any type other than a list will do: it shows that decoding was given up instead of returning
    // a partly filled list.
    QVERIFY(value.userType() != QMetaType::QVariantList);
    QCOMPARE(db.value(QLatin1String("other")).toString(), QStringLiteral("kept"));
}

void tst_SettingsDatabase::failedWritesWarnOnce_data()
{
    QTest::addColumn<bool>("readOnlyFile");
    QTest::newRow("directory gone") << false;
    QTest::newRow("read-only file") << true;
}

void tst_SettingsDatabase::failedWritesWarnOnce()
{
    QFETCH(bool, readOnlyFile);
    if (readOnlyFile) // root writes read-only files
        VX_RUN_WITHOUT_ROOT();

    QTemporaryDir tmp;
    // A subdirectory, so that one row can delete it whole while the temporary directory around it
    // remains.
    const QString path = tmp.filePath(QLatin1String("settings"));
    const QString file = path + QLatin1String("/Veltranix.db");
    {
        SettingsDatabase db(path, QLatin1String(appName));
        // The baseline: the value 1 must still be in the read-only file at the end.
        db.setValue(QLatin1String("kept"), 1);
    }
    // Changed while no store has the file open, because on Unix a handle opened earlier would keep
    // its right to write.
    if (readOnlyFile)
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner));

    WarningCollector collector;
    {
        SettingsDatabase db(path, QLatin1String(appName));
        // Opening and reading still work in both rows, so the single warning counted below can
        // come only from the writes.
        QVERIFY2(collector.warnings.isEmpty(), qPrintable(collector.warnings.join('\n')));
        // Has to happen with the store open; a store constructed afterwards would simply create
        // the directory again.
        if (!readOnlyFile) // the journal beside the file can no longer be created
            QVERIFY(QDir(path).removeRecursively());
        // Four calls that cannot reach the file, removal included, share one warning.
        db.setValue(QLatin1String("new"), 2);
        db.setValue(QLatin1String("kept"), 3);
        db.remove(QLatin1String("kept"));
        db.setValue(QLatin1String("kept"), 4);
        QCOMPARE(collector.warnings.size(), 1);
        const QString warning = collector.warnings.first();
        QVERIFY2(warning.startsWith(QLatin1String("Warning: Failed to write settings database at")),
            qPrintable(warning));
        QVERIFY2(warning.contains(file), qPrintable(warning));
        // The run keeps the new state.
        QCOMPARE(db.value(QLatin1String("new")).toInt(), 2);
        // In memory the key went from 1 to 3, was removed and came back as 4, although none of
        // these steps reached the file.
        QCOMPARE(db.value(QLatin1String("kept")).toInt(), 4);
    }
    if (readOnlyFile) {
        const Rows rows = rowsInFile(file);
        QCOMPARE(rows.keys(), QStringList(QStringLiteral("kept")));
        // Still the value of the first run; neither 3 nor 4 got through, and the key list above
        // shows that new did not either.
        QCOMPARE(rows.value(QLatin1String("kept")).toInt(), 1);
        // Write permission comes back before the temporary directory deletes itself, since some
        // platforms refuse to delete a read-only file.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    }
}

void tst_SettingsDatabase::instancesUseSeparateConnections()
{
    QTemporaryDir tmp1, tmp2;
    // Both stores get the same application name and differ only in their directory, so a
    // connection named after the application alone would be shared. The pointer allows the first
    // store to be destroyed while the second lives on.
    auto first = std::make_unique<SettingsDatabase>(tmp1.path(), QLatin1String(appName));
    SettingsDatabase second(tmp2.path(), QLatin1String(appName));
    first->setValue(QLatin1String("k"), 1);
    second.setValue(QLatin1String("k"), 2);
    first.reset(); // must not close the second store's file
    WarningCollector collector;
    // Needs a working connection after the first store has gone; a lost one would show up as a
    // warning here and as a missing row j below.
    second.setValue(QLatin1String("j"), 3);
    QVERIFY2(collector.warnings.isEmpty(), qPrintable(collector.warnings.join('\n')));
    QCOMPARE(rowsInFile(dbFile(tmp1)).value(QLatin1String("k")).toInt(), 1);
    const Rows rows = rowsInFile(dbFile(tmp2));
    QCOMPARE(rows.value(QLatin1String("k")).toInt(), 2);
    QCOMPARE(rows.value(QLatin1String("j")).toInt(), 3);
}

// Creates only a core application, so the test needs no display; the application object is there
// for Qt to load the SQLite driver plugin.
QTEST_GUILESS_MAIN(tst_SettingsDatabase)

#include "tst_settingsdatabase.moc"
