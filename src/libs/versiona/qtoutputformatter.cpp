#include "qtoutputformatter.h"

#include <buildora/project.h>

namespace Versiona {

QtOutputFormatter::QtOutputFormatter(Buildora::Project *project)
    : m_project(project)
{
}

QtOutputFormatter::~QtOutputFormatter() = default;

Buildora::Project *QtOutputFormatter::project() const
{
    return m_project.data();
}

} // namespace Versiona
