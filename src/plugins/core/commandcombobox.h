#pragma once

#include <QComboBox>

namespace Core {

class Command;

namespace Internal {

// A combo box of pane kinds whose tool tip names the command that activates the chosen kind,
// with its current shortcut.
class CommandComboBox : public QComboBox
{
public:
    explicit CommandComboBox(QWidget *parent = nullptr);

    bool event(QEvent *event) override;

protected:
    virtual Command *command(const QString &text) const = 0;
};

} // namespace Internal
} // namespace Core
