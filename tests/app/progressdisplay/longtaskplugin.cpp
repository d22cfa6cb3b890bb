// The command "Tests.StartLongTask" hands a task of 100 steps, one every 100 ms, to the progress
// manager. What becomes of it is written to standard output, one line each.

#include <core/actionmanager/actionmanager.h>
#include <core/icore.h>
#include <core/id.h>
#include <core/progressmanager/futureprogress.h>
#include <core/progressmanager/progressmanager.h>
#include <modulix/iplugin.h>
#include <modulix/pluginexport.h>

#include <QAction>
#include <QFutureInterface>
#include <QTimer>

#include <cstdio>

namespace {

// Triggering the registered action creates a LongTask, whose timer advances a QFutureInterface
// while the progress manager follows the matching future. Cancelling travels back through that
// shared future state and is noticed at the next tick. Both ways of ending pass through finish().
void say(const QString &line)
{
    fprintf(stdout, "%s\n", qPrintable(line));
    // Output to a pipe is normally buffered in blocks, so without the flush a reading process
    // could wait long for a line.
    fflush(stdout);
}

class LongTask : public QObject
{
public:
    explicit LongTask(QObject *parent)
        : QObject(parent)
    {
        m_interface.setProgressRange(0, 100);
        // Range and started state are set before future() can be called, so a watcher never meets
        // a task that has not begun.
        m_interface.reportStarted();
        m_timer.setInterval(100);
        connect(&m_timer, &QTimer::timeout, this, &LongTask::step);
        m_timer.start();
    }

    QFuture<void> future() { return m_interface.future(); }

private:
    void step()
    {
        // Cancelling is only a request, polled before the step is counted: cancelled between ticks
        // 37 and 38, the task reports step 37.
        if (m_interface.isCanceled()) {
            say(QStringLiteral("long task canceled at step %1").arg(m_step));
            finish();
            return;
        }
        ++m_step;
        m_interface.setProgressValueAndText(m_step, QStringLiteral("step %1").arg(m_step));
        if (m_step == 100) {
            say(QStringLiteral("long task finished"));
            finish();
        }
    }

    void finish()
    {
        // No tick may follow while the object awaits deletion.
        m_timer.stop();
        // Needed after a cancel too, since a cancelled future does not count as finished until
        // this is reported.
        m_interface.reportFinished();
        // Deferred because step() is still running, called from the timer that this object owns.
        deleteLater();
    }

    QFutureInterface<void> m_interface;
    QTimer m_timer;
    int m_step = 0;
};

class LongTaskPlugin : public Modulix::IPlugin
{
    Q_OBJECT

public:
    bool initializePlugin(const QStringList &, QString *) override { return true; }

    void allPluginsInitialized() override
    {
        auto action = new QAction(QStringLiteral("Start Long Task"), this);
        Core::ActionManager::registerAction(
            action, Core::Id("Tests.StartLongTask"), Core::Context("Global Context"));
        // Every trigger creates a separate task, so several can run at once under the same type.
        connect(action, &QAction::triggered, this, [this] {
            auto task = new LongTask(this);
            Core::FutureProgress *widget = Core::ICore::progressManager()->trackTask(
                task->future(), QStringLiteral("Long Task"), QStringLiteral("Tests.LongTask"));
            say(QStringLiteral("long task started, widget %1").arg(widget ? "shown" : "missing"));
        });
        connect(Core::ICore::progressManager(), &Core::ProgressManager::allTasksFinished, this,
            [](const QString &type) { say(QStringLiteral("all tasks finished: ") + type); });
    }
};

} // namespace

MODULIX_EXPORT_PLUGIN(LongTaskPlugin)

#include "longtaskplugin.moc"
