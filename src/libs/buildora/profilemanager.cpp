/*
 * Owns the registered profiles, kept in registration order, and announces additions and removals.
 * Registration refuses a pointer or id that is already in the list, and a matcher search gives the
 * earliest registered match. Profiles still registered at destruction are deleted without
 * profileRemoved() being emitted.
 */
#include "profilemanager.h"

#include "profile.h"
#include "profilematcher.h"

#include <utils/qtcassert.h>

#include <memory>

namespace Buildora {

ProfileMatcher::~ProfileMatcher() = default;

class ProfileManagerPrivate
{
public:
    QList<Profile *> profiles;
};

ProfileManager::ProfileManager()
    : d(new ProfileManagerPrivate)
{
}

ProfileManager::~ProfileManager()
{
    qDeleteAll(d->profiles);
    delete d;
}

ProfileManager *ProfileManager::instance()
{
    static std::unique_ptr<ProfileManager> s_instance(new ProfileManager);
    return s_instance.get();
}

QList<Profile *> ProfileManager::profiles() const
{
    // The list is a copy, but its pointers still belong to the manager and dangle once their
    // profile is deregistered.
    return d->profiles;
}

Profile *ProfileManager::find(Core::Id id) const
{
    for (Profile *p : d->profiles) {
        if (p->id() == id)
            return p;
    }
    return nullptr;
}

Profile *ProfileManager::find(const ProfileMatcher &matcher) const
{
    for (Profile *p : d->profiles) {
        if (matcher.matches(p))
            return p;
    }
    return nullptr;
}

bool ProfileManager::registerProfile(Profile *profile)
{
    QTC_ASSERT(profile, return false);
    if (d->profiles.contains(profile) || find(profile->id()))
        return false;
    d->profiles.append(profile);
    emit profileAdded(profile);
    return true;
}

void ProfileManager::deregisterProfile(Profile *profile)
{
    // removeOne() doubles as the ownership check: a profile that is not registered is neither
    // announced nor deleted.
    if (!profile || !d->profiles.removeOne(profile))
        return;
    emit profileRemoved(profile);
    delete profile;
}

} // namespace Buildora
