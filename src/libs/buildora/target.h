#pragma once

#include "buildora_global.h"

#include <QList>
#include <QObject>

namespace Buildora {

class BuildConfiguration;
class DeployConfiguration;
class Profile;
class Project;
class RunConfiguration;

// A project built with one profile. The profile is not owned (the ProfileManager owns it) and
// may be null.
class BUILDORA_EXPORT Target : public QObject
{
    Q_OBJECT

public:
    Target(Project *project, Profile *profile);
    ~Target() override;

    Project *project() const { return m_project; }
    Profile *profile() const { return m_profile; }

    // Takes ownership; the first one added becomes the active one.
    void addBuildConfiguration(BuildConfiguration *configuration);
    QList<BuildConfiguration *> buildConfigurations() const { return m_buildConfigurations; }
    BuildConfiguration *activeBuildConfiguration() const { return m_activeBuildConfiguration; }
    void setActiveBuildConfiguration(BuildConfiguration *configuration);

    // The same for deploy and run configurations.
    void addDeployConfiguration(DeployConfiguration *configuration);
    QList<DeployConfiguration *> deployConfigurations() const { return m_deployConfigurations; }
    DeployConfiguration *activeDeployConfiguration() const { return m_activeDeployConfiguration; }
    void addRunConfiguration(RunConfiguration *configuration);
    QList<RunConfiguration *> runConfigurations() const { return m_runConfigurations; }
    RunConfiguration *activeRunConfiguration() const { return m_activeRunConfiguration; }

private:
    QList<DeployConfiguration *> m_deployConfigurations;
    DeployConfiguration *m_activeDeployConfiguration = nullptr;
    QList<RunConfiguration *> m_runConfigurations;
    RunConfiguration *m_activeRunConfiguration = nullptr;
    QList<BuildConfiguration *> m_buildConfigurations;
    BuildConfiguration *m_activeBuildConfiguration = nullptr;
    Project *m_project;
    Profile *m_profile;
};

} // namespace Buildora
