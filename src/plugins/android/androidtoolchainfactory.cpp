/*
 * Builds Android tool chains from the known Qt versions and, a moment later, the profiles that use
 * them. Detection and the change signal both go through createToolChainList, which drops a
 * version's registered tool chains and returns fresh ones; detection hands these to its caller,
 * while the signal handler registers them itself. Each such call also starts a short timer for
 * createDefaultProfiles. Restoring saved tool chains is a separate path that uses none of this.
 */
#include "androidtoolchainfactory.h"

#include "androidconfigurations.h"
#include "androidconstants.h"
#include "androidprofilematcher.h"
#include "androidqtversion.h"
#include "androidtoolchain.h"

#include <buildora/profile.h>
#include <buildora/profileinformation.h>
#include <buildora/profilemanager.h>
#include <buildora/toolchainmanager.h>
#include <versiona/qtprofileinformation.h>
#include <versiona/qtversionmanager.h>

#include <QTimer>

namespace Android {
namespace Internal {

AndroidToolChainFactory::AndroidToolChainFactory() = default;

QString AndroidToolChainFactory::displayName() const
{
    return tr("Android GCC");
}

QString AndroidToolChainFactory::id() const
{
    return QLatin1String(Constants::ANDROID_TOOLCHAIN_ID);
}

QList<Buildora::ToolChain *> AndroidToolChainFactory::detectToolChains()
{
    Versiona::QtVersionManager *versionManager = Versiona::QtVersionManager::instance();
    // Should detection run again, the unique connection keeps one change from being handled twice.
    connect(versionManager, &Versiona::QtVersionManager::qtVersionsChanged, this,
        &AndroidToolChainFactory::handleQtVersionChanges, Qt::UniqueConnection);
    QList<int> ids;
    for (Versiona::BaseQtVersion *version : versionManager->versions()) {
        // A repeated id would give one version two tool chains: the first is not registered yet
        // when the second is built, so the search for outdated ones would miss it.
        if (!ids.contains(version->uniqueId()))
            ids.append(version->uniqueId());
    }
    return createToolChainList(ids);
}

bool AndroidToolChainFactory::canRestore(const QVariantMap &data)
{
    // The colon ends the type id, so an id that merely begins with the same text is not claimed.
    return Buildora::ToolChain::idFromMap(data).startsWith(
        QLatin1String(Constants::ANDROID_TOOLCHAIN_ID) + QLatin1Char(':'));
}

Buildora::ToolChain *AndroidToolChainFactory::restore(const QVariantMap &data)
{
    auto toolChain = new AndroidToolChain(false);
    // On success the caller gets the object; when the data cannot be read it is deleted here and
    // null is returned.
    if (toolChain->fromMap(data))
        return toolChain;
    delete toolChain;
    return nullptr;
}

void AndroidToolChainFactory::handleQtVersionChanges(
    const QList<int> &added, const QList<int> &removed, const QList<int> &changed)
{
    Buildora::ToolChainManager *manager = Buildora::ToolChainManager::instance();
    // Removed ids go in as well, so that the old tool chains of those versions are dropped;
    // without a valid Android version behind an id, nothing new comes back for it.
    for (Buildora::ToolChain *toolChain : createToolChainList(added + removed + changed)) {
        if (!manager->registerToolChain(toolChain))
            delete toolChain;
    }
}

QList<Buildora::ToolChain *> AndroidToolChainFactory::createToolChainList(
    const QList<int> &qtVersionIds)
{
    Buildora::ToolChainManager *manager = Buildora::ToolChainManager::instance();
    const AndroidSettings settings = AndroidConfigurations::instance().settings();
    QList<Buildora::ToolChain *> result;
    for (int qtVersionId : qtVersionIds) {
        Versiona::BaseQtVersion *version
            = Versiona::QtVersionManager::instance()->version(qtVersionId);

        // Every Android tool chain id starts with the type id and a unique part of its own, so
        // the earlier tool chains of the version are found by the type id: the version gets its
        // tool chain replaced instead of one more beside it.
        QList<Buildora::ToolChain *> outdated;
        // Collected first and deregistered afterwards, so the manager's list does not change while
        // it is walked.
        for (Buildora::ToolChain *toolChain : manager->toolChains()) {
            auto android = dynamic_cast<AndroidToolChain *>(toolChain);
            if (android && toolChain->typeId() == QLatin1String(Constants::ANDROID_TOOLCHAIN_ID)
                && android->qtVersionId() == qtVersionId)
                outdated.append(toolChain);
        }
        for (Buildora::ToolChain *toolChain : outdated)
            manager->deregisterToolChain(toolChain);

        auto androidVersion = dynamic_cast<AndroidQtVersion *>(version);
        // Reached after the old tool chains are gone, so a version that has turned invalid is left
        // with none. A null version fails the cast and ends here too.
        if (!androidVersion || !androidVersion->isValid())
            continue;
        auto toolChain = new AndroidToolChain(true);
        // Binding comes first: it sets the ABI from which the architecture for the name and the
        // compiler command is read.
        toolChain->setQtVersionId(qtVersionId);
        const Buildora::Abi::Architecture architecture = toolChain->targetAbi().architecture();
        toolChain->setDisplayName(tr("Android GCC (%1-%2)")
                .arg(Buildora::Abi::toString(architecture), settings.ndkToolchainVersion));
        toolChain->setCompilerCommand(AndroidConfigurations::instance().gccCommand(architecture));
        result.append(toolChain);
    }
    // Fires from the event loop, so the caller has the list back, and can register its tool
    // chains, before the profiles are made from them.
    QTimer::singleShot(10, this, &AndroidToolChainFactory::createDefaultProfiles);
    return result;
}

void AndroidToolChainFactory::createDefaultProfiles()
{
    Buildora::ProfileManager *profileManager = Buildora::ProfileManager::instance();
    for (Versiona::BaseQtVersion *version : Versiona::QtVersionManager::instance()->validVersions()) {
        if (!dynamic_cast<AndroidQtVersion *>(version))
            continue;
        Buildora::ToolChain *toolChain = version->preferredToolChain(version->mkspec());
        if (!toolChain || !toolChain->isValid())
            continue;

        auto profile = new Buildora::Profile;
        profile->setDisplayName(version->displayName());
        profile->setIconPath(QLatin1String(":/android/images/QtAndroid.png"));
        profile->setAutoDetected(true);
        Buildora::DeviceTypeProfileInformation::setDeviceTypeId(
            profile, Core::Id(Constants::ANDROID_DEVICE_TYPE));
        Buildora::DeviceProfileInformation::setDeviceId(
            profile, Core::Id(Constants::ANDROID_DEVICE_ID));
        Versiona::QtProfileInformation::setQtVersion(profile, version);
        Buildora::ToolChainProfileInformation::setToolChain(profile, toolChain);
        Buildora::DebuggerProfileInformation::setDebuggerCommand(
            profile, AndroidConfigurations::instance().gdbCommand(Buildora::Abi::ArmArchitecture));

        const AndroidProfileMatcher matcher(profile);
        // This runs after every tool chain update, so a matching profile often exists already; the
        // new one is then surplus. It is still owned here in that case, as it is when registration
        // is refused.
        if (profileManager->find(matcher) || !profileManager->registerProfile(profile))
            delete profile;
    }
}

} // namespace Internal
} // namespace Android
