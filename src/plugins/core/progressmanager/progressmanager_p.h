#pragma once

#include "progressmanager.h"

#include <QFutureWatcher>
#include <QMap>
#include <QPointer>

namespace Core {
namespace Internal {

class ProgressView;

class ProgressManagerPrivate : public ProgressManager
{
    Q_OBJECT

public:
    explicit ProgressManagerPrivate(QObject *parent = nullptr);
    ~ProgressManagerPrivate() override;

    FutureProgress *trackTask(const QFuture<void> &future, const QString &title,
        const QString &type, TaskOptions options = TaskOptions()) override;
    void setApplicationProgressLabel(const QString &label) override;

    QWidget *progressWidget();
    ProgressView *progressView() const;

    // The platform's own display of one task's progress (a task bar button, a dock badge).
    // This platform has none; the hooks are virtual so that one can be plugged in.
    virtual void initPlatformProgress();
    virtual void cleanupPlatformProgress();

public slots:
    void cancelTasks(const QString &type) override;

private slots:
    void taskFinished();
    void cancelAllRunningTasks();

protected slots:
    virtual void setApplicationProgressRange(int min, int max);
    virtual void setApplicationProgressValue(int value);
    virtual void setApplicationProgressVisible(bool visible);

private slots:
    void disconnectApplicationTask();

private:
    void cancelTask(QFutureWatcher<void> *watcher);

    // The mode selector adopts the view; it goes with the window.
    QPointer<ProgressView> m_progressView;
    QMap<QFutureWatcher<void> *, QString> m_runningTasks;
    QFutureWatcher<void> *m_applicationTask = nullptr;
};

} // namespace Internal
} // namespace Core
