// The numbered buttons of the output panes in the status bar, and the button that opens the
// menu of them: flashing, badges, size hints and tool tips.

#include <core/outputpanemanager.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTimeLine>
#include <QtTest>

using Core::Internal::OutputPaneManageButton;
using Core::Internal::OutputPaneToggleButton;

namespace {

// Reaches the button's animation through its QObject children, found by type alone; null if the
// button has no such child.
QTimeLine *flashTimeLine(OutputPaneToggleButton &button)
{
    return button.findChild<QTimeLine *>();
}

// Compared as text, so spacing and the order of the properties count, not just the resulting look.
const char uncheckedBadge[] = "background-color: #818181; color: white; border-radius: 6; "
                              "padding-left: 4; padding-right: 4;";
const char checkedBadge[] = "background-color: #e1e1e1; color: #606060; border-radius: 6; "
                            "padding-left: 4; padding-right: 4;";

} // namespace

// Each test function builds its own button, so they share no state and can run singly or in any
// order.
class tst_OutputPaneButtons : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void flashing();
    void checkingStopsTheFlash();
    void badgeSize_data();
    void badgeSize();
    void badgeWidensTheButton();
    void badgeIsPlacedAtTheRight();
    void toolTipFollowsTheAction();
    void manageButton();
};

void tst_OutputPaneButtons::construction()
{
    // Declared before the button and so destroyed after it, which keeps the action valid for the
    // button's whole life.
    QAction action(QLatin1String("Build Issues"), nullptr);
    OutputPaneToggleButton button(1, QLatin1String("Build Issues"), &action);
    QVERIFY(button.isCheckable());
    QCOMPARE(button.focusPolicy(), Qt::NoFocus);
    // An exact text comparison: even the missing space between the menu-indicator rule and the one
    // after it is part of the expected value.
    QCOMPARE(button.styleSheet(),
        QLatin1String("QToolButton { border-image: url(:/core/images/panel_button.png) 2 2 2 19;"
                      " border-width: 2px 2px 2px 19px; padding-left: -17; padding-right: 4 } "
                      "QToolButton:checked { border-image: "
                      "url(:/core/images/panel_button_checked.png) 2 2 2 19 } "
                      "QToolButton::menu-indicator { width:0; height:0 }"
                      "QToolButton:checked:hover { border-image: "
                      "url(:/core/images/panel_button_checked_hover.png) 2 2 2 19 } "
                      "QToolButton:pressed:hover { border-image: "
                      "url(:/core/images/panel_button_pressed.png) 2 2 2 19 } "
                      "QToolButton:hover { border-image: "
                      "url(:/core/images/panel_button_hover.png) 2 2 2 19 } "));

    QTimeLine *timeLine = flashTimeLine(button);
    QVERIFY(timeLine);
    QCOMPARE(timeLine->duration(), 1000);
    QCOMPARE(timeLine->direction(), QTimeLine::Forward);
    // A sine curve rises from 0 to 1 and falls back to 0, so within each 1000 ms loop the frame
    // climbs to 92 at the middle and returns to 0.
    QCOMPARE(timeLine->easingCurve().type(), QEasingCurve::SineCurve);
    QCOMPARE(timeLine->startFrame(), 0);
    QCOMPARE(timeLine->endFrame(), 92);

    QLabel *badge = button.badgeLabel();
    // The label exists from the start; having no badge means that it is hidden and its text is
    // null.
    QVERIFY(badge->isHidden());
    QVERIFY(badge->text().isNull());
    QVERIFY(badge->font().bold());
    QCOMPARE(badge->font().pixelSize(), 11);
    QCOMPARE(badge->alignment(), Qt::AlignCenter);
    QCOMPARE(badge->styleSheet(), QLatin1String(uncheckedBadge));
    // Without a badge the hint is the title's width plus the frame.
    const QSize title = button.fontMetrics().size(Qt::TextSingleLine, QLatin1String("Build Issues"));
    // For a title measuring 80 by 15 pixels the hint is 106 by 19. Measuring with the button's own
    // font keeps the check independent of the platform's font.
    QCOMPARE(button.sizeHint(), QSize(title.width() + 26, title.height() + 4));
}

void tst_OutputPaneButtons::flashing()
{
    OutputPaneToggleButton button(2, QLatin1String("Search Results"), nullptr);
    QTimeLine *timeLine = flashTimeLine(button);

    // A checked button ignores flash(), so the button has to be unchecked again before the real
    // flash below.
    button.setChecked(true);
    button.flash(3);
    QVERIFY(!button.isFlashing());

    button.setChecked(false);
    button.flash(3);
    QVERIFY(button.isFlashing());
    QCOMPARE(timeLine->loopCount(), 3);

    // Flashing again while it runs only changes the number of loops.
    QTRY_VERIFY(timeLine->currentTime() > 0);
    // The time is above zero here, so a restart, which would set it back to 0, shows up as a value
    // below elapsed.
    const int elapsed = timeLine->currentTime();
    button.flash(1);
    QCOMPARE(timeLine->loopCount(), 1);
    QVERIFY(timeLine->currentTime() >= elapsed);

    // One loop lasts a second and ends the flash.
    QSignalSpy finished(timeLine, &QTimeLine::finished);
    // No events are processed between reading the time and creating the spy, so the end of the
    // loop cannot slip by unseen. The 5000 ms are only an upper limit; wait() returns as soon as
    // the signal arrives.
    QVERIFY(finished.wait(5000));
    QVERIFY(!button.isFlashing());
}

void tst_OutputPaneButtons::checkingStopsTheFlash()
{
    OutputPaneToggleButton button(3, QLatin1String("Application Output"), nullptr);
    button.setIconBadgeNumber(4);
    button.flash(3);
    QVERIFY(button.isFlashing());

    // Checked right after the call without running the event loop: checking the button has to stop
    // the flash at once, not at the next frame.
    button.setChecked(true);
    QVERIFY(!button.isFlashing());
    QCOMPARE(button.badgeLabel()->styleSheet(), QLatin1String(checkedBadge));

    // The badge colours follow the checked state in both directions, so unchecking has to bring
    // the first style back.
    button.setChecked(false);
    QCOMPARE(button.badgeLabel()->styleSheet(), QLatin1String(uncheckedBadge));
}

// Each row runs badgeSize() once. Short numbers tend to be narrower than they are tall and long
// ones wider, which is what leads to its two branches; the font decides which one a row takes.
void tst_OutputPaneButtons::badgeSize_data()
{
    QTest::addColumn<int>("number");
    QTest::newRow("one digit") << 5;
    QTest::newRow("two digits") << 42;
    QTest::newRow("four digits") << 1234;
}

void tst_OutputPaneButtons::badgeSize()
{
    QFETCH(int, number);
    OutputPaneToggleButton button(1, QLatin1String("Issues"), nullptr);
    button.setIconBadgeNumber(number);
    QLabel *badge = button.badgeLabel();
    QCOMPARE(badge->text(), QString::number(number));

    const QSize hint = badge->sizeHint();
    if (hint.width() >= hint.height()) {
        // A number at least as wide as it is tall needs no padding out, so the label keeps its
        // natural size.
        QCOMPARE(badge->size(), hint);
    } else {
        // At least round; the width grows by an even number of pixels.
        const int diff = hint.height() - hint.width();
        QCOMPARE(badge->height(), hint.height());
        // With a hint of 9 by 16, diff is 7 and the width becomes 16 + 1 = 17, a growth of 8. With
        // 10 by 16, diff is 6 and the width is 16, a growth of 6. Even growth splits equally
        // between both sides of the centred number.
        QCOMPARE(badge->width(), hint.height() + (diff % 2));
        QCOMPARE((badge->width() - hint.width()) % 2, 0);
    }
}

void tst_OutputPaneButtons::badgeWidensTheButton()
{
    OutputPaneToggleButton button(1, QLatin1String("Issues"), nullptr);
    const QSize plain = button.sizeHint();
    button.setIconBadgeNumber(7);
    // The badge adds its full width and no height: a plain hint of 70 by 19 with a badge 17 wide
    // becomes 87 by 19.
    QCOMPARE(button.sizeHint(), QSize(plain.width() + button.badgeLabel()->width(), plain.height()));

    // Zero takes the badge away instead of showing "0": the text is null again, the label is
    // hidden and the hint returns to its first value.
    button.setIconBadgeNumber(0);
    QVERIFY(button.badgeLabel()->text().isNull());
    QVERIFY(button.badgeLabel()->isHidden());
    QCOMPARE(button.sizeHint(), plain);
}

void tst_OutputPaneButtons::badgeIsPlacedAtTheRight()
{
    QWidget window;
    // The window owns the button and deletes it. A shown parent is needed because isVisible() is
    // false for a child while its window is hidden.
    auto button = new OutputPaneToggleButton(1, QLatin1String("Issues"), nullptr, &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    button->setIconBadgeNumber(12);
    // Shown once the button is resized.
    QVERIFY(button->badgeLabel()->isHidden());
    button->resize(120, 24);
    QLabel *badge = button->badgeLabel();
    QVERIFY(badge->isVisible());
    // The badge sits 3 pixels from the right edge and is centred vertically, with half pixels
    // rounded up by the + 1. A badge of 17 by 17 lands at x = 120 - 17 - 3 = 100 and y = (24 - 17
    // + 1) / 2 = 4, where 7 / 2 would give 3.
    QCOMPARE(badge->pos(), QPoint(120 - badge->width() - 3, (24 - badge->height() + 1) / 2));
}

void tst_OutputPaneButtons::toolTipFollowsTheAction()
{
    QAction action(QLatin1String("Issues"), nullptr);
    OutputPaneToggleButton button(1, QLatin1String("Issues"), &action);
    // An action without a tool tip of its own reports its text, yet the button starts with none:
    // it takes the tip over only when the action changes.
    QCOMPARE(button.toolTip(), QString());
    action.setToolTip(QLatin1String("Issues <span>Alt+1</span>"));
    QCOMPARE(button.toolTip(), QLatin1String("Issues <span>Alt+1</span>"));
}

void tst_OutputPaneButtons::manageButton()
{
    OutputPaneManageButton button;
    QVERIFY(button.isCheckable());
    QCOMPARE(button.focusPolicy(), Qt::NoFocus);
    QCOMPARE(button.sizeHint().width(), 18);
    // The width is fixed, but the height is only required to be positive.
    QVERIFY(button.sizeHint().height() > 0);
    QCOMPARE(button.styleSheet(),
        QLatin1String("QToolButton { border-image: url(:/core/images/panel_manage_button.png) 2 2 2 "
                      "2; border-width: 2px 2px 2px 2px } QToolButton::menu-indicator { width:0; "
                      "height:0 }"));
    // Paints without a style sheet image going missing.
    button.resize(18, 24);
    // grab() renders the widget into a pixmap right away, so the painting code runs without the
    // button ever being shown.
    QVERIFY(!button.grab().isNull());
}

QTEST_MAIN(tst_OutputPaneButtons)

#include "tst_outputpanebuttons.moc"
