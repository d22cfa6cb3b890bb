#pragma once

#include <QApplication>

QT_BEGIN_NAMESPACE
class QSocketNotifier;
QT_END_NAMESPACE

// The application object; turns the desktop's requests to open a file (QFileOpenEvent) into a
// signal the core plugin is connected to, and the end of the session (SIGTERM, SIGHUP, SIGINT)
// into another.
class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int &argc, char **argv);
    ~Application() override;

    // From now on SIGTERM, SIGHUP and SIGINT no longer end the process at once but emit
    // terminationRequested() in the GUI thread. A signal that comes again while the first is
    // still being handled ends the process as before.
    bool watchTerminationSignals();

signals:
    void fileOpenRequest(const QString &fileName);
    void terminationRequested();

protected:
    bool event(QEvent *event) override;

private:
    void handleTerminationSignal();

    QSocketNotifier *m_signalNotifier = nullptr;
};
