#pragma once

#include "buildora_global.h"

#include <utils/outputformat.h>

#include <QIcon>
#include <QMetaType>
#include <QObject>
#include <QPointer>

namespace Buildora {

class RunConfiguration;

enum RunMode { NoRunMode = 0, NormalRunMode = 1, DebugRunMode = 2 };

// One run of an application, started from a run configuration. The run configuration is not
// owned and may go away while the run goes on.
class BUILDORA_EXPORT RunControl : public QObject
{
    Q_OBJECT

public:
    enum StopResult { StoppedSynchronously = 0, AsynchronousStop = 1 };

    RunControl(RunConfiguration *runConfiguration, RunMode mode);
    ~RunControl() override;

    virtual void start() = 0;
    // Whether the user may be asked before stopping; the base allows stopping without asking.
    virtual bool promptToStop(bool *optionalPrompt = nullptr) const;
    virtual StopResult stop() = 0;
    virtual bool isRunning() const = 0;
    virtual QString displayName() const;
    virtual QIcon icon() const = 0;

    // Null once the run configuration is gone.
    RunConfiguration *runConfiguration() const;
    RunMode runMode() const { return m_runMode; }

    // Hands a line to whoever shows the run's output.
    void appendMessage(const QString &message, Utils::OutputFormat format);

signals:
    void messageAppended(Buildora::RunControl *runControl, const QString &message,
        Utils::OutputFormat format);
    void started();
    void finished();

private:
    QPointer<RunConfiguration> m_runConfiguration;
    RunMode m_runMode;
    QString m_displayName;
};

} // namespace Buildora

Q_DECLARE_METATYPE(Utils::OutputFormat)
