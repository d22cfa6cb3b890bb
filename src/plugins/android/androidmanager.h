#pragma once

#include <utils/filename.h>

#include <QString>
#include <QStringList>

namespace Buildora {
class Target;
}

namespace Android {
namespace Internal {

// Static operations over a project's Android directory; they keep no state, every call reads
// the files anew.
class AndroidManager
{
public:
    enum ApkKind { DebugApk = 0, ReleaseUnsignedApk = 1, SignedApk = 2 };

    // A qmake project built with an Android Qt version.
    static bool isAndroidTarget(const Buildora::Target *target);
    // Whether the Android directory is there to be packaged.
    static bool ensureAndroidDirectory(const Buildora::Target *target);
    static void retargetAndroidProject(
        const Buildora::Target *target, const QString &platform, const QString &applicationName);
    // The "app_name" string of res/values/strings.xml; empty when missing.
    static QString applicationName(const Buildora::Target *target);
    // <Android directory>/bin/<application name>-<debug|release-unsigned|signed>.apk
    static Utils::FileName apkFilePath(const Buildora::Target *target, ApkKind kind);
    static QString appLibraryFilePath(const Buildora::Target *target);
    // The short names of the Qt libraries, in load order.
    static QStringList qtLibrariesByLevel(const Buildora::Target *target);
    static QStringList qtLibs(const Buildora::Target *target);
    static QStringList prebundledLibs(const Buildora::Target *target);
    static bool setQtLibs(const Buildora::Target *target, const QStringList &libs);
    static bool setPrebundledLibs(const Buildora::Target *target, const QStringList &libs);

    // The project directory joined with "android".
    static Utils::FileName androidDirectory(const Buildora::Target *target);
    // The "target=" platform of the directory's "project.properties"; the installed platform
    // closest to "android-8" when the file or the line is missing.
    static QString targetSDK(const Buildora::Target *target);
};

} // namespace Internal
} // namespace Android
