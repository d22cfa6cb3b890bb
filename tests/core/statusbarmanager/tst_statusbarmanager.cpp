/*
 * Checks a status bar manager through the plugin manager's object pool: the tests pool widgets
 * with addObject() or take them out with removeObject(), then read back the labels in the three
 * slot layouts and the log the context handlers write. Every test function and data row gets a new
 * plugin manager, window, status bar and manager from init(), and cleanup() takes them down again.
 * Label texts identify the widgets in both the layouts and the log.
 */
#include <aggregation/aggregate.h>
#include <core/statusbarmanager.h>
#include <core/statusbarwidget.h>
#include <modulix/pluginmanager.h>

#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QStatusBar>
#include <QtTest>

#include <memory>

using namespace Core;
using namespace Core::Internal;

class tst_StatusBarManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void slotsAndStretch();
    void placesBySlot_data();
    void placesBySlot();
    void aggregateComponent();
    void removeKeepsWidgetDeleteRemovesIt();
    void pooledBeforeInitIsIgnored();

private:
    StatusBarWidget *makeWidget(const QString &text, int position = -1);
    QStringList slotContents(int position) const;

    std::unique_ptr<Modulix::PluginManager> m_pluginManager;
    std::unique_ptr<QWidget> m_window;
    QStatusBar *m_statusBar = nullptr;
    StatusBarManager *m_manager = nullptr;
    // QPointers, because a test may delete a widget itself or through an aggregate; the entry then
    // reads null and cleanup() passes over it.
    QList<QPointer<StatusBarWidget>> m_created;
    QStringList m_log;
};

void tst_StatusBarManager::init()
{
    m_pluginManager.reset(new Modulix::PluginManager);
    m_window.reset(new QWidget);
    m_statusBar = new QStatusBar(m_window.get());
    m_manager = new StatusBarManager(m_window.get(), m_statusBar);
    m_log.clear();
    // The casts to QLabel hold because makeWidget() gives every widget a label as its content.
    m_manager->setContextHandlers(
        [this](IContext *c) { m_log << "add " + static_cast<QLabel *>(c->widget())->text(); },
        [this](IContext *c) { m_log << "remove " + static_cast<QLabel *>(c->widget())->text(); });
    m_manager->init();
}

// The order matters: widgets leave the pool while the manager and their labels still exist, since
// the remove handler reads the label's text. The plugin manager goes last.
void tst_StatusBarManager::cleanup()
{
    for (const QPointer<StatusBarWidget> &w : qAsConst(m_created)) {
        if (w && Modulix::PluginManager::allObjects().contains(w.data()))
            Modulix::PluginManager::removeObject(w.data());
        delete w.data();
    }
    m_created.clear();
    m_window.reset();
    m_pluginManager.reset();
}

// Creates a widget that is not yet pooled and records it for cleanup(). A negative position leaves
// the constructor's default in place.
StatusBarWidget *tst_StatusBarManager::makeWidget(const QString &text, int position)
{
    auto w = new StatusBarWidget;
    w->setWidget(new QLabel(text));
    if (position >= 0)
        w->setPosition(StatusBarWidget::StatusBarPosition(position));
    m_created << w;
    return w;
}

// Lists label texts in layout order, so a comparison also checks the order within a slot.
QStringList tst_StatusBarManager::slotContents(int position) const
{
    QStringList texts;
    QLayout *layout = m_manager->slotWidget(position)->layout();
    for (int i = 0; i < layout->count(); ++i)
        texts << qobject_cast<QLabel *>(layout->itemAt(i)->widget())->text();
    return texts;
}

void tst_StatusBarManager::slotsAndStretch()
{
    QCOMPARE(m_manager->parent(), m_window.get());
    m_window->resize(800, 100);
    m_statusBar->resize(800, 30);
    for (int i = 0; i < 3; ++i)
        Modulix::PluginManager::addObject(makeWidget(QString("slot %1").arg(i), i));
    // Layouts settle once the window is shown, so geometry is read only after it is exposed.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    // Left to right: the three slots at their preferred widths, then the stretch label.
    QWidget *s0 = m_manager->slotWidget(0);
    QWidget *s1 = m_manager->slotWidget(1);
    QWidget *s2 = m_manager->slotWidget(2);
    QVERIFY(s0 && s1 && s2);
    // QRect::right() is left + width - 1, so touching neighbours pass the strict comparison: a
    // slot at 0 with width 50 ends at 49 and the next may start at 50.
    QVERIFY(s0->geometry().right() < s1->geometry().left());
    QVERIFY(s1->geometry().right() < s2->geometry().left());
    QLabel *stretch = nullptr;
    // Searching direct children only leaves out the labels nested inside the slots; the empty text
    // then singles out the stretch label.
    for (QLabel *label :
        m_statusBar->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (label->text().isEmpty())
            stretch = label;
    }
    QVERIFY(stretch);
    QVERIFY(stretch->geometry().left() > s2->geometry().right());
    QVERIFY(stretch->width() > s2->width());
    QCOMPARE(s0->layout()->contentsMargins(), QMargins());
}

void tst_StatusBarManager::placesBySlot_data()
{
    QTest::addColumn<QList<int>>("positions"); // -1: position left as constructed
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("middle");
    QTest::addColumn<QStringList>("right");

    QTest::newRow("default is left")
        << QList<int> { -1 } << QStringList { "w0" } << QStringList() << QStringList();
    // The index in the list names the widget and the value its slot: w0 goes to 2 (right), w1 to 0
    // (left), w2 to 1 (middle).
    QTest::newRow("one per slot") << QList<int> { 2, 0, 1 } << QStringList { "w1" }
                                  << QStringList { "w2" } << QStringList { "w0" };
    QTest::newRow("same slot in pool order") << QList<int> { 1, 1, 1 } << QStringList()
                                             << QStringList { "w0", "w1", "w2" } << QStringList();
}

void tst_StatusBarManager::placesBySlot()
{
    QFETCH(QList<int>, positions);
    QFETCH(QStringList, left);
    QFETCH(QStringList, middle);
    QFETCH(QStringList, right);

    QStringList expectedLog;
    for (int i = 0; i < positions.size(); ++i) {
        Modulix::PluginManager::addObject(makeWidget(QString("w%1").arg(i), positions.at(i)));
        // The log follows pooling order, not slot order: positions 2, 0, 1 still give w0, w1, w2.
        expectedLog << QString("add w%1").arg(i);
    }
    QCOMPARE(slotContents(0), left);
    QCOMPARE(slotContents(1), middle);
    QCOMPARE(slotContents(2), right);
    QCOMPARE(m_log, expectedLog);
}

void tst_StatusBarManager::aggregateComponent()
{
    auto aggregate = new Aggregation::Aggregate;
    auto host = new QObject;
    QPointer<StatusBarWidget> w = makeWidget("component", StatusBarWidget::RightSlot);
    aggregate->add(host);
    aggregate->add(w);

    // Only the host is pooled; the widget must be found through the aggregate they share.
    Modulix::PluginManager::addObject(host);
    QCOMPARE(slotContents(2), QStringList { "component" });
    QCOMPARE(m_log, QStringList { "add component" });
    Modulix::PluginManager::removeObject(host);
    QCOMPARE(m_log, QStringList({ "add component", "remove component" }));
    delete aggregate; // deletes its components, the status bar widget with its label among them
    QVERIFY(!w);
}

void tst_StatusBarManager::removeKeepsWidgetDeleteRemovesIt()
{
    StatusBarWidget *w = makeWidget("output", StatusBarWidget::MiddleSlot);
    Modulix::PluginManager::addObject(w);
    QPointer<QWidget> label = w->widget();

    // Leaving the pool calls the remove handler, yet the label stays in its slot until the widget
    // is deleted.
    Modulix::PluginManager::removeObject(w);
    QCOMPARE(m_log, QStringList({ "add output", "remove output" }));
    QCOMPARE(slotContents(1), QStringList { "output" });

    delete w;
    QVERIFY(!label);
    QCOMPARE(slotContents(1), QStringList());
}

// The fixture's own manager is already initialized, so a second one is needed to pool a widget
// ahead of init(). Neither init() nor extensionsInitialized() may pick that widget up.
void tst_StatusBarManager::pooledBeforeInitIsIgnored()
{
    auto lateManager = new StatusBarManager(m_window.get(), new QStatusBar(m_window.get()));
    QStringList lateLog;
    lateManager->setContextHandlers(
        [&](IContext *) { lateLog << "add"; }, [&](IContext *) { lateLog << "remove"; });
    StatusBarWidget *early = makeWidget("early");
    Modulix::PluginManager::addObject(early);
    lateManager->init();
    lateManager->extensionsInitialized();
    QCOMPARE(lateManager->slotWidget(0)->layout()->count(), 0);
    QCOMPARE(lateLog, QStringList());
    // The handlers hold a reference to the local log, so this manager must go before the log does
    // and before cleanup() unpools the widget.
    delete lateManager;
}

QTEST_MAIN(tst_StatusBarManager)

#include "tst_statusbarmanager.moc"
