#pragma once

#include <QObject>

namespace Debugger {
class DebuggerRunControl;
}

namespace Buildora {
class RunControl;
}

namespace Android {
namespace Internal {

class AndroidRunConfiguration;
class AndroidRunner;

// Ties a debugger run control to a runner: the debugger's remote set-up starts the
// application, the runner's start or failure is reported back once, and the application's
// log becomes debugger messages. Lives as long as the debugger's run control.
class AndroidDebugSupport : public QObject
{
    Q_OBJECT

public:
    AndroidDebugSupport(
        AndroidRunConfiguration *runConfig, Debugger::DebuggerRunControl *runControl);

    static Buildora::RunControl *createDebugRunControl(AndroidRunConfiguration *runConfig);

private slots:
    void handleRemoteProcessStarted(int gdbServerPort = -1, int qmlPort = -1);
    void handleRemoteProcessFinished(const QString &errorMsg);
    void handleRemoteOutput(const QByteArray &output);
    void handleRemoteErrorOutput(const QByteArray &output);

private:
    void showMessage(const QByteArray &output, int channel);

    Debugger::DebuggerRunControl *m_runControl;
    AndroidRunner *m_runner;
    QMetaObject::Connection m_startedConnection;
    QMetaObject::Connection m_finishedConnection;
    bool m_finishReported = false;
};

} // namespace Internal
} // namespace Android
