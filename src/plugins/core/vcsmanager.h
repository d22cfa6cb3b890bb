#pragma once

#include "core_global.h"

#include <QMap>
#include <QObject>

namespace Core {

class IVersionControl;

// Finds the version control that manages a directory and dispatches to it.
class CORE_EXPORT VcsManager : public QObject
{
    Q_OBJECT

public:
    explicit VcsManager(QObject *parent = nullptr);
    ~VcsManager() override;

    // Connects the signals of every pooled version control; run once all plugins are initialised.
    void extensionsInitialized();

    // The version control managing the directory (asked once per directory), or null.
    IVersionControl *findVersionControlForDirectory(
        const QString &directory, QString *topLevelDirectory = nullptr);
    // Offers to remove the file from its version control; true unless that removal failed.
    bool promptToDelete(const QString &fileName);

signals:
    void repositoryChanged(const QString &repository);
    void filesChanged(const QStringList &files);

private:
    void resetVersionControlCache();

    QMap<QString, IVersionControl *> m_cachedMatches;
};

} // namespace Core
