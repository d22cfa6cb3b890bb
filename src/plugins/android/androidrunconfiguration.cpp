/*
 * Keeps the target name of one sub-project and answers what running it on a device takes: the
 * debugging channel, the deploy step and the GDB helper library. The last two are looked up
 * through the target at each call, so a changed deploy configuration or profile shows at the next
 * call. AndroidRunner reads the channel and the deploy step once, in its constructor.
 */
#include "androidrunconfiguration.h"

#include "androiddeploystep.h"

#include <buildora/buildsteplist.h>
#include <buildora/deployconfiguration.h>
#include <buildora/target.h>

#include <versiona/baseqtversion.h>
#include <versiona/qtoutputformatter.h>
#include <versiona/qtprofileinformation.h>

#include <QCoreApplication>

namespace Android {
namespace Internal {

static QString defaultDisplayName()
{
    return QCoreApplication::translate(
        "Android::Internal::AndroidRunConfiguration", "Run on Android device");
}

AndroidRunConfiguration::AndroidRunConfiguration(
    Buildora::Target *parent, Core::Id id, const QString &targetName)
    : Buildora::RunConfiguration(parent, id)
    , m_targetName(targetName)
{
    setDisplayName(defaultDisplayName());
}

AndroidRunConfiguration::AndroidRunConfiguration(
    Buildora::Target *parent, AndroidRunConfiguration *source)
    : Buildora::RunConfiguration(parent, source)
    , m_targetName(source->m_targetName)
{
    setDisplayName(defaultDisplayName());
}

QWidget *AndroidRunConfiguration::createConfigurationWidget()
{
    return nullptr;
}

Utils::OutputFormatter *AndroidRunConfiguration::makeOutputFormatter() const
{
    return new Versiona::QtOutputFormatter(target()->project());
}

QString AndroidRunConfiguration::remoteChannel() const
{
    // The leading colon belongs to the value: AndroidRunner puts "tcp" straight before it, which
    // gives "tcp:5039".
    return QLatin1String(":5039");
}

AndroidDeployStep *AndroidRunConfiguration::deployStep() const
{
    Buildora::DeployConfiguration *configuration
        = target() ? target()->activeDeployConfiguration() : nullptr;
    Buildora::BuildStepList *list = configuration ? configuration->stepList() : nullptr;
    if (!list)
        return nullptr;
    const QList<Buildora::BuildStep *> steps = list->steps();
    // Searched from the end so that the last match wins: with Android deploy steps at 1 and 3, the
    // one at 3 is returned.
    for (int i = steps.size() - 1; i >= 0; --i) {
        if (auto *step = qobject_cast<AndroidDeployStep *>(steps.at(i)))
            return step;
    }
    return nullptr;
}

QString AndroidRunConfiguration::debuggingHelperLibrary() const
{
    const Versiona::BaseQtVersion *version
        = Versiona::QtProfileInformation::qtVersion(target()->profile());
    return version ? version->gdbDebuggingHelperLibrary() : QString();
}

} // namespace Internal
} // namespace Android
