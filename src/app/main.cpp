#include "application.h"
#include "commandline.h"
#include "remotecommand.h"
#include "remotecommandreceiver.h"
#include "remotecommandsender.h"

#include <modulix/iplugin.h>
#include <modulix/pluginmanager.h>
#include <modulix/pluginspec.h>
#include <utils/filesaver.h>
#include <utils/hostosinfo.h>
#include <utils/inisettings.h>

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimer>
#include <QTranslator>

#include <memory>

using Modulix::PluginManager;
using Modulix::PluginSpec;

static const char appName[] = "Veltranix";
static const char orgName[] = "Corlith";
static const char corePluginName[] = "Core";

static QString tr(const char *text)
{
    return QCoreApplication::translate("Application", text);
}

static void printUsage(QTextStream &out)
{
    out << tr("Usage: veltranix [options] [files]") << "\n\n"
        << tr("Options:") << '\n'
        << "    -help                " << tr("Show this help and exit") << '\n'
        << "    -version             " << tr("Show the version and the plugins and exit") << '\n'
        << "    -settingspath DIR    " << tr("Keep the settings in DIR instead of the default")
        << '\n';
    for (PluginSpec *spec : PluginManager::plugins()) {
        const auto descriptions = spec->argumentDescriptions();
        if (descriptions.isEmpty())
            continue;
        out << '\n' << tr("Options of the plugin %1:").arg(spec->name()) << '\n';
        for (const Modulix::PluginArgumentDescription &arg : descriptions) {
            QString left = arg.name;
            if (!arg.parameter.isEmpty())
                left += QLatin1Char(' ') + arg.parameter;
            out << "    " << left.leftJustified(20) << ' ' << arg.description << '\n';
        }
    }
}

static void printVersion(QTextStream &out)
{
    out << appName << ' ' << VX_VERSION << '\n'
        << tr("Based on Qt %1").arg(QLatin1String(qVersion())) << "\n\n";
    for (PluginSpec *spec : PluginManager::plugins()) {
        if (!spec->name().isEmpty())
            out << "  " << spec->name().leftJustified(20) << ' ' << spec->version() << '\n';
    }
}

static void installTranslators(
    QCoreApplication &app, const QString &locale, const QString &resourcePath)
{
    if (locale.startsWith(QLatin1String("C")) || locale.startsWith(QLatin1String("en")))
        return;
    auto ownTranslator = new QTranslator(&app);
    if (ownTranslator->load(
            QLatin1String("veltranix_") + locale, resourcePath + QLatin1String("/translations")))
        app.installTranslator(ownTranslator);
    auto qtTranslator = new QTranslator(&app);
    if (qtTranslator->load(
            QLatin1String("qt_") + locale, QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        app.installTranslator(qtTranslator);
}

// Where QSettings::IniFormat keeps the user settings. No QSettings object in that format may
// read the file first: QSettings shares what it parsed of a file between all objects on it.
static QString userSettingsFileName(const QString &settingsPath)
{
    QString root;
    if (!settingsPath.isEmpty())
        root = QFileInfo(settingsPath).absoluteFilePath();
    else if (Utils::HostOsInfo::isWindowsHost())
        root = QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA"));
    else
        root = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return root + QLatin1Char('/') + QLatin1String(orgName) + QLatin1Char('/')
        + QLatin1String(appName) + QLatin1String(".ini");
}

// Removes, in dirPath, the temporary files that an interrupted save of ours (a crash, a kill,
// power loss) left beside its target. Only what our saver names so: a name that is merely like
// it, a user's "file.backup" say, is the user's. Only regular files, never what a link leads to.
// QSettings' own temporary files bear no mark of ours and stay.
static void removeLeftoverSaveFilesIn(const QString &dirPath)
{
    const QFileInfoList candidates
        = QDir(dirPath).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo &candidate : candidates) {
        if (candidate.isFile() && Utils::FileSaver::isTemporaryFileName(candidate.fileName()))
            QFile::remove(candidate.absoluteFilePath());
    }
}

// Called only when no other instance uses these settings, so nobody is writing them: the
// folders where our saves of the settings' own files go.
static void removeLeftoverSaveFiles(const QString &settingsFileName)
{
    const QString settingsDir = QFileInfo(settingsFileName).path();
    const QString resources = settingsDir + QLatin1String("/veltranix");
    const QStringList dirs { settingsDir, resources, resources + QLatin1String("/mimetypes"),
        resources + QLatin1String("/externaltools") };
    for (const QString &dir : dirs)
        removeLeftoverSaveFilesIn(dir);
}

static QStringList absoluteFilePaths(const QStringList &files)
{
    // The instance that opens them runs in another working directory.
    QStringList result;
    for (const QString &f : files)
        result << QFileInfo(f).absoluteFilePath();
    return result;
}

static void setUpPluginManager(QSettings *userSettings)
{
    const QString appDir = QCoreApplication::applicationDirPath();
    PluginManager::setSettings(userSettings);
    // Read by our own reader too: QSettings' own one decodes any stored value it finds, and a
    // damaged one can end the process.
    PluginManager::setGlobalSettings(new QSettings(
        QDir::cleanPath(appDir + QLatin1String("/../share/veltranix/") + QLatin1String(orgName)
            + QLatin1Char('/') + QLatin1String(appName) + QLatin1String(".ini")),
        Utils::IniSettings::format()));
    QStringList pluginPaths(QDir::cleanPath(appDir + QLatin1String("/../lib/veltranix/plugins")));
    // More plugin directories, separated like PATH; the end-to-end tests load their driver
    // plugin from one. Unset in normal use.
    const QString extraPluginPaths = qEnvironmentVariable("VX_EXTRA_PLUGIN_PATHS");
    if (!extraPluginPaths.isEmpty())
        pluginPaths << extraPluginPaths.split(QDir::listSeparator(), Qt::SkipEmptyParts);
    PluginManager::setPluginPaths(pluginPaths);
}

static void setUpApplication(QCoreApplication &app, const CommandLine &cmdLine)
{
    app.setApplicationName(QLatin1String(appName));
    app.setOrganizationName(QLatin1String(orgName));
    app.setApplicationVersion(QLatin1String(VX_VERSION));
    if (!cmdLine.settingsPath.isEmpty()) {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
            QFileInfo(cmdLine.settingsPath).absoluteFilePath());
    }
}

// The file is where QSettings::IniFormat keeps it, written so that a failed save keeps the old
// file.
static QSettings *createUserSettings(QCoreApplication &app, const CommandLine &cmdLine)
{
    const QString fileName = userSettingsFileName(cmdLine.settingsPath);
    // A lock file that can be neither taken nor removed would hold the first save, and the GUI
    // thread with it, for good: this run then reads the settings and tells the user that they
    // are not saved.
    const QString lockError = Utils::IniSettings::lockError(fileName);
    QSettings *userSettings = lockError.isEmpty()
        ? Utils::IniSettings::create(fileName)
        : Utils::IniSettings::createReadOnly(fileName, lockError);
    QString locale = userSettings->value(QLatin1String("General/OverrideLanguage")).toString();
    if (locale.isEmpty())
        locale = QLocale::system().name();
    app.setProperty("zel_locale", locale);
    installTranslators(app, locale,
        QDir::cleanPath(
            QCoreApplication::applicationDirPath() + QLatin1String("/../share/veltranix")));
    return userSettings;
}

// Help, version and a malformed command line only print: they run without a GUI application,
// so they work where no display is available.
static int printOnly(int &argc, char **argv, const CommandLine &cmdLine, const QString &error)
{
    QCoreApplication app(argc, argv);
    setUpApplication(app, cmdLine);
    std::unique_ptr<QSettings> userSettings(createUserSettings(app, cmdLine));
    PluginManager pluginManager;
    setUpPluginManager(userSettings.get());

    if (!error.isEmpty()) {
        QTextStream err(stderr);
        err << "veltranix: " << error << '\n';
        printUsage(err);
        return 1;
    }
    QTextStream out(stdout);
    if (cmdLine.helpRequested)
        printUsage(out);
    else
        printVersion(out);
    return 0;
}

static int runApplication(Application &app, QSettings *userSettings, const CommandLine &cmdLine)
{
    QTextStream err(stderr);

    PluginManager pluginManager;
    setUpPluginManager(userSettings);

    QSet<QString> knownOptions;
    QSet<QString> optionsWithValue;
    for (PluginSpec *spec : PluginManager::plugins()) {
        for (const Modulix::PluginArgumentDescription &arg : spec->argumentDescriptions()) {
            knownOptions.insert(arg.name);
            if (!arg.parameter.isEmpty())
                optionsWithValue.insert(arg.name);
        }
    }
    CommandLine split = cmdLine;
    split.splitRemaining(knownOptions, optionsWithValue);
    if (!split.unknownOptions.isEmpty()) {
        const QString option = split.unknownOptions.first();
        err << "veltranix: "
            << tr("Unknown option %1. To open a file of that name, write ./%1.").arg(option)
            << '\n';
        printUsage(err);
        return 1;
    }
    const QStringList files = absoluteFilePaths(split.files);

    const QString settingsFile = Utils::IniSettings::fileName(userSettings);
    const QString serverName = RemoteCommand::serverName(settingsFile);
    if (!files.isEmpty()) {
        RemoteCommandSender sender(serverName);
        if (sender.send(split.pluginOptions, files))
            return 0;
        if (sender.instanceFound()) {
            // A second IDE on the same settings would overwrite the first one's.
            err << tr("veltranix: the files could not be handed to the instance that is "
                      "already running with these settings: %1")
                       .arg(sender.errorString())
                << '\n';
            err.flush();
            return 1;
        }
    }
    RemoteCommandReceiver receiver;
    const bool onlyInstance = receiver.listen(serverName);
    if (!onlyInstance) {
        qWarning("veltranix: %s", qPrintable(receiver.errorString()));
    } else {
        // No other instance uses these settings, so a lock file beside them was left by a
        // process that died while saving; QSettings would wait half a minute on it.
        Utils::IniSettings::removeStaleLock(settingsFile);
    }
    QObject::connect(&receiver, &RemoteCommandReceiver::commandReceived,
        [](const QStringList &options, const QStringList &arguments) {
            PluginManager::handleRemoteCommand(options, arguments);
        });

    PluginManager::setArguments(split.pluginOptions);
    PluginManager::loadPlugins();

    PluginSpec *core = PluginManager::pluginByName(QLatin1String(corePluginName));
    if (!core || core->hasError() || !core->plugin()) {
        err << tr("veltranix: the core plugin could not be loaded, so the IDE cannot start.")
            << '\n';
        if (!core)
            err << tr("No plugin named \"%1\" was found in %2.")
                       .arg(QLatin1String(corePluginName),
                           PluginManager::pluginPaths().join(QLatin1String(", ")))
                << '\n';
        const QString errors = PluginManager::errorSummary();
        if (!errors.isEmpty())
            err << tr("Plugin errors:") << '\n' << errors << '\n';
        err.flush();
        return 1;
    }
    if (PluginManager::hasError()) {
        // The others still run; the details are in the installed plugins dialog as well.
        err << tr("veltranix: some plugins failed to load:") << '\n'
            << PluginManager::errorSummary() << '\n';
        err.flush();
    }

    {
        QObject *corePlugin = core->plugin();
        // The end of the session closes the IDE as File > Exit does, without questions.
        if (corePlugin->metaObject()->indexOfSlot("closeWithoutQuestions()") >= 0)
            QObject::connect(
                &app, SIGNAL(terminationRequested()), corePlugin, SLOT(closeWithoutQuestions()));
        else
            QObject::connect(
                &app, &Application::terminationRequested, &app, &QCoreApplication::quit);
        if (corePlugin->metaObject()->indexOfSlot("fileOpenRequest(QString)") >= 0)
            QObject::connect(
                &app, SIGNAL(fileOpenRequest(QString)), corePlugin, SLOT(fileOpenRequest(QString)));
        else
            qWarning("veltranix: the core plugin has no slot fileOpenRequest(QString)");
    }

    // Clean-up that the window need not wait for: it runs once the event loop has taken the
    // window's first events, and before anything the user or a file to open could save.
    if (onlyInstance)
        QTimer::singleShot(0, [settingsFile] { removeLeftoverSaveFiles(settingsFile); });
    if (!files.isEmpty()) {
        QTimer::singleShot(
            0, [files] { PluginManager::handleRemoteCommand(QStringList(), files); });
    }

    const int result = app.exec();
    PluginManager::shutdown();
    return result;
}

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    CommandLine cmdLine;
    QString error;
    if (!cmdLine.parse(arguments, &error) || cmdLine.helpRequested || cmdLine.versionRequested)
        return printOnly(argc, argv, cmdLine, error);

    Application app(argc, argv);
    // The application took its own options (-style, -platform ...) out of the list.
    cmdLine = CommandLine();
    if (!cmdLine.parse(app.arguments().mid(1), &error)) {
        QTextStream err(stderr);
        err << "veltranix: " << error << '\n';
        printUsage(err);
        return 1;
    }
    setUpApplication(app, cmdLine);

    app.watchTerminationSignals();

    // The core's main window deletes the user settings when it goes; whatever is left is ours.
    QPointer<QSettings> userSettings = createUserSettings(app, cmdLine);
    const int result = runApplication(app, userSettings, cmdLine);
    delete userSettings.data();
    return result;
}
