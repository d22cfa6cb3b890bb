#pragma once

#include <QFuture>
#include <QMutex>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <mutex>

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
    // The word as one single-quoted word of the device's shell: adb joins the words after
    // "shell" into one command line for the device's sh.
    static QString shellQuoted(const QString &word);
    // Whether a name read from the manifest has the syntax of a Java package ("org.example") or
    // of a class name, absolute or relative to the package (".Main", "org.example.Main$Inner").
    static bool isValidPackageName(const QString &name);
    static bool isValidClassName(const QString &name);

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
    // "-s" SERIAL "shell", then each word quoted for the device's shell.
    QStringList shellArguments(const QStringList &words) const;
    // Why the names from the manifest cannot be handed to the device, or empty when they can.
    QString invalidNamesMessage() const;
    void kill(qint64 pid);
    // Hands the job to the global thread pool; waitForJobs() waits for every job handed over.
    void startJob(void (AndroidRunner::*job)());
    void runJob(void (AndroidRunner::*job)());
    void waitForJobs();

    QProcess m_adbLogcatProcess;
    QByteArray m_logcat;
    // Read once in the constructor and never written again: the jobs read them unlocked.
    QString m_intentName;
    QString m_packageName;
    QString m_activityName;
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
    std::mutex m_jobCountMutex;
    std::condition_variable m_jobsDone;
    int m_runningJobs = 0; // guarded by m_jobCountMutex
};

} // namespace Internal
} // namespace Android
