#include "buildmanager.h"

#include "buildstep.h"
#include "buildsteplist.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent>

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
    QString currentDisplayName;
    bool building = false;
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
    const QList<BuildStep *> steps = list->steps();
    for (BuildStep *step : steps) {
        if (!step->init())
            return false;
    }
    for (BuildStep *step : steps)
        d->queue.append({ step, displayName });
    startIfIdle();
    return true;
}

bool BuildManager::appendStep(BuildStep *step, const QString &displayName)
{
    if (!step || !step->init())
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
    d->building = false;
    d->currentDisplayName.clear();
    emit buildFinished(false);
}

} // namespace Buildora
