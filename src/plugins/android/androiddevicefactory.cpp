/*
 * Recognises stored Android devices by the type in their map and brings each back as a newly built
 * AndroidDevice. Creation by hand is closed off twice: canCreate() says no and create() returns a
 * null pointer.
 */
#include "androiddevicefactory.h"

#include "androidconstants.h"
#include "androiddevice.h"

namespace Android {
namespace Internal {

AndroidDeviceFactory::AndroidDeviceFactory()
{
    setObjectName(QLatin1String("AndroidDeviceFactory"));
}

QString AndroidDeviceFactory::deviceTypeDisplayName(Core::Id type) const
{
    if (type == Core::Id(Constants::ANDROID_DEVICE_TYPE))
        return tr("Android Device");
    // An empty name tells the caller that the type is not one of this factory's.
    return QString();
}

QList<Core::Id> AndroidDeviceFactory::offeredIds() const
{
    return QList<Core::Id>() << Core::Id(Constants::ANDROID_DEVICE_TYPE);
}

bool AndroidDeviceFactory::canCreate() const
{
    return false;
}

Buildora::IDevice::Ptr AndroidDeviceFactory::create(Core::Id id) const
{
    Q_UNUSED(id)
    return Buildora::IDevice::Ptr();
}

bool AndroidDeviceFactory::canRestore(const QVariantMap &map) const
{
    return Buildora::IDevice::typeFromMap(map) == Core::Id(Constants::ANDROID_DEVICE_TYPE);
}

Buildora::IDevice::Ptr AndroidDeviceFactory::restore(const QVariantMap &map) const
{
    Q_UNUSED(map)
    return Buildora::IDevice::Ptr(new AndroidDevice);
}

} // namespace Internal
} // namespace Android
