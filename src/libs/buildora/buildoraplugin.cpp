#include "buildoraplugin.h"

#include "project.h"

#include <QPointer>

namespace Buildora {

// GUI thread only.
static QPointer<Project> s_currentProject;

Project *BuildoraPlugin::currentProject()
{
    return s_currentProject.data();
}

void BuildoraPlugin::setCurrentProject(Project *project)
{
    s_currentProject = project;
}

} // namespace Buildora
