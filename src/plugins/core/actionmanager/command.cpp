/*
 * Implements two kinds of command: one that fronts several actions through a proxy, and one that
 * wraps a single QShortcut. An Action maps context ids to actions; setActiveContext() picks one
 * for the proxy, whose changed signal leads to updateActiveState(). A Shortcut just switches its
 * QShortcut on or off. In both, m_isKeyInitialized records that a key was set, so that a default
 * given later does not replace it.
 */
#include "command_p.h"
#include "actionmanager_p.h"

#include <utils/proxyaction.h>

#include <QAction>
#include <QRegularExpression>
#include <QShortcut>

namespace Core {
namespace Internal {

// The attribute bits that the proxy action understands.
static const int proxyAttributes[]
    = { Command::ProxyAttribute1, Command::FollowActionText, Command::FollowActionIcon };

CommandPrivate::CommandPrivate(Id id)
    : m_id(id)
{
}

void CommandPrivate::setDefaultKeySequence(const QKeySequence &key)
{
    // A key set earlier, such as a loaded binding, wins over the default. The default is still
    // stored below, because saving compares the key with it.
    if (!m_isKeyInitialized)
        setKeySequence(key);
    m_defaultKey = key;
}

QKeySequence CommandPrivate::defaultKeySequence() const
{
    return m_defaultKey;
}

void CommandPrivate::setDefaultText(const QString &text)
{
    m_defaultText = text;
}

QString CommandPrivate::label() const
{
    if (!m_defaultText.isEmpty())
        return m_defaultText;

    if (QAction *a = action()) {
        // Removes an ampersand that no other follows: "Save && &Close" becomes "Save & Close", as
        // the second of the pair goes and the first stays.
        static const QRegularExpression singleAmpersand(QStringLiteral("&(?!&)"));
        QString text = a->text();
        text.remove(singleAmpersand);
        if (!text.isEmpty())
            return text;
    } else if (QShortcut *s = shortcut()) {
        if (!s->whatsThis().isEmpty())
            return s->whatsThis();
    }
    return m_id.toString();
}

Id CommandPrivate::id() const
{
    return m_id;
}

Context CommandPrivate::context() const
{
    return m_context;
}

void CommandPrivate::setAttribute(Attribute attribute)
{
    m_attributes |= attribute;
}

void CommandPrivate::removeAttribute(Attribute attribute)
{
    m_attributes &= ~int(attribute);
}

bool CommandPrivate::hasAttribute(Attribute attribute) const
{
    // True if any of the given bits is set, not just when all are.
    return m_attributes & attribute;
}

QString CommandPrivate::stringWithAppendedShortcut(const QString &text) const
{
    return Utils::ProxyAction::stringWithAppendedShortcut(text, keySequence());
}

// Action

Action::Action(Id id, ActionManagerPrivate *manager)
    : CommandPrivate(id)
    , m_manager(manager)
    , m_action(new Utils::ProxyAction(this))
{
    m_action->setShortcutVisibleInToolTip(true);
    // The proxy also changes when it is enabled, disabled, shown or hidden, so the active state
    // follows without a context change.
    connect(m_action, &QAction::changed, this, &Action::updateActiveState);
}

// The effective context of the whole application, not the ids the command has actions for; those
// are in m_contextActionMap.
Context Action::context() const
{
    return m_manager->m_context;
}

QKeySequence Action::keySequence() const
{
    return m_action->shortcut();
}

void Action::setKeySequence(const QKeySequence &key)
{
    m_isKeyInitialized = true;
    m_action->setShortcut(key);
    emit keySequenceChanged();
}

QAction *Action::action() const
{
    return m_action;
}

QShortcut *Action::shortcut() const
{
    return nullptr;
}

void Action::setAttribute(Attribute attribute)
{
    CommandPrivate::setAttribute(attribute);
    // Several bits may come at once; each of them counts for the proxy.
    for (int bit : proxyAttributes) {
        if (attribute & bit)
            m_action->setAttribute(Utils::ProxyAction::Attribute(bit));
    }
}

void Action::removeAttribute(Attribute attribute)
{
    CommandPrivate::removeAttribute(attribute);
    for (int bit : proxyAttributes) {
        if (attribute & bit)
            m_action->removeAttribute(Utils::ProxyAction::Attribute(bit));
    }
}

bool Action::isActive() const
{
    return m_active;
}

bool Action::isFlagged() const
{
    for (bool flag : m_flagMap) {
        if (flag)
            return true;
    }
    return false;
}

// For the current context the flag of the action in use decides. For another context, or when the
// proxy has no action on record, one flagged live action under any of its ids is enough, even if
// it is not the first match.
bool Action::isFlagged(const Context &context) const
{
    if (context == m_manager->m_context) {
        const auto it = m_flagMap.constFind(m_action->action());
        if (it != m_flagMap.constEnd())
            return it.value();
    }
    for (int id : context) {
        const ContextActionMap::Entry *entry = m_contextActionMap.find(id);
        if (!entry || !entry->action)
            continue;
        if (m_flagMap.value(entry->action.data(), false))
            return true;
    }
    return false;
}

// The order of the ids is their priority. With context {9, 4} and actions for both, the one for 9
// is used; if that one was destroyed, its entry is passed over and the one for 4 takes its place.
// Without a match the proxy gets null.
void Action::setActiveContext(const Context &context)
{
    QAction *current = nullptr;
    for (int id : context) {
        const ContextActionMap::Entry *entry = m_contextActionMap.find(id);
        if (entry && entry->action) {
            current = entry->action.data();
            break;
        }
    }
    m_action->setAction(current);
    updateActiveState();
}

void Action::addOverrideAction(QAction *action, const Context &context, bool flag)
{
    // Has to come before the first insertion, which ends the state that marks this action as the
    // command's first. The action must not be null.
    if (m_contextActionMap.isEmpty())
        m_action->initialize(action);

    if (context.isEmpty()) {
        m_contextActionMap.insert(0, action);
    } else {
        for (int id : context) {
            if (const ContextActionMap::Entry *entry = m_contextActionMap.find(id)) {
                QString msg = QLatin1String("addOverrideAction ") + action->objectName()
                    + QLatin1Char('/') + action->text() + QLatin1String(": Action ");
                if (QAction *old = entry->action.data())
                    msg += old->objectName() + QLatin1Char('/') + old->text();
                msg += QLatin1String(" is already registered for context ") + QString::number(id)
                    + QLatin1Char(' ') + Id::fromUniqueIdentifier(id).toString() + QLatin1Char('.');
                qWarning("%s", qPrintable(msg));
            }
            // Runs after the warning too: a clash is reported, but the new action is registered
            // all the same.
            m_contextActionMap.insert(id, action);
        }
    }
    m_flagMap.insert(action, flag);
    // Once an action of this command is gone, the next re-targeting, even to the same
    // context, must find the command a live one.
    connect(action, &QObject::destroyed, this, &Action::overrideActionDestroyed,
        Qt::UniqueConnection);
    setActiveContext(m_manager->m_context);
}

void Action::removeOverrideAction(QAction *action)
{
    m_contextActionMap.remove(action);
    // Re-targets at once, so the proxy does not stay on the action just removed until the context
    // changes.
    setActiveContext(m_manager->m_context);
}

// Just notes the command for the next setActiveContext() of the manager, which visits stale
// commands even if the context is the same.
void Action::overrideActionDestroyed()
{
    m_manager->markStale(this);
}

void Action::updateActiveState()
{
    const bool active = m_action->isEnabled() && m_action->isVisible() && !m_action->isSeparator();
    // The proxy's changed signal also comes for text or icon changes; listeners hear of real
    // switches only.
    if (active == m_active)
        return;
    m_active = active;
    emit activeStateChanged();
}

// Shortcut

Shortcut::Shortcut(Id id)
    : CommandPrivate(id)
{
}

// Once a plugin deleted its QShortcut, the command keeps the last key it was given, so that
// saving writes no cleared binding and a QShortcut registered later gets that key again.
QKeySequence Shortcut::keySequence() const
{
    return m_shortcut ? m_shortcut->key() : m_key;
}

// The key is kept in m_key even without a QShortcut, so a binding loaded in the meantime is there
// for the next one.
void Shortcut::setKeySequence(const QKeySequence &key)
{
    m_isKeyInitialized = true;
    m_key = key;
    if (m_shortcut)
        m_shortcut->setKey(key);
    emit keySequenceChanged();
}

QAction *Shortcut::action() const
{
    return nullptr;
}

QShortcut *Shortcut::shortcut() const
{
    return m_shortcut;
}

bool Shortcut::isActive() const
{
    return m_shortcut && m_shortcut->isEnabled();
}

bool Shortcut::isFlagged() const
{
    return m_flag;
}

bool Shortcut::isFlagged(const Context &) const
{
    return m_flag;
}

// One shared id enables the shortcut. The signal is emitted only when the state flips, so repeated
// calls with similar contexts stay silent.
void Shortcut::setActiveContext(const Context &context)
{
    if (!m_shortcut)
        return;
    for (int id : m_context) {
        if (context.contains(id)) {
            if (!m_shortcut->isEnabled()) {
                m_shortcut->setEnabled(true);
                emit activeStateChanged();
            }
            return;
        }
    }
    if (m_shortcut->isEnabled()) {
        m_shortcut->setEnabled(false);
        emit activeStateChanged();
    }
}

void Shortcut::setShortcut(QShortcut *shortcut)
{
    m_shortcut = shortcut;
    if (!m_isKeyInitialized)
        return;
    // A replacement for a deleted QShortcut: it takes the command's key. Without a key of the
    // user's, the next default given for it applies as for a fresh command.
    shortcut->setKey(m_key);
    // If key and default are both Ctrl+D, a following default of Ctrl+E becomes the key. If the
    // user chose Ctrl+U, the flag stays set and Ctrl+U is kept.
    if (m_key == m_defaultKey)
        m_isKeyInitialized = false;
}

void Shortcut::setContext(const Context &context)
{
    m_context = context;
}

void Shortcut::setFlag(bool flag)
{
    m_flag = flag;
}

} // namespace Internal
} // namespace Core
