#pragma once

#include "javaparser.h"

#include <buildora/abi.h>
#include <buildora/buildstep.h>
#include <utils/filename.h>

#include <QStringList>

#include <mutex>

QT_BEGIN_NAMESPACE
class QProcess;
QT_END_NAMESPACE

namespace Android {
namespace Internal {

class CertificatesModel;

// Packs the Android directory into a package with Ant and, for a release build with a
// certificate alias, signs it with jarsigner and aligns it with zipalign. init() runs on the GUI
// thread and fixes every path and tool; run() executes on the build manager's worker thread and
// reaches the GUI thread with blocking queued calls (library lists, certificate password), so it
// must never run on the GUI thread itself.
//
// The passwords live only in this object: they reach keytool and jarsigner through the
// environment of their process, never through a command line, the build output or a map.
class AndroidPackageCreationStep : public Buildora::BuildStep
{
    Q_OBJECT

public:
    explicit AndroidPackageCreationStep(Buildora::BuildStepList *bsl);
    AndroidPackageCreationStep(Buildora::BuildStepList *bsl, AndroidPackageCreationStep *other);
    ~AndroidPackageCreationStep() override;

    static Core::Id stepId();
    // What the step's processes are told the passwords under.
    static const char keystorePasswordVariable[];
    static const char certificatePasswordVariable[];

    bool fromMap(const QVariantMap &map) override;
    QVariantMap toMap() const override;
    bool init() override;
    void run(QFutureInterface<bool> &fi) override;
    Buildora::BuildStepConfigWidget *createConfigWidget() override;
    bool immutable() const { return true; }

    Utils::FileName keystorePath() const;
    // Also forgets both passwords: they belonged to the other keystore.
    void setKeystorePath(const Utils::FileName &path);
    void setKeystorePassword(const QString &pwd);
    // Empty: the package is not signed.
    QString certificateAlias() const;
    void setCertificateAlias(const QString &alias);
    void setCertificatePassword(const QString &pwd);
    void setOpenPackageLocation(bool open);

    // The certificates of the keystore, asking for its password when none is held; null when
    // keytool cannot run or the prompt is cancelled.
    CertificatesModel *certificatesModel();
    void checkRequiredLibraries();

    static void stripLibraries(const QStringList &files, Buildora::Abi::Architecture architecture);
    static bool removeDirectoryTree(const QString &dirPath);

signals:
    void updateRequiredLibrariesModels();

private slots:
    void handleBuildStdOutOutput();
    void handleBuildStdErrOutput();
    void keystorePassword();
    void certificatePassword();
    void showInGraphicalShell();
    void setQtLibs(const QStringList &qtLibs);
    void setPrebundledLibs(const QStringList &prebundledLibs);

private:
    void ctor();
    Qt::ConnectionType blockingCall() const;
    void prepareLibraryCheck(Buildora::Abi::Architecture architecture);
    bool createPackage();
    bool signPackage(QProcess *process);
    void checkRequiredLibrariesForBuild();
    // Needed library file names of the library as readelf lists them; false when readelf
    // does not finish.
    static bool readNeededLibraries(
        const QString &readelf, const QString &library, QStringList *needed);
    bool runPackagingCommand(
        QProcess *buildProc, const QString &program, const QStringList &arguments);
    // Waits for the process while forwarding its output; false on a time-out (msecs < 0: none).
    bool waitWithOutput(QProcess *process, int msecs);
    void forwardOutput(QProcess *process, bool flush);
    void reportPackagingError(const QString &message, const QString &detail = QString());

    Utils::FileName m_keystorePath;
    QString m_keystorePasswd;
    QString m_certificateAlias;
    QString m_certificatePasswd;
    bool m_openPackageLocation = true;
    JavaParser m_outputParser;

    // Fixed by init() for the run that follows; the run reads only these.
    Utils::FileName m_androidDir;
    Utils::FileName m_gdbserverSource;
    Utils::FileName m_gdbserverDestination;
    bool m_debugBuild = false;
    Utils::FileName m_antToolPath;
    Utils::FileName m_apkPathUnsigned;
    Utils::FileName m_apkPathSigned;
    Utils::FileName m_keystorePathForRun;
    // Asked for in the GUI thread while the signing waits on the worker thread: behind the lock
    // (a standard one: the thread checker cannot see into QMutex, which lives in QtCore).
    QString certificatePasswordForRun() const;
    void setCertificatePasswordForRun(const QString &password);
    mutable std::mutex m_certificatePasswdMutex;
    QString m_certificatePasswdForRun;
    QString m_keystorePasswdForRun;
    QString m_certificateAliasForRun;
    bool m_openPackageLocationForRun = true;
    Utils::FileName m_jarSigner;
    Utils::FileName m_zipAligner;
    Utils::FileName m_appPath;
    Utils::FileName m_readElf;
    QStringList m_qtLibs;
    QStringList m_availableQtLibs;
    QStringList m_prebundledLibs;

    QByteArray m_pendingOut;
    QByteArray m_pendingErr;
};

} // namespace Internal
} // namespace Android
