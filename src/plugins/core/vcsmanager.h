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

signals:
    void repositoryChanged(const QString &repository);
    void filesChanged(const QStringList &files);

private:
    void resetVersionControlCache();

    QMap<QString, IVersionControl *> m_cachedMatches;
};

} // namespace Core
