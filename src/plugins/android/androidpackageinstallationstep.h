#pragma once

#include <makora/makestep.h>

namespace Android {
namespace Internal {

// Installs what the build made into the project's Android directory: make with
// INSTALL_ROOT="<Android directory>" install.
class AndroidPackageInstallationStep : public Makora::MakeStep
{
    Q_OBJECT

public:
    explicit AndroidPackageInstallationStep(Buildora::BuildStepList *bsl);
    AndroidPackageInstallationStep(
        Buildora::BuildStepList *bc, AndroidPackageInstallationStep *other);
    ~AndroidPackageInstallationStep() override;

    static Core::Id stepId();

    // Replaces the make arguments, also saved or typed ones, with the install into the Android
    // directory of this moment.
    bool init() override;
};

} // namespace Internal
} // namespace Android
