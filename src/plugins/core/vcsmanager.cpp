#include "vcsmanager.h"

#include "iversioncontrol.h"

#include <modulix/pluginmanager.h>

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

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

IVersionControl *VcsManager::findVersionControlForDirectory(
    const QString &directory, QString *topLevelDirectory)
{
    if (directory.isEmpty())
        return nullptr;
    const auto cached = m_cachedMatches.constFind(directory);
    if (cached != m_cachedMatches.constEnd())
        return cached.value();
    IVersionControl *found = nullptr;
    const QList<IVersionControl *> controls = Modulix::PluginManager::getObjects<IVersionControl>();
    for (IVersionControl *vc : controls) {
        QString topLevel;
        if (vc->ownsDirectory(directory, &topLevel)) {
            if (topLevelDirectory)
                *topLevelDirectory = topLevel;
            found = vc;
            break;
        }
    }
    m_cachedMatches.insert(directory, found);
    return found;
}

bool VcsManager::promptToDelete(const QString &fileName)
{
    IVersionControl *vc
        = findVersionControlForDirectory(QFileInfo(fileName).absolutePath());
    if (!vc || !vc->canPerform(IVersionControl::DeleteOperation))
        return true;
    const QMessageBox::StandardButton button = QMessageBox::question(nullptr,
        tr("Version Control"),
        tr("Would you like to remove this file from the version control system (%1)?\n"
           "Note: This might remove the local file.")
            .arg(vc->displayName()),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (button == QMessageBox::Yes)
        return vc->deleteFile(fileName);
    return true;
}

void VcsManager::resetVersionControlCache()
{
    m_cachedMatches.clear();
}

} // namespace Core
