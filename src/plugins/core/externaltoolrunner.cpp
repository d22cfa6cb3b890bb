/*
 * Runs a tool's process from start to clean-up, driven by the process's signals. The constructor
 * resolves the executable and texts, saves the current document if the tool modifies it, and
 * starts the process; started() then feeds the input, the two read slots pass output to the
 * message pane or collect it, and finished() or error() schedules the deletion. At shut-down
 * requestEnd() and then endBefore() take the place of those last two. A file change announced in
 * startTool() has to be withdrawn whichever way the run ends.
 */
#include "externaltoolrunner.h"

#include "documentmanager.h"
#include "editormanager/editormanager.h"
#include "editormanager/ieditor.h"
#include "externaltool.h"
#include "externaltoolmanager.h"
#include "icore.h"
#include "idocument.h"
#include "messagemanager.h"
#include "variablemanager.h"

#include <utils/abstractmacroexpander.h>
#include <utils/environment.h>
#include <utils/zelprocess.h>

#include <QDir>
#include <QThread>

namespace Core {
namespace Internal {

namespace {

// How long the shut-down waits for a process to report its start, and for a killed one to go.
const int kStartWaitMs = 1000;
const int kKillWaitMs = 1000;
// How often the shut-down looks whether a tool's workers are gone.
const int kGroupPollMs = 20;

} // namespace

// The copy is needed because the manager may delete its tool while the process still runs. The
// executable is searched before the constructor returns, so hasError() can be asked right away.
ExternalToolRunner::ExternalToolRunner(const ExternalTool *tool)
    : m_tool(new ExternalTool(*tool))
    , m_outputCodec(QTextCodec::codecForLocale())
{
    startTool();
}

ExternalToolRunner::~ExternalToolRunner()
{
    delete m_tool;
}

bool ExternalToolRunner::resolveExecutable()
{
    if (!m_tool)
        return false;
    m_resolvedExecutable.clear();
    m_resolvedArguments.clear();
    m_resolvedWorkingDirectory.clear();

    Utils::AbstractMacroExpander *expander
        = VariableManager::instance() ? VariableManager::instance()->macroExpander() : nullptr;
    const Utils::Environment environment = Utils::Environment::systemEnvironment();
    QStringList expandedExecutables;
    // The first candidate found in the path wins. With two names of which only the second exists,
    // the first search comes back empty, the second fills m_resolvedExecutable and the loop stops.
    for (const QString &executable : m_tool->executables()) {
        const QString expanded = expander ? Utils::expandMacros(executable, expander) : executable;
        expandedExecutables.append(expanded);
        m_resolvedExecutable = environment.searchInPath(expanded);
        if (!m_resolvedExecutable.isEmpty())
            break;
    }
    if (m_resolvedExecutable.isEmpty()) {
        m_hasError = true;
        for (int i = 0; i < expandedExecutables.size(); ++i) {
            m_errorString += tr("Could not find executable for '%1' (expanded '%2')\n")
                                 .arg(m_tool->executables().at(i), expandedExecutables.at(i));
        }
        if (!m_errorString.isEmpty())
            m_errorString.chop(1);
        return false;
    }
    m_resolvedArguments = m_tool->arguments();
    m_resolvedInput = m_tool->input();
    m_resolvedWorkingDirectory = m_tool->workingDirectory();
    if (expander) {
        Utils::ZelProcess::expandMacros(&m_resolvedArguments, expander);
        Utils::expandMacros(&m_resolvedInput, expander);
        Utils::expandMacros(&m_resolvedWorkingDirectory, expander);
    }
    return true;
}

void ExternalToolRunner::startTool()
{
    if (!resolveExecutable()) {
        // Not deleted at once: this still runs inside the constructor, and the caller reads the
        // error afterwards.
        deleteLater();
        return;
    }
    if (m_tool->modifiesDocument()) {
        if (IEditor *editor = EditorManager::currentEditor()) {
            if (IDocument *document = editor->document()) {
                m_expectedFileName = document->fileName();
                bool cancelled = false;
                // Unsaved edits have to be on disk before the tool works on the file. The change
                // is announced only after the save went through, so a cancelled one leaves nothing
                // to withdraw.
                DocumentManager::saveModifiedDocuments(
                    QList<IDocument *>() << document, &cancelled);
                if (cancelled) {
                    deleteLater();
                    return;
                }
                DocumentManager::expectFileChange(m_expectedFileName);
            }
        }
    }
    m_process = new Utils::ZelProcess(this);
    // A script's workers, a build's compilers: at shut-down they end with the tool.
    m_process->setOwnProcessGroup(true);
    connect(m_process, &QProcess::started, this, &ExternalToolRunner::started);
    connect(m_process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
        &ExternalToolRunner::finished);
    connect(m_process, &QProcess::errorOccurred, this, &ExternalToolRunner::error);
    connect(m_process, &QProcess::readyReadStandardOutput, this,
        &ExternalToolRunner::readStandardOutput);
    connect(
        m_process, &QProcess::readyReadStandardError, this, &ExternalToolRunner::readStandardError);
    // An ignored stream is not read at all; sending it nowhere keeps it from piling up unread.
    if (m_tool->outputMode() == ExternalTool::Ignore)
        m_process->setStandardOutputFile(QProcess::nullDevice());
    if (m_tool->errorMode() == ExternalTool::Ignore)
        m_process->setStandardErrorFile(QProcess::nullDevice());
    if (!m_resolvedWorkingDirectory.isEmpty())
        m_process->setWorkingDirectory(m_resolvedWorkingDirectory);
    m_process->setCommand(m_resolvedExecutable, m_resolvedArguments);
    if (MessageManager *messages = MessageManager::instance()) {
        messages->printToOutputPane(
            tr("Starting external tool '%1' %2")
                .arg(QDir::toNativeSeparators(m_resolvedExecutable), m_resolvedArguments),
            false);
    }
    m_process->start();
}

// The channel is closed even without input, so a tool that reads its input sees the end of it
// instead of waiting. Qt closes it only after the pending data is written.
void ExternalToolRunner::started()
{
    if (!m_resolvedInput.isEmpty())
        m_process->write(m_resolvedInput.toLocal8Bit());
    m_process->closeWriteChannel();
}

void ExternalToolRunner::requestEnd()
{
    if (!m_process)
        return;
    // Waiting below can deliver signals; without this, finished() or error() would run during the
    // shut-down and schedule a second deletion.
    disconnect(m_process, nullptr, this, nullptr);
    // A process being started cannot take a signal yet.
    if (m_process->state() == QProcess::Starting)
        m_process->waitForStarted(kStartWaitMs);
    if (m_process->state() == QProcess::Running)
        m_process->terminateGroup();
}

void ExternalToolRunner::endBefore(const QDeadlineTimer &grace)
{
    if (m_process) {
        // Earlier tools may have used up part of the grace: after 600 of 2000 ms, up to 1400 are
        // left here. The lower bound matters because a wait of -1 has no limit in
        // waitForFinished().
        if (m_process->state() != QProcess::NotRunning)
            m_process->waitForFinished(int(qMax<qint64>(0, grace.remainingTime())));
        // The tool's workers share the grace; the tool may have ended before them.
        while (m_process->isGroupAlive() && !grace.hasExpired())
            QThread::msleep(kGroupPollMs);
        if (m_process->isGroupAlive()) {
            m_process->killGroup();
            // Lets QProcess notice the end of the killed process; the limit keeps one that does
            // not go from holding up the shut-down.
            if (m_process->state() != QProcess::NotRunning)
                m_process->waitForFinished(kKillWaitMs);
        }
    }
    withdrawExpectedChange();
}

void ExternalToolRunner::withdrawExpectedChange()
{
    if (m_tool->modifiesDocument())
        DocumentManager::unexpectFileChange(m_expectedFileName);
}

void ExternalToolRunner::finished(int exitCode, QProcess::ExitStatus status)
{
    // Output of a failed run must not replace the user's selection, so after a crash or a non-zero
    // exit code the collected text stays unused.
    if (status == QProcess::NormalExit && exitCode == 0
        && (m_tool->outputMode() == ExternalTool::ReplaceSelection
            || m_tool->errorMode() == ExternalTool::ReplaceSelection)) {
        if (ExternalToolManager *manager = ExternalToolManager::instance())
            emit manager->replaceSelectionRequested(m_processOutput);
    }
    withdrawExpectedChange();
    if (MessageManager *messages = MessageManager::instance()) {
        messages->printToOutputPane(
            tr("'%1' finished").arg(QDir::toNativeSeparators(m_resolvedExecutable)), false);
    }
    // The process is a child of this object and is just emitting the signal, so a direct delete
    // would destroy it in mid-call.
    deleteLater();
}

void ExternalToolRunner::error(QProcess::ProcessError error)
{
    // Only a failed start and a crash end the tool. A write error means that the tool closed
    // its input before reading all of it (head, grep -q): it runs on, and its end comes as
    // usual.
    if (error != QProcess::FailedToStart && error != QProcess::Crashed
        && m_process->state() != QProcess::NotRunning) {
        if (error == QProcess::WriteError)
            m_process->closeWriteChannel();
        return;
    }
    // A failed start brings no finished(), so the clean-up has to happen here. A crash brings
    // both; calling deleteLater() twice is harmless.
    withdrawExpectedChange();
    // Without this line a tool that never started would leave only its "Starting" line.
    if (error == QProcess::FailedToStart) {
        if (MessageManager *messages = MessageManager::instance()) {
            messages->printToOutputPane(
                tr("Could not start the external tool '%1' (%2): %3")
                    .arg(m_tool->displayName(), QDir::toNativeSeparators(m_resolvedExecutable),
                        m_process->errorString()),
                true);
        }
    }
    deleteLater();
}

void ExternalToolRunner::readStandardOutput()
{
    if (m_tool->outputMode() == ExternalTool::Ignore)
        return;
    const QByteArray data = m_process->readAllStandardOutput();
    // The converter state carries a character split between two reads: if a UTF-8 chunk ends after
    // the first byte of a two-byte character, that byte waits in the state and the next chunk
    // completes it.
    const QString output
        = m_outputCodec->toUnicode(data.constData(), data.size(), &m_outputCodecState);
    if (m_tool->outputMode() == ExternalTool::ShowInPane) {
        if (MessageManager *messages = MessageManager::instance())
            messages->printToOutputPane(output, true);
    } else if (m_tool->outputMode() == ExternalTool::ReplaceSelection) {
        m_processOutput.append(output);
    }
}

void ExternalToolRunner::readStandardError()
{
    if (m_tool->errorMode() == ExternalTool::Ignore)
        return;
    const QByteArray data = m_process->readAllStandardError();
    // Uses a state of its own, because the two streams arrive interleaved and half a character of
    // one must not meet bytes of the other.
    const QString output
        = m_outputCodec->toUnicode(data.constData(), data.size(), &m_errorCodecState);
    if (m_tool->errorMode() == ExternalTool::ShowInPane) {
        if (MessageManager *messages = MessageManager::instance())
            messages->printToOutputPane(output, true);
    } else if (m_tool->errorMode() == ExternalTool::ReplaceSelection) {
        // Shares the buffer with standard output: if both streams are set to replace the
        // selection, their text is joined in the order it was read.
        m_processOutput.append(output);
    }
}

} // namespace Internal
} // namespace Core
