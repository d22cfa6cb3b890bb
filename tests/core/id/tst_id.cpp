/*
 * Checks how names become small integers and back, and how contexts store those integers. A name
 * given to Id enters a process-wide registry that numbers new names from 1 upwards, and 0 stands
 * for an invalid name; nameForId() and Id::name() read the bytes back. Context is an ordered list
 * of such numbers, so its tests compare entries with Id(...).uniqueIdentifier(). Because the
 * registry is never reset between test functions, those that count new names first call nextUid()
 * and compare relative to its result. The last test interns from several threads at once.
 */
#include <core/context.h>
#include <core/icontext.h>
#include <core/id.h>
#include <core/id_p.h>

#include <QPointer>
#include <QWidget>
#include <QtTest>

#include <memory>
#include <thread>
#include <vector>

using namespace Core;

// Numbering is process-wide, so this suite runs in its own executable and its first test sees
// an empty registry. Test functions run in declaration order.
class tst_Id : public QObject
{
    Q_OBJECT

private slots:
    void numberingFollowsFirstUse();
    void hash_data();
    void hash();
    void equalHashesGiveDifferentIds();
    void invalidNames_data();
    void invalidNames();
    void roundTrip_data();
    void roundTrip();
    void uniqueIdentifierBypassesRegistry();
    void contextFromNumber_data();
    void contextFromNumber();
    void contextOperations();
    void contextContainsInterns();
    void icontextForgetsDestroyedWidget();
    void concurrentInterning();

private:
    // A name never used before, and the identifier the registry hands out next.
    int nextUid();
};

// Filled by collectWarnings(). It is a global because a Qt message handler is a plain function and
// cannot carry state; a test clears it before installing the handler.
static QStringList s_warnings;

// Messages of other types are dropped while this handler is installed, so keep that stretch of
// code short.
static void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &msg)
{
    if (type == QtWarningMsg)
        s_warnings << msg;
}

// Each call uses up one number itself. If the probe gets 20, the result is 21; a second call with
// nothing interned in between gives its probe 21 and returns 22. That is why callers expect the
// earlier result plus one.
int tst_Id::nextUid()
{
    // Static, so that the probe names stay distinct across all tests in the process.
    static int n = 0;
    return Id(QByteArray("probe." + QByteArray::number(++n)).constData()).uniqueIdentifier() + 1;
}

void tst_Id::numberingFollowsFirstUse()
{
    // Reading back 0 works before anything was interned.
    QCOMPARE(Id().name(), QByteArray());
    QCOMPARE(QByteArray(nameForId(0)), QByteArray());

    // The literal numbers 1, 2 and 3 hold only while this is the first function to run. A test
    // placed before it, or a static Id in this executable, would shift them.
    const Id b("b.first");
    QCOMPARE(b.uniqueIdentifier(), 1);
    const Id a("a.second");
    QCOMPARE(a.uniqueIdentifier(), 2);
    QCOMPARE(Id("b.first").uniqueIdentifier(), 1);
    QCOMPARE(Id(QStringLiteral("b.first")).uniqueIdentifier(), 1);
    QCOMPARE(Id("c.third").uniqueIdentifier(), 3); // interning again did not move the counter

    // Ordered by first use, not alphabetically.
    QVERIFY(b < a);
    QVERIFY(a > b);
    QVERIFY(!(a < b));
    QVERIFY(a != b);
    QVERIFY(Id("a.second") == a);
    QCOMPARE(a.name(), QByteArray("a.second"));
    QCOMPARE(QByteArray(nameForId(1)), QByteArray("b.first"));
    QCOMPARE(QByteArray(nameForId(0)), QByteArray());
}

void tst_Id::hash_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<quint32>("hash");
    QTest::newRow("empty") << QByteArray() << quint32(0);
    // Each step multiplies by 16 and adds the byte: 0x61, then 0x610 + 0x62 = 0x672, then 0x6720 +
    // 0x63 = 0x6783.
    QTest::newRow("short") << QByteArray("abc") << quint32(0x6783);
    QTest::newRow("top bits folded") << QByteArray("Global Context") << quint32(0x011543D4);
    // As a signed char the byte is -23, or 0xFFFFFFE9 in 32 bits. Folding the top four bits back
    // in (XOR with 0x1E0) and clearing them gives 0x0FFFFE09. Read as unsigned it would give 0xE9,
    // so the result must not depend on whether the platform's char is signed.
    QTest::newRow("byte counts as signed") << QByteArray("\xe9") << quint32(0x0FFFFE09);
}

void tst_Id::hash()
{
    QFETCH(QByteArray, bytes);
    QFETCH(quint32, hash);
    QCOMPARE(Internal::idNameHash(bytes.constData(), bytes.size()), hash);
}

void tst_Id::equalHashesGiveDifferentIds()
{
    // 'a' * 16 + 'b' == 'b' * 16 + 'R'
    QCOMPARE(Internal::idNameHash("ab", 2), Internal::idNameHash("bR", 2));
    const Id ab("ab");
    const Id bR("bR");
    QVERIFY(ab.isValid());
    QVERIFY(bR.isValid());
    QVERIFY(ab != bR);
    QCOMPARE(ab.name(), QByteArray("ab"));
    QCOMPARE(bR.name(), QByteArray("bR"));
    // Looking the names up again must walk past the colliding entry and find the right one,
    // whichever was added first.
    QCOMPARE(Id("ab"), ab);
    QCOMPARE(Id("bR"), bR);
    // Equal hashes and equal lengths, so only the bytes tell these apart.
    QCOMPARE(Internal::idNameHash("abab", 4), Internal::idNameHash("abbR", 4));
    QVERIFY(Id("abab") != Id("abbR"));
}

// A table column could not tell a null pointer from an empty string reliably, so each row names a
// kind and invalidNames() builds the argument itself.
enum class NameKind { NullPointer, EmptyBytes, NullString, EmptyString, LeadingZero };
Q_DECLARE_METATYPE(NameKind)

void tst_Id::invalidNames_data()
{
    QTest::addColumn<NameKind>("kind");
    QTest::newRow("null pointer") << NameKind::NullPointer;
    QTest::newRow("empty bytes") << NameKind::EmptyBytes;
    QTest::newRow("null QString") << NameKind::NullString;
    QTest::newRow("empty QString") << NameKind::EmptyString;
    QTest::newRow("QString starting with U+0000") << NameKind::LeadingZero;
}

void tst_Id::invalidNames()
{
    QFETCH(NameKind, kind);
    // Taken before the handler is installed, so the probe is not part of the observed stretch.
    const int expectedNext = nextUid();
    s_warnings.clear();
    // The handler is in place just for the construction and is restored before the first check. A
    // failing check returns from the function at once and would otherwise leave it installed for
    // later tests.
    QtMessageHandler old = qInstallMessageHandler(collectWarnings);
    Id id;
    switch (kind) {
    case NameKind::NullPointer: id = Id(static_cast<const char *>(nullptr)); break;
    case NameKind::EmptyBytes: id = Id(""); break;
    case NameKind::NullString: id = Id(QString()); break;
    case NameKind::EmptyString: id = Id(QLatin1String("")); break;
    // The text is four characters long, but its first byte is zero, so as a C string it is empty.
    case NameKind::LeadingZero: id = Id(QString(QChar(0)) + QLatin1String("abc")); break;
    }
    qInstallMessageHandler(old);

    QCOMPARE(id.uniqueIdentifier(), 0);
    QVERIFY(!id.isValid());
    QCOMPARE(id.name(), QByteArray());
    QCOMPARE(id.toString(), QString());
    // Exactly one warning is expected. The text includes a line number of id.cpp, so moving the
    // check in that file means updating it here and in contextOperations().
    QCOMPARE(s_warnings, QStringList(QLatin1String("\"str && *str\" in file id.cpp, line 103")));
    // Nothing was added to the registry.
    QCOMPARE(nextUid(), expectedNext + 1);
}

void tst_Id::roundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("readBack");
    QTest::newRow("ascii") << QStringLiteral("Veltranix.Menu.File")
                           << QByteArray("Veltranix.Menu.File")
                           << QStringLiteral("Veltranix.Menu.File");
    QTest::newRow("U+00E9 is two bytes") << QString(QChar(0xe9)) << QByteArray("\xc3\xa9")
                                         << QString(QChar(0xe9));
    // One code point above U+FFFF is two UTF-16 units in the QString and four bytes in UTF-8, so
    // the stored name has five bytes.
    QTest::newRow("outside the BMP") << QString::fromUtf8("x\xf0\x9f\x98\x80")
                                     << QByteArray("x\xf0\x9f\x98\x80")
                                     << QString::fromUtf8("x\xf0\x9f\x98\x80");
    // Names are handled as zero-terminated bytes, so what follows the U+0000 is lost and the name
    // equals plain "ab".
    QTest::newRow("cut at U+0000") << (QLatin1String("ab") + QChar(0) + QLatin1String("cd"))
                                   << QByteArray("ab") << QStringLiteral("ab");
}

void tst_Id::roundTrip()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, readBack);
    const Id id(name);
    QVERIFY(id.isValid());
    QCOMPARE(id.name(), bytes);
    QCOMPARE(id.toString(), readBack);
    QCOMPARE(QByteArray(nameForId(id.uniqueIdentifier())), bytes);
    QCOMPARE(Id(bytes.constData()), id); // the same bytes through the other constructor
}

void tst_Id::uniqueIdentifierBypassesRegistry()
{
    const int expectedNext = nextUid();
    QCOMPARE(Id::fromUniqueIdentifier(7).uniqueIdentifier(), 7);
    // The second argument has no effect on the number.
    QCOMPARE(Id(9, 4).uniqueIdentifier(), 9);
    QCOMPARE(Id::fromUniqueIdentifier(7), Id::fromUniqueIdentifier(7));
    QVERIFY(!Id::fromUniqueIdentifier(0).isValid());
    // None of the calls above may have interned a name; the plus one is the probe of the first
    // nextUid() call.
    QCOMPARE(nextUid(), expectedNext + 1);

    // A Latin-1 byte passed as raw bytes is kept as it is; it only fails to decode as UTF-8.
    const Id raw("\xe9");
    QCOMPARE(raw.name(), QByteArray("\xe9"));
    // From a QString, U+00E9 is stored as the two bytes C3 A9, so the one-byte name E9 is a
    // different entry.
    QVERIFY(raw != Id(QString(QChar(0xe9))));
    QCOMPARE(raw.toString(), QString(QChar::ReplacementCharacter));
}

void tst_Id::contextFromNumber_data()
{
    QTest::addColumn<QByteArray>("base");
    // A separate flag is needed because constData() of a null QByteArray points to an empty string
    // and is not a null pointer.
    QTest::addColumn<bool>("nullBase");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::newRow("positive") << QByteArray("Editor.") << false << 12 << QStringLiteral("Editor.12");
    QTest::newRow("negative") << QByteArray("Editor.") << false << -1 << QStringLiteral("Editor.-1");
    QTest::newRow("zero") << QByteArray("Pane") << false << 0 << QStringLiteral("Pane0");
    QTest::newRow("null base") << QByteArray() << true << 42 << QStringLiteral("42");
    // The base is decoded as Latin-1: byte E9 becomes U+00E9 and is stored as C3 A9. This differs
    // from Id(const char *), which keeps raw bytes unchanged.
    QTest::newRow("Latin-1 base") << QByteArray("Vue\xe9.") << false << 3
                                  << (QLatin1String("Vue") + QChar(0xe9) + QLatin1String(".3"));
}

void tst_Id::contextFromNumber()
{
    QFETCH(QByteArray, base);
    QFETCH(bool, nullBase);
    QFETCH(int, number);
    QFETCH(QString, name);
    const Context c(nullBase ? nullptr : base.constData(), number);
    QCOMPARE(c.size(), 1);
    QCOMPARE(c.at(0), Id(name).uniqueIdentifier());
    // The combined name is interned as one ordinary name, so spelling it out gives an equal
    // context.
    QCOMPARE(c, Context(name.toUtf8().constData()));
}

void tst_Id::contextOperations()
{
    const Context ab("ctx.a", "ctx.b");
    const Context ba("ctx.b", "ctx.a");
    // Equality takes order into account, not just which identifiers are present.
    QVERIFY(ab != ba);
    QVERIFY(!(ab == ba));
    QCOMPARE(ab.at(0), Id("ctx.a").uniqueIdentifier());
    QCOMPARE(ab.at(1), Id("ctx.b").uniqueIdentifier());

    const Context abc("ctx.a", "ctx.b", "ctx.c");
    QCOMPARE(abc.size(), 3);
    QCOMPARE(abc.indexOf(Id("ctx.c").uniqueIdentifier()), 2);
    QCOMPARE(abc.indexOf(Id("ctx.absent").uniqueIdentifier()), -1);
    QCOMPARE(abc.indexOf(0), -1);

    Context c = abc;
    // Positions outside 0 to size() - 1 are ignored; both the one before the start and the one
    // just past the end are tried.
    c.removeAt(-1);
    QCOMPARE(c, abc);
    c.removeAt(c.size());
    QCOMPARE(c, abc);
    c.removeAt(1);
    QCOMPARE(c, Context("ctx.a", "ctx.c"));

    Context empty;
    QVERIFY(empty.isEmpty());
    QCOMPARE(empty.size(), 0);
    QVERIFY(empty.begin() == empty.end());
    empty.add(ab);
    QCOMPARE(empty, ab);
    // The list is now a, b, b, a, and indexOf() reports the first match.
    empty.add(ba); // duplicates are kept, in order
    QCOMPARE(empty.size(), 4);
    QCOMPARE(empty.indexOf(Id("ctx.a").uniqueIdentifier()), 0);

    // Grows from b to a, b to a, b, c to a, b, c, d, using the overloads for a number and for a
    // name.
    Context d("ctx.b");
    d.prepend(Id("ctx.a").uniqueIdentifier());
    QCOMPARE(d, ab);
    d.add(Id("ctx.c").uniqueIdentifier());
    QCOMPARE(d, abc);
    d.add("ctx.d");
    QCOMPARE(d.at(3), Id("ctx.d").uniqueIdentifier());
    QList<int> walked;
    for (int uid : d)
        walked << uid;
    QCOMPARE(walked.size(), 4);
    QCOMPARE(walked.first(), Id("ctx.a").uniqueIdentifier());

    // A failed name appends 0 like any identifier.
    QTest::ignoreMessage(QtWarningMsg, "\"str && *str\" in file id.cpp, line 103");
    d.add("");
    QCOMPARE(d.size(), 5);
    // The entry is kept as 0 instead of being skipped, so size() still counts it and contains(0)
    // becomes true.
    QCOMPARE(d.at(4), 0);
    QVERIFY(d.contains(0));
}

void tst_Id::contextContainsInterns()
{
    const Context c("ctx.present");
    QVERIFY(c.contains("ctx.present"));
    QVERIFY(c.contains(Id("ctx.present").uniqueIdentifier()));
    const int expected = nextUid();
    QVERIFY(!c.contains("ctx.never.seen"));
    QCOMPARE(Id("ctx.never.seen").uniqueIdentifier(), expected);
}

void tst_Id::icontextForgetsDestroyedWidget()
{
    IContext context;
    QVERIFY(!context.widget());
    QVERIFY(context.context().isEmpty());
    QVERIFY(context.contextHelpId().isEmpty());

    // A unique_ptr lets the test destroy the widget while the context object is still alive.
    auto widget = std::make_unique<QWidget>();
    context.setWidget(widget.get());
    context.setContext(Context("ctx.editor"));
    context.setContextHelpId(QStringLiteral("Editor help"));
    QCOMPARE(context.widget(), widget.get());
    QCOMPARE(context.context(), Context("ctx.editor"));
    QCOMPARE(context.contextHelpId(), QStringLiteral("Editor help"));

    widget.reset();
    // The pointer becomes null by itself when the widget dies, while the context list set
    // alongside it stays.
    QVERIFY(!context.widget());
    QCOMPARE(context.context(), Context("ctx.editor"));
}

void tst_Id::concurrentInterning()
{
    const int threadCount = 8;
    const int namesPerThread = 500;
    // The probe is interned before any thread starts, so the numbers from here on go to the names
    // below without a gap.
    const int firstNew = nextUid();
    // Each thread interns the shared names (in its own order) and names only it uses.
    std::vector<std::vector<int>> shared(threadCount), own(threadCount);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        // Each thread appends only to its own inner vectors, and the outer ones already have their
        // final size, so the results need no lock. A failed read-back is recorded as -1 and
        // checked on the main thread, since a QVERIFY here would merely leave the lambda.
        threads.emplace_back([t, &shared, &own] {
            for (int i = 0; i < namesPerThread; ++i) {
                // Odd threads count down from 499 and even ones up from 0, so the same name is new
                // to different threads at different moments.
                const int k = (t % 2) ? namesPerThread - 1 - i : i;
                const QByteArray sharedName = "shared." + QByteArray::number(k);
                shared[size_t(t)].push_back(Id(sharedName.constData()).uniqueIdentifier());
                const QString ownName = QStringLiteral("own.%1.%2").arg(t).arg(i);
                own[size_t(t)].push_back(Id(ownName).uniqueIdentifier());
                // Read back while others grow the registry.
                if (Id::fromUniqueIdentifier(shared[size_t(t)].back()).name() != sharedName)
                    shared[size_t(t)].back() = -1;
            }
        });
    }
    for (auto &thread : threads)
        thread.join();

    QSet<int> all;
    for (int t = 0; t < threadCount; ++t) {
        for (int i = 0; i < namesPerThread; ++i) {
            // Repeats the order used by the thread, so that position i is matched with the right
            // name: for odd t, position 0 holds shared.499.
            const int k = (t % 2) ? namesPerThread - 1 - i : i;
            const int uid = shared[size_t(t)][size_t(i)];
            QVERIFY2(uid > 0, "a shared name read back wrongly");
            // Interning the name again adds nothing, as it is already registered, and so leaves
            // the count below undisturbed.
            QCOMPARE(uid, Id(QByteArray("shared." + QByteArray::number(k)).constData())
                             .uniqueIdentifier());
            const int ownUid = own[size_t(t)][size_t(i)];
            QCOMPARE(Id::fromUniqueIdentifier(ownUid).toString(),
                     QStringLiteral("own.%1.%2").arg(t).arg(i));
            all << uid << ownUid;
        }
    }
    // Dense numbering: every distinct name got exactly one new identifier.
    const int distinct = namesPerThread + threadCount * namesPerThread;
    // 500 shared names plus 8 * 500 own names make 4500. Together with the smallest and largest
    // value, this count shows that the numbers form one unbroken range.
    QCOMPARE(all.size(), distinct);
    QCOMPARE(*std::min_element(all.cbegin(), all.cend()), firstNew);
    QCOMPARE(*std::max_element(all.cbegin(), all.cend()), firstNew + distinct - 1);
}

// A full QApplication is needed because one test creates a QWidget.
QTEST_MAIN(tst_Id)

#include "tst_id.moc"
