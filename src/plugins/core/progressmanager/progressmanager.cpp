/*
 * Follows background tasks through their futures. Each tracked future gets a watcher, and the map
 * from watcher to task type is the state that finishing, cancelling and closing work on. At most
 * one watcher also drives the application progress hooks, and it is disconnected from them before
 * it is replaced or deleted. Widgets are left to the view, which may be destroyed before the
 * manager.
 */
#include "progressmanager_p.h"

#include "futureprogress.h"
#include "progressview.h"

#include "../icore.h"

#include <utils/qtcassert.h>

namespace Core {

static ProgressManager *m_instance = nullptr;

ProgressManager *ProgressManager::instance()
{
    return m_instance;
}

ProgressManager::ProgressManager(QObject *parent)
    : QObject(parent)
{
    m_instance = this;
}

ProgressManager::~ProgressManager()
{
    // A manager constructed later has taken the pointer over, and then it must stay.
    if (m_instance == this)
        m_instance = nullptr;
}

namespace Internal {

ProgressManagerPrivate::ProgressManagerPrivate(QObject *parent)
    : ProgressManager(parent)
    , m_progressView(new ProgressView)
{
    m_progressView->setObjectName(QLatin1String("ProgressView"));
    if (ICore::instance()) {
        connect(ICore::instance(), &ICore::coreAboutToClose, this,
            &ProgressManagerPrivate::cancelAllRunningTasks);
    }
}

ProgressManagerPrivate::~ProgressManagerPrivate()
{
    cleanupPlatformProgress();
    // Deleting a watcher ends the watching but does not cancel the work behind its future.
    qDeleteAll(m_runningTasks.keys());
    m_runningTasks.clear();
    m_applicationTask = nullptr;
    // Placed views belong to the window; one that was never placed is ours to free.
    if (m_progressView && !m_progressView->parent())
        delete m_progressView;
}

FutureProgress *ProgressManagerPrivate::trackTask(
    const QFuture<void> &future, const QString &title, const QString &type, TaskOptions options)
{
    auto watcher = new QFutureWatcher<void>;
    m_runningTasks.insert(watcher, type);
    // Connected before setFuture() below, so that a future that has already finished is still
    // reported.
    connect(watcher, &QFutureWatcherBase::finished, this, &ProgressManagerPrivate::taskFinished);
    if (options & ShowApplicationProgress) {
        // The newest task with this option wins. The earlier one loses the application progress
        // but stays in the map and is followed to its end.
        if (m_applicationTask)
            disconnectApplicationTask();
        m_applicationTask = watcher;
        setApplicationProgressRange(future.progressMinimum(), future.progressMaximum());
        setApplicationProgressValue(future.progressValue());
        connect(m_applicationTask, &QFutureWatcherBase::progressRangeChanged, this,
            &ProgressManagerPrivate::setApplicationProgressRange);
        connect(m_applicationTask, &QFutureWatcherBase::progressValueChanged, this,
            &ProgressManagerPrivate::setApplicationProgressValue);
        setApplicationProgressVisible(true);
    }
    watcher->setFuture(future);
    emit taskStarted(type);
    // The view becomes null when the window destroys it; the task is then tracked without a
    // widget.
    if (!m_progressView)
        return nullptr;
    return m_progressView->createTaskWidget(future, title, type, options);
}

void ProgressManagerPrivate::setApplicationProgressLabel(const QString &label)
{
    Q_UNUSED(label)
}

QWidget *ProgressManagerPrivate::progressWidget()
{
    return m_progressView;
}

ProgressView *ProgressManagerPrivate::progressView() const
{
    return m_progressView;
}

void ProgressManagerPrivate::initPlatformProgress() { }

void ProgressManagerPrivate::cleanupPlatformProgress() { }

void ProgressManagerPrivate::setApplicationProgressRange(int min, int max)
{
    Q_UNUSED(min)
    Q_UNUSED(max)
}

void ProgressManagerPrivate::setApplicationProgressValue(int value)
{
    Q_UNUSED(value)
}

void ProgressManagerPrivate::setApplicationProgressVisible(bool visible)
{
    Q_UNUSED(visible)
}

void ProgressManagerPrivate::taskFinished()
{
    QObject *taskObject = sender();
    QTC_ASSERT(taskObject, return );
    auto task = static_cast<QFutureWatcher<void> *>(taskObject);
    if (m_applicationTask == task)
        disconnectApplicationTask();
    // Taken out before the search below, so the task does not count itself. With two tasks of one
    // type, the first to finish still finds the other and stays silent; the second emits the
    // signal.
    const QString type = m_runningTasks.take(task);
    // We are inside the watcher's own finished() handler.
    task->deleteLater();
    if (!m_runningTasks.values().contains(type))
        emit allTasksFinished(type);
}

// Leaves the map entry to the caller, which must remove it because its key dangles on return. With
// finished() disconnected, taskFinished() does not run for this task, so announcing the end is the
// caller's job too.
void ProgressManagerPrivate::cancelTask(QFutureWatcher<void> *watcher)
{
    disconnect(watcher, &QFutureWatcherBase::finished, this, &ProgressManagerPrivate::taskFinished);
    if (m_applicationTask == watcher)
        disconnectApplicationTask();
    watcher->cancel();
    // Safe to delete at once: this watcher's only signal connection into the manager is gone.
    delete watcher;
}

void ProgressManagerPrivate::cancelTasks(const QString &type)
{
    bool found = false;
    for (auto it = m_runningTasks.begin(); it != m_runningTasks.end();) {
        if (it.value() != type) {
            ++it;
            continue;
        }
        found = true;
        cancelTask(it.key());
        it = m_runningTasks.erase(it);
    }
    // Emitted once and after the loop, so a slot that tracks a new task does not change the map
    // during the iteration.
    if (found)
        emit allTasksFinished(type);
}

void ProgressManagerPrivate::cancelAllRunningTasks()
{
    // The entries stay until the loop is over, as removing them here would invalidate the
    // iterator. No allTasksFinished() is sent on this path.
    for (auto it = m_runningTasks.cbegin(); it != m_runningTasks.cend(); ++it)
        cancelTask(it.key());
    m_runningTasks.clear();
}

void ProgressManagerPrivate::disconnectApplicationTask()
{
    if (!m_applicationTask)
        return;
    disconnect(m_applicationTask, &QFutureWatcherBase::progressRangeChanged, this,
        &ProgressManagerPrivate::setApplicationProgressRange);
    disconnect(m_applicationTask, &QFutureWatcherBase::progressValueChanged, this,
        &ProgressManagerPrivate::setApplicationProgressValue);
    setApplicationProgressVisible(false);
    m_applicationTask = nullptr;
}

} // namespace Internal
} // namespace Core
