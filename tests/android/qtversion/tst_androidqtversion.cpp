// The Android Qt version and its factory: which qmakes give one, what it reports, and restoring
// saved versions.

#include <android/androidqtversion.h>
#include <android/androidqtversionfactory.h>
#include <modulix/pluginmanager.h>
#include <versiona/profileevaluator.h>
#include <versiona/qtversionfactory.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Android::Internal::AndroidQtVersion;
using Android::Internal::AndroidQtVersionFactory;
using Utils::FileName;
using Versiona::BaseQtVersion;
using Versiona::ProFileEvaluator;

// An Android Qt whose ABIs cannot be told, as a broken installation gives.
class AbilessAndroidQtVersion : public AndroidQtVersion
{
public:
    using AndroidQtVersion::AndroidQtVersion;

protected:
    // Only the ABI list changes; the rest is the real class, so versionWithoutAbisIsInvalid()
    // tests that one cause.
    QList<Buildora::Abi> computeAbis() const override { return {}; }
};

// The tests need no real Qt: a small shell script stands for qmake, and the mkspec is text given
// straight to the evaluator. create() goes through the factory, the later tests build versions
// directly, and the last one goes through the object pool.
class tst_AndroidQtVersion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void create_data();
    void create();
    void reportsAndroid();
    void invalidReasonOfTheBaseComesFirst();
    void versionWithoutAbisIsInvalid();
    void restore();
    void restoreRefusesOtherKinds();
    void poolPrefersAndroidForAndroidMkspecs();

private:
    QString writeQmake(const QString &name, bool executable);

    QTemporaryDir m_dir;
    QString m_qmake;
};

// Writes a script that can pass for a qmake by its file mode alone. Returns the path, or a null
// string if the file cannot be opened.
QString tst_AndroidQtVersion::writeQmake(const QString &name, bool executable)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write("#!/bin/sh\necho qmake\n");
    file.close();
    // setPermissions() replaces the whole mode, so without the flag the file is surely not
    // executable, whatever the default mode was.
    QFile::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (executable)
        permissions |= QFileDevice::ExeOwner;
    file.setPermissions(permissions);
    return path;
}

void tst_AndroidQtVersion::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_qmake = writeQmake(QLatin1String("qmake"), true);
    QVERIFY(!m_qmake.isEmpty());
}

// The "qmake" column holds a short key that create() turns into a path. The first rows vary the
// mkspec with a good qmake; the last three keep a good mkspec and spoil the file, so only the file
// can be the cause of a refusal.
void tst_AndroidQtVersion::create_data()
{
    QTest::addColumn<QString>("qmake");
    QTest::addColumn<QString>("mkspec");
    QTest::addColumn<bool>("android");

    const QString android = QLatin1String("CONFIG += qt warn_on android\n");
    QTest::newRow("android in CONFIG") << "qmake" << android << true;
    // The backslash joins the lines and the comment is dropped, so CONFIG holds the two words "qt"
    // and "android".
    QTest::newRow("android over lines")
        << "qmake" << "CONFIG = qt \\\n    android # the target\n" << true;
    // The word is compared with its case.
    QTest::newRow("capital A") << "qmake" << "CONFIG += Android\n" << false;
    // Both values contain the text "android" but neither is that word, so a plain text search
    // would wrongly accept them.
    QTest::newRow("longer word only") << "qmake" << "CONFIG += android-no-sdk androidextras\n"
                                      << false;
    // What counts is the value after the whole mkspec is evaluated: the word is added, then
    // removed, and CONFIG ends up without it.
    QTest::newRow("taken out again") << "qmake" << "CONFIG += android\nCONFIG -= android\n"
                                     << false;
    QTest::newRow("other variable") << "qmake" << "QT_CONFIG += android\n" << false;
    QTest::newRow("a directory") << "dir" << android << false;
    QTest::newRow("not executable") << "plain" << android << false;
    QTest::newRow("missing") << "missing" << android << false;
}

void tst_AndroidQtVersion::create()
{
    QFETCH(QString, qmake);
    QFETCH(QString, mkspec);
    QFETCH(bool, android);

    // The key "missing" matches no branch below, so its path names a file that does not exist. The
    // directory matters as a case because directories usually carry the execute bit, and a check
    // of that bit alone would accept one.
    QString path = m_dir.filePath(qmake);
    if (qmake == QLatin1String("qmake"))
        path = m_qmake;
    else if (qmake == QLatin1String("dir"))
        QVERIFY(QDir().mkpath(path));
    else if (qmake == QLatin1String("plain"))
        path = writeQmake(QLatin1String("plain"), false);

    ProFileEvaluator evaluator;
    evaluator.readContents(mkspec);
    AndroidQtVersionFactory factory;
    std::unique_ptr<BaseQtVersion> version(
        factory.create(FileName::fromString(path), &evaluator, true, QLatin1String("PATH")));
    // The factory refuses by returning null, and rows that expect this end at the next check.
    QCOMPARE(bool(version), android);
    if (!version)
        return;
    QVERIFY(dynamic_cast<AndroidQtVersion *>(version.get()));
    QCOMPARE(version->qmakeCommand().toString(), path);
    // The two last arguments of create() must reach the version: true as the autodetected flag and
    // "PATH" as the source.
    QVERIFY(version->isAutodetected());
    QCOMPARE(version->autodetectionSource(), QLatin1String("PATH"));
}

void tst_AndroidQtVersion::reportsAndroid()
{
    AndroidQtVersion version(FileName::fromString(m_qmake));
    QCOMPARE(version.type(), QLatin1String("Makora.QtVersion.Android"));
    QVERIFY2(version.isValid(), qPrintable(version.invalidReason()));
    QCOMPARE(version.invalidReason(), QString());
    QCOMPARE(version.description(), QLatin1String("Android"));
    QCOMPARE(version.targetPlatformName(), QLatin1String("Android"));
    QCOMPARE(version.targetPlatformDisplayName(), QLatin1String("Android"));

    const QList<Buildora::Abi> abis = version.qtAbis();
    QCOMPARE(abis.size(), 1);
    // The enum values are compared as plain numbers, so reordering an enum would show. The string
    // below spells out the same five parts: arm, linux, android, elf and 32bit.
    QCOMPARE(int(abis.first().architecture()), 0);
    QCOMPARE(int(abis.first().os()), 1);
    QCOMPARE(int(abis.first().osFlavor()), 4);
    QCOMPARE(int(abis.first().binaryFormat()), 0);
    QCOMPARE(int(abis.first().wordWidth()), 32);
    QCOMPARE(abis.first().toString(), QLatin1String("arm-linux-android-elf-32bit"));

    const Core::FeatureSet features = version.availableFeatures();
    QVERIFY(features.contains(Core::Feature("Versiona.Wizards.FeatureMobile")));
    // The qualified call bypasses the override and gives the base's own features, all of which the
    // Android version must keep.
    QVERIFY(features.contains(version.BaseQtVersion::availableFeatures()));

    std::unique_ptr<BaseQtVersion> clone(version.clone());
    QVERIFY(dynamic_cast<AndroidQtVersion *>(clone.get()));
    // A clone keeps the id, so it counts as the same version and not as a new one.
    QCOMPARE(clone->uniqueId(), version.uniqueId());
    QCOMPARE(clone->qmakeCommand(), version.qmakeCommand());
    QCOMPARE(clone->displayName(), version.displayName());
}

// "gone/qmake" is never created, so the base has a complaint of its own and its text is the one
// reported. The ABI list is still filled, so it does not depend on the file being there.
void tst_AndroidQtVersion::invalidReasonOfTheBaseComesFirst()
{
    AndroidQtVersion version(FileName::fromString(m_dir.filePath(QLatin1String("gone/qmake"))));
    QVERIFY(!version.isValid());
    QCOMPARE(version.invalidReason(), QLatin1String("qmake does not exist or is not executable"));
    QVERIFY(!version.qtAbis().isEmpty());
}

void tst_AndroidQtVersion::versionWithoutAbisIsInvalid()
{
    // The qmake is the good one, so the base finds nothing wrong and the ABI message comes
    // through.
    AbilessAndroidQtVersion version(FileName::fromString(m_qmake));
    QVERIFY(!version.isValid());
    QCOMPARE(version.invalidReason(),
        QLatin1String("Failed to detect the ABI(s) used by the Qt version."));
}

void tst_AndroidQtVersion::restore()
{
    AndroidQtVersionFactory factory;
    QCOMPARE(factory.priority(), 90);
    QVERIFY(factory.canRestore(QLatin1String("Makora.QtVersion.Android")));
    QVERIFY(!factory.canRestore(QLatin1String("Makora.QtVersion.Desktop")));
    // Type names are compared with their case.
    QVERIFY(!factory.canRestore(QLatin1String("makora.qtversion.android")));

    // Autodetected and renamed, so that the map carries values a newly made version would not have
    // and the restored one can be checked against them.
    AndroidQtVersion saved(FileName::fromString(m_qmake), true, QLatin1String("PATH"));
    saved.setDisplayName(QLatin1String("Qt 4.8 for Android"));
    std::unique_ptr<BaseQtVersion> restored(
        factory.restore(QLatin1String("Makora.QtVersion.Android"), saved.toMap()));
    QVERIFY(dynamic_cast<AndroidQtVersion *>(restored.get()));
    QCOMPARE(restored->uniqueId(), saved.uniqueId());
    QCOMPARE(restored->displayName(), QLatin1String("Qt 4.8 for Android"));
    QCOMPARE(restored->qmakeCommand().toString(), m_qmake);
    QVERIFY(restored->isAutodetected());
    QVERIFY(restored->isValid());
}

void tst_AndroidQtVersion::restoreRefusesOtherKinds()
{
    AndroidQtVersionFactory factory;
    // Has to come before the call that logs the warning; the test also fails if the warning never
    // appears. The pattern leaves path and line number open, so moving code in the factory does
    // not break it.
    QTest::ignoreMessage(QtWarningMsg,
        QRegularExpression(QStringLiteral(
            "^\"canRestore\\(type\\)\" in file .*androidqtversionfactory\\.cpp, line \\d+$")));
    // The map is a good one, so the foreign type name alone causes the null result.
    QVERIFY(!factory.restore(QLatin1String("Makora.QtVersion.Desktop"),
        AndroidQtVersion(FileName::fromString(m_qmake)).toMap()));
}

void tst_AndroidQtVersion::poolPrefersAndroidForAndroidMkspecs()
{
    // The static pool functions below need a plugin manager, so it is created first and, being the
    // first local, destroyed last.
    Modulix::PluginManager pluginManager;
    AndroidQtVersionFactory factory;
    Modulix::PluginManager::addObject(&factory);
    ProFileEvaluator evaluator;
    evaluator.readContents(QLatin1String("CONFIG += android\n"));
    std::unique_ptr<BaseQtVersion> version(Versiona::QtVersionFactory::createQtVersionFromQMakePath(
        FileName::fromString(m_qmake), &evaluator));
    QVERIFY(dynamic_cast<AndroidQtVersion *>(version.get()));
    // Replaces the evaluated value, so CONFIG is just "qt". The Android factory now declines and,
    // as the only one this test pools, leaves nobody to create a version.
    evaluator.setValues(QLatin1String("CONFIG"), QStringList(QLatin1String("qt")));
    QVERIFY(!Versiona::QtVersionFactory::createQtVersionFromQMakePath(
        FileName::fromString(m_qmake), &evaluator));
    // The factory lives on the stack and is destroyed before the plugin manager, so it is taken
    // out of the pool first; otherwise the pool would be left with a pointer to a dead object.
    Modulix::PluginManager::removeObject(&factory);
}

QTEST_GUILESS_MAIN(tst_AndroidQtVersion)

#include "tst_androidqtversion.moc"
