#pragma once

#include "progressmanager.h"

#include <QList>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QVBoxLayout;
QT_END_NAMESPACE

namespace Core {

class FutureProgress;

namespace Internal {

// Stacks the widgets of the latest background tasks, newest on top, at most three.
class ProgressView : public QWidget
{
    Q_OBJECT

public:
    explicit ProgressView(QWidget *parent = nullptr);
    ~ProgressView() override;

    FutureProgress *createTaskWidget(const QFuture<void> &future, const QString &title,
        const QString &type, ProgressManager::TaskOptions options);

    // Oldest first.
    QList<FutureProgress *> taskWidgets() const { return m_taskList; }

private slots:
    void slotRemoveTask();

private:
    void dropFinishedTasksOfType(const QString &type, bool keepNewest);
    void dropOneTask();
    void dropTaskWidget(FutureProgress *widget);
    void discardTaskWidget(FutureProgress *widget);

    QVBoxLayout *m_layout;
    QList<FutureProgress *> m_taskList;
};

} // namespace Internal
} // namespace Core
