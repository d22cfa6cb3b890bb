/*
 * Splits a container into a shared part and a widget part. The base class holds the groups, the
 * inactive behaviour and the update flag, and reaches the widget through pure virtual calls such
 * as insertAction() and insertMenu(). Two subclasses answer these calls, one for a QMenu and one
 * for a QMenuBar. Neither has a widget until setMenu() or setMenuBar() is called, which the
 * creating function does right after construction.
 */
#pragma once

#include "actioncontainer.h"

#include <QList>

namespace Core {
namespace Internal {

struct Group
{
    explicit Group(Id id)
        : id(id)
    {
    }
    Id id;
    // QObject is the base that commands and containers have in common, so both fit into one list
    // and keep their order relative to each other. The pointers are bare: an entry must not
    // outlive its object.
    QList<QObject *> items; // Command or ActionContainer, not owned
};

class ActionContainerPrivate : public ActionContainer
{
    Q_OBJECT

public:
    explicit ActionContainerPrivate(Id id);
    ~ActionContainerPrivate() override = default;

    void setInactiveBehavior(InactiveBehavior behavior) override;
    InactiveBehavior inactiveBehavior() const override;

    Id id() const override;

    QMenu *menu() const override;
    QMenuBar *menuBar() const override;

    QAction *insertionPoint(Id group) const override;
    void addGroup(Id group) override;
    void insertGroup(Id before, Id group) override;
    void addCommand(Command *command, Id group = Id()) override;
    void addSubMenu(ActionContainer *menu, Id group = Id()) override;
    void insertSubMenu(ActionContainer *before, ActionContainer *menu, Id group = Id()) override;
    Command *addSeparator(
        const Context &context, Id group = Id(), QAction **outSeparator = nullptr) override;
    void clear() override;

    virtual void insertAction(QAction *before, QAction *action) = 0;
    virtual void insertMenu(QAction *before, QMenu *menu) = 0;
    virtual void removeAction(QAction *action) = 0;
    virtual void removeMenu(QMenu *menu) = 0;
    virtual bool updateInternal() = 0;
    virtual bool canBeSubMenu() const = 0;

    // Whether this container lists the given one, directly or through its sub-menus.
    bool containsContainer(const ActionContainer *container) const;

    const QList<Group> &groups() const { return m_groups; }
    bool isUpdatePending() const { return m_updateRequested; }

public slots:
    void scheduleUpdate();
    void update();
    void itemDestroyed();

protected:
    QList<Group> m_groups;
    // Zero is Disable, the first enumerator, so a container starts with that behaviour.
    InactiveBehavior m_inactiveBehavior = InactiveBehavior(0);

private:
    // The iterator points into m_groups, so it is no longer valid once a group has been added or
    // inserted.
    QList<Group>::const_iterator findGroup(Id groupId) const;
    QAction *insertLocation(QList<Group>::const_iterator group) const;
    bool acceptsSubMenu(ActionContainer *menu);

    Id m_id;
    bool m_updateRequested = false;
};

class MenuActionContainer : public ActionContainerPrivate
{
    Q_OBJECT

public:
    explicit MenuActionContainer(Id id);

    void setMenu(QMenu *menu);
    QMenu *menu() const override;

    void insertAction(QAction *before, QAction *action) override;
    void insertMenu(QAction *before, QMenu *menu) override;
    void removeAction(QAction *action) override;
    void removeMenu(QMenu *menu) override;

    bool canBeSubMenu() const override;
    bool updateInternal() override;

private:
    // Null until setMenu() is called; ActionManager::createMenu() does so before it hands the
    // container out.
    QMenu *m_menu = nullptr;
};

class MenuBarActionContainer : public ActionContainerPrivate
{
    Q_OBJECT

public:
    explicit MenuBarActionContainer(Id id);

    void setMenuBar(QMenuBar *menuBar);
    QMenuBar *menuBar() const override;

    void insertAction(QAction *before, QAction *action) override;
    void insertMenu(QAction *before, QMenu *menu) override;
    void removeAction(QAction *action) override;
    void removeMenu(QMenu *menu) override;

    bool canBeSubMenu() const override;
    bool updateInternal() override;

private:
    QMenuBar *m_menuBar = nullptr;
};

} // namespace Internal
} // namespace Core
