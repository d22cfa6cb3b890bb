#pragma once

#include "../context.h"
#include "../id.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVector>

QT_BEGIN_NAMESPACE
class QLabel;
class QSettings;
class QWidget;
QT_END_NAMESPACE

namespace Core {

class ActionManager;

namespace Internal {

class ActionContainerPrivate;
class CommandPrivate;

// The registry behind ActionManager. The main window and context tracking use it directly:
// setActiveContext() on every change of the effective context, loadKeyBindings() once all
// plugins are initialised, saveKeyBindings() when the window closes.
class ActionManagerPrivate : public QObject
{
    Q_OBJECT

public:
    using IdCmdMap = QHash<Id, CommandPrivate *>;
    using IdContainerMap = QHash<Id, ActionContainerPrivate *>;

    ActionManagerPrivate();
    ~ActionManagerPrivate() override;

    // The registry of the one action manager, or null while none exists.
    static ActionManagerPrivate *instance();

    void setActiveContext(const Context &context);
    Context activeContext() const { return m_context; }
    bool hasContext(const Context &context) const;
    bool hasContext(int context) const { return m_context.contains(context); }

    void saveKeyBindings(QSettings *settings);
    void loadKeyBindings();

    void setPresentationModeEnabled(bool enabled);
    bool isPresentationModeEnabled() const { return m_presentationLabel; }
    QLabel *presentationLabel() const { return m_presentationLabel; }

    // The window that holds the proxy actions and shortcuts and centres the presentation
    // pop-up: the core's main window, unless one was set here (tests have no main window).
    QWidget *mainWindow() const;
    void setMainWindow(QWidget *window);

    IdCmdMap m_idCmdMap;
    // The same commands in one array: every context change walks all of them, and a walk over
    // scattered hash nodes costs a cache miss per command more.
    QVector<CommandPrivate *> m_commandList;
    IdContainerMap m_idContainerMap;
    // The commands that have an action (or, for shortcuts, their context) for a context id.
    // A change of the effective context visits only the commands listed under the ids that
    // came or went; the others keep the action they have. Lists may name a command for an id
    // it no longer has: visiting it then changes nothing.
    QHash<int, QVector<CommandPrivate *>> m_commandsByContext;
    quint64 m_visitMark = 0;
    void indexCommand(CommandPrivate *command, const Context &context);
    void unindexCommand(CommandPrivate *command);
    // Commands one of whose actions was destroyed since: the next re-targeting visits them
    // whatever the context.
    QVector<CommandPrivate *> m_staleCommands;
    void markStale(CommandPrivate *command);
    Context m_context;
    QLabel *m_presentationLabel = nullptr;
    QTimer m_presentationLabelTimer;

public slots:
    void containerDestroyed();
    void actionTriggered();
    void shortcutTriggered();

private:
    void showShortcutPopup(const QString &shortcut);

    QPointer<QWidget> m_mainWindowOverride;
};

} // namespace Internal
} // namespace Core
