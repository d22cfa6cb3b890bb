#pragma once

#include "buildora_global.h"

#include <core/id.h>

#include <QCoreApplication>

namespace Buildora {

class BuildManager;
class Project;

// What the project library tells of the IDE's session: the project the user selected, the
// build manager and the names of the step lists.
class BUILDORA_EXPORT BuildoraPlugin
{
    Q_DECLARE_TR_FUNCTIONS(Buildora::BuildoraPlugin)

public:
    static BuildoraPlugin *instance();

    // The selected project, or null. A deleted project is never returned.
    static Project *currentProject();
    static void setCurrentProject(Project *project);

    BuildManager *buildManager() const;
    // What the steps of a list with that id are shown as ("Build", "Clean", "Deploy").
    QString displayNameForStepId(Core::Id stepId) const;

private:
    BuildoraPlugin() = default;
};

} // namespace Buildora
