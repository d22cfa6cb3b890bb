#include <core/manhattanstyle.h>
#include <core/minisplitter.h>
#include <utils/stylehelper.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSplitterHandle>
#include <QtTest>

#include <memory>

using Core::MiniSplitter;

namespace {

QWidget *coloured(const QColor &color)
{
    auto w = new QWidget;
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
    w->setMinimumSize(20, 20);
    return w;
}

// A green child before the handle and a blue one after it, so a screenshot tells which side
// a pixel belongs to.
void showGreenAndBlue(MiniSplitter *splitter, const QSize &size)
{
    splitter->addWidget(coloured(Qt::green));
    splitter->addWidget(coloured(Qt::blue));
    splitter->resize(size);
    splitter->show();
}

void sendMouse(QWidget *target, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, target->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

class tst_MiniSplitter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void construction_data();
    void construction();
    void handleIsOneBorderLine_data();
    void handleIsOneBorderLine();
    void handleFollowsOrientation();
    void dragNeverCollapses();
};

void tst_MiniSplitter::initTestCase()
{
    QApplication::setStyle(new ManhattanStyle(QLatin1String("Fusion")));
}

void tst_MiniSplitter::construction_data()
{
    QTest::addColumn<bool>("withOrientation");
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::newRow("parent constructor") << false << Qt::Horizontal;
    QTest::newRow("horizontal") << true << Qt::Horizontal;
    QTest::newRow("vertical") << true << Qt::Vertical;
}

void tst_MiniSplitter::construction()
{
    QFETCH(bool, withOrientation);
    QFETCH(Qt::Orientation, orientation);
    QWidget parent;
    std::unique_ptr<MiniSplitter> owned;
    MiniSplitter *splitter = nullptr;
    if (withOrientation) {
        owned.reset(new MiniSplitter(orientation));
        splitter = owned.get();
        QVERIFY(!splitter->parent());
    } else {
        splitter = new MiniSplitter(&parent);
        QCOMPARE(splitter->parent(), &parent);
    }
    QCOMPARE(splitter->orientation(), orientation);
    QCOMPARE(splitter->handleWidth(), 1);
    QVERIFY(!splitter->childrenCollapsible());
    QVERIFY(splitter->property("minisplitter").toBool());
    // The style answers for mini splitters whatever the base style is.
    QCOMPARE(splitter->style()->pixelMetric(QStyle::PM_SplitterWidth, nullptr, splitter), 1);
}

void tst_MiniSplitter::handleIsOneBorderLine_data()
{
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::newRow("horizontal") << Qt::Horizontal;
    QTest::newRow("vertical") << Qt::Vertical;
}

// Between the two children only one line of one pixel is painted, in the border colour; the
// handle is wider than that to catch the mouse, but its margins show the children below.
void tst_MiniSplitter::handleIsOneBorderLine()
{
    QFETCH(Qt::Orientation, orientation);
    MiniSplitter splitter(orientation);
    showGreenAndBlue(&splitter, QSize(200, 200));
    QVERIFY(QTest::qWaitForWindowExposed(&splitter));

    QSplitterHandle *handle = splitter.handle(1);
    QVERIFY(handle);
    QVERIFY(handle->testAttribute(Qt::WA_MouseNoMask));
    const QMargins expectedMargins
        = orientation == Qt::Horizontal ? QMargins(2, 0, 2, 0) : QMargins(0, 2, 0, 2);
    QCOMPARE(handle->contentsMargins(), expectedMargins);
    const QRect line = handle->contentsRect().translated(handle->pos());
    if (orientation == Qt::Horizontal)
        QCOMPARE(line.width(), 1);
    else
        QCOMPARE(line.height(), 1);
    QCOMPARE(handle->mask(), QRegion(handle->contentsRect()));

    const QImage shot = splitter.grab().toImage();
    const QPoint onLine = line.center();
    const QPoint before
        = orientation == Qt::Horizontal ? onLine - QPoint(2, 0) : onLine - QPoint(0, 2);
    const QPoint after
        = orientation == Qt::Horizontal ? onLine + QPoint(2, 0) : onLine + QPoint(0, 2);
    QCOMPARE(shot.pixelColor(onLine), Utils::StyleHelper::borderColor());
    QCOMPARE(shot.pixelColor(before), QColor(Qt::green));
    QCOMPARE(shot.pixelColor(after), QColor(Qt::blue));
}

// A handle takes its margins from the splitter's orientation at every resize.
void tst_MiniSplitter::handleFollowsOrientation()
{
    MiniSplitter splitter(Qt::Horizontal);
    showGreenAndBlue(&splitter, QSize(200, 200));
    QVERIFY(QTest::qWaitForWindowExposed(&splitter));
    QSplitterHandle *handle = splitter.handle(1);
    QCOMPARE(handle->contentsMargins(), QMargins(2, 0, 2, 0));

    splitter.setOrientation(Qt::Vertical);
    QTRY_COMPARE(handle->contentsMargins(), QMargins(0, 2, 0, 2));
    // The splitter lays the handle out again once it has its new margins.
    QTRY_COMPARE(handle->contentsRect().height(), 1);
    QCOMPARE(handle->contentsRect().width(), splitter.width());
    QCOMPARE(handle->mask(), QRegion(handle->contentsRect()));
}

void tst_MiniSplitter::dragNeverCollapses()
{
    MiniSplitter splitter(Qt::Horizontal);
    showGreenAndBlue(&splitter, QSize(200, 100));
    QVERIFY(QTest::qWaitForWindowExposed(&splitter));
    QSplitterHandle *handle = splitter.handle(1);

    // Grab the handle in its margin, outside the painted line, and drag it past either end.
    const QPoint grip(0, handle->height() / 2);
    for (int target : { -500, 500 }) {
        sendMouse(handle, QEvent::MouseButtonPress, grip, Qt::LeftButton);
        sendMouse(handle, QEvent::MouseMove, grip + QPoint(target, 0), Qt::LeftButton);
        sendMouse(handle, QEvent::MouseButtonRelease, grip + QPoint(target, 0), Qt::NoButton);
        const QList<int> sizes = splitter.sizes();
        QCOMPARE(sizes.size(), 2);
        QVERIFY2(sizes.at(0) >= 20 && sizes.at(1) >= 20,
            qPrintable(QString("%1 %2").arg(sizes.at(0)).arg(sizes.at(1))));
        // The drag did move the handle as far as it could go.
        QVERIFY(target < 0 ? sizes.at(0) == 20 : sizes.at(1) == 20);
    }
}

QTEST_MAIN(tst_MiniSplitter)
#include "tst_minisplitter.moc"
