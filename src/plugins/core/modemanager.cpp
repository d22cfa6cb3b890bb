/*
 * Keeps the list of modes in step with the tabs of the mode selector and switches between them.
 * init() hooks the manager to the plugin manager's object pool, after which an added mode gets a
 * tab and a shortcut at a place set by its priority. Switching by shortcut, id or type sets the
 * selector's current index, and the selector's signals in turn drive the context update and
 * currentModeChanged(). The static methods share one private object that lives from the
 * constructor to the destructor, so the manager must be built before init() runs.
 */
#include "modemanager.h"

#include "actionmanager/actionmanager.h"
#include "actionmanager/command.h"
#include "context.h"
#include "coreconstants.h"
#include "fancyactionbar.h"
#include "fancytabwidget.h"
#include "imode.h"

#include <modulix/pluginmanager.h>
#include <utils/qtcassert.h>

#include <QAction>
#include <QDebug>
#include <QKeySequence>
#include <QMap>
#include <QShortcut>
#include <QSignalMapper>
#include <QVector>

#include <climits>

namespace Core {

// m_modes, m_modeShortcuts and the selector's tabs share one index, so an insertion or removal
// must hit all three at the same position. A mode without a command still takes up a null entry
// for that reason.
class ModeManagerPrivate
{
public:
    IMode *modeAt(int index) const
    {
        return index >= 0 && index < m_modes.size() ? m_modes.at(index) : nullptr;
    }

    QWidget *m_mainWindow = nullptr;
    Internal::FancyTabWidget *m_modeStack = nullptr;
    Internal::FancyActionBar *m_actionBar = nullptr;
    QMap<QAction *, int> m_actions;
    QVector<IMode *> m_modes;
    QVector<Command *> m_modeShortcuts;
    QSignalMapper *m_signalMapper = nullptr;
    Context m_addedContexts;
    int m_oldCurrent = -1;

    ModeManager::ContextObjectHandler m_addContextObject;
    ModeManager::ContextObjectHandler m_removeContextObject;
    ModeManager::AdditionalContextsHandler m_updateAdditionalContexts;
};

static ModeManager *m_instance = nullptr;
static ModeManagerPrivate *d = nullptr;

ModeManager::ModeManager(QWidget *mainWindow, Internal::FancyTabWidget *modeStack)
{
    m_instance = this;
    d = new ModeManagerPrivate;
    d->m_mainWindow = mainWindow;
    d->m_modeStack = modeStack;
    d->m_signalMapper = new QSignalMapper(this);
    d->m_oldCurrent = -1;
    d->m_actionBar = new Internal::FancyActionBar(modeStack);
    d->m_modeStack->addCornerWidget(d->m_actionBar);

    connect(d->m_modeStack, &Internal::FancyTabWidget::currentAboutToShow, this,
        &ModeManager::currentTabAboutToChange);
    connect(d->m_modeStack, &Internal::FancyTabWidget::currentChanged, this,
        &ModeManager::currentTabChanged);
    connect(d->m_signalMapper, &QSignalMapper::mappedInt, this, &ModeManager::slotActivateMode);
}

ModeManager::~ModeManager()
{
    // The guards in the static methods test these pointers, so both are nulled. The signal mapper
    // is not deleted here: as a child of this object it goes with it.
    delete d;
    d = nullptr;
    m_instance = nullptr;
}

ModeManager *ModeManager::instance()
{
    return m_instance;
}

void ModeManager::init()
{
    QTC_ASSERT(m_instance, return );
    Modulix::PluginManager *pm = Modulix::PluginManager::instance();
    QTC_ASSERT(pm, return );
    connect(pm, &Modulix::PluginManager::objectAdded, m_instance, &ModeManager::objectAdded);
    connect(pm, &Modulix::PluginManager::aboutToRemoveObject, m_instance,
        &ModeManager::aboutToRemoveObject);
}

void ModeManager::setContextHandlers(const ContextObjectHandler &addContextObject,
    const ContextObjectHandler &removeContextObject,
    const AdditionalContextsHandler &updateAdditionalContexts)
{
    QTC_ASSERT(d, return );
    // Each handler may be empty and is tested before use. A mode added before this call is not
    // reported to the add handler later.
    d->m_addContextObject = addContextObject;
    d->m_removeContextObject = removeContextObject;
    d->m_updateAdditionalContexts = updateAdditionalContexts;
}

void ModeManager::slotActivateMode(int id)
{
    activateMode(Id::fromUniqueIdentifier(id));
}

IMode *ModeManager::currentMode()
{
    QTC_ASSERT(d, return nullptr);
    // After a removal the selector's index may lie past the last mode; that is no mode.
    return d->modeAt(d->m_modeStack->currentIndex());
}

// Logs and returns -1 for an unknown id; mode() turns that into null, and activateMode() leaves
// the selection as it is.
static int indexOf(Id id)
{
    for (int i = 0; i < d->m_modes.count(); ++i) {
        if (d->m_modes.at(i)->id() == id)
            return i;
    }
    qDebug() << "Warning, no such mode:" << id.toString();
    return -1;
}

IMode *ModeManager::mode(Id id)
{
    QTC_ASSERT(d, return nullptr);
    return d->modeAt(indexOf(id));
}

void ModeManager::activateModeType(Id type)
{
    QTC_ASSERT(d, return );
    // When several modes share the type, a current one stays selected; otherwise the first in tab
    // order is chosen. A type that no mode has changes nothing.
    if (IMode *current = currentMode()) {
        if (current->type() == type)
            return;
    }
    for (int i = 0; i < d->m_modes.count(); ++i) {
        if (d->m_modes.at(i)->type() == type) {
            d->m_modeStack->setCurrentIndex(i);
            return;
        }
    }
}

void ModeManager::activateMode(Id id)
{
    QTC_ASSERT(d, return );
    const int index = indexOf(id);
    if (index >= 0)
        d->m_modeStack->setCurrentIndex(index);
}

void ModeManager::objectAdded(QObject *obj)
{
    IMode *mode = Aggregation::query<IMode>(obj);
    if (!mode)
        return;

    if (d->m_addContextObject)
        d->m_addContextObject(mode);

    // Count the modes with a strictly higher priority: among equals the newcomer goes first.
    int index = 0;
    for (const IMode *m : qAsConst(d->m_modes)) {
        if (m->priority() > mode->priority())
            ++index;
    }

    // The list is filled before the tab appears, so a slot run by the selector during insertTab()
    // already finds the mode at its index.
    d->m_modes.insert(index, mode);
    d->m_modeStack->insertTab(index, mode->widget(), mode->icon(), mode->displayName());
    d->m_modeStack->setTabEnabled(index, mode->isEnabled());

    auto shortcut = new QShortcut(d->m_mainWindow);
    shortcut->setWhatsThis(tr("Switch to <b>%1</b> mode").arg(mode->displayName()));
    const Id shortcutId(QLatin1String(Constants::MODE_COMMAND_PREFIX) + mode->id().toString());
    Command *cmd = ActionManager::registerShortcut(
        shortcut, shortcutId, Context(Constants::C_GLOBAL), false);
    // Has to come before the key loop below: a key change there can call updateModeToolTip(),
    // which looks the command up in this list.
    d->m_modeShortcuts.insert(index, cmd);
    if (cmd)
        connect(cmd, &Command::keySequenceChanged, this, &ModeManager::updateModeToolTip);

    // Keys still at their default follow the mode's position; keys the user changed stay.
    for (int i = 0; i < d->m_modeShortcuts.size(); ++i) {
        Command *currentCmd = d->m_modeShortcuts.at(i);
        if (!currentCmd)
            continue;
        // Compared before the default moves, since afterwards a key still at the old default would
        // look like the user's own. A mode pushed from second to third place goes from Ctrl+2 to
        // Ctrl+3 if its key was untouched.
        const bool currentlyHasDefaultSequence
            = currentCmd->keySequence() == currentCmd->defaultKeySequence();
        currentCmd->setDefaultKeySequence(QKeySequence(QString::fromLatin1("Ctrl+%1").arg(i + 1)));
        if (currentlyHasDefaultSequence)
            currentCmd->setKeySequence(currentCmd->defaultKeySequence());
    }

    // One slot serves all mode shortcuts: the mapper sends the integer form of the mode's id to
    // slotActivateMode(), which turns it back into an Id. Unlike a tab index, it stays right when
    // other modes come and go.
    d->m_signalMapper->setMapping(shortcut, mode->id().uniqueIdentifier());
    connect(
        shortcut, &QShortcut::activated, d->m_signalMapper, QOverload<>::of(&QSignalMapper::map));
    connect(mode, &IMode::enabledStateChanged, this, &ModeManager::enabledStateChanged);
}

void ModeManager::updateModeToolTip()
{
    auto cmd = qobject_cast<Command *>(sender());
    if (!cmd)
        return;
    // The command's place in the list is also its tab index. A command whose mode was removed is
    // no longer found and is ignored.
    const int index = d->m_modeShortcuts.indexOf(cmd);
    if (index < 0 || !cmd->shortcut())
        return;
    d->m_modeStack->setTabToolTip(
        index, cmd->stringWithAppendedShortcut(cmd->shortcut()->whatsThis()));
}

void ModeManager::enabledStateChanged()
{
    auto mode = qobject_cast<IMode *>(sender());
    QTC_ASSERT(mode, return );
    const int index = d->m_modes.indexOf(mode);
    QTC_ASSERT(index >= 0, return );
    d->m_modeStack->setTabEnabled(index, mode->isEnabled());

    // Only the loss of the current mode forces a switch. If no other mode is enabled, the
    // selection stays where it is.
    if (mode != currentMode() || mode->isEnabled())
        return;
    // The current mode went away: fall back to the first other mode that is still usable.
    for (const IMode *other : qAsConst(d->m_modes)) {
        if (other != mode && other->isEnabled()) {
            activateMode(other->id());
            break;
        }
    }
}

void ModeManager::aboutToRemoveObject(QObject *obj)
{
    IMode *mode = Aggregation::query<IMode>(obj);
    if (!mode)
        return;

    // A mode pooled before init() was never listed and must leave everything alone.
    const int index = d->m_modes.indexOf(mode);
    if (index < 0)
        return;
    // The lists shrink before the tab goes, so slots run from removeTab() see just the modes that
    // remain.
    d->m_modes.remove(index);
    d->m_modeShortcuts.remove(index);
    d->m_modeStack->removeTab(index);

    if (d->m_removeContextObject)
        d->m_removeContextObject(mode);
}

void ModeManager::addAction(QAction *action, int priority)
{
    QTC_ASSERT(d, return );
    // Adding an action again replaces its stored priority. Its own entry does not count below
    // because the comparison is strict: next to 100 and 50, a new 70 lands at index 1, and among
    // equals the newcomer goes first.
    d->m_actions.insert(action, priority);

    int index = 0;
    for (int p : qAsConst(d->m_actions)) {
        if (p > priority)
            ++index;
    }
    d->m_actionBar->insertAction(index, action);
}

void ModeManager::addProjectSelector(QAction *action)
{
    QTC_ASSERT(d, return );
    d->m_actionBar->addProjectSelector(action);
    // Weighs more than any action added later, so nothing goes above the selector.
    d->m_actions.insert(nullptr, INT_MAX);
}

void ModeManager::addWidget(QWidget *widget)
{
    QTC_ASSERT(d, return );
    // The action bar stays the last item of the corner area.
    QTC_ASSERT(d->m_modeStack->cornerWidgetCount() > 0, return );
    d->m_modeStack->insertCornerWidget(d->m_modeStack->cornerWidgetCount() - 1, widget);
}

void ModeManager::currentTabAboutToChange(int index)
{
    if (IMode *mode = d->modeAt(index))
        emit currentModeAboutToChange(mode);
}

void ModeManager::currentTabChanged(int index)
{
    IMode *mode = d->modeAt(index);
    if (!mode)
        return;

    // Receivers of currentModeChanged must already see the new mode's context.
    if (d->m_updateAdditionalContexts)
        d->m_updateAdditionalContexts(d->m_addedContexts, mode->context());
    d->m_addedContexts = mode->context();

    // Null at the first switch, when m_oldCurrent is still -1, so receivers must cope with having
    // no old mode.
    IMode *oldMode = d->modeAt(d->m_oldCurrent);
    d->m_oldCurrent = index;
    emit currentModeChanged(mode, oldMode);
}

void ModeManager::setFocusToCurrentMode()
{
    IMode *mode = currentMode();
    QTC_ASSERT(mode, return );
    QWidget *widget = mode->widget();
    if (!widget)
        return;
    // focusWidget() gives the child that last took the focus, so the user returns to the same
    // place; without one, the mode's widget takes it.
    QWidget *focusWidget = widget->focusWidget();
    (focusWidget ? focusWidget : widget)->setFocus(Qt::OtherFocusReason);
}

void ModeManager::setModeBarHidden(bool hidden)
{
    QTC_ASSERT(d, return );
    d->m_modeStack->setSelectionWidgetHidden(hidden);
}

} // namespace Core
