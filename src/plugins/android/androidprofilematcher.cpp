/*
 * Compares a candidate profile with a prepared one, setting by setting, and reads both afresh on
 * each call to matches.
 */
#include "androidprofilematcher.h"

#include <buildora/profile.h>
#include <buildora/profileinformation.h>
#include <versiona/qtprofileinformation.h>

namespace Android {
namespace Internal {

using namespace Buildora;

// Only the pointer is stored, so the prepared profile has to outlive the matcher.
AndroidProfileMatcher::AndroidProfileMatcher(const Profile *prepared)
    : m_prepared(prepared)
{
}

AndroidProfileMatcher::~AndroidProfileMatcher() = default;

bool AndroidProfileMatcher::matches(const Profile *candidate) const
{
    // A missing profile on either side matches nothing, not even another missing one.
    if (!m_prepared || !candidate)
        return false;
    // All five settings have to agree: a candidate that differs only in its debugger command is
    // refused.
    return DeviceTypeProfileInformation::deviceTypeId(candidate)
        == DeviceTypeProfileInformation::deviceTypeId(m_prepared)
        && DeviceProfileInformation::deviceId(candidate)
        == DeviceProfileInformation::deviceId(m_prepared)
        && Versiona::QtProfileInformation::qtVersion(candidate)
        == Versiona::QtProfileInformation::qtVersion(m_prepared)
        && ToolChainProfileInformation::toolChain(candidate)
        == ToolChainProfileInformation::toolChain(m_prepared)
        && DebuggerProfileInformation::debuggerCommand(candidate)
        == DebuggerProfileInformation::debuggerCommand(m_prepared);
}

} // namespace Internal
} // namespace Android
