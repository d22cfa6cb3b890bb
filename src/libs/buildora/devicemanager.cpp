/*
 * Keeps the shared list of devices and signals its changes. Lookup, adding and removal go through
 * one linear search by id; adding under a known id replaces the old entry instead of making a
 * second one. Signals go out after the list has changed, so a directly connected slot sees the new
 * state.
 */
#include "devicemanager.h"

#include <utils/qtcassert.h>

#include <memory>

namespace Buildora {

class DeviceManagerPrivate
{
public:
    int indexOf(Core::Id id) const
    {
        for (int i = 0; i < devices.size(); ++i) {
            if (devices.at(i)->id() == id)
                return i;
        }
        return -1;
    }

    QList<IDevice::Ptr> devices;
};

DeviceManager::DeviceManager()
    : d(new DeviceManagerPrivate)
{
}

DeviceManager::~DeviceManager()
{
    delete d;
}

DeviceManager *DeviceManager::instance(const QString &name)
{
    // Checked before the static is made, so a named request does not create the shared manager.
    QTC_ASSERT(name.isEmpty(), return nullptr);
    static std::unique_ptr<DeviceManager> s_instance(new DeviceManager);
    return s_instance.get();
}

int DeviceManager::deviceCount() const
{
    return d->devices.size();
}

IDevice::ConstPtr DeviceManager::deviceAt(int index) const
{
    QTC_ASSERT(index >= 0 && index < d->devices.size(), return IDevice::ConstPtr());
    return d->devices.at(index);
}

IDevice::ConstPtr DeviceManager::find(Core::Id id) const
{
    const int index = d->indexOf(id);
    return index < 0 ? IDevice::ConstPtr() : IDevice::ConstPtr(d->devices.at(index));
}

void DeviceManager::addDevice(const IDevice::Ptr &device)
{
    QTC_ASSERT(device, return);
    const int index = d->indexOf(device->id());
    if (index >= 0) {
        // The new device takes over the old position; other holders of the old pointer keep that
        // device alive.
        d->devices[index] = device;
        emit deviceUpdated(device->id());
        return;
    }
    d->devices.append(device);
    emit deviceAdded(device->id());
}

void DeviceManager::removeDevice(Core::Id id)
{
    const int index = d->indexOf(id);
    if (index < 0)
        return;
    d->devices.removeAt(index);
    emit deviceRemoved(id);
}

} // namespace Buildora
