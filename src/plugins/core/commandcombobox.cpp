#include "commandcombobox.h"

#include "actionmanager/command.h"

#include <QCoreApplication>
#include <QEvent>

namespace Core {
namespace Internal {

CommandComboBox::CommandComboBox(QWidget *parent)
    : QComboBox(parent)
{
}

bool CommandComboBox::event(QEvent *e)
{
    // Computed at every tool tip, so a key changed in the keyboard settings shows at once.
    if (e->type() == QEvent::ToolTip) {
        const QString text = currentText();
        if (const Command *cmd = command(text))
            setToolTip(cmd->stringWithAppendedShortcut(QCoreApplication::translate("Core::Internal::CommandComboBox", "Activate %1 Pane").arg(text)));
        else
            setToolTip(text);
    }
    return QComboBox::event(e);
}

} // namespace Internal
} // namespace Core
