#include "qtversionmanager.h"

#include "baseqtversion.h"

#include <utils/qtcassert.h>

#include <memory>

namespace Versiona {

class QtVersionManagerPrivate
{
public:
    int indexOf(int id) const
    {
        for (int i = 0; i < versions.size(); ++i) {
            if (versions.at(i)->uniqueId() == id)
                return i;
        }
        return -1;
    }

    QList<BaseQtVersion *> versions;
};

QtVersionManager::QtVersionManager()
    : d(new QtVersionManagerPrivate)
{
}

QtVersionManager::~QtVersionManager()
{
    qDeleteAll(d->versions);
    delete d;
}

QtVersionManager *QtVersionManager::instance()
{
    static std::unique_ptr<QtVersionManager> s_instance(new QtVersionManager);
    return s_instance.get();
}

QList<BaseQtVersion *> QtVersionManager::versions() const
{
    return d->versions;
}

QList<BaseQtVersion *> QtVersionManager::validVersions() const
{
    QList<BaseQtVersion *> result;
    for (BaseQtVersion *v : d->versions) {
        if (v->isValid())
            result.append(v);
    }
    return result;
}

BaseQtVersion *QtVersionManager::version(int uniqueId) const
{
    const int index = d->indexOf(uniqueId);
    return index < 0 ? nullptr : d->versions.at(index);
}

bool QtVersionManager::addVersion(BaseQtVersion *version)
{
    QTC_ASSERT(version, return false);
    if (d->indexOf(version->uniqueId()) >= 0)
        return false;
    d->versions.append(version);
    emit qtVersionsChanged(QList<int>({ version->uniqueId() }), QList<int>(), QList<int>());
    return true;
}

void QtVersionManager::removeVersion(BaseQtVersion *version)
{
    if (!version || !d->versions.removeOne(version))
        return;
    const int id = version->uniqueId();
    emit qtVersionsChanged(QList<int>(), QList<int>({ id }), QList<int>());
    delete version;
}

void QtVersionManager::replaceVersion(BaseQtVersion *version)
{
    QTC_ASSERT(version, return);
    const int index = d->indexOf(version->uniqueId());
    if (index < 0) {
        addVersion(version);
        return;
    }
    BaseQtVersion *old = d->versions.at(index);
    if (old == version)
        return;
    d->versions[index] = version;
    emit qtVersionsChanged(QList<int>(), QList<int>(), QList<int>({ version->uniqueId() }));
    delete old;
}

} // namespace Versiona
