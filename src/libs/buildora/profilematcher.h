#pragma once

#include "buildora_global.h"

namespace Buildora {

class Profile;

// Picks profiles for ProfileManager::find().
class BUILDORA_EXPORT ProfileMatcher
{
public:
    virtual ~ProfileMatcher();
    virtual bool matches(const Profile *profile) const = 0;
};

} // namespace Buildora
