#include "futureprogress.h"
#include "futureprogress_p.h"

#include "progressbar.h"

#include <utils/stylehelper.h>

#include <QApplication>
#include <QEasingCurve>
#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QVBoxLayout>

namespace Core {

namespace {
const int FadeDelay = 1000; // ms after a normal finish
const int FadeDelayAfterInput = 8000; // ms after the user's first input
const int OpacityDuration = 600;
const int CollapseDuration = 120;
} // namespace

namespace Internal {

FadeWidgetHack::FadeWidgetHack(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FadeWidgetHack::setOpacity(float opacity)
{
    m_opacity = opacity;
    update();
}

void FadeWidgetHack::paintEvent(QPaintEvent *)
{
    if (m_opacity <= 0.0f)
        return;
    QPainter p(this);
    p.setOpacity(m_opacity);
    Utils::StyleHelper::verticalGradient(&p, rect(), rect());
}

} // namespace Internal

FutureProgressPrivate::FutureProgressPrivate(FutureProgress *q)
    : progressBar(new Internal::ProgressBar)
    , extraLayout(new QHBoxLayout)
    , fadeOverlay(new Internal::FadeWidgetHack(q))
    , owner(q)
    , fadeTimer(new QTimer(q))
    , inputTimer(new QTimer(q))
{
    extraLayout->setContentsMargins(7, 0, 7, 2);
    extraLayout->setSpacing(0);
    fadeTimer->setObjectName(QLatin1String("fadeTimer"));
    fadeTimer->setSingleShot(true);
    fadeTimer->setInterval(FadeDelay);
    inputTimer->setObjectName(QLatin1String("inputTimer"));
    inputTimer->setSingleShot(true);
    inputTimer->setInterval(FadeDelayAfterInput);
}

void FutureProgressPrivate::updateFadeState()
{
    if (fading)
        return;
    if (keepMode == FutureProgress::KeepVisible)
        return;
    if (keepMode == FutureProgress::HideAfterFinish && !progressBar->hasError()) {
        fadeTimer->start();
        fading = true;
        return;
    }
    // Kept, or cancelled: the user should see the result before it goes.
    waitingForInput = true;
    qApp->installEventFilter(owner);
    fading = true;
}

FutureProgress::FutureProgress(QWidget *parent)
    : QWidget(parent)
    , d(new FutureProgressPrivate(this))
{
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(d->progressBar);
    layout->addLayout(d->extraLayout);

    connect(&d->watcher, &QFutureWatcherBase::started, this, &FutureProgress::setStarted);
    connect(&d->watcher, &QFutureWatcherBase::finished, this, &FutureProgress::setFinished);
    connect(&d->watcher, &QFutureWatcherBase::canceled, this, &FutureProgress::canceled);
    connect(&d->watcher, &QFutureWatcherBase::progressRangeChanged, this,
        &FutureProgress::setProgressRange);
    connect(&d->watcher, &QFutureWatcherBase::progressValueChanged, this,
        &FutureProgress::setProgressValue);
    connect(&d->watcher, &QFutureWatcherBase::progressTextChanged, this,
        &FutureProgress::setProgressText);
    connect(d->progressBar, &Internal::ProgressBar::clicked, this, &FutureProgress::cancel);
    connect(d->fadeTimer, &QTimer::timeout, this, &FutureProgress::fadeAway);
    connect(d->inputTimer, &QTimer::timeout, this, &FutureProgress::fadeAway);
}

FutureProgress::~FutureProgress()
{
    if (d->waitingForInput)
        qApp->removeEventFilter(this);
    delete d->extraWidget;
    delete d;
}

bool FutureProgress::eventFilter(QObject *, QEvent *event)
{
    if (d->keepMode != KeepVisible && d->waitingForInput
        && (event->type() == QEvent::MouseMove || event->type() == QEvent::KeyPress)) {
        d->waitingForInput = false;
        qApp->removeEventFilter(this);
        d->inputTimer->start();
    }
    return false;
}

void FutureProgress::setFuture(const QFuture<void> &future)
{
    if (d->watcher.future() == future)
        return;
    d->watcher.setFuture(future);
}

QFuture<void> FutureProgress::future() const
{
    return d->watcher.future();
}

void FutureProgress::setTitle(const QString &title)
{
    d->progressBar->setTitle(title);
}

QString FutureProgress::title() const
{
    return d->progressBar->title();
}

void FutureProgress::setType(const QString &type)
{
    d->type = type;
}

QString FutureProgress::type() const
{
    return d->type;
}

void FutureProgress::setKeepOnFinish(KeepOnFinishType keepType)
{
    if (d->keepMode == keepType)
        return;
    d->keepMode = keepType;
    // The watcher's own state: it turns finished only once it delivered finished(), so a keep
    // mode set right after setFuture() never decides early.
    if (d->watcher.isFinished())
        d->updateFadeState();
}

bool FutureProgress::keepOnFinish() const
{
    return d->keepMode != HideAfterFinish;
}

bool FutureProgress::hasError() const
{
    return d->progressBar->hasError();
}

void FutureProgress::setWidget(QWidget *widget)
{
    delete d->extraWidget;
    d->extraWidget = nullptr;
    if (!widget)
        return;
    QSizePolicy policy = widget->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    widget->setSizePolicy(policy);
    d->extraWidget = widget;
    d->extraLayout->addWidget(widget);
}

QWidget *FutureProgress::widget() const
{
    return d->extraWidget;
}

void FutureProgress::updateToolTip(const QString &text)
{
    setToolTip(QLatin1String("<b>") + title() + QLatin1String("</b><br>") + text);
}

void FutureProgress::cancel()
{
    d->watcher.future().cancel();
}

void FutureProgress::setStarted()
{
    d->progressBar->reset();
    d->progressBar->setError(false);
    d->progressBar->setRange(d->watcher.progressMinimum(), d->watcher.progressMaximum());
    d->progressBar->setValue(d->watcher.progressValue());
}

void FutureProgress::setFinished()
{
    updateToolTip(d->watcher.future().progressText());
    d->progressBar->setFinished(true);
    d->progressBar->setError(d->watcher.future().isCanceled());
    emit finished();
    d->updateFadeState();
}

void FutureProgress::setProgressRange(int min, int max)
{
    d->progressBar->setRange(min, max);
}

void FutureProgress::setProgressValue(int value)
{
    d->progressBar->setValue(value);
}

void FutureProgress::setProgressText(const QString &text)
{
    updateToolTip(text);
}

void FutureProgress::fadeAway()
{
    d->fadeOverlay->raise();
    auto group = new QSequentialAnimationGroup(this);

    auto opacity = new QPropertyAnimation(d->fadeOverlay, "opacity", group);
    opacity->setDuration(OpacityDuration);
    opacity->setEndValue(1.0f);
    group->addAnimation(opacity);

    auto collapse = new QPropertyAnimation(this, "maximumHeight", group);
    collapse->setDuration(CollapseDuration);
    collapse->setEasingCurve(QEasingCurve::InCurve);
    collapse->setStartValue(sizeHint().height());
    collapse->setEndValue(0);
    group->addAnimation(collapse);

    connect(group, &QAbstractAnimation::finished, this, &FutureProgress::removeMe);
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void FutureProgress::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
    QWidget::mousePressEvent(event);
}

void FutureProgress::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    d->fadeOverlay->setGeometry(rect());
}

} // namespace Core
