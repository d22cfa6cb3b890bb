/*
 * Checks the size, text layout, visibility, fading and painting of the bar's tool buttons without
 * stored screenshots. Expected sizes and positions are worked out from a bold font of the sidebar
 * size, so they follow the fonts of the machine at hand. Qt Test runs a function that has a
 * matching _data function once per row. The functions share no state, as each builds the actions,
 * buttons or bar it needs. Painting is judged by rendering a button into an image of known colour
 * and then reading or counting pixels.
 */
#include <core/fancyactionbar.h>
#include <utils/stylehelper.h>
#include <warningwatcher.h>

#include <QAction>
#include <QLayout>
#include <QPainter>
#include <QtTest>

#include <memory>

using namespace Core::Internal;

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // False passes the event on, so the watched widget still paints; true would swallow it.
        return false;
    }
};

class tst_FancyActionBar : public QObject
{
    Q_OBJECT

private slots:
    void sizeHint_data();
    void sizeHint();
    void splitSubtitle_data();
    void splitSubtitle();
    void splitSubtitle_noUsableSpace_data();
    void splitSubtitle_noUsableSpace();
    void insertOrder();
    void visibilityFollowsAction();
    void faderAnimatesAndRepaints();
    void backgroundForState_data();
    void backgroundForState();
    void paintsTitledAndDisabled();
    void iconPlacementFollowsHeading_data();
    void iconPlacementFollowsHeading();

private:
    // Has to match the size and weight the button uses for its text. If the two drift apart, the
    // expected sizes and icon positions below go wrong together. The family comes from the base
    // font, so checks on a button pass that button's own font.
    static QFont boldSidebarFont(const QFont &base)
    {
        QFont font(base);
        font.setPointSizeF(Utils::StyleHelper::sidebarFontSize());
        font.setBold(true);
        return font;
    }
};

void tst_FancyActionBar::sizeHint_data()
{
    QTest::addColumn<QSize>("iconSize");
    QTest::addColumn<bool>("titled");
    QTest::addColumn<QVariant>("heading");
    QTest::addColumn<int>("extraLines"); // line heights expected on top of the icon height
    QTest::addColumn<int>("extraPixels");

    QTest::newRow("small icon") << QSize(16, 16) << false << QVariant() << 0 << 0;
    QTest::newRow("large icon") << QSize(70, 40) << false << QVariant() << 0 << 0;
    // With a line height of 15 this row expects 38 + 12 + 2 * 15 = 80, and the row with a real
    // heading 38 + 14 + 3 * 15 = 97. An empty heading adds nothing to the hint.
    QTest::newRow("titled without heading") << QSize(16, 16) << true << QVariant() << 2 << 12;
    QTest::newRow("titled with empty heading")
        << QSize(16, 16) << true << QVariant(QString("")) << 2 << 12;
    QTest::newRow("titled with heading")
        << QSize(16, 16) << true << QVariant(QString("Project")) << 3 << 14;
}

void tst_FancyActionBar::sizeHint()
{
    QFETCH(QSize, iconSize);
    QFETCH(bool, titled);
    QFETCH(QVariant, heading);
    QFETCH(int, extraLines);
    QFETCH(int, extraPixels);

    QAction action("Build", nullptr);
    if (titled)
        action.setProperty("titledAction", true);
    if (heading.isValid())
        action.setProperty("heading", heading);
    FancyToolButton button;
    button.setDefaultAction(&action);
    button.setIconSize(iconSize);

    const qreal lineHeight = QFontMetricsF(boldSidebarFont(button.font())).height();
    // Width and height are raised separately: 16 by 16 becomes 64 by 38, while 70 by 40 stays as
    // it is.
    const QSize base = iconSize.expandedTo(QSize(64, 38));
    const QSize expected(
        base.width(), qRound(base.height() + extraPixels + extraLines * lineHeight));
    QCOMPARE(button.sizeHint(), expected);
    QCOMPARE(button.minimumSizeHint(), QSize(8, 8));
}

void tst_FancyActionBar::splitSubtitle_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fitting"); // the part that the available width is made for
    QTest::addColumn<QString>("line1"); // before eliding to the width
    QTest::addColumn<QString>("line2");

    QTest::newRow("fits on one line") << "Debug"
                                      << "Debug"
                                      << "Debug"
                                      << "";
    QTest::newRow("break before the last word") << "alpha beta gamma"
                                                << "alpha beta"
                                                << "alpha beta"
                                                << "gamma";
    // The break stays where the rest fits; the first line is elided.
    QTest::newRow("rest would not fit further left") << "alpha beta gamma"
                                                     << "alpha"
                                                     << "alpha beta"
                                                     << "gamma";
    // A break at the last space would leave only "cd" below. Since "ab cd" fits the width too, the
    // break moves on to the space before "ab".
    QTest::newRow("break moves left while the rest fits") << "wordwordword ab cd"
                                                          << "ab cd"
                                                          << "wordwordword"
                                                          << "ab cd";
    // All three spaces at the break are dropped, so neither line keeps one at its edge.
    QTest::newRow("runs of white space") << "alpha   beta"
                                         << "alpha"
                                         << "alpha"
                                         << "beta";
}

void tst_FancyActionBar::splitSubtitle()
{
    QFETCH(QString, text);
    QFETCH(QString, fitting);
    QFETCH(QString, line1);
    QFETCH(QString, line2);

    // The width below also has to hold the last word, or there would be no usable break. Without a
    // space lastIndexOf() gives -1, so mid(0) is the whole text and "Debug" gets its full width.
    // The extra half pixel keeps a text of just that width from failing on rounding.
    const QFontMetricsF fm(boldSidebarFont(QApplication::font()));
    // Just wide enough for the fitting part and narrower than the whole text.
    const qreal width = qMax(fm.horizontalAdvance(fitting),
                            fm.horizontalAdvance(text.mid(text.lastIndexOf(' ') + 1)))
        + 0.5;
    const QStringList lines = FancyToolButton::splitSubtitle(text, fm, width);
    // elidedText() returns a text that fits unchanged, so this covers both kinds of row: "alpha
    // beta" stays whole at its own width and is shortened where the room is made for "alpha".
    QCOMPARE(lines, QStringList({ fm.elidedText(line1, Qt::ElideRight, width), line2 }));
}

void tst_FancyActionBar::splitSubtitle_noUsableSpace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("visibleChars"); // how many leading characters the width is made for

    QTest::newRow("no white space") << "configuration_without_spaces_at_all" << 12;
    // The space is no use as a break here, because the word after it needs more than the room of
    // ten characters.
    QTest::newRow("last word too wide") << "ab configuration_without_spaces" << 10;
    QTest::newRow("very narrow keeps three characters") << "configuration" << 1;
}

void tst_FancyActionBar::splitSubtitle_noUsableSpace()
{
    QFETCH(QString, text);
    QFETCH(int, visibleChars);

    const QFontMetricsF fm(boldSidebarFont(QApplication::font()));
    const qreal width = fm.horizontalAdvance(text.left(visibleChars));
    const QStringList lines = FancyToolButton::splitSubtitle(text, fm, width);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0), fm.elidedText(text, Qt::ElideRight, width));

    const QChar ellipsis(0x2026);
    QString line2 = lines.at(1);
    QVERIFY2(line2.startsWith(ellipsis), qPrintable(line2));
    line2.remove(0, 1);
    // The end of the text, cut at the front only as far as needed, and never below three.
    QVERIFY2(text.endsWith(line2), qPrintable(line2));
    QVERIFY(line2.length() >= 3);
    // The minimum of three characters wins over the width. With room for one character the second
    // line is wider than allowed, so the width is checked only for longer tails.
    if (line2.length() > 3)
        QVERIFY(fm.horizontalAdvance(ellipsis + line2) <= width);
    // A tail one character longer must no longer fit, or too much was cut. This is asked only
    // while that tail does not reach back into what the first line shows. That line's length
    // includes its ellipsis, hence the + 1: with 35 characters and a first line of 12, which shows
    // 11, tails of up to 24 qualify.
    const QString oneMore = text.right(line2.length() + 1);
    if (oneMore.length() <= text.length() - lines.at(0).length() + 1)
        QVERIFY(fm.horizontalAdvance(ellipsis + oneMore) > width || line2.length() < 3);
}

void tst_FancyActionBar::insertOrder()
{
    FancyActionBar bar;
    QCOMPARE(bar.objectName(), QString("actionbar"));
    QAction a("a", nullptr), b("b", nullptr), c("c", nullptr), selector("selector", nullptr);
    // Each position refers to the layout at the time of the call, which grows from a to b a to b a
    // c. The selector goes in front although it is added last.
    bar.insertAction(0, &a);
    bar.insertAction(0, &b);
    bar.insertAction(2, &c);
    bar.addProjectSelector(&selector);

    QStringList order;
    QLayout *layout = bar.actionsLayout();
    for (int i = 0; i < layout->count(); ++i)
        order << qobject_cast<QToolButton *>(layout->itemAt(i)->widget())->defaultAction()->text();
    QCOMPARE(order, QStringList({ "selector", "b", "a", "c" }));
    QCOMPARE(bar.minimumSizeHint(), bar.sizeHint());
}

void tst_FancyActionBar::visibilityFollowsAction()
{
    FancyActionBar bar;
    QAction hiddenEarly("hidden", nullptr);
    hiddenEarly.setVisible(false);
    QAction forced("forced", nullptr);
    bar.insertAction(0, &hiddenEarly);
    bar.insertAction(1, &forced);
    // isVisible() is true only when the parents are shown as well, so without this the checks for
    // a visible button would fail.
    bar.show();
    auto button = qobject_cast<FancyToolButton *>(bar.actionsLayout()->itemAt(0)->widget());
    auto forcedButton = qobject_cast<FancyToolButton *>(bar.actionsLayout()->itemAt(1)->widget());

    // Hidden before the button existed: the button shows until the action changes again.
    QVERIFY(button->isVisible());
    // A new text makes the action emit changed(), and only then does the button take over the
    // visibility that was set earlier.
    hiddenEarly.setText("still hidden");
    QVERIFY(!button->isVisible());
    hiddenEarly.setVisible(true);
    QVERIFY(button->isVisible());

    forcedButton->forceVisible(true);
    forced.setVisible(false);
    QVERIFY(forcedButton->isVisible());
}

void tst_FancyActionBar::faderAnimatesAndRepaints()
{
    QAction action("Run", nullptr);
    FancyToolButton button;
    button.setDefaultAction(&action);
    button.resize(64, 38);
    button.show();
    // A window is painted only once it is exposed, so without this wait the fade could pass with
    // too few paints to count.
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    PaintCounter counter;
    button.installEventFilter(&counter);

    QEvent enter(QEvent::Enter);
    QVERIFY(!button.event(&enter));
    // The fade needs a running event loop, which QTRY_COMPARE provides while it waits. At least
    // two paints must follow, since a jump straight to the end would need just one.
    QTRY_COMPARE(button.fader(), 1.0f);
    QVERIFY2(counter.count >= 2, qPrintable(QString::number(counter.count)));

    counter.count = 0;
    QEvent leave(QEvent::Leave);
    QVERIFY(!button.event(&leave));
    // Read before the event loop turns again: the value has to sink from here, not drop to zero at
    // once.
    QVERIFY(button.fader() > 0);
    QTRY_COMPARE(button.fader(), 0.0f);
    QVERIFY(counter.count >= 2);
}

void tst_FancyActionBar::backgroundForState_data()
{
    QTest::addColumn<float>("fader");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("expectedSign"); // compared with the plain background's lightness

    QTest::newRow("plain") << 0.0f << false << 0;
    QTest::newRow("hover lightens") << 1.0f << false << 1;
    QTest::newRow("checked darkens") << 0.0f << true << -1;
    QTest::newRow("hover over checked stays dark") << 1.0f << true << -1;
}

void tst_FancyActionBar::backgroundForState()
{
    QFETCH(float, fader);
    QFETCH(bool, checked);
    QFETCH(int, expectedSign);

    QAction action("Run", nullptr);
    action.setCheckable(true);
    action.setChecked(checked);
    FancyToolButton button;
    button.setDefaultAction(&action);
    button.resize(64, 38);
    button.setFader(fader);

    const auto lightnessAtTopMiddle = [&] {
        QImage image(button.size(), QImage::Format_ARGB32);
        image.fill(QColor(128, 128, 128));
        QPainter painter(&image);
        // Empty flags leave out the window background and child widgets, so a pixel differs from
        // the grey fill only where the button itself painted.
        button.render(&painter, QPoint(), QRegion(), QWidget::RenderFlags());
        painter.end();
        return QColor(image.pixel(button.width() / 2, 0)).lightness();
    };
    const int lightness = lightnessAtTopMiddle();
    // Reduces the lightness to a sign: 150 gives 1, 100 gives -1 and an untouched 128 gives 0. The
    // exact shade may change without breaking the test.
    QCOMPARE(lightness > 128 ? 1 : lightness < 128 ? -1 : 0, expectedSign);
}

// Pixels of rows [top, bottom) of an image for which the test holds.
static int countPixels(const QImage &image, int top, int bottom, bool (*test)(QRgb))
{
    int n = 0;
    for (int y = qMax(top, 0); y < qMin(bottom, image.height()); ++y) {
        for (int x = 0; x < image.width(); ++x)
            n += test(image.pixel(x, y)) ? 1 : 0;
    }
    return n;
}

static bool isWhite(QRgb c)
{
    return qRed(c) > 230 && qGreen(c) > 230 && qBlue(c) > 230;
}

static bool isGrey(QRgb c) // Qt::gray, #a0a0a4
{
    // Accepts 145 to 175 for red and green and 149 to 179 for blue, which allows for rounding but
    // not for half-covered edges over blue.
    return qAbs(qRed(c) - 0xa0) < 16 && qAbs(qGreen(c) - 0xa0) < 16 && qAbs(qBlue(c) - 0xa4) < 16;
}

static bool isShadow(QRgb c) // the dark pass (30, 30, 30, 80) over the blue background
{
    // The shadow's alpha of 80 leaves 175/255 of the blue, so a pixel ends up near (9, 9, 184).
    // Plain blue stays at 255. An edge pixel of grey text with red below 40 is less than a quarter
    // covered and keeps its blue above 230, so the upper limit of 215 shuts both out.
    return qRed(c) < 40 && qGreen(c) < 40 && qBlue(c) >= 150 && qBlue(c) <= 215;
}

void tst_FancyActionBar::paintsTitledAndDisabled()
{
    // Painting must not warn; an enabled button draws its heading (above the icon) and its
    // subtitle (below) in white over a dark shadow, a disabled one draws them once in grey.
    TestKit::WarningWatcher noWarnings;
    QAction action(QIcon(), "Project", nullptr);
    action.setProperty("titledAction", true);
    action.setProperty("heading", QString("MyProject"));
    action.setProperty("subtitle", QString("A_very_long_configuration_name_without_spaces"));
    FancyToolButton button;
    button.setDefaultAction(&action);
    // Has to follow the properties, because the hint has room for a heading only once that is set,
    // and the thirds counted below depend on this height.
    button.resize(button.sizeHint());
    auto paint = [&button] {
        // On blue and without the window background, so that the button's own painting shows
        // and the translucent shadow pass can be told from the antialiased edges of grey text.
        QImage image(button.size(), QImage::Format_RGB32);
        image.fill(Qt::blue);
        button.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    const int h = button.height();

    const QImage enabled = paint();
    QVERIFY(countPixels(enabled, 0, h / 3, isWhite) > 0);
    QVERIFY(countPixels(enabled, 2 * h / 3, h, isWhite) > 0);
    QVERIFY(countPixels(enabled, 0, h, isShadow) > 0);

    action.setEnabled(false);
    const QImage disabled = paint();
    QVERIFY(countPixels(disabled, 0, h / 3, isGrey) > 0);
    QVERIFY(countPixels(disabled, 2 * h / 3, h, isGrey) > 0);
    // Counted over the full height, so that a single leftover pixel of the white or the shadow
    // pass is noticed.
    QCOMPARE(countPixels(disabled, 0, h, isWhite), 0);
    QCOMPARE(countPixels(disabled, 0, h, isShadow), 0);
}

void tst_FancyActionBar::iconPlacementFollowsHeading_data()
{
    QTest::addColumn<QVariant>("heading"); // invalid: the property is not set
    QTest::addColumn<bool>("headingRoom");

    QTest::newRow("not set") << QVariant() << false;
    QTest::newRow("set to a null text") << QVariant(QString()) << false;
    // The line kept free here is a matter of painting only; the size hint treats an empty heading
    // like none.
    QTest::newRow("set to an empty text") << QVariant(QString("")) << true;
    QTest::newRow("set") << QVariant(QString("MyProject")) << true;
}

// A heading that is set, even to an empty text, keeps its room above the icon; a null text is
// no heading.
void tst_FancyActionBar::iconPlacementFollowsHeading()
{
    QFETCH(QVariant, heading);
    QFETCH(bool, headingRoom);

    QPixmap red(32, 32);
    red.fill(Qt::red);
    QAction action(QIcon(red), "Project", nullptr);
    action.setProperty("titledAction", true);
    if (heading.isValid())
        action.setProperty("heading", heading);
    FancyToolButton button;
    button.setDefaultAction(&action);
    button.resize(100, 140);
    QImage image(button.size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    button.render(&image);

    int top = -1;
    // Walks down the middle column to the first red row, the icon's upper edge. If there is none,
    // top stays -1 and the final comparison fails.
    for (int y = 0; y < image.height() && top < 0; ++y) {
        const QColor c = image.pixelColor((button.width() - 1) / 2, y);
        if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
            top = y;
    }
    const int lineHeight = int(QFontMetricsF(boldSidebarFont(button.font())).height());
    const int offset = headingRoom ? lineHeight + 4 : 0;
    // With a line height of 15 this gives (140 - 5 - 30 + 0) / 2 = 52 without a heading and (140 -
    // 5 - 30 + 19) / 2 = 62 with room for one, so the icon moves by about half that room.
    const int centerY = (button.height() - 5 - 2 * lineHeight + offset) / 2;
    // QRect takes row top + 15 as the centre of 32 rows, so a centre of 52 means a top of 37.
    QCOMPARE(top, centerY - 15);
}

QTEST_MAIN(tst_FancyActionBar)

#include "tst_fancyactionbar.moc"
