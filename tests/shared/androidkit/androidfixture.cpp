/*
 * Builds SDK and NDK directory trees in a temporary directory, mixing scripted fake tools with
 * links to programs found on the search path. The constructor lays out the SDK and an empty
 * toolchain directory, after which platforms, toolchains and further tools are added on request.
 * The fake tools all write to one log directory, so a test can read their calls together and in
 * order. The static functions stand apart from the tree: they compose a target listing or locate
 * an installed SDK or JDK.
 */
#include "androidfixture.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace TestKit {

static bool linkTo(const QString &target, const QString &link)
{
    if (!QDir().mkpath(QFileInfo(link).absolutePath()))
        return false;
    // An empty target is what a failed search for the program yields. QFile::link() does not
    // replace an existing file, so adding the same toolchain twice also ends here.
    if (target.isEmpty() || !QFile::link(target, link)) {
        qWarning() << "AndroidFixture: cannot link" << link << "to" << target;
        return false;
    }
    return true;
}

static QString debianTool(const QString &name)
{
    return QStandardPaths::findExecutable(name);
}

AndroidFixture::AndroidFixture()
{
    // The tool pointers stay null in this case, so isValid() has to be checked before adb(),
    // androidTool() or emulator() is used.
    if (!m_dir.isValid())
        return;
    m_adb.reset(new FakeTool(sdkPath() + QLatin1String("/platform-tools/adb"), logPath()));
    m_android.reset(new FakeTool(sdkPath() + QLatin1String("/tools/android"), logPath()));
    m_emulator.reset(new FakeTool(sdkPath() + QLatin1String("/tools/emulator"), logPath()));
    // The chain stops at the first failure. A missing zipalign on the search path is enough to
    // make the whole fixture invalid.
    m_valid = m_adb->isValid() && m_android->isValid() && m_emulator->isValid()
        && QDir().mkpath(sdkPath() + QLatin1String("/platforms"))
        && QDir().mkpath(ndkPath() + QLatin1String("/toolchains"))
        && linkTo(debianTool(QLatin1String("zipalign")),
            sdkPath() + QLatin1String("/tools/zipalign"));
}

AndroidFixture::~AndroidFixture() = default;

QString AndroidFixture::sdkPath() const
{
    return m_dir.filePath(QLatin1String("sdk"));
}

QString AndroidFixture::ndkPath() const
{
    return m_dir.filePath(QLatin1String("ndk"));
}

QString AndroidFixture::logPath() const
{
    return m_dir.filePath(QLatin1String("log"));
}

bool AndroidFixture::addPlatform(int apiLevel)
{
    // mkpath() also succeeds for a directory that exists, so a level may be added twice.
    return QDir().mkpath(
        sdkPath() + QString::fromLatin1("/platforms/android-%1").arg(apiLevel));
}

bool AndroidFixture::addToolchain(
    const QString &toolchainPrefix, const QString &toolsPrefix, const QString &version)
{
    // With prefix "arm", tools prefix "arm-eabi" and version "4.8", the compiler link becomes
    // toolchains/arm-4.8/prebuilt/linux-x86/bin/arm-eabi-gcc, while gdbserver lands directly in
    // prebuilt.
    const QString toolchain = ndkPath()
        + QString::fromLatin1("/toolchains/%1-%2/prebuilt").arg(toolchainPrefix, version);
    const QString bin = toolchain + QLatin1String("/linux-x86/bin/") + toolsPrefix;
    const bool linked = linkTo(debianTool(QLatin1String("readelf")), bin + QLatin1String("-readelf"))
        && linkTo(debianTool(QLatin1String("strip")), bin + QLatin1String("-strip"))
        && linkTo(debianTool(QLatin1String("gcc")), bin + QLatin1String("-gcc"));
    if (!linked)
        return false;
    const FakeTool gdb(bin + QLatin1String("-gdb"), logPath());
    const FakeTool gdbserver(toolchain + QLatin1String("/gdbserver"), logPath());
    return gdb.isValid() && gdbserver.isValid();
}

std::unique_ptr<FakeTool> AndroidFixture::makeTool(const QString &relativePath) const
{
    return std::unique_ptr<FakeTool>(new FakeTool(m_dir.filePath(relativePath), logPath()));
}

// Ids count up from 1 across both kinds of target. For levels 19 and 21 the platforms get ids 1
// and 2, and the add-on gets id 3 and is based on 19. An empty list gives the heading line alone.
QByteArray AndroidFixture::targetListing(const QList<int> &apiLevels)
{
    QByteArray out("Available Android targets:\n");
    int id = 0;
    for (int level : apiLevels) {
        out += "----------\n";
        out += "id: " + QByteArray::number(++id) + " or \"android-" + QByteArray::number(level)
            + "\"\n";
        out += "     Name: Android API " + QByteArray::number(level) + "\n";
        out += "     Type: Platform\n";
        out += "     API level: " + QByteArray::number(level) + "\n";
        out += "     Revision: 1\n";
        out += "     Skins: HVGA, QVGA, WVGA800 (default)\n";
        out += "     ABIs : armeabi\n";
    }
    if (!apiLevels.isEmpty()) {
        const QByteArray level = QByteArray::number(apiLevels.first());
        out += "----------\n";
        out += "id: " + QByteArray::number(++id) + " or \"Google Inc.:Google APIs:" + level
            + "\"\n";
        out += "     Name: Google APIs\n";
        out += "     Type: Add-On\n";
        out += "     Vendor: Google Inc.\n";
        out += "     Based on Android API " + level + "\n";
    }
    return out;
}

QString AndroidFixture::debianSdkPath()
{
    const QString path = QStringLiteral("/usr/lib/android-sdk");
    // The directory counts as an SDK only when its adb can be executed; otherwise the result is
    // empty.
    return QFileInfo(path + QLatin1String("/platform-tools/adb")).isExecutable() ? path : QString();
}

QString AndroidFixture::debianJdkPath()
{
    // The program found is often a symbolic link, so its canonical path is taken below. Going up
    // from the unresolved /usr/bin/keytool would give /usr instead of the JDK.
    const QString keytool = QStandardPaths::findExecutable(QStringLiteral("keytool"));
    if (keytool.isEmpty())
        return QString();
    // <jdk>/bin/keytool
    QDir jdk = QFileInfo(QFileInfo(keytool).canonicalFilePath()).dir();
    jdk.cdUp();
    return jdk.absolutePath();
}

} // namespace TestKit
