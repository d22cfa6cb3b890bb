#pragma once

#include "versiona_global.h"

#include <core/id.h>

namespace Buildora {
class Profile;
}

namespace Versiona {

class BaseQtVersion;

// The Qt version of a profile, kept as the version's unique id.
class VERSIONA_EXPORT QtProfileInformation
{
public:
    static Core::Id id();
    // The version of the QtVersionManager with the profile's id, or null.
    static BaseQtVersion *qtVersion(const Buildora::Profile *profile);
    static void setQtVersion(Buildora::Profile *profile, const BaseQtVersion *version);
};

} // namespace Versiona
