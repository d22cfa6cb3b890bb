#pragma once

#include "buildstep.h"

#include <utils/environment.h>

#include <QStringList>

namespace Buildora {

// A step that runs one outside program: init() of the subclass sets the command, arguments,
// working directory and environment; run() starts the program on the worker thread, passes on
// its output line by line and succeeds when it ends normally with exit code 0.
class BUILDORA_EXPORT AbstractProcessStep : public BuildStep
{
    Q_OBJECT

public:
    void run(QFutureInterface<bool> &fi) override;

    QString command() const { return m_command; }
    QStringList arguments() const { return m_arguments; }
    QString workingDirectory() const { return m_workingDirectory; }
    Utils::Environment environment() const { return m_environment; }

protected:
    AbstractProcessStep(BuildStepList *parent, Core::Id id);
    AbstractProcessStep(BuildStepList *parent, BuildStep *source);

    void setCommand(const QString &command) { m_command = command; }
    void setArguments(const QStringList &arguments) { m_arguments = arguments; }
    void setWorkingDirectory(const QString &directory) { m_workingDirectory = directory; }
    void setEnvironment(const Utils::Environment &environment) { m_environment = environment; }

    virtual void stdOutput(const QString &line);
    virtual void stdError(const QString &line);

private:
    QString m_command;
    QStringList m_arguments;
    QString m_workingDirectory;
    Utils::Environment m_environment;
};

} // namespace Buildora
