#pragma once

#include "buildora_global.h"
#include "idevice.h"

#include <QWidget>

namespace Buildora {

// Edits the settings of one device; devices without settings offer none.
class BUILDORA_EXPORT IDeviceWidget : public QWidget
{
    Q_OBJECT

public:
    virtual void updateDeviceFromUi() = 0;

protected:
    explicit IDeviceWidget(const IDevice::Ptr &device, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_device(device)
    {
    }

    IDevice::Ptr device() const { return m_device; }

private:
    IDevice::Ptr m_device;
};

} // namespace Buildora
