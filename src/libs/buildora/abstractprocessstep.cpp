#include "abstractprocessstep.h"

#include <QDir>
#include <QProcess>

namespace Buildora {

AbstractProcessStep::AbstractProcessStep(BuildStepList *parent, Core::Id id)
    : BuildStep(parent, id)
{
}

AbstractProcessStep::AbstractProcessStep(BuildStepList *parent, BuildStep *source)
    : BuildStep(parent, source)
{
}

void AbstractProcessStep::stdOutput(const QString &line)
{
    emit addOutput(line, NormalOutput);
}

void AbstractProcessStep::stdError(const QString &line)
{
    emit addOutput(line, ErrorOutput);
}

void AbstractProcessStep::run(QFutureInterface<bool> &fi)
{
    const QString program = QDir::toNativeSeparators(m_command);
    emit addOutput(tr("Starting: \"%1\" %2").arg(program, m_arguments.join(QLatin1Char(' '))),
        MessageOutput);

    QProcess process;
    process.setWorkingDirectory(m_workingDirectory);
    process.setProcessEnvironment(m_environment.toProcessEnvironment());
    process.start(m_command, m_arguments);
    if (!process.waitForStarted(30000)) {
        emit addOutput(tr("Could not start process \"%1\" %2: %3")
                           .arg(program, m_arguments.join(QLatin1Char(' ')), process.errorString()),
            ErrorMessageOutput);
        fi.reportResult(false);
        return;
    }

    QByteArray pendingOut;
    QByteArray pendingErr;
    const auto drain = [this, &process, &pendingOut, &pendingErr](bool flush) {
        pendingOut += process.readAllStandardOutput();
        pendingErr += process.readAllStandardError();
        for (QByteArray *pending : { &pendingOut, &pendingErr }) {
            int newline;
            while ((newline = pending->indexOf('\n')) >= 0) {
                const QString line = QString::fromLocal8Bit(pending->left(newline)).trimmed();
                pending->remove(0, newline + 1);
                pending == &pendingOut ? stdOutput(line) : stdError(line);
            }
            if (flush && !pending->isEmpty()) {
                const QString line = QString::fromLocal8Bit(*pending).trimmed();
                pending->clear();
                pending == &pendingOut ? stdOutput(line) : stdError(line);
            }
        }
    };
    while (!process.waitForFinished(100)) {
        drain(false);
        if (process.state() == QProcess::NotRunning)
            break;
        if (fi.isCanceled()) {
            process.kill();
            process.waitForFinished();
            break;
        }
    }
    drain(true);

    const bool ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0
        && !fi.isCanceled();
    if (process.exitStatus() != QProcess::NormalExit)
        emit addOutput(tr("The process \"%1\" crashed.").arg(program), ErrorMessageOutput);
    else if (process.exitCode() != 0)
        emit addOutput(tr("The process \"%1\" exited with code %2.")
                           .arg(program).arg(process.exitCode()),
            ErrorMessageOutput);
    else
        emit addOutput(tr("The process \"%1\" exited normally.").arg(program), MessageOutput);
    fi.reportResult(ok);
}

} // namespace Buildora
