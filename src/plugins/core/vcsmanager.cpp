#include "vcsmanager.h"

#include "iversioncontrol.h"

#include <modulix/pluginmanager.h>

namespace Core {

VcsManager::VcsManager(QObject *parent)
    : QObject(parent)
{
}

VcsManager::~VcsManager() = default;

void VcsManager::extensionsInitialized()
{
    const QList<IVersionControl *> controls = Modulix::PluginManager::getObjects<IVersionControl>();
    for (IVersionControl *vc : controls) {
        connect(vc, &IVersionControl::filesChanged, this, &VcsManager::filesChanged);
        connect(vc, &IVersionControl::repositoryChanged, this, [this](const QString &repository) {
            resetVersionControlCache();
            emit repositoryChanged(repository);
        });
    }
}

void VcsManager::resetVersionControlCache()
{
    m_cachedMatches.clear();
}

} // namespace Core
