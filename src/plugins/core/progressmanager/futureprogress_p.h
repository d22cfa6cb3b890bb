#pragma once

#include "futureprogress.h"

#include <QFutureWatcher>
#include <QTimer>

QT_BEGIN_NAMESPACE
class QHBoxLayout;
QT_END_NAMESPACE

namespace Core {
namespace Internal {

class ProgressBar;

// Covers a task widget and, as its opacity rises, dissolves it into the panel background.
class FadeWidgetHack : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(float opacity READ opacity WRITE setOpacity)

public:
    explicit FadeWidgetHack(QWidget *parent);

    float opacity() const { return m_opacity; }
    void setOpacity(float opacity);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    float m_opacity = 0.0f;
};

} // namespace Internal

class FutureProgressPrivate
{
public:
    explicit FutureProgressPrivate(FutureProgress *q);

    void updateFadeState();

    QFutureWatcher<void> watcher;
    Internal::ProgressBar *progressBar;
    QWidget *extraWidget = nullptr;
    QHBoxLayout *extraLayout;
    QString type;
    FutureProgress::KeepOnFinishType keepMode = FutureProgress::HideAfterFinish;
    bool waitingForInput = false;
    Internal::FadeWidgetHack *fadeOverlay;
    FutureProgress *owner;
    bool fading = false;
    // Children of the task widget, so that a widget that goes early leaves no pending fade
    // behind: "fadeTimer" after a normal finish, "inputTimer" after the user's first input.
    QTimer *fadeTimer;
    QTimer *inputTimer;
};

} // namespace Core
