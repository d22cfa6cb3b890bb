/*
 * Keeps a short stack of task widgets. A new task first pushes out ended widgets of its own type,
 * then one more widget if the stack is still full. The list runs from oldest to newest while the
 * layout shows the newest on top, and both must change together. Discarded widgets leave list and
 * layout at once but are deleted later.
 */
#include "progressview.h"

#include "futureprogress.h"

#include <utils/qtcassert.h>

#include <QVBoxLayout>

namespace Core {
namespace Internal {

namespace {
const int MaxTaskWidgets = 3;
} // namespace

ProgressView::ProgressView(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout)
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    setLayout(m_layout);
    setWindowTitle(tr("Processes"));
}

ProgressView::~ProgressView()
{
    qDeleteAll(m_taskList);
    m_taskList.clear();
}

FutureProgress *ProgressView::createTaskWidget(const QFuture<void> &future, const QString &title,
    const QString &type, ProgressManager::TaskOptions options)
{
    dropFinishedTasksOfType(type, false);
    // Dropping one is enough: three widgets become two, and the new one makes three again.
    if (m_taskList.size() >= MaxTaskWidgets)
        dropOneTask();

    auto progress = new FutureProgress(this);
    progress->setTitle(title);
    progress->setFuture(future);
    m_layout->insertWidget(0, progress);
    m_taskList.append(progress);
    progress->setType(type);
    progress->setKeepOnFinish(options & ProgressManager::KeepAfterFinish
            ? FutureProgress::KeepUntilUserInput
            : FutureProgress::HideAfterFinish);
    connect(progress, &FutureProgress::removeMe, this, &ProgressView::slotRemoveTask);
    return progress;
}

void ProgressView::dropFinishedTasksOfType(const QString &type, bool keepNewest)
{
    bool foundNewest = false;
    // Runs from newest to oldest, so removeAt() does not shift the entries still to be visited.
    for (int i = m_taskList.size() - 1; i >= 0; --i) {
        FutureProgress *progress = m_taskList.at(i);
        if (progress->type() != type)
            continue;
        // The newest widget of the type is spared whether or not its task has ended.
        if (keepNewest && !foundNewest) {
            foundNewest = true;
            continue;
        }
        const QFuture<void> future = progress->future();
        if (future.isFinished() || future.isCanceled()) {
            m_taskList.removeAt(i);
            discardTaskWidget(progress);
        }
    }
}

// Picks the victim in three steps: the oldest finished task, else the oldest whose type occurs
// twice, else the oldest of all. With running types A, B, B the first B goes, since A has no twin.
void ProgressView::dropOneTask()
{
    if (m_taskList.isEmpty())
        return;
    for (FutureProgress *progress : qAsConst(m_taskList)) {
        if (progress->future().isFinished()) {
            // The list changes under the loop here, so the return must follow directly.
            dropTaskWidget(progress);
            return;
        }
    }
    for (int i = 0; i < m_taskList.size(); ++i) {
        const QString type = m_taskList.at(i)->type();
        for (int j = 0; j < m_taskList.size(); ++j) {
            if (j != i && m_taskList.at(j)->type() == type) {
                dropTaskWidget(m_taskList.at(i));
                return;
            }
        }
    }
    dropTaskWidget(m_taskList.first());
}

void ProgressView::dropTaskWidget(FutureProgress *widget)
{
    m_taskList.removeOne(widget);
    discardTaskWidget(widget);
}

void ProgressView::discardTaskWidget(FutureProgress *widget)
{
    m_layout->removeWidget(widget);
    widget->hide();
    // Deferred: the widget may be the sender of the signal that brought us here.
    widget->deleteLater();
}

void ProgressView::slotRemoveTask()
{
    auto progress = qobject_cast<FutureProgress *>(sender());
    QTC_ASSERT(progress, return );
    const QString type = progress->type();
    dropTaskWidget(progress);
    dropFinishedTasksOfType(type, true);
}

} // namespace Internal
} // namespace Core
