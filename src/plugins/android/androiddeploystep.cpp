#include "androiddeploystep.h"

#include "androidconfigurations.h"
#include "androiddeploystepwidget.h"
#include "androidmanager.h"

#include <buildora/buildsteplist.h>
#include <buildora/runconfiguration.h>
#include <buildora/target.h>
#include <makora/qt4buildconfiguration.h>
#include <makora/qt4profilenode.h>
#include <makora/qt4project.h>
#include <versiona/baseqtversion.h>
#include <versiona/qtprofileinformation.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextCodec>

namespace Android {
namespace Internal {

static const char DEPLOY_STEP_ID[] = "Makora.AndroidDeployStep";
static const char USE_LOCAL_QT_KEY[] = "Makora.AndroidDeployStep.UseLocalQtLibs";

static QString defaultDisplayName()
{
    return QCoreApplication::translate(
        "Android::Internal::AndroidDeployStep", "Deploy to Android device");
}

AndroidDeployStep::AndroidDeployStep(Buildora::BuildStepList *parent)
    : Buildora::BuildStep(parent, Core::Id(DEPLOY_STEP_ID))
{
    setDisplayName(defaultDisplayName());
}

AndroidDeployStep::AndroidDeployStep(Buildora::BuildStepList *parent, AndroidDeployStep *other)
    : Buildora::BuildStep(parent, other)
{
    setDisplayName(defaultDisplayName());
}

AndroidDeployStep::~AndroidDeployStep() = default;

bool AndroidDeployStep::fromMap(const QVariantMap &map)
{
    m_useLocalQtLibs = map.value(QLatin1String(USE_LOCAL_QT_KEY), false).toBool();
    return Buildora::BuildStep::fromMap(map);
}

QVariantMap AndroidDeployStep::toMap() const
{
    QVariantMap map = Buildora::BuildStep::toMap();
    map.insert(QLatin1String(USE_LOCAL_QT_KEY), m_useLocalQtLibs);
    return map;
}

bool AndroidDeployStep::init()
{
    Buildora::Target *t = target();
    m_packageName = AndroidManager::packageName(t);
    const QString targetSDK = AndroidManager::targetSDK(t);

    postOutput(tr("Please wait, searching for a suitable device for target:%1.").arg(targetSDK),
        MessageOutput);
    const int dash = targetSDK.indexOf(QLatin1Char('-'));
    m_deviceAPILevel = (dash < 0 ? targetSDK : targetSDK.mid(dash + 1)).toInt();
    QString deviceError;
    m_deviceSerial = AndroidConfigurations::instance().deviceSerialForDeployment(
        &m_deviceAPILevel, &deviceError);
    if (m_deviceSerial.isEmpty()) {
        m_deviceSerial = QString();
        // An attached device that is not ready is what the user has to fix, not a missing one.
        addErrorTask(deviceError.isEmpty()
                ? tr("Cannot deploy: no devices or emulators found for your package.")
                : deviceError);
        return false;
    }

    const Versiona::BaseQtVersion *version
        = t ? Versiona::QtProfileInformation::qtVersion(t->profile()) : nullptr;
    if (!version || !t->activeBuildConfiguration())
        return false;

    // The installation prefix of the Qt build: the directory above its qmake's.
    QDir prefix = QFileInfo(version->qmakeCommand().toString()).dir();
    prefix.cdUp();
    m_qtVersionSourcePath = prefix.absolutePath();
    if (auto *bc = qobject_cast<Makora::Qt4BuildConfiguration *>(t->activeBuildConfiguration()))
        m_qtVersionQMakeBuildConfig = int(bc->qmakeBuildConfiguration());
    else
        m_qtVersionQMakeBuildConfig = 0;
    m_androidDirPath = AndroidManager::androidDirectory(t);
    m_apkPathDebug = AndroidManager::apkFilePath(t, AndroidManager::DebugApk).toString();
    m_apkPathRelease = AndroidManager::apkFilePath(t, AndroidManager::SignedApk).toString();
    auto *project = qobject_cast<Makora::Qt4Project *>(t->project());
    m_buildDirectory = project && project->rootQt4ProjectNode()
        ? project->rootQt4ProjectNode()->buildDir()
        : QString();
    m_runQASIPackagePath = m_SVIPackagePath;
    m_runDeployAction = m_deployAction;
    m_stripArchitecture = t->activeRunConfiguration()
        ? t->activeRunConfiguration()->abi().architecture()
        : Buildora::Abi::ArmArchitecture;
    return true;
}

void AndroidDeployStep::run(QFutureInterface<bool> &fi)
{
    fi.reportResult(deployPackage());
}

Buildora::BuildStepConfigWidget *AndroidDeployStep::createConfigWidget()
{
    return new AndroidDeployStepWidget(this);
}

Utils::FileName AndroidDeployStep::rulesFilePath() const
{
    return AndroidManager::rulesXmlPath(target());
}

void AndroidDeployStep::setDeployAction(AndroidDeployAction deploy)
{
    m_deployAction = deploy;
}

void AndroidDeployStep::setDeploySVIPackagePath(const QString &package)
{
    m_SVIPackagePath = package;
    m_deployAction = InstallSviPackage;
}

void AndroidDeployStep::setUseLocalQtLibs(bool useLocal)
{
    m_useLocalQtLibs = useLocal;
}

static QString decodeLocal8Bit(const QByteArray &bytes)
{
    const int zero = bytes.indexOf('\0');
    return QString::fromLocal8Bit(zero < 0 ? bytes : bytes.left(zero));
}

void AndroidDeployStep::handleBuildOutput()
{
    auto *process = qobject_cast<QProcess *>(sender());
    if (!process)
        return;
    postOutput(decodeLocal8Bit(process->readAllStandardOutput()), NormalOutput);
}

void AndroidDeployStep::handleBuildError()
{
    auto *process = qobject_cast<QProcess *>(sender());
    if (!process)
        return;
    postOutput(decodeLocal8Bit(process->readAllStandardError()), ErrorOutput);
}

void AndroidDeployStep::postOutput(const QString &text, Buildora::BuildStep::OutputFormat format)
{
    emit addOutput(text, format, DoAppendNewline);
}

void AndroidDeployStep::addErrorTask(const QString &text)
{
    emit addTask(Buildora::Task(
        Buildora::Task::Error, text, QString(), -1, Core::Id("Task.Category.Buildsystem")));
}

bool AndroidDeployStep::executeCommand(
    QProcess *process, const QString &program, const QStringList &arguments)
{
    const QString commandLine = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
    postOutput(tr("Package deploy: Running command '%1'.").arg(commandLine), MessageOutput);
    process->start(program, arguments, QIODevice::ReadWrite);
    if (!process->waitForStarted(30000)) {
        postOutput(tr("Packaging error: Could not start command '%1'. Reason: %2")
                       .arg(commandLine, process->errorString()),
            ErrorMessageOutput);
        return false;
    }
    process->waitForFinished(-1);
    // Whatever is left unread when the process ended.
    const QByteArray out = process->readAllStandardOutput();
    if (!out.isEmpty())
        postOutput(decodeLocal8Bit(out), NormalOutput);
    const QByteArray err = process->readAllStandardError();
    if (!err.isEmpty())
        postOutput(decodeLocal8Bit(err), ErrorOutput);
    const bool crashedOrFailed = process->error() != QProcess::UnknownError
        || process->exitStatus() != QProcess::NormalExit;
    if (!crashedOrFailed && process->exitCode() == 0)
        return true;
    QString message = tr("Packaging Error: Command '%1' failed.").arg(commandLine);
    if (!crashedOrFailed)
        message += tr("Exit code: %1").arg(process->exitCode());
    else
        message += tr(" Reason: %1").arg(process->errorString());
    postOutput(message, ErrorMessageOutput);
    return false;
}

void AndroidDeployStep::copyTree(const QString &source, const QString &destination,
    QStringList *copiedFiles, const QStringList &filters)
{
    QDir().mkpath(destination);
    QDirIterator it(source, filters, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString target = destination + info.filePath().mid(source.length());
        if (info.isDir()) {
            QDir().mkpath(target);
        } else {
            QDir().mkpath(QFileInfo(target).absolutePath());
            QFile::copy(info.filePath(), target);
            copiedFiles->append(target);
        }
    }
}

void AndroidDeployStep::stripFiles(const QStringList &files)
{
    const QString strip
        = AndroidConfigurations::instance().stripCommand(m_stripArchitecture).toString();
    for (const QString &file : files) {
        QProcess process;
        process.start(strip, { QLatin1String("--strip-unneeded"), file });
        if (process.waitForStarted(30000) && !process.waitForFinished(30000))
            process.kill();
        process.waitForFinished(1000);
    }
}

// A package name as one plain file-name component.
static QString fileNameComponent(const QString &name)
{
    QString result = name;
    result.replace(QLatin1Char('/'), QLatin1Char('_'));
    result.replace(QLatin1Char('\\'), QLatin1Char('_'));
    if (result == QLatin1String(".") || result == QLatin1String(".."))
        result.fill(QLatin1Char('_'));
    return result;
}

bool AndroidDeployStep::deployPackage()
{
    QProcess *deployProc = new QProcess;
    // The process lives on this (worker) thread; its output is read here, as it arrives, and
    // handed on as text.
    connect(
        deployProc, &QProcess::readyReadStandardOutput, this,
        [this, deployProc] {
            postOutput(decodeLocal8Bit(deployProc->readAllStandardOutput()), NormalOutput);
        },
        Qt::DirectConnection);
    connect(
        deployProc, &QProcess::readyReadStandardError, this,
        [this, deployProc] {
            postOutput(decodeLocal8Bit(deployProc->readAllStandardError()), ErrorOutput);
        },
        Qt::DirectConnection);
    auto release = [deployProc] {
        deployProc->disconnect();
        delete deployProc;
    };
    const QString serialArg = QLatin1String("-s");
    auto adb = [] { return AndroidConfigurations::instance().adbCommand().toString(); };

    if (m_runDeployAction == DeployLocalQtLibs) {
        postOutput(tr("Clean old qt libs"), MessageOutput);
        executeCommand(deployProc, adb(),
            { serialArg, m_deviceSerial, QLatin1String("shell"), QLatin1String("rm"),
                QLatin1String("-r"), QLatin1String("/data/local/qt") });

        postOutput(tr("Deploy qt libs ... this may take some time, please wait"), MessageOutput);
        // A private, freshly made directory: never one that someone else could have prepared.
        QTemporaryDir staging(QDir::tempPath() + QLatin1String("/android_qt_libs_")
            + fileNameComponent(m_packageName) + QLatin1String("-XXXXXX"));
        if (staging.isValid()) {
            const QString tempPath = staging.path();
            QStringList copiedFiles;
            copyTree(m_qtVersionSourcePath + QLatin1String("/lib"),
                tempPath + QLatin1String("/lib"), &copiedFiles, { QLatin1String("*.so") });
            copyTree(m_qtVersionSourcePath + QLatin1String("/plugins"),
                tempPath + QLatin1String("/plugins"), &copiedFiles);
            copyTree(m_qtVersionSourcePath + QLatin1String("/imports"),
                tempPath + QLatin1String("/imports"), &copiedFiles);
            copyTree(m_qtVersionSourcePath + QLatin1String("/jar"),
                tempPath + QLatin1String("/jar"), &copiedFiles);
            stripFiles(copiedFiles);
            executeCommand(deployProc, adb(),
                { serialArg, m_deviceSerial, QLatin1String("push"), tempPath,
                    QLatin1String("/data/local/qt") });
            // QTemporaryDir removes its tree without following symbolic links.
        } else {
            postOutput(tr("Cannot create a temporary directory for the qt libs: %1")
                           .arg(staging.errorString()),
                ErrorMessageOutput);
        }
        emit resetDelopyAction();
    }

    if (m_runDeployAction == InstallSviPackage) {
        if (!executeCommand(deployProc, adb(),
                { serialArg, m_deviceSerial, QLatin1String("install"), QLatin1String("-r"),
                    m_runQASIPackagePath })) {
            addErrorTask(tr("Sevrand installer instalation failed"));
            release();
            return false;
        }
        emit resetDelopyAction();
    }

    deployProc->setWorkingDirectory(m_androidDirPath.toString());

    postOutput(tr("Installing package onto %1.").arg(m_deviceSerial), MessageOutput);
    executeCommand(deployProc, adb(),
        { serialArg, m_deviceSerial, QLatin1String("uninstall"), m_packageName });
    QString package = m_apkPathDebug;
    if (!(m_qtVersionQMakeBuildConfig & Makora::Qt4BuildConfiguration::DebugBuild)
        && QFile::exists(m_apkPathRelease))
        package = m_apkPathRelease;

    if (!executeCommand(
            deployProc, adb(), { serialArg, m_deviceSerial, QLatin1String("install"), package })) {
        addErrorTask(tr("Package instalation failed"));
        release();
        return false;
    }

    postOutput(tr("Pulling files necessary for debugging"), MessageOutput);
    executeCommand(deployProc, adb(),
        { serialArg, m_deviceSerial, QLatin1String("pull"),
            QLatin1String("/system/bin/app_process"),
            QString::fromLatin1("%1/app_process").arg(m_buildDirectory) });
    executeCommand(deployProc, adb(),
        { serialArg, m_deviceSerial, QLatin1String("pull"), QLatin1String("/system/lib/libc.so"),
            QString::fromLatin1("%1/libc.so").arg(m_buildDirectory) });
    release();
    return true;
}

} // namespace Internal
} // namespace Android
