#include "qtcolorbutton.h"

#include <QColorDialog>
#include <QPainter>

namespace Utils {

class QtColorButtonPrivate
{
public:
    QColor color = Qt::white;
    bool alphaAllowed = true;
};

QtColorButton::QtColorButton(QWidget *parent)
    : QToolButton(parent)
    , d(new QtColorButtonPrivate)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    connect(this, &QToolButton::clicked, this, &QtColorButton::editColor);
}

QtColorButton::~QtColorButton()
{
    delete d;
}

bool QtColorButton::isAlphaAllowed() const
{
    return d->alphaAllowed;
}

void QtColorButton::setAlphaAllowed(bool allowed)
{
    d->alphaAllowed = allowed;
}

QColor QtColorButton::color() const
{
    return d->color;
}

void QtColorButton::setColor(const QColor &color)
{
    if (d->color == color)
        return;
    d->color = color;
    update();
}

void QtColorButton::editColor()
{
    QColorDialog::ColorDialogOptions options;
    if (d->alphaAllowed)
        options |= QColorDialog::ShowAlphaChannel;
    QColor picked = QColorDialog::getColor(d->color, this, QString(), options);
    if (!picked.isValid())
        return; // cancelled
    if (!d->alphaAllowed)
        picked.setAlpha(255);
    if (picked == d->color)
        return;
    setColor(picked);
    emit colorChanged(d->color);
}

void QtColorButton::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    if (!isEnabled())
        return;
    const int margin = 4;
    const QRect swatch = rect().adjusted(margin, margin, -margin - 1, -margin - 1);
    QPainter painter(this);
    if (d->color.alpha() < 255) {
        // A checkerboard behind a translucent colour shows how translucent it is.
        const int cell = 4;
        for (int y = swatch.top(); y <= swatch.bottom(); y += cell) {
            for (int x = swatch.left(); x <= swatch.right(); x += cell) {
                const bool dark = ((x - swatch.left()) / cell + (y - swatch.top()) / cell) % 2;
                painter.fillRect(
                    QRect(x, y, cell, cell).intersected(swatch), dark ? Qt::gray : Qt::white);
            }
        }
    }
    painter.fillRect(swatch, d->color);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(swatch);
}

} // namespace Utils
