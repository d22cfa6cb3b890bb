/*
 * Answers questions about wizards and platforms by scanning the object pool on each call and
 * caching nothing, so later additions are seen next time. Availability joins the features of all
 * providers, and the supported platforms are the full platform list filtered through it.
 */
#include "iwizard.h"

#include "icore.h"
#include "ifeatureprovider.h"

#include <modulix/pluginmanager.h>

namespace Core {

// The providers are listed under the pool's lock and asked after it is released.
static QList<IFeatureProvider *> featureProviders()
{
    return Modulix::PluginManager::getObjects<IFeatureProvider>();
}

QList<IWizard *> IWizard::allWizards()
{
    // The request goes out before the pool is read, so that wizards added by directly connected
    // slots are in the result.
    ICore::emitNewItemsDialogRequested();
    return Modulix::PluginManager::getObjects<IWizard>();
}

QList<IWizard *> IWizard::wizardsOfKind(WizardKind kind)
{
    ICore::emitNewItemsDialogRequested();
    QList<IWizard *> result;
    for (IWizard *wizard : allWizards()) {
        if (wizard->kind() == kind)
            result.append(wizard);
    }
    return result;
}

bool IWizard::isAvailable(const QString &platform) const
{
    FeatureSet features;
    for (IFeatureProvider *provider : featureProviders())
        features |= provider->availableFeatures(platform);
    // The union decides: if one provider offers A and another B, a wizard requiring both is
    // available although neither provider suffices alone.
    return features.contains(requiredFeatures());
}

QStringList IWizard::supportedPlatforms() const
{
    QStringList platforms;
    for (const QString &platform : allAvailablePlatforms()) {
        if (isAvailable(platform))
            platforms.append(platform);
    }
    return platforms;
}

QStringList IWizard::allAvailablePlatforms()
{
    QStringList platforms;
    for (IFeatureProvider *provider : featureProviders())
        platforms.append(provider->availablePlatforms());
    return platforms;
}

QString IWizard::displayNameForPlatform(const QString &platform)
{
    for (IFeatureProvider *provider : featureProviders()) {
        const QString name = provider->displayNameForPlatform(platform);
        if (!name.isEmpty())
            return name;
    }
    return QString();
}

} // namespace Core
