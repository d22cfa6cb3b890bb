#pragma once

#include "buildora_global.h"
#include "runcontrol.h"

#include <QObject>

namespace Buildora {

class RunConfiguration;

// Makes the run controls of some run configurations. Factories live in the object pool; ask
// canRun() before create().
class BUILDORA_EXPORT IRunControlFactory : public QObject
{
    Q_OBJECT

public:
    explicit IRunControlFactory(QObject *parent = nullptr);
    ~IRunControlFactory() override;

    virtual bool canRun(RunConfiguration *runConfiguration, RunMode mode) const = 0;
    // The caller owns the run control; null with the reason in errorMessage.
    virtual RunControl *create(RunConfiguration *runConfiguration, RunMode mode,
        QString *errorMessage = nullptr)
        = 0;
    virtual QString displayName() const = 0;
};

} // namespace Buildora
