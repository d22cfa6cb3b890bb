#pragma once

#include <buildora/runcontrol.h>

namespace Android {
namespace Internal {

class AndroidRunConfiguration;
class AndroidRunner;

// Runs an application on the device and shows its log output until the runner reports its end.
class AndroidRunControl : public Buildora::RunControl
{
    Q_OBJECT

public:
    explicit AndroidRunControl(AndroidRunConfiguration *runConfig);
    ~AndroidRunControl() override;

    void start() override;
    StopResult stop() override;
    bool isRunning() const override;
    QString displayName() const override;
    QIcon icon() const override;

private slots:
    void handleRemoteProcessFinished(const QString &error);
    void handleRemoteOutput(const QByteArray &output);
    void handleRemoteErrorOutput(const QByteArray &output);

private:
    AndroidRunner *m_runner;
    bool m_running = false;
};

} // namespace Internal
} // namespace Android
