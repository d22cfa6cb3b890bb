#include "progressbar.h"

#include <utils/stylehelper.h>

#include <QBrush>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>

#include <cmath>

using Utils::StyleHelper;

namespace Core {
namespace Internal {

ProgressBar::ProgressBar(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    setMouseTracking(true);
}

ProgressBar::~ProgressBar() = default;

QString ProgressBar::title() const
{
    return m_title;
}

void ProgressBar::setTitle(const QString &title)
{
    m_title = title;
    update();
}

void ProgressBar::setError(bool error)
{
    m_error = error;
    update();
}

bool ProgressBar::hasError() const
{
    return m_error;
}

void ProgressBar::setFinished(bool finished)
{
    if (m_finished == finished)
        return;
    m_finished = finished;
    update();
}

void ProgressBar::reset()
{
    m_value = m_minimum;
    update();
}

void ProgressBar::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    if (m_value < m_minimum || m_value > m_maximum)
        m_value = m_minimum;
    update();
}

void ProgressBar::setValue(int value)
{
    // A value outside the range is kept, but it freezes the bar until the range or a reset
    // brings it back.
    if (m_value == value || m_value < m_minimum || m_value > m_maximum)
        return;
    m_value = value;
    update();
}

void ProgressBar::setCancelButtonFader(float value)
{
    update();
    m_cancelButtonFader = value;
}

void ProgressBar::animateCancelButtonFader(float endValue, int duration)
{
    auto animation = new QPropertyAnimation(this, "cancelButtonFader", this);
    animation->setDuration(duration);
    animation->setEndValue(endValue);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

bool ProgressBar::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::Enter:
        animateCancelButtonFader(1.0f, 125);
        return false;
    case QEvent::Leave:
        animateCancelButtonFader(0.0f, 225);
        return false;
    default:
        return QWidget::event(e);
    }
}

QSize ProgressBar::sizeHint() const
{
    return QSize(50, fontMetrics().height() + 18);
}

QFont ProgressBar::barFont() const
{
    QFont boldFont(font());
    boldFont.setPointSizeF(StyleHelper::sidebarFontSize());
    boldFont.setWeight(QFont::Bold);
    return boldFont;
}

QRect ProgressBar::cancelButtonClickArea() const
{
    const int h = QFontMetrics(barFont()).height();
    // Two pixels deeper than the painted button, so that a press just below it still counts.
    return QRect(QPoint(width() - 21, h + 9), QPoint(width() - 8, h + m_progressHeight + 6));
}

void ProgressBar::mousePressEvent(QMouseEvent *event)
{
    if (event->modifiers() == Qt::NoModifier && cancelButtonClickArea().contains(event->pos())) {
        event->accept();
        emit clicked();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ProgressBar::mouseMoveEvent(QMouseEvent *event)
{
    update();
    QWidget::mouseMoveEvent(event);
}

void ProgressBar::paintEvent(QPaintEvent *)
{
    if (m_frame.isNull())
        m_frame.load(QLatin1String(":/core/images/progressbar.png"));

    QPainter p(this);
    const QFont boldFont = barFont();
    p.setFont(boldFont);
    const int h = QFontMetrics(boldFont).height();
    const int w = width();

    double fraction = 0.0;
    if (m_maximum != m_minimum)
        fraction = double(m_value - m_minimum) / double(m_maximum - m_minimum);
    fraction = qBound(0.0, fraction, 1.0);
    if (m_finished)
        fraction = 1.0;

    // Separator towards the widget above.
    p.setPen(QColor(0, 0, 0, 40));
    p.drawLine(0, 0, w, 0);
    p.setPen(QColor(255, 255, 255, 40));
    p.drawLine(1, 1, w, 1);

    // Title, with a dark engraving below the text.
    const QRect textRect(QPoint(3, 1), QPoint(w - 4, h + 5));
    const QString elided = QFontMetrics(boldFont).elidedText(m_title, Qt::ElideRight, w - 8);
    p.setPen(QColor(0, 0, 0, 120));
    p.drawText(textRect, Qt::AlignHCenter | Qt::AlignBottom, elided);
    p.translate(0, -1);
    p.setPen(StyleHelper::panelTextColor());
    p.drawText(textRect, Qt::AlignHCenter | Qt::AlignBottom, elided);
    p.translate(0, 1);

    StyleHelper::drawCornerImage(
        m_frame, &p, QRect(QPoint(5, h + 6), QPoint(w - 7, h + 17)), 2, 2, 2, 2);

    const long shrink = std::lround((fraction - 1.0) * (w - 16));
    int right = w - 9 + int(shrink);
    QColor color = StyleHelper::panelTextColor();
    color.setAlpha(180);
    if (m_error) {
        color = QColor(255, 60, 0, 210);
        // A failed task shows a stub of red even when it failed at the start.
        if (right - 8 <= 8)
            right = 17;
    } else if (m_finished) {
        color = QColor(90, 170, 60);
    }
    const QRect fill(QPoint(8, h + 8), QPoint(right, h + 15));

    if (m_value > 0 && m_value < m_maximum) {
        p.fillRect(QRect(QPoint(right + 1, h + 8), QPoint(right + 2, h + 15)), QColor(0, 0, 0, 20));
        p.fillRect(QRect(QPoint(right + 1, h + 8), QPoint(right + 1, h + 15)), QColor(0, 0, 0, 60));
    }

    QLinearGradient gradient(fill.topLeft(), fill.bottomLeft());
    gradient.setColorAt(0, color.lighter(130));
    gradient.setColorAt(0.5, color.lighter(106));
    gradient.setColorAt(0.51, color.darker(106));
    gradient.setColorAt(1, color.darker(130));
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawRect(fill);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 30), 1));
    p.drawLine(QPoint(8, h + 8), QPoint(right, h + 8));
    p.drawLine(QPoint(8, h + 8), QPoint(8, h + 15));
    p.drawLine(QPoint(right, h + 8), QPoint(right, h + 15));
    p.drawLine(QPoint(8, h + 15), QPoint(right, h + 15));
    p.drawPoint(8, h + 15);
    p.drawPoint(right, h + 15);

    p.setOpacity(m_cancelButtonFader);
    if (m_value >= m_maximum || m_error)
        return;

    const QRect button(QPoint(w - 21, h + 7), QPoint(w - 8, h + 17));
    const bool hovered = button.contains(mapFromGlobal(QCursor::pos()));
    const int grey = hovered ? 90 : 70;
    QLinearGradient buttonGradient(button.topLeft(), button.bottomLeft());
    buttonGradient.setColorAt(0, QColor(grey, grey, grey).lighter(130));
    buttonGradient.setColorAt(1, QColor(grey, grey, grey).darker(130));
    p.setPen(Qt::NoPen);
    p.setBrush(buttonGradient);
    p.drawRect(QRect(QPoint(w - 20, h + 8), QPoint(w - 9, h + 16)));
    p.setBrush(Qt::NoBrush);

    p.setPen(QColor(0, 0, 0, 30));
    p.drawLine(w - 21, h + 8, w - 21, h + 16);
    p.setPen(QColor(0, 0, 0, 120));
    p.drawLine(w - 20, h + 8, w - 20, h + 16);
    p.setPen(QColor(255, 255, 255, 30));
    p.drawLine(w - 19, h + 8, w - 19, h + 16);

    p.setPen(QPen(hovered ? StyleHelper::panelTextColor() : QColor(180, 180, 180), 1));
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(0.5, 0.5);
    const int cx = ((w - 21) + (w - 8)) / 2;
    const int cy = ((h + 7) + (h + 17)) / 2;
    p.drawLine(cx - 1, cy - 2, cx + 3, cy + 2);
    p.drawLine(cx + 3, cy - 2, cx - 1, cy + 2);
}

} // namespace Internal
} // namespace Core
