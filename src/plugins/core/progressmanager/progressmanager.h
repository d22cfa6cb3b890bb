#pragma once

#include "../core_global.h"

#include <QFuture>
#include <QObject>
#include <QString>

namespace Core {

class FutureProgress;

// The one place where background tasks become visible. A plugin hands over the future of its
// work with a title and a task type; tasks of one type are announced, cancelled and replaced
// together.
class CORE_EXPORT ProgressManager : public QObject
{
    Q_OBJECT

public:
    enum TaskOption {
        KeepAfterFinish = 0x01,
        ShowApplicationProgress = 0x02,
    };
    Q_DECLARE_FLAGS(TaskOptions, TaskOption)

    static ProgressManager *instance();

    virtual FutureProgress *trackTask(const QFuture<void> &future, const QString &title,
        const QString &type, TaskOptions options = TaskOptions())
        = 0;
    virtual void setApplicationProgressLabel(const QString &label) = 0;

public slots:
    virtual void cancelTasks(const QString &type) = 0;

signals:
    void taskStarted(const QString &type);
    void allTasksFinished(const QString &type);

protected:
    explicit ProgressManager(QObject *parent = nullptr);
    ~ProgressManager() override;
};

} // namespace Core

Q_DECLARE_OPERATORS_FOR_FLAGS(Core::ProgressManager::TaskOptions)
