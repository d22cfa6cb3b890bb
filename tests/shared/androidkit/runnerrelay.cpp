/*
 * Connects the runner's two signals by name, so no plugin header is needed, queued into the
 * relay's thread.
 */
#include "runnerrelay.h"

namespace TestKit {

RunnerRelay::RunnerRelay(QObject *runner)
{
    connect(runner, SIGNAL(remoteProcessStarted(int, int)), this, SIGNAL(started(int, int)),
        Qt::QueuedConnection);
    connect(runner, SIGNAL(remoteProcessFinished(QString)), this, SIGNAL(finished(QString)),
        Qt::QueuedConnection);
}

} // namespace TestKit
