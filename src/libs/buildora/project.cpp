#include "project.h"

#include "target.h"

#include <utils/qtcassert.h>

namespace Buildora {

class ProjectPrivate
{
public:
    QList<Target *> targets;
    Target *activeTarget = nullptr;
};

Project::Project()
    : d(new ProjectPrivate)
{
}

Project::~Project()
{
    qDeleteAll(d->targets);
    delete d;
}

QStringList Project::files() const
{
    return QStringList();
}

bool Project::supportsProfile(Profile *profile) const
{
    Q_UNUSED(profile)
    return true;
}

QList<Target *> Project::targets() const
{
    return d->targets;
}

void Project::addTarget(Target *target)
{
    QTC_ASSERT(target && !d->targets.contains(target), return);
    QTC_ASSERT(target->project() == this, return);
    d->targets.append(target);
    if (!d->activeTarget)
        setActiveTarget(target);
}

Target *Project::activeTarget() const
{
    return d->activeTarget;
}

void Project::setActiveTarget(Target *target)
{
    QTC_ASSERT(!target || d->targets.contains(target), return);
    if (d->activeTarget == target)
        return;
    d->activeTarget = target;
    emit activeTargetChanged(target);
}

} // namespace Buildora
