#include "commandbutton.h"

#include "actionmanager.h"
#include "command.h"

#include <utils/proxyaction.h>

namespace Core {

CommandButton::CommandButton(QWidget *parent)
    : QToolButton(parent)
{
}

CommandButton::CommandButton(Id id, QWidget *parent)
    : QToolButton(parent)
{
    setCommandId(id);
}

void CommandButton::setCommandId(Id id)
{
    if (m_command)
        disconnect(
            m_command.data(), &Command::keySequenceChanged, this, &CommandButton::updateToolTip);

    m_command = ActionManager::command(id);

    if (m_toolTipBase.isEmpty() && m_command)
        m_toolTipBase = m_command->label();

    updateToolTip();
    if (m_command)
        connect(
            m_command.data(), &Command::keySequenceChanged, this, &CommandButton::updateToolTip);
}

QString CommandButton::toolTipBase() const
{
    return m_toolTipBase;
}

void CommandButton::setToolTipBase(const QString &toolTipBase)
{
    m_toolTipBase = toolTipBase;
    updateToolTip();
}

void CommandButton::updateToolTip()
{
    if (m_command)
        setToolTip(Utils::ProxyAction::stringWithAppendedShortcut(
            m_toolTipBase, m_command->keySequence()));
}

} // namespace Core
