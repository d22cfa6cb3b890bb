#include "buildmanager.h"

#include "buildstep.h"
#include "buildsteplist.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent>

#include <algorithm>
#include <memory>

namespace Buildora {

namespace {

struct QueuedStep
{
    QPointer<BuildStep> step;
    QString displayName;
};

} // namespace

// GUI thread only; the worker touches just the step it runs.
class BuildManagerPrivate
{
public:
    QFutureWatcher<bool> watcher;
    QList<QueuedStep> queue;
    // The step whose run() is under way on the worker, compared by address only.
    BuildStep *running = nullptr;
    QString currentDisplayName;
    bool building = false;

    // Queued, or running: init() must not touch it again before its run() is over.
    bool isQueuedOrRunning(const BuildStep *step) const
    {
        if (step == running)
            return true;
        return std::any_of(queue.cbegin(), queue.cend(),
            [step](const QueuedStep &queued) { return queued.step == step; });
    }
};

BuildManager::BuildManager()
    : d(new BuildManagerPrivate)
{
    connect(&d->watcher, &QFutureWatcher<bool>::finished, this, &BuildManager::stepFinished);
}

BuildManager::~BuildManager()
{
    d->watcher.waitForFinished();
    delete d;
}

BuildManager *BuildManager::instance()
{
    static std::unique_ptr<BuildManager> s_instance(new BuildManager);
    return s_instance.get();
}

bool BuildManager::isBuilding() const
{
    return d->building;
}

QString BuildManager::currentDisplayName() const
{
    return d->currentDisplayName;
}

bool BuildManager::buildList(BuildStepList *list, const QString &displayName)
{
    if (!list)
        return false;
    QList<BuildStep *> steps;
    for (BuildStep *step : list->steps()) {
        if (!d->isQueuedOrRunning(step))
            steps.append(step);
    }
    for (BuildStep *step : qAsConst(steps)) {
        if (!step->init())
            return false;
    }
    for (BuildStep *step : qAsConst(steps))
        d->queue.append({ step, displayName });
    startIfIdle();
    return true;
}

bool BuildManager::appendStep(BuildStep *step, const QString &displayName)
{
    if (!step)
        return false;
    if (d->isQueuedOrRunning(step))
        return true;
    if (!step->init())
        return false;
    d->queue.append({ step, displayName });
    startIfIdle();
    return true;
}

void BuildManager::startIfIdle()
{
    if (d->building)
        return;
    // Started from the event loop, as a build always was: the caller connects to
    // buildFinished() after a true answer, even for an empty list.
    d->building = true;
    QMetaObject::invokeMethod(this, &BuildManager::startNextStep, Qt::QueuedConnection);
}

void BuildManager::startNextStep()
{
    // A queued step that was deleted meanwhile is passed over.
    while (!d->queue.isEmpty() && !d->queue.first().step)
        d->queue.removeFirst();
    d->running = nullptr;
    if (d->queue.isEmpty()) {
        d->building = false;
        d->currentDisplayName.clear();
        emit buildFinished(true);
        return;
    }
    const QueuedStep next = d->queue.takeFirst();
    d->currentDisplayName = next.displayName;
    // run() touches only what init() copied into the step.
    BuildStep *step = next.step;
    d->running = step;
    d->watcher.setFuture(QtConcurrent::run([step] {
        QFutureInterface<bool> fi;
        fi.reportStarted();
        step->run(fi);
        fi.reportFinished();
        return fi.future().resultCount() > 0 && fi.future().result();
    }));
}

void BuildManager::stepFinished()
{
    if (d->watcher.future().result()) {
        startNextStep();
        return;
    }
    d->queue.clear();
    d->running = nullptr;
    d->building = false;
    d->currentDisplayName.clear();
    emit buildFinished(false);
}

} // namespace Buildora
