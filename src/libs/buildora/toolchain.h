#pragma once

#include "abi.h"
#include "buildora_global.h"

#include <utils/filename.h>

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace Utils {
class Environment;
}

namespace Buildora {

class ToolChainConfigWidget;
class ToolChainPrivate;

// A compiler with its make program, target ABI and the environment a build with it needs.
// Registered tool chains belong to the ToolChainManager.
//
// The id is "<type id>:<unique part>": the type id is the kind of tool chain
// ("Makora.ToolChain.Android"), the unique part tells tool chains of one kind apart.
class BUILDORA_EXPORT ToolChain
{
public:
    virtual ~ToolChain();

    QString displayName() const;
    void setDisplayName(const QString &name);
    bool isAutoDetected() const;
    QString id() const;
    // The part of the id before the colon.
    QString typeId() const;

    virtual QStringList proposedMkspecs() const;
    virtual Utils::FileName suggestedDebugger() const;

    // A short name of the kind ("gcc") and its translated display name.
    virtual QString type() const = 0;
    virtual QString kindDisplayName() const = 0;
    virtual Abi targetAbi() const = 0;
    virtual bool isValid() const = 0;

    virtual void addToEnvironment(Utils::Environment &environment) const = 0;
    virtual QString makeCommand() const = 0;
    virtual Utils::FileName compilerCommand() const = 0;

    // Same kind and same settings; the ids and display names do not count.
    virtual bool operator==(const ToolChain &other) const;
    bool operator!=(const ToolChain &other) const { return !(*this == other); }

    // A new widget that shows the tool chain's settings; the caller owns it.
    virtual ToolChainConfigWidget *configurationWidget() = 0;
    virtual bool canClone() const;
    virtual ToolChain *clone() const = 0;

    // The base keeps id, display name and the auto-detection flag.
    virtual QVariantMap toMap() const;
    virtual bool fromMap(const QVariantMap &data);
    static QString idFromMap(const QVariantMap &data);

protected:
    ToolChain(const QString &typeId, bool autoDetected);
    // A copy with an id of its own.
    ToolChain(const ToolChain &other);

    // Tells the tool chain manager that this tool chain changed.
    void toolChainUpdated();

private:
    ToolChain &operator=(const ToolChain &) = delete;

    ToolChainPrivate *d;
};

} // namespace Buildora
