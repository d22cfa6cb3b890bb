/*
 * Drives line edits with embedded buttons, a colour button and its dialog, a stretched tree column
 * and a main window through their public interface. Each slot builds its own widgets on the stack,
 * so no state passes between tests. Where notifications matter, a QSignalSpy is attached first,
 * then the widget is acted on and the recorded arguments are compared. Child visibility and
 * geometry are read after show(), because Qt reports a child as visible only while its parent is
 * shown.
 */
#include <utils/appmainwindow.h>
#include <utils/fancylineedit.h>
#include <utils/filterlineedit.h>
#include <utils/qtcolorbutton.h>
#include <utils/treewidgetcolumnstretcher.h>

#include <modaldialoganswerer.h>

#include <QAbstractButton>
#include <QColorDialog>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

using namespace Utils;

class tst_Widgets : public QObject
{
    Q_OBJECT

private slots:
    void autoHideButtonFollowsText();
    void buttonClickNamesItsSide();
    void buttonsReserveTextSpace();
    void filterLineEdit();
    void colorButtonProperties();
    // Qt Test pairs this slot with the next one by the _data suffix and runs the test once per
    // row, so the two names must stay in step.
    void colorButtonPicksFromDialog_data();
    void colorButtonPicksFromDialog();
    void columnStretcherGivesFreeWidthToColumn();
    void appMainWindowRaiseRestoresMinimized();
};

void tst_Widgets::autoHideButtonFollowsText()
{
    FancyLineEdit edit;
    edit.setButtonPixmap(FancyLineEdit::Right, QPixmap(16, 16));
    edit.setButtonVisible(FancyLineEdit::Right, true);
    edit.setAutoHideButton(FancyLineEdit::Right, true);
    QVERIFY(edit.hasAutoHideButton(FancyLineEdit::Right));
    QVERIFY(!edit.hasAutoHideButton(FancyLineEdit::Left));
    edit.show();
    QAbstractButton *right = edit.button(FancyLineEdit::Right);
    QVERIFY(!right->isVisible());
    // The visibility changes directly with the text: one character is enough to bring the button
    // up, and clearing the edit takes it away again.
    edit.setText("x");
    QVERIFY(right->isVisible());
    edit.clear();
    QVERIFY(!right->isVisible());

    // Without auto-hide the button stays; an invisible button never shows.
    edit.setAutoHideButton(FancyLineEdit::Right, false);
    // The edit is still empty here, so the button can only be visible because auto-hide was turned
    // off.
    QVERIFY(right->isVisible());
    edit.setButtonVisible(FancyLineEdit::Right, false);
    // With text present and auto-hide off, nothing but the visibility flag cleared above can keep
    // the button hidden.
    edit.setText("y");
    QVERIFY(!right->isVisible());
    QVERIFY(!edit.button(FancyLineEdit::Left)->isVisible());
}

void tst_Widgets::buttonClickNamesItsSide()
{
    FancyLineEdit edit;
    edit.setButtonVisible(FancyLineEdit::Left, true);
    edit.setButtonVisible(FancyLineEdit::Right, true);
    edit.show();
    QSignalSpy clicked(&edit, &FancyLineEdit::buttonClicked);
    QSignalSpy left(&edit, &FancyLineEdit::leftButtonClicked);
    QSignalSpy right(&edit, &FancyLineEdit::rightButtonClicked);
    // The right button is clicked first, so entry 0 of the common signal must name Right and entry
    // 1 Left. Each click also emits the signal of its own side, which makes 2 common signals and 1
    // per side.
    edit.button(FancyLineEdit::Right)->click();
    edit.button(FancyLineEdit::Left)->click();
    QCOMPARE(clicked.count(), 2);
    QCOMPARE(clicked.at(0).at(0).value<FancyLineEdit::Side>(), FancyLineEdit::Right);
    QCOMPARE(clicked.at(1).at(0).value<FancyLineEdit::Side>(), FancyLineEdit::Left);
    QCOMPARE(left.count(), 1);
    QCOMPARE(right.count(), 1);
}

void tst_Widgets::buttonsReserveTextSpace()
{
    FancyLineEdit edit;
    edit.resize(200, 30);
    // A default QMargins is zero on all four sides, so the margin measured below comes from the
    // button alone.
    QCOMPARE(edit.textMargins(), QMargins());
    edit.setButtonVisible(FancyLineEdit::Right, true);
    edit.setAutoHideButton(FancyLineEdit::Right, true);
    edit.show();
    // The space stays reserved while the auto-hidden button is hidden: typing must not shift
    // the text.
    const int rightMargin = edit.textMargins().right();
    QVERIFY(rightMargin > 0);
    QCOMPARE(edit.textMargins().left(), 0);
    edit.setText("abc");
    QCOMPARE(edit.textMargins().right(), rightMargin);
    const QRect r = edit.button(FancyLineEdit::Right)->geometry();
    // In an edit 200 wide, the left edge must lie beyond 100 and the right edge below 200, which
    // puts the whole button in the right half.
    QVERIFY2(r.right() < edit.width() && r.left() > edit.width() / 2,
        qPrintable(QString("button at %1..%2").arg(r.left()).arg(r.right())));

    // Right means the trailing side: in a right-to-left layout the button and its margin move to
    // the left with the width unchanged.
    edit.setLayoutDirection(Qt::RightToLeft);
    QCOMPARE(edit.textMargins().left(), rightMargin);
    QVERIFY(edit.button(FancyLineEdit::Right)->geometry().left() < edit.width() / 2);
}

void tst_Widgets::filterLineEdit()
{
    FilterLineEdit edit;
    edit.show();
    QSignalSpy filter(&edit, &FilterLineEdit::filterChanged);
    // One signal is expected per key: the text becomes "a", then "ab", so the second signal
    // carries "ab".
    QTest::keyClicks(&edit, "ab");
    QCOMPARE(filter.count(), 2);
    QCOMPARE(filter.at(1).at(0).toString(), QLatin1String("ab"));
    edit.setText("xyz");
    QCOMPARE(filter.count(), 3);
    QCOMPARE(filter.last().at(0).toString(), QLatin1String("xyz"));
    edit.setText("xyz"); // no change, no signal
    QCOMPARE(filter.count(), 3);

    // The right button serves as the clear button and hides itself when the edit is empty. It is
    // visible now because the text is "xyz".
    QAbstractButton *clear = edit.button(FancyLineEdit::Right);
    QVERIFY(clear->isVisible());
    clear->click();
    QVERIFY(edit.text().isEmpty());
    // QString() is null, but QString compares null and empty as equal, so either form of empty
    // text passes.
    QCOMPARE(filter.last().at(0).toString(), QString());
    QVERIFY(!clear->isVisible());
}

void tst_Widgets::colorButtonProperties()
{
    QtColorButton button;
    // Both false and true are set, once through the property and once through the setter, so a
    // default value cannot satisfy all the checks.
    QVERIFY(button.setProperty("alphaAllowed", false));
    QCOMPARE(button.isAlphaAllowed(), false);
    QCOMPARE(button.property("alphaAllowed").toBool(), false);
    button.setAlphaAllowed(true);
    QCOMPARE(button.property("alphaAllowed").toBool(), true);

    QSignalSpy changed(&button, &QtColorButton::colorChanged);
    button.setColor(QColor("#102030"));
    QCOMPARE(button.color(), QColor("#102030"));
    QCOMPARE(changed.count(), 0); // only user choices are announced
}

void tst_Widgets::colorButtonPicksFromDialog_data()
{
    QTest::addColumn<bool>("alphaAllowed");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QColor>("expected");
    QTest::addColumn<int>("signalCount");

    // This has to equal the colour that the test function sets before the click, since the
    // cancelled row expects it back.
    const QColor initial(10, 20, 30);
    // Alpha 128 tells the rows apart: QColor(200, 100, 50) has alpha 255, so a kept and a dropped
    // alpha compare as different colours.
    const QColor translucent(200, 100, 50, 128);
    QTest::newRow("accepted with alpha") << true << true << translucent << 1;
    QTest::newRow("alpha dropped when not allowed") << false << true << QColor(200, 100, 50) << 1;
    QTest::newRow("cancelled keeps colour") << true << false << initial << 0;
}

void tst_Widgets::colorButtonPicksFromDialog()
{
    QFETCH(bool, alphaAllowed);
    QFETCH(bool, accept);
    QFETCH(QColor, expected);
    QFETCH(int, signalCount);

    QtColorButton button;
    button.setAlphaAllowed(alphaAllowed);
    button.setColor(QColor(10, 20, 30));
    QSignalSpy changed(&button, &QtColorButton::colorChanged);
    bool sawAlphaOption = false;
    // The answerer is set up before the click, because a modal dialog runs its own event loop and
    // the test could not reach it after click().
    auto answerer = TestKit::answerNextModalDialog([&](QWidget *w) {
        auto dialog = qobject_cast<QColorDialog *>(w);
        // A failed check in here returns from the lambda only; the outer function learns the
        // result through the variables captured by reference.
        QVERIFY(dialog);
        sawAlphaOption = dialog->testOption(QColorDialog::ShowAlphaChannel);
        dialog->setCurrentColor(QColor(200, 100, 50, 128));
        // The new colour is set in both cases, so the cancelled row shows that a colour selected
        // in the dialog is not taken over on reject.
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
    button.click();
    QVERIFY(answerer->hasAnswered());
    QCOMPARE(sawAlphaOption, alphaAllowed);
    QCOMPARE(button.color(), expected);
    QCOMPARE(changed.count(), signalCount);
    delete answerer;
}

void tst_Widgets::columnStretcherGivesFreeWidthToColumn()
{
    QTreeWidget tree;
    tree.setColumnCount(3);
    tree.addTopLevelItem(new QTreeWidgetItem(QStringList { "Command", "Label", "Ctrl+X" }));
    tree.resize(600, 300);
    new TreeWidgetColumnStretcher(&tree, 1);
    tree.show();
    // Section sizes are read once the window is exposed, when the header has been laid out at its
    // real width.
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    QHeaderView *header = tree.header();
    QCOMPARE(header->sectionResizeMode(1), QHeaderView::Stretch);
    // The three columns must fill the header exactly, with neither a gap nor an overhang. The
    // texts are short, so the spare width has to end up in column 1.
    QCOMPARE(
        header->sectionSize(0) + header->sectionSize(1) + header->sectionSize(2), header->width());
    QVERIFY(header->sectionSize(1) > header->sectionSize(0));
    QVERIFY(header->sectionSize(1) > header->sectionSize(2));

    tree.resize(900, 300);
    // The layout may follow the resize only after further events, so the sum is polled instead of
    // being read once.
    QTRY_COMPARE(
        header->sectionSize(0) + header->sectionSize(1) + header->sectionSize(2), header->width());
}

void tst_Widgets::appMainWindowRaiseRestoresMinimized()
{
    AppMainWindow window;
    window.show();
    // Window states are flags that combine. Raising must clear the minimized bit alone, or a
    // maximized window would come back at its normal size.
    window.setWindowState(Qt::WindowMinimized | Qt::WindowMaximized);
    window.raiseWindow();
    QVERIFY(!(window.windowState() & Qt::WindowMinimized));
    QVERIFY(window.windowState() & Qt::WindowMaximized); // the other state is kept
}

QTEST_MAIN(tst_Widgets)
#include "tst_widgets.moc"
