#pragma once

#include "androiddeviceentry.h"
#include "androidsettings.h"

#include <buildora/abi.h>

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVector>

QT_BEGIN_NAMESPACE
class QProcess;
class QWidget;
QT_END_NAMESPACE

#include <mutex>

namespace Android {
namespace Internal {

// The one holder of the Android settings: every Android component reads the settings and builds
// its tool commands through it. Made by the plugin's initialisation, owned by the plugin object.
//
// Build steps and the runner read the settings from worker threads while the options page may
// install new ones in the GUI thread: the record and the platform list are only touched under
// m_lock, and readers get copies. Every tool command works on one copy, so it never mixes two
// records.
class AndroidConfigurations : public QObject
{
    Q_OBJECT

public:
    ~AndroidConfigurations() override;

    // The singleton; the first call makes it with the given parent and loads the settings.
    // Later calls ignore the parent. Once it is destroyed, the next call makes a new one.
    static AndroidConfigurations &instance(QObject *parent = nullptr);

    AndroidSettings settings() const;
    // Installs, saves and rescans, then emits updated().
    void setSettings(const AndroidSettings &settings);

    // "android.xml" in the directory of the system settings file.
    static QString androidXmlPath();

    // The API levels of the SDK's installed platforms, highest first.
    QList<int> installedPlatforms() const;

    // Tool commands, derived from the settings at the moment of the call. None checks that the
    // file exists (except androidToolCommand(), which looks for "android.exe" on Windows).
    Utils::FileName adbCommand() const;
    Utils::FileName androidToolCommand() const;
    Utils::FileName emulatorCommand() const;
    Utils::FileName zipalignCommand() const;
    Utils::FileName antCommand() const;
    Utils::FileName ndkToolCommandPrefix(Buildora::Abi::Architecture architecture) const;
    Utils::FileName stripCommand(Buildora::Abi::Architecture architecture) const;
    Utils::FileName readelfCommand(Buildora::Abi::Architecture architecture) const;
    Utils::FileName gccCommand(Buildora::Abi::Architecture architecture) const;
    Utils::FileName gdbCommand(Buildora::Abi::Architecture architecture) const;
    Utils::FileName gdbserverCommand(Buildora::Abi::Architecture architecture) const;
    Utils::FileName openJDKLocation() const;
    Utils::FileName openJDKBinDirectory() const;
    Utils::FileName keytoolCommand() const;
    Utils::FileName jarsignerCommand() const;

    // The values of "ANDROID_NDK_TOOLCHAIN_PREFIX" and "ANDROID_NDK_TOOLS_PREFIX".
    static const char *ndkToolchainPrefix(Buildora::Abi::Architecture architecture);
    static const char *ndkToolsPrefix(Buildora::Abi::Architecture architecture);
    // The NDK's directory for prebuilt host tools: "windows" or "linux-x86".
    static QString ndkHostName();

    // The versions of the NDK's tool chain directories, each once.
    QStringList availableNdkToolchainVersions() const;
    // The quoted "android-N" targets of the android tool with N >= minApiLevel, in its order.
    QStringList listSdkTargets(int minApiLevel = 0) const;
    // The installed platform with the highest level not above the target's ("android-8" if none).
    QString closestInstalledPlatform(const QString &targetName) const;

    // Attached devices and virtual devices (androiddevicequeries.cpp). Every call runs the SDK
    // tools anew and blocks its caller until they end; lists are sorted by API level, lowest
    // first. Call them in the GUI thread: they may show dialogs.
    static bool lessByApiLevel(const AndroidDeviceEntry &a, const AndroidDeviceEntry &b);
    // The device's API level; -1 when adb cannot be run, 0 when its answer is not a number.
    int deviceApiLevel(const QString &serial) const;
    // Every attached device (apiLevel -1) or those of one API level. Devices that adb lists in
    // another state than "device" are kept with the level -1 and their state.
    QVector<AndroidDeviceEntry> attachedDevices(int apiLevel = -1) const;
    QVector<AndroidDeviceEntry> listAVDs() const;

    // The readers of the tools' output, which comes from outside: "android list target" (as
    // listSdkTargets()), "adb devices" (serials and states only), "android list avd" and
    // "getprop ro.build.version.sdk" (0 when it is no number).
    static QStringList sdkTargetsFromOutput(const QByteArray &output, int minApiLevel);
    static QVector<AndroidDeviceEntry> devicesFromOutput(const QByteArray &output);
    static QVector<AndroidDeviceEntry> avdsFromOutput(const QByteArray &output);
    static int apiLevelFromOutput(const QByteArray &output);

    // On failure errorMessage tells in a few lines what failed (with the exit code and the
    // tool's last line that says something) and errorDetails holds the tool's output, its
    // latest lines when it printed many. An empty name is refused before the tool runs.
    bool runCreateAVD(const QString &target, const QString &name, int sdCardSize,
        QString *errorMessage = nullptr, QString *errorDetails = nullptr) const;
    bool deleteAVD(const QString &name) const;
    // Starts the emulator on the AVD (or on the one with the lowest level not below *apiLevel,
    // offering to create one once) and waits for it to boot: the serial of the booted device, or
    // empty. The wait ends early when the emulator ends or the user cancels it. An emulator that
    // could not start, ended before it booted or did not boot within the time-out (it is then
    // stopped) is told in errorMessage as runCreateAVD() tells its failure, and its output in
    // errorDetails. A cancelled wait is no failure: the emulator goes on.
    QString launchAVD(int *apiLevel, const QString &name = QString(),
        QString *errorMessage = nullptr, QString *errorDetails = nullptr);
    // The ready device with the lowest level not below *apiLevel, else a started AVD. When no
    // ready device suffices and one is attached but not ready, no AVD is started: the result is
    // empty and errorMessage tells why those devices cannot be used.
    QString deviceSerialForDeployment(int *apiLevel, QString *errorMessage = nullptr);
    // Bounds of launchAVD's wait for the booting emulator and of the pause after it.
    void setEmulatorWaitTimes(int bootTimeoutMs, int settleMs);

    // The box of a failed tool run: the text in the box, the tool's output in its details.
    static void showToolError(
        QWidget *parent, const QString &title, const QString &text, const QString &details);

public slots:
    bool createAVD(int minApiLevel);
    bool createAVD() { return createAVD(0); }

signals:
    void updated();

private:
    explicit AndroidConfigurations(QObject *parent);

    enum EmulatorWait {
        EmulatorBooted,
        EmulatorEnded,
        EmulatorTimedOut,
        EmulatorWaitCancelled,
        EmulatorNotWaitedFor // adb could not be run; adbError tells why
    };
    EmulatorWait waitForEmulator(QProcess *emulator, const QString &avdName, QString *adbError);
    static void stopEmulator(QProcess *emulator);

    void loadSettings();
    void saveSettings();
    void scanInstalledPlatforms();

    Utils::FileName ndkToolCommandPrefix(
        const AndroidSettings &settings, Buildora::Abi::Architecture architecture) const;

    mutable std::mutex m_lock;
    AndroidSettings m_settings;
    QList<int> m_installedPlatforms;
    int m_emulatorBootTimeoutMs = 5 * 60 * 1000;
    int m_emulatorSettleMs = 5000;
};

} // namespace Internal
} // namespace Android
