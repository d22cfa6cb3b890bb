#pragma once

#include <utils/filename.h>

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QDomDocument;
class QIcon;
QT_END_NAMESPACE

namespace Buildora {
class Target;
}

namespace Android {
namespace Internal {

// Static operations over a project's Android directory: its creation from the Qt template, its
// retargeting, the manifest, the library lists, the string resources, the Ant project settings,
// and the ordering of the Qt installation's libraries. They keep no state; every call reads the
// files anew, and every file is written whole and atomically.
class AndroidManager : public QObject
{
    Q_OBJECT

public:
    enum IconDensity { Hdpi = 0, Mdpi = 1, Ldpi = 2 };
    enum ApkKind { DebugApk = 0, ReleaseUnsignedApk = 1, SignedApk = 2 };

    class QtLibraryRecord
    {
    public:
        int level = -1;
        QStringList dependencies;
        QString name;
    };
    using QtLibraryRecordMap = QMap<QString, QtLibraryRecord>;

    // A qmake project built with a Qt version of the platform "Android".
    static bool isAndroidTarget(const Buildora::Target *target);

    // Paths below the project directory.
    static Utils::FileName androidDirectory(const Buildora::Target *target);
    static Utils::FileName manifestFilePath(const Buildora::Target *target);
    static Utils::FileName libsXmlPath(const Buildora::Target *target);
    static Utils::FileName stringsXmlPath(const Buildora::Target *target);
    static Utils::FileName projectPropertiesPath(const Buildora::Target *target);
    static Utils::FileName javaSourceDirectory(const Buildora::Target *target);

    // A critical box without a parent, titled "Error creating Android templates".
    static void showTemplatesError(const QString &message);

    // Launcher icons; an unknown density has no file (empty string).
    static QString iconFilePath(const Buildora::Target *target, int density);
    static QIcon iconForDensity(const Buildora::Target *target, int density);
    static QIcon hdpiIcon(const Buildora::Target *target);
    static QIcon mdpiIcon(const Buildora::Target *target);
    static QIcon ldpiIcon(const Buildora::Target *target);
    static bool copyIconForDensity(
        const Buildora::Target *target, int density, const QString &source);
    static bool copyHdpiIcon(const Buildora::Target *target, const QString &source);
    static bool copyMdpiIcon(const Buildora::Target *target, const QString &source);
    static bool copyLdpiIcon(const Buildora::Target *target, const QString &source);

    // Creates the Android directory from the template, or brings it up to date when the
    // template's "version.xml" is newer. True when the directory is usable.
    static bool ensureAndroidDirectory(const Buildora::Target *target);
    // Ant clean, the platform regions of the Java sources, and the SDK's project update.
    static void retargetAndroidProject(
        const Buildora::Target *target, const QString &platform, const QString &name);
    // The Java retargeting alone, over every "*.java" below directory; the number of files
    // rewritten.
    static int retargetJavaSources(const QString &directory, int apiLevel);

    // XML files.
    static bool readXmlFile(
        const Buildora::Target *target, QDomDocument &document, const Utils::FileName &path);
    static bool writeXmlFile(
        const Buildora::Target *target, const QDomDocument &document, const Utils::FileName &path);
    static bool readManifest(const Buildora::Target *target, QDomDocument &document);
    static bool writeManifest(const Buildora::Target *target, const QDomDocument &document);
    static bool readLibsXml(const Buildora::Target *target, QDomDocument &document);
    static bool writeLibsXml(const Buildora::Target *target, const QDomDocument &document);

    // The manifest.
    static QString packageName(const Buildora::Target *target);
    static bool setPackageName(const Buildora::Target *target, const QString &name);
    static int versionCode(const Buildora::Target *target);
    static bool setVersionCode(const Buildora::Target *target, int code);
    static QString versionName(const Buildora::Target *target);
    static bool setVersionName(const Buildora::Target *target, const QString &name);
    static QString activityName(const Buildora::Target *target);
    static QString activityComponent(const Buildora::Target *target);
    static QString appLibName(const Buildora::Target *target);
    static bool setAppLibName(const Buildora::Target *target, const QString &name);
    static QStringList permissions(const Buildora::Target *target);
    static bool setPermissions(const Buildora::Target *target, const QStringList &permissions);

    // The library lists of "res/values/libs.xml".
    static QStringList libsArray(const Buildora::Target *target, const QString &arrayName);
    static bool setLibsArray(
        const Buildora::Target *target, const QStringList &items, const QString &arrayName);
    static QStringList qtLibs(const Buildora::Target *target);
    static bool setQtLibs(const Buildora::Target *target, const QStringList &items);
    static QStringList prebundledLibs(const Buildora::Target *target);
    static bool setPrebundledLibs(const Buildora::Target *target, const QStringList &items);

    // "app_name" of "res/values/strings.xml".
    static QString applicationName(const Buildora::Target *target);
    static bool setApplicationName(const Buildora::Target *target, const QString &name);

    // The "target=" platform of "project.properties"; the installed platform closest to
    // "android-8" when the directory is unusable or the line is missing.
    static QString targetSDK(const Buildora::Target *target);
    static bool setTargetSDK(const Buildora::Target *target, const QString &platform);

    static Utils::FileName apkFilePath(const Buildora::Target *target, ApkKind kind);

    // The project's libraries.
    static QStringList projectLibraryFileNames(const Buildora::Target *target);
    static QStringList applicationLibraryNames(const Buildora::Target *target);
    static QString appLibraryFilePath(const Buildora::Target *target);

    // Library dependencies.
    static QStringList neededLibraries(const Utils::FileName &readelf, const QString &library);
    // The libraries named by the "(NEEDED)" lines of what "readelf -d -W" printed.
    static QStringList neededLibrariesFromOutput(const QByteArray &output);
    static Utils::FileName rulesXmlPath(const Buildora::Target *target);
    static QStringList qtLibrariesByLevel(const Buildora::Target *target);
    // The short names of the libraries below directory, each after the libraries it needs.
    static QStringList librariesByLevel(const Utils::FileName &readelf, const QString &directory);
    static int assignLibraryLevel(const QString &fileName, QtLibraryRecordMap &records);
    static bool libraryLessThan(const QtLibraryRecord &first, const QtLibraryRecord &second);
    static QString localItemsToLoad(const Buildora::Target *target, int apiLevel, bool jars);
    static QString localLibsToLoad(const Buildora::Target *target, int apiLevel);
    static QString localJarsToLoad(const Buildora::Target *target, int apiLevel);

private:
    AndroidManager() = delete;
};

} // namespace Internal
} // namespace Android
