/*
 * Declares the Android variant of a Qt version, which adds behaviour but no data of its own, so
 * copying it in clone needs no extra code here.
 */
#pragma once

#include <versiona/baseqtversion.h>

namespace Android {
namespace Internal {

// A Qt built for Android: always the 32-bit ARM Android ABI.
class AndroidQtVersion : public Versiona::BaseQtVersion
{
public:
    // Leaves the version without a qmake path. AndroidQtVersionFactory::restore starts from this
    // one and then fills it with fromMap.
    AndroidQtVersion();
    AndroidQtVersion(const Utils::FileName &qmakePath, bool isAutodetected = false,
        const QString &autodetectionSource = QString());
    ~AndroidQtVersion() override;

    Versiona::BaseQtVersion *clone() const override;
    QString type() const override;
    bool isValid() const override;
    QString invalidReason() const override;
    QString description() const override;
    Core::FeatureSet availableFeatures() const override;
    QString targetPlatformName() const override;
    QString targetPlatformDisplayName() const override;

protected:
    QList<Buildora::Abi> computeAbis() const override;
};

} // namespace Internal
} // namespace Android
