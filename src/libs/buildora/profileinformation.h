#pragma once

#include "buildora_global.h"
#include "idevice.h"

#include <utils/filename.h>

namespace Buildora {

class Profile;
class ToolChain;

// Readers and writers of the values a profile holds, one class per kind of value.

class BUILDORA_EXPORT DeviceTypeProfileInformation
{
public:
    static Core::Id id();
    static Core::Id deviceTypeId(const Profile *profile);
    static void setDeviceTypeId(Profile *profile, Core::Id type);
};

class BUILDORA_EXPORT DeviceProfileInformation
{
public:
    static Core::Id id();
    static Core::Id deviceId(const Profile *profile);
    // The device of the device manager with the profile's device id, or null.
    static IDevice::ConstPtr device(const Profile *profile);
    static void setDeviceId(Profile *profile, Core::Id deviceId);
};

class BUILDORA_EXPORT ToolChainProfileInformation
{
public:
    static Core::Id id();
    // The registered tool chain with the profile's tool chain id, or null.
    static ToolChain *toolChain(const Profile *profile);
    static void setToolChain(Profile *profile, ToolChain *toolChain);
};

class BUILDORA_EXPORT SysRootProfileInformation
{
public:
    static Core::Id id();
    static Utils::FileName sysRoot(const Profile *profile);
    static void setSysRoot(Profile *profile, const Utils::FileName &sysRoot);
};

class BUILDORA_EXPORT DebuggerProfileInformation
{
public:
    static Core::Id id();
    static Utils::FileName debuggerCommand(const Profile *profile);
    static void setDebuggerCommand(Profile *profile, const Utils::FileName &command);
};

} // namespace Buildora
