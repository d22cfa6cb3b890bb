#include "buildsteplist.h"

#include "buildstep.h"

#include <utils/qtcassert.h>

namespace Buildora {

BuildStepList::BuildStepList(QObject *parent, Target *target, Core::Id id)
    : QObject(parent)
    , m_target(target)
    , m_id(id)
{
}

BuildStepList::~BuildStepList()
{
    qDeleteAll(m_steps);
}

bool BuildStepList::contains(Core::Id stepId) const
{
    for (BuildStep *step : m_steps) {
        if (step->id() == stepId)
            return true;
    }
    return false;
}

void BuildStepList::insertStep(int position, BuildStep *step)
{
    QTC_ASSERT(step, return);
    step->setParent(this);
    m_steps.insert(qBound(0, position, m_steps.size()), step);
}

} // namespace Buildora
