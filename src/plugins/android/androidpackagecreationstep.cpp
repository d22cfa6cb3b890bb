/*
 * Builds an Android package with Ant and, for a release build with a certificate alias, signs it
 * with jarsigner and aligns it with zipalign. init() gathers paths, tools and settings into
 * members, and run() then works from those copies on a worker thread through createPackage().
 * Password dialogs and changes to libs.xml during the run are sent back to the step's own thread
 * with invokeMethod(). Tool output is polled, cut into lines and passed to both the parser and the
 * output signal. certificatesModel() and checkRequiredLibraries() work outside the run, from the
 * current settings.
 */
#include "androidpackagecreationstep.h"

#include "androidconfigurations.h"
#include "androidmanager.h"
#include "androidpackagecreationwidget.h"
#include "certificatesmodel.h"

#include <buildora/project.h>
#include <buildora/runconfiguration.h>
#include <buildora/target.h>
#include <core/fileutils.h>
#include <core/icore.h>
#include <makora/qt4buildconfiguration.h>
#include <makora/qt4profilenode.h>
#include <makora/qt4project.h>
#include <utils/fileutils.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QProcess>
#include <QThread>

namespace Android {
namespace Internal {

// These names appear twice for each tool: as variables in passwordEnvironment() and as the ":env"
// arguments that tell the tool which variable to read. Both uses have to keep naming the same
// constant.
const char AndroidPackageCreationStep::keystorePasswordVariable[] = "VX_ANDROID_KEYSTORE_PASSWORD";
const char AndroidPackageCreationStep::certificatePasswordVariable[]
    = "VX_ANDROID_CERTIFICATE_PASSWORD";

// Key in the saved project settings; with another spelling, paths stored earlier would read back
// as empty.
static const char keystoreLocationKey[] = "KeystoreLocation";
// Limits the start of the packaging tools, and the whole run of jarsigner, zipalign, keytool and
// strip. Ant and readelf may run for as long as they need once started.
static const int toolWaitMs = 30000;

namespace {

// The environment of a signing tool: the running program's, with the passwords added.
QProcessEnvironment passwordEnvironment(
    const QString &keystorePassword, const QString &certificatePassword = QString())
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(
        QLatin1String(AndroidPackageCreationStep::keystorePasswordVariable), keystorePassword);
    // Null, the default argument, means that no certificate password is involved, as for keytool;
    // the variable is then left out. An empty but non-null string would still be inserted.
    if (!certificatePassword.isNull()) {
        environment.insert(QLatin1String(AndroidPackageCreationStep::certificatePasswordVariable),
            certificatePassword);
    }
    return environment;
}

Buildora::Abi::Architecture runArchitecture(const Buildora::Target *target)
{
    // Without a target or an active run configuration the tools for ARM are chosen.
    const Buildora::RunConfiguration *rc = target ? target->activeRunConfiguration() : nullptr;
    return rc ? rc->abi().architecture() : Buildora::Abi::ArmArchitecture;
}

// The lists libs.xml should hold for these needed library file names.
void requiredLibraries(const QStringList &needed, const QStringList &available,
    const QStringList &currentQtLibs, const QStringList &currentPrebundled, QStringList *qtLibs,
    QStringList *prebundledLibs)
{
    // Walking the available libraries, not the needed ones, keeps their order, which runs from
    // dependencies to dependents, and drops names the Qt installation lacks. Libraries already
    // listed are kept even if they are not needed directly. With QtCore, QtNetwork, QtGui and
    // QtSvg available, libQtCore.so and libQtGui.so needed and QtNetwork listed, qtLibs becomes
    // QtCore, QtNetwork, QtGui. The results are appended, so callers pass empty lists.
    for (const QString &lib : available) {
        if (needed.contains(QLatin1String("lib") + lib + QLatin1String(".so"))
            || currentQtLibs.contains(lib))
            qtLibs->append(lib);
        if (needed.contains(lib) || currentPrebundled.contains(lib))
            prebundledLibs->append(lib);
    }
}

} // namespace

// Chooses how a slot is invoked so that it has finished when invokeMethod() returns, from
// whichever thread the call comes.
Qt::ConnectionType AndroidPackageCreationStep::blockingCall() const
{
    // Queued and awaited from the worker; a blocking queued call made on the step's own thread
    // would wait for itself.
    return QThread::currentThread() == thread() ? Qt::DirectConnection
                                                : Qt::BlockingQueuedConnection;
}

AndroidPackageCreationStep::AndroidPackageCreationStep(Buildora::BuildStepList *bsl)
    : BuildStep(bsl, stepId())
{
    ctor();
}

AndroidPackageCreationStep::AndroidPackageCreationStep(
    Buildora::BuildStepList *bsl, AndroidPackageCreationStep *other)
    : BuildStep(bsl, other)
{
    ctor();
}

AndroidPackageCreationStep::~AndroidPackageCreationStep() = default;

void AndroidPackageCreationStep::ctor()
{
    setDisplayName(tr("Packaging for Android"));
    // Direct: the parser is fed on the worker thread, and its tasks keep their place among the
    // step's own output and tasks instead of arriving after the build has finished.
    connect(&m_outputParser, &Buildora::IOutputParser::addTask, this, &Buildora::BuildStep::addTask,
        Qt::DirectConnection);
}

Core::Id AndroidPackageCreationStep::stepId()
{
    // The id is stored with the step and compared by the factory when a project is restored, so
    // changing the text would orphan steps that are already saved.
    static const Core::Id id("Makora.AndroidPackageCreationStep");
    return id;
}

bool AndroidPackageCreationStep::fromMap(const QVariantMap &map)
{
    if (!BuildStep::fromMap(map))
        return false;
    // A missing key gives an empty path, which is not an error. The keystore path is the one
    // setting this class saves; the passwords and the alias have to be entered again after a
    // restore.
    m_keystorePath
        = Utils::FileName::fromString(map.value(QLatin1String(keystoreLocationKey)).toString());
    return true;
}

QVariantMap AndroidPackageCreationStep::toMap() const
{
    QVariantMap map = BuildStep::toMap();
    map.insert(QLatin1String(keystoreLocationKey), m_keystorePath.toString());
    return map;
}

// Prepares everything the worker will use, and has to succeed before run(). It fails when the
// active build configuration is not a Qt4 one or when the Android directory cannot be made usable.
bool AndroidPackageCreationStep::init()
{
    const Buildora::Target *target = this->target();
    auto bc = target
        ? qobject_cast<Makora::Qt4BuildConfiguration *>(target->activeBuildConfiguration())
        : nullptr;
    if (!bc) {
        reportPackagingError(
            tr("Cannot create android package: current build configuration is not Qt4."));
        return false;
    }
    m_outputParser.setProjectFiles(target->project()->files());
    m_androidDir = AndroidManager::androidDirectory(target);

    // A copy, because appendPath() changes the object it is called on and m_androidDir is still
    // needed as Ant's working directory.
    Utils::FileName path = m_androidDir;
    auto project = qobject_cast<Makora::Qt4Project *>(target->project());
    const QStringList abis = project && project->rootQt4ProjectNode()
        ? project->rootQt4ProjectNode()->variableValue(Makora::AndroidArchVar)
        : QStringList();
    // The first match wins, so a project built for both x86 and armeabi-v7a gets its gdbserver at
    // libs/x86/gdbserver. An empty or unknown list falls through to libs/armeabi.
    if (abis.contains(QLatin1String("x86")))
        path.appendPath(QLatin1String("libs/x86"));
    else if (abis.contains(QLatin1String("armeabi-v7a")))
        path.appendPath(QLatin1String("libs/armeabi-v7a"));
    else
        path.appendPath(QLatin1String("libs/armeabi"));
    m_gdbserverDestination = path.appendPath(QLatin1String("gdbserver"));

    const Buildora::Abi::Architecture architecture = runArchitecture(target);
    const AndroidConfigurations &configurations = AndroidConfigurations::instance();
    m_gdbserverSource = configurations.gdbserverCommand(architecture);
    m_debugBuild
        = bc->qmakeBuildConfiguration().testFlag(Makora::Qt4BuildConfiguration::DebugBuild);

    // This has to come before the retargeting, which works on the project files below this
    // directory, and before the library lists are read from libs.xml.
    if (!AndroidManager::ensureAndroidDirectory(target))
        return false;
    AndroidManager::retargetAndroidProject(
        target, AndroidManager::targetSDK(target), AndroidManager::applicationName(target));

    m_antToolPath = configurations.antCommand();
    m_apkPathUnsigned = AndroidManager::apkFilePath(target, AndroidManager::ReleaseUnsignedApk);
    m_apkPathSigned = AndroidManager::apkFilePath(target, AndroidManager::SignedApk);
    // Later changes to the settings take effect with the next init(), not in a run that has
    // already been prepared.
    m_keystorePathForRun = m_keystorePath;
    setCertificatePasswordForRun(m_certificatePasswd);
    // The widget may change these while the run is under way: the run works on copies.
    m_keystorePasswdForRun = m_keystorePasswd;
    m_certificateAliasForRun = m_certificateAlias;
    m_openPackageLocationForRun = m_openPackageLocation;
    m_jarSigner = configurations.jarsignerCommand();
    m_zipAligner = configurations.zipalignCommand();
    prepareLibraryCheck(architecture);
    return true;
}

// Reads the library lists and tool paths ahead of the run, so that
// checkRequiredLibrariesForBuild() compares stored values on the worker thread and does not read
// the target's files there.
void AndroidPackageCreationStep::prepareLibraryCheck(Buildora::Abi::Architecture architecture)
{
    const Buildora::Target *target = this->target();
    m_appPath = Utils::FileName::fromString(AndroidManager::appLibraryFilePath(target));
    m_readElf = AndroidConfigurations::instance().readelfCommand(architecture);
    m_qtLibs = AndroidManager::qtLibs(target);
    m_availableQtLibs = AndroidManager::qtLibrariesByLevel(target);
    m_prebundledLibs = AndroidManager::prebundledLibs(target);
}

void AndroidPackageCreationStep::run(QFutureInterface<bool> &fi)
{
    fi.reportResult(createPackage());
}

Buildora::BuildStepConfigWidget *AndroidPackageCreationStep::createConfigWidget()
{
    return new AndroidPackageCreationWidget(this);
}

// Appends the file names from the dynamic section of an ELF library to needed. False means that
// readelf could not be started or waited for; its exit code is not looked at, so a run that
// printed no matching lines gives true and an unchanged list.
bool AndroidPackageCreationStep::readNeededLibraries(
    const QString &readelf, const QString &library, QStringList *needed)
{
    QProcess readelfProc;
    readelfProc.start(
        readelf, QStringList() << QLatin1String("-d") << QLatin1String("-W") << library);
    if (!readelfProc.waitForFinished(-1)) {
        readelfProc.terminate();
        readelfProc.waitForFinished(2000);
        return false;
    }
    const QList<QByteArray> lines = readelfProc.readAll().trimmed().split('\n');
    for (const QByteArray &line : lines) {
        if (line.contains("(NEEDED)") && line.contains("Shared library:")) {
            // Takes the text between the last '[' and the final character, which is the closing
            // bracket. For "(NEEDED) Shared library: [libc.so]" the length is 34 and pos is 26, so
            // 34 - 26 - 1 = 7 characters remain: "libc.so".
            const int pos = line.lastIndexOf('[') + 1;
            needed->append(QString::fromLatin1(line.mid(pos, line.length() - pos - 1)));
        }
    }
    return true;
}

// Updates libs.xml from what the built application links to, using the values stored by
// prepareLibraryCheck(). It returns no result: if the application library is missing or readelf
// cannot be run, the lists stay as they are and createPackage() goes on.
void AndroidPackageCreationStep::checkRequiredLibrariesForBuild()
{
    if (!QFile::exists(m_appPath.toString())) {
        reportPackagingError(tr("Can't find read elf information"),
            tr("Can't find '%1'.").arg(m_appPath.toUserOutput()) + QLatin1Char('\n')
                + tr("Please make sure your application is built successfully and is selected "
                     "in Application tab ('Run option') "));
        return;
    }
    QStringList needed;
    if (!readNeededLibraries(m_readElf.toString(), m_appPath.toUserOutput(), &needed))
        return;
    QStringList qtLibs;
    QStringList prebundledLibs;
    requiredLibraries(
        needed, m_availableQtLibs, m_qtLibs, m_prebundledLibs, &qtLibs, &prebundledLibs);
    // The call blocks so that libs.xml is already rewritten when Ant packs the resources; a plain
    // queued call could arrive after Ant has read the old lists.
    QMetaObject::invokeMethod(this, "setQtLibs", blockingCall(), Q_ARG(QStringList, qtLibs));
    QMetaObject::invokeMethod(
        this, "setPrebundledLibs", blockingCall(), Q_ARG(QStringList, prebundledLibs));
    emit updateRequiredLibrariesModels();
}

// The same check outside a run: it asks AndroidManager for the current values and writes the lists
// directly on the calling thread, without going through blockingCall().
void AndroidPackageCreationStep::checkRequiredLibraries()
{
    const Buildora::Target *target = this->target();
    const QString appPath = AndroidManager::appLibraryFilePath(target);
    if (!QFile::exists(appPath)) {
        reportPackagingError(tr("Cannot find read elf information"),
            tr("Cannot find '%1'.").arg(appPath) + QLatin1Char('\n')
                + tr("Please make sure your application is built successfully and is selected "
                     "in Application tab ('Run option') "));
        return;
    }
    const QString readelf
        = AndroidConfigurations::instance().readelfCommand(runArchitecture(target)).toString();
    QStringList needed;
    if (!readNeededLibraries(readelf, appPath, &needed))
        return;
    QStringList qtLibs;
    QStringList unusedPrebundled;
    // Each of the two calls serves one result. The empty list stands in for the current entries of
    // the other result, which is thrown away.
    requiredLibraries(needed, AndroidManager::qtLibrariesByLevel(target),
        AndroidManager::qtLibs(target), QStringList(), &qtLibs, &unusedPrebundled);
    QStringList unusedQt;
    QStringList prebundledLibs;
    requiredLibraries(needed, AndroidManager::qtLibrariesByLevel(target), QStringList(),
        AndroidManager::prebundledLibs(target), &unusedQt, &prebundledLibs);
    AndroidManager::setQtLibs(target, qtLibs);
    AndroidManager::setPrebundledLibs(target, prebundledLibs);
    emit updateRequiredLibrariesModels();
}

// Runs on the worker thread. The order matters: libs.xml and gdbserver have to be in place before
// Ant packs the directory, and signing needs the package that Ant leaves behind. The first failing
// step from the gdbserver copy onwards ends the run with false.
bool AndroidPackageCreationStep::createPackage()
{
    checkRequiredLibrariesForBuild();

    emit addOutput(tr("Copy Qt app & libs to Android package ..."), MessageOutput);

    QStringList build;
    build << QLatin1String("clean");
    // QFile::copy() refuses to overwrite, so an old gdbserver would make the copy below fail.
    // Removing it in both cases also keeps one left by a debug run out of a release package.
    QFile::remove(m_gdbserverDestination.toString());
    // A release package needs both a release build and a certificate alias. A release build
    // without an alias is therefore packed with "ant clean debug", and one with an alias with "ant
    // clean release".
    if (m_debugBuild || m_certificateAliasForRun.isEmpty()) {
        build << QLatin1String("debug");
        if (!QFile::copy(m_gdbserverSource.toString(), m_gdbserverDestination.toString())) {
            reportPackagingError(
                tr("Can't copy gdbserver from '%1' to '%2'")
                    .arg(m_gdbserverSource.toUserOutput(), m_gdbserverDestination.toUserOutput()));
            return false;
        }
    } else {
        build << QLatin1String("release");
    }

    emit addOutput(tr("Creating package file ..."), MessageOutput);

    // The process lives on this worker thread; its output is read here and forwarded as text.
    QProcess buildProc;
    // The same process object later runs jarsigner and zipalign, so they start in this directory
    // too.
    buildProc.setWorkingDirectory(m_androidDir.toString());
    if (!runPackagingCommand(&buildProc, m_antToolPath.toString(), build))
        return false;

    // This has to stay the exact opposite of the debug condition above, because signPackage()
    // expects the unsigned release package as its input.
    if (!m_debugBuild && !m_certificateAliasForRun.isEmpty() && !signPackage(&buildProc))
        return false;

    emit addOutput(tr("Package created."), MessageOutput);
    return true;
}

// Signs the package at m_apkPathUnsigned in place, then has zipalign write the aligned result to
// m_apkPathSigned. Jarsigner is repeated with a newly entered password until it succeeds or the
// user gives up.
bool AndroidPackageCreationStep::signPackage(QProcess *process)
{
    emit addOutput(tr("Signing package ..."), MessageOutput);
    while (true) {
        QString certificatePasswd = certificatePasswordForRun();
        if (certificatePasswd.isEmpty()) {
            // The dialog has to open on the step's thread while the worker waits. The answer comes
            // back through the locked member, not as a return value; if it is still empty, the
            // user cancelled or entered nothing.
            QMetaObject::invokeMethod(this, "certificatePassword", blockingCall());
            certificatePasswd = certificatePasswordForRun();
            if (certificatePasswd.isEmpty())
                return false;
        }

        // The command line carries just the names of the variables, not the passwords. Jarsigner
        // expects the package and then the alias after its options, so these two stay last.
        const QStringList arguments = QStringList()
            << QLatin1String("-verbose") << QLatin1String("-keystore")
            << m_keystorePathForRun.toUserOutput() << QLatin1String("-storepass:env")
            << QLatin1String(keystorePasswordVariable) << QLatin1String("-keypass:env")
            << QLatin1String(certificatePasswordVariable) << m_apkPathUnsigned.toUserOutput()
            << m_certificateAliasForRun;
        // QProcess hands over the environment that is set at the time of start(), so this has to
        // come first.
        process->setProcessEnvironment(
            passwordEnvironment(m_keystorePasswdForRun, certificatePasswd));
        process->start(m_jarSigner.toString(), arguments);
        const bool started = process->waitForStarted(toolWaitMs);
        // The passwords are needed only while the process starts.
        process->setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        if (!started) {
            reportPackagingError(tr("Packaging failed."),
                tr("Cannot start jarsigner: %1").arg(process->errorString()));
            return false;
        }
        // With its input closed, a jarsigner that asks a question reads end of file instead of
        // waiting for an answer nobody can type.
        process->closeWriteChannel();
        if (!waitWithOutput(process, toolWaitMs)) {
            process->kill();
            process->waitForFinished(2000);
            reportPackagingError(tr("Packaging failed."),
                tr("Signing the package timed out after %1 seconds.").arg(toolWaitMs / 1000));
            return false;
        }
        if (process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0)
            break;

        emit addOutput(tr("Failed, try again"), ErrorMessageOutput);
        // The emptied password makes the next round open the dialog again; with the old one kept,
        // the same failing command would be repeated without end.
        setCertificatePasswordForRun(QString());
    }

    // An unaligned package cannot be installed: a zipalign that is missing, fails or hangs
    // fails the step and leaves the unsigned package in place.
    const QStringList arguments = QStringList()
        << QLatin1String("-f") << QLatin1String("-v") << QLatin1String("4")
        << m_apkPathUnsigned.toString() << m_apkPathSigned.toString();
    // The option -f lets zipalign replace a signed package from an earlier run, and 4 is the
    // alignment in bytes.
    process->start(m_zipAligner.toString(), arguments);
    if (!process->waitForStarted(toolWaitMs)) {
        reportPackagingError(tr("Packaging failed."),
            tr("Cannot start zipalign \"%1\": %2")
                .arg(m_zipAligner.toUserOutput(), process->errorString()));
        return false;
    }
    if (!waitWithOutput(process, toolWaitMs)) {
        process->kill();
        process->waitForFinished(2000);
        reportPackagingError(tr("Packaging failed."),
            tr("Aligning the package timed out after %1 seconds.").arg(toolWaitMs / 1000));
        return false;
    }
    if (process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0) {
        reportPackagingError(tr("Packaging failed."),
            tr("Aligning the package failed. Exit code: %1").arg(process->exitCode()));
        return false;
    }

    // By now this file is signed but not aligned; the aligned copy replaces it.
    QFile::remove(m_apkPathUnsigned.toString());
    emit addOutput(tr("Release signed package created to %1").arg(m_apkPathSigned.toUserOutput()),
        MessageOutput);
    // Queued and not awaited: the file browser is opened from the step's thread, and the worker
    // can finish without it.
    if (m_openPackageLocationForRun)
        QMetaObject::invokeMethod(this, "showInGraphicalShell", Qt::QueuedConnection);
    return true;
}

// Starts a tool, forwards its output until it ends and reports any failure as a task. True
// requires both a normal exit and exit code 0. The process has to be idle when passed in.
bool AndroidPackageCreationStep::runPackagingCommand(
    QProcess *buildProc, const QString &program, const QStringList &arguments)
{
    // Joined for the messages alone. The process gets the separate list, so an argument with
    // spaces stays one argument.
    const QString commandLine = arguments.join(QLatin1Char(' '));
    emit addOutput(
        tr("Package deploy: Running command '%1 %2'.").arg(program, commandLine), MessageOutput);
    buildProc->start(program, arguments);
    if (!buildProc->waitForStarted(toolWaitMs)) {
        reportPackagingError(tr("Packaging failed."),
            tr("Packaging error: Could not start command '%1 %2'. Reason: %3")
                .arg(program, commandLine, buildProc->errorString()));
        return false;
    }
    // With a negative limit the wait ends when the process does, so the result needs no check.
    waitWithOutput(buildProc, -1);
    // The polling waits leave a time-out in error(); only a crash is an error of the process.
    const bool crashed = buildProc->exitStatus() != QProcess::NormalExit;
    if (!crashed && buildProc->exitCode() == 0)
        return true;

    QString message = tr("Packaging Error: Command '%1 %2' failed.").arg(program, commandLine);
    if (crashed)
        message += tr(" Reason: %1").arg(buildProc->errorString());
    else
        message += tr("Exit code: %1").arg(buildProc->exitCode());
    reportPackagingError(message);
    return false;
}

// Waits for the process in slices of 100 ms and forwards its output after each, since nothing else
// reads it on this thread. A negative msecs means no limit. On a time-out it returns false with
// the process still running, and the caller has to stop it.
bool AndroidPackageCreationStep::waitWithOutput(QProcess *process, int msecs)
{
    QElapsedTimer timer;
    timer.start();
    bool finished = false;
    while (!(finished = process->waitForFinished(100))) {
        forwardOutput(process, false);
        // waitForFinished() also returns false for a process that is no longer running; without
        // this test an unlimited wait would loop forever.
        if (process->state() == QProcess::NotRunning) {
            finished = true;
            break;
        }
        if (msecs >= 0 && timer.elapsed() >= msecs)
            break;
    }
    // Picks up what arrived last. An unfinished line is flushed only if the process has ended, as
    // its rest could still come otherwise.
    forwardOutput(process, finished);
    return finished;
}

// Collects the bytes of both channels and passes on complete lines. After "ab\ncd" the line "ab\n"
// is sent and "cd" waits for its newline or for a flush. Decoding whole lines also keeps a
// multi-byte character intact when two reads split it.
void AndroidPackageCreationStep::forwardOutput(QProcess *process, bool flush)
{
    m_pendingOut += process->readAllStandardOutput();
    m_pendingErr += process->readAllStandardError();
    for (QByteArray *pending : { &m_pendingOut, &m_pendingErr }) {
        const bool isOut = pending == &m_pendingOut;
        // The text ends at the first zero byte, if there is one. The line still carries its own
        // newline, hence DontAppendNewline.
        const auto emitLine = [this, isOut](const QByteArray &bytes) {
            const QString line = QString::fromLocal8Bit(
                bytes.constData(), qstrnlen(bytes.constData(), bytes.size()));
            if (isOut)
                m_outputParser.stdOutput(line);
            else
                m_outputParser.stdError(line);
            emit addOutput(line, isOut ? NormalOutput : ErrorOutput, DontAppendNewline);
        };
        int newline;
        while ((newline = pending->indexOf('\n')) >= 0) {
            emitLine(pending->left(newline + 1));
            pending->remove(0, newline + 1);
        }
        if (flush && !pending->isEmpty()) {
            emitLine(*pending);
            pending->clear();
        }
    }
}

void AndroidPackageCreationStep::handleBuildStdOutOutput()
{
    auto process = qobject_cast<QProcess *>(sender());
    if (process)
        forwardOutput(process, false);
}

void AndroidPackageCreationStep::handleBuildStdErrOutput()
{
    auto process = qobject_cast<QProcess *>(sender());
    if (process)
        forwardOutput(process, false);
}

// The message becomes the task; the output shows the detail instead if one is given. The task
// points to no file or line.
void AndroidPackageCreationStep::reportPackagingError(const QString &message, const QString &detail)
{
    emit addOutput(detail.isNull() ? message : detail, ErrorOutput);
    emit addTask(Buildora::Task(
        Buildora::Task::Error, message, QString(), -1, Core::Id("Task.Category.Buildsystem")));
}

Utils::FileName AndroidPackageCreationStep::keystorePath() const
{
    return m_keystorePath;
}

void AndroidPackageCreationStep::setKeystorePath(const Utils::FileName &path)
{
    m_keystorePath = path;
    // Both passwords belong to the previous keystore and must not be tried on the new one.
    m_certificatePasswd.clear();
    m_keystorePasswd.clear();
}

void AndroidPackageCreationStep::setKeystorePassword(const QString &pwd)
{
    m_keystorePasswd = pwd;
}

QString AndroidPackageCreationStep::certificateAlias() const
{
    return m_certificateAlias;
}

void AndroidPackageCreationStep::setCertificateAlias(const QString &alias)
{
    // An empty alias turns signing off: createPackage() then makes a debug package, even for a
    // release build.
    m_certificateAlias = alias;
}

void AndroidPackageCreationStep::setCertificatePassword(const QString &pwd)
{
    m_certificatePasswd = pwd;
}

void AndroidPackageCreationStep::setOpenPackageLocation(bool open)
{
    m_openPackageLocation = open;
}

// Lists the keystore's certificates with keytool, asking for the password when none is set.
// Returns null if the user gives up or keytool cannot be run or takes too long. It opens dialogs
// itself, so it has to be called on the GUI thread.
CertificatesModel *AndroidPackageCreationStep::certificatesModel()
{
    QString rawCerts;
    QProcess keytoolProc;
    // A keytool that succeeds without listing anything would be asked again and again.
    bool listedOnce = false;
    while (!listedOnce && (rawCerts.isEmpty() || m_keystorePasswd.isEmpty())) {
        QStringList params;
        params << QLatin1String("-list") << QLatin1String("-v") << QLatin1String("-keystore")
               << m_keystorePath.toUserOutput() << QLatin1String("-storepass:env")
               << QLatin1String(keystorePasswordVariable);
        if (m_keystorePasswd.isEmpty())
            keystorePassword();
        if (m_keystorePasswd.isEmpty())
            return nullptr;
        keytoolProc.setProcessEnvironment(passwordEnvironment(m_keystorePasswd));
        keytoolProc.start(AndroidConfigurations::instance().keytoolCommand().toString(), params);
        keytoolProc.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        if (!keytoolProc.waitForStarted(toolWaitMs) || !keytoolProc.waitForFinished(toolWaitMs)) {
            keytoolProc.kill();
            keytoolProc.waitForFinished(2000);
            QMessageBox::critical(nullptr, tr("Error"), tr("Failed to run keytool"));
            return nullptr;
        }
        if (keytoolProc.exitStatus() != QProcess::NormalExit || keytoolProc.exitCode() != 0) {
            QMessageBox::critical(nullptr, tr("Error"), tr("Invalid password"));
            // The cleared password keeps the loop going, even if keytool printed an error text
            // that makes rawCerts non-empty, and brings the dialog up again.
            m_keystorePasswd.clear();
        } else {
            listedOnce = true;
        }
        const QByteArray output = keytoolProc.readAllStandardOutput();
        rawCerts
            = QString::fromLatin1(output.constData(), qstrnlen(output.constData(), output.size()));
    }
    return new CertificatesModel(rawCerts, this);
}

void AndroidPackageCreationStep::keystorePassword()
{
    // Cleared first, so that cancelling leaves an empty password, which certificatesModel() takes
    // as giving up. Empty input counts as cancelling.
    m_keystorePasswd.clear();
    bool ok;
    const QString text = QInputDialog::getText(
        nullptr, tr("Keystore"), tr("Keystore password:"), QLineEdit::Password, QString(), &ok);
    if (ok && !text.isEmpty())
        m_keystorePasswd = text;
}

// Called by name from signPackage(), so the string there has to follow any renaming. It stores the
// answer for the current run and leaves m_certificatePasswd alone.
void AndroidPackageCreationStep::certificatePassword()
{
    setCertificatePasswordForRun(QString());
    bool ok;
    const QString text = QInputDialog::getText(nullptr, tr("Certificate"),
        tr("Certificate password (%1):").arg(m_certificateAliasForRun), QLineEdit::Password,
        QString(), &ok);
    if (ok && !text.isEmpty())
        setCertificatePasswordForRun(text);
}

// Returns a copy made under the lock, because the dialog writes the password on the step's thread
// while the worker reads it.
QString AndroidPackageCreationStep::certificatePasswordForRun() const
{
    std::lock_guard<std::mutex> locker(m_certificatePasswdMutex);
    return m_certificatePasswdForRun;
}

void AndroidPackageCreationStep::setCertificatePasswordForRun(const QString &password)
{
    std::lock_guard<std::mutex> locker(m_certificatePasswdMutex);
    m_certificatePasswdForRun = password;
}

void AndroidPackageCreationStep::showInGraphicalShell()
{
    // The core's own way, as everywhere else: the desktop's file browser on the package, or the
    // core's warning over the main window when there is none.
    Core::FileUtils::showInGraphicalShell(Core::ICore::mainWindow(), m_apkPathSigned.toString());
}

// Invoked by name from the worker, like setPrebundledLibs(), so that libs.xml is changed on the
// step's thread.
void AndroidPackageCreationStep::setQtLibs(const QStringList &qtLibs)
{
    AndroidManager::setQtLibs(target(), qtLibs);
}

void AndroidPackageCreationStep::setPrebundledLibs(const QStringList &prebundledLibs)
{
    AndroidManager::setPrebundledLibs(target(), prebundledLibs);
}

// Strips the files one after another with a single process, which has to be idle again before the
// next start. Failures are not reported; the loop simply goes on to the next file.
void AndroidPackageCreationStep::stripLibraries(
    const QStringList &files, Buildora::Abi::Architecture architecture)
{
    const QString strip = AndroidConfigurations::instance().stripCommand(architecture).toString();
    QProcess stripProcess;
    for (const QString &file : files) {
        stripProcess.start(strip, QStringList() << QLatin1String("--strip-unneeded") << file);
        stripProcess.waitForStarted(toolWaitMs);
        if (!stripProcess.waitForFinished(toolWaitMs)) {
            // A strip that hangs is first asked to end, and is killed if it has not done so within
            // two seconds.
            stripProcess.terminate();
            if (!stripProcess.waitForFinished(2000))
                stripProcess.kill();
            stripProcess.waitForFinished(2000);
        }
    }
}

bool AndroidPackageCreationStep::removeDirectoryTree(const QString &dirPath)
{
    return Utils::FileUtils::removeRecursively(dirPath);
}

} // namespace Internal
} // namespace Android
