#pragma once

#include "core_global.h"
#include "featureset.h"

#include <QObject>
#include <QStringList>

namespace Core {

// Reports the features that a target platform offers. Other plugins put providers into the
// object pool; a wizard is offered for a platform when the union of all providers' features
// for it contains what the wizard requires.
class CORE_EXPORT IFeatureProvider : public QObject
{
    Q_OBJECT

public:
    IFeatureProvider() = default;
    ~IFeatureProvider() override;

    virtual FeatureSet availableFeatures(const QString &platformName) const = 0;
    virtual QStringList availablePlatforms() const = 0;
    // Empty when the provider does not know the platform.
    virtual QString displayNameForPlatform(const QString &platformName) const = 0;
};

} // namespace Core
