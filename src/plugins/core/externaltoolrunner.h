#pragma once

#include "core_global.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QProcess>
#include <QTextCodec>

namespace Utils {
class ZelProcess;
}

namespace Core {
namespace Internal {

class ExternalTool;

// Runs one external tool once, on a private copy of it, and deletes itself when done.
class CORE_EXPORT ExternalToolRunner : public QObject
{
    Q_OBJECT

public:
    explicit ExternalToolRunner(const ExternalTool *tool);
    ~ExternalToolRunner() override;

    bool hasError() const { return m_hasError; }
    QString errorString() const { return m_errorString; }

    // The shut-down of a tool that may still run, in two steps so that several tools share one
    // grace: first asked to end, then killed when the grace is over. Both reach the tool's
    // process group: the tool and every process it started that did not leave the group. Either
    // way the change it announced is withdrawn, and the runner hears nothing more from its
    // process; the caller deletes it afterwards.
    void requestEnd();
    void endBefore(const QDeadlineTimer &grace);

private slots:
    void started();
    void finished(int exitCode, QProcess::ExitStatus status);
    void error(QProcess::ProcessError error);
    void readStandardOutput();
    void readStandardError();

private:
    bool resolveExecutable();
    void startTool();
    void withdrawExpectedChange();

    ExternalTool *m_tool;
    QString m_resolvedExecutable;
    QString m_resolvedArguments;
    QString m_resolvedInput;
    QString m_resolvedWorkingDirectory;
    Utils::ZelProcess *m_process = nullptr;
    QTextCodec *m_outputCodec;
    QTextCodec::ConverterState m_outputCodecState;
    QTextCodec::ConverterState m_errorCodecState;
    QString m_processOutput;
    QString m_expectedFileName;
    bool m_hasError = false;
    QString m_errorString;
};

} // namespace Internal
} // namespace Core
