/*
 * Runs make's install for the target, with the arguments worked out in init on each run rather
 * than stored at construction.
 */
#include "androidpackageinstallationstep.h"

#include "androidmanager.h"

namespace Android {
namespace Internal {

AndroidPackageInstallationStep::AndroidPackageInstallationStep(Buildora::BuildStepList *bsl)
    : MakeStep(bsl, stepId())
{
    setDisplayName(tr("Copy application data"));
}

AndroidPackageInstallationStep::AndroidPackageInstallationStep(
    Buildora::BuildStepList *bc, AndroidPackageInstallationStep *other)
    : MakeStep(bc, other)
{
}

AndroidPackageInstallationStep::~AndroidPackageInstallationStep() = default;

Core::Id AndroidPackageInstallationStep::stepId()
{
    static const Core::Id id("Makora.AndroidPackageInstallationStep");
    return id;
}

bool AndroidPackageInstallationStep::init()
{
    const QString destination = AndroidManager::androidDirectory(target()).toUserOutput();
    // The quotes keep a path with spaces in one piece: "/my app/android" gives INSTALL_ROOT="/my
    // app/android" install. Set before the base init, so that it works with these arguments.
    setUserArguments(QString::fromLatin1("INSTALL_ROOT=\"%1\" install").arg(destination));
    return MakeStep::init();
}

} // namespace Internal
} // namespace Android
