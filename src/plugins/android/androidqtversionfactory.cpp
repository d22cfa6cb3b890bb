/*
 * Makes Android Qt versions in two ways: restore rebuilds one from saved data, and create examines
 * a qmake found on disk. Both return null when the input is not for Android.
 */
#include "androidqtversionfactory.h"

#include "androidconstants.h"
#include "androidqtversion.h"

#include <utils/qtcassert.h>
#include <versiona/profileevaluator.h>

#include <QFileInfo>

namespace Android {
namespace Internal {

AndroidQtVersionFactory::AndroidQtVersionFactory(QObject *parent)
    : QtVersionFactory(parent)
{
}

AndroidQtVersionFactory::~AndroidQtVersionFactory() = default;

bool AndroidQtVersionFactory::canRestore(const QString &type)
{
    return type == QLatin1String(Constants::ANDROIDQT);
}

Versiona::BaseQtVersion *AndroidQtVersionFactory::restore(
    const QString &type, const QVariantMap &data)
{
    // A foreign type ends here with null, before any object is made.
    QTC_ASSERT(canRestore(type), return nullptr);
    auto version = new AndroidQtVersion;
    // The new version is empty until this call loads the saved values into it.
    version->fromMap(data);
    return version;
}

int AndroidQtVersionFactory::priority() const
{
    return 90;
}

Versiona::BaseQtVersion *AndroidQtVersionFactory::create(const Utils::FileName &qmakePath,
    Versiona::ProFileEvaluator *evaluator, bool isAutoDetected, const QString &autoDetectionSource)
{
    const QFileInfo qmake = qmakePath.toFileInfo();
    if (!qmake.exists() || !qmake.isExecutable() || !qmake.isFile())
        return nullptr;
    // The null test has to stay in front, since the evaluator is used right after it. Without an
    // evaluator the qmake counts as not Android.
    if (!evaluator || !evaluator->values(QLatin1String("CONFIG")).contains(QLatin1String("android")))
        return nullptr;
    return new AndroidQtVersion(qmakePath, isAutoDetected, autoDetectionSource);
}

} // namespace Internal
} // namespace Android
