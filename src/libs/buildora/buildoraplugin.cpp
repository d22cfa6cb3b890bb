#include "buildoraplugin.h"

#include "buildmanager.h"
#include "project.h"

#include <QPointer>

namespace Buildora {

// GUI thread only.
static QPointer<Project> s_currentProject;

BuildoraPlugin *BuildoraPlugin::instance()
{
    static BuildoraPlugin s_instance;
    return &s_instance;
}

Project *BuildoraPlugin::currentProject()
{
    return s_currentProject.data();
}

void BuildoraPlugin::setCurrentProject(Project *project)
{
    s_currentProject = project;
}

BuildManager *BuildoraPlugin::buildManager() const
{
    return BuildManager::instance();
}

QString BuildoraPlugin::displayNameForStepId(Core::Id stepId) const
{
    if (stepId == Core::Id("Buildora.BuildSteps.Clean"))
        return tr("Clean");
    if (stepId == Core::Id("Buildora.BuildSteps.Deploy"))
        return tr("Deploy");
    return tr("Build");
}

} // namespace Buildora
