#pragma once

#include <QFuture>
#include <QMutex>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <atomic>

namespace Android {
namespace Internal {

class AndroidRunConfiguration;

// Drives one application on one device through adb: kills an old instance, forwards the
// debugging ports, starts the activity, follows the application's process once a second and
// passes on its log lines; stop() kills it again. Start and stop jobs run on the global thread
// pool; the runner waits for them before it goes away.
class AndroidRunner : public QThread
{
    Q_OBJECT

public:
    AndroidRunner(QObject *parent, AndroidRunConfiguration *runConfig, bool debugging);
    ~AndroidRunner() override;

    QString packageName() const { return m_packageName; }

    // The id of the first line of a process list that, trimmed, ends with the name and holds a
    // number after its first blank; -1 when no line does.
    static qint64 findProcessId(const QList<QByteArray> &lines, const QByteArray &name);
    // Takes the complete lines out of the log buffer and returns those of the process, each
    // with one line end; an unfinished last line stays in the buffer.
    static QList<QByteArray> takeProcessLogLines(QByteArray *buffer, qint64 processId);

public slots:
    void start();
    void stop();
    void killPID();
    void checkPID();
    void logcatReadStandardError();
    void logcatReadStandardOutput();
    void startLogcat();
    void asyncStart();
    void asyncStop();

signals:
    void remoteProcessStarted(int gdbServerPort = -1, int qmlPort = -1);
    void remoteProcessFinished(const QString &errString = QString());
    void remoteOutput(const QByteArray &output);
    void remoteErrorOutput(const QByteArray &output);

private:
    QString adb() const;
    QStringList deviceArguments() const;
    void kill(qint64 pid);
    void waitForJobs();

    QProcess m_adbLogcatProcess;
    QByteArray m_logcat;
    QString m_intentName;
    QString m_packageName;
    QString m_deviceSerial;
    std::atomic<qint64> m_processPID { -1 };
    std::atomic<qint64> m_gdbserverPID { -1 };
    QTimer m_checkPIDTimer;
    bool m_useCppDebugger = false;
    bool m_useQmlDebugger = false;
    QString m_remoteChannel;
    int m_qmlPort = 0;
    bool m_useLocalQtLibs = false;
    QString m_localLibs;
    QString m_localJars;
    bool m_hasDeployStep = false;
    QMutex m_mutex;
    // Set by stop(), cleared by start(): a start job that sees it ends without going on.
    std::atomic<bool> m_stopRequested { false };
    QList<QFuture<void>> m_jobs; // GUI thread only
};

} // namespace Internal
} // namespace Android
