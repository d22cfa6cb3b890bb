#pragma once

#include "utils_global.h"

#include <QAbstractButton>
#include <QPixmap>

namespace Utils {

// A flat button that draws only its pixmap, for use inside a line edit.
class UTILS_EXPORT IconButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit IconButton(QWidget *parent = nullptr);

    void setPixmap(const QPixmap &pixmap);
    QPixmap pixmap() const { return m_pixmap; }

protected:
    void paintEvent(QPaintEvent *event) override;
    QSize sizeHint() const override;

private:
    QPixmap m_pixmap;
};

} // namespace Utils
