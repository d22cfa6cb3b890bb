#include "target.h"

namespace Buildora {

Target::Target(Project *project, Profile *profile)
    : m_project(project)
    , m_profile(profile)
{
}

Target::~Target() = default;

} // namespace Buildora
