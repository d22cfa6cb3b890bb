#pragma once

#include <buildora/idevice.h>

namespace Android {
namespace Internal {

// Every Android device and emulator, as one device of the project library: which one a
// deployment uses is decided by serial when it runs.
class AndroidDevice : public Buildora::IDevice
{
public:
    AndroidDevice();
    AndroidDevice(const AndroidDevice &other);

    Buildora::DeviceInfo deviceInformation() const override;
    QString kindDisplayName() const override;
    Buildora::IDeviceWidget *createConfigWidget() override;
    QList<Core::Id> actionIds() const override;
    QString actionLabel(Core::Id actionId) const override;
    void performAction(Core::Id actionId, QWidget *parent = nullptr) override;
    Buildora::IDevice::Ptr clone() const override;
};

} // namespace Internal
} // namespace Android
