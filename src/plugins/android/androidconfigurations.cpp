#include "androidconfigurations.h"

#include "androidconstants.h"

#include <core/icore.h>
#include <utils/hostosinfo.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>

#include <algorithm>
#include <atomic>

using Buildora::Abi;
using Utils::FileName;
using Utils::HostOsInfo;

namespace Android {
namespace Internal {

// Cleared by the destructor: a plugin made again in the same process must not reach the
// settings of the one that is gone.
static std::atomic<AndroidConfigurations *> s_instance { nullptr };

// The number after the last "-" of a platform or target name; 0 when it is not a number.
static int apiLevelOf(const QString &name)
{
    return name.mid(name.lastIndexOf(QLatin1Char('-')) + 1).toInt();
}

// The location the user set for a debugger tool of architecture: arm for ARM, x86 for x86, and
// "unknown" for any other architecture, which has no tool of its own.
static FileName configuredForArchitecture(
    Abi::Architecture architecture, const FileName &arm, const FileName &x86)
{
    switch (architecture) {
    case Abi::ArmArchitecture:
        return arm;
    case Abi::X86Architecture:
        return x86;
    default:
        return FileName::fromString(QLatin1String("unknown"));
    }
}

AndroidConfigurations::AndroidConfigurations(QObject *parent)
    : QObject(parent)
{
    loadSettings();
    scanInstalledPlatforms();
}

AndroidConfigurations::~AndroidConfigurations()
{
    AndroidConfigurations *self = this;
    s_instance.compare_exchange_strong(self, nullptr);
}

AndroidConfigurations &AndroidConfigurations::instance(QObject *parent)
{
    AndroidConfigurations *current = s_instance.load();
    if (!current) {
        current = new AndroidConfigurations(parent);
        s_instance.store(current);
    }
    return *current;
}

QString AndroidConfigurations::androidXmlPath()
{
    const QSettings *systemSettings = Core::ICore::settings(QSettings::SystemScope);
    const QString directory = systemSettings
        ? QFileInfo(systemSettings->fileName()).absolutePath()
        : QString();
    return QString::fromLatin1("%1/%2").arg(directory,
        QLatin1String(Constants::ANDROID_XML_FILE_NAME));
}

AndroidSettings AndroidConfigurations::settings() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_settings;
}

void AndroidConfigurations::setSettings(const AndroidSettings &settings)
{
    {
        std::lock_guard<std::mutex> locker(m_lock);
        m_settings = settings;
    }
    saveSettings();
    scanInstalledPlatforms();
    emit updated();
}

QList<int> AndroidConfigurations::installedPlatforms() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_installedPlatforms;
}

void AndroidConfigurations::loadSettings()
{
    QSettings *settings = Core::ICore::settings();
    if (!settings)
        return;
    settings->beginGroup(QLatin1String(Constants::SETTINGS_GROUP));
    const AndroidSettings loaded(*settings, androidXmlPath());
    settings->endGroup();
    std::lock_guard<std::mutex> locker(m_lock);
    m_settings = loaded;
}

void AndroidConfigurations::saveSettings()
{
    QSettings *settings = Core::ICore::settings();
    if (!settings)
        return;
    const AndroidSettings current = this->settings();
    settings->beginGroup(QLatin1String(Constants::SETTINGS_GROUP));
    current.writeSettings(*settings, androidXmlPath());
    settings->endGroup();
}

void AndroidConfigurations::scanInstalledPlatforms()
{
    const FileName platformsDir = settings().sdkLocation.pathAppended(QLatin1String("platforms"));
    QList<int> levels;
    if (!platformsDir.isEmpty()) {
        QDirIterator it(platformsDir.toString(), QStringList(QLatin1String("android-*")),
            QDir::Dirs);
        while (it.hasNext())
            levels.append(apiLevelOf(it.next()));
    }
    std::sort(levels.begin(), levels.end(), std::greater<int>());
    std::lock_guard<std::mutex> locker(m_lock);
    m_installedPlatforms = levels;
}

// --- tool commands ------------------------------------------------------------------------------

QString AndroidConfigurations::ndkHostName()
{
    switch (HostOsInfo::hostOs()) {
    case HostOsInfo::HostOsWindows:
        return QStringLiteral("windows");
    case HostOsInfo::HostOsMac:
        return QStringLiteral("darwin-x86");
    case HostOsInfo::HostOsLinux:
    case HostOsInfo::HostOsOther:
        break;
    }
    return QStringLiteral("linux-x86");
}

FileName AndroidConfigurations::adbCommand() const
{
    return settings().sdkLocation.pathAppended(
        HostOsInfo::withExecutableSuffix(QLatin1String("platform-tools/adb")));
}

FileName AndroidConfigurations::androidToolCommand() const
{
    const FileName sdk = settings().sdkLocation;
    const FileName executable
        = sdk.pathAppended(HostOsInfo::withExecutableSuffix(QLatin1String("tools/android")));
    if (executable.toFileInfo().exists())
        return executable;
    return sdk.pathAppended(HostOsInfo::withBatchSuffix(QLatin1String("tools/android")));
}

FileName AndroidConfigurations::emulatorCommand() const
{
    return settings().sdkLocation.pathAppended(
        HostOsInfo::withExecutableSuffix(QLatin1String("tools/emulator")));
}

FileName AndroidConfigurations::zipalignCommand() const
{
    return settings().sdkLocation.pathAppended(
        HostOsInfo::withExecutableSuffix(QLatin1String("tools/zipalign")));
}

FileName AndroidConfigurations::antCommand() const
{
    const FileName ant = settings().antLocation;
    return ant.isEmpty() ? FileName::fromString(QLatin1String("ant")) : ant;
}

FileName AndroidConfigurations::ndkToolCommandPrefix(
    const AndroidSettings &settings, Abi::Architecture architecture) const
{
    return settings.ndkLocation.pathAppended(
        QString::fromLatin1("toolchains/%1-%2/prebuilt/%3/bin/%4")
            .arg(QLatin1String(ndkToolchainPrefix(architecture)), settings.ndkToolchainVersion,
                ndkHostName(), QLatin1String(ndkToolsPrefix(architecture))));
}

FileName AndroidConfigurations::ndkToolCommandPrefix(Abi::Architecture architecture) const
{
    return ndkToolCommandPrefix(settings(), architecture);
}

FileName AndroidConfigurations::stripCommand(Abi::Architecture architecture) const
{
    return ndkToolCommandPrefix(architecture).append(
        HostOsInfo::withExecutableSuffix(QLatin1String("-strip")));
}

FileName AndroidConfigurations::readelfCommand(Abi::Architecture architecture) const
{
    return ndkToolCommandPrefix(architecture).append(
        HostOsInfo::withExecutableSuffix(QLatin1String("-readelf")));
}

FileName AndroidConfigurations::gccCommand(Abi::Architecture architecture) const
{
    return ndkToolCommandPrefix(architecture).append(
        HostOsInfo::withExecutableSuffix(QLatin1String("-gcc")));
}

FileName AndroidConfigurations::gdbCommand(Abi::Architecture architecture) const
{
    const AndroidSettings current = settings();
    const FileName configured =
        configuredForArchitecture(architecture, current.gdbLocation, current.x86GdbLocation);
    if (!configured.isEmpty())
        return configured;
    return ndkToolCommandPrefix(current, architecture)
        .append(HostOsInfo::withExecutableSuffix(QLatin1String("-gdb")));
}

FileName AndroidConfigurations::gdbserverCommand(Abi::Architecture architecture) const
{
    const AndroidSettings current = settings();
    const FileName configured =
        configuredForArchitecture(architecture, current.gdbserverLocation, current.x86GdbserverLocation);
    if (!configured.isEmpty())
        return configured;
    return current.ndkLocation.pathAppended(
        QString::fromLatin1("toolchains/%1-%2/prebuilt/gdbserver")
            .arg(QLatin1String(ndkToolchainPrefix(architecture)), current.ndkToolchainVersion));
}

FileName AndroidConfigurations::openJDKLocation() const
{
    return settings().openJDKLocation;
}

FileName AndroidConfigurations::openJDKBinDirectory() const
{
    const FileName location = openJDKLocation();
    if (location.isEmpty())
        return FileName();
    return location.pathAppended(QLatin1String("bin"));
}

FileName AndroidConfigurations::keytoolCommand() const
{
    return openJDKBinDirectory().appendPath(QLatin1String("keytool"));
}

FileName AndroidConfigurations::jarsignerCommand() const
{
    return openJDKBinDirectory().appendPath(QLatin1String("jarsigner"));
}

const char *AndroidConfigurations::ndkToolchainPrefix(Abi::Architecture architecture)
{
    switch (architecture) {
    case Abi::ArmArchitecture:
        return "arm-linux-androideabi";
    case Abi::X86Architecture:
        return "x86";
    default:
        return "unknown";
    }
}

const char *AndroidConfigurations::ndkToolsPrefix(Abi::Architecture architecture)
{
    switch (architecture) {
    case Abi::ArmArchitecture:
        return "arm-linux-androideabi";
    case Abi::X86Architecture:
        return "i686-android-linux";
    default:
        return "unknown";
    }
}

// --- SDK and NDK queries ------------------------------------------------------------------------

QStringList AndroidConfigurations::availableNdkToolchainVersions() const
{
    static const QRegularExpression versionRegExp(QStringLiteral("-\\d[\\.\\d]+"));
    QStringList versions;
    const FileName toolchains = settings().ndkLocation.pathAppended(QLatin1String("toolchains"));
    QDirIterator it(toolchains.toString(), QStringList(QLatin1String("*")),
        QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        // Only the directory's own name counts: the NDK's location may well hold a version too
        // ("android-ndk-8.1").
        const QString name = it.fileName();
        const QRegularExpressionMatch match = versionRegExp.match(name);
        if (!match.hasMatch())
            continue;
        const QString version = name.mid(match.capturedStart() + 1);
        if (!versions.contains(version))
            versions.append(version);
    }
    return versions;
}

QStringList AndroidConfigurations::listSdkTargets(int minApiLevel) const
{
    QStringList targets;
    QProcess proc;
    proc.start(androidToolCommand().toString(),
        QStringList({ QLatin1String("list"), QLatin1String("target") }), QIODevice::ReadWrite);
    if (!proc.waitForFinished(-1)) {
        proc.terminate();
        return targets;
    }
    return sdkTargetsFromOutput(proc.readAllStandardOutput(), minApiLevel);
}

QStringList AndroidConfigurations::sdkTargetsFromOutput(const QByteArray &output, int minApiLevel)
{
    QStringList targets;
    // The last line is read too when the tool does not end it.
    const QList<QByteArray> lines = output.split('\n');
    for (const QByteArray &rawLine : lines) {
        const QString line = QString::fromLocal8Bit(rawLine.trimmed());
        const int index = line.indexOf(QLatin1String("\"android-"));
        if (index == -1)
            continue;
        const QString target = line.mid(index + 1, line.length() - index - 2);
        if (apiLevelOf(target) >= minApiLevel)
            targets.append(target);
    }
    return targets;
}

QString AndroidConfigurations::closestInstalledPlatform(const QString &targetName) const
{
    const int apiLevel = apiLevelOf(targetName);
    for (int level : installedPlatforms()) {
        if (level <= apiLevel)
            return QString::fromLatin1("android-%1").arg(level);
    }
    return QLatin1String("android-8");
}

} // namespace Internal
} // namespace Android
