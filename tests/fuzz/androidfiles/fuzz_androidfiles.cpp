// The files of a project's Android directory as the Android plugin reads and rewrites them: the
// input becomes "AndroidManifest.xml", "res/values/libs.xml", "res/values/strings.xml",
// "project.properties" and the Qt installation's "rules.xml" at once, every getter reads it and
// the setters write it back. A file that does not parse is reported in a message box, which a
// timer closes; then only one reader runs, since the others would show the same box. A permission list that was written must read back as written.

#include "fuzzing.h"

#include <android/androidconfigurations.h>
#include <android/androidmanager.h>
#include <android/androidqtversion.h>
#include <buildora/profile.h>
#include <buildora/profilemanager.h>
#include <buildora/target.h>
#include <makora/qt4project.h>
#include <modulix/pluginmanager.h>
#include <versiona/qtprofileinformation.h>
#include <versiona/qtversionmanager.h>

#include <QApplication>
#include <QDomDocument>
#include <QSettings>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

using Android::Internal::AndroidManager;

namespace {

Buildora::Target *s_target = nullptr;
QString s_androidDir;
QString s_rules;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int s_argc = 1;
    static char s_name[] = "fuzz";
    static char *s_argv[] = { s_name, nullptr };
    new QApplication(s_argc, s_argv); // the message boxes need widgets
    Fuzzing::initApplication(argc, argv);

    const QString root = Fuzzing::scratchDirectory();
    new Modulix::PluginManager;
    Modulix::PluginManager::setSettings(
        new QSettings(root + QLatin1String("/config/Veltranix.ini"), QSettings::IniFormat));
    Modulix::PluginManager::setGlobalSettings(
        new QSettings(root + QLatin1String("/system/Veltranix.ini"), QSettings::IniFormat));
    Android::Internal::AndroidConfigurations::instance();

    // A Qt installation without a template: the Android directory below stays as it is.
    const QString qmake = root + QLatin1String("/qt/bin/qmake");
    QDir().mkpath(root + QLatin1String("/qt/bin"));
    QDir().mkpath(root + QLatin1String("/qt/lib"));
    Fuzzing::writeFile(qmake,
        "#!/bin/sh\necho 'QT_INSTALL_PREFIX:" + root.toLocal8Bit()
            + "/qt'\necho 'QT_INSTALL_LIBS:" + root.toLocal8Bit() + "/qt/lib'\n");
    QFile::setPermissions(
        qmake, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    auto version = new Android::Internal::AndroidQtVersion(Utils::FileName::fromString(qmake));
    Versiona::QtVersionManager::instance()->addVersion(version);

    QDir().mkpath(root + QLatin1String("/project"));
    auto project = new Makora::Qt4Project(root + QLatin1String("/project/demo.pro"));
    auto profile = new Buildora::Profile;
    Versiona::QtProfileInformation::setQtVersion(profile, version);
    Buildora::ProfileManager::instance()->registerProfile(profile);
    s_target = new Buildora::Target(project, profile);
    project->addTarget(s_target);

    s_androidDir = root + QLatin1String("/project/android");
    QDir().mkpath(s_androidDir + QLatin1String("/src"));
    QDir().mkpath(s_androidDir + QLatin1String("/res/values"));
    s_rules = root + QLatin1String("/qt/lib/rules.xml");

    // Closes every box that a broken file opens; runs only inside the boxes' own loops.
    auto closer = new QTimer;
    QObject::connect(closer, &QTimer::timeout, [] {
        if (QWidget *box = QApplication::activeModalWidget())
            box->close();
    });
    closer->start(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = Fuzzing::bytes(data, size);
    for (const char *file : { "/AndroidManifest.xml", "/res/values/libs.xml",
             "/res/values/strings.xml", "/project.properties" }) {
        if (!Fuzzing::writeFile(s_androidDir + QLatin1String(file), input))
            return 0;
    }
    if (!Fuzzing::writeFile(s_rules, input))
        return 0;

    const Buildora::Target *t = s_target;
    // Every reader of a file that does not parse shows the same box and reads nothing; one of
    // them is enough (a box costs more than the rest of the run).
    if (!QDomDocument().setContent(input)) {
        AndroidManager::packageName(t);
        AndroidManager::targetSDK(t);
        return 0;
    }
    AndroidManager::packageName(t);
    AndroidManager::versionCode(t);
    AndroidManager::versionName(t);
    AndroidManager::activityComponent(t);
    AndroidManager::appLibName(t);
    AndroidManager::permissions(t);
    AndroidManager::qtLibs(t);
    AndroidManager::prebundledLibs(t);
    AndroidManager::applicationName(t);
    AndroidManager::targetSDK(t);
    AndroidManager::apkFilePath(t, AndroidManager::SignedApk);
    AndroidManager::appLibraryFilePath(t);
    for (int level : { 0, 9, 16 }) {
        AndroidManager::localLibsToLoad(t, level);
        AndroidManager::localJarsToLoad(t, level);
    }

    AndroidManager::setPackageName(t, QLatin1String("org.example app"));
    AndroidManager::setVersionCode(t, 12);
    AndroidManager::setAppLibName(t, QLatin1String("demo"));
    AndroidManager::setQtLibs(t, { QLatin1String("QtCore"), QLatin1String("Qt<&>") });
    AndroidManager::setPrebundledLibs(t, { QLatin1String("libextra.so") });
    AndroidManager::setApplicationName(t, QLatin1String("Demo \"&\" <x>"));
    const QStringList permissions { QLatin1String("android.permission.INTERNET"),
        QLatin1String("a&b"), QLatin1String("android.permission.INTERNET") };
    if (AndroidManager::setPermissions(t, permissions)
        && AndroidManager::permissions(t) != permissions) {
        fprintf(stderr, "permissions did not read back as written\n");
        abort();
    }
    return 0;
}
