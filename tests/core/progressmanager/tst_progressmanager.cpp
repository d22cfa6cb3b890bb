// The progress manager and its view: start and end announcements per task type, cancelling by
// type, the application-level progress hooks and the rules by which the view makes room. The
// manager and the core interface are process-wide singletons, so this suite has its own
// executable.

#include <core/icore.h>
#include <core/progressmanager/futureprogress.h>
#include <core/progressmanager/progressmanager_p.h>
#include <core/progressmanager/progressview.h>

#include <QCoreApplication>
#include <QFutureInterface>
#include <QLayout>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <vector>

using namespace Core;
using namespace Core::Internal;

namespace {

// A task whose progress and end the test drives by hand.
class Task
{
public:
    // The future counts as started from construction on, so a task handed to trackTask() is
    // running until the test or the destructor ends it.
    Task() { m_interface.reportStarted(); }
    // Ends a task that its test left running; the check skips those already ended by finish().
    ~Task()
    {
        if (!m_interface.isFinished())
            m_interface.reportFinished();
    }
    QFuture<void> future() { return m_interface.future(); }
    // Handed out by reference so that a test can set range and value or report a cancel on the
    // same state that the tracked future reads.
    QFutureInterface<void> &interface() { return m_interface; }
    void finish() { m_interface.reportFinished(); }
    void cancelAndFinish()
    {
        m_interface.reportCanceled();
        m_interface.reportFinished();
    }

private:
    // Futures from future() share this object's state, so a cancel made by the manager shows up
    // when a test asks future().isCanceled() again.
    QFutureInterface<void> m_interface;
};

// Records every platform hook call as one line.
class RecordingProgressManager : public ProgressManagerPrivate
{
public:
    // Grows in call order. Tests compare the whole list, so a superfluous or misplaced call fails
    // as surely as a missing one, and clear it between phases.
    QStringList calls;

protected:
    void setApplicationProgressRange(int min, int max) override
    {
        calls << QStringLiteral("range %1 %2").arg(min).arg(max);
    }
    void setApplicationProgressValue(int value) override
    {
        calls << QStringLiteral("value %1").arg(value);
    }
    void setApplicationProgressVisible(bool visible) override
    {
        // The bool is formatted as an integer, which gives "visible 1" or "visible 0".
        calls << QStringLiteral("visible %1").arg(visible);
    }
};

// Carries out pending deleteLater() requests for all objects. A plain processEvents() in a test
// function leaves them waiting, so checks that a widget is gone need this call.
void processDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Lets queued watcher signals arrive.
void settle()
{
    // Handling one event may post another, hence several passes. The bound suits checks that
    // nothing happens, where QTRY_COMPARE would have no condition to wait for.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    // Comes last, because the slots run by the loop above may themselves ask for deletions.
    processDeferredDeletes();
}

} // namespace

// Gives each test function a new core and manager. Tests drive hand-made tasks through the manager
// and read the outcome in three places: signal spies, the recorded hook calls and the view's
// widget list.
class tst_ProgressManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void announcesStartAndEndPerType();
    void startIsAnnouncedBeforeTheWidgetExists();
    void cancelTasksOfOneType();
    void cancellingAnUnknownTypeDoesNothing();
    void latestTaskDrivesApplicationProgress();
    void closingTheCoreCancelsEverything();
    void taskFinishedWithoutSenderChangesNothing();

    void viewMakesRoomForAFourthTask_data();
    void viewMakesRoomForAFourthTask();
    void newTaskReplacesFinishedOfItsType();
    void removedWidgetTakesFinishedOfItsTypeAlong();
    void removeRequestFromAStrangerIsRejected();
    void viewTitle();

private:
    std::unique_ptr<ICore> m_core;
    std::unique_ptr<RecordingProgressManager> m_manager;
    // Owns the tasks through pointers: when the vector grows, only the pointers move, so what
    // newTask() returned stays valid until cleanup() clears the list.
    std::vector<std::unique_ptr<Task>> m_tasks;

    Task *newTask()
    {
        m_tasks.push_back(std::make_unique<Task>());
        return m_tasks.back().get();
    }
    ProgressView *view() const { return m_manager->progressView(); }
};

void tst_ProgressManager::init()
{
    // The core is made first because the manager answers its coreAboutToClose signal; cleanup()
    // takes them down in the opposite order.
    m_core = std::make_unique<ICore>(nullptr);
    m_manager = std::make_unique<RecordingProgressManager>();
}

void tst_ProgressManager::cleanup()
{
    // The manager goes before the tasks: ending a still running task in its destructor must not
    // reach a manager that is being taken down.
    m_manager.reset();
    m_tasks.clear();
    m_core.reset();
    // Widgets waiting for deletion go now rather than in the middle of the next test.
    processDeferredDeletes();
}

void tst_ProgressManager::announcesStartAndEndPerType()
{
    QSignalSpy started(m_manager.get(), &ProgressManager::taskStarted);
    QSignalSpy finished(m_manager.get(), &ProgressManager::allTasksFinished);
    Task *build1 = newTask();
    Task *build2 = newTask();
    Task *index = newTask();
    m_manager->trackTask(build1->future(), QStringLiteral("Build 1"), QStringLiteral("Build"));
    m_manager->trackTask(build2->future(), QStringLiteral("Build 2"), QStringLiteral("Build"));
    m_manager->trackTask(index->future(), QStringLiteral("Index"), QStringLiteral("Index"));
    // Checked without a turn of the event loop: taskStarted is emitted inside trackTask(), once
    // per task, even for the second one of a type.
    QCOMPARE(started.size(), 3);
    QCOMPARE(started.at(0).at(0).toString(), QStringLiteral("Build"));
    QCOMPARE(started.at(2).at(0).toString(), QStringLiteral("Index"));

    build1->finish();
    // One of two "Build" tasks is still running, so no end may be announced; settling first gives
    // a wrong signal the time to arrive.
    settle();
    QCOMPARE(finished.size(), 0);

    index->finish();
    // Ends travel through queued watcher events, so the test has to spin the event loop until the
    // signal comes.
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toString(), QStringLiteral("Index"));

    build2->finish();
    QTRY_COMPARE(finished.size(), 2);
    QCOMPARE(finished.at(1).at(0).toString(), QStringLiteral("Build"));

    // A task that is already over when it is handed in still reports its end.
    Task *done = newTask();
    done->finish();
    m_manager->trackTask(done->future(), QStringLiteral("Done"), QStringLiteral("Done"));
    QTRY_COMPARE(finished.size(), 3);
    QCOMPARE(finished.at(2).at(0).toString(), QStringLiteral("Done"));
}

void tst_ProgressManager::startIsAnnouncedBeforeTheWidgetExists()
{
    QList<int> widgetsAtStart;
    // Runs inside trackTask() at the moment of the signal, so it sees the view as it is before the
    // announced task's widget is added.
    connect(m_manager.get(), &ProgressManager::taskStarted, this,
        [&] { widgetsAtStart << view()->taskWidgets().size(); });
    FutureProgress *first
        = m_manager->trackTask(newTask()->future(), QStringLiteral("One"), QStringLiteral("A"));
    FutureProgress *second
        = m_manager->trackTask(newTask()->future(), QStringLiteral("Two"), QStringLiteral("B"));
    // The first start sees an empty view, the second only the first widget. Announcing after the
    // widget was added would give 1 and 2.
    QCOMPARE(widgetsAtStart, QList<int>({ 0, 1 }));
    QVERIFY(first && second);
    QCOMPARE(second->title(), QStringLiteral("Two"));
    QCOMPARE(second->type(), QStringLiteral("B"));
    // The list runs from oldest to newest, the reverse of the layout, which has the newest on top.
    QCOMPARE(view()->taskWidgets(), QList<FutureProgress *>({ first, second }));
}

void tst_ProgressManager::cancelTasksOfOneType()
{
    Task *build1 = newTask();
    Task *build2 = newTask();
    Task *index = newTask();
    m_manager->trackTask(build1->future(), QStringLiteral("Build 1"), QStringLiteral("Build"));
    m_manager->trackTask(build2->future(), QStringLiteral("Build 2"), QStringLiteral("Build"));
    m_manager->trackTask(index->future(), QStringLiteral("Index"), QStringLiteral("Index"));
    // Created after the tasks are tracked, so it counts just what the cancelling causes.
    QSignalSpy finished(m_manager.get(), &ProgressManager::allTasksFinished);

    m_manager->cancelTasks(QStringLiteral("Build"));
    // The end is announced within cancelTasks() itself, once for the type although two tasks were
    // cancelled, and before the work has stopped.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toString(), QStringLiteral("Build"));
    QVERIFY(build1->future().isCanceled());
    QVERIFY(build2->future().isCanceled());
    QVERIFY(!index->future().isCanceled());

    // The cancelled work stops on its own time; its end no longer reaches the manager.
    build1->finish();
    build2->finish();
    settle();
    QCOMPARE(finished.size(), 1);

    // The same works as a slot driven by a signal.
    QMetaObject::invokeMethod(
        m_manager.get(), "cancelTasks", Q_ARG(QString, QStringLiteral("Index")));
    // Caller and manager live in one thread, so the call by name runs directly and the signal is
    // already counted here.
    QCOMPARE(finished.size(), 2);
    QVERIFY(index->future().isCanceled());
}

void tst_ProgressManager::cancellingAnUnknownTypeDoesNothing()
{
    Task *task = newTask();
    m_manager->trackTask(task->future(), QStringLiteral("Build"), QStringLiteral("Build"));
    QSignalSpy finished(m_manager.get(), &ProgressManager::allTasksFinished);
    // Types are compared with regard to case, so "build" does not match "Build"; the null string
    // on the next line matches no task either.
    m_manager->cancelTasks(QStringLiteral("build"));
    m_manager->cancelTasks(QString());
    QCOMPARE(finished.size(), 0);
    QVERIFY(!task->future().isCanceled());
}

void tst_ProgressManager::latestTaskDrivesApplicationProgress()
{
    Task *first = newTask();
    // Range and value are set before tracking, so trackTask() has to pass on the current state and
    // not just later changes.
    first->interface().setProgressRange(0, 10);
    first->interface().setProgressValue(3);
    m_manager->trackTask(first->future(), QStringLiteral("First"), QStringLiteral("A"),
        ProgressManager::ShowApplicationProgress);
    // Visibility comes last: the progress is shown only once its range and value are set.
    QCOMPARE(m_manager->calls,
        QStringList({ QStringLiteral("range 0 10"), QStringLiteral("value 3"),
            QStringLiteral("visible 1") }));

    m_manager->calls.clear();
    Task *second = newTask();
    second->interface().setProgressRange(5, 50);
    second->interface().setProgressValue(7);
    m_manager->trackTask(second->future(), QStringLiteral("Second"), QStringLiteral("B"),
        ProgressManager::ShowApplicationProgress | ProgressManager::KeepAfterFinish);
    // The takeover hides the first task's progress before the new range arrives, so the display
    // never mixes one task's value with the other's range.
    QCOMPARE(m_manager->calls,
        QStringList({ QStringLiteral("visible 0"), QStringLiteral("range 5 50"),
            QStringLiteral("value 7"), QStringLiteral("visible 1") }));

    // The first task's progress and end no longer reach the hooks; the second one's do. (The
    // watcher replays the second task's current state once it is pointed at it.)
    settle();
    // Cleared only after settling; otherwise the replayed calls would mix with those the next
    // steps provoke.
    m_manager->calls.clear();
    first->interface().setProgressValue(8);
    first->finish();
    settle();
    QCOMPARE(m_manager->calls, QStringList());

    second->interface().setProgressValue(50); // the maximum: never throttled
    QTRY_COMPARE(m_manager->calls, QStringList({ QStringLiteral("value 50") }));
    second->finish();
    // The progress is hidden at the end in spite of KeepAfterFinish, so that flag has no say over
    // the application-level display.
    QTRY_COMPARE(
        m_manager->calls, QStringList({ QStringLiteral("value 50"), QStringLiteral("visible 0") }));

    // A task that did not ask leaves the hooks alone.
    m_manager->calls.clear();
    Task *plain = newTask();
    m_manager->trackTask(plain->future(), QStringLiteral("Plain"), QStringLiteral("C"));
    plain->finish();
    settle();
    QCOMPARE(m_manager->calls, QStringList());
}

void tst_ProgressManager::closingTheCoreCancelsEverything()
{
    Task *a = newTask();
    Task *b = newTask();
    m_manager->trackTask(a->future(), QStringLiteral("A"), QStringLiteral("A"),
        ProgressManager::ShowApplicationProgress);
    m_manager->trackTask(b->future(), QStringLiteral("B"), QStringLiteral("B"));
    QSignalSpy finished(m_manager.get(), &ProgressManager::allTasksFinished);
    // Drops the range, value and visible calls made by tracking the first task, so that only the
    // reaction to closing remains.
    m_manager->calls.clear();

    emit m_core->coreAboutToClose();
    QVERIFY(a->future().isCanceled());
    QVERIFY(b->future().isCanceled());
    // Cancelling and hiding happen directly inside the signal, with a single hook call for both
    // tasks.
    QCOMPARE(m_manager->calls, QStringList({ QStringLiteral("visible 0") }));

    a->finish();
    b->finish();
    settle();
    // Unlike cancelTasks(), closing the core announces no end for the types, neither at once nor
    // when the work stops later.
    QCOMPARE(finished.size(), 0);
}

void tst_ProgressManager::taskFinishedWithoutSenderChangesNothing()
{
    Task *task = newTask();
    m_manager->trackTask(task->future(), QStringLiteral("A"), QStringLiteral("A"));
    QSignalSpy finished(m_manager.get(), &ProgressManager::allTasksFinished);
    // The slot looks for the object that signalled; called by name it has none and warns. The
    // expected message must be registered beforehand, and the test fails if it never comes.
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("^\"taskObject\" in file")));
    QVERIFY(QMetaObject::invokeMethod(m_manager.get(), "taskFinished"));
    QCOMPARE(finished.size(), 0);
    task->finish();
    // The stray call did not disturb the tracked task: its real end is still announced, exactly
    // once.
    QTRY_COMPARE(finished.size(), 1);
}

void tst_ProgressManager::viewMakesRoomForAFourthTask_data()
{
    QTest::addColumn<QStringList>("types");
    // An index of -1 means that all three tasks are still running when the fourth arrives.
    QTest::addColumn<int>("finishedIndex");
    QTest::addColumn<int>("droppedIndex");

    QTest::newRow("a finished one goes first") << QStringList({ "A", "B", "C" }) << 1 << 1;
    // Both "A" tasks share a type, but "B" at index 2 is finished and goes instead.
    QTest::newRow("finished beats a shared type") << QStringList({ "A", "A", "B" }) << 2 << 2;
    // Index 0 is the oldest overall, yet "B" occurs twice, so the older "B" at index 1 goes.
    QTest::newRow("oldest of a shared type, though running")
        << QStringList({ "A", "B", "B" }) << -1 << 1;
    QTest::newRow("all distinct and running: the oldest")
        << QStringList({ "A", "B", "C" }) << -1 << 0;
}

void tst_ProgressManager::viewMakesRoomForAFourthTask()
{
    QFETCH(QStringList, types);
    QFETCH(int, finishedIndex);
    QFETCH(int, droppedIndex);

    QList<FutureProgress *> widgets;
    QList<Task *> tasks;
    for (const QString &type : qAsConst(types)) {
        tasks << newTask();
        widgets << m_manager->trackTask(tasks.last()->future(), type, type);
    }
    // No event loop turn follows here, so the view has to judge by the future's state and not by a
    // finished signal yet to come.
    if (finishedIndex >= 0)
        tasks.at(finishedIndex)->finish();
    // Follows the widget through its deletion: it still points to it right after the drop and
    // reads null once the deferred deletion has run.
    QPointer<FutureProgress> dropped = widgets.at(droppedIndex);

    FutureProgress *fourth
        = m_manager->trackTask(newTask()->future(), QStringLiteral("D"), QStringLiteral("D"));
    QCOMPARE(view()->taskWidgets().size(), 3);
    QVERIFY(!view()->taskWidgets().contains(dropped));
    // Hidden at once, since the deletion itself waits for the event loop.
    QVERIFY(dropped->isHidden());
    QCOMPARE(view()->layout()->count(), 3);
    QCOMPARE(view()->layout()->itemAt(0)->widget(), fourth); // newest on top
    // Making room takes away only the display; a task that is still running goes on.
    QVERIFY(!dropped->future().isCanceled());
    processDeferredDeletes();
    QVERIFY(dropped.isNull());
}

void tst_ProgressManager::newTaskReplacesFinishedOfItsType()
{
    Task *finished = newTask();
    Task *cancelled = newTask();
    QPointer<FutureProgress> finishedWidget
        = m_manager->trackTask(finished->future(), "Build", "Build");
    QPointer<FutureProgress> cancelledWidget
        = m_manager->trackTask(cancelled->future(), "Build", "Build");
    finished->finish();
    // Only cancelled, not reported as finished: a cancelled task counts as over for this rule even
    // while its work has yet to stop.
    cancelled->interface().reportCanceled();
    // The view has room, yet both go: the new task of their type supersedes them.
    FutureProgress *running = m_manager->trackTask(newTask()->future(), "Build", "Build");
    processDeferredDeletes();
    QVERIFY(finishedWidget.isNull());
    QVERIFY(cancelledWidget.isNull());

    // A running task of the type is never superseded.
    FutureProgress *newest = m_manager->trackTask(newTask()->future(), "Build", "Build");
    QCOMPARE(view()->taskWidgets(), QList<FutureProgress *>({ running, newest }));
}

void tst_ProgressManager::removedWidgetTakesFinishedOfItsTypeAlong()
{
    QList<Task *> tasks;
    QList<QPointer<FutureProgress>> widgets;
    // All three are tracked before any of them ends, because a new task would replace finished
    // ones of its type.
    for (int i = 0; i < 3; ++i) {
        tasks << newTask();
        widgets << m_manager->trackTask(
            tasks.last()->future(), "Build", "Build", ProgressManager::KeepAfterFinish);
    }
    for (Task *task : qAsConst(tasks))
        task->finish();
    settle();
    QCOMPARE(view()->taskWidgets().size(), 3);

    // The oldest fades out: of the rest, only the newest stays.
    emit widgets.at(0)->removeMe();
    processDeferredDeletes();
    QVERIFY(widgets.at(0).isNull());
    QVERIFY(widgets.at(1).isNull());
    // Removing index 0 takes index 1 along, and index 2 is left as the newest of its type.
    QCOMPARE(view()->taskWidgets(), QList<FutureProgress *>({ widgets.at(2).data() }));
}

void tst_ProgressManager::removeRequestFromAStrangerIsRejected()
{
    FutureProgress *widget = m_manager->trackTask(newTask()->future(), "Build", "Build");
    // The slot finds the widget to remove by its sender. A call by name has no sender, so it warns
    // and must leave the list as it is.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\"progress\" in file")));
    QVERIFY(QMetaObject::invokeMethod(view(), "slotRemoveTask"));
    QCOMPARE(view()->taskWidgets(), QList<FutureProgress *>({ widget }));
}

void tst_ProgressManager::viewTitle()
{
    QCOMPARE(view()->windowTitle(), QStringLiteral("Processes"));
    // The cast gives both sides the same type, which QCOMPARE requires.
    QCOMPARE(m_manager->progressWidget(), static_cast<QWidget *>(view()));
}

// Supplies main() with the application object that the widgets need. The moc output is included
// below because a Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_ProgressManager)
#include "tst_progressmanager.moc"
