/*
 * Stores the basic properties of a device in a private object and converts them to and from a map.
 * Subclasses with more to save can extend toMap() and fromMap(). A copy gets its own private
 * object, so it and its source change independently afterwards.
 */
#include "idevice.h"

namespace Buildora {

// Keys of the saved map, used for both reading and writing; after a rename, the old entry would
// look missing.
static const char displayNameKey[] = "Name";
static const char typeKey[] = "OsType";
static const char idKey[] = "InternalId";
static const char originKey[] = "Origin";
static const char stateKey[] = "DeviceState";

class IDevicePrivate
{
public:
    QString displayName;
    Core::Id type;
    Core::Id id;
    IDevice::Origin origin = IDevice::ManuallyAdded;
    IDevice::DeviceState deviceState = IDevice::DeviceStateUnknown;
};

IDevice::IDevice()
    : d(new IDevicePrivate)
{
}

IDevice::IDevice(Core::Id type, Origin origin, Core::Id id)
    : d(new IDevicePrivate)
{
    d->type = type;
    d->origin = origin;
    d->id = id;
}

// The id is copied along with the rest, so a clone made through this constructor starts with the
// same id as its source.
IDevice::IDevice(const IDevice &other)
    : d(new IDevicePrivate(*other.d))
{
}

IDevice::~IDevice()
{
    delete d;
}

QString IDevice::displayName() const
{
    return d->displayName;
}

void IDevice::setDisplayName(const QString &name)
{
    d->displayName = name;
}

Core::Id IDevice::type() const
{
    return d->type;
}

Core::Id IDevice::id() const
{
    return d->id;
}

IDevice::Origin IDevice::origin() const
{
    return d->origin;
}

IDevice::DeviceState IDevice::deviceState() const
{
    return d->deviceState;
}

void IDevice::setDeviceState(DeviceState state)
{
    d->deviceState = state;
}

Core::Id IDevice::typeFromMap(const QVariantMap &map)
{
    const QString name = map.value(QLatin1String(typeKey)).toString();
    // A missing key reads as an empty string, which gives the default Id.
    return name.isEmpty() ? Core::Id() : Core::Id(name);
}

Core::Id IDevice::idFromMap(const QVariantMap &map)
{
    const QString name = map.value(QLatin1String(idKey)).toString();
    return name.isEmpty() ? Core::Id() : Core::Id(name);
}

void IDevice::fromMap(const QVariantMap &map)
{
    d->type = typeFromMap(map);
    d->id = idFromMap(map);
    d->displayName = map.value(QLatin1String(displayNameKey)).toString();
    // Origin and state are saved as numbers, so the enum values must stay stable: a stored 1 reads
    // back as AutoDetected here and as DeviceConnected below. Maps without these entries give
    // ManuallyAdded and DeviceStateUnknown.
    d->origin = Origin(map.value(QLatin1String(originKey), int(ManuallyAdded)).toInt());
    d->deviceState
        = DeviceState(map.value(QLatin1String(stateKey), int(DeviceStateUnknown)).toInt());
}

QVariantMap IDevice::toMap() const
{
    QVariantMap map;
    map.insert(QLatin1String(displayNameKey), d->displayName);
    map.insert(QLatin1String(typeKey), d->type.toString());
    map.insert(QLatin1String(idKey), d->id.toString());
    map.insert(QLatin1String(originKey), int(d->origin));
    map.insert(QLatin1String(stateKey), int(d->deviceState));
    return map;
}

} // namespace Buildora
