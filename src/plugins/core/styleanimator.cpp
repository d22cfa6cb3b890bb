/*
 * Fades widgets between two images, driven by one timer that the animations share. Each tick asks
 * the widgets to repaint, and painting a Transition turns the elapsed time into the blend. The
 * paint also ends the fade: paintFrame clears m_running, and a later tick sees that and deletes
 * the animation. The timer stops on a tick that leaves the list empty, and addAnimation starts it
 * again. StyleAnimator owns its animations, so a pointer from animationFor lasts only until that
 * animation is removed.
 */
#include "styleanimator.h"

#include <utils/qtcassert.h>

#include <QPainter>
#include <QStyleOption>
#include <QTimerEvent>

void Animation::paintFrame(QPainter *painter, const QStyleOption *option)
{
    Q_UNUSED(painter)
    Q_UNUSED(option)
}

void Animation::drawCrossFade(QPainter *painter, const QRect &rect, double alpha)
{
    if (m_endImage.isNull() || m_startImage.isNull())
        return;
    // Starts as a shared copy of the end image; scanLine detaches it before the first write, so
    // the end image stays unchanged.
    if (m_blendBuffer.isNull())
        m_blendBuffer = m_endImage;

    // The weights add up to 256, so the shift by 8 divides them out and the result fits a byte:
    // alpha 0.25 gives 64 and 192, which mixes 100 and 200 to 125.
    const int a = qBound(0, qRound(alpha * 256), 256);
    const int ia = 256 - a;
    // The images are meant to be of one size; should they not be, blending the common area
    // keeps every access inside its own image.
    const int width = qMin(m_startImage.width(), qMin(m_endImage.width(), m_blendBuffer.width()));
    const int height
        = qMin(m_startImage.height(), qMin(m_endImage.height(), m_blendBuffer.height()));
    if (m_startImage.depth() == 32 && m_endImage.depth() == 32 && m_blendBuffer.depth() == 32) {
        for (int y = 0; y < height; ++y) {
            const uchar *start = m_startImage.constScanLine(y);
            const uchar *end = m_endImage.constScanLine(y);
            uchar *mixed = m_blendBuffer.scanLine(y);
            for (int x = 0; x < width * 4; ++x)
                mixed[x] = uchar((start[x] * ia + end[x] * a) >> 8);
        }
    }
    painter->drawImage(rect, m_blendBuffer);
}

void Transition::paintFrame(QPainter *painter, const QStyleOption *option)
{
    double alpha = 1.0;
    if (m_duration <= 0) {
        m_running = false;
    } else {
        const QTime current = QTime::currentTime();
        // The time of day starts again at midnight.
        if (m_startTime > current)
            m_startTime = current;
        // With a duration of 100, 35 ms give alpha 0.35; from 101 ms on alpha keeps its 1.0 and
        // the fade ends.
        const int elapsed = m_startTime.msecsTo(current);
        if (elapsed > m_duration)
            m_running = false;
        else
            alpha = double(elapsed) / m_duration;
    }
    drawCrossFade(painter, option->rect, alpha);
}

StyleAnimator::StyleAnimator(QObject *parent)
    : QObject(parent)
{
}

StyleAnimator::~StyleAnimator()
{
    m_animationTimer.stop();
    qDeleteAll(m_animations);
}

Animation *StyleAnimator::animationFor(const QWidget *widget) const
{
    if (!widget)
        return nullptr;
    for (Animation *a : m_animations) {
        if (a->widget() == widget)
            return a;
    }
    return nullptr;
}

void StyleAnimator::addAnimation(Animation *animation)
{
    QTC_ASSERT(animation, return );
    // Comes before the append, as it would otherwise find and delete the new animation.
    removeAnimation(animation->widget());
    m_animations.append(animation);
    if (!m_animations.isEmpty() && !m_animationTimer.isActive())
        m_animationTimer.start(FrameInterval, this);
}

void StyleAnimator::removeAnimation(const QWidget *widget)
{
    for (int i = m_animations.size() - 1; i >= 0; --i) {
        if (m_animations.at(i)->widget() == widget) {
            delete m_animations.takeAt(i);
            return;
        }
    }
}

void StyleAnimator::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_animationTimer.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    // Going backwards lets takeAt remove an entry without shifting those still to be visited.
    for (int i = m_animations.size() - 1; i >= 0; --i) {
        Animation *a = m_animations.at(i);
        // Null once the widget has been deleted, as the animation holds it in a QPointer; such an
        // animation is dropped below.
        QWidget *w = a->widget();
        // Even the tick that drops a finished fade repaints once, so that the final paint is
        // the plain drawing of the end state.
        if (w)
            w->update();
        if (!w || !w->isEnabled() || !w->isVisible() || w->window()->isMinimized()
            || !a->isRunning()) {
            delete m_animations.takeAt(i);
        }
    }
    if (m_animations.isEmpty() && m_animationTimer.isActive())
        m_animationTimer.stop();
}
