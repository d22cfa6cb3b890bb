// The painted progress bar: the fill's width and colour for running, finished and failed
// tasks (checked on pixel samples), the shadow next to the fill, the cancel button and its
// click area, and the rules of setValue and setRange.

#include <core/progressmanager/progressbar.h>

#include <utils/stylehelper.h>

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>

using namespace Core::Internal;

namespace {

const int Width = 216; // inner width of the fill: 200 pixels, from x = 8 to x = 207

struct BarState
{
    int minimum = 0;
    int maximum = 100;
    int value = 0;
    bool finished = false;
    bool error = false;
    float fader = 0.0f;
};

// Line height of the bar's title font, which places the fill and the cancel button.
int titleHeight(const QWidget &bar)
{
    QFont font = bar.font();
    font.setPointSizeF(Utils::StyleHelper::sidebarFontSize());
    font.setBold(true);
    return QFontMetrics(font).height();
}

// The bar paints over the panel it sits on, not over a window background of its own.
void paintOnPanel(ProgressBar &bar, QImage *image)
{
    image->fill(QColor(80, 80, 80));
    bar.render(image, QPoint(), QRegion(), QWidget::DrawChildren);
}

QImage render(const BarState &state, int *h = nullptr)
{
    ProgressBar bar;
    bar.resize(Width, bar.sizeHint().height());
    bar.setRange(state.minimum, state.maximum);
    bar.reset();
    bar.setValue(state.value);
    bar.setFinished(state.finished);
    bar.setError(state.error);
    bar.setCancelButtonFader(state.fader);
    if (h)
        *h = titleHeight(bar);
    QImage image(bar.size(), QImage::Format_ARGB32_Premultiplied);
    paintOnPanel(bar, &image);
    return image;
}

// The right edge of the fill for a fraction of 0..1.
int fillRight(double fraction)
{
    return Width - 9 + int(std::lround((fraction - 1.0) * (Width - 16)));
}

bool isGreen(const QColor &c)
{
    return c.green() > c.red() + 40 && c.green() > c.blue() + 40;
}
bool isRed(const QColor &c)
{
    return c.red() > c.green() + 80 && c.red() > c.blue() + 80;
}
// The running fill: the panel text colour over the dark groove.
bool isLight(const QColor &c)
{
    return c.red() > 160 && c.green() > 160 && c.blue() > 160;
}

} // namespace

Q_DECLARE_METATYPE(BarState)

class tst_ProgressBar : public QObject
{
    Q_OBJECT

private slots:
    void fill_data();
    void fill();
    void shadowOnlyWhileInProgress_data();
    void shadowOnlyWhileInProgress();
    void cancelButtonOnlyWhileRunning_data();
    void cancelButtonOnlyWhileRunning();
    void clickArea_data();
    void clickArea();
    void valueOutsideTheRangeFreezesTheBar();
    void cancelButtonFadesWithTheMouse();
};

void tst_ProgressBar::fill_data()
{
    QTest::addColumn<BarState>("state");
    QTest::addColumn<int>("filledUpTo"); // last x of the fill, -1 for none
    QTest::addColumn<QString>("colour"); // "light", "green" or "red"

    BarState half;
    half.value = 50;
    QTest::newRow("running, half") << half << fillRight(0.5) << "light";

    BarState finished;
    finished.value = 40;
    finished.finished = true;
    QTest::newRow("finished fills all, green") << finished << fillRight(1.0) << "green";

    BarState failedAtStart;
    failedAtStart.error = true;
    QTest::newRow("cancelled at start: 10 red pixels") << failedAtStart << 17 << "red";

    BarState failedLate = half;
    failedLate.error = true;
    failedLate.finished = true;
    QTest::newRow("error wins over finished") << failedLate << fillRight(1.0) << "red";

    BarState empty;
    empty.minimum = empty.maximum = empty.value = 5;
    QTest::newRow("empty range while running") << empty << -1 << "light";
    empty.finished = true;
    QTest::newRow("empty range, finished") << empty << fillRight(1.0) << "green";
}

void tst_ProgressBar::fill()
{
    QFETCH(BarState, state);
    QFETCH(int, filledUpTo);
    QFETCH(QString, colour);

    int h = 0;
    const QImage image = render(state, &h);
    const int y = h + 10;
    auto matches = [&](int x) {
        const QColor c = image.pixelColor(x, y);
        if (colour == QLatin1String("green"))
            return isGreen(c);
        if (colour == QLatin1String("red"))
            return isRed(c);
        return isLight(c);
    };
    if (filledUpTo < 0) {
        for (int x = 9; x < Width - 9; x += 10)
            QVERIFY2(!matches(x), qPrintable(QString::number(x)));
        return;
    }
    QVERIFY(matches(9));
    QVERIFY(matches(filledUpTo - 1));
    if (filledUpTo + 3 < Width - 9)
        QVERIFY2(!matches(filledUpTo + 3), qPrintable(QString::number(filledUpTo)));
}

void tst_ProgressBar::shadowOnlyWhileInProgress_data()
{
    QTest::addColumn<BarState>("state");
    QTest::addColumn<bool>("shadow");

    BarState running;
    running.value = 50;
    QTest::newRow("in progress") << running << true;
    BarState atMaximum;
    atMaximum.value = 100;
    QTest::newRow("at the maximum") << atMaximum << false;
    BarState notPositive;
    notPositive.minimum = -100;
    notPositive.value = 0;
    QTest::newRow("value 0 halfway through the range") << notPositive << false;
}

void tst_ProgressBar::shadowOnlyWhileInProgress()
{
    QFETCH(BarState, state);
    QFETCH(bool, shadow);

    const double fraction = double(state.value - state.minimum) / (state.maximum - state.minimum);
    const int x = fillRight(fraction) + 1;
    int h = 0;
    const QImage image = render(state, &h);
    BarState noFill;
    noFill.minimum = state.minimum;
    noFill.maximum = state.maximum;
    noFill.value = state.minimum;
    const QImage reference = render(noFill);
    const QColor pixel = image.pixelColor(x, h + 11);
    const QColor groove = reference.pixelColor(x, h + 11);
    if (shadow)
        QVERIFY(pixel.lightness() < groove.lightness());
    else
        QCOMPARE(pixel, groove);
}

void tst_ProgressBar::cancelButtonOnlyWhileRunning_data()
{
    QTest::addColumn<BarState>("state");
    QTest::addColumn<bool>("painted");

    BarState running;
    running.value = 20;
    running.fader = 1.0f;
    QTest::newRow("running") << running << true;
    BarState atMaximum = running;
    atMaximum.value = 100;
    QTest::newRow("at the maximum") << atMaximum << false;
    BarState failed = running;
    failed.error = true;
    QTest::newRow("cancelled") << failed << false;
}

void tst_ProgressBar::cancelButtonOnlyWhileRunning()
{
    QFETCH(BarState, state);
    QFETCH(bool, painted);

    int h = 0;
    const QImage image = render(state, &h);
    BarState hidden = state;
    hidden.fader = 0.0f;
    const QImage reference = render(hidden);
    // Left of the cross, on the button's face.
    const QPoint face(Width - 17, h + 10);
    QCOMPARE(image.pixelColor(face) != reference.pixelColor(face), painted);
}

void tst_ProgressBar::clickArea_data()
{
    QTest::addColumn<int>("dx"); // from the right edge
    QTest::addColumn<int>("dy"); // below the title line
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("error");
    QTest::addColumn<bool>("clicks");

    QTest::newRow("on the button") << 14 << 12 << int(Qt::NoModifier) << false << true;
    QTest::newRow("Ctrl held") << 14 << 12 << int(Qt::ControlModifier) << false << false;
    QTest::newRow("Alt held") << 14 << 12 << int(Qt::AltModifier) << false << false;
    QTest::newRow("two pixels below the button")
        << 14 << 19 << int(Qt::NoModifier) << false << true;
    QTest::newRow("three pixels below") << 14 << 20 << int(Qt::NoModifier) << false << false;
    QTest::newRow("left of the button") << 22 << 12 << int(Qt::NoModifier) << false << false;
    QTest::newRow("button not painted") << 14 << 12 << int(Qt::NoModifier) << true << true;
}

void tst_ProgressBar::clickArea()
{
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(int, modifiers);
    QFETCH(bool, error);
    QFETCH(bool, clicks);

    ProgressBar bar;
    bar.resize(Width, bar.sizeHint().height() + 10);
    bar.setError(error);
    QSignalSpy clicked(&bar, &ProgressBar::clicked);
    const QPoint pos(Width - dx, titleHeight(bar) + dy);
    QTest::mousePress(&bar, Qt::LeftButton, Qt::KeyboardModifiers(modifiers), pos);
    QCOMPARE(clicked.size(), clicks ? 1 : 0);
}

void tst_ProgressBar::valueOutsideTheRangeFreezesTheBar()
{
    ProgressBar bar;
    QCOMPARE(bar.minimum(), 1);
    QCOMPARE(bar.maximum(), 100);
    QCOMPARE(bar.value(), 1);

    bar.setRange(0, 10);
    bar.setValue(15);
    QCOMPARE(bar.value(), 15);
    bar.setValue(5);
    QCOMPARE(bar.value(), 15);

    // Painted clamped to the full width meanwhile.
    bar.resize(Width, bar.sizeHint().height());
    QImage image(bar.size(), QImage::Format_ARGB32_Premultiplied);
    paintOnPanel(bar, &image);
    QVERIFY(isLight(image.pixelColor(fillRight(1.0) - 1, titleHeight(bar) + 10)));

    bar.setRange(0, 20); // 15 lies inside again
    QCOMPARE(bar.value(), 15);
    bar.setValue(5);
    QCOMPARE(bar.value(), 5);

    bar.setValue(-3);
    bar.setValue(7);
    QCOMPARE(bar.value(), -3);
    bar.reset();
    QCOMPARE(bar.value(), 0);
    bar.setValue(7);
    QCOMPARE(bar.value(), 7);

    bar.setRange(10, 20); // 7 lies below: back to the minimum
    QCOMPARE(bar.value(), 10);
}

void tst_ProgressBar::cancelButtonFadesWithTheMouse()
{
    ProgressBar bar;
    QEvent enter(QEvent::Enter);
    QVERIFY(!bar.event(&enter));
    QTRY_COMPARE(bar.cancelButtonFader(), 1.0f);
    QEvent leave(QEvent::Leave);
    QVERIFY(!bar.event(&leave));
    QTRY_COMPARE(bar.cancelButtonFader(), 0.0f);
}

QTEST_MAIN(tst_ProgressBar)
#include "tst_progressbar.moc"
