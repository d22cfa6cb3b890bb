#pragma once

#include "buildora_global.h"

#include <core/id.h>

#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QVariantMap>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace Buildora {

class IDevicePrivate;
class IDeviceWidget;

// One line of the description a device gives of itself.
class BUILDORA_EXPORT DeviceInfoItem
{
public:
    DeviceInfoItem(const QString &key, const QString &value)
        : key(key)
        , value(value)
    {
    }

    QString key;
    QString value;
};
using DeviceInfo = QList<DeviceInfoItem>;

// A device that builds are deployed to and run on. Not a QObject: devices are values shared
// through Ptr, and the device manager keeps the shared copies.
class BUILDORA_EXPORT IDevice
{
public:
    using Ptr = QSharedPointer<IDevice>;
    using ConstPtr = QSharedPointer<const IDevice>;

    // Whether the user made the device or the system found it by itself.
    enum Origin { ManuallyAdded = 0, AutoDetected = 1 };
    enum DeviceState {
        DeviceReadyToUse = 0,
        DeviceConnected = 1,
        DeviceDisconnected = 2,
        DeviceStateUnknown = 3
    };

    virtual ~IDevice();

    QString displayName() const;
    void setDisplayName(const QString &name);
    Core::Id type() const;
    Core::Id id() const;
    Origin origin() const;
    bool isAutoDetected() const { return origin() == AutoDetected; }
    DeviceState deviceState() const;
    void setDeviceState(DeviceState state);

    virtual DeviceInfo deviceInformation() const = 0;
    // The translated kind of device ("Android"), shown beside its name.
    virtual QString kindDisplayName() const = 0;
    // The widget that edits the device's settings, or null when there is nothing to edit.
    virtual IDeviceWidget *createConfigWidget() = 0;
    virtual QList<Core::Id> actionIds() const = 0;
    virtual QString actionLabel(Core::Id actionId) const = 0;
    virtual void performAction(Core::Id actionId, QWidget *parent = nullptr) = 0;

    // The base keeps type, id, display name, origin and state.
    virtual void fromMap(const QVariantMap &map);
    virtual QVariantMap toMap() const;
    virtual Ptr clone() const = 0;

    static Core::Id typeFromMap(const QVariantMap &map);
    static Core::Id idFromMap(const QVariantMap &map);

protected:
    IDevice();
    IDevice(Core::Id type, Origin origin, Core::Id id = Core::Id());
    IDevice(const IDevice &other);

private:
    IDevice &operator=(const IDevice &) = delete;

    IDevicePrivate *d;
};

} // namespace Buildora
