/*
 * Runs an application on a device through adb commands and reports its output and its end by
 * signals. start() hands asyncStart() to the thread pool; on success that job queues startLogcat()
 * back to the runner's own thread, where the log process and the one-second timer live. The timer
 * then calls checkPID(), which notices when the process disappears. stop() raises m_stopRequested,
 * waits on m_mutex for a running start job, ends the log process and starts asyncStop() if a
 * process id is still known. The process ids are atomic because pool jobs and the runner's thread
 * both use them.
 */
#include "androidrunner.h"

#include "androidconfigurations.h"
#include "androiddeploystep.h"
#include "androidmanager.h"
#include "androidrunconfiguration.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QtConcurrent>

namespace Android {
namespace Internal {

// Waits of the device commands. A forward or an activity start normally ends at once; a
// device that went away must not hold the start job (and with it stop()) for ever.
static const int StartTimeoutMs = 30000;
static const int FinishTimeoutMs = 30000;
static const int ProcessListTimeoutMs = 10000;
static const int KillTimeoutMs = 2000;
static const int LogcatStopTimeoutMs = 2000;

// Copies all it needs from the configuration, so later changes to it do not reach this runner. The
// debugger flags stay false unless debugging is asked for, whatever the aspect says.
AndroidRunner::AndroidRunner(QObject *parent, AndroidRunConfiguration *runConfig, bool debugging)
    : QThread(parent)
{
    const Buildora::DebuggerRunConfigurationAspect *aspect = runConfig->debuggerAspect();
    m_useCppDebugger = debugging && aspect->useCppDebugger();
    m_useQmlDebugger = debugging && aspect->useQmlDebugger();
    m_remoteChannel = runConfig->remoteChannel();
    m_qmlPort = int(aspect->qmlDebugServerPort());

    m_intentName = AndroidManager::activityComponent(runConfig->target());
    // "org.example.app/.Main" splits into package "org.example.app" and activity ".Main". Without
    // a slash the activity stays empty, which asyncStart() refuses through invalidNamesMessage().
    const int slash = m_intentName.indexOf(QLatin1Char('/'));
    m_packageName = slash < 0 ? m_intentName : m_intentName.left(slash);
    if (slash >= 0)
        m_activityName = m_intentName.mid(slash + 1);

    // Without a deploy step the serial stays empty and asyncStart() ends with a message instead of
    // calling adb.
    if (AndroidDeployStep *step = runConfig->deployStep()) {
        m_hasDeployStep = true;
        m_deviceSerial = step->deploymentDeviceSerial();
        m_useLocalQtLibs = step->useLocalQtLibs();
        if (m_useLocalQtLibs) {
            const int level = step->deploymentDeviceApiLevel();
            m_localLibs = AndroidManager::localLibsToLoad(runConfig->target(), level);
            m_localJars = AndroidManager::localJarsToLoad(runConfig->target(), level);
        }
    }

    m_checkPIDTimer.setInterval(1000);
    connect(&m_checkPIDTimer, &QTimer::timeout, this, &AndroidRunner::checkPID);
    connect(&m_adbLogcatProcess, &QProcess::readyReadStandardOutput, this,
        &AndroidRunner::logcatReadStandardOutput);
    connect(&m_adbLogcatProcess, &QProcess::readyReadStandardError, this,
        &AndroidRunner::logcatReadStandardError);
}

AndroidRunner::~AndroidRunner()
{
    // Before the wait, since stop() may itself hand over a last job that kills the application.
    stop();
    // The jobs use this object: they must end before it does.
    waitForJobs();
}

void AndroidRunner::runJob(void (AndroidRunner::*job)())
{
    (this->*job)();
    // The job's last touch of the runner: whoever waits in waitForJobs() may delete it next.
    std::lock_guard<std::mutex> locker(m_jobCountMutex);
    // Counted down under the mutex, so that waitForJobs() cannot test the count and fall asleep
    // between the change and the notification.
    --m_runningJobs;
    // Notified with the mutex still held: a waiter cannot return, and destroy the condition
    // variable, before this call is through.
    m_jobsDone.notify_all();
}

void AndroidRunner::startJob(void (AndroidRunner::*job)())
{
    {
        std::lock_guard<std::mutex> locker(m_jobCountMutex);
        // Counted before the job is handed over: a job still queued in the pool already keeps
        // waitForJobs() waiting, and a very quick one cannot take the count below zero.
        ++m_runningJobs;
    }
    m_jobs.append(QtConcurrent::run(this, &AndroidRunner::runJob, job));
}

void AndroidRunner::waitForJobs()
{
    {
        // Waiting on the standard library's primitives, not only on the futures, orders every
        // touch of a job before what follows here in a way that the thread checker sees too.
        std::unique_lock<std::mutex> locker(m_jobCountMutex);
        m_jobsDone.wait(locker, [this] { return m_runningJobs == 0; });
    }
    // The count reaches zero inside runJob(), a moment before the pool marks the future as
    // finished, so the futures are waited for as well.
    for (QFuture<void> &job : m_jobs)
        job.waitForFinished();
    m_jobs.clear();
}

QString AndroidRunner::adb() const
{
    return AndroidConfigurations::instance().adbCommand().toString();
}

QStringList AndroidRunner::deviceArguments() const
{
    return { QLatin1String("-s"), m_deviceSerial };
}

QString AndroidRunner::shellQuoted(const QString &word)
{
    // A single quote cannot be escaped inside single quotes: each one closes the word, adds an
    // escaped quote and opens the word again. The word it's becomes 'it'\''s', and an empty word
    // becomes '', which still counts as a word.
    QString quoted = word;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QStringList AndroidRunner::shellArguments(const QStringList &words) const
{
    QStringList arguments = deviceArguments() << QLatin1String("shell");
    for (const QString &word : words)
        arguments.append(shellQuoted(word));
    return arguments;
}

bool AndroidRunner::isValidPackageName(const QString &name)
{
    // Anchored, so the whole name has to match: "org..app", "1org.app" and an empty name fail.
    static const QRegularExpression package(QRegularExpression::anchoredPattern(
        QLatin1String("[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)*")));
    return package.match(name).hasMatch();
}

bool AndroidRunner::isValidClassName(const QString &name)
{
    // Unlike a package name it may begin with a dot and contain "$"; an empty name or one ending
    // in a dot fails.
    static const QRegularExpression className(QRegularExpression::anchoredPattern(
        QLatin1String("\\.?[A-Za-z_$][A-Za-z0-9_$]*(\\.[A-Za-z_$][A-Za-z0-9_$]*)*")));
    return className.match(name).hasMatch();
}

// The package name also goes into the run-as command and the path of the debug socket, so
// asyncStart() asks this before its first device command.
QString AndroidRunner::invalidNamesMessage() const
{
    // The names reach the device's shell and the activity manager: refuse what no Android
    // package can be called rather than hand it on.
    if (!isValidPackageName(m_packageName)) {
        return tr("The package name '%1' of the manifest is not a valid package name.")
            .arg(m_packageName);
    }
    if (!isValidClassName(m_activityName)) {
        return tr("The activity name '%1' of the manifest is not a valid class name.")
            .arg(m_activityName);
    }
    return QString();
}

void AndroidRunner::start()
{
    // Cleared before the job is handed over; cleared later, it could wipe out a stop() that came
    // in between, or the job could see the old request.
    m_stopRequested = false;
    // Drop the jobs that are done; the others are waited for at the end.
    for (int i = m_jobs.size() - 1; i >= 0; --i) {
        // Walked from the end, so that removing an entry does not shift those still to be looked
        // at.
        if (m_jobs.at(i).isFinished())
            m_jobs.removeAt(i);
    }
    startJob(&AndroidRunner::asyncStart);
}

void AndroidRunner::stop()
{
    // Raised before the mutex is taken: asyncStart() holds the mutex for its whole run and can end
    // early only if it sees the flag meanwhile.
    m_stopRequested = true;
    QMutexLocker locker(&m_mutex);
    if (m_adbLogcatProcess.state() != QProcess::NotRunning) {
        // A process that is still being started would get the signal before it runs adb.
        m_adbLogcatProcess.waitForStarted(StartTimeoutMs);
        m_adbLogcatProcess.terminate();
        // Asked to end first, then killed; each wait is limited, so a stuck adb costs two waits of
        // two seconds here.
        if (!m_adbLogcatProcess.waitForFinished(LogcatStopTimeoutMs)) {
            m_adbLogcatProcess.kill();
            m_adbLogcatProcess.waitForFinished(LogcatStopTimeoutMs);
        }
    }
    // Stopped before the stop job starts, so that the timer's checkPID() does not run alongside
    // the one in killPID(). A start job that has already killed its process leaves the id at -1,
    // and no stop job is needed.
    m_checkPIDTimer.stop();
    if (m_processPID != -1)
        startJob(&AndroidRunner::asyncStop);
}

// Takes the id from the column after the user name. In "u0_a57 4312 187 S org.example.app" the
// search starts at the first blank, so the digits of "u0_a57" are passed over and 4312 is
// returned.
qint64 AndroidRunner::findProcessId(const QList<QByteArray> &lines, const QByteArray &name)
{
    static const QRegularExpression number(QLatin1String("(\\d+)"));
    for (const QByteArray &line : lines) {
        // Trimmed because a line may still end in a carriage return after the split at line feeds.
        if (!line.trimmed().endsWith(name))
            continue;
        const int firstBlank = line.indexOf(' ');
        if (firstBlank < 0)
            continue;
        const QRegularExpressionMatch match = number.match(QString::fromLatin1(line), firstBlank);
        if (match.hasMatch() && match.capturedStart() > 0)
            return match.captured(1).toLongLong();
    }
    return -1;
}

// Reads the device's process list and updates the ids. It blocks its caller, and is called by the
// timer in the runner's thread as well as directly by the jobs.
void AndroidRunner::checkPID()
{
    QProcess psProc;
    psProc.start(adb(), shellArguments({ QLatin1String("ps") }), QIODevice::ReadWrite);
    if (!psProc.waitForFinished(ProcessListTimeoutMs)) {
        psProc.terminate();
        if (!psProc.waitForFinished(KillTimeoutMs))
            psProc.kill();
        psProc.waitForFinished(KillTimeoutMs);
        // No list, no verdict: the ids stay as they were and no death is reported.
        return;
    }
    const QList<QByteArray> lines = psProc.readAllStandardOutput().split('\n');
    const qint64 pid = findProcessId(lines, m_packageName.toLatin1());
    // Only the change from a known id to none is a death. From -1 to -1 the application is simply
    // not up yet; from -1 to 4312 it has been found; from 4312 to -1 it goes to the other branch,
    // which resets the id and so reports the end once.
    if (m_processPID == -1 || pid != -1) {
        m_processPID = pid;
        if (m_useCppDebugger)
            m_gdbserverPID = findProcessId(lines, "gdbserver");
    } else {
        m_processPID = -1;
        emit remoteProcessFinished(tr("\n\n'%1' died").arg(m_packageName));
    }
}

void AndroidRunner::kill(qint64 pid)
{
    const QString id = QString::number(pid);
    // Both ways are tried each time: a plain kill needs a shell with rights over the process,
    // while run-as acts as the application's own user and needs a debuggable package. Neither
    // result is looked at; killPID() reads the process list again instead.
    const QStringList commands[] = {
        shellArguments({ QLatin1String("kill"), QLatin1String("-9"), id }),
        shellArguments({ QLatin1String("run-as"), m_packageName, QLatin1String("kill"),
            QLatin1String("-9"), id }),
    };
    for (const QStringList &arguments : commands) {
        QProcess process;
        process.start(adb(), arguments, QIODevice::ReadWrite);
        // Up to three waits of two seconds for each command, so one call of kill() can take about
        // 12 seconds on a device that does not answer.
        if (!process.waitForFinished(KillTimeoutMs)) {
            process.terminate();
            if (!process.waitForFinished(KillTimeoutMs))
                process.kill();
            process.waitForFinished(KillTimeoutMs);
        }
    }
}

void AndroidRunner::killPID()
{
    checkPID();
    // Ten passes at most, so a process that cannot be killed does not hold the job for ever. With
    // application 812 and debug server 815, the first pass kills both, but checkPID() then only
    // resets the application's id; the second pass sends the kill to 815 again, and the next
    // checkPID() reads the server's id afresh.
    for (int pass = 0; pass < 10 && (m_processPID != -1 || m_gdbserverPID != -1); ++pass) {
        if (m_processPID != -1)
            kill(m_processPID);
        if (m_gdbserverPID != -1)
            kill(m_gdbserverPID);
        checkPID();
    }
}

// Runs one device command of the start job. Empty on success, else the failure message.
enum class CommandOutcome { Done, NotStarted, NotFinished };

// Done means that adb ended in time, not that the command succeeded: the exit code is not read.
// The error string is set only for NotStarted.
static CommandOutcome runCommand(
    const QString &program, const QStringList &arguments, QString *errorString)
{
    QProcess process;
    process.start(program, arguments, QIODevice::ReadWrite);
    if (!process.waitForStarted(StartTimeoutMs)) {
        *errorString = process.errorString();
        return CommandOutcome::NotStarted;
    }
    if (!process.waitForFinished(FinishTimeoutMs)) {
        process.terminate();
        if (!process.waitForFinished(KillTimeoutMs))
            process.kill();
        process.waitForFinished(KillTimeoutMs);
        return CommandOutcome::NotFinished;
    }
    return CommandOutcome::Done;
}

void AndroidRunner::asyncStart()
{
    // Held until the job returns, on every path; stop() relies on this to find the start either
    // finished or not yet begun.
    QMutexLocker locker(&m_mutex);
    const QString killed = tr("\n\n'%1' killed").arg(m_packageName);
    // The job may have waited in the pool while stop() was called; then nothing on the device is
    // touched.
    if (m_stopRequested) {
        emit remoteProcessFinished(killed);
        return;
    }
    const QString invalidNames = invalidNamesMessage();
    if (!invalidNames.isEmpty()) {
        emit remoteProcessFinished(invalidNames);
        return;
    }
    if (!m_hasDeployStep || m_deviceSerial.isEmpty()) {
        emit remoteProcessFinished(
            tr("No device chosen for '%1': deploy the application first.").arg(m_packageName));
        return;
    }

    // With the id of an earlier run forgotten, the first checkPID() takes what the device lists
    // now, even nothing, without reporting a death.
    m_processPID = -1;
    killPID();

    // Each value one word: a value holding a blank must not become two words on the device.
    QStringList extras;
    QString errorString;
    if (m_useCppDebugger) {
        // Handled by adb itself and not by the device's shell, hence deviceArguments() without
        // quoting. The host's TCP port leads to a socket file in the application's data directory.
        const QStringList arguments = deviceArguments()
            << QLatin1String("forward") << QString::fromLatin1("tcp%1").arg(m_remoteChannel)
            << QString::fromLatin1("localfilesystem:/data/data/%1/debug-socket").arg(m_packageName);
        switch (runCommand(adb(), arguments, &errorString)) {
        case CommandOutcome::NotStarted:
            emit remoteProcessFinished(
                tr("Failed to forward C++ debugging ports. Reason: %1").arg(errorString));
            return;
        case CommandOutcome::NotFinished:
            emit remoteProcessFinished(tr("Failed to forward C++ debugging ports"));
            return;
        case CommandOutcome::Done:
            // Added only once the port is forwarded; each "-e" takes a key and a value, so the
            // words have to stay in threes.
            extras << QLatin1String("-e") << QLatin1String("native_debug") << QLatin1String("true")
                   << QLatin1String("-e") << QLatin1String("gdbserver_socket")
                   << QLatin1String("+debug-socket");
            break;
        }
    }
    if (m_useQmlDebugger) {
        // The same port number is used on the host and on the device.
        const QString port = QString::fromLatin1("tcp:%1").arg(m_qmlPort);
        switch (runCommand(
            adb(), deviceArguments() << QLatin1String("forward") << port << port, &errorString)) {
        case CommandOutcome::NotStarted:
            emit remoteProcessFinished(
                tr("Failed to forward QML debugging ports. Reason: %1").arg(errorString));
            return;
        case CommandOutcome::NotFinished:
            emit remoteProcessFinished(tr("Failed to forward QML debugging ports"));
            return;
        case CommandOutcome::Done:
            extras << QLatin1String("-e") << QLatin1String("qml_debug") << QLatin1String("true")
                   << QLatin1String("-e") << QLatin1String("qmljsdebugger")
                   << QString::fromLatin1("port:%1").arg(m_qmlPort);
            break;
        }
    }
    if (m_useLocalQtLibs) {
        extras << QLatin1String("-e") << QLatin1String("use_local_qt_libs") << QLatin1String("true")
               << QLatin1String("-e") << QLatin1String("libs_prefix")
               << QLatin1String("/data/local/qt/") << QLatin1String("-e")
               << QLatin1String("load_local_libs") << m_localLibs << QLatin1String("-e")
               << QLatin1String("load_local_jars");
        // An empty last value goes, as the trimmed extras always dropped it.
        if (!m_localJars.isEmpty())
            extras << m_localJars;
    }

    // Every word is quoted, or the device's shell would expand the "$" of an activity such as
    // ".Main$Inner".
    const QStringList arguments = shellArguments(
        QStringList(
            { QLatin1String("am"), QLatin1String("start"), QLatin1String("-n"), m_intentName })
        + extras);
    // Last chance to leave without killing: up to here the application has not been started.
    if (m_stopRequested) {
        emit remoteProcessFinished(killed);
        return;
    }
    switch (runCommand(adb(), arguments, &errorString)) {
    case CommandOutcome::NotStarted:
        emit remoteProcessFinished(tr("Failed to start the activity. Reason: %1").arg(errorString));
        return;
    case CommandOutcome::NotFinished:
        emit remoteProcessFinished(tr("Unable to start '%1'").arg(m_packageName));
        return;
    case CommandOutcome::Done:
        break;
    }

    QElapsedTimer timer;
    timer.start();
    // The whole-second division lets a new check begin until just under 10 seconds have passed.
    // There is no pause between checks; each takes as long as its adb call.
    while (m_processPID == -1 && timer.elapsed() / 1000 <= 9 && !m_stopRequested)
        checkPID();
    // This is also where an activity that adb failed to start shows up. After a stop request the
    // code goes on to the kill below, even if no process has been seen.
    if (m_processPID == -1 && !m_stopRequested) {
        emit remoteProcessFinished(tr("Cannot find %1 process").arg(m_packageName));
        return;
    }

    if (m_useCppDebugger) {
        timer.start();
        // Up to just under 25 seconds for the debug server. If it does not appear, the start goes
        // on without an error.
        while (m_gdbserverPID == -1 && timer.elapsed() / 1000 <= 24 && !m_stopRequested)
            checkPID();
        msleep(200);
    }

    if (m_stopRequested) {
        // Stopped while starting: end what was started, and say so.
        killPID();
        emit remoteProcessFinished(killed);
        return;
    }
    // Queued, because this job runs on a pool thread, while a QTimer can be started only in the
    // thread it lives in.
    QMetaObject::invokeMethod(this, "startLogcat", Qt::QueuedConnection);
}

void AndroidRunner::startLogcat()
{
    // A stop that came while the start job ran wins over its success.
    if (m_stopRequested)
        return;
    m_checkPIDTimer.start();
    m_adbLogcatProcess.start(adb(), deviceArguments() << QLatin1String("logcat"));
    // Repeats the port of AndroidRunConfiguration::remoteChannel(); the two numbers have to change
    // together.
    emit remoteProcessStarted(5039, -1);
}

// Does not take m_mutex; stop() hands it over only after it has waited for the start job.
void AndroidRunner::asyncStop()
{
    killPID();
    emit remoteProcessFinished(tr("\n\n'%1' killed").arg(m_packageName));
}

// With process 4312, a buffer of "D/App( 4312): one\r\nI/Sys( 99): two\nE/App( 43" gives "D/App(
// 4312): one\n" and keeps "E/App( 43" for the next call.
QList<QByteArray> AndroidRunner::takeProcessLogLines(QByteArray *buffer, qint64 processId)
{
    QList<QByteArray> result;
    const int end = buffer->lastIndexOf('\n');
    if (end < 0)
        return result;
    // The opening parenthesis is left out because logcat may pad the id with blanks after it.
    const QByteArray filter = QByteArray::number(processId) + "):";
    int start = 0;
    while (start <= end) {
        const int lineEnd = buffer->indexOf('\n', start);
        // The line without its "\n".
        const int length = lineEnd - start;
        const char *line = buffer->constData() + start;
        // Only a view of the buffer's bytes, without a copy; it holds because the buffer is not
        // changed until the loop is over.
        if (QByteArray::fromRawData(line, length).contains(filter)) {
            int kept = length;
            if (kept > 0 && line[kept - 1] == '\r')
                --kept;
            QByteArray out(line, kept);
            out.append('\n');
            result.append(out);
        }
        start = lineEnd + 1;
    }
    // Removes all complete lines at once, those of other processes included.
    buffer->remove(0, end + 1);
    return result;
}

void AndroidRunner::logcatReadStandardOutput()
{
    // Output arrives in arbitrary pieces, so it is appended to what the last call left over.
    m_logcat += m_adbLogcatProcess.readAllStandardOutput();
    const QList<QByteArray> lines = takeProcessLogLines(&m_logcat, m_processPID);
    for (const QByteArray &line : lines) {
        // The first letter of a logcat line is its priority, so errors go to the error output and
        // all other levels to the normal one.
        if (line.startsWith("E/"))
            emit remoteErrorOutput(line);
        else
            emit remoteOutput(line);
    }
}

void AndroidRunner::logcatReadStandardError()
{
    // Messages of adb itself carry no process id, so they are passed on unfiltered.
    emit remoteErrorOutput(m_adbLogcatProcess.readAllStandardError());
}

} // namespace Internal
} // namespace Android
