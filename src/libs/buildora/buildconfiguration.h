#pragma once

#include "buildora_global.h"

#include <core/id.h>
#include <utils/environment.h>

#include <QObject>

namespace Buildora {

class BuildStepList;
class Target;

// How a target is built: the build directory, the environment and the build and clean step
// lists. The target owns its build configurations.
class BUILDORA_EXPORT BuildConfiguration : public QObject
{
    Q_OBJECT

public:
    BuildConfiguration(Target *target, Core::Id id);
    ~BuildConfiguration() override;

    Core::Id id() const { return m_id; }
    Target *target() const { return m_target; }
    QString buildDirectory() const { return m_buildDirectory; }
    void setBuildDirectory(const QString &directory) { m_buildDirectory = directory; }

    // The system environment (an empty one when the system's is not used) with what the
    // profile's tool chain adds.
    virtual Utils::Environment environment() const;
    bool useSystemEnvironment() const { return m_useSystemEnvironment; }
    void setUseSystemEnvironment(bool use);

    BuildStepList *buildSteps() const { return m_buildSteps; }
    BuildStepList *cleanSteps() const { return m_cleanSteps; }
    // The list with that id ("Buildora.BuildSteps.Build", "Buildora.BuildSteps.Clean"), or null.
    BuildStepList *stepList(Core::Id id) const;

signals:
    // The environment() may have changed: whoever copied it takes it again.
    void environmentChanged();

private:
    Target *m_target;
    Core::Id m_id;
    QString m_buildDirectory;
    BuildStepList *m_buildSteps;
    BuildStepList *m_cleanSteps;
    bool m_useSystemEnvironment = true;
};

} // namespace Buildora
