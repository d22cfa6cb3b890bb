#pragma once

#include "versiona_global.h"

#include <utils/outputformatter.h>

#include <QPointer>

namespace Buildora {
class Project;
}

namespace Versiona {

// The output formatter of programs built with a Qt version, for the project they belong to.
class VERSIONA_EXPORT QtOutputFormatter : public Utils::OutputFormatter
{
    Q_OBJECT

public:
    explicit QtOutputFormatter(Buildora::Project *project);
    ~QtOutputFormatter() override;

    // Null once the project is gone.
    Buildora::Project *project() const;

private:
    QPointer<Buildora::Project> m_project;
};

} // namespace Versiona
