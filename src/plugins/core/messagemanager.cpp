/*
 * Passes messages for the user on to one output pane, shared by the whole process through
 * instance(). The constructor only publishes the object; init() creates the pane and adds it to
 * the object pool. Text printed before init() is dropped, not queued.
 */
#include "messagemanager.h"

#include "messageoutputwindow.h"

#include <modulix/pluginmanager.h>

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
    if (m_messageOutputWindow) {
        // The pool must let go of the pane before it is deleted, or it would keep a dangling
        // pointer.
        Modulix::PluginManager::removeObject(m_messageOutputWindow);
        delete m_messageOutputWindow;
        m_messageOutputWindow = nullptr;
    }
    m_instance = nullptr;
}

void MessageManager::init()
{
    m_messageOutputWindow = new Internal::MessageOutputWindow;
    Modulix::PluginManager::addObject(m_messageOutputWindow);
}

void MessageManager::showOutputPane()
{
    if (m_messageOutputWindow)
        m_messageOutputWindow->popup(false);
}

void MessageManager::printToOutputPane(const QString &text, bool bringToForeground)
{
    if (!m_messageOutputWindow)
        return;
    if (bringToForeground)
        m_messageOutputWindow->popup(false);
    m_messageOutputWindow->append(text + QLatin1Char('\n'));
}

void MessageManager::printToOutputPanePopup(const QString &text)
{
    printToOutputPane(text, true);
}

void MessageManager::printToOutputPane(const QString &text)
{
    printToOutputPane(text, false);
}

} // namespace Core
