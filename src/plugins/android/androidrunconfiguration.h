#pragma once

#include <buildora/runconfiguration.h>

namespace Android {
namespace Internal {

class AndroidDeployStep;

// Runs one sub-project's application on an Android device. It keeps no settings of its own:
// the run control, the runner and the debugger support read what they need from it.
class AndroidRunConfiguration : public Buildora::RunConfiguration
{
    Q_OBJECT

public:
    AndroidRunConfiguration(Buildora::Target *parent, Core::Id id, const QString &targetName);
    AndroidRunConfiguration(Buildora::Target *parent, AndroidRunConfiguration *source);

    QWidget *createConfigurationWidget() override;
    Utils::OutputFormatter *makeOutputFormatter() const override;

    QString targetName() const { return m_targetName; }
    // The host side of the C++ debugging connection.
    QString remoteChannel() const;
    // The last Android deploy step of the target's active deploy configuration, or null.
    AndroidDeployStep *deployStep() const;
    // The GDB debugging helper library of the profile's Qt version; empty without one.
    QString debuggingHelperLibrary() const;

private:
    QString m_targetName;
};

} // namespace Internal
} // namespace Android
