#pragma once

#include "core_global.h"

#include <QBasicTimer>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTime>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QPainter;
class QStyleOption;
QT_END_NAMESPACE

// A fade of one widget's look between two pre-rendered images. Lives in the GUI thread.
class CORE_EXPORT Animation
{
public:
    Animation() = default;
    virtual ~Animation() = default;

    // Paints the current frame into option->rect.
    virtual void paintFrame(QPainter *painter, const QStyleOption *option);

    // Blends the start image into the end image with alpha (0: start, 1: end) and draws the
    // result into rect.
    void drawCrossFade(QPainter *painter, const QRect &rect, double alpha);

    QWidget *widget() const { return m_widget; }
    void setWidget(QWidget *widget) { m_widget = widget; }

    QImage startImage() const { return m_startImage; }
    void setStartImage(const QImage &image) { m_startImage = image; }
    QImage endImage() const { return m_endImage; }
    void setEndImage(const QImage &image) { m_endImage = image; }

    QTime startTime() const { return m_startTime; }
    void setStartTime(const QTime &time) { m_startTime = time; }

    bool isRunning() const { return m_running; }

protected:
    QTime m_startTime;
    QPointer<QWidget> m_widget;
    QImage m_startImage;
    QImage m_endImage;
    QImage m_blendBuffer;
    bool m_running = true;

private:
    Q_DISABLE_COPY(Animation)
};

// Cross-fades linearly over a fixed duration.
class CORE_EXPORT Transition : public Animation
{
public:
    Transition() = default;

    void paintFrame(QPainter *painter, const QStyleOption *option) override;

    int duration() const { return m_duration; }
    void setDuration(int milliseconds) { m_duration = milliseconds; }

private:
    int m_duration = 100;
};

// Owns the running animations and repaints their widgets until they are over.
class CORE_EXPORT StyleAnimator : public QObject
{
public:
    explicit StyleAnimator(QObject *parent = nullptr);
    ~StyleAnimator() override;

    Animation *animationFor(const QWidget *widget) const;
    // Takes the animation over; one that the widget had before is deleted.
    void addAnimation(Animation *animation);
    void removeAnimation(const QWidget *widget);

    // How often running animations repaint their widgets.
    static const int FrameInterval = 35;

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    QBasicTimer m_animationTimer;
    QList<Animation *> m_animations;
};
