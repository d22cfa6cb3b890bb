#include "vcsmanager.h"

#include "documentmanager.h"
#include "icore.h"
#include "iversioncontrol.h"

#include <aggregation/aggregate.h>
#include <modulix/pluginmanager.h>
#include <utils/qtcassert.h>

#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMap>
#include <QMessageBox>
#include <QPointer>

#include <algorithm>

namespace Core {

namespace {

struct VcsDirectoryEntry
{
    IVersionControl *vc = nullptr;
    QString topLevel;

    bool operator==(const VcsDirectoryEntry &other) const
    {
        return vc == other.vc && topLevel == other.topLevel;
    }
};

bool isCanonicalDirectory(const QString &dir)
{
    return QDir::isAbsolutePath(dir) && !dir.endsWith(QLatin1Char('/'))
           && QDir::fromNativeSeparators(dir) == dir;
}

QString canonicalDirectory(const QString &directory)
{
    return QDir(directory).absolutePath();
}

QList<IVersionControl *> pooledVersionControls()
{
    // getObjects() copies the list under the pool's read lock and releases it on return.
    return Modulix::PluginManager::getObjects<IVersionControl>();
}

} // namespace

class VcsManagerPrivate
{
public:
    ~VcsManagerPrivate() { qDeleteAll(entries); }

    VcsDirectoryEntry *lookup(const QString &dir) const
    {
        QTC_ASSERT(isCanonicalDirectory(dir), return nullptr);
        return directoryCache.value(dir, nullptr);
    }

    void store(IVersionControl *vc, const QString &topLevel, const QString &dir)
    {
        QTC_ASSERT(QDir::isAbsolutePath(dir), return);
        QTC_ASSERT(!dir.endsWith(QLatin1Char('/')), return);
        QTC_ASSERT(QDir::fromNativeSeparators(dir) == dir, return);
        QTC_ASSERT(dir.startsWith(topLevel + QLatin1Char('/')) || dir == topLevel
                       || topLevel.isEmpty(),
                   return);
        QTC_ASSERT((vc == nullptr) == topLevel.isEmpty(), return);

        VcsDirectoryEntry wanted;
        wanted.vc = vc;
        wanted.topLevel = topLevel;
        VcsDirectoryEntry *entry = nullptr;
        for (VcsDirectoryEntry *candidate : qAsConst(entries)) {
            if (*candidate == wanted) {
                entry = candidate;
                break;
            }
        }
        if (!entry) {
            entry = new VcsDirectoryEntry(wanted);
            entries.append(entry);
        }

        QString t = dir;
        while (t.size() >= topLevel.size() && t.size() > 0) {
            directoryCache.insert(t, entry);
            const int slash = t.lastIndexOf(QLatin1Char('/'));
            t = slash < 0 ? QString() : t.left(slash);
        }
    }

    // Drops every answer naming a version control that is leaving the pool, so that no cached
    // pointer outlives its object. The entries themselves are kept, with their system cleared.
    void forget(const QList<IVersionControl *> &gone)
    {
        for (auto it = directoryCache.begin(); it != directoryCache.end();) {
            if (it.value()->vc && gone.contains(it.value()->vc))
                it = directoryCache.erase(it);
            else
                ++it;
        }
        for (auto it = entries.begin(); it != entries.end();) {
            if ((*it)->vc && gone.contains((*it)->vc)) {
                delete *it;
                it = entries.erase(it);
            } else {
                ++it;
            }
        }
    }

    QMap<QString, VcsDirectoryEntry *> directoryCache;
    QList<VcsDirectoryEntry *> entries;
};

VcsManager::VcsManager(QObject *parent)
    : QObject(parent)
    , d(new VcsManagerPrivate)
{
    if (Modulix::PluginManager *pm = Modulix::PluginManager::instance()) {
        connect(pm, &Modulix::PluginManager::aboutToRemoveObject, this,
                &VcsManager::objectAboutToBeRemoved);
    }
}

VcsManager::~VcsManager()
{
    delete d;
}

void VcsManager::extensionsInitialized()
{
    DocumentManager *dm = DocumentManager::instance();
    const QList<IVersionControl *> controls = pooledVersionControls();
    for (IVersionControl *vc : controls) {
        if (dm) {
            connect(vc, &IVersionControl::filesChanged, dm,
                    &DocumentManager::filesChangedInternally);
        }
        connect(vc, &IVersionControl::repositoryChanged, this, &VcsManager::repositoryChanged);
    }
}

void VcsManager::objectAboutToBeRemoved(QObject *obj)
{
    const QList<IVersionControl *> gone = Aggregation::query_all<IVersionControl>(obj);
    if (!gone.isEmpty())
        d->forget(gone);
}

IVersionControl *VcsManager::findVersionControlForDirectory(const QString &inputDirectory,
                                                            QString *topLevel)
{
    if (inputDirectory.isEmpty())
        return nullptr;
    const QString directory = canonicalDirectory(inputDirectory);

    if (VcsDirectoryEntry *entry = d->lookup(directory)) {
        if (topLevel)
            *topLevel = entry->topLevel;
        return entry->vc;
    }

    using Answer = QPair<QString, IVersionControl *>;
    QList<Answer> answers;
    const QList<IVersionControl *> controls = pooledVersionControls();
    for (IVersionControl *vc : controls) {
        QString top;
        if (vc->ownsDirectory(directory, &top))
            answers.append(Answer(top, vc));
    }

    if (answers.isEmpty()) {
        d->store(nullptr, QString(), directory);
        if (topLevel)
            topLevel->clear();
        return nullptr;
    }

    std::sort(answers.begin(), answers.end(), [](const Answer &a, const Answer &b) {
        return a.first.size() > b.first.size();
    });

    QString t = directory;
    for (const Answer &answer : qAsConst(answers)) {
        d->store(answer.second, answer.first, t);
        const int slash = answer.first.lastIndexOf(QLatin1Char('/'));
        if (slash >= 0)
            t = answer.first.left(slash);
    }

    if (topLevel)
        *topLevel = answers.first().first;
    return answers.first().second;
}

void VcsManager::resetVersionControlForDirectory(const QString &inputDirectory)
{
    if (inputDirectory.isEmpty())
        return;
    const QString directory = canonicalDirectory(inputDirectory);
    if (QTC_GUARD(isCanonicalDirectory(directory))) {
        const QString below = directory + QLatin1Char('/');
        for (auto it = d->directoryCache.begin(); it != d->directoryCache.end();) {
            if (it.key() == directory || it.key().startsWith(below))
                it = d->directoryCache.erase(it);
            else
                ++it;
        }
    }
    emit repositoryChanged(directory);
}

QStringList VcsManager::repositories(const IVersionControl *vc) const
{
    QStringList result;
    for (const VcsDirectoryEntry *entry : qAsConst(d->entries)) {
        if (entry->vc == vc)
            result.append(entry->topLevel);
    }
    return result;
}

bool VcsManager::findVersionControl(const QString &name)
{
    const QList<IVersionControl *> controls = pooledVersionControls();
    for (IVersionControl *vc : controls) {
        if (vc->displayName() == name)
            return true;
    }
    return false;
}

IVersionControl *VcsManager::checkout(const QString &systemName, const QString &directory,
                                      const QByteArray &url)
{
    const QList<IVersionControl *> controls = pooledVersionControls();
    for (IVersionControl *vc : controls) {
        if (vc->displayName() == systemName && vc->canPerform(IVersionControl::CheckoutOperation)) {
            if (!vc->checkoutRepository(directory, url))
                return nullptr;
            d->store(vc, directory, directory);
            return vc;
        }
    }
    return nullptr;
}

QString VcsManager::repositoryUrl(const QString &directory)
{
    IVersionControl *vc = findVersionControlForDirectory(directory);
    if (vc && vc->canPerform(IVersionControl::RepositoryUrlOperation))
        return vc->repositoryUrl(directory);
    return QString();
}

void VcsManager::promptToAdd(const QString &directory, const QStringList &fileNames)
{
    IVersionControl *vc = findVersionControlForDirectory(directory);
    if (!vc || !vc->canPerform(IVersionControl::AddOperation))
        return;

    QPointer<IVersionControl> guard(vc);
    const QMessageBox::StandardButton button = QMessageBox::question(
        ICore::mainWindow(), tr("Add to Version Control"),
        tr("Add files\n%1\nto version control (%2)?")
            .arg(fileNames.join(QLatin1Char('\n')), vc->displayName()),
        QMessageBox::Yes | QMessageBox::No);
    if (button != QMessageBox::Yes || !guard)
        return;

    QStringList notAdded;
    for (const QString &fileName : fileNames) {
        if (!vc->addFile(fileName))
            notAdded.append(fileName);
    }
    if (!notAdded.isEmpty()) {
        QMessageBox::warning(ICore::mainWindow(), tr("Adding to Version Control Failed"),
                             tr("Could not add following files to version control (%1)\n")
                                     .arg(vc->displayName())
                                 + notAdded.join(QLatin1Char('\n')));
    }
}

bool VcsManager::promptToDelete(const QString &fileName)
{
    IVersionControl *vc = findVersionControlForDirectory(QFileInfo(fileName).absolutePath());
    if (!vc)
        return true;
    return promptToDelete(vc, fileName);
}

bool VcsManager::promptToDelete(IVersionControl *vc, const QString &fileName)
{
    QTC_ASSERT(vc, return true);
    if (!vc->canPerform(IVersionControl::DeleteOperation))
        return true;
    QPointer<IVersionControl> guard(vc);
    const QMessageBox::StandardButton button = QMessageBox::question(
        nullptr, tr("Version Control"),
        tr("Would you like to remove this file from the version control system (%1)?\n"
           "Note: This might remove the local file.")
            .arg(vc->displayName()),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (button == QMessageBox::Yes && guard)
        return vc->deleteFile(fileName);
    return true;
}

} // namespace Core
