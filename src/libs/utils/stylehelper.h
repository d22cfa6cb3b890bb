#pragma once

#include "utils_global.h"

#include <QColor>
#include <QIcon>
#include <QPoint>
#include <QStyle>

QT_BEGIN_NAMESPACE
class QImage;
class QPainter;
class QPalette;
class QRect;
class QStyleOption;
QT_END_NAMESPACE

namespace Utils {

// The look of the environment's panels: one base colour that the user may change, the colours
// derived from it and the painting helpers that the widget style and the panel widgets share.
// Every colour exists in a dark variant (the default) and a light one for panels marked
// "lightColored". All of it lives in the GUI thread.
class UTILS_EXPORT StyleHelper
{
public:
    static const unsigned int DefaultBaseColor = 0x666666;

    // Point size of the small bold labels of the mode selector and the action area.
    static qreal sidebarFontSize();

    // The palette with the window and button texts in the panel text colour.
    static QPalette sidebarFontPalette(const QPalette &original);

    static QColor requestedBaseColor();
    static QColor baseColor(bool lightColored = false);
    static QColor panelTextColor(bool lightColored = false);
    static QColor highlightColor(bool lightColored = false);
    static QColor shadowColor(bool lightColored = false);
    static QColor borderColor(bool lightColored = false);

    // The colour the user asked for is kept as requested; the colour actually used is kept
    // within a range of brightness in which the white panel text stays readable. Every
    // top-level widget is repainted when the effective colour changes.
    static void setBaseColor(const QColor &color);

    // factor is the percentage of colorA in the result.
    static QColor mergedColors(const QColor &colorA, const QColor &colorB, int factor = 50);

    // Panel backgrounds. spanRect is the area over which the gradient runs (usually the whole
    // window, so that neighbouring panels join seamlessly); only clipRect is painted.
    // The horizontal gradient serves horizontal bars, the vertical one vertical columns.
    static void horizontalGradient(
        QPainter *painter, const QRect &spanRect, const QRect &clipRect, bool lightColored = false);
    static void verticalGradient(
        QPainter *painter, const QRect &spanRect, const QRect &clipRect, bool lightColored = false);

    // An arrow pointing in the direction of element (PE_IndicatorArrowUp/Down/Left/Right),
    // centred in option->rect; greyed out when the option is not enabled.
    static void drawArrow(
        QStyle::PrimitiveElement element, QPainter *painter, const QStyleOption *option);

    // Draws image into rect keeping the given borders unscaled and stretching the middle.
    static void drawCornerImage(const QImage &image, QPainter *painter, const QRect &rect,
        int left = 0, int top = 0, int right = 0, int bottom = 0);

    // Draws icon centred in rect over a blurred shadow of the given colour, displaced by
    // offset. radius is the blur radius in pixels.
    static void drawIconWithShadow(const QIcon &icon, const QRect &rect, QPainter *painter,
        QIcon::Mode mode, int radius = 3, const QColor &color = QColor(0, 0, 0, 130),
        const QPoint &offset = QPoint(1, -2));
};

} // namespace Utils
