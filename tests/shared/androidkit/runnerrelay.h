#pragma once

#include <QObject>
#include <QString>

namespace TestKit {

// The Android runner reports from its pool jobs. A spy connected to it directly would record a
// signal in the job's thread, perhaps before the test began to wait for it; the relay hands
// each report to the test's thread first.
class RunnerRelay : public QObject
{
    Q_OBJECT

public:
    // runner is an Android::Internal::AndroidRunner; the kit itself does not link the plugin.
    explicit RunnerRelay(QObject *runner);

signals:
    void started(int gdbServerPort, int qmlPort);
    void finished(const QString &errString);
};

} // namespace TestKit
