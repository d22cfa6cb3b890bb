#pragma once

#include "buildora_global.h"

#include <QObject>

namespace Buildora {

class Profile;
class Project;

// A project built with one profile. The profile is not owned (the ProfileManager owns it) and
// may be null.
class BUILDORA_EXPORT Target : public QObject
{
    Q_OBJECT

public:
    Target(Project *project, Profile *profile);
    ~Target() override;

    Project *project() const { return m_project; }
    Profile *profile() const { return m_profile; }

private:
    Project *m_project;
    Profile *m_profile;
};

} // namespace Buildora
