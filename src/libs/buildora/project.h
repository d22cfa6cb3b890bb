#pragma once

#include "buildora_global.h"

#include <QList>
#include <QObject>
#include <QStringList>

namespace Buildora {

class Profile;
class ProjectPrivate;
class Target;

// A project the IDE builds: its directory, its files and its targets, one per profile it is
// built with. The project owns its targets.
class BUILDORA_EXPORT Project : public QObject
{
    Q_OBJECT

public:
    ~Project() override;

    virtual QString displayName() const = 0;
    virtual QString projectDirectory() const = 0;
    virtual QStringList files() const;
    // Whether the project can be built with the profile.
    virtual bool supportsProfile(Profile *profile) const;

    QList<Target *> targets() const;
    // Takes ownership; the first target added becomes the active one.
    void addTarget(Target *target);
    Target *activeTarget() const;
    void setActiveTarget(Target *target);

signals:
    void activeTargetChanged(Buildora::Target *target);

protected:
    Project();

private:
    ProjectPrivate *d;
};

} // namespace Buildora
