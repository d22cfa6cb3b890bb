/*
 * Offers, creates, restores and clones the Android run configurations of a target. The id carries
 * all that tells them apart: a fixed prefix followed by the sub-project's target name, which is
 * cut out again for the display name and for the new configuration. The creating methods first ask
 * their can... counterpart and return null when it refuses. Creating and cloning need an id that
 * the project offers now, while restoring is content with the prefix.
 */
#include "androidrunconfigurationfactory.h"

#include "androidmanager.h"
#include "androidrunconfiguration.h"

#include <buildora/project.h>
#include <buildora/target.h>
#include <makora/qt4profilenode.h>
#include <makora/qt4project.h>

#include <QFileInfo>

namespace Android {
namespace Internal {

static const char RUN_CONFIGURATION_PREFIX[] = "Makora.AndroidRunConfiguration:";

// The target name inside an id: "Makora.AndroidRunConfiguration:demo" gives "demo". An id without
// the prefix gives an empty string.
static QString textAfterPrefix(Core::Id id)
{
    const QString text = id.toString();
    const QString prefix = QLatin1String(RUN_CONFIGURATION_PREFIX);
    return text.startsWith(prefix) ? text.mid(prefix.size()) : QString();
}

AndroidRunConfigurationFactory::AndroidRunConfigurationFactory(QObject *parent)
    : Makora::QmakeRunConfigurationFactory(parent)
{
    setObjectName(QLatin1String("AndroidRunConfigurationFactory"));
}

QList<Core::Id> AndroidRunConfigurationFactory::offeredIds(Buildora::Target *parent) const
{
    QList<Core::Id> ids;
    if (!AndroidManager::isAndroidTarget(parent))
        return ids;
    auto *project = qobject_cast<Makora::Qt4Project *>(parent->project());
    const QList<Makora::Qt4ProFileNode *> nodes = project->allProFiles();
    for (const Makora::Qt4ProFileNode *node : nodes) {
        // Libraries are offered beside applications; nodes of other project types get no id.
        if (node->projectType() == Makora::ApplicationTemplate
            || node->projectType() == Makora::LibraryTemplate)
            ids.append(Core::Id(
                QLatin1String(RUN_CONFIGURATION_PREFIX) + node->targetInformation().target));
    }
    return ids;
}

QString AndroidRunConfigurationFactory::offeredIdDisplayName(Core::Id id) const
{
    // Path and last suffix fall away, so a target name "sub/demo.app" is shown as "demo".
    return QFileInfo(textAfterPrefix(id)).completeBaseName();
}

bool AndroidRunConfigurationFactory::canCreate(Buildora::Target *parent, Core::Id id) const
{
    // The order matters: acceptsTarget() refuses a null target or project before offeredIds() uses
    // them.
    return acceptsTarget(parent) && offeredIds(parent).contains(id);
}

Buildora::RunConfiguration *AndroidRunConfigurationFactory::create(
    Buildora::Target *parent, Core::Id id)
{
    if (!canCreate(parent, id))
        return nullptr;
    return new AndroidRunConfiguration(parent, id, textAfterPrefix(id));
}

bool AndroidRunConfigurationFactory::canRestore(
    Buildora::Target *parent, const QVariantMap &map) const
{
    // The id is not compared with offeredIds(), so a saved configuration passes even when the
    // project does not list its sub-project at the moment.
    return acceptsTarget(parent)
        && Buildora::RunConfiguration::idFromMap(map).toString().startsWith(
            QLatin1String(RUN_CONFIGURATION_PREFIX));
}

Buildora::RunConfiguration *AndroidRunConfigurationFactory::restore(
    Buildora::Target *parent, const QVariantMap &map)
{
    if (!canRestore(parent, map))
        return nullptr;
    const Core::Id id = Buildora::RunConfiguration::idFromMap(map);
    auto *configuration = new AndroidRunConfiguration(parent, id, textAfterPrefix(id));
    // A configuration whose settings cannot be read is deleted here; the caller gets either a
    // complete object or null.
    if (!configuration->fromMap(map)) {
        delete configuration;
        return nullptr;
    }
    return configuration;
}

bool AndroidRunConfigurationFactory::canClone(
    Buildora::Target *parent, Buildora::RunConfiguration *source) const
{
    // The source's id must be on offer in the new parent too: a clone needs a sub-project of the
    // same target name there.
    return source && canCreate(parent, source->id());
}

Buildora::RunConfiguration *AndroidRunConfigurationFactory::clone(
    Buildora::Target *parent, Buildora::RunConfiguration *source)
{
    // The cast also turns a null source into null, so both cases end at the same check.
    auto *android = qobject_cast<AndroidRunConfiguration *>(source);
    if (!android || !canClone(parent, source))
        return nullptr;
    return new AndroidRunConfiguration(parent, android);
}

bool AndroidRunConfigurationFactory::acceptsTarget(Buildora::Target *target) const
{
    // Evaluated left to right: the null checks guard the calls after them.
    return target && target->project() && target->project()->supportsProfile(target->profile())
        && AndroidManager::isAndroidTarget(target);
}

QList<Buildora::RunConfiguration *> AndroidRunConfigurationFactory::nodeRunConfigurations(
    Buildora::Target *target, const Makora::Qt4ProFileNode *node) const
{
    // Matched by the node's target name, the name the ids are made of.
    QList<Buildora::RunConfiguration *> result;
    if (!target || !node)
        return result;
    const QList<Buildora::RunConfiguration *> configurations = target->runConfigurations();
    for (Buildora::RunConfiguration *configuration : configurations) {
        auto *android = qobject_cast<AndroidRunConfiguration *>(configuration);
        if (android && android->targetName() == node->targetInformation().target)
            result.append(android);
    }
    return result;
}

} // namespace Internal
} // namespace Android
