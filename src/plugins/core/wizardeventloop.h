#pragma once

#include "core_global.h"

#include <QEventLoop>

QT_BEGIN_NAMESPACE
class QWizard;
QT_END_NAMESPACE

namespace Core {

// Runs a wizard dialog one page switch at a time, so that the caller can act when a page is
// reached. One loop lives as a child of the dialog until it is accepted or rejected.
class CORE_EXPORT WizardEventLoop : public QEventLoop
{
    Q_OBJECT

public:
    enum WizardResult { WizardAccepted, WizardRejected, WizardPageSwitched };

    // Shows the dialog (modal) on the first call and returns at the next page switch, or when
    // the dialog is accepted or rejected.
    static WizardResult runWizardPage(QWizard &wizard);

private slots:
    void pageChanged(int);
    void accepted();
    void rejected();

private:
    explicit WizardEventLoop(QObject *parent);
    WizardResult execWizardPage();

    WizardResult m_result;
};

} // namespace Core
