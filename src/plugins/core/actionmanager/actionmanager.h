/*
 * Offers the registry as static functions, so callers need no pointer to the manager, while the
 * state lives in ActionManagerPrivate behind d. Registering an action under an id that already has
 * one adds it to the existing command. commandListChanged() follows successful registering and
 * unregistering alike, commandAdded() registering alone.
 */
#pragma once

#include "../context.h"
#include "../core_global.h"
#include "../id.h"

#include <QList>
#include <QObject>

QT_BEGIN_NAMESPACE
class QAction;
class QDebug;
class QShortcut;
QT_END_NAMESPACE

namespace Core {

class ActionContainer;
class Command;

namespace Internal {
class ActionManagerPrivate;
}

// The registry of commands and action containers by id. Only one exists; the main window
// creates it.
class CORE_EXPORT ActionManager : public QObject
{
    Q_OBJECT

public:
    explicit ActionManager(QObject *parent = nullptr);
    ~ActionManager() override;

    static ActionManager *instance();

    static ActionContainer *createMenu(Id id);
    static ActionContainer *createMenuBar(Id id);

    static Command *registerAction(
        QAction *action, Id id, const Context &context, bool flag = false);
    static Command *registerShortcut(
        QShortcut *shortcut, Id id, const Context &context, bool flag = false);

    static Command *command(Id id);
    static ActionContainer *actionContainer(Id id);

    static QList<Command *> commands();

    // The caller's QAction is not deleted here, whereas unregisterShortcut() deletes the QShortcut
    // along with its command.
    static void unregisterAction(QAction *action, Id id);
    static void unregisterShortcut(Id id);

    static void setPresentationModeEnabled(bool enabled);
    static bool isPresentationModeEnabled();

    // Whether the effective context holds the given id number.
    static bool hasContext(int context);

signals:
    void commandListChanged();
    void commandAdded(const QString &id);

private:
    // Owned: created in the constructor and deleted in the destructor. It has no QObject parent.
    Internal::ActionManagerPrivate *d;
    static ActionManager *m_instance;

    // Lets ActionManagerPrivate::instance() read d.
    friend class Internal::ActionManagerPrivate;
};

} // namespace Core

CORE_EXPORT QDebug operator<<(QDebug debug, const Core::Context &context);
