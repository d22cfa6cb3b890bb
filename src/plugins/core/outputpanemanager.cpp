#include "outputpanemanager.h"

#include "icore.h"
#include "outputpane.h"

#include <QHBoxLayout>

namespace Core {
namespace Internal {

static OutputPaneManager *m_instance = nullptr;

OutputPaneManager *OutputPaneManager::instance()
{
    return m_instance;
}

void OutputPaneManager::createInstance()
{
    Q_ASSERT(!m_instance);
    m_instance = new OutputPaneManager;
}

void OutputPaneManager::destroyInstance()
{
    delete m_instance;
    m_instance = nullptr;
}

OutputPaneManager::OutputPaneManager(QWidget *parent)
    : QWidget(parent)
    , m_buttonsWidget(new QWidget)
{
    auto layout = new QHBoxLayout(m_buttonsWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    connect(
        ICore::instance(), &ICore::saveSettingsRequested, this, &OutputPaneManager::saveSettings);
}

OutputPaneManager::~OutputPaneManager()
{
    // Nobody adopted the buttons (the core never got to its initialisation step).
    if (m_buttonsWidget && !m_buttonsWidget->parent())
        delete m_buttonsWidget;
}

QWidget *OutputPaneManager::paneButtonsWidget() const
{
    return m_buttonsWidget;
}

void OutputPaneManager::setupPanes() { }

void OutputPaneManager::slotHide()
{
    if (OutputPanePlaceHolder *ph = OutputPanePlaceHolder::getCurrent())
        ph->setVisible(false);
}

void OutputPaneManager::saveSettings() const { }

} // namespace Internal
} // namespace Core
