#pragma once

#include <buildora/buildstepconfigwidget.h>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QPushButton;
class QRadioButton;
QT_END_NAMESPACE

namespace Android {
namespace Internal {

class AndroidDeployStep;

// The settings of a deploy step: which Qt libraries the device uses, and what to do first.
class AndroidDeployStepWidget : public Buildora::BuildStepConfigWidget
{
    Q_OBJECT

public:
    explicit AndroidDeployStepWidget(AndroidDeployStep *step);
    ~AndroidDeployStepWidget() override;

    QString summaryText() const override;
    QString displayName() const override;

private slots:
    void resetAction();
    void setDeployLocalQtLibs();
    void setSVIPackagePath();
    void useLocalQtLibsStateChanged(int state);
    void editRulesFile();

private:
    AndroidDeployStep *m_step;
    QRadioButton *m_devicesQtLibs;
    QRadioButton *m_deployQtLibs;
    QRadioButton *m_installSVI;
    QCheckBox *m_useLocalQtLibs;
    QPushButton *m_editRulesFile;
    QPushButton *m_chooseButton;
};

} // namespace Internal
} // namespace Android
