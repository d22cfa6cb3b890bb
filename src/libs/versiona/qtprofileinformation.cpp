#include "qtprofileinformation.h"

#include "baseqtversion.h"
#include "qtversionmanager.h"

#include <buildora/profile.h>

namespace Versiona {

Core::Id QtProfileInformation::id()
{
    return Core::Id("Versiona.Profile.QtVersion");
}

BaseQtVersion *QtProfileInformation::qtVersion(const Buildora::Profile *profile)
{
    if (!profile)
        return nullptr;
    bool ok = false;
    const int versionId = profile->value(id(), -1).toInt(&ok);
    return ok && versionId >= 0 ? QtVersionManager::instance()->version(versionId) : nullptr;
}

void QtProfileInformation::setQtVersion(Buildora::Profile *profile, const BaseQtVersion *version)
{
    if (profile)
        profile->setValue(id(), version ? version->uniqueId() : -1);
}

} // namespace Versiona
