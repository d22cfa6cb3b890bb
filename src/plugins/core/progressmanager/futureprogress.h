#pragma once

#include "../core_global.h"

#include <QFuture>
#include <QString>
#include <QWidget>

namespace Core {

class FutureProgressPrivate;

// The widget of one background task in the progress view: its title, a bar that follows the
// task's future with a cancel button, an optional widget of the task's owner below it, and a
// fade-out once the task is over.
class CORE_EXPORT FutureProgress : public QWidget
{
    Q_OBJECT

public:
    enum KeepOnFinishType { HideAfterFinish = 0, KeepUntilUserInput = 1, KeepVisible = 2 };

    explicit FutureProgress(QWidget *parent = nullptr);
    ~FutureProgress() override;

    bool eventFilter(QObject *object, QEvent *event) override;

    void setFuture(const QFuture<void> &future);
    QFuture<void> future() const;

    void setTitle(const QString &title);
    QString title() const;

    void setType(const QString &type);
    QString type() const;

    void setKeepOnFinish(KeepOnFinishType keepType);
    bool keepOnFinish() const;

    bool hasError() const;

    // Replaces the widget below the bar; the task widget owns it.
    void setWidget(QWidget *widget);
    QWidget *widget() const;

signals:
    void clicked();
    void finished();
    void canceled();
    void removeMe();

public slots:
    void updateToolTip(const QString &text);
    void cancel();

private slots:
    void setStarted();
    void setFinished();
    void setProgressRange(int min, int max);
    void setProgressValue(int value);
    void setProgressText(const QString &text);
    void fadeAway();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class FutureProgressPrivate;
    FutureProgressPrivate *d;
};

} // namespace Core
