// The key-value files of the persistent-settings reader and writer, and the two ways a file
// name grows.

#include <utils/filename.h>
#include <utils/persistentsettings.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using Utils::FileName;
using Utils::PersistentSettingsReader;
using Utils::PersistentSettingsWriter;

class tst_PersistentSettings : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip();
    void unreadableFiles_data();
    void unreadableFiles();
    void fileNameJoins_data();
    void fileNameJoins();
};

void tst_PersistentSettings::roundTrip()
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QLatin1String("android.xml"));
    // A map holding a list that mixes a string and a number, so that nesting and the type of each
    // element have to survive the file.
    const QVariantMap nested { { QLatin1String("Port"), 5039 },
        { QLatin1String("Devices"), QVariantList({ QLatin1String("emulator-5554"), 15 }) } };
    // The values cover what a text format can easily lose: markup characters and a blank, an empty
    // string, and a number above 2147483647, which does not fit a 32-bit int.
    const QVariantMap values {
        { QLatin1String("SDKLocation"), QLatin1String("/opt/android sdk/<&>") },
        { QLatin1String("Empty"), QString() },
        { QLatin1String("PartitionSize"), 1024 },
        { QLatin1String("Stamp"), qlonglong(2222222222LL) },
        { QLatin1String("Enabled"), true },
        { QLatin1String("Ratio"), 0.5 },
        { QLatin1String("Nested"), nested },
    };
    QString error;
    QVERIFY2(PersistentSettingsWriter(fileName, QLatin1String("VeltranixAndroid")).save(values, &error),
        qPrintable(error));

    PersistentSettingsReader reader;
    QVERIFY2(reader.load(fileName), qPrintable(reader.errorString()));
    QCOMPARE(reader.restoreValues(), values);
    // QVariant equality can hold between different numeric types, so comparing the maps does not
    // prove that the stored type came back.
    QCOMPARE(reader.restoreValue(QLatin1String("Stamp")).userType(), int(QMetaType::LongLong));
    QCOMPARE(reader.restoreValue(QLatin1String("Enabled")).userType(), int(QMetaType::Bool));
    // A key that is not in the file gives an invalid QVariant, which differs from the valid but
    // empty string stored under Empty.
    QVERIFY(!reader.restoreValue(QLatin1String("Missing")).isValid());

    // A failed save leaves the old file as it was.
    const QString blocked = dir.filePath(QLatin1String("android.xml/below"));
    // The parent of this path is the regular file android.xml, not a directory, so nothing can be
    // created below it.
    QVERIFY(!PersistentSettingsWriter(blocked, QLatin1String("X")).save(values, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(reader.load(fileName));
}

void tst_PersistentSettings::unreadableFiles_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not XML") << QByteArray("SDKLocation=/opt/sdk\n");
    QTest::newRow("other root") << QByteArray("<?xml version=\"1.0\"?><settings/>");
    // The name is complete but its value element is never closed. Nothing read up to that point
    // may show up in restoreValues().
    QTest::newRow("cut off") << QByteArray("<?xml version=\"1.0\"?>\n<veltranix>\n <data>\n"
                                           "  <variable>A</variable>\n  <value type=\"int\">1");
    // Well-formed XML with the expected root; only the conversion of x to an int can fail.
    QTest::newRow("bad number") << QByteArray("<?xml version=\"1.0\"?>\n<veltranix><data>"
                                              "<variable>A</variable><value type=\"int\">x</value>"
                                              "</data></veltranix>");
}

void tst_PersistentSettings::unreadableFiles()
{
    QFETCH(QByteArray, contents);
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QLatin1String("android.xml"));
    // Empty contents stand for the missing file: nothing is created, and load() gets a path that
    // does not exist.
    if (!contents.isEmpty()) {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    PersistentSettingsReader reader;
    QVERIFY(!reader.load(fileName));
    QVERIFY(!reader.errorString().isEmpty());
    // A failed load leaves no partial result, so a caller sees either the whole file or no values.
    QVERIFY(reader.restoreValues().isEmpty());
}

void tst_PersistentSettings::fileNameJoins_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("joined");
    QTest::addColumn<QString>("appended");
    // pathAppended() puts a slash between the parts, while stringAppended() joins the characters
    // as they are: /sdk becomes /sdk/tools/android in one case and /sdktools/android in the other.
    QTest::newRow("plain") << "/sdk" << "/sdk/tools/android" << "/sdktools/android";
    // The base already ends in a slash, so pathAppended() adds no second one and both results
    // agree.
    QTest::newRow("trailing slash") << "/sdk/" << "/sdk/tools/android" << "/sdk/tools/android";
    // No slash is put in front here; it would turn a relative path into an absolute one.
    QTest::newRow("empty base") << "" << "tools/android" << "tools/android";
}

void tst_PersistentSettings::fileNameJoins()
{
    QFETCH(QString, base);
    QFETCH(QString, joined);
    QFETCH(QString, appended);
    const FileName name = FileName::fromString(base);
    QCOMPARE(name.pathAppended(QLatin1String("tools/android")).toString(), joined);
    QCOMPARE(name.stringAppended(QLatin1String("tools/android")).toString(), appended);
    // Both calls return a new name and leave the base alone. For /sdk/ this also shows that
    // fromString() keeps the trailing slash.
    QCOMPARE(name.toString(), base);
}

QTEST_GUILESS_MAIN(tst_PersistentSettings)

#include "tst_persistentsettings.moc"
