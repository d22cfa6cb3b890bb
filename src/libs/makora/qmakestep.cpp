#include "qmakestep.h"

namespace Makora {

QMakeStep::QMakeStep(Buildora::BuildStepList *parent, Core::Id id)
    : AbstractProcessStep(parent, id)
{
    setDisplayName(tr("qmake"));
}

QMakeStep::~QMakeStep() = default;

bool QMakeStep::init()
{
    emit addOutput(tr("Running qmake is not supported yet."), ErrorMessageOutput);
    return false;
}

Buildora::BuildStepConfigWidget *QMakeStep::createConfigWidget()
{
    return nullptr;
}

} // namespace Makora
