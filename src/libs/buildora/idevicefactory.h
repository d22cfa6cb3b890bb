#pragma once

#include "buildora_global.h"
#include "idevice.h"

#include <QObject>

namespace Buildora {

// Makes and restores the devices of some types. Factories live in the object pool; the device
// manager asks each of them in turn.
class BUILDORA_EXPORT IDeviceFactory : public QObject
{
    Q_OBJECT

public:
    ~IDeviceFactory() override;

    virtual QString deviceTypeDisplayName(Core::Id type) const = 0;
    // The device types this factory stands for.
    virtual QList<Core::Id> offeredIds() const = 0;
    // Whether the user may make a device of these types by hand.
    virtual bool canCreate() const = 0;
    virtual IDevice::Ptr create(Core::Id id) const = 0;
    virtual bool canRestore(const QVariantMap &map) const = 0;
    virtual IDevice::Ptr restore(const QVariantMap &map) const = 0;

    // The pooled factory that can restore the map, or null.
    static IDeviceFactory *find(const QVariantMap &map);

protected:
    explicit IDeviceFactory(QObject *parent = nullptr);
};

} // namespace Buildora
