#pragma once

#include "buildora_global.h"

#include <core/id.h>

#include <QList>
#include <QObject>
#include <QVariantMap>

namespace Buildora {

class BuildStepList;
class Target;

// How a target is deployed: one step list, "Buildora.BuildSteps.Deploy". The target owns its
// deploy configurations.
class BUILDORA_EXPORT DeployConfiguration : public QObject
{
    Q_OBJECT

public:
    ~DeployConfiguration() override;

    Core::Id id() const { return m_id; }
    Target *target() const { return m_target; }
    QString displayName() const { return m_displayName; }
    void setDisplayName(const QString &name) { m_displayName = name; }
    BuildStepList *stepList() const { return m_stepList; }

    // Id, display name and the steps; restoring asks the pooled step factories, and false stops
    // the restore when a step cannot be restored.
    virtual QVariantMap toMap() const;
    virtual bool fromMap(const QVariantMap &map);
    static Core::Id idFromMap(const QVariantMap &map);

protected:
    DeployConfiguration(Target *target, Core::Id id);
    // A copy whose steps are cloned by the pooled step factories; steps no factory clones are
    // left out.
    DeployConfiguration(Target *target, DeployConfiguration *source);

private:
    Target *m_target;
    Core::Id m_id;
    QString m_displayName;
    BuildStepList *m_stepList;
};

} // namespace Buildora
