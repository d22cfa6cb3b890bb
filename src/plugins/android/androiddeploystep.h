#pragma once

#include <buildora/abi.h>
#include <buildora/buildstep.h>
#include <utils/filename.h>

QT_BEGIN_NAMESPACE
class QProcess;
QT_END_NAMESPACE

namespace Android {
namespace Internal {

enum AndroidDeployAction { NoDeployAction = 0, DeployLocalQtLibs = 1, InstallSviPackage = 2 };

// Installs the application package on the device chosen in init(), after pushing the local Qt
// libraries or installing the Sevrand installer when asked, and pulls the files the debugger
// needs into the build directory.
class AndroidDeployStep : public Buildora::BuildStep
{
    Q_OBJECT

public:
    explicit AndroidDeployStep(Buildora::BuildStepList *parent);
    AndroidDeployStep(Buildora::BuildStepList *parent, AndroidDeployStep *other);
    ~AndroidDeployStep() override;

    bool fromMap(const QVariantMap &map) override;
    QVariantMap toMap() const override;
    bool init() override;
    void run(QFutureInterface<bool> &fi) override;
    Buildora::BuildStepConfigWidget *createConfigWidget() override;
    bool immutable() const { return true; }

    QString deploymentDeviceSerial() const { return m_deviceSerial; }
    int deploymentDeviceApiLevel() const { return m_deviceAPILevel; }
    bool useLocalQtLibs() const { return m_useLocalQtLibs; }
    AndroidDeployAction deployAction() const { return m_deployAction; }
    Utils::FileName rulesFilePath() const;

public slots:
    void setDeployAction(Android::Internal::AndroidDeployAction deploy);
    void setDeploySVIPackagePath(const QString &package);
    void setUseLocalQtLibs(bool useLocal);
    bool deployPackage();
    void handleBuildOutput();
    void handleBuildError();

signals:
    void resetDelopyAction();

private:
    void postOutput(const QString &text, Buildora::BuildStep::OutputFormat format);
    void addErrorTask(const QString &text);
    bool executeCommand(QProcess *process, const QString &program, const QStringList &arguments);
    void copyTree(const QString &source, const QString &destination, QStringList *copiedFiles,
        const QStringList &filters = QStringList());
    void stripFiles(const QStringList &files);

    QString m_deviceSerial;
    int m_deviceAPILevel = 0;
    QString m_SVIPackagePath;
    AndroidDeployAction m_deployAction = NoDeployAction;
    bool m_useLocalQtLibs = false;

    QString m_packageName;
    QString m_qtVersionSourcePath;
    int m_qtVersionQMakeBuildConfig = 0;
    Utils::FileName m_androidDirPath;
    QString m_apkPathDebug;
    QString m_apkPathRelease;
    QString m_buildDirectory;
    QString m_runQASIPackagePath;
    AndroidDeployAction m_runDeployAction = NoDeployAction;
    // Captured in init() so that the worker thread does not touch the run configuration.
    Buildora::Abi::Architecture m_stripArchitecture = Buildora::Abi::ArmArchitecture;
};

} // namespace Internal
} // namespace Android

Q_DECLARE_METATYPE(Android::Internal::AndroidDeployAction)
