/*
 * Sets base colours on StyleHelper and checks the colours it derives, then has it paint gradients,
 * stretched images, arrows and icons and checks the pixels. Painting goes into in-memory images
 * that mostly start transparent, so alpha alone tells a painted pixel from an untouched one. The
 * base colour is shared by all tests in the process, so cleanup() puts the default back and no
 * test depends on what ran before it. The last two tests leave painting aside and check the
 * properties of a bar widget and the locking of docks, including a round trip through a settings
 * file.
 */
#include <utils/fancymainwindow.h>
#include <utils/styledbar.h>
#include <utils/stylehelper.h>

#include <QDockWidget>
#include <QPainter>
#include <QSettings>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QtTest>

using namespace Utils;

// Qt Test finds the slots by name: a slot ending in _data fills the table for the slot of the same
// name without the suffix, which then runs once per row. Rename such a pair together, or the test
// loses its rows.
class tst_StyleHelper : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void baseColor_data();
    void baseColor();
    void invalidBaseColorIsIgnored();
    void derivedColorsKeepTheirOrder_data();
    void derivedColorsKeepTheirOrder();
    void mergedColors_data();
    void mergedColors();
    void cornerImageKeepsBorders_data();
    void cornerImageKeepsBorders();
    void gradientsJoinAcrossPanels_data();
    void gradientsJoinAcrossPanels();
    void gradientFollowsBaseColorAndVariant();
    void arrowPointsItsWay_data();
    void arrowPointsItsWay();
    void iconWithShadow();
    void styledBarProperties();
    void fancyMainWindowLocksDocks();
};

// The largest difference of one channel between two images of one size; gradients painted in
// pieces may round a channel differently by one.
static int maxChannelDifference(const QImage &a, const QImage &b)
{
    // 256 is one more than two 8-bit channels can differ, so images of different size fail a
    // tolerance check instead of being read beyond the smaller one's edge.
    if (a.size() != b.size())
        return 256;
    int result = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            result = qMax(result, qAbs(qRed(p) - qRed(q)));
            result = qMax(result, qAbs(qGreen(p) - qGreen(q)));
            result = qMax(result, qAbs(qBlue(p) - qBlue(q)));
            result = qMax(result, qAbs(qAlpha(p) - qAlpha(q)));
        }
    }
    return result;
}

static QImage blankImage(const QSize &size, QColor fill = Qt::transparent)
{
    // A new QImage holds uninitialised memory. Without the fill, the checks for untouched pixels
    // and the comparisons of whole images would depend on chance.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

// Qt Test runs this after each test function and after each row of a table, also when a check
// failed and left the function early. A test may therefore set any base colour without restoring
// it.
void tst_StyleHelper::cleanup()
{
    StyleHelper::setBaseColor(QColor(StyleHelper::DefaultBaseColor));
}

void tst_StyleHelper::baseColor_data()
{
    // A row with keptAsIs false holds a colour that is accepted as the request but must be changed
    // before it is used. Mid blue has an HSV value of 140 and stays as it is, while white has 255
    // and black 0.
    QTest::addColumn<QColor>("requested");
    QTest::addColumn<bool>("keptAsIs");

    QTest::newRow("default grey") << QColor(StyleHelper::DefaultBaseColor) << true;
    QTest::newRow("mid blue") << QColor(40, 60, 140) << true;
    QTest::newRow("white is too bright for white text") << QColor(Qt::white) << false;
    QTest::newRow("black leaves no room for shadows") << QColor(Qt::black) << false;
}

void tst_StyleHelper::baseColor()
{
    QFETCH(QColor, requested);
    QFETCH(bool, keptAsIs);

    StyleHelper::setBaseColor(requested);
    QCOMPARE(StyleHelper::requestedBaseColor(), requested);
    const QColor effective = StyleHelper::baseColor();
    QVERIFY(effective.isValid());
    if (keptAsIs) {
        // Comparing rgb() leaves out the colour model: two QColor objects for the same colour are
        // unequal if one is stored as HSV and the other as RGB.
        QCOMPARE(effective.rgb(), requested.rgb());
    } else {
        QVERIFY(effective.rgb() != requested.rgb());
        // White and black have no hue and report -1, so for them this check demands that the
        // adjusted colour is still a grey without any tint.
        QCOMPARE(effective.toHsv().hsvHue(), requested.toHsv().hsvHue());
        QVERIFY(effective.value() > 20 && effective.value() < 230);
    }
}

// An invalid colour must leave both the request and the effective colour at the last valid ones,
// rather than falling back to the default.
void tst_StyleHelper::invalidBaseColorIsIgnored()
{
    StyleHelper::setBaseColor(QColor(40, 60, 140));
    StyleHelper::setBaseColor(QColor());
    QCOMPARE(StyleHelper::requestedBaseColor(), QColor(40, 60, 140));
    QCOMPARE(StyleHelper::baseColor().rgb(), QColor(40, 60, 140).rgb());
}

void tst_StyleHelper::derivedColorsKeepTheirOrder_data()
{
    QTest::addColumn<QColor>("base");
    QTest::newRow("default") << QColor(StyleHelper::DefaultBaseColor);
    QTest::newRow("dark red") << QColor(90, 20, 20);
    QTest::newRow("bright green") << QColor(120, 220, 120);
}

// Text must stand out from the panel, borders and shadows must be darker than the panel and the
// light variant must really be lighter: each holds for whatever base colour the user picks.
void tst_StyleHelper::derivedColorsKeepTheirOrder()
{
    QFETCH(QColor, base);
    StyleHelper::setBaseColor(base);

    // Both variants come from the single base colour set above; the flag selects the variant at
    // each call, so nothing has to be set again between the two passes.
    for (bool light : { false, true }) {
        const QString variant = light ? "light" : "dark";
        const int baseValue = StyleHelper::baseColor(light).value();
        QVERIFY2(StyleHelper::borderColor(light).value() < baseValue, qPrintable(variant));
        QVERIFY2(StyleHelper::shadowColor(light).value() < baseValue, qPrintable(variant));
        // The highlight may be as bright as the panel, unlike border and shadow, which have to be
        // strictly darker.
        QVERIFY2(StyleHelper::highlightColor(light).value() >= baseValue, qPrintable(variant));
        // The absolute difference accepts light text on a dark panel as well as dark text on a
        // light one. Lightness runs from 0 to 255, so the limit of 80 is a little under a third of
        // the range.
        const int textContrast = qAbs(StyleHelper::panelTextColor(light).lightness()
            - StyleHelper::baseColor(light).lightness());
        QVERIFY2(textContrast > 80, qPrintable(variant + QString::number(textContrast)));
    }
    QVERIFY(StyleHelper::baseColor(true).lightness() > StyleHelper::baseColor(false).lightness());
}

void tst_StyleHelper::mergedColors_data()
{
    // The factor is the share of the first colour in percent. With 50, red is (200 * 50 + 0 * 50)
    // / 100 = 100, and blue gives 100 the same way. Unclamped, a factor of 150 would lead to a red
    // of 300 and a blue of -100.
    QTest::addColumn<int>("factor");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("all of the first") << 100 << QColor(200, 100, 0);
    QTest::newRow("all of the second") << 0 << QColor(0, 100, 200);
    QTest::newRow("half") << 50 << QColor(100, 100, 100);
    QTest::newRow("out of range clamps") << 150 << QColor(200, 100, 0);
}

void tst_StyleHelper::mergedColors()
{
    QFETCH(int, factor);
    QFETCH(QColor, expected);
    QCOMPARE(StyleHelper::mergedColors(QColor(200, 100, 0), QColor(0, 100, 200), factor), expected);
}

void tst_StyleHelper::cornerImageKeepsBorders_data()
{
    QTest::addColumn<QSize>("target");
    // With 5 pixels of frame on either side, the middle becomes 50 x 30 here, 10 x 10 in the next
    // row and 4 x 20 in the last, where it shrinks in one direction and grows in the other.
    QTest::newRow("stretched") << QSize(60, 40);
    QTest::newRow("same size") << QSize(20, 20);
    QTest::newRow("narrower than the image") << QSize(14, 30);
}

// A 20 x 20 image with a red 5-pixel frame around a blue middle: drawn into any size, the frame
// stays 5 pixels wide and the middle fills the rest.
void tst_StyleHelper::cornerImageKeepsBorders()
{
    QFETCH(QSize, target);
    QImage source = blankImage(QSize(20, 20), Qt::red);
    {
        QPainter p(&source);
        p.fillRect(5, 5, 10, 10, Qt::blue);
    }
    // The canvas is 4 pixels larger each way and the target starts at (2, 2), which leaves a clear
    // margin of 2 pixels all round to reveal drawing outside the target.
    QImage canvas = blankImage(target + QSize(4, 4));
    {
        QPainter p(&canvas);
        StyleHelper::drawCornerImage(source, &p, QRect(QPoint(2, 2), target), 5, 5, 5, 5);
    }
    // QRect::right() is left + width - 1. For the 14-pixel target that is 2 + 14 - 1 = 15: the
    // frame covers columns 2 to 6 and 11 to 15, and the middle 7 to 10. The checks below probe
    // both sides of each such boundary.
    const QRect r(QPoint(2, 2), target);
    auto at = [&](int x, int y) { return canvas.pixelColor(x, y); };
    QCOMPARE(at(r.left(), r.top()), QColor(Qt::red));
    QCOMPARE(at(r.left() + 4, r.center().y()), QColor(Qt::red));
    QCOMPARE(at(r.left() + 5, r.center().y()), QColor(Qt::blue));
    QCOMPARE(at(r.right() - 4, r.center().y()), QColor(Qt::red));
    QCOMPARE(at(r.right() - 5, r.center().y()), QColor(Qt::blue));
    QCOMPARE(at(r.center().x(), r.bottom() - 4), QColor(Qt::red));
    QCOMPARE(at(r.center().x(), r.bottom() - 5), QColor(Qt::blue));
    QCOMPARE(at(r.right(), r.bottom()), QColor(Qt::red));
    // Nothing outside the target.
    QCOMPARE(canvas.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(canvas.pixelColor(canvas.width() - 1, canvas.height() - 1).alpha(), 0);
}

void tst_StyleHelper::gradientsJoinAcrossPanels_data()
{
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("light");
    QTest::newRow("horizontal") << true << false;
    QTest::newRow("horizontal light") << true << true;
    QTest::newRow("vertical") << false << false;
    QTest::newRow("vertical light") << false << true;
}

// Two neighbouring panels painted over one span look like one panel painted at once.
void tst_StyleHelper::gradientsJoinAcrossPanels()
{
    QFETCH(bool, horizontal);
    QFETCH(bool, light);
    const QRect span(0, 0, 300, 200);
    const QRect whole = horizontal ? QRect(0, 20, 300, 24) : QRect(20, 0, 60, 200);
    // The two pieces must meet without gap or overlap: 120 + 180 = 300 across, 90 + 110 = 200
    // down. A gap would stay transparent in the second image and show up as a difference.
    const QRect first = horizontal ? QRect(0, 20, 120, 24) : QRect(20, 0, 60, 90);
    const QRect second = horizontal ? QRect(120, 20, 180, 24) : QRect(20, 90, 60, 110);
    // Each call gets the full span and only the clip changes, which is what makes the pieces
    // comparable with the panel painted at once.
    auto paint = [&](QPainter *p, const QRect &clip) {
        if (horizontal)
            StyleHelper::horizontalGradient(p, span, clip, light);
        else
            StyleHelper::verticalGradient(p, span, clip, light);
    };

    QImage once = blankImage(span.size());
    QImage twice = blankImage(span.size());
    {
        QPainter p(&once);
        paint(&p, whole);
    }
    {
        QPainter p(&twice);
        paint(&p, first);
        paint(&p, second);
    }
    const int difference = maxChannelDifference(twice, once);
    QVERIFY2(difference <= 1, qPrintable(QString::number(difference)));
    QCOMPARE(once.pixelColor(whole.center()).alpha(), 255);
    // The panel starts 20 pixels from the origin in one direction in each row, so (0, 0) lies
    // outside it and has to stay transparent.
    QCOMPARE(once.pixelColor(0, 0).alpha(), whole.contains(0, 0) ? 255 : 0);

    // A second paint of the same area (from the cache) gives the same pixels.
    QImage again = blankImage(span.size());
    {
        QPainter p(&again);
        paint(&p, whole);
    }
    // No tolerance here: span, clip and variant are the same as in the first paint, so even a
    // difference of one counts as a failure.
    QCOMPARE(again, once);
}

void tst_StyleHelper::gradientFollowsBaseColorAndVariant()
{
    const QRect rect(0, 0, 80, 24);
    auto render = [&](bool light) {
        QImage image = blankImage(rect.size());
        QPainter p(&image);
        StyleHelper::horizontalGradient(&p, rect, rect, light);
        return image;
    };
    const QImage dark = render(false);
    const QImage light = render(true);
    QVERIFY(dark != light);
    QVERIFY(qGray(light.pixel(40, 12)) > qGray(dark.pixel(40, 12)));

    // Rectangle and variant stay the same as for the first dark image, so the base colour is the
    // only thing that can tell the two gradients apart. A cache that leaves it out of its key
    // would hand back the old pixels.
    StyleHelper::setBaseColor(QColor(30, 60, 160));
    const QImage blue = render(false);
    QVERIFY2(blue != dark, "a cached gradient of the old base colour was reused");
    const QColor sample = blue.pixelColor(40, 12);
    QVERIFY(sample.blue() > sample.red());
}

void tst_StyleHelper::arrowPointsItsWay_data()
{
    // The element is stored as an int, which needs no metatype of its own, and is cast back in the
    // test. wideSide points from the centre to the base of the triangle; y grows downwards, so an
    // arrow pointing down has its base at (0, -1).
    QTest::addColumn<int>("element");
    QTest::addColumn<QPoint>("wideSide");
    QTest::newRow("down") << int(QStyle::PE_IndicatorArrowDown) << QPoint(0, -1);
    QTest::newRow("up") << int(QStyle::PE_IndicatorArrowUp) << QPoint(0, 1);
    QTest::newRow("left") << int(QStyle::PE_IndicatorArrowLeft) << QPoint(1, 0);
    QTest::newRow("right") << int(QStyle::PE_IndicatorArrowRight) << QPoint(-1, 0);
}

// The wide base of the triangle lies opposite the direction it points to; nothing is drawn
// outside the option's rectangle.
void tst_StyleHelper::arrowPointsItsWay()
{
    QFETCH(int, element);
    QFETCH(QPoint, wideSide);

    QImage image = blankImage(QSize(40, 40));
    QStyleOption option;
    option.rect = QRect(10, 10, 20, 20);
    option.state = QStyle::State_Enabled;
    {
        QPainter p(&image);
        StyleHelper::drawArrow(QStyle::PrimitiveElement(element), &p, &option);
    }

    long sumX = 0, sumY = 0, count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Pixels below half opacity, such as smoothed edges, count neither for the bounds
            // check nor for the centre of mass.
            if (qAlpha(image.pixel(x, y)) < 128)
                continue;
            QVERIFY2(option.rect.contains(x, y), qPrintable(QString("%1,%2").arg(x).arg(y)));
            sumX += x;
            sumY += y;
            ++count;
        }
    }
    // This has to come before the division below: with nothing drawn, count is 0.
    QVERIFY(count > 5);
    // The centre of mass of a triangle lies towards its base.
    const QPointF centroid(double(sumX) / count, double(sumY) / count);
    // QRect::center() rounds down: for 10 to 29 it gives 19, while the true middle is 19.5.
    // Subtracting another 0.5 makes up for that.
    const QPointF fromCentre = centroid - QPointF(option.rect.center()) - QPointF(0.5, 0.5);
    // The product with wideSide keeps just the axis of the arrow. For a down arrow with a centroid
    // at y = 18.5, fromCentre.y() is -1, and times -1 that gives 1, which is above the limit.
    QVERIFY2(fromCentre.x() * wideSide.x() + fromCentre.y() * wideSide.y() > 0.3,
        qPrintable(QString("%1 %2").arg(fromCentre.x()).arg(fromCentre.y())));
}

void tst_StyleHelper::iconWithShadow()
{
    QPixmap red(16, 16);
    red.fill(Qt::red);
    const QIcon icon(red);
    const QRect rect(8, 8, 32, 32);

    QImage image = blankImage(QSize(48, 48));
    {
        QPainter p(&image);
        StyleHelper::drawIconWithShadow(
            icon, rect, &p, QIcon::Normal, 3, QColor(0, 0, 0, 130), QPoint(1, -2));
    }
    // The icon sits in the centre of the rectangle, at its own size.
    QCOMPARE(image.pixelColor(rect.center()), QColor(Qt::red));
    // The rectangle covers 8 to 39, so a 16-pixel icon in its middle starts at 8 + (32 - 16) / 2 =
    // 16 and ends at 31. These two checks look at its opposite corners, which would miss if the
    // icon were scaled or shifted.
    QCOMPARE(image.pixelColor(16, 16), QColor(Qt::red));
    QCOMPARE(image.pixelColor(31, 31), QColor(Qt::red));
    // Two pixels left of the icon there may be some blurred shadow, but no opaque icon pixel.
    QVERIFY(image.pixelColor(14, 24).alpha() < 255);
    // The shadow falls up and to the right of it, dark and partly transparent.
    const QColor shadow = image.pixelColor(24, 14);
    QVERIFY2(shadow.alpha() > 0 && shadow.alpha() < 255, qPrintable(shadow.name(QColor::HexArgb)));
    // The shadow takes its colour from the argument, not from the red icon.
    QVERIFY(shadow.red() < 30);
    // Far away nothing is drawn.
    QCOMPARE(image.pixelColor(1, 46).alpha(), 0);

    // A null icon draws nothing.
    QImage empty = blankImage(QSize(48, 48));
    {
        QPainter p(&empty);
        StyleHelper::drawIconWithShadow(QIcon(), rect, &p, QIcon::Normal);
    }
    QCOMPARE(empty, blankImage(QSize(48, 48)));
}

void tst_StyleHelper::styledBarProperties()
{
    StyledBar bar;
    // The property names are plain strings that the compiler can't check. If the widget renames
    // one, property() returns an invalid variant, which toBool() turns into false.
    QVERIFY(bar.property("panelwidget").toBool());
    QVERIFY(bar.isSingleRow());
    QVERIFY(!bar.isLightColored());
    bar.setLightColored(true);
    QVERIFY(bar.property("lightColored").toBool());
    bar.setSingleRow(false);
    QVERIFY(!bar.property("panelwidget_singlerow").toBool());
    // QWIDGETSIZE_MAX is Qt's value for no limit: a bar of several rows must be free to grow in
    // height.
    QCOMPARE(bar.maximumHeight(), QWIDGETSIZE_MAX);
}

void tst_StyleHelper::fancyMainWindowLocksDocks()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fileName = dir.filePath("window.ini");

    FancyMainWindow window;
    QVERIFY(!window.isLocked());
    auto outline = new QWidget;
    // Name and title are set before the widget is added, because the dock's own name and title are
    // checked against them right after the call.
    outline->setObjectName("Outline");
    outline->setWindowTitle("Outline");
    QDockWidget *dock = window.addDockForWidget(outline);
    QVERIFY(dock);
    QCOMPARE(dock->objectName(), QString("OutlineDockWidget"));
    QCOMPARE(dock->windowTitle(), QString("Outline"));
    QCOMPARE(window.dockWidgets(), QList<QDockWidget *> { dock });
    QVERIFY(dock->features() & QDockWidget::DockWidgetMovable);
    QVERIFY(!window.addDockForWidget(nullptr));

    QSignalSpy lockedChanged(&window, &FancyMainWindow::lockedChanged);
    window.setLocked(true);
    QCOMPARE(lockedChanged.count(), 1);
    QVERIFY(!(dock->features() & QDockWidget::DockWidgetMovable));
    QVERIFY(!(dock->features() & QDockWidget::DockWidgetFloatable));
    QVERIFY(dock->titleBarWidget());
    // Locking a window that is already locked must not emit the signal again, so the count stays
    // at 1.
    window.setLocked(true);
    QCOMPARE(lockedChanged.count(), 1);

    {
        // The braces destroy the QSettings object, which writes its pending values to the file
        // before the second object reads it.
        QSettings settings(fileName, QSettings::IniFormat);
        window.saveSettings(&settings);
    }
    // Unlocking between saving and restoring matters: the final isLocked() can then be true only
    // because the state was restored.
    window.setLocked(false);
    QVERIFY(!dock->titleBarWidget());
    QVERIFY(dock->features() & QDockWidget::DockWidgetFloatable);
    {
        const QSettings settings(fileName, QSettings::IniFormat);
        window.restoreSettings(&settings);
    }
    QVERIFY(window.isLocked());
}

// Widgets and pixmaps need an application object with GUI support, so the guiless variant of this
// macro would not do.
QTEST_MAIN(tst_StyleHelper)
#include "tst_stylehelper.moc"
