/*
 * Turns an Android run configuration into the run control for the chosen mode: AndroidRunControl
 * for a normal run, the debugger's run control otherwise. Configurations of other types are
 * refused by both canRun() and create().
 */
#include "androidruncontrolfactory.h"

#include "androiddebugsupport.h"
#include "androidrunconfiguration.h"
#include "androidruncontrol.h"

#include <QCoreApplication>

namespace Android {
namespace Internal {

AndroidRunControlFactory::AndroidRunControlFactory(QObject *parent)
    : Buildora::IRunControlFactory(parent)
{
}

bool AndroidRunControlFactory::canRun(
    Buildora::RunConfiguration *runConfiguration, Buildora::RunMode mode) const
{
    if (mode != Buildora::NormalRunMode && mode != Buildora::DebugRunMode)
        return false;
    // The cast gives null for a null or foreign configuration, which becomes false.
    return qobject_cast<AndroidRunConfiguration *>(runConfiguration);
}

Buildora::RunControl *AndroidRunControlFactory::create(
    Buildora::RunConfiguration *runConfiguration, Buildora::RunMode mode, QString *errorMessage)
{
    auto *android = qobject_cast<AndroidRunConfiguration *>(runConfiguration);
    if (!android)
        return nullptr;
    // The mode is not checked again: whatever is not a normal run goes to the debugger, so callers
    // ask canRun() first.
    if (mode == Buildora::NormalRunMode)
        return new AndroidRunControl(android);
    Q_UNUSED(errorMessage)
    return AndroidDebugSupport::createDebugRunControl(android);
}

QString AndroidRunControlFactory::displayName() const
{
    return QCoreApplication::translate(
        "Android::Internal::AndroidRunControlFactory", "Run on Android device/emulator");
}

} // namespace Internal
} // namespace Android
