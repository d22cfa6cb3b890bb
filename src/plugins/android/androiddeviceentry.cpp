/*
 * Judges the state text kept with a device entry: one method decides whether the entry can be
 * used, the other words the reason when it cannot.
 */
#include "androiddeviceentry.h"

#include <QCoreApplication>

namespace Android {
namespace Internal {

static QString tr(const char *text)
{
    return QCoreApplication::translate("Android::Internal::AndroidConfigurations", text);
}

bool AndroidDeviceEntry::isReady() const
{
    // An empty state counts as ready, so an AVD passes here.
    return state.isEmpty() || state == QLatin1String("device");
}

QString AndroidDeviceEntry::stateDescription() const
{
    if (isReady())
        return QString();
    if (state == QLatin1String("unauthorized")) {
        return tr("The device %1 is not authorized for debugging: unlock it and allow USB "
                  "debugging from this computer.")
            .arg(serial);
    }
    if (state == QLatin1String("offline")) {
        return tr("The device %1 is offline: reconnect it or restart its debugging connection.")
            .arg(serial);
    }
    // Only the start is compared, as further words may follow in the state; the two tests above
    // need the whole text.
    if (state.startsWith(QLatin1String("no permissions"))) {
        return tr("The device %1 cannot be used: no permissions to access it. Check the USB "
                  "device permissions (udev rules) of this computer.")
            .arg(serial);
    }
    return tr("The device %1 is not ready (state \"%2\").").arg(serial, state);
}

} // namespace Internal
} // namespace Android
