#include "externaltoolmanager.h"

namespace Core {

static ExternalToolManager *m_instance = nullptr;

ExternalToolManager::ExternalToolManager(QObject *parent)
    : QObject(parent)
{
    m_instance = this;
}

ExternalToolManager::~ExternalToolManager()
{
    m_instance = nullptr;
}

ExternalToolManager *ExternalToolManager::instance()
{
    return m_instance;
}

} // namespace Core
