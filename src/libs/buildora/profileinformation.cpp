/*
 * Translates between the strings a profile stores and the typed values callers use. Each class has
 * one fixed key, returned by its id(), which its reader and setter share. Devices and tool chains
 * are stored by id and looked up in their managers on each read, so the profile holds no pointer
 * to them. A null profile is accepted throughout, and the setters ignore it.
 */
#include "profileinformation.h"

#include "devicemanager.h"
#include "profile.h"
#include "toolchain.h"
#include "toolchainmanager.h"

namespace Buildora {

Core::Id DeviceTypeProfileInformation::id()
{
    return Core::Id("Buildora.Profile.DeviceType");
}

Core::Id DeviceTypeProfileInformation::deviceTypeId(const Profile *profile)
{
    if (!profile)
        return Core::Id();
    const QString name = profile->value(id()).toString();
    // An unset or empty entry gives the default Id.
    return name.isEmpty() ? Core::Id() : Core::Id(name);
}

void DeviceTypeProfileInformation::setDeviceTypeId(Profile *profile, Core::Id type)
{
    if (profile)
        profile->setValue(id(), type.toString());
}

Core::Id DeviceProfileInformation::id()
{
    return Core::Id("Buildora.Profile.Device");
}

Core::Id DeviceProfileInformation::deviceId(const Profile *profile)
{
    if (!profile)
        return Core::Id();
    const QString name = profile->value(id()).toString();
    return name.isEmpty() ? Core::Id() : Core::Id(name);
}

IDevice::ConstPtr DeviceProfileInformation::device(const Profile *profile)
{
    // No null check is needed here: deviceId() turns a null profile into the default Id, and the
    // search runs with that.
    return DeviceManager::instance()->find(deviceId(profile));
}

void DeviceProfileInformation::setDeviceId(Profile *profile, Core::Id deviceId)
{
    if (profile)
        profile->setValue(id(), deviceId.toString());
}

Core::Id ToolChainProfileInformation::id()
{
    return Core::Id("Buildora.Profile.ToolChain");
}

ToolChain *ToolChainProfileInformation::toolChain(const Profile *profile)
{
    if (!profile)
        return nullptr;
    return ToolChainManager::instance()->findToolChain(profile->value(id()).toString());
}

void ToolChainProfileInformation::setToolChain(Profile *profile, ToolChain *toolChain)
{
    // A null tool chain is stored as an empty string. The key stays in the profile, so hasValue()
    // still gives true for it.
    if (profile)
        profile->setValue(id(), toolChain ? toolChain->id() : QString());
}

Core::Id SysRootProfileInformation::id()
{
    return Core::Id("Buildora.Profile.SysRoot");
}

Utils::FileName SysRootProfileInformation::sysRoot(const Profile *profile)
{
    return profile ? Utils::FileName::fromString(profile->value(id()).toString())
                   : Utils::FileName();
}

void SysRootProfileInformation::setSysRoot(Profile *profile, const Utils::FileName &sysRoot)
{
    if (profile)
        profile->setValue(id(), sysRoot.toString());
}

Core::Id DebuggerProfileInformation::id()
{
    // Unlike the other keys, this one has no "Buildora.Profile." prefix; the debugger command is
    // found only under this exact id.
    return Core::Id("Debugger.Information");
}

Utils::FileName DebuggerProfileInformation::debuggerCommand(const Profile *profile)
{
    return profile ? Utils::FileName::fromString(profile->value(id()).toString())
                   : Utils::FileName();
}

void DebuggerProfileInformation::setDebuggerCommand(Profile *profile, const Utils::FileName &command)
{
    if (profile)
        profile->setValue(id(), command.toString());
}

} // namespace Buildora
