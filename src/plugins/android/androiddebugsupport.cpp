/*
 * Starts an application under the debugger and passes news between the debugger and the runner.
 * createDebugRunControl turns the target, its profile and the enabled languages into start
 * parameters, creates the run control and attaches a support object to it. From then on signals
 * drive the work: the engine's request for remote setup starts the runner, the runner's start
 * hands the ports to the engine, and its finish is reported as a failed setup. Output from the
 * application goes to the engine, or to the run control when there is no engine.
 */
#include "androiddebugsupport.h"

#include "androidmanager.h"
#include "androidrunconfiguration.h"
#include "androidrunner.h"

#include <buildora/profileinformation.h>
#include <buildora/project.h>
#include <buildora/target.h>
#include <buildora/toolchain.h>
#include <debugger/debuggerengine.h>
#include <debugger/debuggerplugin.h>
#include <debugger/debuggerruncontrol.h>
#include <makora/qt4profilenode.h>
#include <makora/qt4project.h>
#include <versiona/baseqtversion.h>
#include <versiona/qtprofileinformation.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

namespace Android {
namespace Internal {

// The directories below the Qt version's libraries, plugins and imports (as its qmake names
// them: an installed Qt need not keep them below its prefix) that hold a shared library, each
// once.
static QStringList qtSoDirectories(const Versiona::BaseQtVersion *version)
{
    // A set, because the loop below meets a directory once per library in it: two .so files in one
    // plugin directory still give one entry. The order of values() is not fixed.
    QSet<QString> directories;
    if (!version)
        return {};
    for (const char *property : { "QT_INSTALL_LIBS", "QT_INSTALL_PLUGINS", "QT_INSTALL_IMPORTS" }) {
        const QString root = version->qmakeProperty(property);
        // A property without a value is skipped, so that no search starts from an empty path.
        if (root.isEmpty())
            continue;
        QDirIterator it(root, { QLatin1String("*.so") }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            directories.insert(it.fileInfo().absolutePath());
        }
    }
    return directories.values();
}

Buildora::RunControl *AndroidDebugSupport::createDebugRunControl(AndroidRunConfiguration *runConfig)
{
    Buildora::Target *target = runConfig->target();
    const Buildora::Profile *profile = target->profile();
    // Null when the project is of another type; the build directory then stays empty and no
    // project libraries are searched.
    auto *project = qobject_cast<Makora::Qt4Project *>(target->project());
    const QString buildDir = project && project->rootQt4ProjectNode()
        ? project->rootQt4ProjectNode()->buildDir()
        : QString();

    Debugger::DebuggerStartParameters params;
    // The server to attach to is not up yet, so the debugger is told to ask for the remote setup
    // first; the constructor below answers that request by starting the runner.
    params.startMode = Debugger::AttachToRemoteServer;
    params.requestRemoteSetup = true;
    params.displayName = AndroidManager::packageName(target);

    const Buildora::DebuggerRunConfigurationAspect *aspect = runConfig->debuggerAspect();
    // The two languages are independent: with both enabled the flags combine, and each block fills
    // just the parameters it needs.
    if (aspect->useCppDebugger()) {
        params.languages |= Debugger::CppLanguage;
        params.sysRoot = Buildora::SysRootProfileInformation::sysRoot(profile).toString();
        params.debuggerCommand
            = Buildora::DebuggerProfileInformation::debuggerCommand(profile).toString();
        if (const Buildora::ToolChain *tc
            = Buildora::ToolChainProfileInformation::toolChain(profile))
            params.toolChainAbi = tc->targetAbi();
        params.dumperLibrary = runConfig->debuggingHelperLibrary();
        params.executable = buildDir + QLatin1String("/app_process");
        params.remoteChannel = runConfig->remoteChannel();
        params.useServerStartScript = true;
        params.solibSearchPath.clear();
        if (project) {
            for (const Makora::Qt4ProFileNode *node : project->allProFiles()) {
                // Only application nodes contribute a build directory, and these precede the Qt
                // directories appended below.
                if (node->projectType() == Makora::ApplicationTemplate)
                    params.solibSearchPath.append(node->targetInformation().buildDir);
            }
        }
        params.solibSearchPath
            += qtSoDirectories(Versiona::QtProfileInformation::qtVersion(profile));
    }
    if (aspect->useQmlDebugger()) {
        params.languages |= Debugger::QmlLanguage;
        params.qmlServerAddress = QLatin1String("localhost");
        params.qmlServerPort = quint16(aspect->qmlDebugServerPort());
        params.projectSourceDirectory = target->project()->projectDirectory();
        params.projectSourceFiles = target->project()->files();
        params.projectBuildDirectory = buildDir;
    }

    Debugger::DebuggerRunControl *runControl
        = Debugger::DebuggerPlugin::createDebugger(params, runConfig);
    // The pointer is not kept: the object is a QObject child of the run control, which deletes it.
    // Without a run control, null goes back to the caller.
    if (runControl)
        new AndroidDebugSupport(runConfig, runControl);
    return runControl;
}

AndroidDebugSupport::AndroidDebugSupport(
    AndroidRunConfiguration *runConfig, Debugger::DebuggerRunControl *runControl)
    : QObject(runControl)
    , m_runControl(runControl)
    , m_runner(new AndroidRunner(this, runConfig, true))
{
    Debugger::DebuggerEngine *engine = runControl->engine();
    if (engine)
        connect(
            engine, &Debugger::DebuggerEngine::requestRemoteSetup, m_runner, &AndroidRunner::start);
    connect(runControl, &Buildora::RunControl::finished, m_runner, &AndroidRunner::stop);
    // The connection is kept so that the handler can cut just this one.
    m_startedConnection = connect(m_runner, &AndroidRunner::remoteProcessStarted, this,
        &AndroidDebugSupport::handleRemoteProcessStarted);
    m_finishedConnection = connect(m_runner, &AndroidRunner::remoteProcessFinished, this,
        &AndroidDebugSupport::handleRemoteProcessFinished);
    connect(m_runner, &AndroidRunner::remoteErrorOutput, this,
        &AndroidDebugSupport::handleRemoteErrorOutput);
    connect(m_runner, &AndroidRunner::remoteOutput, this, &AndroidDebugSupport::handleRemoteOutput);
}

void AndroidDebugSupport::handleRemoteProcessStarted(int gdbServerPort, int qmlPort)
{
    disconnect(m_startedConnection);
    if (Debugger::DebuggerEngine *engine = m_runControl->engine())
        engine->notifyEngineRemoteSetupDone(gdbServerPort, qmlPort);
}

void AndroidDebugSupport::handleRemoteProcessFinished(const QString &errorMsg)
{
    // The reports come queued from a pool thread, two of them back to back on a stop: the
    // disconnect cannot recall one that is already queued.
    if (m_finishReported)
        return;
    m_finishReported = true;
    disconnect(m_finishedConnection);
    if (Debugger::DebuggerEngine *engine = m_runControl->engine())
        engine->notifyEngineRemoteSetupFailed(errorMsg);
}

void AndroidDebugSupport::showMessage(const QByteArray &output, int channel)
{
    if (!m_runControl)
        return;
    // The text ends at the first NUL byte: abc, NUL, xyz shows as abc, while output without one is
    // used whole.
    const int zero = output.indexOf('\0');
    const QString text = QString::fromUtf8(zero < 0 ? output : output.left(zero));
    if (Debugger::DebuggerEngine *engine = m_runControl->engine())
        engine->showMessage(text, channel, -1);
    else
        m_runControl->showMessage(text, channel);
}

void AndroidDebugSupport::handleRemoteOutput(const QByteArray &output)
{
    // Differs from the error handler below in nothing but the channel number.
    showMessage(output, 9);
}

void AndroidDebugSupport::handleRemoteErrorOutput(const QByteArray &output)
{
    showMessage(output, 10);
}

} // namespace Internal
} // namespace Android
