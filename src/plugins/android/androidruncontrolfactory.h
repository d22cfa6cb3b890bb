/*
 * Declares the factory that decides whether a run configuration can be run on Android in a given
 * mode and makes the matching run control, for a normal run or for debugging.
 */
#pragma once

#include <buildora/iruncontrolfactory.h>

namespace Android {
namespace Internal {

class AndroidRunControlFactory : public Buildora::IRunControlFactory
{
    Q_OBJECT

public:
    explicit AndroidRunControlFactory(QObject *parent = nullptr);

    bool canRun(
        Buildora::RunConfiguration *runConfiguration, Buildora::RunMode mode) const override;
    Buildora::RunControl *create(Buildora::RunConfiguration *runConfiguration,
        Buildora::RunMode mode, QString *errorMessage = nullptr) override;
    QString displayName() const override;
};

} // namespace Internal
} // namespace Android
