#pragma once

#include "utils_global.h"

#include <QToolButton>

namespace Utils {

class QtColorButtonPrivate;

// A button showing a colour; clicking it opens a colour dialog. With "alphaAllowed" off the
// dialog offers no alpha channel and chosen colours are opaque.
class UTILS_EXPORT QtColorButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(bool alphaAllowed READ isAlphaAllowed WRITE setAlphaAllowed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit QtColorButton(QWidget *parent = nullptr);
    ~QtColorButton() override;

    bool isAlphaAllowed() const;
    void setAlphaAllowed(bool allowed);

    QColor color() const;

public slots:
    void setColor(const QColor &color);

signals:
    // Emitted when the user picks a different colour, not for setColor().
    void colorChanged(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void editColor();

    QtColorButtonPrivate *d;
};

} // namespace Utils
