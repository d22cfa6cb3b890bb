/*
 * Keeps commands and containers under their ids and re-targets commands when the effective context
 * changes. The static functions fetch the registry through registry() and give up with a soft
 * assertion when no manager exists. Registering puts a command in the id map, the list and, unless
 * it is a shortcut without a context, the per-context index; unregistering takes it out of all of
 * them before deleting it. setActiveContext() uses the index to visit just the commands that a
 * change can affect. Presentation mode hooks into the same commands to show their keys in a
 * pop-up.
 */
#include "actionmanager.h"
#include "actionmanager_p.h"

#include "actioncontainer_p.h"
#include "command_p.h"

#include "../icore.h"

#include <utils/proxyaction.h>
#include <utils/qtcassert.h>
#include <utils/settingsarray.h>

#include <QAction>
#include <QDebug>
#include <QVarLengthArray>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QShortcut>

namespace {
// These three names are the stored format: with any of them changed, bindings saved earlier are no
// longer found.
const char kKeyboardSettingsKey[] = "KeyBindings";
const char kIdKey[] = "ID";
const char kSequenceKey[] = "Keysequence";
} // namespace

// Soft assertions that name a fixed source and line, whatever the build directory is.
static void writeAssert(const char *condition, int line)
{
    Utils::writeAssertLocation(condition, "actionmanager/actionmanager", line);
}

namespace Core {

using namespace Internal;

ActionManager *ActionManager::m_instance = nullptr;

ActionManager::ActionManager(QObject *parent)
    : QObject(parent)
    , d(new ActionManagerPrivate)
{
    // Set once d exists, because ActionManagerPrivate::instance() reads d through this pointer.
    m_instance = this;
}

ActionManager::~ActionManager()
{
    delete d;
    // A manager constructed later has taken the pointer over and keeps it.
    if (m_instance == this)
        m_instance = nullptr;
}

ActionManager *ActionManager::instance()
{
    return m_instance;
}

// Common entry check of the static functions: without a manager it logs a soft assertion and
// returns null, which each caller turns into its own empty result.
static ActionManagerPrivate *registry()
{
    QTC_ASSERT(ActionManager::instance(), return nullptr);
    return ActionManagerPrivate::instance();
}

// Asking twice for one id gives the same container, whichever of the two create functions made it;
// a new menu is built only for an unused id.
ActionContainer *ActionManager::createMenu(Id id)
{
    ActionManagerPrivate *d = registry();
    QTC_ASSERT(d, return nullptr);
    if (ActionContainerPrivate *c = d->m_idContainerMap.value(id))
        return c;

    auto m = new QMenu(d->mainWindow());
    m->setObjectName(id.toString());

    auto mc = new MenuActionContainer(id);
    mc->setMenu(m);

    d->m_idContainerMap.insert(id, mc);
    // The map holds a bare pointer, so it must hear of a container that is deleted elsewhere.
    // containerDestroyed() then drops the entry, and the id can be used again.
    connect(mc, &QObject::destroyed, d, &ActionManagerPrivate::containerDestroyed);
    return mc;
}

ActionContainer *ActionManager::createMenuBar(Id id)
{
    ActionManagerPrivate *d = registry();
    QTC_ASSERT(d, return nullptr);
    if (ActionContainerPrivate *c = d->m_idContainerMap.value(id))
        return c;

    auto mb = new QMenuBar; // the main window takes it over
    mb->setObjectName(id.toString());

    auto mbc = new MenuBarActionContainer(id);
    mbc->setMenuBar(mb);

    d->m_idContainerMap.insert(id, mbc);
    connect(mbc, &QObject::destroyed, d, &ActionManagerPrivate::containerDestroyed);
    return mbc;
}

// The first action for an id creates the command and its proxy; later ones join that command as
// overrides for their own contexts. An id already held by a shortcut is refused with null. Both
// signals are emitted even when the command existed before and merely got another action.
Command *ActionManager::registerAction(QAction *action, Id id, const Context &context, bool flag)
{
    ActionManagerPrivate *d = registry();
    QTC_ASSERT(d, return nullptr);
    QTC_ASSERT(action, return nullptr);

    Action *a = nullptr;
    if (CommandPrivate *c = d->m_idCmdMap.value(id)) {
        a = qobject_cast<Action *>(c);
        if (!a) {
            qWarning() << "registerAction: id" << id.name()
                       << "is registered with a different command type.";
            return nullptr;
        }
    } else {
        a = new Action(id, d);
        d->m_idCmdMap.insert(id, a);
        d->m_commandList.append(a);
        QAction *proxy = a->action();
        if (QWidget *window = d->mainWindow())
            window->addAction(proxy);
        proxy->setObjectName(id.toString());
        // The proxy's key works whichever window of the application is active, not just in the
        // window the proxy was added to.
        proxy->setShortcutContext(Qt::ApplicationShortcut);
        a->setActiveContext(d->m_context);
        if (d->isPresentationModeEnabled())
            connect(proxy, &QAction::triggered, d, &ActionManagerPrivate::actionTriggered);
    }

    a->addOverrideAction(action, context, flag);
    // addOverrideAction() has already targeted the command at the current context. The index is
    // needed for later changes, which would otherwise pass this command by.
    d->indexCommand(a, context);
    emit m_instance->commandListChanged();
    emit m_instance->commandAdded(id.toString());
    return a;
}

// Unlike an action command, a shortcut command holds one QShortcut at a time. A second one is
// turned away with a warning and left untouched, and the existing command is returned. If the
// earlier QShortcut is gone, the command is kept and takes the new one, so its key survives.
Command *ActionManager::registerShortcut(
    QShortcut *shortcut, Id id, const Context &context, bool flag)
{
    ActionManagerPrivate *d = registry();
    QTC_ASSERT(d, return nullptr);
    QTC_ASSERT(shortcut, return nullptr);

    Shortcut *sc = nullptr;
    if (CommandPrivate *c = d->m_idCmdMap.value(id)) {
        sc = qobject_cast<Shortcut *>(c);
        if (!sc) {
            qWarning() << "registerShortcut: id" << id.name()
                       << "is registered with a different command type.";
            return c;
        }
    } else {
        sc = new Shortcut(id);
        d->m_idCmdMap.insert(id, sc);
        d->m_commandList.append(sc);
    }

    if (sc->shortcut()) {
        qWarning() << "registerShortcut: action already registered, id" << id.name() << ".";
        return sc;
    }

    // A new QShortcut starts enabled, and nothing visits it until the context next changes, so its
    // state has to fit the current context from the start.
    if (!d->hasContext(context))
        shortcut->setEnabled(false);
    shortcut->setObjectName(id.toString());
    if (QWidget *window = d->mainWindow())
        shortcut->setParent(window);
    sc->setShortcut(shortcut);
    sc->setFlag(flag);

    if (context.isEmpty()) {
        // Under id 0, which the effective context never holds: the shortcut stays disabled.
        Context none;
        none.add(0);
        sc->setContext(none);
    } else {
        sc->setContext(context);
        d->indexCommand(sc, context);
    }

    emit m_instance->commandListChanged();
    emit m_instance->commandAdded(id.toString());

    if (d->isPresentationModeEnabled())
        connect(shortcut, &QShortcut::activated, d, &ActionManagerPrivate::shortcutTriggered);
    return sc;
}

Command *ActionManager::command(Id id)
{
    ActionManagerPrivate *d = registry();
    QTC_ASSERT(d, return nullptr);
    return d->m_idCmdMap.value(id);
}

ActionContainer *ActionManager::actionContainer(Id id)
{
    ActionManagerPrivate *d = registry();
    QTC_ASSERT(d, return nullptr);
    return d->m_idContainerMap.value(id);
}

// The result follows the hash, so its order is unspecified; callers that show it have to sort it.
QList<Command *> ActionManager::commands()
{
    ActionManagerPrivate *d = registry();
    QTC_ASSERT(d, return {});
    QList<Command *> result;
    result.reserve(d->m_idCmdMap.size());
    for (CommandPrivate *c : qAsConst(d->m_idCmdMap))
        result << c;
    return result;
}

// Takes one action away from a command. The command and its proxy live on while other actions
// remain; with the last one gone, both are deleted and pointers to the command become invalid.
void ActionManager::unregisterAction(QAction *action, Id id)
{
    ActionManagerPrivate *d = registry();
    QTC_ASSERT(d, return );
    CommandPrivate *c = d->m_idCmdMap.value(id);
    if (!c) {
        writeAssert("c", 361);
        return;
    }
    auto a = qobject_cast<Action *>(c);
    if (!a) {
        qWarning() << "unregisterAction: id" << id.name()
                   << "is registered with a different command type.";
        return;
    }
    a->removeOverrideAction(action);
    if (a->isEmpty()) {
        QAction *proxy = a->action();
        if (QWidget *window = d->mainWindow())
            window->removeAction(proxy);
        delete proxy;
        d->m_idCmdMap.remove(id);
        d->m_commandList.removeOne(a);
        // Must come before the deletion: the index and the stale list hold bare pointers that the
        // next context change would follow.
        d->unindexCommand(a);
        delete a;
    }
    emit m_instance->commandListChanged();
}

// Deletes the QShortcut together with its command, so the caller must not use or delete it
// afterwards. If the QShortcut is already gone, the delete acts on null and does nothing.
void ActionManager::unregisterShortcut(Id id)
{
    ActionManagerPrivate *d = registry();
    QTC_ASSERT(d, return );
    CommandPrivate *c = d->m_idCmdMap.value(id);
    if (!c) {
        writeAssert("c", 392);
        return;
    }
    auto sc = qobject_cast<Shortcut *>(c);
    if (!sc) {
        qWarning() << "unregisterShortcut: id" << id.name()
                   << "is registered with a different command type.";
        return;
    }
    delete sc->shortcut();
    d->m_idCmdMap.remove(id);
    d->m_commandList.removeOne(sc);
    d->unindexCommand(sc);
    delete sc;
    emit m_instance->commandListChanged();
}

void ActionManager::setPresentationModeEnabled(bool enabled)
{
    ActionManagerPrivate *d = registry();
    QTC_ASSERT(d, return );
    d->setPresentationModeEnabled(enabled);
}

bool ActionManager::isPresentationModeEnabled()
{
    ActionManagerPrivate *d = registry();
    QTC_ASSERT(d, return false);
    return d->isPresentationModeEnabled();
}

bool ActionManager::hasContext(int context)
{
    ActionManagerPrivate *d = registry();
    QTC_ASSERT(d, return false);
    return d->hasContext(context);
}

namespace Internal {

ActionManagerPrivate::ActionManagerPrivate()
{
    // In milliseconds: a pop-up stays for one second.
    m_presentationLabelTimer.setInterval(1000);
}

ActionManagerPrivate::~ActionManagerPrivate()
{
    // Containers go first: they list commands, and must not react to their deletion.
    for (ActionContainerPrivate *container : qAsConst(m_idContainerMap))
        disconnect(container, &QObject::destroyed, this, &ActionManagerPrivate::containerDestroyed);
    qDeleteAll(m_idContainerMap);
    m_idContainerMap.clear();
    // The index and the stale list point at the commands without owning them, so they are emptied
    // before the commands go.
    m_commandsByContext.clear();
    m_staleCommands.clear();
    qDeleteAll(m_idCmdMap);
    m_idCmdMap.clear();
    m_commandList.clear();
    // The pop-up has no parent; nothing else would ever delete it.
    delete m_presentationLabel;
    m_presentationLabel = nullptr;
}

ActionManagerPrivate *ActionManagerPrivate::instance()
{
    ActionManager *am = ActionManager::instance();
    return am ? am->d : nullptr;
}

// The override is a QPointer, so once that window is destroyed the core's main window is used
// again.
QWidget *ActionManagerPrivate::mainWindow() const
{
    if (m_mainWindowOverride)
        return m_mainWindowOverride;
    return ICore::mainWindow();
}

// Affects later registrations and pop-ups; proxies and shortcuts already attached stay with the
// window they were given.
void ActionManagerPrivate::setMainWindow(QWidget *window)
{
    m_mainWindowOverride = window;
}

// One shared id is enough. An empty context shares none, so the answer for it is false.
bool ActionManagerPrivate::hasContext(const Context &context) const
{
    for (int id : m_context) {
        if (context.contains(id))
            return true;
    }
    return false;
}

// Lists the command once per id, however often it is registered. With actions for {3, 4} and then
// {4, 5}, m_indexedIds becomes 3, 4, 5 and the list of id 4 names the command a single time.
void ActionManagerPrivate::indexCommand(CommandPrivate *command, const Context &context)
{
    // An empty context registers under id 0.
    Context ids = context;
    if (ids.isEmpty())
        ids.add(0);
    for (int id : qAsConst(ids)) {
        if (command->m_indexedIds.contains(id))
            continue;
        command->m_indexedIds.append(id);
        m_commandsByContext[id].append(command);
    }
}

void ActionManagerPrivate::unindexCommand(CommandPrivate *command)
{
    // m_indexedIds mirrors the index, so only the lists that name this command are searched. A
    // list left empty is erased, to keep the hash from filling up with unused ids.
    for (int id : qAsConst(command->m_indexedIds)) {
        const auto it = m_commandsByContext.find(id);
        if (it == m_commandsByContext.end())
            continue;
        it->removeOne(command);
        if (it->isEmpty())
            m_commandsByContext.erase(it);
    }
    command->m_indexedIds.clear();
    m_staleCommands.removeAll(command);
}

void ActionManagerPrivate::markStale(CommandPrivate *command)
{
    if (!m_staleCommands.contains(command))
        m_staleCommands.append(command);
}

// Whether the ids that both contexts hold come in the same order in each.
static bool sameOrderOfSharedIds(const Context &a, const Context &b)
{
    // Position in b, moved past ids that a lacks. For a = {7, 1} and b = {8, 1}, the 7 and the 8
    // are skipped and 1 meets 1: true. For a = {1, 2} and b = {2, 1}, the 1 meets 2: false.
    int j = 0;
    for (int id : a) {
        if (!b.contains(id))
            continue;
        while (j < b.size() && !a.contains(b.at(j)))
            ++j;
        if (j == b.size() || b.at(j) != id)
            return false;
        ++j;
    }
    return true;
}

// Re-targets the stale commands first, before the test for an unchanged context, because their
// action died and even the same context must find them another one. The mark, new on each call,
// keeps a command from being visited twice when it is stale or listed under several changed ids.
void ActionManagerPrivate::setActiveContext(const Context &context)
{
    const quint64 mark = ++m_visitMark;
    const QVector<CommandPrivate *> stale = m_staleCommands;
    m_staleCommands.clear();
    for (CommandPrivate *c : stale) {
        c->m_visitMark = mark;
        c->setActiveContext(context);
    }
    // Focus moves within one editor give the same context again: nothing more to do.
    if (context == m_context)
        return;
    const Context previous = m_context;
    m_context = context;

    // A command shows the action of the first id of the context it has one for. If it has
    // none for any id that came or went, and the ids that stayed kept their order, that first
    // match is the same as before.
    const bool sameOrder = sameOrderOfSharedIds(previous, context);
    // Going from {7, 1} to {8, 1} gives 7 and 8, so a command with an action for 1 alone is left
    // as it is. Going from {1, 2} to {2, 1} gives 1 and 2 although none came or went: a command
    // with actions for both must now switch.
    QVarLengthArray<int, 16> changedIds;
    for (int id : previous) {
        if (!sameOrder || !context.contains(id))
            changedIds.append(id);
    }
    for (int id : context) {
        if (!previous.contains(id))
            changedIds.append(id);
    }

    for (int id : changedIds) {
        const auto it = m_commandsByContext.constFind(id);
        if (it == m_commandsByContext.constEnd())
            continue;
        // A copy: a command's reaction to its new action may register others.
        const QVector<CommandPrivate *> commands = it.value();
        for (CommandPrivate *c : commands) {
            if (c->m_visitMark == mark)
                continue;
            c->m_visitMark = mark;
            c->setActiveContext(m_context);
        }
    }
}

// Writes only keys that differ from their default, so a changed default reaches users who never
// set a key. The separate counter leaves no gaps: if just the third and the ninth command differ,
// they are stored at indexes 0 and 1.
void ActionManagerPrivate::saveKeyBindings(QSettings *settings)
{
    QTC_ASSERT(settings, return );
    settings->beginWriteArray(QLatin1String(kKeyboardSettingsKey));
    int count = 0;
    for (CommandPrivate *c : qAsConst(m_idCmdMap)) {
        const QKeySequence key = c->keySequence();
        if (key == c->defaultKeySequence())
            continue;
        settings->setArrayIndex(count);
        settings->setValue(QLatin1String(kIdKey), c->id().toString());
        settings->setValue(QLatin1String(kSequenceKey), key.toString(QKeySequence::PortableText));
        ++count;
    }
    settings->endArray();
}

void ActionManagerPrivate::loadKeyBindings()
{
    QSettings *settings = ICore::settings();
    QTC_ASSERT(settings, return );
    // Only the elements that are really there: a damaged size cannot keep the start-up busy.
    const QList<int> indexes
        = Utils::presentArrayIndexes(settings, QLatin1String(kKeyboardSettingsKey));
    // Comes after the indexes are collected, since it changes the group in which the array's name
    // is looked up.
    settings->beginReadArray(QLatin1String(kKeyboardSettingsKey));
    for (const int i : indexes) {
        settings->setArrayIndex(i);
        const QString idName = settings->value(QLatin1String(kIdKey)).toString();
        if (idName.isEmpty())
            continue;
        // An empty sequence is not skipped: it stands for a default key that was removed, and
        // setting it clears the key again.
        const QKeySequence key(settings->value(QLatin1String(kSequenceKey)).toString());
        const Id id(idName);
        // An id without a command is passed over, so commands have to be registered before the
        // bindings are loaded.
        if (CommandPrivate *c = m_idCmdMap.value(id))
            c->setKeySequence(key);
    }
    settings->endArray();
}

// The label doubles as the mode's flag: it exists exactly while the mode is on. Commands
// registered during that time are connected by the register functions, so this loop covers those
// that exist at the switch.
void ActionManagerPrivate::setPresentationModeEnabled(bool enabled)
{
    // Without this test, enabling twice would connect each command a second time and leak the
    // first label.
    if (enabled == isPresentationModeEnabled())
        return;

    for (CommandPrivate *c : qAsConst(m_idCmdMap)) {
        if (QAction *a = c->action()) {
            if (enabled)
                connect(a, &QAction::triggered, this, &ActionManagerPrivate::actionTriggered);
            else
                disconnect(a, &QAction::triggered, this, &ActionManagerPrivate::actionTriggered);
        }
        if (QShortcut *s = c->shortcut()) {
            if (enabled)
                connect(s, &QShortcut::activated, this, &ActionManagerPrivate::shortcutTriggered);
            else
                disconnect(
                    s, &QShortcut::activated, this, &ActionManagerPrivate::shortcutTriggered);
        }
    }

    if (!enabled) {
        m_presentationLabelTimer.stop();
        delete m_presentationLabel;
        m_presentationLabel = nullptr;
        return;
    }

    m_presentationLabel = new QLabel(nullptr, Qt::ToolTip | Qt::WindowStaysOnTopHint);
    QFont font = m_presentationLabel->font();
    font.setPixelSize(45);
    m_presentationLabel->setFont(font);
    m_presentationLabel->setAlignment(Qt::AlignCenter);
    m_presentationLabel->setMargin(5);
    // The label is the receiver, so deleting it ends the connection and each new label needs its
    // own.
    connect(&m_presentationLabelTimer, &QTimer::timeout, m_presentationLabel, &QWidget::hide);
}

void ActionManagerPrivate::containerDestroyed()
{
    QObject *container = sender();
    for (auto it = m_idContainerMap.begin(); it != m_idContainerMap.end(); ++it) {
        // By the time destroyed() is emitted the container is only a QObject and cannot be asked
        // for its id, so the entry is found by comparing addresses.
        if (static_cast<QObject *>(it.value()) == container) {
            m_idContainerMap.erase(it);
            return;
        }
    }
}

// The signal comes from the proxy, which carries the command's key. It is emitted for a menu click
// too, so the pop-up also shows the key of a command chosen by mouse.
void ActionManagerPrivate::actionTriggered()
{
    if (auto action = qobject_cast<QAction *>(sender()))
        showShortcutPopup(action->shortcut().toString(QKeySequence::PortableText));
}

void ActionManagerPrivate::shortcutTriggered()
{
    if (auto sc = qobject_cast<QShortcut *>(sender()))
        showShortcutPopup(sc->key().toString(QKeySequence::PortableText));
}

void ActionManagerPrivate::showShortcutPopup(const QString &shortcut)
{
    if (shortcut.isEmpty() || !isPresentationModeEnabled())
        return;

    m_presentationLabel->setText(shortcut);
    // The label must have its final size before its centre is used below.
    m_presentationLabel->adjustSize();

    if (QWidget *window = mainWindow()) {
        // With a window of 800 by 600 and a label of 100 by 50, the centres are (399, 299) and
        // (49, 24), so the label's corner lands at (350, 275) in the window, then mapped to the
        // screen.
        const QPoint p
            = window->mapToGlobal(window->rect().center() - m_presentationLabel->rect().center());
        m_presentationLabel->move(p);
    }

    m_presentationLabel->show();
    m_presentationLabel->raise();
    // Starting a running timer restarts it, so a second key pressed soon after the first gets its
    // full second.
    m_presentationLabelTimer.start();
}

} // namespace Internal
} // namespace Core

QDebug operator<<(QDebug debug, const Core::Context &context)
{
    debug << "CONTEXT: ";
    for (int id : context)
        debug << "   " << id << Core::Id::fromUniqueIdentifier(id).name();
    return debug;
}
