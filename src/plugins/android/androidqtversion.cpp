/*
 * Adapts the general Qt version to Android by extending or replacing what the base class answers.
 * Validity, the reason for invalidity and the features build on the base result, while type,
 * description, platform and ABI are fixed answers.
 */
#include "androidqtversion.h"

#include "androidconstants.h"

#include <QCoreApplication>

namespace Android {
namespace Internal {

AndroidQtVersion::AndroidQtVersion() = default;

AndroidQtVersion::AndroidQtVersion(
    const Utils::FileName &qmakePath, bool isAutodetected, const QString &autodetectionSource)
    : BaseQtVersion(qmakePath, isAutodetected, autodetectionSource)
{
}

AndroidQtVersion::~AndroidQtVersion() = default;

Versiona::BaseQtVersion *AndroidQtVersion::clone() const
{
    return new AndroidQtVersion(*this);
}

QString AndroidQtVersion::type() const
{
    // AndroidQtVersionFactory::canRestore compares with this same constant. The two have to stay
    // equal, or saved versions are no longer recognised.
    return QLatin1String(Constants::ANDROIDQT);
}

bool AndroidQtVersion::isValid() const
{
    // Stricter than the base: a version without any ABI is invalid as well. invalidReason has to
    // cover the same two conditions, so change them together.
    return BaseQtVersion::isValid() && !qtAbis().isEmpty();
}

QString AndroidQtVersion::invalidReason() const
{
    const QString reason = BaseQtVersion::invalidReason();
    // The base reason comes first, and the ABI message appears only when the base has no
    // complaint.
    if (!reason.isEmpty())
        return reason;
    if (qtAbis().isEmpty())
        return QCoreApplication::translate(
            "QtVersion", "Failed to detect the ABI(s) used by the Qt version.");
    return QString();
}

QString AndroidQtVersion::description() const
{
    return QCoreApplication::translate("QtVersion", "Android", "Qt Version is meant for Android");
}

Core::FeatureSet AndroidQtVersion::availableFeatures() const
{
    return BaseQtVersion::availableFeatures() | Core::Feature("Versiona.Wizards.FeatureMobile");
}

QString AndroidQtVersion::targetPlatformName() const
{
    return QLatin1String(Constants::ANDROID_PLATFORM);
}

QString AndroidQtVersion::targetPlatformDisplayName() const
{
    return QLatin1String(Constants::ANDROID_PLATFORM);
}

QList<Buildora::Abi> AndroidQtVersion::computeAbis() const
{
    // One fixed entry, given without looking at the Qt build itself.
    return { Buildora::Abi(Buildora::Abi::ArmArchitecture, Buildora::Abi::LinuxOS,
        Buildora::Abi::AndroidLinuxFlavor, Buildora::Abi::ElfFormat, 32) };
}

} // namespace Internal
} // namespace Android
