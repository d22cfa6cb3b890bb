#include "buildmanager.h"

#include "buildstep.h"
#include "buildsteplist.h"

#include <QFutureWatcher>
#include <QtConcurrent>

#include <memory>

namespace Buildora {

class BuildManagerPrivate
{
public:
    QFutureWatcher<bool> watcher;
    bool building = false;
};

BuildManager::BuildManager()
    : d(new BuildManagerPrivate)
{
    connect(&d->watcher, &QFutureWatcher<bool>::finished, this, [this] {
        d->building = false;
        emit buildFinished(d->watcher.future().result());
    });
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

bool BuildManager::buildList(BuildStepList *list)
{
    if (!list || d->building)
        return false;
    const QList<BuildStep *> steps = list->steps();
    for (BuildStep *step : steps) {
        if (!step->init())
            return false;
    }
    // run() touches only what init() copied into the step; whoever deletes the steps waits for
    // buildFinished() first.
    d->building = true;
    d->watcher.setFuture(QtConcurrent::run([steps] {
        for (BuildStep *step : steps) {
            QFutureInterface<bool> fi;
            fi.reportStarted();
            step->run(fi);
            fi.reportFinished();
            if (fi.future().resultCount() == 0 || !fi.future().result())
                return false;
        }
        return true;
    }));
    return true;
}

} // namespace Buildora
