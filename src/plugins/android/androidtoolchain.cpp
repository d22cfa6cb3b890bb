/*
 * Ties a GCC tool chain to a Qt version for Android by the version's id. setQtVersionId() derives
 * the target ABI and the display name from that version, and the id then takes part in validity,
 * comparison, copying and the stored map. addToEnvironment() works from the current project and
 * the shared Android settings instead, so its values can change while the tool chain stays the
 * same.
 */
#include "androidtoolchain.h"

#include "androidconfigurations.h"
#include "androidconstants.h"
#include "androidmanager.h"
#include "androidqtversion.h"
#include "androidtoolchainconfigwidget.h"

#include <buildora/buildoraplugin.h>
#include <buildora/project.h>
#include <buildora/target.h>
#include <makora/qt4project.h>
#include <utils/environment.h>
#include <utils/hostosinfo.h>
#include <versiona/qtprofileinformation.h>
#include <versiona/qtversionmanager.h>

#include <QCoreApplication>

namespace Android {
namespace Internal {

AndroidToolChain::AndroidToolChain(bool autoDetected)
    : GccToolChain(QLatin1String(Constants::ANDROID_TOOLCHAIN_ID), autoDetected)
{
}

AndroidToolChain::AndroidToolChain(const AndroidToolChain &other)
    : GccToolChain(other)
    , m_qtVersionId(other.m_qtVersionId)
{
}

AndroidToolChain::~AndroidToolChain() = default;

void AndroidToolChain::setQtVersionId(int id)
{
    // Any negative id, -5 as well as -1, is stored as -1 and resets the ABI; isValid() then gives
    // false.
    if (id < 0) {
        setTargetAbi(Buildora::Abi());
        m_qtVersionId = -1;
        toolChainUpdated();
        return;
    }
    Versiona::BaseQtVersion *version = Versiona::QtVersionManager::instance()->version(id);
    m_qtVersionId = id;
    if (!version)
        return;
    const QList<Buildora::Abi> abis = version->qtAbis();
    // A Qt version with several ABIs gives its first one; with an empty list the earlier ABI
    // stays.
    if (!abis.isEmpty())
        setTargetAbi(abis.first());
    toolChainUpdated();
    setDisplayName(QCoreApplication::translate("Android::Internal::AndroidToolChainFactory",
        "Android Gcc for %1").arg(version->displayName()));
}

QStringList AndroidToolChain::proposedMkspecs() const
{
    return QStringList(QLatin1String("android-g++"));
}

QString AndroidToolChain::type() const
{
    return QLatin1String("androidgcc");
}

QString AndroidToolChain::kindDisplayName() const
{
    return QCoreApplication::translate("Android::Internal::AndroidToolChainFactory", "Android GCC");
}

bool AndroidToolChain::isValid() const
{
    // An id of 0 or more is enough here; whether the manager still knows that Qt version is not
    // asked.
    return GccToolChain::isValid() && m_qtVersionId >= 0 && targetAbi().isValid();
}

void AndroidToolChain::addToEnvironment(Utils::Environment &environment) const
{
    // The values come from the selected project and the settings, not from this tool chain's
    // own Qt version.
    auto project = qobject_cast<Makora::Qt4Project *>(Buildora::BuildoraPlugin::currentProject());
    // Both early exits leave the environment as it came in: nothing is set for another kind of
    // project, a project without an active target or a target whose Qt version is not for Android.
    if (!project || !project->activeTarget())
        return;
    Buildora::Target *target = project->activeTarget();
    const Versiona::BaseQtVersion *version
        = Versiona::QtProfileInformation::qtVersion(target->profile());
    if (!version || version->type() != QLatin1String(Constants::ANDROIDQT))
        return;

    const AndroidConfigurations &configurations = AndroidConfigurations::instance();
    const AndroidSettings settings = configurations.settings();
    // The one input taken from this tool chain: the architecture picks the two prefixes, while the
    // NDK folder and the tool chain version come from the settings.
    const Buildora::Abi::Architecture architecture = targetAbi().architecture();
    environment.set(QLatin1String("ANDROID_NDK_HOST"), AndroidConfigurations::ndkHostName());
    environment.set(QLatin1String("ANDROID_NDK_ROOT"), settings.ndkLocation.toUserOutput());
    environment.set(QLatin1String("ANDROID_NDK_TOOLCHAIN_PREFIX"),
        QLatin1String(AndroidConfigurations::ndkToolchainPrefix(architecture)));
    environment.set(QLatin1String("ANDROID_NDK_TOOLS_PREFIX"),
        QLatin1String(AndroidConfigurations::ndkToolsPrefix(architecture)));
    environment.set(QLatin1String("ANDROID_NDK_TOOLCHAIN_VERSION"), settings.ndkToolchainVersion);
    environment.set(QLatin1String("ANDROID_NDK_PLATFORM"),
        configurations.closestInstalledPlatform(AndroidManager::targetSDK(target)));
}

QString AndroidToolChain::makeCommand() const
{
    // The NDK brings its own make on Windows; elsewhere the system's GNU make builds.
    return Utils::HostOsInfo::isWindowsHost() ? QLatin1String("kv-make.exe")
                                              : QLatin1String("make");
}

bool AndroidToolChain::operator==(const Buildora::ToolChain &other) const
{
    if (!ToolChain::operator==(other))
        return false;
    // The cast gives null for a tool chain of another class, which then compares as unequal.
    auto android = dynamic_cast<const AndroidToolChain *>(&other);
    return android && android->m_qtVersionId == m_qtVersionId;
}

Buildora::ToolChainConfigWidget *AndroidToolChain::configurationWidget()
{
    return new AndroidToolChainConfigWidget(this);
}

Buildora::ToolChain *AndroidToolChain::clone() const
{
    return new AndroidToolChain(*this);
}

QVariantMap AndroidToolChain::toMap() const
{
    QVariantMap data = GccToolChain::toMap();
    data.insert(QLatin1String(Constants::ANDROID_QT_VERSION_KEY), m_qtVersionId);
    return data;
}

bool AndroidToolChain::fromMap(const QVariantMap &data)
{
    if (!GccToolChain::fromMap(data))
        return false;
    // A map without the key gives -1, so isValid() below returns false and the caller sees the
    // restore as failed.
    m_qtVersionId = data.value(QLatin1String(Constants::ANDROID_QT_VERSION_KEY), -1).toInt();
    return isValid();
}

QList<Buildora::Abi> AndroidToolChain::offeredAbis() const
{
    if (m_qtVersionId < 0)
        return QList<Buildora::Abi>();
    // The cast gives null both when the manager has no version for the id and when the version is
    // of another class; either way the list is empty.
    auto version = dynamic_cast<AndroidQtVersion *>(
        Versiona::QtVersionManager::instance()->version(m_qtVersionId));
    return version ? version->qtAbis() : QList<Buildora::Abi>();
}

} // namespace Internal
} // namespace Android
