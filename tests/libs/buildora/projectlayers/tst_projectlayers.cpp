// The project and qmake-project layers the Android plugin builds on: step lists, the build
// queue, deploy configurations cloned and restored through the pooled step factories, run
// configurations, output parser chains and the qmake project's nodes.

#include <buildora/buildmanager.h>
#include <buildora/buildoraplugin.h>
#include <buildora/buildsteplist.h>
#include <buildora/deployconfiguration.h>
#include <buildora/gcctoolchain.h>
#include <buildora/ibuildstepfactory.h>
#include <buildora/ioutputparser.h>
#include <buildora/profile.h>
#include <buildora/profileinformation.h>
#include <buildora/iruncontrolfactory.h>
#include <buildora/profilemanager.h>
#include <buildora/runconfiguration.h>
#include <buildora/target.h>
#include <buildora/toolchainmanager.h>
#include <makora/qmakestep.h>
#include <makora/qt4buildconfiguration.h>
#include <makora/qt4profilenode.h>
#include <makora/qt4project.h>
#include <modulix/pluginmanager.h>

#include <QSemaphore>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <mutex>

using namespace Buildora;

namespace {

// A step with one string of its own, which shows whether cloning and restoring carry a step's data
// or merely its id. Its run() succeeds at once.
class NoteStep : public BuildStep
{
    Q_OBJECT

public:
    NoteStep(BuildStepList *parent, Core::Id id)
        : BuildStep(parent, id)
    {
    }
    // Used by NoteStepFactory::clone(). The base class copies what every step has; the note has to
    // be copied here or the clone would have an empty one.
    NoteStep(BuildStepList *parent, NoteStep *source)
        : BuildStep(parent, source)
        , note(source->note)
    {
    }
    bool init() override { return true; }
    void run(QFutureInterface<bool> &fi) override { fi.reportResult(true); }
    BuildStepConfigWidget *createConfigWidget() override { return nullptr; }
    // A map without the key gives an empty note, because an invalid QVariant converts to an empty
    // string. The base class decides whether the restore succeeded.
    bool fromMap(const QVariantMap &map) override
    {
        note = map.value(QLatin1String("Test.Note")).toString();
        return BuildStep::fromMap(map);
    }
    // Extends the base class's map instead of starting a new one, because the factory later reads
    // the step's id from that same map through idFromMap().
    QVariantMap toMap() const override
    {
        QVariantMap map = BuildStep::toMap();
        map.insert(QLatin1String("Test.Note"), note);
        return map;
    }

    QString note;
};

// Handles "Test.Note" steps only.
class NoteStepFactory : public IBuildStepFactory
{
public:
    QList<Core::Id> offeredIds(BuildStepList *) const override
    {
        return { Core::Id("Test.Note") };
    }
    QString offeredIdDisplayName(Core::Id) const override { return QLatin1String("Note"); }
    // The single id check of this factory. canRestore() and canClone() both end here, so a
    // "Test.Orphan" step is refused for creating, restoring and cloning alike.
    bool canCreate(BuildStepList *, Core::Id id) const override { return id == Core::Id("Test.Note"); }
    BuildStep *create(BuildStepList *parent, Core::Id id) override { return new NoteStep(parent, id); }
    bool canRestore(BuildStepList *parent, const QVariantMap &map) const override
    {
        return canCreate(parent, idFromMap(map));
    }
    BuildStep *restore(BuildStepList *parent, const QVariantMap &map) override
    {
        // The constructor needs the id, so it is taken from the map first; fromMap() then fills in
        // the rest, the note included.
        auto step = new NoteStep(parent, idFromMap(map));
        step->fromMap(map);
        return step;
    }
    bool canClone(BuildStepList *parent, BuildStep *product) const override
    {
        return canCreate(parent, product->id());
    }
    BuildStep *clone(BuildStepList *parent, BuildStep *product) override
    {
        // The cast is unchecked and relies on canClone() having accepted the product: a step with
        // the id "Test.Note" is taken to be a NoteStep.
        return new NoteStep(parent, static_cast<NoteStep *>(product));
    }
};

class TestDeployConfiguration : public DeployConfiguration
{
public:
    TestDeployConfiguration(Target *target, Core::Id id)
        : DeployConfiguration(target, id)
    {
    }
    // Leaves the copying to the base class, which asks the registered step factories for a clone
    // of each step in the source.
    TestDeployConfiguration(Target *target, DeployConfiguration *source)
        : DeployConfiguration(target, source)
    {
    }
};

class TestRunConfiguration : public RunConfiguration
{
public:
    TestRunConfiguration(Target *target, Core::Id id)
        : RunConfiguration(target, id)
    {
    }
    QWidget *createConfigurationWidget() override { return nullptr; }
};

class TestRunControl : public RunControl
{
public:
    using RunControl::RunControl;
    // The flag is set before started() goes out, so that a slot asking isRunning() already gets
    // true.
    void start() override
    {
        m_running = true;
        emit started();
        appendMessage(QLatin1String("Starting"), Utils::NormalMessageFormat);
    }
    // Everything is over when this returns, which is what StoppedSynchronously tells the caller;
    // finished() has been emitted by then.
    StopResult stop() override
    {
        m_running = false;
        emit finished();
        return StoppedSynchronously;
    }
    bool isRunning() const override { return m_running; }
    QIcon icon() const override { return QIcon(); }

private:
    bool m_running = false;
};

// Runs TestRunConfigurations, without debugging.
class TestRunControlFactory : public IRunControlFactory
{
public:
    bool canRun(RunConfiguration *rc, RunMode mode) const override
    {
        // The dynamic_cast gives null for another kind of run configuration, and for null itself,
        // so both are refused even in NormalRunMode.
        return mode == NormalRunMode && dynamic_cast<TestRunConfiguration *>(rc);
    }
    RunControl *create(RunConfiguration *rc, RunMode mode, QString *) override
    {
        return new TestRunControl(rc, mode);
    }
    QString displayName() const override { return QLatin1String("Run"); }
};

// Turns lines holding "error:" into tasks, and passes every line on.
class ErrorParser : public IOutputParser
{
public:
    void stdError(const QString &line) override
    {
        // A plain substring test: "main.cpp:1: error: oops" becomes a task, "note: fine" does not.
        // File and line are not parsed out of the text, so the task has an empty file name and
        // line -1.
        if (line.contains(QLatin1String("error:")))
            emit addTask(Task(Task::Error, line, QString(), -1, Core::Id("Task.Category.Compile")));
        // Handing the line to the base class is what passes it to the child parser; without this
        // call the chain would end here.
        IOutputParser::stdError(line);
    }
};

// Keeps each line it gets and doesn't call the base class, so parsers appended behind it receive
// nothing.
class RecordingParser : public IOutputParser
{
public:
    void stdError(const QString &line) override { lines.append(line); }
    QStringList lines;
};

// What the queued steps did, in order, from whichever thread.
class StepLog
{
public:
    // Called from init() on the thread that queues a step and from run() on the build manager's
    // worker, hence the lock around the list.
    void add(const QString &entry)
    {
        std::lock_guard<std::mutex> locker(m_mutex);
        m_entries.append(entry);
    }
    // Returns a copy made under the lock, so a test can compare it while the worker goes on
    // logging.
    QStringList entries() const
    {
        std::lock_guard<std::mutex> locker(m_mutex);
        return m_entries;
    }

private:
    // Mutable because entries() is const and still has to lock it.
    mutable std::mutex m_mutex;
    QStringList m_entries;
};

// Logs its init() and run(); run() waits for the gate when it has one.
class RecordingStep : public BuildStep
{
    Q_OBJECT

public:
    // All recording steps share one id; the name is what tells them apart in the log.
    RecordingStep(BuildStepList *parent, const QString &name, StepLog *log)
        : BuildStep(parent, Core::Id("Test.Recording"))
        , m_name(name)
        , m_log(log)
    {
    }
    bool initResult = true;
    bool runResult = true;
    // Not owned. Null lets run() go straight through; otherwise each run() takes one permit, so
    // one release() lets one run pass.
    QSemaphore *gate = nullptr;

    // Logs before answering, so a step that refuses still leaves its "init" entry.
    bool init() override
    {
        m_log->add(QLatin1String("init ") + m_name);
        return initResult;
    }
    void run(QFutureInterface<bool> &fi) override
    {
        // The wait comes before the log entry, so "run ..." can't appear in the log until the test
        // has opened the gate.
        if (gate)
            gate->acquire();
        m_log->add(QLatin1String("run ") + m_name);
        fi.reportResult(runResult);
    }
    BuildStepConfigWidget *createConfigWidget() override { return nullptr; }

private:
    QString m_name;
    // Not owned; it has to stay alive for as long as init() or run() may still be called.
    StepLog *m_log;
};

} // namespace

class tst_ProjectLayers : public QObject
{
    Q_OBJECT

private slots:
    void stepListsKeepOrder();
    void buildQueueRunsStepsInTheOrderQueued();
    void failedStepDropsTheRestOfTheQueue();
    void failedInitQueuesNothing();
    void queuedOrRunningStepIsNotPreparedAgain();
    void emptyListStillFinishes();
    void stepListNames_data();
    void stepListNames();
    void systemEnvironmentFlag();
    void deployConfigurationsCloneAndRestoreTheirSteps();
    void runConfigurationTakesTheToolChainAbi();
    void outputParsersChain();
    void qmakeProjectNodes();
};

void tst_ProjectLayers::stepListsKeepOrder()
{
    Makora::Qt4Project project(QLatin1String("/src/hello/hello.pro"));
    auto target = new Target(&project, nullptr);
    // The first target added becomes the active one, and so does the first build configuration
    // added to the target below.
    project.addTarget(target);
    QCOMPARE(project.activeTarget(), target);
    auto bc = new Makora::Qt4BuildConfiguration(target);
    target->addBuildConfiguration(bc);
    QCOMPARE(target->activeBuildConfiguration(), bc);
    QCOMPARE(bc->buildSteps()->id(), Core::Id("Buildora.BuildSteps.Build"));
    QCOMPARE(bc->cleanSteps()->id(), Core::Id("Buildora.BuildSteps.Clean"));
    QVERIFY(!bc->qmakeStep());

    BuildStepList *list = bc->buildSteps();
    auto make = new NoteStep(list, Core::Id("Test.Make"));
    auto qmake = new Makora::QMakeStep(list, Core::Id("Makora.QMakeStep"));
    // Both positions are out of range on purpose. 99 is brought down to the end and -5 up to the
    // front, so qmake ends up before make although make went in first.
    list->insertStep(99, make);
    list->insertStep(-5, qmake);
    QCOMPARE(list->steps(), QList<BuildStep *>({ qmake, make }));
    QVERIFY(list->contains(Core::Id("Test.Make")));
    QVERIFY(!list->contains(Core::Id("Test.Other")));
    // The step was given nothing but its list, so it finds target and build configuration through
    // the list's parent.
    QCOMPARE(make->target(), target);
    QCOMPARE(make->buildConfiguration(), bc);
    // Was null above while the list had no qmake step; the configuration now finds the one
    // inserted into its build list.
    QCOMPARE(bc->qmakeStep(), qmake);
    qmake->setForced(true);
    QVERIFY(bc->qmakeStep()->forced());

    Makora::Qt4ProFileNode *root = project.rootQt4ProjectNode();
    bc->setSubNodeBuild(root);
    QCOMPARE(bc->subNodeBuild(), root);
    // Null is a valid argument and means that no sub node is chosen.
    bc->setSubNodeBuild(nullptr);
    QVERIFY(!bc->subNodeBuild());
    // The cast pins the numeric value of the flag as well as its being set in a new configuration.
    QCOMPARE(int(bc->qmakeBuildConfiguration() & Makora::Qt4BuildConfiguration::DebugBuild), 2);
}

void tst_ProjectLayers::buildQueueRunsStepsInTheOrderQueued()
{
    Makora::Qt4Project project(QLatin1String("/src/hello/hello.pro"));
    auto target = new Target(&project, nullptr);
    project.addTarget(target);
    auto bc = new Makora::Qt4BuildConfiguration(target);
    target->addBuildConfiguration(bc);
    StepLog log;
    // The gates hold the worker at known points, one inside "clean 1" and one inside "later", so
    // the checks made in between don't race with the steps.
    QSemaphore firstGate;
    QSemaphore laterGate;
    auto first = new RecordingStep(bc->cleanSteps(), QLatin1String("clean 1"), &log);
    first->gate = &firstGate;
    bc->cleanSteps()->appendStep(first);
    bc->cleanSteps()->appendStep(
        new RecordingStep(bc->cleanSteps(), QLatin1String("clean 2"), &log));
    // These two have the build step list as parent but are not appended to it; they reach the
    // queue one at a time through appendStep().
    RecordingStep later(bc->buildSteps(), QLatin1String("later"), &log);
    later.gate = &laterGate;
    RecordingStep refused(bc->buildSteps(), QLatin1String("refused"), &log);
    refused.initResult = false;

    BuildManager *manager = BuildoraPlugin::instance()->buildManager();
    QCOMPARE(manager, BuildManager::instance());
    // Created before anything is queued, so that it can't miss a signal.
    QSignalSpy finished(manager, &BuildManager::buildFinished);
    QVERIFY(manager->buildList(bc->stepList(Core::Id("Buildora.BuildSteps.Clean")), "Clean"));
    QVERIFY(manager->isBuilding());
    // Polls with the event loop running, since the name need not be set yet when buildList()
    // returns. From here on the first step is held at its gate.
    QTRY_COMPARE(manager->currentDisplayName(), QLatin1String("Clean"));
    // Queued while the first step runs: it waits behind the list.
    QVERIFY(manager->appendStep(&later, QLatin1String("Build")));
    // The step's init() fails, so the answer is false and it isn't queued. What was queued before
    // it is untouched and still runs.
    QVERIFY(!manager->appendStep(&refused, QLatin1String("Build")));
    firstGate.release();
    // The name changes from "Clean" to "Build" when "later" takes over. That step now waits at its
    // own gate, so the build can't have finished yet.
    QTRY_COMPARE(manager->currentDisplayName(), QLatin1String("Build"));
    QVERIFY(finished.isEmpty());
    laterGate.release();
    QVERIFY(finished.wait(10000));
    // One signal for the whole queue, although two requests filled it.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toBool(), true);
    // The inits come first because steps are prepared when they are queued, while "clean 1" was
    // still held. "refused" has an init entry but no run entry.
    QCOMPARE(log.entries(),
        QStringList({ "init clean 1", "init clean 2", "init later", "init refused", "run clean 1",
            "run clean 2", "run later" }));
    QVERIFY(!manager->isBuilding());
    QVERIFY(manager->currentDisplayName().isEmpty());
}

void tst_ProjectLayers::failedStepDropsTheRestOfTheQueue()
{
    BuildStepList list(nullptr, nullptr, Core::Id("Buildora.BuildSteps.Build"));
    StepLog log;
    auto failing = new RecordingStep(&list, QLatin1String("failing"), &log);
    failing->runResult = false;
    list.appendStep(failing);
    list.appendStep(new RecordingStep(&list, QLatin1String("next"), &log));
    // Not part of the list, so that it can be queued behind it now and again on its own after the
    // failure.
    RecordingStep appended(&list, QLatin1String("appended"), &log);
    BuildManager *manager = BuildManager::instance();
    QSignalSpy finished(manager, &BuildManager::buildFinished);
    QVERIFY(manager->buildList(&list));
    // Accepted, since its init() succeeds; it is dropped later, when the step ahead of it fails.
    QVERIFY(manager->appendStep(&appended));
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.first().first().toBool(), false);
    QVERIFY(!manager->isBuilding());
    // All three were prepared, but the queue stops at the first false result, so neither "next"
    // nor "appended" runs.
    QCOMPARE(log.entries(),
        QStringList({ "init failing", "init next", "init appended", "run failing" }));

    // The queue is empty again, not stuck.
    QVERIFY(manager->appendStep(&appended));
    QVERIFY(finished.wait(10000));
    // The spy still holds the failed build's result as its first entry, so the second build is
    // read from the last one.
    QCOMPARE(finished.last().first().toBool(), true);
    QCOMPARE(log.entries().last(), QLatin1String("run appended"));
}

void tst_ProjectLayers::failedInitQueuesNothing()
{
    BuildStepList list(nullptr, nullptr, Core::Id("Buildora.BuildSteps.Build"));
    StepLog log;
    // Placed before the refusing step, so its init() has already succeeded by the time the list is
    // turned down.
    list.appendStep(new RecordingStep(&list, QLatin1String("ready"), &log));
    auto refusing = new RecordingStep(&list, QLatin1String("refusing"), &log);
    refusing->initResult = false;
    list.appendStep(refusing);
    BuildManager *manager = BuildManager::instance();
    QSignalSpy finished(manager, &BuildManager::buildFinished);
    // One failing init() refuses the whole list: the answer is false and nothing is left in the
    // queue, not even the step that was ready.
    QVERIFY(!manager->buildList(&list));
    QVERIFY(!manager->isBuilding());
    // A build queued after it finds nothing of the refused list before it.
    BuildStepList empty(nullptr, nullptr, Core::Id("Buildora.BuildSteps.Build"));
    QVERIFY(manager->buildList(&empty));
    QVERIFY(finished.wait(10000));
    // The one signal comes from the empty list, which shows that the refused build sent none.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(log.entries(), QStringList({ "init ready", "init refusing" }));
}

// Two requests in a row for the same list (two target SDK changes): the step whose run() is
// under way on the worker, and the one queued behind it, are neither prepared nor run twice.
void tst_ProjectLayers::queuedOrRunningStepIsNotPreparedAgain()
{
    BuildStepList list(nullptr, nullptr, Core::Id("Buildora.BuildSteps.Clean"));
    StepLog log;
    QSemaphore gate;
    auto held = new RecordingStep(&list, QLatin1String("held"), &log);
    // Keeps the first step inside run() while the same steps are requested again below.
    held->gate = &gate;
    list.appendStep(held);
    auto queued = new RecordingStep(&list, QLatin1String("queued"), &log);
    list.appendStep(queued);
    RecordingStep other(&list, QLatin1String("other"), &log);
    BuildManager *manager = BuildManager::instance();
    QSignalSpy finished(manager, &BuildManager::buildFinished);

    QVERIFY(manager->buildList(&list, QLatin1String("Clean")));
    QTRY_COMPARE(manager->currentDisplayName(), QLatin1String("Clean"));
    // Asking again for steps already under way is answered with true, as if they had been queued
    // now, but adds nothing.
    QVERIFY(manager->buildList(&list, QLatin1String("Clean")));
    QVERIFY(manager->appendStep(held, QLatin1String("Clean")));
    QVERIFY(manager->appendStep(queued, QLatin1String("Clean")));
    // A step that is not in the queue still joins it.
    QVERIFY(manager->appendStep(&other, QLatin1String("Build")));
    // After five accepted requests each step has one init entry, and no run entry yet because the
    // gate is closed.
    QCOMPARE(log.entries(), QStringList({ "init held", "init queued", "init other" }));
    gate.release();
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.size(), 1);
    QVERIFY(finished.first().first().toBool());
    QCOMPARE(log.entries(),
        QStringList({ "init held", "init queued", "init other", "run held", "run queued",
            "run other" }));

    // Once they have run, the same steps are prepared and run again.
    gate.release();
    // The permit was released beforehand and the semaphore keeps it, so "held" passes its gate
    // without waiting.
    QVERIFY(manager->buildList(&list));
    QVERIFY(finished.wait(10000));
    // Skips the six entries of the first round, three inits and three runs. "other" is not in the
    // list and so doesn't come back.
    QCOMPARE(log.entries().mid(6),
        QStringList({ "init held", "init queued", "run held", "run queued" }));

    // After a failed step too, nothing is left marked as running.
    held->runResult = false;
    gate.release();
    QVERIFY(manager->buildList(&list));
    QVERIFY(finished.wait(10000));
    QVERIFY(!finished.last().first().toBool());
    // Changed only between builds, since run() reads this field on the worker thread.
    held->runResult = true;
    gate.release();
    QVERIFY(manager->appendStep(held));
    QVERIFY(finished.wait(10000));
    // Skips 6 + 4 entries. The failed round leaves three, with no "run queued" because the failure
    // dropped that step; queuing "held" alone adds the last two.
    QCOMPARE(log.entries().mid(10),
        QStringList({ "init held", "init queued", "run held", "init held", "run held" }));
}

void tst_ProjectLayers::emptyListStillFinishes()
{
    BuildStepList list(nullptr, nullptr, Core::Id("Buildora.BuildSteps.Clean"));
    BuildManager *manager = BuildManager::instance();
    QSignalSpy finished(manager, &BuildManager::buildFinished);
    QVERIFY(manager->buildList(&list));
    // From the event loop, so that a caller connecting after the answer hears it.
    QVERIFY(finished.isEmpty());
    QVERIFY(finished.wait(10000));
    // A build with no steps counts as a success.
    QCOMPARE(finished.first().first().toBool(), true);
}

void tst_ProjectLayers::stepListNames_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");
    QTest::newRow("build") << "Buildora.BuildSteps.Build"
                           << "Build";
    QTest::newRow("clean") << "Buildora.BuildSteps.Clean"
                           << "Clean";
    QTest::newRow("deploy") << "Buildora.BuildSteps.Deploy"
                            << "Deploy";
}

void tst_ProjectLayers::stepListNames()
{
    QFETCH(QString, id);
    QFETCH(QString, name);
    // Each row's id, such as "Buildora.BuildSteps.Clean", has to give the short name "Clean".
    QCOMPARE(BuildoraPlugin::instance()->displayNameForStepId(Core::Id(id)), name);
}

void tst_ProjectLayers::systemEnvironmentFlag()
{
    // Set in the process environment before the configuration exists, so that finding it there
    // shows the system environment was taken in.
    qputenv("VX_PROJECTLAYERS_PROBE", "1");
    Makora::Qt4Project project(QLatin1String("/src/hello/hello.pro"));
    auto target = new Target(&project, nullptr);
    project.addTarget(target);
    auto bc = new Makora::Qt4BuildConfiguration(target);
    target->addBuildConfiguration(bc);
    QCOMPARE(bc->stepList(Core::Id("Buildora.BuildSteps.Build")), bc->buildSteps());
    QCOMPARE(bc->stepList(Core::Id("Buildora.BuildSteps.Clean")), bc->cleanSteps());
    // A build configuration has build and clean lists; for the deploy id the answer is null rather
    // than an empty list.
    QVERIFY(!bc->stepList(Core::Id("Buildora.BuildSteps.Deploy")));

    QVERIFY(bc->useSystemEnvironment());
    QCOMPARE(bc->environment().value(QLatin1String("VX_PROJECTLAYERS_PROBE")), QLatin1String("1"));
    QSignalSpy changed(bc, &BuildConfiguration::environmentChanged);
    bc->setUseSystemEnvironment(true);
    // Setting the value it already has must not signal a change; the two real switches below bring
    // the count to 1 and then 2.
    QVERIFY(changed.isEmpty());
    bc->setUseSystemEnvironment(false);
    QCOMPARE(changed.size(), 1);
    QVERIFY(!bc->environment().hasKey(QLatin1String("VX_PROJECTLAYERS_PROBE")));
    bc->setUseSystemEnvironment(true);
    QCOMPARE(changed.size(), 2);
}

void tst_ProjectLayers::deployConfigurationsCloneAndRestoreTheirSteps()
{
    // Step factories are found through the plugin manager's objects, so one has to exist before a
    // configuration is cloned or restored.
    Modulix::PluginManager pluginManager;
    NoteStepFactory factory;
    Modulix::PluginManager::addObject(&factory);

    Makora::Qt4Project project(QLatin1String("/src/hello/hello.pro"));
    auto target = new Target(&project, nullptr);
    project.addTarget(target);
    auto source = new TestDeployConfiguration(target, Core::Id("Test.Deploy"));
    source->setDisplayName(QLatin1String("Test deployment"));
    target->addDeployConfiguration(source);
    QCOMPARE(target->activeDeployConfiguration(), source);
    QCOMPARE(source->stepList()->id(), Core::Id("Buildora.BuildSteps.Deploy"));
    auto note = new NoteStep(source->stepList(), Core::Id("Test.Note"));
    note->note = QLatin1String("push libraries");
    source->stepList()->appendStep(note);
    // No factory clones this one: the copy says so.
    source->stepList()->appendStep(new NoteStep(source->stepList(), Core::Id("Test.Orphan")));

    // The copy constructor below does the cloning and sends this warning, so it has to be
    // announced first.
    QTest::ignoreMessage(QtWarningMsg,
        "Copying the deploy configuration \"Test deployment\": no step factory copies the step "
        "\"Test.Orphan\", which is left out.");
    TestDeployConfiguration copy(target, source);
    QCOMPARE(copy.id(), Core::Id("Test.Deploy"));
    // The source has two steps; the orphan is left out and the rest of the copy still succeeds.
    QCOMPARE(copy.stepList()->steps().size(), 1);
    auto copied = qobject_cast<NoteStep *>(copy.stepList()->steps().first());
    // Must be a step of its own, not the source's step shared by two lists.
    QVERIFY(copied && copied != note);
    QCOMPARE(copied->note, QLatin1String("push libraries"));

    const QVariantMap map = copy.toMap();
    QCOMPARE(DeployConfiguration::idFromMap(map), Core::Id("Test.Deploy"));
    // Starts with the id alone; its steps come from the map, through NoteStepFactory::restore().
    TestDeployConfiguration restored(target, Core::Id("Test.Deploy"));
    QVERIFY(restored.fromMap(map));
    QCOMPARE(qobject_cast<NoteStep *>(restored.stepList()->steps().value(0))->note,
        QLatin1String("push libraries"));
    // A step that no factory restores stops the restore.
    TestDeployConfiguration broken(target, Core::Id("Test.Deploy"));
    // Uses the source's map, not the copy's, because only the source still holds the "Test.Orphan"
    // step. Copying leaves such a step out, whereas restoring fails.
    QVERIFY(!broken.fromMap(source->toMap()));

    // The factory is a local object, so it has to leave the plugin manager before it goes out of
    // scope.
    Modulix::PluginManager::removeObject(&factory);
}

void tst_ProjectLayers::runConfigurationTakesTheToolChainAbi()
{
    auto toolChain = new GccToolChain(false);
    const Abi arm(Abi::ArmArchitecture, Abi::LinuxOS, Abi::AndroidLinuxFlavor, Abi::ElfFormat, 32);
    toolChain->setTargetAbi(arm);
    QVERIFY(ToolChainManager::instance()->registerToolChain(toolChain));
    Profile profile;
    ToolChainProfileInformation::setToolChain(&profile, toolChain);

    Makora::Qt4Project project(QLatin1String("/src/hello/hello.pro"));
    // This target gets a profile where the other tests pass null, since the tool chain is reached
    // through it.
    auto target = new Target(&project, &profile);
    project.addTarget(target);
    auto rc = new TestRunConfiguration(target, Core::Id("Test.Run:hello"));
    target->addRunConfiguration(rc);
    QCOMPARE(target->activeRunConfiguration(), rc);
    QCOMPARE(target->runConfigurations().size(), 1);
    // Nothing was set on the run configuration itself: the ABI comes by way of its target, the
    // target's profile and that profile's tool chain.
    QCOMPARE(rc->abi(), arm);

    // A run of it, which outlives the run configuration.
    TestRunControlFactory factory;
    QVERIFY(factory.canRun(rc, NormalRunMode));
    QVERIFY(!factory.canRun(rc, DebugRunMode));
    QCOMPARE(int(DebugRunMode), 2);
    // The caller owns what create() returns. The error string may be null here because this
    // factory doesn't use it.
    std::unique_ptr<RunControl> run(factory.create(rc, NormalRunMode, nullptr));
    QCOMPARE(run->runConfiguration(), rc);
    QCOMPARE(run->runMode(), NormalRunMode);
    // The spies have to be connected before start(), which emits its signals before it returns.
    QSignalSpy started(run.get(), &RunControl::started);
    QSignalSpy messages(run.get(), &RunControl::messageAppended);
    QSignalSpy finished(run.get(), &RunControl::finished);
    run->start();
    QVERIFY(run->isRunning());
    QCOMPARE(started.count(), 1);
    QCOMPARE(messages.count(), 1);
    // The signal's second argument is the text and its third the format.
    QCOMPARE(messages.first().at(1).toString(), QLatin1String("Starting"));
    QCOMPARE(messages.first().at(2).value<Utils::OutputFormat>(), Utils::NormalMessageFormat);
    QVERIFY(run->promptToStop());
    // The stop is synchronous, so finished() can be counted straight away without waiting for the
    // event loop.
    QCOMPARE(run->stop(), RunControl::StoppedSynchronously);
    QCOMPARE(finished.count(), 1);

    rc->debuggerAspect()->setUseQmlDebugger(true);
    rc->debuggerAspect()->setQmlDebugServerPort(4000);
    TestRunConfiguration restored(target, Core::Id("Test.Run:hello"));
    QVERIFY(restored.fromMap(rc->toMap()));
    // Never switched on in this test, so it is on by default, and turning on the QML debugger must
    // not turn it off.
    QVERIFY(restored.debuggerAspect()->useCppDebugger());
    QVERIFY(restored.debuggerAspect()->useQmlDebugger());
    QCOMPARE(restored.debuggerAspect()->qmlDebugServerPort(), 4000u);
    QCOMPARE(RunConfiguration::idFromMap(rc->toMap()), Core::Id("Test.Run:hello"));

    ToolChainManager::instance()->deregisterToolChain(toolChain);
    // Falls back to a default Abi, so the run configuration looks the tool chain up again rather
    // than keeping the ABI it gave before.
    QCOMPARE(rc->abi(), Abi());
    auto loose = new TestRunConfiguration(target, Core::Id("Test.Run:other"));
    // The run control doesn't own its run configuration: when that is deleted first, the pointer
    // it hands out turns null instead of dangling.
    TestRunControl outliving(loose, NormalRunMode);
    QCOMPARE(outliving.runConfiguration(), loose);
    delete loose;
    QVERIFY(!outliving.runConfiguration());
}

void tst_ProjectLayers::outputParsersChain()
{
    ErrorParser parser;
    auto recorder = new RecordingParser;
    parser.appendOutputParser(recorder);
    auto last = new RecordingParser;
    // Appended through the head of the chain but placed at its end, so it becomes the recorder's
    // child and does not replace the recorder.
    parser.appendOutputParser(last);
    QCOMPARE(parser.childParser(), recorder);
    QCOMPARE(recorder->childParser(), last);

    QSignalSpy tasks(&parser, &IOutputParser::addTask);
    parser.stdError(QLatin1String("main.cpp:1: error: oops"));
    parser.stdError(QLatin1String("note: fine"));
    QCOMPARE(tasks.count(), 1);
    const Task task = tasks.first().first().value<Task>();
    // Pins the numeric value of Task::Error.
    QCOMPARE(int(task.type), 1);
    QCOMPARE(task.line, -1);
    QCOMPARE(task.category, Core::Id("Task.Category.Compile"));
    // The error line arrives as well: turning a line into a task doesn't take it out of the chain.
    QCOMPARE(recorder->lines, QStringList({ "main.cpp:1: error: oops", "note: fine" }));
    // The recorder does not pass lines on.
    QVERIFY(last->lines.isEmpty());
}

void tst_ProjectLayers::qmakeProjectNodes()
{
    Makora::Qt4Project project(QLatin1String("/src/suite/suite.pro"));
    Makora::Qt4ProFileNode *root = project.rootQt4ProjectNode();
    QCOMPARE(root->path(), QLatin1String("/src/suite/suite.pro"));
    // With no build directory set, the folder of the project file is used: "/src/suite/suite.pro"
    // gives "/src/suite".
    QCOMPARE(root->buildDir(), QLatin1String("/src/suite"));
    auto lib = new Makora::Qt4ProFileNode(QLatin1String("/src/suite/lib/lib.pro"),
        Makora::LibraryTemplate);
    // No template is given here, and the node counts as an application by default, as the type
    // check below shows.
    auto app = new Makora::Qt4ProFileNode(QLatin1String("/src/suite/app/app.pro"));
    auto tool = new Makora::Qt4ProFileNode(QLatin1String("/src/suite/lib/tool/tool.pro"));
    root->addSubProject(lib);
    lib->addSubProject(tool);
    root->addSubProject(app);

    // Depth first, each node before its children: tool, which lies under lib, comes ahead of
    // root's second child app.
    QCOMPARE(project.allProFiles(), QList<Makora::Qt4ProFileNode *>({ root, lib, tool, app }));
    // Leaving out the library doesn't leave out what lies beneath it, so tool is still found
    // through lib.
    QCOMPARE(project.applicationProFiles(), QList<Makora::Qt4ProFileNode *>({ root, tool, app }));
    QCOMPARE(int(lib->projectType()), 2);
    QCOMPARE(int(app->projectType()), 1);
    // One project file for each of the four nodes.
    QCOMPARE(project.files().size(), 4);

    // A directory set explicitly replaces the one derived from the project file's path.
    app->setBuildDir(QLatin1String("/build/app"));
    QCOMPARE(app->buildDir(), QLatin1String("/build/app"));
    root->setVariableValue(Makora::AndroidArchVar, { QLatin1String("armeabi-v7a") });
    // Read back by number, which pins the position of AndroidArchVar in the enum.
    QCOMPARE(root->variableValue(Makora::Qt4Variable(12)), QStringList(QLatin1String("armeabi-v7a")));
    // A variable that was never set gives an empty list.
    QVERIFY(root->variableValue(Makora::QtVar).isEmpty());
    Makora::TargetInformation info;
    info.valid = true;
    info.target = QLatin1String("app");
    info.buildDir = QLatin1String("/build/app");
    app->setTargetInformation(info);
    QCOMPARE(app->targetInformation().target, QLatin1String("app"));
}

// Runs under a QCoreApplication: the event loop that QSignalSpy::wait() and QTRY_COMPARE need is
// there, but no display is required.
QTEST_GUILESS_MAIN(tst_ProjectLayers)

#include "tst_projectlayers.moc"
