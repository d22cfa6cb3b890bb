#include "androidmanager.h"

#include "androidconfigurations.h"

#include <buildora/project.h>
#include <buildora/target.h>

#include <QFile>

namespace Android {
namespace Internal {

Utils::FileName AndroidManager::androidDirectory(const Buildora::Target *target)
{
    if (!target || !target->project())
        return Utils::FileName();
    return Utils::FileName::fromString(target->project()->projectDirectory())
        .appendPath(QLatin1String("android"));
}

QString AndroidManager::targetSDK(const Buildora::Target *target)
{
    const QString fallback
        = AndroidConfigurations::instance().closestInstalledPlatform(QLatin1String("android-8"));
    QFile file(androidDirectory(target).appendPath(QLatin1String("project.properties")).toString());
    if (!file.open(QIODevice::ReadOnly))
        return fallback;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        if (line.startsWith("target="))
            return QString::fromLatin1(line.trimmed().mid(7));
    }
    return fallback;
}

} // namespace Internal
} // namespace Android
