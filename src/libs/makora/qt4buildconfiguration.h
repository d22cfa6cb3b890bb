#pragma once

#include "makora_global.h"

#include <buildora/buildconfiguration.h>

namespace Makora {

class QMakeStep;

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

private:
    QmakeBuildConfigs m_qmakeBuildConfiguration = DebugBuild;
};

} // namespace Makora

Q_DECLARE_OPERATORS_FOR_FLAGS(Makora::Qt4BuildConfiguration::QmakeBuildConfigs)
