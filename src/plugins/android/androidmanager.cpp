#include "androidmanager.h"

#include "androidconfigurations.h"

#include <buildora/project.h>
#include <buildora/target.h>
#include <makora/qt4project.h>
#include <versiona/baseqtversion.h>
#include <versiona/qtprofileinformation.h>

#include <QDomDocument>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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

bool AndroidManager::isAndroidTarget(const Buildora::Target *target)
{
    if (!target || !qobject_cast<Makora::Qt4Project *>(target->project()))
        return false;
    const Versiona::BaseQtVersion *version
        = Versiona::QtProfileInformation::qtVersion(target->profile());
    return version && version->targetPlatformName() == QLatin1String("Android");
}

static QDomDocument readDocument(const QString &path)
{
    QDomDocument document;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        document.setContent(&file);
    return document;
}

static QDomDocument manifest(const Buildora::Target *target)
{
    return readDocument(AndroidManager::androidDirectory(target)
                            .appendPath(QLatin1String("AndroidManifest.xml"))
                            .toString());
}

QString AndroidManager::packageName(const Buildora::Target *target)
{
    return manifest(target).documentElement().attribute(QLatin1String("package"));
}

QString AndroidManager::activityName(const Buildora::Target *target)
{
    return manifest(target)
        .documentElement()
        .firstChildElement(QLatin1String("application"))
        .firstChildElement(QLatin1String("activity"))
        .attribute(QLatin1String("android:name"));
}

QString AndroidManager::activityComponent(const Buildora::Target *target)
{
    return packageName(target) + QLatin1Char('/') + activityName(target);
}

QString AndroidManager::applicationName(const Buildora::Target *target)
{
    const QDomDocument strings = readDocument(
        androidDirectory(target).appendPath(QLatin1String("res/values/strings.xml")).toString());
    QDomElement element = strings.documentElement().firstChildElement(QLatin1String("string"));
    for (; !element.isNull(); element = element.nextSiblingElement(QLatin1String("string"))) {
        if (element.attribute(QLatin1String("name")) == QLatin1String("app_name"))
            return element.text();
    }
    return QString();
}

Utils::FileName AndroidManager::apkFilePath(const Buildora::Target *target, ApkKind kind)
{
    static const char *const kindTexts[] = {"debug", "release-unsigned", "signed"};
    return androidDirectory(target).appendPath(QLatin1String("bin/") + applicationName(target)
        + QLatin1Char('-') + QLatin1String(kindTexts[kind]) + QLatin1String(".apk"));
}

Utils::FileName AndroidManager::rulesXmlPath(const Buildora::Target *target)
{
    const Versiona::BaseQtVersion *version
        = target ? Versiona::QtProfileInformation::qtVersion(target->profile()) : nullptr;
    if (!version)
        return Utils::FileName();
    QDir prefix = QFileInfo(version->qmakeCommand().toString()).dir();
    prefix.cdUp();
    return Utils::FileName::fromString(prefix.absoluteFilePath(QLatin1String("lib/rules.xml")));
}

QString AndroidManager::localLibsToLoad(const Buildora::Target *target, int apiLevel)
{
    Q_UNUSED(target)
    Q_UNUSED(apiLevel)
    return QString();
}

QString AndroidManager::localJarsToLoad(const Buildora::Target *target, int apiLevel)
{
    Q_UNUSED(target)
    Q_UNUSED(apiLevel)
    return QString();
}

} // namespace Internal
} // namespace Android
