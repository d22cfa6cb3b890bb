#include "androiddevice.h"

#include "androidconstants.h"

#include <QCoreApplication>

namespace Android {
namespace Internal {

AndroidDevice::AndroidDevice()
    : IDevice(Core::Id(Constants::ANDROID_DEVICE_TYPE), IDevice::AutoDetected,
        Core::Id(Constants::ANDROID_DEVICE_ID))
{
    setDisplayName(QCoreApplication::translate("Buildora::AndroidDevice", "Run on Android"));
    setDeviceState(DeviceReadyToUse);
}

AndroidDevice::AndroidDevice(const AndroidDevice &other) = default;

Buildora::DeviceInfo AndroidDevice::deviceInformation() const
{
    return Buildora::DeviceInfo();
}

QString AndroidDevice::kindDisplayName() const
{
    return QCoreApplication::translate("Buildora::AndroidDevice", "Android");
}

Buildora::IDeviceWidget *AndroidDevice::createConfigWidget()
{
    return nullptr;
}

QList<Core::Id> AndroidDevice::actionIds() const
{
    return QList<Core::Id>() << Core::Id(Constants::ANDROID_DEVICE_ID);
}

QString AndroidDevice::actionLabel(Core::Id actionId) const
{
    Q_UNUSED(actionId)
    return QString();
}

void AndroidDevice::performAction(Core::Id actionId, QWidget *parent)
{
    Q_UNUSED(actionId)
    Q_UNUSED(parent)
}

Buildora::IDevice::Ptr AndroidDevice::clone() const
{
    return Buildora::IDevice::Ptr(new AndroidDevice(*this));
}

} // namespace Internal
} // namespace Android
