#pragma once

#include "buildora_global.h"
#include "idevice.h"

#include <QObject>

namespace Buildora {

class DeviceManagerPrivate;

// The devices that builds can be deployed to, each under its own id. One shared manager per
// process, made on first use; used from the GUI thread only.
class BUILDORA_EXPORT DeviceManager : public QObject
{
    Q_OBJECT

public:
    ~DeviceManager() override;

    // The shared manager for an empty name. Other names would stand for editing copies, which
    // nothing makes yet: they give null.
    static DeviceManager *instance(const QString &name = QString());

    int deviceCount() const;
    IDevice::ConstPtr deviceAt(int index) const;
    // The device with the id, or null.
    IDevice::ConstPtr find(Core::Id id) const;
    bool hasDevice(Core::Id id) const { return !find(id).isNull(); }

    // Adds the device, or replaces the one that has its id. A null device is refused.
    void addDevice(const IDevice::Ptr &device);
    void removeDevice(Core::Id id);

signals:
    void deviceAdded(Core::Id id);
    void deviceUpdated(Core::Id id);
    void deviceRemoved(Core::Id id);

private:
    DeviceManager();

    DeviceManagerPrivate *d;
};

} // namespace Buildora
