#pragma once

#include "versiona_global.h"

#include <buildora/abi.h>
#include <core/featureset.h>
#include <utils/filename.h>

#include <QList>
#include <QVariantMap>

namespace Buildora {
class ToolChain;
}

namespace Versiona {

class BaseQtVersionPrivate;

// One Qt installation, known by its qmake. Every version has a unique id within the process;
// clones keep it. Versions added to the QtVersionManager belong to it.
class VERSIONA_EXPORT BaseQtVersion
{
public:
    virtual ~BaseQtVersion();

    int uniqueId() const;
    QString displayName() const;
    void setDisplayName(const QString &name);
    Utils::FileName qmakeCommand() const;
    bool isAutodetected() const;
    QString autodetectionSource() const;
    QString mkspec() const;
    void setMkspec(const QString &mkspec);

    virtual BaseQtVersion *clone() const = 0;
    // The kind of version, stored with it ("Makora.QtVersion.Desktop").
    virtual QString type() const = 0;
    // The base: the qmake is an executable file.
    virtual bool isValid() const;
    // Why the version is not valid; empty when it is.
    virtual QString invalidReason() const;
    virtual QString description() const = 0;

    // What computeAbis() gives, computed once.
    QList<Buildora::Abi> qtAbis() const;
    // The base: Qt's own features.
    virtual Core::FeatureSet availableFeatures() const;
    virtual QString targetPlatformName() const;
    // A property of "qmake -query" ("QT_INSTALL_PREFIX"); empty when qmake does not run or does
    // not know it. qmake is asked again once its file changed.
    QString qmakeProperty(const QByteArray &name) const;
    // The property in what "qmake -query" printed.
    static QString queryProperty(const QByteArray &queryOutput, const QByteArray &name);
    // The GDB debugging helper library built for this Qt version; empty when none was built
    // (this layer builds none).
    QString gdbDebuggingHelperLibrary() const;
    virtual QString targetPlatformDisplayName() const;

    // Among the registered tool chains, the first valid one whose target ABI this version
    // supports and that proposes the mkspec; failing that, the first valid one of a supported
    // ABI; null when none fits.
    Buildora::ToolChain *preferredToolChain(const QString &mkspec) const;

    virtual QVariantMap toMap() const;
    virtual void fromMap(const QVariantMap &map);

protected:
    BaseQtVersion();
    BaseQtVersion(const Utils::FileName &qmakeCommand, bool isAutodetected,
        const QString &autodetectionSource);
    BaseQtVersion(const BaseQtVersion &other);

    virtual QList<Buildora::Abi> computeAbis() const = 0;

private:
    BaseQtVersion &operator=(const BaseQtVersion &) = delete;

    BaseQtVersionPrivate *d;
};

} // namespace Versiona
