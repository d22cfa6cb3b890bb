#pragma once

#include "faketool.h"

#include <QTemporaryDir>

#include <memory>

namespace TestKit {

// Throw-away Android SDK and NDK trees in Linux layout, for the suites of the Android plugin:
//
//   sdk/platform-tools/adb          fake
//   sdk/tools/android, emulator     fake
//   sdk/tools/zipalign              the Debian zipalign (a link)
//   sdk/platforms/android-N/        addPlatform()
//   ndk/toolchains/...              addToolchain(): readelf, strip and gcc link to the Debian
//                                   binaries, gdb is fake, beside them prebuilt/gdbserver
//   log/                            what every fake tool was asked
//
// The fake tools answer nothing and end with 0 until told otherwise.
class AndroidFixture
{
public:
    AndroidFixture();
    ~AndroidFixture();

    bool isValid() const { return m_valid; }
    QString rootPath() const { return m_dir.path(); }
    QString sdkPath() const;
    QString ndkPath() const;
    QString logPath() const;

    FakeTool &adb() { return *m_adb; }
    FakeTool &androidTool() { return *m_android; }
    FakeTool &emulator() { return *m_emulator; }
    FakeToolLog log() const { return FakeToolLog(logPath()); }

    // sdk/platforms/android-<apiLevel>
    bool addPlatform(int apiLevel);
    // ndk/toolchains/<toolchainPrefix>-<version>/prebuilt/linux-x86/bin/<toolsPrefix>-*
    bool addToolchain(const QString &toolchainPrefix, const QString &toolsPrefix,
        const QString &version);
    // A fake tool at a path below the fixture's root, logging with the others.
    std::unique_ptr<FakeTool> makeTool(const QString &relativePath) const;

    // What "android list target" prints for these platform levels (each "android-N", API
    // level N) followed by one add-on target on the first level.
    static QByteArray targetListing(const QList<int> &apiLevels);

    // The installed Debian SDK (platform-tools/adb, build-tools) and the JDK whose keytool is
    // on the search path; empty when missing.
    static QString debianSdkPath();
    static QString debianJdkPath();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<FakeTool> m_adb;
    std::unique_ptr<FakeTool> m_android;
    std::unique_ptr<FakeTool> m_emulator;
    bool m_valid = false;
};

} // namespace TestKit
