/*
 * Runs the real program as a child process and lets a test drive it over a local socket, one JSON
 * line per request and one per answer. start() opens the socket, launches the program, accepts the
 * driver's connection and reads its greeting, and request() needs that connection. run() skips the
 * driver and just waits for the program to end. The calls that act on or inspect the program go
 * through request(), which reports failure as an undefined value and leaves the reason for
 * errorString(). While waiting, the code keeps collecting the program's output, so that error
 * texts can quote it.
 */
#include "veltranixprocess.h"

#include "driverprotocol.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

namespace TestKit {

// State behind one VeltranixProcess. Members are destroyed in reverse order, so a temporary
// settings directory in ownDir is removed only after process and server are gone.
class VeltranixProcess::Private
{
public:
    // Always returns false, so that a bool method can record the reason and leave in one
    // statement; callers with another return type ignore the result.
    bool fail(const QString &text)
    {
        errorString = text;
        return false;
    }
    // Collects what the program wrote; QProcess drops it on the next start otherwise.
    void drain()
    {
        if (!process)
            return;
        // Reading empties the buffers of QProcess, so the bytes are appended here and none is
        // counted twice.
        out += process->readAllStandardOutput();
        err += process->readAllStandardError();
    }
    // Appends the standard error gathered so far to an error text. It drains first, so that the
    // program's latest message is included; with nothing on standard error the text stays as it
    // is.
    QString withOutput(const QString &text)
    {
        drain();
        QString result = text;
        if (!err.isEmpty())
            result += QLatin1String("\n--- standard error of veltranix:\n")
                + QString::fromLocal8Bit(err);
        return result;
    }
    bool readLine(QByteArray *line, int timeoutMs);

    // Null when the caller named a settings directory, which is then left in place at the end.
    std::unique_ptr<QTemporaryDir> ownDir;
    QString settingsPath;
    // Empty means that the program starts in settingsPath.
    QString workingDirectory;
    // A copy of the test's environment as it was at construction. start() adds the driver
    // variables to a further copy, so they do not carry over into run().
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    std::unique_ptr<QProcess> process;
    std::unique_ptr<QLocalServer> server;
    // The server owns its sockets, so this pointer becomes null by itself when start() replaces
    // the server.
    QPointer<QLocalSocket> socket;
    QByteArray out;
    QByteArray err;
    QString errorString;
    // Goes on counting across restarts. It starts at 1 because a reply without a serial reads as 0
    // and must match no request.
    int nextSerial = 1;
};

// Waits for one complete line in slices of at most 100 ms, draining the program's output in
// between. With a timeout of 250 ms and no data the slices are about 100, 100 and 50 ms. The
// socket must already be set.
bool VeltranixProcess::Private::readLine(QByteArray *line, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // Buffered data is checked before the connection state, so a complete line that arrived just
    // before the program went away is still delivered.
    while (!socket->canReadLine()) {
        if (socket->state() != QLocalSocket::ConnectedState) {
            // The program may still be writing its last words.
            process->waitForFinished(2000);
            // The socket can close while the process lives on, and then there is no exit code to
            // report yet.
            return fail(withOutput(QStringLiteral("veltranix went away (exit code %1)")
                                       .arg(process->state() == QProcess::NotRunning
                                               ? QString::number(process->exitCode())
                                               : QStringLiteral("none yet"))));
        }
        if (deadline.hasExpired())
            return fail(
                withOutput(QStringLiteral("veltranix did not answer within %1 ms").arg(timeoutMs)));
        socket->waitForReadyRead(int(qMin<qint64>(deadline.remainingTime(), 100)));
        drain();
    }
    *line = socket->readLine();
    return true;
}

VeltranixProcess::VeltranixProcess()
    : d(new Private)
{
    d->ownDir.reset(new QTemporaryDir);
    d->settingsPath = d->ownDir->path();
}

VeltranixProcess::VeltranixProcess(const QString &settingsPath)
    : d(new Private)
{
    // Made absolute because the program may run in another working directory, where a relative
    // path would lead elsewhere.
    d->settingsPath = QDir(settingsPath).absolutePath();
}

VeltranixProcess::~VeltranixProcess()
{
    // Ends a program that still runs before its process object and its settings directory go away.
    kill();
}

QString VeltranixProcess::settingsPath() const
{
    return d->settingsPath;
}

QString VeltranixProcess::userSettingsFile() const
{
    return d->settingsPath + QLatin1String("/Corlith/Veltranix.ini");
}

QVariant VeltranixProcess::settingsValue(const QString &key) const
{
    // A missing file or key gives an invalid QVariant.
    QSettings settings(userSettingsFile(), QSettings::IniFormat);
    return settings.value(key);
}

void VeltranixProcess::setWorkingDirectory(const QString &directory)
{
    d->workingDirectory = directory;
}

// Takes effect at the next start() or run(); a program that already runs keeps the environment it
// was given.
void VeltranixProcess::setEnvironmentValue(const QString &name, const QString &value)
{
    d->environment.insert(name, value);
}

// Call it before start() or run(). The variable is one of the two that the preloaded library
// reads. Only files directly in the directory match: "/tmp/a" covers "/tmp/a/f" but not
// "/tmp/a/b/f". For syncs the library compares with the path the kernel reports for the open file,
// so the directory must be given without symbolic links.
void VeltranixProcess::injectSaveFailure(const QString &variable, const QString &directory)
{
    setEnvironmentValue(QStringLiteral("LD_PRELOAD"), QStringLiteral(VX_SAVE_FAILURE_LIBRARY));
    // The sanitizers' run-time wants to come first; the library only wraps C library calls.
    const QString asan = qEnvironmentVariable("ASAN_OPTIONS");
    // Options of the test's own environment are kept and joined with a colon: "detect_leaks=0"
    // becomes "detect_leaks=0:verify_asan_link_order=0". Starting from that environment each time
    // keeps repeated calls from piling up the suffix.
    setEnvironmentValue(QStringLiteral("ASAN_OPTIONS"),
        asan + (asan.isEmpty() ? QString() : QStringLiteral(":"))
            + QStringLiteral("verify_asan_link_order=0"));
    setEnvironmentValue(variable, directory);
}

QString VeltranixProcess::executable()
{
    return QLatin1String(VX_HOST_EXECUTABLE);
}

// One private runtime directory for every program a test starts, where the environment names
// none (as under CTest), so that Qt has no reason to write a note about it on standard error.
static QString runtimeDirectory()
{
    // Static, so that the directory outlives the single programs and is removed when the test
    // process exits.
    static QTemporaryDir dir;
    // Qt expects a runtime directory that is open to its owner alone.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return dir.path();
}

// Prepares a process without starting it, so that start() and run() launch under the same
// conditions.
static std::unique_ptr<QProcess> newProcess(
    const QProcessEnvironment &environment, const QString &workingDirectory)
{
    std::unique_ptr<QProcess> process(new QProcess);
    QProcessEnvironment env = environment;
    // Replaces any value from the test, so no display is needed and no window appears on one.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!env.contains(QStringLiteral("XDG_RUNTIME_DIR")))
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDirectory());
    process->setProcessEnvironment(env);
    process->setWorkingDirectory(workingDirectory);
    return process;
}

// Returns true only once the driver has sent its greeting, that is, when requests can be answered.
bool VeltranixProcess::start(const QStringList &arguments, int timeoutMs)
{
    if (isRunning())
        return d->fail(QStringLiteral("veltranix runs already"));
    d->out.clear();
    d->err.clear();
    // Replacing the server also deletes the socket of an earlier run.
    d->server.reset(new QLocalServer);
    // The random part keeps tests that run at the same time from meeting on one name.
    const QString serverName
        = QStringLiteral("veltranix-test-driver-") + QUuid::createUuid().toString(QUuid::Id128);
    // The server must listen before the program is launched, or the driver could try to connect to
    // a name that does not exist yet.
    if (!d->server->listen(serverName))
        return d->fail(
            QStringLiteral("cannot listen on %1: %2").arg(serverName, d->server->errorString()));

    QProcessEnvironment env = d->environment;
    // The driver's directory comes first; a test may add directories of its own plugins.
    QString pluginPaths = QLatin1String(VX_TEST_DRIVER_DIR);
    // With the driver in D and the test's value "/a:/b", the program gets "D:/a:/b" where the list
    // separator is a colon.
    const QString extraPaths = env.value(QLatin1String(DriverProtocol::pluginPathsVariable));
    if (!extraPaths.isEmpty())
        pluginPaths += QDir::listSeparator() + extraPaths;
    env.insert(QLatin1String(DriverProtocol::pluginPathsVariable), pluginPaths);
    env.insert(QLatin1String(DriverProtocol::serverVariable), d->server->fullServerName());
    d->process
        = newProcess(env, d->workingDirectory.isEmpty() ? d->settingsPath : d->workingDirectory);
    d->process->start(
        executable(), QStringList { QStringLiteral("-settingspath"), d->settingsPath } + arguments);
    if (!d->process->waitForStarted(timeoutMs))
        return d->fail(
            QStringLiteral("cannot start %1: %2").arg(executable(), d->process->errorString()));

    // Counted anew after the launch, so launching and connecting may each take up to timeoutMs.
    QDeadlineTimer deadline(timeoutMs);
    while (!d->server->hasPendingConnections()) {
        // Checked in each round, so a program that ends early is reported at once with its exit
        // code instead of after the whole timeout.
        if (d->process->state() == QProcess::NotRunning)
            return d->fail(d->withOutput(
                QStringLiteral("veltranix ended (exit code %1) before its plugins had started")
                    .arg(d->process->exitCode())));
        if (deadline.hasExpired()) {
            // Killing first also drains the last output, which the error text then quotes.
            kill();
            return d->fail(d->withOutput(QStringLiteral("the test driver did not connect")));
        }
        d->server->waitForNewConnection(100);
        d->drain();
    }
    d->socket = d->server->nextPendingConnection();
    QByteArray line;
    // The greeting gets at least one second even if connecting used up the time: with 200 ms left,
    // the wait is 1000 ms.
    if (!d->readLine(&line, int(qMax<qint64>(deadline.remainingTime(), 1000))))
        return false;
    const QJsonObject hello = QJsonDocument::fromJson(line).object();
    if (hello.value(QLatin1String("event")).toString() != QLatin1String("ready"))
        return d->fail(QStringLiteral("unexpected greeting: %1").arg(QString::fromUtf8(line)));
    return true;
}

// Runs the program to its end and returns its exit code, or -1 if one runs already, it takes too
// long or it crashes.
int VeltranixProcess::run(const QStringList &arguments, int timeoutMs)
{
    if (isRunning()) {
        d->fail(QStringLiteral("veltranix runs already"));
        return -1;
    }
    d->out.clear();
    d->err.clear();
    d->process = newProcess(
        d->environment, d->workingDirectory.isEmpty() ? d->settingsPath : d->workingDirectory);
    d->process->start(
        executable(), QStringList { QStringLiteral("-settingspath"), d->settingsPath } + arguments);
    return waitForExit(timeoutMs);
}

bool VeltranixProcess::isRunning() const
{
    // The process object is kept after the program ends, so its exit code and output can still be
    // read.
    return d->process && d->process->state() != QProcess::NotRunning;
}

qint64 VeltranixProcess::processId() const
{
    return isRunning() ? d->process->processId() : 0;
}

int VeltranixProcess::waitForExit(int timeoutMs)
{
    if (!d->process) {
        d->fail(QStringLiteral("veltranix was not started"));
        return -1;
    }
    QDeadlineTimer deadline(timeoutMs);
    while (d->process->state() != QProcess::NotRunning) {
        // The timeout text is composed before the kill, and the program does not outlive a failed
        // wait.
        if (deadline.hasExpired()) {
            d->fail(
                d->withOutput(QStringLiteral("veltranix did not end within %1 ms").arg(timeoutMs)));
            kill();
            return -1;
        }
        d->process->waitForFinished(100);
        d->drain();
    }
    // Picks up what was written between the last round and the end.
    d->drain();
    // Death by a signal counts as a crash too, so a save cut short by SIGKILL in the preloaded
    // library gives -1 here.
    if (d->process->exitStatus() != QProcess::NormalExit) {
        d->fail(d->withOutput(QStringLiteral("veltranix crashed")));
        return -1;
    }
    return d->process->exitCode();
}

// Ends the program by force, with no chance to save or ask. Does nothing if it does not run, and
// otherwise waits up to 10 seconds for its end.
void VeltranixProcess::kill()
{
    if (!isRunning())
        return;
    d->process->kill();
    d->process->waitForFinished(10000);
    d->drain();
}

// Everything collected since the last start() or run(); reading it does not use it up.
QString VeltranixProcess::standardOutput()
{
    d->drain();
    return QString::fromLocal8Bit(d->out);
}

QString VeltranixProcess::standardError()
{
    d->drain();
    return QString::fromLocal8Bit(d->err);
}

QString VeltranixProcess::errorString() const
{
    return d->errorString;
}

// Sends one command and waits for its own answer. An undefined result is the sign of failure; the
// wrappers below turn it into false or an empty value.
QJsonValue VeltranixProcess::request(const QString &command, const QJsonObject &arguments)
{
    if (!d->socket || !isRunning()) {
        d->fail(QStringLiteral("veltranix does not run (request \"%1\")").arg(command));
        return QJsonValue(QJsonValue::Undefined);
    }
    QJsonObject r = arguments;
    const int serial = d->nextSerial++;
    // Inserted after the arguments, so an argument of the same name cannot replace the serial or
    // the command.
    r.insert(QLatin1String("serial"), serial);
    r.insert(QLatin1String("command"), command);
    // Compact JSON holds no raw line break, since those inside strings are escaped; the one added
    // here therefore ends the request.
    d->socket->write(QJsonDocument(r).toJson(QJsonDocument::Compact) + '\n');
    d->socket->flush();
    for (;;) {
        QByteArray line;
        if (!d->readLine(&line, 30000))
            return QJsonValue(QJsonValue::Undefined);
        const QJsonObject reply = QJsonDocument::fromJson(line).object();
        // Skips answers to earlier requests. If request 7 timed out and its answer arrives while 8
        // is waiting, it is dropped and the loop reads on. A line that is no JSON object reads as
        // serial 0 and is skipped as well.
        if (reply.value(QLatin1String("serial")).toInt() != serial)
            continue;
        if (!reply.value(QLatin1String("ok")).toBool()) {
            d->fail(QStringLiteral("%1: %2").arg(
                command, reply.value(QLatin1String("error")).toString()));
            return QJsonValue(QJsonValue::Undefined);
        }
        d->errorString.clear();
        // A missing "value" would come back undefined and read as failure, so even a plain action
        // must be answered with one; null is enough.
        return reply.value(QLatin1String("value"));
    }
}

static QJsonObject withLocator(const WidgetLocator &locator)
{
    return QJsonObject { { "locator", locator.toJson() } };
}

QString VeltranixProcess::windowTitle()
{
    return describe(WidgetLocator::mainWindow()).value(QLatin1String("title")).toString();
}

QSize VeltranixProcess::windowSize()
{
    const QJsonArray g
        = describe(WidgetLocator::mainWindow()).value(QLatin1String("geometry")).toArray();
    // A failed request yields an empty array and so an invalid size. Otherwise the last two of the
    // four numbers count: [10, 20, 800, 600] gives 800 x 600.
    if (g.size() != 4)
        return QSize();
    return QSize(g.at(2).toInt(), g.at(3).toInt());
}

QJsonObject VeltranixProcess::describe(const WidgetLocator &locator)
{
    return request(QStringLiteral("describe"), withLocator(locator)).toObject();
}

QJsonArray VeltranixProcess::findWidgets(const WidgetLocator &locator)
{
    return request(QStringLiteral("find"), withLocator(locator)).toArray();
}

// Asks once, without waiting for the widget to appear. A request that fails for another reason
// also gives false, so errorString() tells the cases apart.
bool VeltranixProcess::exists(const WidgetLocator &locator)
{
    return !request(QStringLiteral("describe"), withLocator(locator)).isUndefined();
}

QJsonArray VeltranixProcess::windows()
{
    return request(QStringLiteral("windows")).toArray();
}

QJsonArray VeltranixProcess::widgetTree()
{
    return request(QStringLiteral("tree")).toArray();
}

QJsonValue VeltranixProcess::property(const WidgetLocator &locator, const QString &name)
{
    QJsonObject args = withLocator(locator);
    args.insert(QLatin1String("name"), name);
    return request(QStringLiteral("property"), args);
}

QJsonObject VeltranixProcess::focusWidget()
{
    return request(QStringLiteral("focusWidget")).toObject();
}

QJsonArray VeltranixProcess::menuItems(const QString &path)
{
    return request(QStringLiteral("menu"), QJsonObject { { "path", path } }).toArray();
}

// The texts of a menu in order, with "--" for each separator, so a test can compare the whole menu
// with one list.
QStringList VeltranixProcess::menuTexts(const QString &path)
{
    QStringList texts;
    for (const QJsonValue &item : menuItems(path)) {
        const QJsonObject entry = item.toObject();
        texts << (entry.value(QLatin1String("separator")).toBool()
                ? QStringLiteral("--")
                : entry.value(QLatin1String("text")).toString());
    }
    return texts;
}

// True says that the item was found. To see the effect, send another request, which runs after the
// action.
bool VeltranixProcess::triggerMenu(const QString &path)
{
    return !request(QStringLiteral("triggerMenu"), QJsonObject { { "path", path } }).isUndefined();
}

bool VeltranixProcess::openContextMenu(const WidgetLocator &locator)
{
    return !request(QStringLiteral("contextMenu"), withLocator(locator)).isUndefined();
}

QJsonArray VeltranixProcess::popupMenuItems()
{
    return request(QStringLiteral("popupItems")).toArray();
}

bool VeltranixProcess::choosePopupMenuItem(const QString &text)
{
    return !request(QStringLiteral("choosePopupItem"), QJsonObject { { "text", text } })
                .isUndefined();
}

QJsonObject VeltranixProcess::command(const QString &id)
{
    return request(QStringLiteral("command"), QJsonObject { { "id", id } }).toObject();
}

bool VeltranixProcess::triggerCommand(const QString &id)
{
    return !request(QStringLiteral("triggerCommand"), QJsonObject { { "id", id } }).isUndefined();
}

bool VeltranixProcess::pressKeys(const QString &keys)
{
    return !request(QStringLiteral("keys"), QJsonObject { { "keys", keys } }).isUndefined();
}

bool VeltranixProcess::typeText(const QString &text)
{
    return !request(QStringLiteral("type"), QJsonObject { { "text", text } }).isUndefined();
}

bool VeltranixProcess::setFocus(const WidgetLocator &locator)
{
    return !request(QStringLiteral("setFocus"), withLocator(locator)).isUndefined();
}

bool VeltranixProcess::click(const WidgetLocator &locator)
{
    return !request(QStringLiteral("click"), withLocator(locator)).isUndefined();
}

// Sends the position as x and y; the overload without one leaves both out and so leaves the choice
// to the driver.
bool VeltranixProcess::click(const WidgetLocator &locator, const QPoint &pos)
{
    QJsonObject args = withLocator(locator);
    args.insert(QLatin1String("x"), pos.x());
    args.insert(QLatin1String("y"), pos.y());
    return !request(QStringLiteral("click"), args).isUndefined();
}

// The same driver command as in openContextMenu(), but with a position.
bool VeltranixProcess::contextMenu(const WidgetLocator &locator, const QPoint &pos)
{
    QJsonObject args = withLocator(locator);
    args.insert(QLatin1String("x"), pos.x());
    args.insert(QLatin1String("y"), pos.y());
    return !request(QStringLiteral("contextMenu"), args).isUndefined();
}

bool VeltranixProcess::clickPopupItem(const QString &text)
{
    QJsonObject args;
    args.insert(QLatin1String("text"), text);
    return !request(QStringLiteral("clickPopupItem"), args).isUndefined();
}

bool VeltranixProcess::drag(const WidgetLocator &locator, const QPoint &offset)
{
    QJsonObject args = withLocator(locator);
    args.insert(QLatin1String("dx"), offset.x());
    args.insert(QLatin1String("dy"), offset.y());
    return !request(QStringLiteral("drag"), args).isUndefined();
}

bool VeltranixProcess::selectItem(const WidgetLocator &view, const QString &text, int column)
{
    QJsonObject args = withLocator(view);
    args.insert(QLatin1String("text"), text);
    args.insert(QLatin1String("column"), column);
    return !request(QStringLiteral("selectItem"), args).isUndefined();
}

QJsonArray VeltranixProcess::itemTexts(const WidgetLocator &view)
{
    return request(QStringLiteral("itemTexts"), withLocator(view)).toArray();
}

bool VeltranixProcess::selectTab(const WidgetLocator &tabs, const QString &text)
{
    QJsonObject args = withLocator(tabs);
    args.insert(QLatin1String("text"), text);
    return !request(QStringLiteral("selectTab"), args).isUndefined();
}

bool VeltranixProcess::resizeWindow(const WidgetLocator &locator, const QSize &size)
{
    QJsonObject args = withLocator(locator);
    args.insert(QLatin1String("size"), QJsonArray { size.width(), size.height() });
    return !request(QStringLiteral("resize"), args).isUndefined();
}

QString VeltranixProcess::currentMode()
{
    return request(QStringLiteral("currentMode")).toString();
}

QJsonObject VeltranixProcess::modalDialog()
{
    return request(QStringLiteral("modalDialog")).toObject();
}

// False also when the request itself failed.
bool VeltranixProcess::hasModalDialog()
{
    return !modalDialog().isEmpty();
}

// Polls until a modal dialog with this title is open; an empty title accepts any. Another dialog
// does not end the wait, since the expected one may still follow. The deadline is tested after the
// request, so even a timeout of 0 asks once.
bool VeltranixProcess::waitForModalDialog(const QString &title, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    QString seen;
    for (;;) {
        const QJsonValue dialog = request(QStringLiteral("modalDialog"));
        // The driver can no longer be asked, so waiting on is pointless; the error text from
        // request() stays.
        if (dialog.isUndefined())
            return false;
        const QJsonObject o = dialog.toObject();
        if (!o.isEmpty()) {
            seen = o.value(QLatin1String("title")).toString();
            if (title.isEmpty() || seen == title)
                return true;
        }
        if (deadline.hasExpired()) {
            // The last title seen tells a wrong dialog from none at all.
            return d->fail(seen.isNull()
                    ? QStringLiteral("no modal dialog opened")
                    : QStringLiteral("the modal dialog is \"%1\", not \"%2\"").arg(seen, title));
        }
        // Only the test sleeps here; the program goes on in its own process.
        QThread::msleep(20);
    }
}

bool VeltranixProcess::answerDialog(const QString &button)
{
    return !request(QStringLiteral("answerDialog"), QJsonObject { { "button", button } })
                .isUndefined();
}

// True does not mean that the program has ended; waitForExit() tells that.
bool VeltranixProcess::closeMainWindow()
{
    return !request(QStringLiteral("close")).isUndefined();
}

// An empty list can also mean a failed request. errorString() is empty after a request that
// succeeded, so it tells the two apart.
QStringList VeltranixProcess::loggedWarnings(bool clear)
{
    QStringList result;
    for (const QJsonValue &v :
        request(QStringLiteral("warnings"), QJsonObject { { "clear", clear } }).toArray())
        result << v.toString();
    return result;
}

} // namespace TestKit
