#pragma once

#include "buildora_global.h"

#include <core/id.h>

#include <QList>
#include <QObject>

namespace Buildora {

class Profile;
class ProfileManagerPrivate;
class ProfileMatcher;

// The registered profiles; it owns them. One manager per process, made on first use; used from
// the GUI thread only.
class BUILDORA_EXPORT ProfileManager : public QObject
{
    Q_OBJECT

public:
    static ProfileManager *instance();
    ~ProfileManager() override;

    QList<Profile *> profiles() const;
    Profile *find(Core::Id id) const;
    // The first registered profile the matcher accepts, or null.
    Profile *find(const ProfileMatcher &matcher) const;

    // Takes ownership; refuses (false, the profile stays the caller's) null and a profile that
    // is registered already.
    bool registerProfile(Profile *profile);
    // Removes and deletes a registered profile.
    void deregisterProfile(Profile *profile);

signals:
    void profileAdded(Buildora::Profile *profile);
    // Emitted before the profile is deleted.
    void profileRemoved(Buildora::Profile *profile);

private:
    ProfileManager();

    ProfileManagerPrivate *d;
};

} // namespace Buildora
