#pragma once

#include "buildora_global.h"

#include <QObject>

namespace Buildora {

class BuildManagerPrivate;
class BuildStepList;

// Runs step lists: every step's init() on the GUI thread, then their run() one after the other
// on a worker thread, stopping at the first that fails. One build at a time.
class BUILDORA_EXPORT BuildManager : public QObject
{
    Q_OBJECT

public:
    static BuildManager *instance();
    ~BuildManager() override;

    bool isBuilding() const;
    // false when a build runs already or a step's init() fails; buildFinished() follows only
    // a true answer.
    bool buildList(BuildStepList *list);

signals:
    void buildFinished(bool success);

private:
    BuildManager();

    BuildManagerPrivate *d;
};

} // namespace Buildora
