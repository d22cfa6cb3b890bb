/*
 * Drives a tab widget through its public calls and through mouse events sent to its tab bar, and
 * checks the signals, the page shown, the tab geometry, hover fades and tool tips. init() and
 * cleanup() run around every test function and every data row, so each starts with a fresh widget
 * without tabs. Page switches by mouse, fades and the colour dialog depend on the event loop, so
 * those tests either wait for a result or queue their own step before the click that needs it.
 */
#include <core/fancytabwidget.h>
#include <utils/stylehelper.h>

#include <QColorDialog>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QStatusBar>
#include <QToolTip>
#include <QtTest>

#include <memory>

using namespace Core::Internal;

// Offscreen platforms do not turn cursor moves into events, so deliver the move directly.
static void moveMouse(QWidget *widget, const QPoint &pos)
{
    // No button is held, so this counts as a hover and not as a drag. sendEvent() returns after
    // the widget has handled the move, which is why callers can check hoverIndex() on the next
    // line.
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

class tst_FancyTabWidget : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void switchSequence();
    void setCurrentIndexIgnoresUnusableTabs_data();
    void setCurrentIndexIgnoresUnusableTabs();
    void pressSwitchesOnNextTurn();
    void tabsShrinkToFitBar();
    void tabWidthFollowsWidestLabel_data();
    void tabWidthFollowsWidestLabel();
    void removeTabKeepsPage();
    void hoverFades();
    void toolTipOnlyForTabsWithOne();
    void cornerWidgets();
    void colorStripNeedsShift();

private:
    void addTabs(int count);

    std::unique_ptr<FancyTabWidget> m_widget;
    // Tab i of addTabs() has its page at index i. The guarded pointers turn null when a page is
    // deleted, so a test can tell whether a page outlived its tab.
    QList<QPointer<QWidget>> m_pages;
};

void tst_FancyTabWidget::init()
{
    m_widget.reset(new FancyTabWidget);
    m_pages.clear();
}

void tst_FancyTabWidget::cleanup()
{
    m_widget.reset();
}

void tst_FancyTabWidget::addTabs(int count)
{
    for (int i = 0; i < count; ++i) {
        auto page = new QWidget;
        m_pages << page;
        m_widget->insertTab(i, page, QIcon(), QString::fromLatin1("Tab %1").arg(i));
        // Enabled by hand because setCurrentIndex() and mouse presses pass over a disabled tab.
        m_widget->setTabEnabled(i, true);
    }
}

void tst_FancyTabWidget::switchSequence()
{
    addTabs(3);
    QStringList log;
    // Both handlers log the page on show at the moment of the signal, not just the index. That
    // pins the order: currentAboutToShow comes while the old page is still up, currentChanged
    // after the new one has replaced it.
    connect(m_widget.get(), &FancyTabWidget::currentAboutToShow, this, [&](int index) {
        log << QString("about %1 page %2")
                   .arg(index)
                   .arg(m_pages.indexOf(m_widget->modesStack()->currentWidget()));
    });
    connect(m_widget.get(), &FancyTabWidget::currentChanged, this, [&](int index) {
        log << QString("changed %1 page %2")
                   .arg(index)
                   .arg(m_pages.indexOf(m_widget->modesStack()->currentWidget()));
    });

    m_widget->setCurrentIndex(2);
    QCOMPARE(m_widget->currentIndex(), 2);
    // Selecting the current tab again repeats the whole sequence.
    m_widget->setCurrentIndex(2);
    QCOMPARE(log,
        QStringList(
            { "about 2 page 0", "changed 2 page 2", "about 2 page 2", "changed 2 page 2" }));
}

void tst_FancyTabWidget::setCurrentIndexIgnoresUnusableTabs_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("disabled") << 1;
    QTest::newRow("negative") << -1;
    QTest::newRow("past the end") << 3;
}

void tst_FancyTabWidget::setCurrentIndexIgnoresUnusableTabs()
{
    QFETCH(int, index);
    addTabs(3);
    m_widget->setTabEnabled(1, false);
    m_widget->setCurrentIndex(0);
    // The spies are set up after the switch to tab 0, so their counts begin at zero and any signal
    // must come from the call under test.
    QSignalSpy about(m_widget.get(), &FancyTabWidget::currentAboutToShow);
    QSignalSpy changed(m_widget.get(), &FancyTabWidget::currentChanged);

    m_widget->setCurrentIndex(index);
    QCOMPARE(m_widget->currentIndex(), 0);
    QCOMPARE(about.count(), 0);
    QCOMPARE(changed.count(), 0);
    // An index outside the tabs is answered with false, so callers may ask without a range check.
    QVERIFY(!m_widget->isTabEnabled(index));
}

void tst_FancyTabWidget::pressSwitchesOnNextTurn()
{
    addTabs(3);
    m_widget->resize(400, 800);
    m_widget->show();
    FancyTabBar *bar = m_widget->tabBar();
    m_widget->setTabEnabled(2, false);
    QSignalSpy changed(m_widget.get(), &FancyTabWidget::currentChanged);

    QTest::mousePress(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    // The bar marks the tab at once, but the widget switches its page and emits currentChanged
    // only when control returns to the event loop. The press on the disabled tab falls in between
    // and must not cancel the pending switch.
    QCOMPARE(bar->currentIndex(), 1);
    QCOMPARE(changed.count(), 0);
    // A press on a disabled tab changes nothing.
    QTest::mousePress(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    QCOMPARE(bar->currentIndex(), 1);
    QVERIFY(changed.wait(1000));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 1);
    QCOMPARE(m_widget->modesStack()->currentWidget(), m_pages.at(1).data());

    // A press on the current tab switches to it again.
    QTest::mousePress(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QVERIFY(changed.wait(1000));
    QCOMPARE(changed.count(), 2);
}

void tst_FancyTabWidget::tabsShrinkToFitBar()
{
    addTabs(10);
    FancyTabBar *bar = m_widget->tabBar();
    const QSize hint = bar->tabSizeHint(false);
    // Ten tabs have to want more than the 500 pixels given below, or nothing would shrink. Each
    // then gets 500 / 10 = 50, which puts tab 9 at 9 * 50 = 450.
    QVERIFY(hint.height() * 10 > 500);
    bar->resize(bar->width(), 500);

    QCOMPARE(bar->tabRect(0), QRect(0, 0, hint.width(), 50));
    QCOMPARE(bar->tabRect(9), QRect(0, 450, hint.width(), 50));
    // The hint ignores the current height and still asks for ten tabs of full size.
    QCOMPARE(bar->sizeHint(), QSize(hint.width(), hint.height() * 10));
    // The minimum hint leaves out the icon.
    QCOMPARE(bar->tabSizeHint(true).height(), hint.height() - 32);

    // Tabs shrink but do not grow: the spare 100 pixels stay empty and tab 3 starts at three full
    // heights.
    bar->resize(bar->width(), hint.height() * 10 + 100);
    QCOMPARE(bar->tabRect(3), QRect(0, 3 * hint.height(), hint.width(), hint.height()));
}

void tst_FancyTabWidget::tabWidthFollowsWidestLabel_data()
{
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("short labels") << QStringList { "Edit", "Help" };
    QTest::newRow("one wide label") << QStringList { "Edit", "A rather long mode label" };
    QTest::newRow("no tabs") << QStringList();
}

void tst_FancyTabWidget::tabWidthFollowsWidestLabel()
{
    QFETCH(QStringList, labels);
    FancyTabBar *bar = m_widget->tabBar();
    for (int i = 0; i < labels.size(); ++i)
        m_widget->insertTab(i, new QWidget, QIcon(), labels.at(i));

    QFont font = bar->font();
    font.setPointSizeF(Utils::StyleHelper::sidebarFontSize());
    font.setBold(true);
    const QFontMetrics fm(font);
    int widest = 0;
    for (const QString &label : labels)
        widest = qMax(widest, fm.horizontalAdvance(label));
    // A widest label of 120 gives 124, while one of 30 gives 70. Without tabs the widest is 0, so
    // 70 remains, and tabRect(0) has that width even though there is no such tab.
    QCOMPARE(bar->tabSizeHint(false).width(), qMax(widest + 4, 70));
    QCOMPARE(bar->tabRect(0).width(), bar->tabSizeHint(false).width());
}

void tst_FancyTabWidget::removeTabKeepsPage()
{
    addTabs(3);
    m_widget->setCurrentIndex(2);
    m_widget->removeTab(1);
    QVERIFY(m_pages.at(1));
    QCOMPARE(m_widget->tabBar()->count(), 2);
    QCOMPARE(m_widget->modesStack()->count(), 2);
    // The page of tab 2 moves up to index 1, so stack and bar keep the same numbering.
    QCOMPARE(m_widget->modesStack()->widget(1), m_pages.at(2).data());
    // Indexes are left alone; the owner decides what the selection means now.
    QCOMPARE(m_widget->currentIndex(), 2);
    // The page is the caller's to delete once its tab is gone. Should it still have a parent, the
    // QWidget destructor detaches it, so cleanup() does not delete it twice.
    delete m_pages.at(1).data();
}

void tst_FancyTabWidget::hoverFades()
{
    addTabs(2);
    m_widget->resize(400, 800);
    m_widget->show();
    FancyTabBar *bar = m_widget->tabBar();

    moveMouse(bar, bar->tabRect(0).center());
    QCOMPARE(bar->hoverIndex(), 0);
    QTRY_COMPARE(bar->tab(0)->fader(), 40.0f);

    QElapsedTimer elapsed;
    elapsed.start();
    moveMouse(bar, bar->tabRect(1).center());
    QCOMPARE(bar->hoverIndex(), 1);
    // Fading in (80 ms) is quicker than fading out (160 ms); a loaded machine may see both end.
    QTRY_COMPARE(bar->tab(1)->fader(), 40.0f);
    const float fadingOut = bar->tab(0)->fader();
    // The fader was read before the clock, so less than 140 ms here means that the reading was at
    // least as early. That leaves 20 ms to spare before a fade out of 160 ms can end.
    if (elapsed.elapsed() < 140)
        QVERIFY(fadingOut > 0);
    QTRY_COMPARE(bar->tab(0)->fader(), 0.0f);

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(bar, &leave);
    QCOMPARE(bar->hoverIndex(), -1);
    QTRY_COMPARE(bar->tab(1)->fader(), 0.0f);
}

void tst_FancyTabWidget::toolTipOnlyForTabsWithOne()
{
    addTabs(2);
    m_widget->resize(400, 800);
    m_widget->show();
    FancyTabBar *bar = m_widget->tabBar();
    m_widget->setTabToolTip(0, "Switch to Tab 0");
    moveMouse(bar, bar->tabRect(0).center());
    QCOMPARE(bar->hoverIndex(), 0);

    QHelpEvent withTip(
        QEvent::ToolTip, bar->tabRect(0).center(), bar->mapToGlobal(bar->tabRect(0).center()));
    QVERIFY(bar->event(&withTip));
    QVERIFY(withTip.isAccepted());
    QCOMPARE(QToolTip::text(), QString("Switch to Tab 0"));
    // Takes the first tip away so that it cannot linger into the check of the tab without one.
    QToolTip::hideText();

    moveMouse(bar, bar->tabRect(1).center());
    QCOMPARE(bar->hoverIndex(), 1);
    QHelpEvent withoutTip(
        QEvent::ToolTip, bar->tabRect(1).center(), bar->mapToGlobal(bar->tabRect(1).center()));
    bar->event(&withoutTip);
    // The bar has no tool tip of its own, so the request goes unanswered.
    QVERIFY(!withoutTip.isAccepted());
}

void tst_FancyTabWidget::cornerWidgets()
{
    // The stretch keeps corner widgets at the bottom.
    QCOMPARE(m_widget->cornerWidgetCount(), 1);
    auto last = new QWidget;
    auto first = new QWidget;
    m_widget->addCornerWidget(last);
    // The count includes the stretch. After the first call it is 2, so this inserts at index 1,
    // between the stretch and the widget added before.
    m_widget->insertCornerWidget(m_widget->cornerWidgetCount() - 1, first);
    QLayout *layout = m_widget->cornerWidgetContainer()->layout();
    QCOMPARE(m_widget->cornerWidgetCount(), 3);
    QVERIFY(layout->itemAt(0)->spacerItem());
    QCOMPARE(layout->itemAt(1)->widget(), first);
    QCOMPARE(layout->itemAt(2)->widget(), last);

    m_widget->setSelectionWidgetHidden(true);
    // isHidden() tells whether a widget was hidden explicitly. isVisible() would be false for both
    // widgets here, as the window is never shown.
    QVERIFY(m_widget->selectionWidget()->isHidden());
    QVERIFY(!m_widget->statusBar()->isHidden());
}

void tst_FancyTabWidget::colorStripNeedsShift()
{
    m_widget->resize(400, 800);
    m_widget->show();
    QWidget *strip = m_widget->findChild<FancyColorButton *>();
    QVERIFY(strip);
    const QColor before = Utils::StyleHelper::requestedBaseColor();

    bool dialogSeen = false;
    // Queued before the click because an open modal dialog blocks the call that opened it; the
    // timer then fires inside the dialog's own event loop.
    QTimer::singleShot(0, this, [&] {
        if (auto dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget())) {
            dialogSeen = true;
            dialog->setCurrentColor(Qt::red);
            dialog->reject();
        }
    });
    QTest::mouseClick(strip, Qt::LeftButton);
    // Lets the timer run now that no dialog has opened. Left pending, it would fire in the second
    // half and blur which click opened the dialog.
    QCoreApplication::processEvents();
    QVERIFY(!dialogSeen);

    QTimer::singleShot(0, this, [&] {
        if (auto dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget())) {
            dialogSeen = true;
            dialog->setCurrentColor(Qt::red);
            // Closes the dialog so that the click below can return. Red was picked first, so the
            // last check proves that rejecting keeps the old base colour.
            dialog->reject();
        }
    });
    QTest::mouseClick(strip, Qt::LeftButton, Qt::ShiftModifier);
    QVERIFY(dialogSeen);
    QCOMPARE(Utils::StyleHelper::requestedBaseColor(), before);
}

QTEST_MAIN(tst_FancyTabWidget)

#include "tst_fancytabwidget.moc"
