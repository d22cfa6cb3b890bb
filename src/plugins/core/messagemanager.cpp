#include "messagemanager.h"

namespace Core {

static MessageManager *m_instance = nullptr;

MessageManager *MessageManager::instance()
{
    return m_instance;
}

MessageManager::MessageManager()
{
    m_instance = this;
}

MessageManager::~MessageManager()
{
    m_instance = nullptr;
}

void MessageManager::init()
{
    // The "General Messages" pane joins the pool here once the output window exists.
}

} // namespace Core
