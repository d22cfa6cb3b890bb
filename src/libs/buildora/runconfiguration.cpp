#include "runconfiguration.h"

#include "profileinformation.h"
#include "target.h"
#include "toolchain.h"

#include <utils/outputformatter.h>

namespace Buildora {

static const char idKey[] = "Buildora.RunConfiguration.Id";
static const char displayNameKey[] = "Buildora.RunConfiguration.DisplayName";
static const char useCppKey[] = "RunConfiguration.UseCppDebugger";
static const char useQmlKey[] = "RunConfiguration.UseQmlDebugger";
static const char qmlPortKey[] = "RunConfiguration.QmlDebugServerPort";

QVariantMap DebuggerRunConfigurationAspect::toMap() const
{
    QVariantMap map;
    map.insert(QLatin1String(useCppKey), m_useCppDebugger);
    map.insert(QLatin1String(useQmlKey), m_useQmlDebugger);
    map.insert(QLatin1String(qmlPortKey), m_qmlDebugServerPort);
    return map;
}

void DebuggerRunConfigurationAspect::fromMap(const QVariantMap &map)
{
    m_useCppDebugger = map.value(QLatin1String(useCppKey), true).toBool();
    m_useQmlDebugger = map.value(QLatin1String(useQmlKey), false).toBool();
    m_qmlDebugServerPort = map.value(QLatin1String(qmlPortKey), 3768).toUInt();
}

RunConfiguration::RunConfiguration(Target *target, Core::Id id)
    : m_target(target)
    , m_id(id)
{
}

RunConfiguration::RunConfiguration(Target *target, RunConfiguration *source)
    : m_target(target)
    , m_id(source->id())
    , m_displayName(source->displayName())
    , m_debuggerAspect(source->m_debuggerAspect)
{
}

RunConfiguration::~RunConfiguration() = default;

bool RunConfiguration::isEnabled() const
{
    return true;
}

QString RunConfiguration::disabledReason() const
{
    return QString();
}

bool RunConfiguration::isConfigured() const
{
    return true;
}

Utils::OutputFormatter *RunConfiguration::makeOutputFormatter() const
{
    return new Utils::OutputFormatter;
}

Abi RunConfiguration::abi() const
{
    ToolChain *toolChain
        = ToolChainProfileInformation::toolChain(m_target ? m_target->profile() : nullptr);
    return toolChain ? toolChain->targetAbi() : Abi();
}

bool RunConfiguration::fromMap(const QVariantMap &map)
{
    m_displayName = map.value(QLatin1String(displayNameKey), m_displayName).toString();
    m_debuggerAspect.fromMap(map);
    return true;
}

QVariantMap RunConfiguration::toMap() const
{
    QVariantMap map = m_debuggerAspect.toMap();
    map.insert(QLatin1String(idKey), m_id.toString());
    map.insert(QLatin1String(displayNameKey), m_displayName);
    return map;
}

Core::Id RunConfiguration::idFromMap(const QVariantMap &map)
{
    const QString name = map.value(QLatin1String(idKey)).toString();
    return name.isEmpty() ? Core::Id() : Core::Id(name);
}

} // namespace Buildora
