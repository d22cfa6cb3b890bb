#pragma once

#include "command.h"

#include <QAction>
#include <QKeySequence>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QVarLengthArray>
#include <QVector>

#include <algorithm>

namespace Utils {
class ProxyAction;
}

namespace Core {
namespace Internal {

class ActionManagerPrivate;

// Common part of both command kinds. Created and owned by the action manager only.
class CommandPrivate : public Command
{
    Q_OBJECT

public:
    explicit CommandPrivate(Id id);

    void setDefaultKeySequence(const QKeySequence &key) override;
    QKeySequence defaultKeySequence() const override;

    void setDefaultText(const QString &text) override;
    QString label() const override;

    Id id() const override;
    Context context() const override;

    void setAttribute(Attribute attribute) override;
    void removeAttribute(Attribute attribute) override;
    bool hasAttribute(Attribute attribute) const override;

    QString stringWithAppendedShortcut(const QString &text) const override;

    virtual void setActiveContext(const Context &context) = 0;

    // Bookkeeping of the action manager's index of commands by context id: the ids this
    // command is listed under, and the mark of the last context change that visited it.
    QVector<int> m_indexedIds;
    quint64 m_visitMark = 0;

protected:
    Context m_context;
    int m_attributes = 0;
    Id m_id;
    QKeySequence m_defaultKey;
    QString m_defaultText;
    bool m_isKeyInitialized = false;
};

// The actions of a command by context id, ordered by id. A command has a handful of entries
// and every context change looks them up, so they sit in the command itself rather than in
// tree nodes or an array of their own.
class ContextActionMap
{
public:
    struct Entry
    {
        int id;
        QPointer<QAction> action; // null once that action is destroyed
    };

    bool isEmpty() const { return m_entries.isEmpty(); }
    // The entry for the id, or null.
    const Entry *find(int id) const
    {
        for (const Entry &e : m_entries) {
            if (e.id == id)
                return &e;
            if (e.id > id)
                break;
        }
        return nullptr;
    }
    void insert(int id, QAction *action)
    {
        int i = 0;
        while (i < m_entries.size() && m_entries.at(i).id < id)
            ++i;
        if (i < m_entries.size() && m_entries.at(i).id == id)
            m_entries[i].action = action;
        else
            m_entries.insert(i, Entry { id, action });
    }
    // Drops the entries of the given action and those whose action is gone.
    void remove(QAction *action)
    {
        m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                            [action](const Entry &e) { return !e.action || e.action == action; }),
            m_entries.end());
    }

    // The context ids whose action still exists, in id order.
    QList<int> ids() const
    {
        QList<int> result;
        for (const Entry &e : m_entries) {
            if (e.action)
                result.append(e.id);
        }
        return result;
    }

private:
    QVarLengthArray<Entry, 3> m_entries;
};

// The action kind: any number of QActions, each for the ids of one context, shown through
// one proxy action that follows the effective context.
class Action : public CommandPrivate
{
    Q_OBJECT

public:
    // The manager outlives the command. A context change re-targets only the commands it
    // concerns, so the others read the effective context from there.
    Action(Id id, ActionManagerPrivate *manager);

    Context context() const override;

    QKeySequence keySequence() const override;
    void setKeySequence(const QKeySequence &key) override;

    QAction *action() const override;
    QShortcut *shortcut() const override;

    void setAttribute(Attribute attribute) override;
    void removeAttribute(Attribute attribute) override;

    bool isActive() const override;

    bool isFlagged() const override;
    bool isFlagged(const Context &context) const override;

    void setActiveContext(const Context &context) override;

    void addOverrideAction(QAction *action, const Context &context, bool flag);
    void removeOverrideAction(QAction *action);
    bool isEmpty() const { return m_contextActionMap.isEmpty(); }
    // The contexts this command has actions registered for (not the effective one).
    QList<int> contexts() const { return m_contextActionMap.ids(); }

    Utils::ProxyAction *proxyAction() const { return m_action; }

public slots:
    void updateActiveState();

private:
    void overrideActionDestroyed();

    ActionManagerPrivate *m_manager;
    Utils::ProxyAction *m_action;
    ContextActionMap m_contextActionMap;
    QMap<QAction *, bool> m_flagMap;
    bool m_active = false;
};

// The shortcut kind: one QShortcut, enabled while its context is part of the effective one.
class Shortcut : public CommandPrivate
{
    Q_OBJECT

public:
    explicit Shortcut(Id id);

    QKeySequence keySequence() const override;
    void setKeySequence(const QKeySequence &key) override;

    QAction *action() const override;
    QShortcut *shortcut() const override;

    bool isActive() const override;

    bool isFlagged() const override;
    bool isFlagged(const Context &context) const override;

    void setActiveContext(const Context &context) override;

    void setShortcut(QShortcut *shortcut);
    void setContext(const Context &context);
    void setFlag(bool flag);

private:
    // Guarded: a plugin may delete its own shortcut, and the next context change must not
    // touch it.
    QPointer<QShortcut> m_shortcut;
    QKeySequence m_key;
    bool m_flag = false;
};

} // namespace Internal
} // namespace Core
