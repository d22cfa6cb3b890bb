#pragma once

#include "makora_global.h"

#include <buildora/abstractprocessstep.h>

namespace Makora {

// Runs make in the build directory, with the make program and the environment of the profile's
// tool chain.
class MAKORA_EXPORT MakeStep : public Buildora::AbstractProcessStep
{
    Q_OBJECT

public:
    MakeStep(Buildora::BuildStepList *parent, Core::Id id);
    MakeStep(Buildora::BuildStepList *parent, MakeStep *source);
    ~MakeStep() override;

    QString userArguments() const { return m_userArguments; }
    // Extra arguments for make, split as a shell would ("install INSTALL_ROOT=\"/a b\"").
    void setUserArguments(const QString &arguments) { m_userArguments = arguments; }

    // Finds the build configuration, the tool chain and its make program; false with an error
    // message on the step's output when one is missing.
    bool init() override;
    Buildora::BuildStepConfigWidget *createConfigWidget() override;

    bool fromMap(const QVariantMap &map) override;
    QVariantMap toMap() const override;

private:
    QString m_userArguments;
};

} // namespace Makora
