#pragma once

#include "makora_global.h"

#include <buildora/buildconfiguration.h>

namespace Makora {

class QMakeStep;
class Qt4ProFileNode;

// The build configuration of a qmake project.
class MAKORA_EXPORT Qt4BuildConfiguration : public Buildora::BuildConfiguration
{
    Q_OBJECT

public:
    enum QmakeBuildConfig { NoBuild = 1, DebugBuild = 2, BuildAll = 8 };
    Q_DECLARE_FLAGS(QmakeBuildConfigs, QmakeBuildConfig)

    explicit Qt4BuildConfiguration(Buildora::Target *target);
    ~Qt4BuildConfiguration() override;

    QmakeBuildConfigs qmakeBuildConfiguration() const { return m_qmakeBuildConfiguration; }
    void setQmakeBuildConfiguration(QmakeBuildConfigs config) { m_qmakeBuildConfiguration = config; }

    // The qmake step of the build steps, or null.
    QMakeStep *qmakeStep() const;
    // Builds only that sub-project; null builds the whole project.
    void setSubNodeBuild(Qt4ProFileNode *node) { m_subNodeBuild = node; }
    Qt4ProFileNode *subNodeBuild() const { return m_subNodeBuild; }

private:
    Qt4ProFileNode *m_subNodeBuild = nullptr;
    QmakeBuildConfigs m_qmakeBuildConfiguration = DebugBuild;
};

} // namespace Makora

Q_DECLARE_OPERATORS_FOR_FLAGS(Makora::Qt4BuildConfiguration::QmakeBuildConfigs)
