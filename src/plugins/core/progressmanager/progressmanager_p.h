#pragma once

#include "progressmanager.h"

#include <QPointer>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace Core {
namespace Internal {

class ProgressManagerPrivate : public ProgressManager
{
    Q_OBJECT

public:
    explicit ProgressManagerPrivate(QObject *parent = nullptr);
    ~ProgressManagerPrivate() override;

    // The platform's own progress display (task bar); nothing in this build.
    void initPlatformProgress();
    QWidget *progressWidget();

public slots:
    void cancelTasks(const QString &type) override;

private slots:
    void cancelAllRunningTasks();

private:
    // The mode selector adopts the view; it goes with the window.
    QPointer<QWidget> m_progressView;
};

} // namespace Internal
} // namespace Core
