/*
 * Runs make as a build step. The config widget writes the typed arguments straight into the step,
 * fromMap() and toMap() carry them to and from the saved settings, and init() turns them into a
 * process description for the base class. init() has to succeed before the step can run, because
 * only there are command, arguments, directory and environment set.
 */
#include "makestep.h"

#include <buildora/buildconfiguration.h>
#include <buildora/buildstepconfigwidget.h>
#include <buildora/profileinformation.h>
#include <buildora/target.h>
#include <buildora/toolchain.h>

#include <QFormLayout>
#include <QLineEdit>
#include <QProcess>

namespace Makora {

// Settings are stored under this key, so changing it would lose the arguments users have already
// saved.
static const char userArgumentsKey[] = "Makora.MakeStep.MakeArguments";

namespace {

class MakeStepConfigWidget : public Buildora::BuildStepConfigWidget
{
public:
    explicit MakeStepConfigWidget(MakeStep *step)
        : m_step(step)
    {
        auto layout = new QFormLayout(this);
        auto arguments = new QLineEdit(step->userArguments());
        layout->addRow(MakeStep::tr("Make arguments:"), arguments);
        // textEdited fires for typing only, not for text set by code. The step is updated before
        // the signal goes out because summaryText() reads the arguments back from the step.
        connect(arguments, &QLineEdit::textEdited, this, [this](const QString &text) {
            m_step->setUserArguments(text);
            emit updateSummary();
        });
    }
    QString summaryText() const override
    {
        return MakeStep::tr("<b>Make:</b> make %1").arg(m_step->userArguments());
    }
    QString displayName() const override { return MakeStep::tr("Make"); }

private:
    MakeStep *m_step;
};

} // namespace

MakeStep::MakeStep(Buildora::BuildStepList *parent, Core::Id id)
    : AbstractProcessStep(parent, id)
{
    setDisplayName(tr("Make"));
}

// Copies a step: the base class copies its own part, and the arguments are the only state added
// here.
MakeStep::MakeStep(Buildora::BuildStepList *parent, MakeStep *source)
    : AbstractProcessStep(parent, source)
    , m_userArguments(source->m_userArguments)
{
}

MakeStep::~MakeStep() = default;

bool MakeStep::init()
{
    // A step without its own build configuration falls back to the active one of its target.
    Buildora::BuildConfiguration *bc = buildConfiguration();
    if (!bc && target())
        bc = target()->activeBuildConfiguration();
    if (!bc) {
        emit addOutput(tr("There is no build configuration to run make in."), ErrorMessageOutput);
        return false;
    }
    Buildora::ToolChain *toolChain
        = Buildora::ToolChainProfileInformation::toolChain(bc->target()->profile());
    if (!toolChain) {
        emit addOutput(tr("The profile has no tool chain to build with."), ErrorMessageOutput);
        return false;
    }
    const Utils::Environment environment = bc->environment();
    const QString make = toolChain->makeCommand();
    // The search uses the PATH of the build environment, which may differ from that of the running
    // program.
    const QString resolved = environment.searchInPath(make);
    if (resolved.isEmpty()) {
        emit addOutput(tr("Cannot find the make program \"%1\".").arg(make), ErrorMessageOutput);
        return false;
    }
    setCommand(resolved);
    // Quotes group words and are then dropped: -j4 "A=b c" becomes the two arguments -j4 and A=b
    // c. An empty text gives no arguments.
    setArguments(QProcess::splitCommand(m_userArguments));
    setWorkingDirectory(bc->buildDirectory());
    setEnvironment(environment);
    return true;
}

Buildora::BuildStepConfigWidget *MakeStep::createConfigWidget()
{
    return new MakeStepConfigWidget(this);
}

bool MakeStep::fromMap(const QVariantMap &map)
{
    // A map without the key yields an empty string, which means plain make.
    m_userArguments = map.value(QLatin1String(userArgumentsKey)).toString();
    return AbstractProcessStep::fromMap(map);
}

QVariantMap MakeStep::toMap() const
{
    QVariantMap map = AbstractProcessStep::toMap();
    map.insert(QLatin1String(userArgumentsKey), m_userArguments);
    return map;
}

} // namespace Makora
