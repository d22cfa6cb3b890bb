#include "androidruncontrol.h"

#include "androidrunconfiguration.h"
#include "androidrunner.h"

namespace Android {
namespace Internal {

AndroidRunControl::AndroidRunControl(AndroidRunConfiguration *runConfig)
    : Buildora::RunControl(runConfig, Buildora::NormalRunMode)
    , m_runner(new AndroidRunner(this, runConfig, false))
{
}

AndroidRunControl::~AndroidRunControl()
{
    stop();
    // The runner waits for its jobs; nothing of it may reach this object meanwhile.
    m_runner->disconnect(this);
    delete m_runner;
}

void AndroidRunControl::start()
{
    m_running = true;
    emit started();
    m_runner->disconnect(this);
    connect(m_runner, &AndroidRunner::remoteErrorOutput, this,
        &AndroidRunControl::handleRemoteErrorOutput);
    connect(m_runner, &AndroidRunner::remoteOutput, this, &AndroidRunControl::handleRemoteOutput);
    connect(m_runner, &AndroidRunner::remoteProcessFinished, this,
        &AndroidRunControl::handleRemoteProcessFinished);
    appendMessage(tr("Starting remote process ..."), Utils::NormalMessageFormat);
    m_runner->start();
}

Buildora::RunControl::StopResult AndroidRunControl::stop()
{
    m_runner->stop();
    return StoppedSynchronously;
}

bool AndroidRunControl::isRunning() const
{
    return m_running;
}

QString AndroidRunControl::displayName() const
{
    return m_runner->packageName();
}

QIcon AndroidRunControl::icon() const
{
    return QIcon(QLatin1String(":/buildora/images/debugger_start_small.png"));
}

static QString decodeUtf8(const QByteArray &bytes)
{
    const int zero = bytes.indexOf('\0');
    return QString::fromUtf8(zero < 0 ? bytes : bytes.left(zero));
}

void AndroidRunControl::handleRemoteProcessFinished(const QString &error)
{
    // A stop job reports "died" and "killed" back to back from a pool thread: both calls are
    // queued before the first is handled, and the disconnect below cannot recall the second.
    if (!m_running)
        return;
    appendMessage(error, Utils::ErrorMessageFormat);
    m_runner->disconnect(this);
    m_running = false;
    emit finished();
}

void AndroidRunControl::handleRemoteOutput(const QByteArray &output)
{
    appendMessage(decodeUtf8(output), Utils::StdOutFormatSameLine);
}

void AndroidRunControl::handleRemoteErrorOutput(const QByteArray &output)
{
    appendMessage(decodeUtf8(output), Utils::StdErrFormatSameLine);
}

} // namespace Internal
} // namespace Android
