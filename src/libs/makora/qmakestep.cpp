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
    // Refused, so not queued: whoever asked for qmake hears that it did not run, in the step's
    // output and as a task. The forced flag stays for a build that runs qmake.
    const QString message = tr("qmake was not run: running qmake is not supported yet.");
    emit addOutput(message, ErrorMessageOutput);
    emit addTask(Buildora::Task(
        Buildora::Task::Warning, message, QString(), -1, Core::Id("Task.Category.Buildsystem")));
    return false;
}

Buildora::BuildStepConfigWidget *QMakeStep::createConfigWidget()
{
    return nullptr;
}

} // namespace Makora
