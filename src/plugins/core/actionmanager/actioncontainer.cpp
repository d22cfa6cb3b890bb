/*
 * Keeps commands and sub menus in ordered groups and mirrors them into a QMenu or QMenuBar. Adding
 * an item looks up its group, finds the action it must stand in front of, records the item and
 * then inserts its action through the subclass. The group lists are what later insertions, clear()
 * and the menus' state are worked out from, so list and widget have to change together. Changes
 * only request an update; it runs once from the event loop and shows, hides, enables or disables
 * the menu or bar according to its content.
 */
#include "actioncontainer_p.h"

#include "actionmanager.h"
#include "command.h"

#include "../coreconstants.h"

#include <utils/qtcassert.h>

#include <QAction>
#include <QDebug>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTimer>

// Soft assertions of this file name a fixed source and line, so that a report reads the same
// whatever the build directory is.
static void writeAssert(const char *condition, int line)
{
    Utils::writeAssertLocation(condition, "actionmanager/actioncontainer", line);
}

namespace Core {
namespace Internal {

// Shared by every container, so separator ids never clash.
static int s_separatorIdCount = 0;

// The three default groups are there from the start and in this order, so an item added without a
// group finds its place. The update requested here runs from the event loop, when the subclass is
// fully constructed and its updateInternal() can be reached.
ActionContainerPrivate::ActionContainerPrivate(Id id)
    : m_id(id)
{
    m_groups.append(Group(Id(Constants::G_DEFAULT_ONE)));
    m_groups.append(Group(Id(Constants::G_DEFAULT_TWO)));
    m_groups.append(Group(Id(Constants::G_DEFAULT_THREE)));
    scheduleUpdate();
}

void ActionContainerPrivate::setInactiveBehavior(InactiveBehavior behavior)
{
    // Requests no update: the new behavior counts from the next one on.
    m_inactiveBehavior = behavior;
}

ActionContainer::InactiveBehavior ActionContainerPrivate::inactiveBehavior() const
{
    return m_inactiveBehavior;
}

Id ActionContainerPrivate::id() const
{
    return m_id;
}

QMenu *ActionContainerPrivate::menu() const
{
    // Null tells callers that the container has no menu entry of its own; insertLocation() and
    // insertSubMenu() test for it.
    return nullptr;
}

QMenuBar *ActionContainerPrivate::menuBar() const
{
    return nullptr;
}

// Returns the first group with the id, or constEnd() if there is none, which callers must check
// before using the iterator.
QList<Group>::const_iterator ActionContainerPrivate::findGroup(Id groupId) const
{
    auto it = m_groups.constBegin();
    while (it != m_groups.constEnd()) {
        if (it->id == groupId)
            break;
        ++it;
    }
    return it;
}

// Null has two meanings here: the group is unknown, or nothing follows it and a new item belongs
// at the end.
QAction *ActionContainerPrivate::insertionPoint(Id groupId) const
{
    const auto it = findGroup(groupId);
    if (it == m_groups.constEnd()) {
        writeAssert("it != m_groups.constEnd()", 216);
        return nullptr;
    }
    return insertLocation(it);
}

// New items go in front of the first item of the next group that shows anything.
QAction *ActionContainerPrivate::insertLocation(QList<Group>::const_iterator group) const
{
    if (group == m_groups.constEnd())
        return nullptr;
    // The group's own items are skipped because a new item goes behind them. With groups A [x], B
    // [] and C [y], an item for A or B goes in front of y; one for C gets null, which Qt's
    // insertAction() takes as append.
    ++group;
    while (group != m_groups.constEnd()) {
        if (!group->items.isEmpty()) {
            QObject *item = group->items.first();
            if (auto cmd = qobject_cast<Command *>(item))
                return cmd->action();
            if (auto container = qobject_cast<ActionContainer *>(item)) {
                // A sub menu stands in its parent as its menuAction(), so that is the action to
                // insert before.
                if (container->menu())
                    return container->menu()->menuAction();
            }
            writeAssert("false", 234);
            return nullptr;
        }
        ++group;
    }
    return nullptr;
}

void ActionContainerPrivate::addGroup(Id group)
{
    // Ids are not checked for duplicates; as findGroup() stops at the first match, the later of
    // two equal groups would receive no items.
    m_groups.append(Group(group));
}

void ActionContainerPrivate::insertGroup(Id before, Id group)
{
    for (auto it = m_groups.begin(); it != m_groups.end(); ++it) {
        if (it->id == before) {
            // The insertion invalidates the iterator, so the loop must end here. If no group has
            // the id before, nothing is added.
            m_groups.insert(it, Group(group));
            return;
        }
    }
}

void ActionContainerPrivate::addCommand(Command *command, Id groupId)
{
    if (!command || !command->action())
        return;

    // An invalid id means the second default group, which leaves room for items in front and
    // behind.
    const Id actualGroupId = groupId.isValid() ? groupId : Id(Constants::G_DEFAULT_TWO);
    const auto groupIt = findGroup(actualGroupId);
    if (groupIt == m_groups.constEnd()) {
        writeAssert("groupIt != m_groups.constEnd()", 249);
        qDebug() << "Can't find group" << groupId.name() << "in container" << m_id.name();
        return;
    }

    QAction *beforeAction = insertLocation(groupIt);
    // The difference turns the const iterator into an index, as the group must be written to here:
    // the third group gives 2.
    m_groups[groupIt - m_groups.constBegin()].items.append(command);

    // A command that becomes active or inactive can change whether the whole menu counts as empty,
    // hence the update. The second connection takes a dying command out of the groups.
    connect(command, &Command::activeStateChanged, this, &ActionContainerPrivate::scheduleUpdate);
    connect(command, &QObject::destroyed, this, &ActionContainerPrivate::itemDestroyed);
    insertAction(beforeAction, command->action());
    scheduleUpdate();
}

// Searches depth first through the listed menus and compares by pointer, so a container at any
// depth is found. The container itself does not count as its own content.
bool ActionContainerPrivate::containsContainer(const ActionContainer *container) const
{
    for (const Group &group : m_groups) {
        for (QObject *item : group.items) {
            if (item == container)
                return true;
            // Only menus can be listed, and cycles are refused on insertion, so this ends.
            auto sub = qobject_cast<ActionContainerPrivate *>(item);
            if (sub && sub != this && sub->containsContainer(container))
                return true;
        }
    }
    return false;
}

// A menu inside itself, directly or through other menus, would make every update and clear()
// recurse without end.
bool ActionContainerPrivate::acceptsSubMenu(ActionContainer *menu)
{
    auto sub = qobject_cast<ActionContainerPrivate *>(menu);
    // The first test refuses a menu put into itself, the second a longer loop: if A already holds
    // B, adding A to B finds B inside A and is refused.
    const bool noCycle = sub != this && !(sub && sub->containsContainer(this));
    if (!noCycle) {
        writeAssert("noCycle", __LINE__);
        qWarning("%s",
            qPrintable(QLatin1String("Menu '") + menu->id().toString()
                + QLatin1String("' contains '") + m_id.toString()
                + QLatin1String("'; not adding it.")));
    }
    return noCycle;
}

void ActionContainerPrivate::addSubMenu(ActionContainer *menu, Id groupId)
{
    auto containerPrivate = qobject_cast<ActionContainerPrivate *>(menu);
    // Null and containers that cannot be nested, such as menu bars, are ignored without a report.
    if (!containerPrivate || !containerPrivate->canBeSubMenu())
        return;

    const Id actualGroupId = groupId.isValid() ? groupId : Id(Constants::G_DEFAULT_TWO);
    const auto groupIt = findGroup(actualGroupId);
    if (groupIt == m_groups.constEnd()) {
        writeAssert("groupIt != m_groups.constEnd()", 268);
        return;
    }
    // Checked before anything is recorded or connected, so a refusal leaves the container as it
    // was.
    if (!acceptsSubMenu(menu))
        return;

    QAction *beforeAction = insertLocation(groupIt);
    m_groups[groupIt - m_groups.constBegin()].items.append(menu);

    connect(menu, &QObject::destroyed, this, &ActionContainerPrivate::itemDestroyed);
    insertMenu(beforeAction, menu->menu());
    scheduleUpdate();
}

void ActionContainerPrivate::insertSubMenu(
    ActionContainer *before, ActionContainer *menu, Id groupId)
{
    auto containerPrivate = qobject_cast<ActionContainerPrivate *>(menu);
    if (!containerPrivate || !containerPrivate->canBeSubMenu())
        return;

    const Id actualGroupId = groupId.isValid() ? groupId : Id(Constants::G_DEFAULT_TWO);
    const auto groupIt = findGroup(actualGroupId);
    if (groupIt == m_groups.constEnd()) {
        writeAssert("groupIt != m_groups.constEnd()", 286);
        return;
    }
    if (!acceptsSubMenu(menu))
        return;

    // Here the place comes from the given container, not from the group, which only records the
    // item. Null, or a container without a menu, puts the new menu at the end.
    QAction *beforeAction = before && before->menu() ? before->menu()->menuAction() : nullptr;
    m_groups[groupIt - m_groups.constBegin()].items.append(menu);

    connect(menu, &QObject::destroyed, this, &ActionContainerPrivate::itemDestroyed);
    insertMenu(beforeAction, menu->menu());
    scheduleUpdate();
}

Command *ActionContainerPrivate::addSeparator(
    const Context &context, Id group, QAction **outSeparator)
{
    // The container is the parent and so deletes the separator with itself; clear() only takes it
    // out of the menu.
    auto separator = new QAction(this);
    separator->setSeparator(true);
    // The count is raised first and runs on across containers: a container File may get
    // File.Separator.1 and the next one, Edit, Edit.Separator.2.
    const Id sepId(
        QString::fromLatin1("%1.Separator.%2").arg(m_id.toString()).arg(++s_separatorIdCount));
    Command *cmd = ActionManager::registerAction(separator, sepId, context, false);
    addCommand(cmd, group);
    if (outSeparator)
        *outSeparator = separator;
    return cmd;
}

// Empties the container but keeps its groups, so items can be added under the same ids again.
// Commands and sub menus are not deleted, only taken out.
void ActionContainerPrivate::clear()
{
    for (Group &group : m_groups) {
        for (QObject *item : qAsConst(group.items)) {
            if (auto command = qobject_cast<Command *>(item)) {
                removeAction(command->action());
                // Without the disconnects a command added again later would be connected twice,
                // and one living elsewhere would go on triggering updates here.
                disconnect(command, &Command::activeStateChanged, this,
                    &ActionContainerPrivate::scheduleUpdate);
                disconnect(
                    command, &QObject::destroyed, this, &ActionContainerPrivate::itemDestroyed);
            } else if (auto container = qobject_cast<ActionContainer *>(item)) {
                // Sub menus are emptied too, down through all levels, before their entry is
                // removed.
                container->clear();
                disconnect(
                    container, &QObject::destroyed, this, &ActionContainerPrivate::itemDestroyed);
                removeMenu(container->menu());
            }
        }
        group.items.clear();
    }
    scheduleUpdate();
}

// Must be reached through the destroyed signal, since sender() is null in a direct call.
void ActionContainerPrivate::itemDestroyed()
{
    // The sender is half destroyed: compare it only as a pointer. It is removed from every
    // group, so no later update meets the dead object.
    QObject *obj = sender();
    for (Group &group : m_groups)
        group.items.removeAll(obj);
}

void ActionContainerPrivate::scheduleUpdate()
{
    // One pending update covers all changes made before it runs: ten commands added in a row cause
    // one update, not ten.
    if (m_updateRequested)
        return;
    m_updateRequested = true;
    QTimer::singleShot(0, this, &ActionContainerPrivate::update);
}

void ActionContainerPrivate::update()
{
    updateInternal();
    // Reset last, so a request made while updateInternal() runs does not start another timer.
    m_updateRequested = false;
}

// MenuActionContainer

MenuActionContainer::MenuActionContainer(Id id)
    : ActionContainerPrivate(id)
{
    // An empty menu is greyed out rather than hidden unless the behavior is changed.
    setInactiveBehavior(Disable);
}

// Has to be called before the first item is added: the insert and remove methods use the menu
// without a check, and only updateInternal() copes with null.
void MenuActionContainer::setMenu(QMenu *menu)
{
    m_menu = menu;
}

QMenu *MenuActionContainer::menu() const
{
    return m_menu;
}

void MenuActionContainer::insertAction(QAction *before, QAction *action)
{
    m_menu->insertAction(before, action);
}

void MenuActionContainer::insertMenu(QAction *before, QMenu *menu)
{
    m_menu->insertMenu(before, menu);
}

void MenuActionContainer::removeAction(QAction *action)
{
    m_menu->removeAction(action);
}

void MenuActionContainer::removeMenu(QMenu *menu)
{
    // QMenu knows its sub menus only by their menu action, so that is what gets removed.
    m_menu->removeAction(menu->menuAction());
}

bool MenuActionContainer::canBeSubMenu() const
{
    return true;
}

// Returns whether the menu has anything usable and sets its entry to match. A parent menu calls
// this for its sub menus and takes the result as theirs.
bool MenuActionContainer::updateInternal()
{
    // With Show the content does not matter: the menu counts as filled and its entry is left
    // alone.
    if (inactiveBehavior() == Show)
        return true;
    if (!m_menu)
        return false;

    bool hasItems = false;

    for (const Group &group : qAsConst(m_groups)) {
        for (QObject *item : group.items) {
            if (auto container = qobject_cast<ActionContainerPrivate *>(item)) {
                if (container == this) {
                    const QByteArray msg
                        = QByteArray(
                              "virtual bool Core::Internal::MenuActionContainer::updateInternal()")
                        + " container '" + m_menu->title().toLocal8Bit()
                        + "' contains itself as subcontainer";
                    qWarning("%s", msg.constData());
                    continue;
                }
                // The call also refreshes the sub menu's own entry. One active command deep inside
                // is enough to make every menu above it count as filled, provided each level is
                // looked at.
                if (container->updateInternal()) {
                    hasItems = true;
                    // The first hit settles the result, so sub menus further on are not refreshed
                    // in this pass; they have updates of their own.
                    break;
                }
            } else if (auto command = qobject_cast<Command *>(item)) {
                if (command->isActive()) {
                    hasItems = true;
                    break;
                }
            } else {
                writeAssert("false", 480);
            }
        }
        if (hasItems)
            break;
    }
    if (!hasItems) {
        // Actions put into the menu directly, not through the container, count too: those the
        // groups hold were all looked at above.
        QSet<const QAction *> groupActions;
        // Collects the actions already judged, so that they are not counted again by the weaker
        // test below: an inactive command must not fill the menu just because its action is
        // enabled.
        for (const Group &group : qAsConst(m_groups)) {
            for (QObject *item : group.items) {
                if (auto container = qobject_cast<ActionContainerPrivate *>(item)) {
                    if (QMenu *sub = container->menu())
                        groupActions.insert(sub->menuAction());
                } else if (auto command = qobject_cast<Command *>(item)) {
                    groupActions.insert(command->action());
                }
            }
        }
        const QList<QAction *> actions = m_menu->actions();
        for (const QAction *action : actions) {
            if (groupActions.contains(action))
                continue;
            // Separators and disabled actions alone leave the menu empty.
            if (!action->isSeparator() && action->isEnabled()) {
                hasItems = true;
                break;
            }
        }
    }

    // Acts on the entry in the parent menu or bar, not on the menu's own actions.
    if (inactiveBehavior() == Hide)
        m_menu->menuAction()->setVisible(hasItems);
    else if (inactiveBehavior() == Disable)
        m_menu->menuAction()->setEnabled(hasItems);

    return hasItems;
}

// MenuBarActionContainer

MenuBarActionContainer::MenuBarActionContainer(Id id)
    : ActionContainerPrivate(id)
{
    // A bar stays as it is whatever it holds, until another behavior is set.
    setInactiveBehavior(Show);
}

// As with a menu, the bar must be set before items are added.
void MenuBarActionContainer::setMenuBar(QMenuBar *menuBar)
{
    m_menuBar = menuBar;
}

QMenuBar *MenuBarActionContainer::menuBar() const
{
    return m_menuBar;
}

void MenuBarActionContainer::insertAction(QAction *before, QAction *action)
{
    m_menuBar->insertAction(before, action);
}

void MenuBarActionContainer::insertMenu(QAction *before, QMenu *menu)
{
    m_menuBar->insertMenu(before, menu);
}

void MenuBarActionContainer::removeAction(QAction *action)
{
    m_menuBar->removeAction(action);
}

void MenuBarActionContainer::removeMenu(QMenu *menu)
{
    m_menuBar->removeAction(menu->menuAction());
}

bool MenuBarActionContainer::canBeSubMenu() const
{
    // This keeps bars out of the group lists, so the search for cycles has to follow menus only.
    return false;
}

bool MenuBarActionContainer::updateInternal()
{
    if (inactiveBehavior() == Show)
        return true;
    if (!m_menuBar)
        return false;

    bool hasActions = false;
    // Looks at the bar's actions instead of the groups, so entries put there directly count as
    // well. Visibility decides: a bar of disabled but visible menus is not empty, while one whose
    // menus are all hidden is.
    const QList<QAction *> actions = m_menuBar->actions();
    for (const QAction *action : actions) {
        if (action->isVisible()) {
            hasActions = true;
            break;
        }
    }

    if (inactiveBehavior() == Hide)
        m_menuBar->setVisible(hasActions);
    else if (inactiveBehavior() == Disable)
        m_menuBar->setEnabled(hasActions);

    return hasActions;
}

} // namespace Internal
} // namespace Core
