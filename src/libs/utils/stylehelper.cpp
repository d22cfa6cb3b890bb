/*
 * Derives the panel colours from one base colour and paints the gradients, arrows, bordered images
 * and icon shadows of the panels. setBaseColor() keeps the requested and the clamped colour in two
 * file-level variables, and the derived colours are computed from the clamped one at each call, so
 * after a change only the widgets need a repaint. Both gradient methods go through
 * cachedGradient(), which like drawIconWithShadow() keeps its results in QPixmapCache. The cache
 * keys contain the colours, sizes and pixel ratio used, so a new base colour leads to new entries
 * instead of stale pixmaps.
 */
#include "stylehelper.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmapCache>
#include <QStyleOption>
#include <QWidget>

#include <cmath>

namespace Utils {

namespace {

// The effective base colour and the one the user asked for; both are read and written in the
// GUI thread only.
QColor s_requestedBaseColor = QColor(StyleHelper::DefaultBaseColor);
QColor s_baseColor = QColor(StyleHelper::DefaultBaseColor);

// The range of brightness within which white text stays readable on the panels.
const int MinBaseValue = 40;
const int MaxBaseValue = 200;

int clampColor(int value)
{
    return qBound(0, value, 255);
}

// Scales brightness and saturation in HSV; hue and alpha stay. The default base 0x666666 has value
// 102, so highlightColor() gets qRound(102 * 1.16) = 118 and shadowColor() qRound(102 * 0.58) =
// 59. Greys have saturation 0 and hue -1, which fromHsv() accepts, so they stay grey. The clamp is
// needed because fromHsv() rejects components above 255.
QColor scaledValue(const QColor &color, qreal factor, qreal saturationFactor = 1.0)
{
    const QColor hsv = color.toHsv();
    int hue = hsv.hsvHue();
    return QColor::fromHsv(hue, clampColor(qRound(hsv.hsvSaturation() * saturationFactor)),
        clampColor(qRound(hsv.value() * factor)), color.alpha())
        .toRgb();
}

qreal devicePixelRatio(const QPainter *painter)
{
    if (painter && painter->device())
        return painter->device()->devicePixelRatioF();
    return 1.0;
}

enum GradientDirection { HorizontalBar, VerticalColumn };

// Fills rect in two layers: an opaque gradient laid out over spanRect, so that neighbouring clips
// continue each other's colours, then a translucent shade laid out over rect itself. The opaque
// layer has to come first or it would cover the shade.
void paintGradient(QPainter *p, const QRect &spanRect, const QRect &rect, bool lightColored,
    GradientDirection direction)
{
    const QColor base = StyleHelper::baseColor(lightColored);
    const QColor highlight = StyleHelper::highlightColor(lightColored);
    const QColor shadow = StyleHelper::shadowColor(lightColored);

    if (direction == HorizontalBar) {
        // Across the window the bar brightens towards the middle ...
        QLinearGradient across(spanRect.topLeft(), spanRect.topRight());
        across.setColorAt(0, base);
        // With the default base of 102 and highlight of 118 the middle is 47 + 61 = 108, slightly
        // brighter than the 102 at both ends.
        across.setColorAt(0.5, StyleHelper::mergedColors(highlight, base, 40));
        across.setColorAt(1, base);
        p->fillRect(rect, across);
        // ... and within its own height it has a light top and a darker bottom.
        QLinearGradient shade(rect.topLeft(), rect.bottomLeft());
        shade.setColorAt(0, QColor(255, 255, 255, lightColored ? 70 : 35));
        shade.setColorAt(0.5, QColor(255, 255, 255, 0));
        shade.setColorAt(1, QColor(0, 0, 0, lightColored ? 12 : 28));
        p->fillRect(rect, shade);
        return;
    }

    QLinearGradient along(spanRect.topLeft(), spanRect.bottomLeft());
    // By default the column runs from 59 + 51 = 110 at the top of the span down to 20 + 66 = 86 at
    // its bottom.
    along.setColorAt(0, StyleHelper::mergedColors(highlight, base, 50));
    along.setColorAt(1, StyleHelper::mergedColors(shadow, base, 35));
    p->fillRect(rect, along);
    QLinearGradient shade(rect.topLeft(), rect.topRight());
    shade.setColorAt(0, QColor(255, 255, 255, lightColored ? 40 : 18));
    shade.setColorAt(1, QColor(0, 0, 0, lightColored ? 10 : 30));
    p->fillRect(rect, shade);
}

// Gradients are painted often (every panel repaint) and are cheap to keep, so each clip area is
// rendered once per span, colour and variant and then blitted.
void cachedGradient(QPainter *painter, const QRect &spanRect, const QRect &clipRect,
    bool lightColored, GradientDirection direction)
{
    if (!painter || !clipRect.isValid())
        return;
    const qreal dpr = devicePixelRatio(painter);
    // The key uses the clip's position relative to the span, so a panel that moves together with
    // its window finds the same pixmap: a clip at x 250 in a span starting at x 50 gives 200 in
    // both places. Highlight and shadow are not in the key because they follow from the base
    // colour and the variant, which are.
    const QPoint offset = clipRect.topLeft() - spanRect.topLeft();
    const QString key
        = QString::asprintf("vx_panel_gradient %d %d %d %d %d %d %d %x %d %.2f", int(direction),
            spanRect.width(), spanRect.height(), offset.x(), offset.y(), clipRect.width(),
            clipRect.height(), StyleHelper::baseColor(lightColored).rgba(), int(lightColored), dpr);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        // The pixmap is allocated in device pixels and then told its ratio, so painting on it
        // still uses logical coordinates. A clip of 100 x 20 at ratio 2 takes 200 x 40 pixels.
        pixmap = QPixmap(clipRect.size() * dpr);
        pixmap.setDevicePixelRatio(dpr);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        // Lets paintGradient() work in the caller's coordinates while the clip's top left corner
        // lands on the pixmap's origin.
        p.translate(-clipRect.topLeft());
        paintGradient(&p, spanRect, clipRect, lightColored, direction);
        p.end();
        // The cache may refuse or later evict the entry. Neither matters here: the local pixmap is
        // drawn anyway, and a miss renders it again.
        QPixmapCache::insert(key, pixmap);
    }
    painter->drawPixmap(clipRect.topLeft(), pixmap);
}

// One pass of a box blur of the given radius over the rows (horizontal) or the columns of a
// premultiplied image; each channel is averaged over a window of 2 * radius + 1 pixels.
void boxBlurPass(QImage &image, int radius, bool horizontal)
{
    const int width = image.width();
    const int height = image.height();
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    const int window = 2 * radius + 1;
    QVector<QRgb> line(length);
    for (int l = 0; l < lines; ++l) {
        // Lets rows and columns share the loops below: l selects the line, i runs along it. The
        // cast requires an image format with 32 bits per pixel.
        auto pixel = [&](int i) -> QRgb & {
            if (horizontal)
                return reinterpret_cast<QRgb *>(image.scanLine(l))[i];
            return reinterpret_cast<QRgb *>(image.scanLine(i))[l];
        };
        // The averages overwrite the image in place, but the sliding window must later subtract
        // the old values, so it reads from this copy.
        for (int i = 0; i < length; ++i)
            line[i] = pixel(i);
        int sum[4] = { 0, 0, 0, 0 };
        // Positions outside the line add nothing while the divisor stays the full window, so the
        // image fades towards its edges as if surrounded by transparent pixels.
        auto add = [&](int i, int sign) {
            if (i < 0 || i >= length)
                return;
            const QRgb c = line[i];
            sum[0] += sign * qAlpha(c);
            sum[1] += sign * qRed(c);
            sum[2] += sign * qGreen(c);
            sum[3] += sign * qBlue(c);
        };
        // Loads the window of position 0 except for its last pixel, which the main loop adds. With
        // radius 1 and alphas 0, 90, 0 the sum is 90 at all three positions, which gives 30, 30,
        // 30.
        for (int i = -radius; i < radius; ++i)
            add(i, 1);
        for (int i = 0; i < length; ++i) {
            add(i + radius, 1);
            pixel(i) = qRgba(sum[1] / window, sum[2] / window, sum[3] / window, sum[0] / window);
            add(i - radius, -1);
        }
    }
}

} // namespace

qreal StyleHelper::sidebarFontSize()
{
    return 7.5;
}

// Changes Text and WindowText in the active and inactive groups only; the disabled group keeps the
// colours of the original.
QPalette StyleHelper::sidebarFontPalette(const QPalette &original)
{
    QPalette palette = original;
    palette.setColor(QPalette::Active, QPalette::Text, panelTextColor());
    palette.setColor(QPalette::Active, QPalette::WindowText, panelTextColor());
    palette.setColor(QPalette::Inactive, QPalette::Text, panelTextColor());
    palette.setColor(QPalette::Inactive, QPalette::WindowText, panelTextColor());
    return palette;
}

QColor StyleHelper::requestedBaseColor()
{
    return s_requestedBaseColor;
}

// The light variant is 30 percent base and 70 percent white, by default 30 + 178 = 208 per
// channel.
QColor StyleHelper::baseColor(bool lightColored)
{
    if (!lightColored)
        return s_baseColor;
    return mergedColors(s_baseColor, Qt::white, 30);
}

QColor StyleHelper::panelTextColor(bool lightColored)
{
    if (lightColored)
        return QColor(0x30, 0x30, 0x30);
    return Qt::white;
}

QColor StyleHelper::highlightColor(bool lightColored)
{
    return scaledValue(baseColor(lightColored), 1.16, 0.85);
}

QColor StyleHelper::shadowColor(bool lightColored)
{
    return scaledValue(baseColor(lightColored), 0.58, 1.1);
}

QColor StyleHelper::borderColor(bool lightColored)
{
    return scaledValue(baseColor(lightColored), lightColored ? 0.62 : 0.5, 1.1);
}

// Only the brightness is limited, hue and saturation are kept: 0x101010 has value 16 and is lifted
// to 40, giving 0x282828, while white drops to 200. An invalid colour changes nothing.
void StyleHelper::setBaseColor(const QColor &color)
{
    if (!color.isValid())
        return;
    // Stored before the comparison below, so that requestedBaseColor() follows the request even if
    // the effective colour stays the same, as for greys of 220 and 240, which both end at 200.
    s_requestedBaseColor = color;

    const QColor hsv = color.toHsv();
    const QColor effective = QColor::fromHsv(
        hsv.hsvHue(), hsv.hsvSaturation(), qBound(MinBaseValue, hsv.value(), MaxBaseValue))
                                 .toRgb();
    if (effective.rgb() == s_baseColor.rgb())
        return;
    s_baseColor = effective;

    // Without a QApplication there are no widgets to repaint, but the new colour is already in
    // place for those created later.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    // Repainting a top-level widget repaints every child inside it.
    const QWidgetList topLevels = QApplication::topLevelWidgets();
    for (QWidget *w : topLevels)
        w->update();
}

// Each share is truncated to a whole number on its own, so the sum can be one lower than expected:
// 255 merged with 255 at factor 30 gives 76 + 178 = 254. Factors outside 0 to 100 are clamped, and
// the alpha is that of colorA.
QColor StyleHelper::mergedColors(const QColor &colorA, const QColor &colorB, int factor)
{
    const int maxFactor = 100;
    factor = qBound(0, factor, maxFactor);
    QColor tmp = colorA;
    tmp.setRed(
        (tmp.red() * factor) / maxFactor + (colorB.red() * (maxFactor - factor)) / maxFactor);
    tmp.setGreen(
        (tmp.green() * factor) / maxFactor + (colorB.green() * (maxFactor - factor)) / maxFactor);
    tmp.setBlue(
        (tmp.blue() * factor) / maxFactor + (colorB.blue() * (maxFactor - factor)) / maxFactor);
    return tmp;
}

void StyleHelper::horizontalGradient(
    QPainter *painter, const QRect &spanRect, const QRect &clipRect, bool lightColored)
{
    cachedGradient(painter, spanRect, clipRect, lightColored, HorizontalBar);
}

void StyleHelper::verticalGradient(
    QPainter *painter, const QRect &spanRect, const QRect &clipRect, bool lightColored)
{
    cachedGradient(painter, spanRect, clipRect, lightColored, VerticalColumn);
}

void StyleHelper::drawArrow(
    QStyle::PrimitiveElement element, QPainter *painter, const QStyleOption *option)
{
    if (!painter || !option || option->rect.isEmpty())
        return;
    const QRectF r = option->rect;
    // The arrow's long side; half of it is the arrow's depth.
    const qreal side = qBound(3.0, qMin(r.width(), r.height()), 9.0);
    // In a rect of 16 x 16 the side is 9, half is 4.5 and depth is 2.75. The tip and the base lie
    // depth away from the centre on opposite sides, so the arrow is 9 wide and 5.5 from base to
    // tip.
    const qreal half = side / 2;
    const qreal depth = half / 2 + 0.5;
    const QPointF c = r.center();

    QPolygonF arrow;
    switch (element) {
    case QStyle::PE_IndicatorArrowUp:
        arrow << QPointF(c.x() - half, c.y() + depth) << QPointF(c.x() + half, c.y() + depth)
              << QPointF(c.x(), c.y() - depth);
        break;
    case QStyle::PE_IndicatorArrowDown:
        arrow << QPointF(c.x() - half, c.y() - depth) << QPointF(c.x() + half, c.y() - depth)
              << QPointF(c.x(), c.y() + depth);
        break;
    case QStyle::PE_IndicatorArrowLeft:
        arrow << QPointF(c.x() + depth, c.y() - half) << QPointF(c.x() + depth, c.y() + half)
              << QPointF(c.x() - depth, c.y());
        break;
    case QStyle::PE_IndicatorArrowRight:
        arrow << QPointF(c.x() - depth, c.y() - half) << QPointF(c.x() - depth, c.y() + half)
              << QPointF(c.x() + depth, c.y());
        break;
    // Other elements draw nothing. Leaving before save() keeps the painter's state stack balanced.
    default:
        return;
    }

    const bool enabled = option->state & QStyle::State_Enabled;
    QColor color = panelTextColor();
    if (!enabled)
        color.setAlpha(110);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    // A translucent black copy one pixel lower serves as the shadow and has to be painted before
    // the arrow that covers it.
    painter->setBrush(QColor(0, 0, 0, enabled ? 110 : 50));
    painter->drawPolygon(arrow.translated(0, 1));
    painter->setBrush(color);
    painter->drawPolygon(arrow);
    painter->restore();
}

// Cuts the image into nine pieces: the corners are copied at their own size, the edges stretch
// along one axis and the centre along both. With the default borders of 0 only the centre piece
// has an area, so the whole image is stretched.
void StyleHelper::drawCornerImage(const QImage &image, QPainter *painter, const QRect &rect,
    int left, int top, int right, int bottom)
{
    if (!painter || image.isNull() || rect.isEmpty())
        return;
    const QSize size = image.size();
    // Borders wider than the image or the target would turn the middle inside out.
    left = qBound(0, left, qMin(size.width(), rect.width()) / 2);
    right = qBound(0, right, qMin(size.width(), rect.width()) / 2);
    top = qBound(0, top, qMin(size.height(), rect.height()) / 2);
    bottom = qBound(0, bottom, qMin(size.height(), rect.height()) / 2);

    // The clamping above keeps these from going negative. An image 20 wide with left and right
    // borders of 6 has a middle of 8, which a rect 100 wide stretches to 88.
    const int midSourceW = size.width() - left - right;
    const int midSourceH = size.height() - top - bottom;
    const int midTargetW = rect.width() - left - right;
    const int midTargetH = rect.height() - top - bottom;
    const int x = rect.left();
    const int y = rect.top();
    // Computed from the width because QRect::right() is left + width - 1, one pixel short of the
    // outer edge.
    const int rightX = rect.left() + rect.width() - right;
    const int bottomY = rect.top() + rect.height() - bottom;
    const int sourceRight = size.width() - right;
    const int sourceBottom = size.height() - bottom;

    auto blit = [&](int tx, int ty, int tw, int th, int sx, int sy, int sw, int sh) {
        if (tw > 0 && th > 0 && sw > 0 && sh > 0)
            painter->drawImage(QRect(tx, ty, tw, th), image, QRect(sx, sy, sw, sh));
    };
    blit(x, y, left, top, 0, 0, left, top);
    blit(x + left, y, midTargetW, top, left, 0, midSourceW, top);
    blit(rightX, y, right, top, sourceRight, 0, right, top);
    blit(x, y + top, left, midTargetH, 0, top, left, midSourceH);
    blit(x + left, y + top, midTargetW, midTargetH, left, top, midSourceW, midSourceH);
    blit(rightX, y + top, right, midTargetH, sourceRight, top, right, midSourceH);
    blit(x, bottomY, left, bottom, 0, sourceBottom, left, bottom);
    blit(x + left, bottomY, midTargetW, bottom, left, sourceBottom, midSourceW, bottom);
    blit(rightX, bottomY, right, bottom, sourceRight, sourceBottom, right, bottom);
}

void StyleHelper::drawIconWithShadow(const QIcon &icon, const QRect &rect, QPainter *painter,
    QIcon::Mode mode, int radius, const QColor &color, const QPoint &offset)
{
    if (!painter || icon.isNull() || rect.isEmpty())
        return;
    radius = qBound(0, radius, 32);
    const qreal dpr = devicePixelRatio(painter);
    const QString key = QString::asprintf("vx_icon_shadow %llx %d %d %d %d %x %d %d %.2f",
        static_cast<unsigned long long>(icon.cacheKey()), int(mode), rect.width(), rect.height(),
        radius, color.rgba(), offset.x(), offset.y(), dpr);
    QPixmap cached;
    if (!QPixmapCache::find(key, &cached)) {
        // The icon may deliver a smaller pixmap than asked for, so the sizes below are taken from
        // the pixmap received.
        const QSize actual = icon.actualSize(rect.size(), mode);
        const QPixmap pixmap = icon.pixmap(actual * dpr, mode);
        const QSize pixmapSize = pixmap.size();
        // Room on each side for the blur and the displacement. The default radius 3 and offset (1,
        // -2) give 3 + 2 = 5 at ratio 1, so a 16 x 16 pixmap gets an image of 26 x 26.
        const int margin = qRound((radius + qMax(qAbs(offset.x()), qAbs(offset.y()))) * dpr);
        QImage image(
            pixmapSize + QSize(2 * margin, 2 * margin), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);

        QImage shadow = image;
        {
            QPainter p(&shadow);
            p.drawPixmap(QPointF(margin + offset.x() * dpr, margin + offset.y() * dpr), pixmap);
            // SourceIn keeps the alpha of the icon already painted and replaces its colour, which
            // turns the icon into a silhouette in the shadow colour.
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            QColor shadowColor = color;
            if (mode == QIcon::Disabled)
                shadowColor.setAlpha(shadowColor.alpha() / 2);
            p.fillRect(shadow.rect(), shadowColor);
        }
        // The box radius is half the requested radius in device pixels: radius 3 gives 2 at ratio
        // 1 and 3 at ratio 2. The painter above is closed by its scope before the blur writes to
        // the pixels directly.
        const int blur = qRound(radius * dpr / 2.0);
        if (blur > 0) {
            boxBlurPass(shadow, blur, true);
            boxBlurPass(shadow, blur, false);
        }
        {
            QPainter p(&image);
            p.drawImage(0, 0, shadow);
            p.drawPixmap(margin, margin, pixmap);
        }
        cached = QPixmap::fromImage(image);
        cached.setDevicePixelRatio(dpr);
        QPixmapCache::insert(key, cached);
    }
    // The margin is the same on all sides, so centring the image centres the icon itself, whatever
    // the shadow's offset. In a rect 20 wide the 26 wide image starts at -3 and the icon at -3 + 5
    // = 2; the shadow may thus reach outside rect.
    const QSizeF logical = QSizeF(cached.size()) / dpr;
    const QPointF topLeft(rect.left() + (rect.width() - logical.width()) / 2.0,
        rect.top() + (rect.height() - logical.height()) / 2.0);
    painter->drawPixmap(QPoint(qRound(topLeft.x()), qRound(topLeft.y())), cached);
}

} // namespace Utils
