#include "androiddeploystepwidget.h"

#include "androiddeploystep.h"

#include <core/icore.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>

namespace Android {
namespace Internal {

AndroidDeployStepWidget::AndroidDeployStepWidget(AndroidDeployStep *step)
    : m_step(step)
{
    setObjectName(QLatin1String("AndroidDeployStepWidget"));
    setWindowTitle(QCoreApplication::translate("AndroidDeployStepWidget", "Form"));
    resize(560, 136);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    auto tr2 = [](const char *text) {
        return QCoreApplication::translate("AndroidDeployStepWidget", text);
    };

    auto *grid = new QGridLayout(this);
    m_devicesQtLibs = new QRadioButton(tr2("Use devices qt libs"), this);
    m_devicesQtLibs->setObjectName(QLatin1String("devicesQtLibs"));
    m_devicesQtLibs->setToolTip(tr2("Use devices qt libs"));
    m_devicesQtLibs->setChecked(true);
    grid->addWidget(m_devicesQtLibs, 0, 0);

    auto *row1 = new QHBoxLayout;
    row1->setObjectName(QLatin1String("horizontalLayout_2"));
    m_deployQtLibs = new QRadioButton(tr2("Deploy local qt libs"), this);
    m_deployQtLibs->setObjectName(QLatin1String("deployQtLibs"));
    m_deployQtLibs->setToolTip(
        tr2("Push local qt libs to device.\nYou must have Qt libs compiled for that platform"));
    m_useLocalQtLibs = new QCheckBox(tr2("Use local qt libs"), this);
    m_useLocalQtLibs->setObjectName(QLatin1String("useLocalQtLibs"));
    m_useLocalQtLibs->setToolTip(tr2("Check this option to force the application to use local "
                                     "qt libs instead of system libs."));
    m_editRulesFile = new QPushButton(tr2("Edit rules file"), this);
    m_editRulesFile->setObjectName(QLatin1String("editRulesFilePushButton"));
    row1->addWidget(m_deployQtLibs);
    row1->addWidget(m_useLocalQtLibs);
    row1->addWidget(m_editRulesFile);
    grid->addLayout(row1, 1, 0);

    auto *row2 = new QHBoxLayout;
    row2->setObjectName(QLatin1String("horizontalLayout"));
    m_installSVI
        = new QRadioButton(tr2("Install Sevrand system wide qt shared libraries installer"), this);
    m_installSVI->setObjectName(QLatin1String("installSVI"));
    m_installSVI->setToolTip(
        tr2("Choose and install Sevrand system wide qt shared libraries.\nThis option is useful "
            "when you want to try your application on devices which don't have Android Market "
            "(e.g. Android Emulator)."));
    m_chooseButton = new QPushButton(tr2("Choose apk"), this);
    m_chooseButton->setObjectName(QLatin1String("chooseButton"));
    m_chooseButton->setEnabled(false);
    row2->addWidget(m_installSVI);
    row2->addWidget(m_chooseButton);
    row2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    grid->addLayout(row2, 2, 0);
    grid->addItem(new QSpacerItem(20, 41, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 0);

    connect(m_installSVI, &QRadioButton::toggled, m_chooseButton, &QPushButton::setEnabled);
    connect(m_deployQtLibs, &QRadioButton::clicked, m_useLocalQtLibs, &QCheckBox::setChecked);

    m_useLocalQtLibs->setChecked(m_step->useLocalQtLibs());
    if (m_step->deployAction() == DeployLocalQtLibs)
        m_deployQtLibs->setChecked(true);
    else
        m_devicesQtLibs->setChecked(true);

    connect(
        m_step, &AndroidDeployStep::resetDelopyAction, this, &AndroidDeployStepWidget::resetAction);
    connect(m_devicesQtLibs, &QRadioButton::clicked, this, &AndroidDeployStepWidget::resetAction);
    connect(m_deployQtLibs, &QRadioButton::clicked, this,
        &AndroidDeployStepWidget::setDeployLocalQtLibs);
    connect(
        m_chooseButton, &QPushButton::clicked, this, &AndroidDeployStepWidget::setSVIPackagePath);
    connect(m_useLocalQtLibs, &QCheckBox::stateChanged, this,
        &AndroidDeployStepWidget::useLocalQtLibsStateChanged);
    connect(m_editRulesFile, &QPushButton::clicked, this, &AndroidDeployStepWidget::editRulesFile);
}

AndroidDeployStepWidget::~AndroidDeployStepWidget() = default;

QString AndroidDeployStepWidget::summaryText() const
{
    return tr("<b>Deploy configurations</b>");
}

QString AndroidDeployStepWidget::displayName() const
{
    return tr("<b>Deploy configurations</b>");
}

void AndroidDeployStepWidget::resetAction()
{
    m_devicesQtLibs->setChecked(true);
    m_step->setDeployAction(NoDeployAction);
}

void AndroidDeployStepWidget::setDeployLocalQtLibs()
{
    m_step->setDeployAction(DeployLocalQtLibs);
}

void AndroidDeployStepWidget::setSVIPackagePath()
{
    const QString packagePath = QFileDialog::getOpenFileName(
        this, tr("Sevrand installer"), QDir::homePath(), tr("Android package (*.apk)"));
    if (!packagePath.isEmpty())
        m_step->setDeploySVIPackagePath(packagePath);
}

void AndroidDeployStepWidget::useLocalQtLibsStateChanged(int state)
{
    m_step->setUseLocalQtLibs(state == Qt::Checked);
}

void AndroidDeployStepWidget::editRulesFile()
{
    Core::ICore::openFiles(
        QStringList(m_step->rulesFilePath().toString()), Core::ICore::OpenFilesFlags(1));
}

} // namespace Internal
} // namespace Android
