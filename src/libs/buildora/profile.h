#pragma once

#include "buildora_global.h"

#include <core/id.h>

#include <QString>
#include <QVariant>

namespace Buildora {

class ProfilePrivate;

// What a target builds and runs with: a named set of values (device, tool chain, Qt version,
// debugger ...), each under the id of the profile information that reads and writes it
// (see profileinformation.h). Registered profiles belong to the ProfileManager.
class BUILDORA_EXPORT Profile
{
public:
    Profile();
    ~Profile();

    Core::Id id() const;
    QString displayName() const;
    void setDisplayName(const QString &name);
    QString iconPath() const;
    void setIconPath(const QString &path);
    bool isAutoDetected() const;
    void setAutoDetected(bool autoDetected);

    QVariant value(Core::Id key, const QVariant &unset = QVariant()) const;
    bool hasValue(Core::Id key) const;
    void setValue(Core::Id key, const QVariant &value);
    void removeKey(Core::Id key);

private:
    Q_DISABLE_COPY(Profile)

    ProfilePrivate *d;
};

} // namespace Buildora
