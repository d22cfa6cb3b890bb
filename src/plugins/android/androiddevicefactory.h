#pragma once

#include <buildora/idevicefactory.h>

namespace Android {
namespace Internal {

// Restores the Android device; the user cannot make one by hand.
class AndroidDeviceFactory : public Buildora::IDeviceFactory
{
    Q_OBJECT

public:
    AndroidDeviceFactory();

    QString deviceTypeDisplayName(Core::Id type) const override;
    QList<Core::Id> offeredIds() const override;
    bool canCreate() const override;
    Buildora::IDevice::Ptr create(Core::Id id) const override;
    bool canRestore(const QVariantMap &map) const override;
    // Always a fresh default device: nothing of the map is taken over.
    Buildora::IDevice::Ptr restore(const QVariantMap &map) const override;
};

} // namespace Internal
} // namespace Android
