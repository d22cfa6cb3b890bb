#pragma once

#include "buildora_global.h"
#include "task.h"

#include <core/id.h>

#include <QFutureInterface>
#include <QObject>
#include <QVariantMap>

namespace Buildora {

class BuildConfiguration;
class BuildStepConfigWidget;
class BuildStepList;
class Target;

// One step of a build, clean or deployment. init() runs on the GUI thread and copies into the
// step everything run() needs; run() then executes on the build manager's worker thread and
// reports one bool. The step must not touch the project or its settings from run().
class BUILDORA_EXPORT BuildStep : public QObject
{
    Q_OBJECT

public:
    enum OutputFormat {
        NormalOutput = 0, // a tool's standard output
        ErrorOutput = 1,
        MessageOutput = 2, // progress
        ErrorMessageOutput = 3
    };
    enum OutputNewlineSetting { DoAppendNewline, DontAppendNewline };

    ~BuildStep() override;

    Core::Id id() const { return m_id; }
    QString displayName() const { return m_displayName; }
    void setDisplayName(const QString &name) { m_displayName = name; }

    BuildStepList *stepList() const;
    Target *target() const;
    // The build configuration the step list belongs to, or null (a deployment step).
    BuildConfiguration *buildConfiguration() const;

    virtual bool init() = 0;
    virtual void run(QFutureInterface<bool> &fi) = 0;
    virtual BuildStepConfigWidget *createConfigWidget() = 0;

    // false stops the restore.
    virtual bool fromMap(const QVariantMap &map);
    virtual QVariantMap toMap() const;

signals:
    // May be emitted from either thread.
    void addOutput(const QString &text, Buildora::BuildStep::OutputFormat format,
        Buildora::BuildStep::OutputNewlineSetting newline = DoAppendNewline);
    void addTask(const Buildora::Task &task);

protected:
    BuildStep(BuildStepList *parent, Core::Id id);
    BuildStep(BuildStepList *parent, BuildStep *source);

private:
    Core::Id m_id;
    QString m_displayName;
};

} // namespace Buildora

Q_DECLARE_METATYPE(Buildora::BuildStep::OutputFormat)
Q_DECLARE_METATYPE(Buildora::BuildStep::OutputNewlineSetting)
