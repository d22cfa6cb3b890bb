#pragma once

#include "buildora_global.h"

#include <QObject>

namespace Buildora {

class BuildManagerPrivate;
class BuildStep;
class BuildStepList;

// Runs a queue of steps: each step's init() on the GUI thread when it is queued, then their
// run() one after the other on a worker thread, in the order they were queued. A step that
// fails drops the rest of the queue. Steps queued while a build runs wait behind it. A step
// that is queued or running already is not queued again, nor is its init() called: init()
// would change what the running step's run() reads on the worker.
class BUILDORA_EXPORT BuildManager : public QObject
{
    Q_OBJECT

public:
    static BuildManager *instance();
    ~BuildManager() override;

    bool isBuilding() const;
    // Queues every step of the list under the display name (what the steps are shown as, the
    // step list's kind), but those queued or running already. false, and nothing queued, when
    // a step's init() fails.
    bool buildList(BuildStepList *list, const QString &displayName = QString());
    // Queues one step after those queued before; false, and not queued, when its init() fails.
    // true, and nothing done, when the step is queued or running already.
    bool appendStep(BuildStep *step, const QString &displayName = QString());
    // The display name the running step was queued under; empty when nothing runs.
    QString currentDisplayName() const;

signals:
    // Once the queue has run empty, or at the first step that failed. Whoever deletes queued
    // steps waits for it first.
    void buildFinished(bool success);

private:
    BuildManager();
    void startIfIdle();
    void startNextStep();
    void stepFinished();

    BuildManagerPrivate *d;
};

} // namespace Buildora
