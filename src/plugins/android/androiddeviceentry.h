#pragma once

#include <QString>

namespace Android {
namespace Internal {

// One attached device or one Android virtual device (AVD).
class AndroidDeviceEntry
{
public:
    // For a device the serial that adb prints, for an AVD its name.
    QString serial;
    // Empty for a device; for an AVD the value of its "ABI:" line.
    QString cpuAbi;
    // The device's reported API level or the level of the AVD's target; -1 when unknown.
    int apiLevel = -1;
    // What adb tells about a device after its serial ("device", "offline", "unauthorized",
    // "no permissions ..."); empty for AVDs and for listings without a state.
    QString state;

    // A device that can be deployed to.
    bool isReady() const;
    // Why a device that is not ready cannot be used, in words for the user; empty when ready.
    QString stateDescription() const;
};

} // namespace Internal
} // namespace Android
