#pragma once

#include "buildora_global.h"

namespace Buildora {

class Project;

// What the project library tells of the IDE's session: the project the user selected.
class BUILDORA_EXPORT BuildoraPlugin
{
public:
    // The selected project, or null. A deleted project is never returned.
    static Project *currentProject();
    static void setCurrentProject(Project *project);
};

} // namespace Buildora
