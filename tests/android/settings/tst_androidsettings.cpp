// The Android settings: the record in the user settings group "AndroidConfigurations", the
// override file "android.xml" beside the system settings with its time stamp, and the singleton
// that holds the record. The singleton is process-wide, so this suite has its own executable.

#include <android/androidconfigurations.h>
#include <android/androidsettings.h>
#include <modulix/pluginmanager.h>
#include <temporarysettings.h>
#include <utils/persistentsettings.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <limits>
#include <memory>
#include <thread>

using Android::Internal::AndroidConfigurations;
using Android::Internal::AndroidSettings;
using Utils::FileName;

// Checks which values the Android settings take from the user settings and which from the override
// file, by writing both sources directly and reading back the record a new singleton loads.
// store() and stored() work on the user settings and writeAndroidXml() on the file. restart() has
// to come between a change to a source and the check, because the sources are read when the
// singleton is made. A stored ChangeTimeStamp that matches the file's modification time keeps the
// file out, while a missing or older one lets it in. Each test gets its own temporary settings,
// and cleanup() destroys the singleton before them.
class tst_AndroidSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void defaultsWithoutStoredGroupOrFile();
    void storedToolchainVersion_data();
    void storedToolchainVersion();
    void writtenKeysRoundTrip();
    void overrideFileWinsUntilSettingsAreInstalled();
    void overrideFileRules();
    void unusableOverrideFileIsIgnored_data();
    void unusableOverrideFileIsIgnored();
    void timeStampBeyond2038();
    void oldThirtyTwoBitTimeStampIsAccepted();
    void setSettingsSavesRescansAndEmitsOnce();
    void singletonIsMadeAgainAfterDestruction();
    void workerThreadsReadWholeRecords();

private:
    QString androidXmlPath() const { return m_systemDir + QLatin1String("/android.xml"); }
    void writeAndroidXml(const QVariantMap &values, const QDateTime &modified = QDateTime());
    // The slash is the group separator of QSettings, so the key "SDKLocation" is read as the entry
    // of that name inside the group AndroidConfigurations.
    QVariant stored(const QString &key) const
    {
        return m_settings->settings()->value(QLatin1String("AndroidConfigurations/") + key);
    }
    // Changes the stored value behind the singleton's back; a living singleton keeps the record it
    // has, so call restart() afterwards.
    void store(const QString &key, const QVariant &value)
    {
        m_settings->settings()->setValue(QLatin1String("AndroidConfigurations/") + key, value);
    }
    // A fresh singleton reading the current settings, as a start of the IDE would.
    AndroidConfigurations &restart();

    std::unique_ptr<TestKit::TemporarySettings> m_settings;
    // Directory of the system settings file and of android.xml, kept inside the temporary settings
    // path so that no real system file is read.
    QString m_systemDir;
    // Parent of the singleton. Deleting it deletes the singleton as well, which restart() and
    // cleanup() rely on.
    QObject *m_owner = nullptr;
};

void tst_AndroidSettings::init()
{
    m_settings.reset(new TestKit::TemporarySettings);
    QVERIFY(m_settings->isValid());
    m_systemDir = m_settings->path() + QLatin1String("/system");
    QVERIFY(QDir().mkpath(m_systemDir));
    // android.xml is looked for in the directory of the global settings file, so this path is what
    // leads the code under test to m_systemDir.
    Modulix::PluginManager::setGlobalSettings(
        new QSettings(m_systemDir + QLatin1String("/Veltranix.ini"), QSettings::IniFormat));
    // No singleton exists at this point. It is made by the first instance() call, which in most
    // tests is the one in restart().
    m_owner = new QObject;
}

void tst_AndroidSettings::cleanup()
{
    // The singleton goes first, while the settings it works with are still in place.
    delete m_owner;
    m_owner = nullptr;
    Modulix::PluginManager::setGlobalSettings(nullptr);
    m_settings.reset();
}

AndroidConfigurations &tst_AndroidSettings::restart()
{
    // The old owner must be gone before instance() is called: while a singleton lives, instance()
    // returns it and ignores the new parent, and nothing would be read again.
    delete m_owner;
    m_owner = new QObject;
    // The reference is good until the next restart() or cleanup(); settings() gives a record that
    // can be kept longer.
    return AndroidConfigurations::instance(m_owner);
}

void tst_AndroidSettings::writeAndroidXml(const QVariantMap &values, const QDateTime &modified)
{
    QString error;
    QVERIFY2(Utils::PersistentSettingsWriter(androidXmlPath(), QLatin1String("VeltranixAndroid"))
                 .save(values, &error),
        qPrintable(error));
    // Without a valid time the file keeps the moment of writing. A given time has to be set after
    // save(), which would otherwise replace it with the current one.
    if (modified.isValid()) {
        QFile file(androidXmlPath());
        // The time can only be set on an open file. ReadWrite keeps the contents, whereas
        // WriteOnly alone would empty the file.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
}

void tst_AndroidSettings::defaultsWithoutStoredGroupOrFile()
{
    // Makes sure that the class and this suite mean the same file; otherwise the override tests
    // would write to a place nobody reads.
    QCOMPARE(AndroidConfigurations::androidXmlPath(), androidXmlPath());
    const AndroidSettings s = restart().settings();
    QVERIFY(s.sdkLocation.isEmpty());
    QVERIFY(s.ndkLocation.isEmpty());
    QVERIFY(s.ndkToolchainVersion.isEmpty());
    QVERIFY(s.antLocation.isEmpty());
    QVERIFY(s.gdbLocation.isEmpty());
    QVERIFY(s.gdbserverLocation.isEmpty());
    QVERIFY(s.x86GdbLocation.isEmpty());
    QVERIFY(s.x86GdbserverLocation.isEmpty());
    QVERIFY(s.openJDKLocation.isEmpty());
    QVERIFY(s.keystoreLocation.isEmpty());
    // The partition size is the one field with a default that is not empty.
    QCOMPARE(s.partitionSize, 1024u);
    QVERIFY(restart().installedPlatforms().isEmpty());
}

void tst_AndroidSettings::storedToolchainVersion_data()
{
    QTest::addColumn<QString>("storedValue");
    QTest::addColumn<QString>("version");
    // A directory name is cut down to what follows its last dash, so "arm-linux-androideabi-4.4.3"
    // becomes "4.4.3".
    QTest::newRow("arm directory name") << "arm-linux-androideabi-4.4.3" << "4.4.3";
    QTest::newRow("x86 directory name") << "x86-4.4.3" << "4.4.3";
    QTest::newRow("plain version") << "4.4.3" << "4.4.3";
    // Nothing stands before the dash, so this is not taken for a directory name and the value
    // stays as it is, dash included.
    QTest::newRow("dash and version") << "-4.4.3" << "-4.4.3";
    QTest::newRow("two digits") << "4.6" << "4.6";
    QTest::newRow("empty") << "" << "";
}

void tst_AndroidSettings::storedToolchainVersion()
{
    QFETCH(QString, storedValue);
    QFETCH(QString, version);
    store(QLatin1String("NDKToolchainVersion"), storedValue);
    QCOMPARE(restart().settings().ndkToolchainVersion, version);

    // The override file's value goes through the same rule.
    writeAndroidXml({ { QLatin1String("NDKToolchainVersion"), storedValue } });
    // No time stamp is stored, so the file is applied and its value is the one that gets
    // shortened.
    QCOMPARE(restart().settings().ndkToolchainVersion, version);
}

void tst_AndroidSettings::writtenKeysRoundTrip()
{
    AndroidSettings s;
    // Each location has a text of its own, so two keys swapped on writing or reading would be
    // noticed. The partition size differs from the default 1024 for the same reason.
    s.sdkLocation = FileName::fromString(QLatin1String("/opt/sdk"));
    s.ndkLocation = FileName::fromString(QLatin1String("/opt/ndk"));
    s.ndkToolchainVersion = QLatin1String("4.6");
    s.antLocation = FileName::fromString(QLatin1String("/opt/ant/bin/ant"));
    s.gdbLocation = FileName::fromString(QLatin1String("/opt/gdb"));
    s.gdbserverLocation = FileName::fromString(QLatin1String("/opt/gdbserver"));
    s.x86GdbLocation = FileName::fromString(QLatin1String("/opt/x86gdb"));
    s.x86GdbserverLocation = FileName::fromString(QLatin1String("/opt/x86gdbserver"));
    s.openJDKLocation = FileName::fromString(QLatin1String("/opt/jdk"));
    s.keystoreLocation = FileName::fromString(QLatin1String("/home/me/release.keystore"));
    s.partitionSize = 2048;
    restart().setSettings(s);

    QCOMPARE(stored(QLatin1String("SDKLocation")).toString(), QLatin1String("/opt/sdk"));
    QCOMPARE(stored(QLatin1String("NDKLocation")).toString(), QLatin1String("/opt/ndk"));
    QCOMPARE(stored(QLatin1String("NDKToolchainVersion")).toString(), QLatin1String("4.6"));
    QCOMPARE(stored(QLatin1String("AntLocation")).toString(), QLatin1String("/opt/ant/bin/ant"));
    QCOMPARE(stored(QLatin1String("GdbLocation")).toString(), QLatin1String("/opt/gdb"));
    QCOMPARE(stored(QLatin1String("GdbserverLocation")).toString(), QLatin1String("/opt/gdbserver"));
    QCOMPARE(stored(QLatin1String("X86GdbLocation")).toString(), QLatin1String("/opt/x86gdb"));
    QCOMPARE(stored(QLatin1String("X86GdbserverLocation")).toString(),
        QLatin1String("/opt/x86gdbserver"));
    QCOMPARE(stored(QLatin1String("OpenJDKLocation")).toString(), QLatin1String("/opt/jdk"));
    QCOMPARE(stored(QLatin1String("KeystoreLocation")).toString(),
        QLatin1String("/home/me/release.keystore"));
    QCOMPARE(stored(QLatin1String("PartitionSize")).toUInt(), 2048u);
    // No override file: no time stamp.
    QVERIFY(!m_settings->settings()->contains(QLatin1String("AndroidConfigurations/ChangeTimeStamp")));

    // Through the file and back.
    m_settings->settings()->sync();
    // A second QSettings object on the same file, so the record is also read without going through
    // the singleton.
    QSettings reread(m_settings->settings()->fileName(), QSettings::IniFormat);
    // The AndroidSettings constructor reads its keys relative to the current group, so the caller
    // has to enter the group first.
    reread.beginGroup(QLatin1String("AndroidConfigurations"));
    QVERIFY(AndroidSettings(reread, androidXmlPath()) == s);
    QVERIFY(restart().settings() == s);

    // The default of 1024 stands in for a missing key only. A stored text that is no number
    // converts to 0, and that 0 is kept.
    store(QLatin1String("PartitionSize"), QLatin1String("big"));
    QCOMPARE(restart().settings().partitionSize, 0u);
}

void tst_AndroidSettings::overrideFileWinsUntilSettingsAreInstalled()
{
    store(QLatin1String("SDKLocation"), QLatin1String("/user/sdk"));
    // Dated an hour back because stamps are compared in whole seconds: the later change to the
    // current time then surely gives a different stamp, even if the whole test runs within one
    // second.
    writeAndroidXml({ { QLatin1String("SDKLocation"), QLatin1String("/system/sdk") } },
        QDateTime::currentDateTimeUtc().addSecs(-3600));

    // No time stamp stored yet: the file wins, at every start.
    QCOMPARE(restart().settings().sdkLocation.toString(), QLatin1String("/system/sdk"));
    QCOMPARE(restart().settings().sdkLocation.toString(), QLatin1String("/system/sdk"));
    // An override is not written back by itself.
    QCOMPARE(stored(QLatin1String("SDKLocation")).toString(), QLatin1String("/user/sdk"));

    // The user installs settings while the file exists: from now on they win.
    AndroidSettings mine = restart().settings();
    mine.sdkLocation = FileName::fromString(QLatin1String("/mine/sdk"));
    AndroidConfigurations::instance().setSettings(mine);
    // The stamp holds whole seconds, with the milliseconds cut off: a file time of 1577836800500
    // ms is stored as 1577836800.
    QCOMPARE(stored(QLatin1String("ChangeTimeStamp")).toLongLong(),
        QFileInfo(androidXmlPath()).lastModified().toMSecsSinceEpoch() / 1000);
    QCOMPARE(restart().settings().sdkLocation.toString(), QLatin1String("/mine/sdk"));

    // Touching the file makes it win again.
    QFile file(androidXmlPath());
    // ReadWrite again, so that only the time changes and the file still holds /system/sdk.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime));
    file.close();
    QCOMPARE(restart().settings().sdkLocation.toString(), QLatin1String("/system/sdk"));
}

void tst_AndroidSettings::overrideFileRules()
{
    // Stored values that meet each case of the file below: SDKLocation is missing there, while
    // NDKLocation and GdbLocation are present in both with different values.
    store(QLatin1String("SDKLocation"), QLatin1String("/user/sdk"));
    store(QLatin1String("NDKLocation"), QLatin1String("/user/ndk"));
    store(QLatin1String("GdbLocation"), QLatin1String("/user/gdb"));
    // Neither the default 1024 nor the 4096 in the file, so the value read back tells where it
    // came from.
    store(QLatin1String("PartitionSize"), 512);
    // The file lacks "SDKLocation" and "X86GdbserverLocation".
    writeAndroidXml({
        { QLatin1String("NDKLocation"), QLatin1String("/system/ndk") },
        { QLatin1String("AntLocation"), QLatin1String("/system/ant") },
        { QLatin1String("OpenJDKLocation"), QLatin1String("/system/jdk") },
        { QLatin1String("KeystoreLocation"), QLatin1String("/system/keystore") },
        { QLatin1String("NDKToolchainVersion"), QLatin1String("x86-4.4.3") },
        { QLatin1String("GdbLocation"), QLatin1String("/system/gdb") },
        { QLatin1String("GdbserverLocation"), QLatin1String("/system/gdbserver") },
        { QLatin1String("X86GdbLocation"), QLatin1String("/system/x86gdb") },
        { QLatin1String("PartitionSize"), 4096 },
    });

    const AndroidSettings s = restart().settings();
    // A key the file lacks empties the stored location.
    QVERIFY2(s.sdkLocation.isEmpty(), qPrintable(s.sdkLocation.toString()));
    QCOMPARE(s.ndkLocation.toString(), QLatin1String("/system/ndk"));
    QCOMPARE(s.antLocation.toString(), QLatin1String("/system/ant"));
    QCOMPARE(s.openJDKLocation.toString(), QLatin1String("/system/jdk"));
    QCOMPARE(s.keystoreLocation.toString(), QLatin1String("/system/keystore"));
    // The file holds "x86-4.4.3"; the prefix is removed as it is for a stored value.
    QCOMPARE(s.ndkToolchainVersion, QLatin1String("4.4.3"));
    // Debuggers: the user's stay, the file only fills the empty ones.
    QCOMPARE(s.gdbLocation.toString(), QLatin1String("/user/gdb"));
    QCOMPARE(s.gdbserverLocation.toString(), QLatin1String("/system/gdbserver"));
    QCOMPARE(s.x86GdbLocation.toString(), QLatin1String("/system/x86gdb"));
    // Empty in the user settings and missing from the file, so there is nothing to fill it with.
    QVERIFY(s.x86GdbserverLocation.isEmpty());
    // The partition size never comes from the file.
    QCOMPARE(s.partitionSize, 512u);
}

void tst_AndroidSettings::unusableOverrideFileIsIgnored_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("isDirectory");
    QTest::newRow("not XML") << QByteArray("SDKLocation=/system/sdk\n") << false;
    // The text breaks off after the key and the whole path, so a reader that kept what it had
    // parsed before the error would return /system/sdk.
    QTest::newRow("cut off")
        << QByteArray("<?xml version=\"1.0\"?>\n<veltranix>\n <data>\n  <variable>SDKLocation"
                      "</variable>\n  <value type=\"QString\">/system/sdk")
        << false;
    // The path exists but cannot be read as a file. The contents column is not used for this row.
    QTest::newRow("a directory") << QByteArray() << true;
}

void tst_AndroidSettings::unusableOverrideFileIsIgnored()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, isDirectory);
    store(QLatin1String("SDKLocation"), QLatin1String("/user/sdk"));
    if (isDirectory) {
        QVERIFY(QDir().mkpath(androidXmlPath()));
    } else {
        QFile file(androidXmlPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    // An unusable file has to count as no file, not as one without keys: a readable file that
    // lacks SDKLocation would empty the stored location.
    QCOMPARE(restart().settings().sdkLocation.toString(), QLatin1String("/user/sdk"));
}

void tst_AndroidSettings::timeStampBeyond2038()
{
    // Seconds since 1970 no longer fit 32 bits; the stored stamp must still match the file.
    const QDateTime in2040(QDate(2040, 6, 1), QTime(12, 0), Qt::UTC);
    // Guards the test's own premise: the date is 2222164800 seconds after 1970 and the largest
    // 32-bit value is 2147483647. Cut to 32 bits the stamp would turn negative and never match the
    // file.
    QVERIFY(in2040.toSecsSinceEpoch() > std::numeric_limits<qint32>::max());
    writeAndroidXml({ { QLatin1String("SDKLocation"), QLatin1String("/system/sdk") } }, in2040);

    // Still the file's record, as no stamp is stored yet. Installing the changed copy is what
    // stores the stamp.
    AndroidSettings mine = restart().settings();
    mine.sdkLocation = FileName::fromString(QLatin1String("/mine/sdk"));
    AndroidConfigurations::instance().setSettings(mine);
    QCOMPARE(stored(QLatin1String("ChangeTimeStamp")).toLongLong(), in2040.toSecsSinceEpoch());
    // /mine/sdk comes back only if the stored stamp and the file time agree in full width;
    // otherwise the file would win with /system/sdk.
    QCOMPARE(restart().settings().sdkLocation.toString(), QLatin1String("/mine/sdk"));
}

void tst_AndroidSettings::oldThirtyTwoBitTimeStampIsAccepted()
{
    const QDateTime modified(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);
    writeAndroidXml({ { QLatin1String("SDKLocation"), QLatin1String("/system/sdk") } }, modified);
    store(QLatin1String("SDKLocation"), QLatin1String("/user/sdk"));
    // The stamp is stored as a 32-bit number, here 1577836800, and has to compare equal to the
    // file time although new stamps are written wider.
    store(QLatin1String("ChangeTimeStamp"), qint32(modified.toSecsSinceEpoch()));
    QCOMPARE(restart().settings().sdkLocation.toString(), QLatin1String("/user/sdk"));

    // A stamp that is not a number counts as 0: the file overrides.
    store(QLatin1String("ChangeTimeStamp"), QLatin1String("yesterday"));
    QCOMPARE(restart().settings().sdkLocation.toString(), QLatin1String("/system/sdk"));
}

void tst_AndroidSettings::setSettingsSavesRescansAndEmitsOnce()
{
    QTemporaryDir sdk;
    // Installed platforms are found by directory name: platforms/android-10 counts as platform 10.
    QVERIFY(QDir().mkpath(sdk.filePath(QLatin1String("platforms/android-10"))));
    QVERIFY(QDir().mkpath(sdk.filePath(QLatin1String("platforms/android-14"))));

    AndroidConfigurations &configurations = restart();
    QVERIFY(configurations.installedPlatforms().isEmpty());
    // A copy, so the singleton's own record stays unchanged until setSettings() is called.
    AndroidSettings s = configurations.settings();
    s.sdkLocation = FileName::fromString(sdk.path());

    QList<int> platformsWhenUpdated;
    QString storedWhenUpdated;
    QSignalSpy spy(&configurations, &AndroidConfigurations::updated);
    // Runs inside the signal and notes what a listener would see at that moment, so the checks
    // below show that saving and rescanning are finished before updated() is emitted. It refers to
    // local variables while the connection lasts until cleanup(), so updated() must not be emitted
    // once this test has returned.
    connect(&configurations, &AndroidConfigurations::updated, this, [&] {
        platformsWhenUpdated = configurations.installedPlatforms();
        storedWhenUpdated = stored(QLatin1String("SDKLocation")).toString();
    });
    configurations.setSettings(s);
    QCOMPARE(spy.count(), 1);
    // Highest platform first, although the directories were made in the other order.
    QCOMPARE(platformsWhenUpdated, QList<int>({ 14, 10 }));
    QCOMPARE(storedWhenUpdated, sdk.path());
    QVERIFY(configurations.settings() == s);
}

void tst_AndroidSettings::singletonIsMadeAgainAfterDestruction()
{
    store(QLatin1String("SDKLocation"), QLatin1String("/first"));
    QObject *firstOwner = new QObject;
    // QPointer becomes null when its object is destroyed, which is how the test sees below that
    // the singleton went with its owner.
    QPointer<AndroidConfigurations> first = &AndroidConfigurations::instance(firstOwner);
    QCOMPARE(first->parent(), firstOwner);
    // Later calls ignore the parent.
    QCOMPARE(&AndroidConfigurations::instance(m_owner), first.data());
    QCOMPARE(&AndroidConfigurations::instance(), first.data());

    delete firstOwner;
    QVERIFY(first.isNull());
    // Changed while no singleton exists, so finding /second below proves that the new one read the
    // settings again and did not reuse the old record.
    store(QLatin1String("SDKLocation"), QLatin1String("/second"));
    // With the first one gone, the parent counts again: this call makes a new singleton under
    // m_owner.
    AndroidConfigurations &second = AndroidConfigurations::instance(m_owner);
    QCOMPARE(second.parent(), m_owner);
    QCOMPARE(second.settings().sdkLocation.toString(), QLatin1String("/second"));
}

void tst_AndroidSettings::workerThreadsReadWholeRecords()
{
    // Two records whose fields all differ: a reader must never see a mix of them.
    AndroidSettings a;
    AndroidSettings b;
    const QString aText = QLatin1String("/a/location/that/is/long/enough/to/need/its/own/buffer");
    const QString bText = QLatin1String("/b");
    // All three fields of a record get the same text, so the reader can tell a mixed record by
    // comparing the fields with each other, without knowing which record it was given.
    for (AndroidSettings *s : { &a, &b }) {
        const QString text = s == &a ? aText : bText;
        s->sdkLocation = FileName::fromString(text);
        s->ndkLocation = FileName::fromString(text);
        s->ndkToolchainVersion = text;
    }
    AndroidConfigurations &configurations = restart();
    // Installed before the reader starts; with the empty default record the command prefix would
    // begin with neither text and be counted as mixed.
    configurations.setSettings(a);

    std::atomic<bool> stop { false };
    std::atomic<int> mixed { 0 };
    std::atomic<int> reads { 0 };
    // The reader only counts. QVERIFY would return from this lambda alone and not from the test,
    // so the result is checked on the main thread.
    std::thread reader([&] {
        while (!stop.load()) {
            const AndroidSettings s = AndroidConfigurations::instance().settings();
            // A separate call that may already see the other record, so the prefix is accepted
            // with either text and is not compared with s.
            const QString prefix = AndroidConfigurations::instance()
                                       .ndkToolCommandPrefix(Buildora::Abi::ArmArchitecture)
                                       .toString();
            if (s.sdkLocation != s.ndkLocation || s.ndkToolchainVersion != s.sdkLocation.toString()
                || !(prefix.startsWith(aText) || prefix.startsWith(bText)))
                mixed.fetch_add(1);
            reads.fetch_add(1);
        }
    });
    // Odd rounds install a and even ones b: the record changes with each call, starting with b
    // because a is already in place.
    for (int i = 0; i < 200; ++i)
        configurations.setSettings(i % 2 ? a : b);
    // The loop may be over before the thread has read anything, and without a single read the
    // final check would prove nothing.
    QTRY_VERIFY(reads.load() > 0);
    // Has to come before join(), as the reader loops until it sees the flag.
    stop.store(true);
    reader.join();
    // Read after join(), when the counter can no longer change.
    QCOMPARE(mixed.load(), 0);
}

QTEST_GUILESS_MAIN(tst_AndroidSettings)

#include "tst_androidsettings.moc"
