#pragma once

#include "abi.h"
#include "buildora_global.h"

#include <core/id.h>

#include <QObject>
#include <QVariantMap>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace Utils {
class OutputFormatter;
}

namespace Buildora {

class Target;

// Whether a run is debugged, and how: C++ and QML debugging and the QML debug port.
class BUILDORA_EXPORT DebuggerRunConfigurationAspect
{
public:
    bool useCppDebugger() const { return m_useCppDebugger; }
    void setUseCppDebugger(bool on) { m_useCppDebugger = on; }
    bool useQmlDebugger() const { return m_useQmlDebugger; }
    void setUseQmlDebugger(bool on) { m_useQmlDebugger = on; }
    uint qmlDebugServerPort() const { return m_qmlDebugServerPort; }
    void setQmlDebugServerPort(uint port) { m_qmlDebugServerPort = port; }

    QVariantMap toMap() const;
    void fromMap(const QVariantMap &map);

private:
    bool m_useCppDebugger = true;
    bool m_useQmlDebugger = false;
    uint m_qmlDebugServerPort = 3768;
};

// How a target's application is run. The target owns its run configurations.
class BUILDORA_EXPORT RunConfiguration : public QObject
{
    Q_OBJECT

public:
    ~RunConfiguration() override;

    Core::Id id() const { return m_id; }
    Target *target() const { return m_target; }
    QString displayName() const { return m_displayName; }
    void setDisplayName(const QString &name) { m_displayName = name; }

    virtual bool isEnabled() const;
    virtual QString disabledReason() const;
    // The settings widget, or null when there is nothing to set; the caller owns it.
    virtual QWidget *createConfigurationWidget() = 0;
    virtual bool isConfigured() const;
    // Writes the program's output into the output view; the caller owns it.
    virtual Utils::OutputFormatter *makeOutputFormatter() const;
    // The target ABI of the profile's tool chain; an invalid ABI without one.
    virtual Abi abi() const;

    DebuggerRunConfigurationAspect *debuggerAspect() { return &m_debuggerAspect; }
    const DebuggerRunConfigurationAspect *debuggerAspect() const { return &m_debuggerAspect; }

    // Id, display name and the debugger aspect.
    virtual bool fromMap(const QVariantMap &map);
    virtual QVariantMap toMap() const;
    static Core::Id idFromMap(const QVariantMap &map);

protected:
    RunConfiguration(Target *target, Core::Id id);
    RunConfiguration(Target *target, RunConfiguration *source);

private:
    Target *m_target;
    Core::Id m_id;
    QString m_displayName;
    DebuggerRunConfigurationAspect m_debuggerAspect;
};

} // namespace Buildora
