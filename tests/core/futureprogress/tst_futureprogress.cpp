// The task widget: following its future, fading after a normal finish, waiting for the user's
// input after a kept or cancelled one, the extra widget and cancelling through the bar.

#include <core/progressmanager/futureprogress.h>
#include <core/progressmanager/futureprogress_p.h>
#include <core/progressmanager/progressbar.h>

#include <utils/stylehelper.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFutureInterface>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace Core;
using namespace Core::Internal;

namespace {

// A started task and the widget that follows it, joined by a future. The tests drive the task side
// and look at the widget's children, which are reached through findChild().
struct Fixture
{
    Fixture()
    {
        task.reportStarted();
        widget.setTitle(QStringLiteral("Indexing"));
        widget.setFuture(task.future());
        // Gives the widget a real size without showing it, since most tests never show it.
        widget.resize(220, widget.sizeHint().height());
    }
    // A failed check leaves a test early, before the task has ended. The future is finished here
    // so that it does not stay in the running state.
    ~Fixture()
    {
        if (!task.isFinished())
            task.reportFinished();
    }

    // The timers are told apart by object name alone, so those names have to stay in step with the
    // widget.
    QTimer *fadeTimer() const { return widget.findChild<QTimer *>(QStringLiteral("fadeTimer")); }
    QTimer *inputTimer() const { return widget.findChild<QTimer *>(QStringLiteral("inputTimer")); }
    ProgressBar *bar() const { return widget.findChild<ProgressBar *>(); }
    FadeWidgetHack *overlay() const { return widget.findChild<FadeWidgetHack *>(); }

    // Ends the task and waits until the widget has seen the end.
    bool finish(bool cancelled = false)
    {
        // The future's watcher reports through the event loop, so nothing is emitted inside
        // reportFinished() itself. The spy is in place first, and wait() then runs the loop until
        // the signal comes or 2 s have passed.
        QSignalSpy finished(&widget, &FutureProgress::finished);
        if (cancelled)
            task.reportCanceled();
        task.reportFinished();
        return finished.wait(2000);
    }

    // Declared before the widget and therefore destroyed after it, so the widget never outlives
    // the task it follows.
    QFutureInterface<void> task;
    FutureProgress widget;
};

// A plain move without buttons, delivered the way the window system's moves are.
void moveMouseOver(QWidget *widget)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), widget->mapToGlobal(QPoint(3, 3)),
        Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // Sent through the application object, so event filters installed on the application see it
    // before the target does, even if the target is not shown.
    QApplication::sendEvent(widget, &move);
}

} // namespace

class tst_FutureProgress : public QObject
{
    Q_OBJECT

private slots:
    void followsTheFuture();
    void fadesAwayAfterANormalFinish();
    void waitsForInputWhenKeptOrCancelled_data();
    void waitsForInputWhenKeptOrCancelled();
    void keepVisibleStopsTheFade_data();
    void keepVisibleStopsTheFade();
    void keepModeSetAfterTheEndDecidesThen();
    void extraWidget();
    void cancelAreaCancelsOnlyWithoutModifiers_data();
    void cancelAreaCancelsOnlyWithoutModifiers();
    void deletedWhileWaitingLeavesNothingBehind();
};

void tst_FutureProgress::followsTheFuture()
{
    Fixture f;
    f.task.setProgressRange(0, 40);
    f.task.setProgressValueAndText(40, QStringLiteral("done"));
    // Progress arrives with the event loop, so the value is polled. Once it is there, the maximum
    // and the tool tip can be compared directly.
    QTRY_COMPARE(f.bar()->value(), 40);
    QCOMPARE(f.bar()->maximum(), 40);
    QCOMPARE(f.widget.toolTip(), QStringLiteral("<b>Indexing</b><br>done"));
    QVERIFY(f.finish());
    QVERIFY(f.bar()->isFinished());
    QVERIFY(!f.widget.hasError());

    Fixture cancelled;
    QSignalSpy canceledSpy(&cancelled.widget, &FutureProgress::canceled);
    QVERIFY(cancelled.finish(true));
    // A cancelled task counts as an error for the widget although it threw nothing.
    QVERIFY(cancelled.widget.hasError());
    QCOMPARE(canceledSpy.size(), 1);
}

void tst_FutureProgress::fadesAwayAfterANormalFinish()
{
    Fixture f;
    f.widget.show();
    QSignalSpy removeMe(&f.widget, &FutureProgress::removeMe);
    QElapsedTimer clock;
    // Started before the task ends, so the measured time covers the whole delay and cannot come
    // out too short.
    clock.start();
    QVERIFY(f.finish());
    QVERIFY(f.fadeTimer()->isActive());
    QCOMPARE(f.fadeTimer()->interval(), 1000);
    QCOMPARE(f.overlay()->opacity(), 0.0f);
    // The three steps add up to 1720 ms. Less 5 % that is 1634 ms, so the lower limit of 1600 ms
    // holds even with early timers, and 5000 ms leaves room for a slow machine.
    QVERIFY(removeMe.wait(5000));
    // 1000 ms before the fade, 600 ms to full opacity, 120 ms to collapse.
    // (Timers may fire up to 5 % early.)
    QVERIFY2(clock.elapsed() >= 1600, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(f.overlay()->opacity(), 1.0f);
    // The collapse works through the maximum height. The overlay must have followed the widget
    // down to the same rectangle.
    QCOMPARE(f.widget.maximumHeight(), 0);
    QCOMPARE(f.overlay()->geometry(), f.widget.rect());
    QCOMPARE(removeMe.size(), 1);
}

void tst_FutureProgress::waitsForInputWhenKeptOrCancelled_data()
{
    QTest::addColumn<int>("keepMode");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<bool>("keyPress");
    QTest::newRow("kept, mouse move") << int(FutureProgress::KeepUntilUserInput) << false << false;
    QTest::newRow("kept, key press") << int(FutureProgress::KeepUntilUserInput) << false << true;
    // Cancelling overrides the mode: even HideAfterFinish has to wait for the user here.
    QTest::newRow("cancelled, key press") << int(FutureProgress::HideAfterFinish) << true << true;
}

void tst_FutureProgress::waitsForInputWhenKeptOrCancelled()
{
    QFETCH(int, keepMode);
    QFETCH(bool, cancelled);
    QFETCH(bool, keyPress);

    Fixture f;
    f.widget.setKeepOnFinish(FutureProgress::KeepOnFinishType(keepMode));
    QSignalSpy removeMe(&f.widget, &FutureProgress::removeMe);
    QVERIFY(f.finish(cancelled));
    // Right after the end nothing may be running, neither the fade nor the wait, because the user
    // may be away.
    QVERIFY(!f.fadeTimer()->isActive());
    QVERIFY(!f.inputTimer()->isActive());

    // Input anywhere in the application starts the 8 s wait, once.
    QLineEdit elsewhere;
    if (keyPress)
        QTest::keyClick(&elsewhere, Qt::Key_A);
    else
        moveMouseOver(&elsewhere);
    QVERIFY(f.inputTimer()->isActive());
    QCOMPARE(f.inputTimer()->interval(), 8000);
    // More than 7000 of the 8000 ms left shows that the wait began with this input and not when
    // the task ended.
    QVERIFY(f.inputTimer()->remainingTime() > 7000);
    QCOMPARE(elsewhere.text(), keyPress ? QStringLiteral("a") : QString()); // not consumed

    // With the timer stopped by hand, a second key press shows whether the widget still listens.
    // It must not, or each input would start the wait anew.
    f.inputTimer()->stop();
    QTest::keyClick(&elsewhere, Qt::Key_B);
    QVERIFY(!f.inputTimer()->isActive());

    // When the wait is over the widget fades as usual.
    f.inputTimer()->setInterval(0);
    // The interval of 0 ends the wait at the next turn of the event loop and spares the test the 8
    // s. The 3000 ms are for the fade.
    f.inputTimer()->start();
    QVERIFY(removeMe.wait(3000));
}

void tst_FutureProgress::keepVisibleStopsTheFade_data()
{
    QTest::addColumn<bool>("setWhileWaiting");
    QTest::newRow("set before the end") << false;
    QTest::newRow("set while waiting for input") << true;
}

void tst_FutureProgress::keepVisibleStopsTheFade()
{
    QFETCH(bool, setWhileWaiting);
    Fixture f;
    if (setWhileWaiting) {
        f.widget.setKeepOnFinish(FutureProgress::KeepUntilUserInput);
        QVERIFY(f.finish());
        // The task is over and the widget waits for input. Changing the mode now has to call off
        // that wait.
        f.widget.setKeepOnFinish(FutureProgress::KeepVisible);
    } else {
        f.widget.setKeepOnFinish(FutureProgress::KeepVisible);
        QVERIFY(f.finish());
    }
    QVERIFY(f.widget.keepOnFinish());
    QLineEdit elsewhere;
    // Both kinds of input are tried, since either one would start the wait if the widget were
    // still listening.
    QTest::keyClick(&elsewhere, Qt::Key_A);
    moveMouseOver(&elsewhere);
    QVERIFY(!f.fadeTimer()->isActive());
    QVERIFY(!f.inputTimer()->isActive());
}

void tst_FutureProgress::keepModeSetAfterTheEndDecidesThen()
{
    // The task ends while the widget still hides after finish; a keep mode set later, on the
    // finished widget, takes effect only if the decision is still open.
    Fixture f;
    f.widget.setKeepOnFinish(FutureProgress::KeepVisible);
    QVERIFY(f.finish());
    // KeepVisible left the finished widget without a running timer, so the new mode takes effect
    // at once: the fade timer is active before the event loop has run again.
    f.widget.setKeepOnFinish(FutureProgress::HideAfterFinish);
    QVERIFY(!f.widget.keepOnFinish());
    QVERIFY(f.fadeTimer()->isActive());

    // A future that was over before the widget saw it: the keep mode set right after
    // setFuture() waits for the watcher's report.
    QFutureInterface<void> done;
    done.reportStarted();
    done.reportFinished();
    FutureProgress late;
    late.setFuture(done.future());
    // The mode is changed twice before the end is reported. Only the last one counts, and neither
    // may start a timer early.
    late.setKeepOnFinish(FutureProgress::KeepUntilUserInput);
    late.setKeepOnFinish(FutureProgress::HideAfterFinish);
    QTimer *lateFade = late.findChild<QTimer *>(QStringLiteral("fadeTimer"));
    QVERIFY(!lateFade->isActive());
    // Creating the spy this late is fine because the report needs the event loop, which has not
    // run since setFuture().
    QSignalSpy finished(&late, &FutureProgress::finished);
    QVERIFY(finished.wait(2000));
    QVERIFY(lateFade->isActive());
}

void tst_FutureProgress::extraWidget()
{
    Fixture f;
    // The widget takes ownership of the label. The guarded pointer turns null when the label is
    // deleted, which the checks below rely on.
    QPointer<QLabel> first = new QLabel(QStringLiteral("first"));
    first->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    f.widget.setWidget(first);
    QCOMPARE(f.widget.widget(), first.data());
    // The horizontal policy is replaced so that a wide extra widget cannot stretch the task
    // widget. The vertical one is kept as the caller set it.
    QCOMPARE(first->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    QCOMPARE(first->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(first->parentWidget(), &f.widget);

    QPointer<QLabel> second = new QLabel(QStringLiteral("second"));
    f.widget.setWidget(second);
    // Checked without running the event loop in between, so the old label has to be deleted
    // directly and not by deleteLater().
    QVERIFY(first.isNull());
    QCOMPARE(f.widget.widget(), second.data());

    f.widget.setWidget(nullptr);
    QVERIFY(second.isNull());
    QCOMPARE(f.widget.widget(), nullptr);
}

void tst_FutureProgress::cancelAreaCancelsOnlyWithoutModifiers_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("onCancelArea");
    QTest::addColumn<bool>("cancels");
    QTest::newRow("cancel area") << int(Qt::NoModifier) << true << true;
    // A modifier turns the press on the cancel area into an ordinary click, which must not end the
    // task.
    QTest::newRow("cancel area with Ctrl") << int(Qt::ControlModifier) << true << false;
    QTest::newRow("cancel area with Shift") << int(Qt::ShiftModifier) << true << false;
    QTest::newRow("title") << int(Qt::NoModifier) << false << false;
}

void tst_FutureProgress::cancelAreaCancelsOnlyWithoutModifiers()
{
    QFETCH(int, modifiers);
    QFETCH(bool, onCancelArea);
    QFETCH(bool, cancels);

    Fixture f;
    f.widget.show();
    // The click area is computed from the bar's real geometry, so the window has to be laid out
    // and on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&f.widget));
    QSignalSpy clicked(&f.widget, &FutureProgress::clicked);
    // The second position, halfway along the bar and 4 pixels from the top, lies on the title and
    // outside the cancel area.
    const QPoint pos = onCancelArea ? f.bar()->cancelButtonClickArea().center()
                                    : QPoint(f.bar()->width() / 2, 4);
    QTest::mouseClick(f.bar(), Qt::LeftButton, Qt::KeyboardModifiers(modifiers), pos);
    QCOMPARE(f.task.isCanceled(), cancels);
    // Every press the bar leaves alone reaches the task widget.
    QCOMPARE(clicked.size(), cancels ? 0 : 1);
}

void tst_FutureProgress::deletedWhileWaitingLeavesNothingBehind()
{
    // On the heap, so that the fixture can be destroyed in the middle of the test while the 8 s
    // wait is running.
    auto f = new Fixture;
    f->widget.setKeepOnFinish(FutureProgress::KeepUntilUserInput);
    QVERIFY(f->finish());
    QLineEdit elsewhere;
    QTest::keyClick(&elsewhere, Qt::Key_A);
    QPointer<QTimer> timer = f->inputTimer();
    QVERIFY(timer->isActive());
    delete f;
    // The timer is a child of the widget and has to go with it, or it would fire for a widget that
    // no longer exists.
    QVERIFY(timer.isNull());
    // No filter of the deleted widget is left on the application.
    QTest::keyClick(&elsewhere, Qt::Key_B);
    // Both letters arrived, so the input seen by the widget before its deletion was passed on, and
    // the input after it still reaches its target.
    QCOMPARE(elsewhere.text(), QStringLiteral("ab"));
}

QTEST_MAIN(tst_FutureProgress)
#include "tst_futureprogress.moc"
