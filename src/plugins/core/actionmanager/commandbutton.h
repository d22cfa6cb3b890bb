#pragma once

#include "../core_global.h"
#include "../id.h"

#include <QPointer>
#include <QToolButton>

namespace Core {

class Command;

// A tool button whose tool tip names what it does and shows the current key sequence of the
// command it stands for. It does not trigger the command; its creator connects the clicks.
class CORE_EXPORT CommandButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(QString toolTipBase READ toolTipBase WRITE setToolTipBase)

public:
    explicit CommandButton(QWidget *parent = nullptr);
    explicit CommandButton(Id id, QWidget *parent = nullptr);

    void setCommandId(Id id);
    QString toolTipBase() const;
    void setToolTipBase(const QString &toolTipBase);

public slots:
    void updateToolTip();

private:
    QPointer<Command> m_command;
    QString m_toolTipBase;
};

} // namespace Core
