/*
 * Paints a pixmap in the middle of the button and gives the pixmap's logical size as the size
 * hint.
 */
#include "iconbutton.h"

#include <QPainter>

namespace Utils {

IconButton::IconButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
}

void IconButton::setPixmap(const QPixmap &pixmap)
{
    m_pixmap = pixmap;
    update();
}

void IconButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // At ratio 2, 32 pixels cover 16 units; a button 24 wide then draws from x = 4.
    const QSize size = m_pixmap.size() / m_pixmap.devicePixelRatio();
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    painter.drawPixmap(target, m_pixmap);
}

QSize IconButton::sizeHint() const
{
    return m_pixmap.size() / m_pixmap.devicePixelRatio();
}

} // namespace Utils
