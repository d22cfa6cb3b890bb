/*
 * Turns the signals of a wizard into blocking calls: runWizardPage() spins a nested event loop
 * until a slot records the outcome and quits it.
 */
#include "wizardeventloop.h"

#include <QWizard>

namespace Core {

WizardEventLoop::WizardEventLoop(QObject *parent)
    : QEventLoop(parent)
    , m_result(WizardRejected)
{
}

WizardEventLoop::WizardResult WizardEventLoop::runWizardPage(QWizard &wizard)
{
    // Later calls find the loop of the first one, so signals are connected and the dialog shown
    // once.
    WizardEventLoop *loop = wizard.findChild<WizardEventLoop *>();
    if (!loop) {
        loop = new WizardEventLoop(&wizard);
        connect(&wizard, &QWizard::currentIdChanged, loop, &WizardEventLoop::pageChanged);
        connect(&wizard, &QDialog::accepted, loop, &WizardEventLoop::accepted);
        connect(&wizard, &QDialog::rejected, loop, &WizardEventLoop::rejected);
        wizard.setAttribute(Qt::WA_ShowModal, true);
        wizard.show();
    }
    const WizardResult result = loop->execWizardPage();
    // A finished wizard drops its loop; running it again starts afresh.
    if (result != WizardPageSwitched)
        delete loop;
    return result;
}

WizardEventLoop::WizardResult WizardEventLoop::execWizardPage()
{
    // Discards a result recorded before exec(), such as the page change that show() itself
    // triggers.
    m_result = WizardRejected;
    exec(QEventLoop::DialogExec);
    return m_result;
}

void WizardEventLoop::pageChanged(int)
{
    m_result = WizardPageSwitched;
    quit();
}

void WizardEventLoop::accepted()
{
    m_result = WizardAccepted;
    quit();
}

void WizardEventLoop::rejected()
{
    m_result = WizardRejected;
    quit();
}

} // namespace Core
