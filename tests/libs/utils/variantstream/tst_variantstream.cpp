// Stored values read back from settings files: every value the settings hold comes back as it
// was written, and a damaged one reads as invalid instead of ending the program.

#include <utils/variantstream.h>

#include <QBitArray>
#include <QColor>
#include <QDataStream>
#include <QDateTime>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QPolygon>
#include <QTimeZone>
#include <QUrl>
#include <QtTest>

// Good values are written by Qt's own QDataStream operators and damaged ones mostly by hand
// through Bytes; both go through Utils::readVariant(). The two tests pin down its contract: true,
// status Ok and a stream standing right behind the value, or else false, an invalid variant and a
// status other than Ok.
class tst_VariantStream : public QObject
{
    Q_OBJECT

private slots:
    void storedValuesReadBack_data();
    void storedValuesReadBack();
    void damagedValuesReadAsInvalid_data();
    void damagedValuesReadAsInvalid();
};

static const int qt4 = QDataStream::Qt_4_0; // the INI file's "@Variant(...)"
static const int qt5 = QDataStream::Qt_5_15; // the settings database

// The bytes of a stream written by hand: numbers as 32-bit big-endian words unless noted.
class Bytes
{
public:
    // Each call appends to the buffer and returns the object, so a stream is written as one chain
    // in the order of its bytes. u32(0x47) adds 00 00 00 47.
    Bytes &u32(quint32 v) { return raw(&v, 4); }
    Bytes &u8(quint8 v) { return raw(&v, 1); }
    // A variant's head: the type and, in Qt 5 streams, the null flag.
    Bytes &head(quint32 type, int version)
    {
        u32(type);
        // Streams before Qt 4.2 have no null flag. The head of an int is therefore 4 bytes long in
        // the Qt 4 form and 5 in the Qt 5 form, where the added 0 means not null.
        return version >= QDataStream::Qt_4_2 ? u8(0) : *this;
    }
    // Appends the bytes as they are, without a length in front. Where the format wants one, the
    // caller writes it first with u32().
    Bytes &bytes(const QByteArray &b)
    {
        m_data += b;
        return *this;
    }
    QByteArray data() const { return m_data; }

private:
    // Streaming through QDataStream gives big-endian order on every host, which copying the
    // number's memory would not. The assertion catches a type whose streamed size differs from the
    // size asked for.
    template<typename T>
    Bytes &raw(T *v, int size)
    {
        QByteArray b;
        QDataStream s(&b, QIODevice::WriteOnly);
        s << *v;
        Q_ASSERT(b.size() == size);
        m_data += b;
        return *this;
    }
    QByteArray m_data;
};

// Uses Qt's writer, so the expected format does not rest on the code under test. The version has
// to be set before the value is written, since it decides the layout.
static QByteArray encoded(const QVariant &value, int version)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(version);
    out << value;
    return bytes;
}

void tst_VariantStream::storedValuesReadBack_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QVariant>("value");

    const QDate date(2021, 3, 4);
    const QTime time(5, 6, 7, 8);
    const QVariantList nested { 1, QStringLiteral("two"), QVariantList { QByteArray("3"), 4.5 },
        QVariantMap { { "k", QSize(6, 7) } } };
    QVariantMap states;
    // The explicit length of 8 is needed because the data starts with a NUL byte, where a plain C
    // string would end.
    states.insert("/p/a.txt", QByteArray("\0\1\2state", 8));
    states.insert("/p/b.cpp", QVariantList { 1, 2 });
    QVariantHash hash;
    hash.insert("x", QColor(1, 2, 3));
    // The first entry is an invalid variant that was stored properly. That is a good value:
    // readVariant() must return true for it, in contrast to the damaged streams, which also leave
    // an invalid variant but return false.
    const QList<QPair<const char *, QVariant>> values {
        { "invalid", QVariant() },
        { "bool", true },
        { "int", -42 },
        { "unsigned", 42u },
        { "long long", Q_INT64_C(-1234567890123) },
        { "double", 2.5 },
        { "float", 1.5f },
        { "char", QChar(0x263A) },
        { "string", QStringLiteral("héllo") },
        { "empty string", QString("") },
        { "bytes", QByteArray("\0\xff", 2) },
        { "string list", QStringList { "a", QString(), "c" } },
        { "byte array list", QVariant::fromValue(QByteArrayList { "a", "bc" }) },
        { "nested list", nested },
        { "document states", states },
        { "hash", hash },
        { "colour", QColor(0x12, 0x34, 0x56, 0x78) },
        { "key sequence", QKeySequence(QStringLiteral("Ctrl+K, Ctrl+C")) },
        { "date", date },
        { "time", time },
        { "local time", QDateTime(date, time) },
        { "UTC", QDateTime(date, time, Qt::UTC) },
        { "url", QUrl("file:///p/x y") },
        { "bits", QBitArray(13, true) },
        { "size", QSize(1008, 700) },
        { "rect", QRect(-1, 2, 30, 40) },
        { "point", QPoint(5, -6) },
        { "point f", QPointF(0.5, 1.5) },
    };
    for (const auto &v : values) {
        QTest::addRow("%s, Qt 4", v.first) << qt4 << v.second;
        QTest::addRow("%s, Qt 5", v.first) << qt5 << v.second;
    }
    // The Qt 4 form keeps no offset or time zone.
    QTest::newRow("offset, Qt 5") << qt5 << QVariant(QDateTime(date, time, Qt::OffsetFromUTC, 3600));
    QTest::newRow("time zone, Qt 5")
        << qt5 << QVariant(QDateTime(date, time, QTimeZone("Europe/Berlin")));
}

void tst_VariantStream::storedValuesReadBack()
{
    QFETCH(int, version);
    QFETCH(QVariant, value);
    // The four extra bytes act as a marker: a reader that takes too few or too many bytes for a
    // value leaves something other than "rest" behind.
    const QByteArray bytes = encoded(value, version) + "rest";
    QDataStream in(bytes);
    in.setVersion(version);
    QVariant read;
    QVERIFY(Utils::readVariant(in, &read));
    QCOMPARE(in.status(), QDataStream::Ok);
    // The type is compared on its own because QVariant's equality converts between numeric types:
    // an int 1 equals a long long 1.
    QCOMPARE(read.userType(), value.userType());
    QCOMPARE(read, value);
    // The stream stands after the value.
    QCOMPARE(in.device()->readAll(), QByteArray("rest"));
}

void tst_VariantStream::damagedValuesReadAsInvalid_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QByteArray>("bytes");

    // Each kind of damage is tried in both stream forms, since the null flag shifts all that
    // follows the type.
    for (const int version : { qt4, qt5 }) {
        const char *v = version == qt4 ? "Qt 4" : "Qt 5";
        // The QPolygon of the INI line "v=@Variant(\0\0\0\x47\x10\0\0\0)": Qt's own reader
        // reserves 2 GB for its points and writes through the null pointer it gets.
        QTest::addRow("polygon of 0x10000000 points, %s", v)
            << version << Bytes().head(0x47, version).u32(0x10000000).data();
        // This polygon is intact and small, yet it must be refused as well, so the refusal does
        // not hinge on the number of points.
        QTest::addRow("polygon of two points, %s", v)
            << version << encoded(QPolygon(QVector<QPoint> { QPoint(1, 2), QPoint(3, 4) }), version);
        // The count is the largest positive 32-bit int and no entry follows it. Reserving memory
        // for the announced count before looking at the bytes left would ask for gigabytes.
        QTest::addRow("list of 0x7fffffff entries, %s", v)
            << version << Bytes().head(QMetaType::QVariantList, version).u32(0x7fffffff).data();
        // Read as a signed 32-bit number this count is -1, which would slip past a check that only
        // looks for large values.
        QTest::addRow("list of 0xffffffff entries, %s", v)
            << version << Bytes().head(QMetaType::QVariantList, version).u32(0xffffffff).data();
        QTest::addRow("map of 0x10000000 entries, %s", v)
            << version << Bytes().head(QMetaType::QVariantMap, version).u32(0x10000000).data();
        QTest::addRow("hash of 0x10000000 entries, %s", v)
            << version << Bytes().head(QMetaType::QVariantHash, version).u32(0x10000000).data();
        // Each string takes at least 4 bytes for its length, so 0x40000000 of them need
        // 0x100000000 bytes. In 32-bit arithmetic that wraps to 0 and would seem to fit.
        QTest::addRow("string list of 0x40000000 strings, %s", v)
            << version << Bytes().head(QMetaType::QStringList, version).u32(0x40000000).data();
        // The type id of a key sequence depends on the stream version, hence the choice between 76
        // and the QMetaType value.
        QTest::addRow("key sequence of 0x40000000 keys, %s", v)
            << version
            << Bytes().head(version == qt4 ? 76 : QMetaType::QKeySequence, version)
                   .u32(0x40000000)
                   .data();
        // Rounded up to bytes this is (0xffffffff + 7) / 8 = 536870912, but in unsigned 32-bit
        // arithmetic the sum wraps to 6 and the result is 0.
        QTest::addRow("bit array of 0xffffffff bits, %s", v)
            << version << Bytes().head(QMetaType::QBitArray, version).u32(0xffffffff).data();
        // Two entries announced, one there: the count fits, the entries do not.
        QTest::addRow("list cut short, %s", v)
            << version
            << Bytes()
                   .head(QMetaType::QVariantList, version)
                   .u32(2)
                   .head(QMetaType::Int, version)
                   .u32(1)
                   .head(QMetaType::Int, version)
                   .data();
        // Each level is a list announcing one entry, which is the next list. The counts are all
        // plausible, so the depth itself has to be limited: a reader that calls itself for each
        // level could run out of stack.
        Bytes deep;
        for (int i = 0; i < 100000; ++i)
            deep.head(QMetaType::QVariantList, version).u32(1);
        QTest::addRow("100000 nested lists, %s", v) << version << deep.head(0, version).data();
        // The outer list is well formed; the failure of one entry must make the whole value
        // invalid rather than yield a list with a hole.
        QTest::addRow("list holding a polygon of 0x10000000 points, %s", v)
            << version
            << Bytes()
                   .head(QMetaType::QVariantList, version)
                   .u32(1)
                   .head(0x47, version)
                   .u32(0x10000000)
                   .data();
        // The key is written by hand as a QString: a length of 2 bytes, then "k" as one big-endian
        // UTF-16 unit. The image after it is cut off after 12 bytes.
        QTest::addRow("map holding an image, %s", v)
            << version
            << Bytes()
                   .head(QMetaType::QVariantMap, version)
                   .u32(1)
                   .u32(2)
                   .bytes(QByteArray("\0k", 2))
                   .bytes(encoded(QImage(2, 2, QImage::Format_RGB32), version).left(12))
                   .data();
        // A user type is followed by its name. The length 4 counts the terminating NUL, which
        // QByteArray("Foo", 4) includes.
        QTest::addRow("unknown user type, %s", v)
            << version
            << Bytes()
                   .head(version == qt4 ? 127 : QMetaType::User, version)
                   .u32(4)
                   .bytes(QByteArray("Foo", 4))
                   .data();
        QTest::addRow("type id beyond every type, %s", v)
            << version << Bytes().head(0x7fff0000, version).u32(0).data();
        // Not even a type is there to read. This counts as damage, not as a stored invalid
        // variant.
        QTest::addRow("empty, %s", v) << version << QByteArray();
    }
}

void tst_VariantStream::damagedValuesReadAsInvalid()
{
    QFETCH(int, version);
    QFETCH(QByteArray, bytes);
    QDataStream in(bytes);
    in.setVersion(version);
    // Starting from a valid string shows that readVariant() resets the result on failure instead
    // of leaving the old value in place.
    QVariant read = QStringLiteral("before");
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!Utils::readVariant(in, &read));
    // A reader that works through a huge announced count before giving up would return the right
    // answer too late; the limit of two seconds catches that.
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(!read.isValid());
    QVERIFY(in.status() != QDataStream::Ok);
}

QTEST_MAIN(tst_VariantStream)
#include "tst_variantstream.moc"
