#pragma once

#include "buildora_global.h"

#include <core/id.h>

#include <QList>
#include <QObject>

namespace Buildora {

class BuildStep;
class Target;

// The ordered steps of a build, a clean or a deployment ("Buildora.BuildSteps.Build",
// "Buildora.BuildSteps.Clean", "Buildora.BuildSteps.Deploy"). Owns its steps; its parent is the
// build or deploy configuration.
class BUILDORA_EXPORT BuildStepList : public QObject
{
    Q_OBJECT

public:
    BuildStepList(QObject *parent, Target *target, Core::Id id);
    ~BuildStepList() override;

    Core::Id id() const { return m_id; }
    Target *target() const { return m_target; }
    QList<BuildStep *> steps() const { return m_steps; }
    bool contains(Core::Id stepId) const;
    // Takes ownership; the position is clamped to the list.
    void insertStep(int position, BuildStep *step);
    void appendStep(BuildStep *step) { insertStep(m_steps.size(), step); }

private:
    Target *m_target;
    Core::Id m_id;
    QList<BuildStep *> m_steps;
};

} // namespace Buildora
