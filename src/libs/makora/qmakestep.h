#pragma once

#include "makora_global.h"

#include <buildora/abstractprocessstep.h>

namespace Makora {

// Runs qmake for the build configuration's project. Not run by builds yet: only the "forced"
// flag, which makes the next build run qmake, is kept.
class MAKORA_EXPORT QMakeStep : public Buildora::AbstractProcessStep
{
    Q_OBJECT

public:
    QMakeStep(Buildora::BuildStepList *parent, Core::Id id);
    ~QMakeStep() override;

    bool forced() const { return m_forced; }
    void setForced(bool forced) { m_forced = forced; }

    // Always false, after telling so in the step's output and with a warning task.
    bool init() override;
    Buildora::BuildStepConfigWidget *createConfigWidget() override;

private:
    bool m_forced = false;
};

} // namespace Makora
