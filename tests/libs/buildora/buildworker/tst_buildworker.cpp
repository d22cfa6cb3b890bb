// What a build step does on the build manager's worker thread is the GUI thread's to read once
// the step has finished: its answer, and what run() left in the step. Many short steps make
// the worker hand one step's end and the next step's start over again and again; in the
// thread-checked build the checker must find each hand-over ordered.

#include <buildora/buildmanager.h>
#include <buildora/buildstep.h>
#include <buildora/buildsteplist.h>

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

using namespace Buildora;

namespace {

// Notes in its own fields what run() saw; the GUI thread reads them after the build.
class NotingStep : public BuildStep
{
    Q_OBJECT

public:
    NotingStep(BuildStepList *parent, int number, bool result)
        : BuildStep(parent, Core::Id("Test.Noting"))
        , m_number(number)
        , m_result(result)
    {
    }

    int number() const { return m_number; }
    int seenNumber = -1;
    QThread *ranOn = nullptr;

    bool init() override { return true; }
    void run(QFutureInterface<bool> &fi) override
    {
        seenNumber = m_number;
        ranOn = QThread::currentThread();
        fi.reportResult(m_result);
    }
    BuildStepConfigWidget *createConfigWidget() override { return nullptr; }

private:
    int m_number;
    bool m_result;
};

} // namespace

class tst_BuildWorker : public QObject
{
    Q_OBJECT

private slots:
    void stepsLeaveTheirResultsToTheGuiThread_data();
    void stepsLeaveTheirResultsToTheGuiThread();
};

void tst_BuildWorker::stepsLeaveTheirResultsToTheGuiThread_data()
{
    QTest::addColumn<int>("failingStep"); // -1: none fails
    QTest::newRow("all succeed") << -1;
    QTest::newRow("the last fails") << 199;
    QTest::newRow("one in the middle fails") << 120;
}

void tst_BuildWorker::stepsLeaveTheirResultsToTheGuiThread()
{
    QFETCH(int, failingStep);
    const int count = 200;
    BuildStepList list(nullptr, nullptr, Core::Id("Buildora.BuildSteps.Build"));
    QList<NotingStep *> steps;
    for (int i = 0; i < count; ++i) {
        steps.append(new NotingStep(&list, i, i != failingStep));
        list.appendStep(steps.last());
    }
    BuildManager *manager = BuildManager::instance();
    QSignalSpy finished(manager, &BuildManager::buildFinished);
    QVERIFY(manager->buildList(&list));
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.first().first().toBool(), failingStep < 0);

    const int ran = failingStep < 0 ? count : failingStep + 1;
    for (NotingStep *step : qAsConst(steps)) {
        if (step->number() < ran) {
            QCOMPARE(step->seenNumber, step->number());
            QVERIFY(step->ranOn && step->ranOn != QThread::currentThread());
        } else {
            QCOMPARE(step->seenNumber, -1);
        }
    }
}

QTEST_GUILESS_MAIN(tst_BuildWorker)

#include "tst_buildworker.moc"
