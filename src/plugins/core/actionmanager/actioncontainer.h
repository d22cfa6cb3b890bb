/*
 * Lets callers fill a menu or a menu bar through one interface, by adding named groups and then
 * placing commands, separators and sub-menus into them, with a default-constructed Id standing for
 * an omitted group.
 */
#pragma once

#include "../context.h"
#include "../core_global.h"
#include "../id.h"

#include <QObject>

QT_BEGIN_NAMESPACE
class QAction;
class QMenu;
class QMenuBar;
QT_END_NAMESPACE

namespace Core {

class Command;

// A menu or menu bar whose items sit in ordered, named groups. Created by the action manager.
class CORE_EXPORT ActionContainer : public QObject
{
    Q_OBJECT

public:
    enum InactiveBehavior { Disable, Hide, Show };

    virtual void setInactiveBehavior(InactiveBehavior behavior) = 0;
    virtual InactiveBehavior inactiveBehavior() const = 0;

    virtual Id id() const = 0;

    // MenuActionContainer overrides this one and MenuBarActionContainer overrides menuBar(), so a
    // caller has to know which kind of container it holds before it uses the result.
    virtual QMenu *menu() const = 0;
    virtual QMenuBar *menuBar() const = 0;

    virtual QAction *insertionPoint(Id group) const = 0;
    virtual void addGroup(Id group) = 0;
    virtual void insertGroup(Id before, Id group) = 0;
    virtual void addCommand(Command *command, Id group = Id()) = 0;
    virtual void addSubMenu(ActionContainer *menu, Id group = Id()) = 0;
    virtual void insertSubMenu(ActionContainer *before, ActionContainer *menu, Id group = Id()) = 0;
    virtual Command *addSeparator(
        const Context &context, Id group = Id(), QAction **outSeparator = nullptr)
        = 0;
    virtual void clear() = 0;
};

} // namespace Core
