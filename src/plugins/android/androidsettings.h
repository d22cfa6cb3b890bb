#pragma once

#include <QString>

#include <utils/filename.h>

QT_BEGIN_NAMESPACE
class QSettings;
QT_END_NAMESPACE

namespace Android {
namespace Internal {

// The locations of the Android SDK, NDK, Ant, the debuggers and the JDK, the NDK tool chain
// version and the emulator's partition size. A plain value: AndroidConfigurations hands out
// copies.
class AndroidSettings
{
public:
    AndroidSettings();
    // Reads the record from a settings object whose current group is "AndroidConfigurations",
    // then applies the override file at androidXmlPath (see the .cpp for when it wins).
    AndroidSettings(const QSettings &settings, const QString &androidXmlPath);

    // Writes the record into a settings object whose current group is "AndroidConfigurations";
    // androidXmlPath is the override file whose modification time is recorded.
    void writeSettings(QSettings &settings, const QString &androidXmlPath) const;

    bool operator==(const AndroidSettings &other) const;
    bool operator!=(const AndroidSettings &other) const { return !(*this == other); }

    // "arm-linux-androideabi-4.4.3" and "4.4.3" both give "4.4.3": a stored tool chain
    // directory name is cut down to its version.
    static QString toolchainVersionFromStored(const QString &stored);

    Utils::FileName sdkLocation;
    Utils::FileName ndkLocation;
    QString ndkToolchainVersion;
    Utils::FileName antLocation;
    Utils::FileName gdbLocation;
    Utils::FileName gdbserverLocation;
    Utils::FileName x86GdbLocation;
    Utils::FileName x86GdbserverLocation;
    Utils::FileName openJDKLocation;
    Utils::FileName keystoreLocation;
    unsigned partitionSize;
};

} // namespace Internal
} // namespace Android
