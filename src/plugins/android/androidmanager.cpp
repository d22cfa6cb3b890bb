#include "androidmanager.h"

#include "androidconfigurations.h"

#include "androidconstants.h"

#include <buildora/project.h>
#include <buildora/target.h>
#include <makora/qt4project.h>
#include <versiona/baseqtversion.h>
#include <versiona/qtprofileinformation.h>

#include <QDir>
#include <QDomDocument>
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

bool AndroidManager::isAndroidTarget(const Buildora::Target *target)
{
    if (!target || !qobject_cast<Makora::Qt4Project *>(target->project()))
        return false;
    const Versiona::BaseQtVersion *version
        = Versiona::QtProfileInformation::qtVersion(target->profile());
    return version && version->targetPlatformName() == QLatin1String(Constants::ANDROID_PLATFORM);
}

bool AndroidManager::ensureAndroidDirectory(const Buildora::Target *target)
{
    const Utils::FileName directory = androidDirectory(target);
    return !directory.isEmpty() && QDir(directory.toString()).exists();
}

void AndroidManager::retargetAndroidProject(
    const Buildora::Target *target, const QString &platform, const QString &applicationName)
{
    Q_UNUSED(target)
    Q_UNUSED(platform)
    Q_UNUSED(applicationName)
}

QString AndroidManager::applicationName(const Buildora::Target *target)
{
    QFile file(
        androidDirectory(target).appendPath(QLatin1String("res/values/strings.xml")).toString());
    QDomDocument doc;
    if (!file.open(QIODevice::ReadOnly) || !doc.setContent(&file))
        return QString();
    QDomElement element = doc.documentElement().firstChildElement(QLatin1String("string"));
    for (; !element.isNull(); element = element.nextSiblingElement(QLatin1String("string"))) {
        if (element.attribute(QLatin1String("name")) == QLatin1String("app_name"))
            return element.text();
    }
    return QString();
}

Utils::FileName AndroidManager::apkFilePath(const Buildora::Target *target, ApkKind kind)
{
    const char *kindText = kind == DebugApk ? "debug"
        : kind == ReleaseUnsignedApk        ? "release-unsigned"
                                            : "signed";
    return androidDirectory(target).appendPath(QLatin1String("bin/") + applicationName(target)
        + QLatin1Char('-') + QLatin1String(kindText) + QLatin1String(".apk"));
}

QString AndroidManager::appLibraryFilePath(const Buildora::Target *target)
{
    Q_UNUSED(target)
    return QString();
}

QStringList AndroidManager::qtLibrariesByLevel(const Buildora::Target *target)
{
    Q_UNUSED(target)
    return QStringList();
}

QStringList AndroidManager::qtLibs(const Buildora::Target *target)
{
    Q_UNUSED(target)
    return QStringList();
}

QStringList AndroidManager::prebundledLibs(const Buildora::Target *target)
{
    Q_UNUSED(target)
    return QStringList();
}

bool AndroidManager::setQtLibs(const Buildora::Target *target, const QStringList &libs)
{
    Q_UNUSED(target)
    Q_UNUSED(libs)
    return false;
}

bool AndroidManager::setPrebundledLibs(const Buildora::Target *target, const QStringList &libs)
{
    Q_UNUSED(target)
    Q_UNUSED(libs)
    return false;
}

} // namespace Internal
} // namespace Android
