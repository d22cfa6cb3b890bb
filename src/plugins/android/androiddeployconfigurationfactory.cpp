#include "androiddeployconfigurationfactory.h"

#include "androiddeployconfiguration.h"
#include "androiddeploystep.h"
#include "androidmanager.h"
#include "androidpackagecreationstep.h"
#include "androidpackageinstallationstep.h"

#include <buildora/buildsteplist.h>
#include <buildora/profileinformation.h>
#include <buildora/target.h>
#include <buildora/toolchain.h>
#include <makora/qt4project.h>
#include <versiona/baseqtversion.h>
#include <versiona/qtprofileinformation.h>

#include <QCoreApplication>

namespace Android {
namespace Internal {

static const char CONFIGURATION_ID[] = "Makora.AndroidDeployConfiguration";

AndroidDeployConfigurationFactory::AndroidDeployConfigurationFactory(QObject *parent)
    : Buildora::DeployConfigurationFactory(parent)
{
    setObjectName(QLatin1String("AndroidDeployConfigurationFactory"));
}

QList<Core::Id> AndroidDeployConfigurationFactory::offeredIds(
    Buildora::Target *parent) const
{
    if (!parent || !qobject_cast<Makora::Qt4Project *>(parent->project()))
        return {};
    if (!parent->project()->supportsProfile(parent->profile()))
        return {};
    const Buildora::ToolChain *toolChain
        = Buildora::ToolChainProfileInformation::toolChain(parent->profile());
    if (!toolChain || toolChain->targetAbi().osFlavor() != Buildora::Abi::AndroidLinuxFlavor)
        return {};
    const Versiona::BaseQtVersion *version
        = Versiona::QtProfileInformation::qtVersion(parent->profile());
    if (!version || version->type() != QLatin1String("Makora.QtVersion.Android"))
        return {};
    return { Core::Id(CONFIGURATION_ID) };
}

QString AndroidDeployConfigurationFactory::offeredIdDisplayName(Core::Id id) const
{
    if (id.toString().startsWith(QLatin1String(CONFIGURATION_ID)))
        return QCoreApplication::translate(
            "Android::Internal::AndroidDeployConfigurationFactory", "Deploy on Android");
    return QString();
}

bool AndroidDeployConfigurationFactory::canCreate(Buildora::Target *parent, Core::Id id) const
{
    return offeredIds(parent).contains(id);
}

Buildora::DeployConfiguration *AndroidDeployConfigurationFactory::create(
    Buildora::Target *parent, Core::Id id)
{
    auto *configuration = new AndroidDeployConfiguration(parent, id);
    Buildora::BuildStepList *list = configuration->stepList();
    // Made here rather than through the pooled factories, so that no configuration ever lacks
    // one of the three steps or holds them in another order.
    list->insertStep(0, new AndroidPackageInstallationStep(list));
    list->insertStep(1, new AndroidPackageCreationStep(list));
    list->insertStep(2, new AndroidDeployStep(list));
    return configuration;
}

bool AndroidDeployConfigurationFactory::canRestore(
    Buildora::Target *parent, const QVariantMap &map) const
{
    return canCreate(parent, Buildora::DeployConfiguration::idFromMap(map));
}

Buildora::DeployConfiguration *AndroidDeployConfigurationFactory::restore(
    Buildora::Target *parent, const QVariantMap &map)
{
    if (!canRestore(parent, map))
        return nullptr;
    auto *configuration
        = new AndroidDeployConfiguration(parent, Buildora::DeployConfiguration::idFromMap(map));
    if (!configuration->fromMap(map)) {
        delete configuration;
        return nullptr;
    }
    return configuration;
}

bool AndroidDeployConfigurationFactory::canClone(
    Buildora::Target *parent, Buildora::DeployConfiguration *product) const
{
    return AndroidManager::isAndroidTarget(parent) && product
        && product->id() == Core::Id(CONFIGURATION_ID);
}

Buildora::DeployConfiguration *AndroidDeployConfigurationFactory::clone(
    Buildora::Target *parent, Buildora::DeployConfiguration *product)
{
    if (!canClone(parent, product))
        return nullptr;
    return new AndroidDeployConfiguration(parent, product);
}

bool AndroidDeployConfigurationFactory::acceptsTarget(Buildora::Target *target) const
{
    return AndroidManager::isAndroidTarget(target);
}

} // namespace Internal
} // namespace Android
