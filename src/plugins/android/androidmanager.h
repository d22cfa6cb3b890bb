#pragma once

#include <utils/filename.h>

#include <QString>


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

    // A qmake project built with a Qt version of the platform "Android".
    static bool isAndroidTarget(const Buildora::Target *target);
    // The project directory joined with "android".
    static Utils::FileName androidDirectory(const Buildora::Target *target);
    // The "target=" platform of the directory's "project.properties"; the installed platform
    // closest to "android-8" when the file or the line is missing.
    static QString targetSDK(const Buildora::Target *target);

    // From "AndroidManifest.xml" and "res/values/strings.xml"; empty when they cannot be read.
    static QString packageName(const Buildora::Target *target);
    static QString activityName(const Buildora::Target *target);
    // The package name, "/", the activity name.
    static QString activityComponent(const Buildora::Target *target);
    static QString applicationName(const Buildora::Target *target);
    // The Android directory + "/bin/" + application name + "-" + kind text + ".apk".
    static Utils::FileName apkFilePath(const Buildora::Target *target, ApkKind kind);
    // The "rules.xml" of the target's Qt installation.
    static Utils::FileName rulesXmlPath(const Buildora::Target *target);
    // The ":"-separated local libraries and Java archives to load for the API level.
    static QString localLibsToLoad(const Buildora::Target *target, int apiLevel);
    static QString localJarsToLoad(const Buildora::Target *target, int apiLevel);
};

} // namespace Internal
} // namespace Android
