#include "helpmanager.h"

namespace Core {

static HelpManager *m_instance = nullptr;

HelpManager::HelpManager(QObject *parent)
    : QObject(parent)
{
    m_instance = this;
}

HelpManager::~HelpManager()
{
    m_instance = nullptr;
}

HelpManager *HelpManager::instance()
{
    return m_instance;
}

void HelpManager::setupHelpManager()
{
    if (!m_awaitingSetup)
        return;
    m_awaitingSetup = false;
    emit setupFinished();
}

} // namespace Core
