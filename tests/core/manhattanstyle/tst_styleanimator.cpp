/*
 * Checks how fades between two images are blended, timed, owned and ended. The blend tests call
 * drawCrossFade() on a stand-alone Animation with a plain image as the paint device, so pixels can
 * be compared without a window. The lifetime tests build a Transition with makeTransition(),
 * usually hand it to a StyleAnimator and then look it up, remove it or run the event loop until a
 * tick drops it. Deletions are seen through a counter that CountedTransition raises in its
 * destructor. Once a transition is handed over, its pointer is good only until the animator lets
 * go of it.
 */
#include <core/styleanimator.h>

#include <QPainter>
#include <QStyleOption>
#include <QtTest>

#include <memory>

namespace {

// fill() with a QColor premultiplies it for this format: an opaque colour is stored unchanged, a
// fully transparent one becomes zero. A pixel that is already premultiplied has to go through the
// integer overload of fill(), as in crossFade().
QImage filled(const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// Counts its own deletion, so that a test sees whether the animator let go of it.
class CountedTransition : public Transition
{
public:
    explicit CountedTransition(int *deleted)
        : m_deleted(deleted)
    {
    }
    ~CountedTransition() override { ++*m_deleted; }

private:
    // Not owned. It points to a local of the test function, which has to outlive the transition.
    // Several transitions may share one counter, as in secondTransitionReplacesTheFirst().
    int *m_deleted;
};

// Counts the paint events that reach the widget. A frame drawn into an image with paintFrame()
// does not pass through here, so finalTickRepaints() can tell a repaint of the widget from its own
// painting.
class PaintCounter : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

// Builds a fade from fully transparent to an opaque colour, starting now. The caller owns the
// result until it passes it to addAnimation(); transitionRunsOut() never does and deletes it
// itself.
Transition *makeTransition(QWidget *widget, int duration, int *deleted = nullptr)
{
    Transition *t = deleted ? new CountedTransition(deleted) : new Transition;
    t->setWidget(widget);
    t->setStartImage(filled(QSize(10, 10), QColor(0, 0, 0, 0)));
    t->setEndImage(filled(QSize(10, 10), QColor(200, 100, 50, 255)));
    t->setDuration(duration);
    t->setStartTime(QTime::currentTime());
    return t;
}

} // namespace

class tst_StyleAnimator : public QObject
{
    Q_OBJECT

private slots:
    void crossFade_data();
    void crossFade();
    void crossFadeReusesItsBuffer();
    void crossFadeOfMismatchedImages();
    void crossFadeWithoutImagesDrawsNothing();
    void zeroDurationShowsTheEndAtOnce();
    void transitionRunsOut();
    void secondTransitionReplacesTheFirst();
    void lookupAndRemoval();
    void fadesEndWithTheirWidget_data();
    void fadesEndWithTheirWidget();
    void finalTickRepaints();
};

void tst_StyleAnimator::crossFade_data()
{
    QTest::addColumn<double>("alpha");
    QTest::addColumn<QColor>("expected");
    // start (40, 80, 120, 160) premultiplied, end (200, 100, 0, 255)
    QTest::newRow("start") << 0.0 << QColor(40, 80, 120, 160);
    QTest::newRow("end") << 1.0 << QColor(200, 100, 0, 255);
    // Each channel is the mean of both ends: red (40 + 200) / 2 = 120, green 90, blue 60. Alpha
    // would be 207.5 and is expected to be cut to 207, not rounded up.
    QTest::newRow("half") << 0.5 << QColor(120, 90, 60, 207);
    // Without the clamp, red would reach 40 + 1.5 * 160 = 280 and leave the range of a byte.
    QTest::newRow("beyond the end clamps") << 1.5 << QColor(200, 100, 0, 255);
}

// The blend works on the premultiplied channels: with alpha 0 the buffer is the start image,
// with alpha 1 the end image.
void tst_StyleAnimator::crossFade()
{
    QFETCH(double, alpha);
    QFETCH(QColor, expected);

    Animation animation;
    QImage start(QSize(8, 4), QImage::Format_ARGB32_Premultiplied);
    start.fill(qRgba(40, 80, 120, 160)); // raw premultiplied value
    animation.setStartImage(start);
    animation.setEndImage(filled(QSize(8, 4), QColor(200, 100, 0)));

    QImage target(QSize(8, 4), QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    {
        QPainter p(&target);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        animation.drawCrossFade(&p, target.rect(), alpha);
    }
    // The last pixel of the last row, so a blend that stops short is noticed. It is read raw
    // because pixelColor() would undo the premultiplication, while the expected values are
    // premultiplied.
    const QRgb pixel = reinterpret_cast<const QRgb *>(target.constScanLine(3))[7];
    const QColor actual(qRed(pixel), qGreen(pixel), qBlue(pixel), qAlpha(pixel));
    QCOMPARE(actual, expected);
}

void tst_StyleAnimator::crossFadeReusesItsBuffer()
{
    Animation animation;
    animation.setStartImage(filled(QSize(4, 4), Qt::black));
    animation.setEndImage(filled(QSize(4, 4), Qt::white));
    QImage target = filled(QSize(4, 4), Qt::transparent);
    QPainter p(&target);
    // The end state comes first, so the black expected at the bottom can only come from the second
    // call blending afresh from the start image.
    animation.drawCrossFade(&p, target.rect(), 1.0);
    // The end image itself is never written to.
    QCOMPARE(animation.endImage(), filled(QSize(4, 4), Qt::white));
    animation.drawCrossFade(&p, target.rect(), 0.0);
    QCOMPARE(animation.endImage(), filled(QSize(4, 4), Qt::white));
    p.end();
    QCOMPARE(target.pixelColor(2, 2), QColor(Qt::black));
}

// Images of different sizes must not make the blend read or write past any of them.
void tst_StyleAnimator::crossFadeOfMismatchedImages()
{
    for (const auto &sizes : { qMakePair(QSize(4, 4), QSize(16, 12)),
             qMakePair(QSize(16, 12), QSize(4, 4)), qMakePair(QSize(20, 2), QSize(2, 20)) }) {
        Animation animation;
        animation.setStartImage(filled(sizes.first, Qt::black));
        animation.setEndImage(filled(sizes.second, Qt::white));
        QImage target = filled(QSize(32, 32), Qt::transparent);
        QPainter p(&target);
        // With alpha 0 the corner shows the start image whatever size the blend settles on, so one
        // check fits all three pairs.
        animation.drawCrossFade(&p, QRect(0, 0, 16, 16), 0.0);
        p.end();
        QCOMPARE(target.pixelColor(0, 0), QColor(Qt::black));
    }
}

void tst_StyleAnimator::crossFadeWithoutImagesDrawsNothing()
{
    Animation animation;
    // The start image stays null; one missing image is enough for nothing to be drawn.
    animation.setEndImage(filled(QSize(4, 4), Qt::white));
    QImage target = filled(QSize(4, 4), Qt::transparent);
    {
        QPainter p(&target);
        animation.drawCrossFade(&p, target.rect(), 0.5);
    }
    QCOMPARE(target, filled(QSize(4, 4), Qt::transparent));
}

void tst_StyleAnimator::zeroDurationShowsTheEndAtOnce()
{
    QWidget widget;
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    // Declared before the animator and therefore destroyed after it, so the counter is still there
    // for a transition that goes away with the animator.
    int deleted = 0;
    StyleAnimator animator;
    Transition *t = makeTransition(&widget, 0, &deleted);
    animator.addAnimation(t);

    QImage target = filled(QSize(10, 10), Qt::transparent);
    QStyleOption option;
    option.rect = target.rect();
    {
        QPainter p(&target);
        // No events have been processed since addAnimation(), so t still exists here and for
        // isRunning() below. Once QTRY_COMPARE has run the event loop, t is gone and must not be
        // used.
        t->paintFrame(&p, &option);
    }
    QCOMPARE(target.pixelColor(5, 5), QColor(200, 100, 50));
    QVERIFY(!t->isRunning());
    QTRY_COMPARE(deleted, 1);
    QVERIFY(!animator.animationFor(&widget));
}

void tst_StyleAnimator::transitionRunsOut()
{
    QWidget widget;
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    Transition *t = makeTransition(&widget, 50);
    QStyleOption option;
    option.rect = QRect(0, 0, 10, 10);
    QImage target = filled(QSize(10, 10), Qt::transparent);
    QPainter p(&target);
    t->paintFrame(&p, &option);
    QVERIFY(t->isRunning());
    // Nothing ticks this transition, so each retry paints a frame itself before it asks whether
    // the fade is over. The extra parentheses keep the macro from taking the comma as an argument
    // separator.
    QTRY_VERIFY_WITH_TIMEOUT((t->paintFrame(&p, &option), !t->isRunning()), 2000);
    p.end();
    // All frames went onto the same image; the last one is opaque and covers the translucent ones
    // before it.
    QCOMPARE(target.pixelColor(5, 5), QColor(200, 100, 50));

    // A start time after the current time (the clock passed midnight) restarts the fade
    // instead of leaving it stuck.
    Transition late;
    late.setStartImage(filled(QSize(10, 10), Qt::black));
    late.setEndImage(filled(QSize(10, 10), Qt::white));
    late.setDuration(50);
    late.setStartTime(QTime(23, 59, 59, 999));
    QImage lateTarget = filled(QSize(10, 10), Qt::transparent);
    QPainter lp(&lateTarget);
    late.paintFrame(&lp, &option);
    // In the last second of the day the start time is no longer clearly ahead of the clock, so
    // nothing is checked then.
    if (QTime::currentTime() < QTime(23, 59, 59, 0)) {
        QVERIFY(late.isRunning());
        QVERIFY(late.startTime() <= QTime::currentTime());
    }
    delete t;
}

void tst_StyleAnimator::secondTransitionReplacesTheFirst()
{
    QWidget widget;
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    int deleted = 0;
    StyleAnimator animator;
    animator.addAnimation(makeTransition(&widget, 5000, &deleted));
    Transition *second = makeTransition(&widget, 5000, &deleted);
    animator.addAnimation(second);
    // Checked without running the event loop: the first transition has to be deleted within
    // addAnimation() itself, not at a later tick.
    QCOMPARE(deleted, 1);
    QCOMPARE(animator.animationFor(&widget), second);
    animator.removeAnimation(&widget);
    QCOMPARE(deleted, 2);
    QVERIFY(!animator.animationFor(&widget));
}

void tst_StyleAnimator::lookupAndRemoval()
{
    // The widgets are never shown and no events are processed, so no tick can end a fade and the
    // lookups reflect only what was added and removed.
    QWidget a;
    QWidget b;
    StyleAnimator animator;
    QVERIFY(!animator.animationFor(nullptr));
    Transition *ta = makeTransition(&a, 5000);
    Transition *tb = makeTransition(&b, 5000);
    animator.addAnimation(ta);
    animator.addAnimation(tb);
    QCOMPARE(animator.animationFor(&a), ta);
    QCOMPARE(animator.animationFor(&b), tb);
    animator.removeAnimation(&a);
    QVERIFY(!animator.animationFor(&a));
    QCOMPARE(animator.animationFor(&b), tb);
    animator.removeAnimation(&a); // nothing left to remove
    QCOMPARE(animator.animationFor(&b), tb);
}

void tst_StyleAnimator::fadesEndWithTheirWidget_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("destroyed") << QString("destroyed");
    QTest::newRow("hidden") << QString("hidden");
    QTest::newRow("disabled") << QString("disabled");
    QTest::newRow("window minimised") << QString("minimised");
}

// A fade whose widget can no longer show it ends at the next tick; nothing dangles.
void tst_StyleAnimator::fadesEndWithTheirWidget()
{
    QFETCH(QString, how);
    auto window = std::make_unique<QWidget>();
    auto child = new QWidget(window.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    int deleted = 0;
    StyleAnimator animator;
    // A minute is far longer than the test waits, so only the change to the widget can end this
    // fade.
    animator.addAnimation(makeTransition(child, 60000, &deleted));
    // Two frame intervals give the animator time to tick. The fade must survive that while its
    // widget is visible, or the deletion seen later would prove nothing.
    QTest::qWait(2 * StyleAnimator::FrameInterval);
    QCOMPARE(deleted, 0);

    if (how == "destroyed")
        delete child;
    else if (how == "hidden")
        child->hide();
    else if (how == "disabled")
        child->setEnabled(false);
    else
        window->showMinimized();
    QTRY_COMPARE(deleted, 1);
}

// The tick that drops a finished fade still repaints the widget once, so that its last paint
// shows the plain end state.
void tst_StyleAnimator::finalTickRepaints()
{
    PaintCounter widget;
    widget.resize(20, 20);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    // Delivers the paint events still pending from show(), so that they are not counted as the
    // final repaint.
    QCoreApplication::processEvents();

    int deleted = 0;
    StyleAnimator animator;
    Transition *t = makeTransition(&widget, 0, &deleted);
    animator.addAnimation(t);
    QStyleOption option;
    option.rect = QRect(0, 0, 10, 10);
    QImage target = filled(QSize(10, 10), Qt::transparent);
    {
        QPainter p(&target);
        t->paintFrame(&p, &option); // over at once
    }
    // Read before the event loop runs again, so the tick that deletes the transition cannot have
    // repainted the widget yet.
    const int paintsBefore = widget.paints;
    QTRY_COMPARE(deleted, 1);
    QTRY_VERIFY(widget.paints > paintsBefore);
}

// Widgets need a QApplication, which this macro creates. The moc include has to follow because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_StyleAnimator)
#include "tst_styleanimator.moc"
