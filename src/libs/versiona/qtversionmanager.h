#pragma once

#include "versiona_global.h"

#include <QList>
#include <QObject>

namespace Versiona {

class BaseQtVersion;
class QtVersionManagerPrivate;

// The Qt versions the IDE knows, in the order they were added; it owns them. One manager per
// process, made on first use; used from the GUI thread only.
class VERSIONA_EXPORT QtVersionManager : public QObject
{
    Q_OBJECT

public:
    static QtVersionManager *instance();
    ~QtVersionManager() override;

    QList<BaseQtVersion *> versions() const;
    QList<BaseQtVersion *> validVersions() const;
    BaseQtVersion *version(int uniqueId) const;

    // Takes ownership; refuses (false) null and a version whose id is known already.
    bool addVersion(BaseQtVersion *version);
    // Removes and deletes the version; the change is announced once it is gone from the list.
    void removeVersion(BaseQtVersion *version);
    // Puts a new version in place of the one with its id, which is deleted.
    void replaceVersion(BaseQtVersion *version);

signals:
    void qtVersionsChanged(const QList<int> &addedIds, const QList<int> &removedIds,
        const QList<int> &changedIds);

private:
    QtVersionManager();

    QtVersionManagerPrivate *d;
};

} // namespace Versiona
