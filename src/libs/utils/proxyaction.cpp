#include "proxyaction.h"

namespace Utils {

ProxyAction::ProxyAction(QObject *parent)
    : QAction(parent)
{
    connect(this, &QAction::changed, this, &ProxyAction::updateToolTip);
    connect(this, &QAction::triggered, this, &ProxyAction::forwardTriggered);
    connect(this, &QAction::hovered, this, &ProxyAction::forwardHovered);
    updateState();
}

void ProxyAction::initialize(QAction *action)
{
    if (!action)
        return;
    m_defaultText = action->text();
    m_defaultIconText = action->iconText();
    m_defaultIcon = action->icon();
    m_defaultToolTip = action->toolTip();
    m_defaultSeparator = action->isSeparator();
    m_defaultCheckable = action->isCheckable();
    updateState();
}

void ProxyAction::setAction(QAction *action)
{
    // Every context change re-targets every command; the proxy already follows the state of
    // its action through changed(), so the same action again costs nothing.
    if (m_action == action)
        return;
    m_action = action;
    connectAction();
    updateState();
}

QAction *ProxyAction::action() const
{
    return m_action;
}

bool ProxyAction::shortcutVisibleInToolTip() const
{
    return m_showShortcut;
}

void ProxyAction::setShortcutVisibleInToolTip(bool visible)
{
    m_showShortcut = visible;
    updateToolTip();
}

void ProxyAction::setAttribute(Attribute attribute)
{
    m_attributes |= attribute;
    updateState();
}

void ProxyAction::removeAttribute(Attribute attribute)
{
    m_attributes &= ~Attributes(attribute);
    updateState();
}

bool ProxyAction::hasAttribute(Attribute attribute) const
{
    return m_attributes & attribute;
}

QString ProxyAction::stringWithAppendedShortcut(const QString &text, const QKeySequence &key)
{
    if (key.isEmpty())
        return text;
    const QString keyText = key.toString(QKeySequence::NativeText);
    if (text.isEmpty())
        return keyText;
    return text + QLatin1String(" (") + keyText + QLatin1Char(')');
}

// Connections stay for every action the proxy has stood for: connecting and disconnecting on
// each re-targeting cost more than the whole rest of a context change. Signals of an action
// that is not the current one are ignored.
void ProxyAction::connectAction()
{
    if (!m_action || m_connected.contains(m_action.data()))
        return;
    m_connected.insert(m_action.data());
    connect(m_action.data(), &QAction::changed, this, &ProxyAction::actionChanged);
    connect(m_action.data(), &QObject::destroyed, this, &ProxyAction::actionDestroyed);
}

void ProxyAction::actionChanged()
{
    if (sender() == m_action.data())
        updateState();
}

void ProxyAction::actionDestroyed(QObject *action)
{
    // Forget it before its address can be handed out again. The guarded pointer is already
    // null if it was the current action; then show the state of "no action".
    m_connected.remove(action);
    if (!m_action)
        updateState();
}

void ProxyAction::forwardTriggered(bool)
{
    if (m_updating || !m_action)
        return;
    // The action's handler may delete this proxy: unregistering a command's last action deletes
    // the command and its proxy with it.
    const QPointer<ProxyAction> self(this);
    m_action->trigger();
    if (!self)
        return;
    // The proxy toggled itself before it got here; the action may have refused the new check
    // state (the checked member of an exclusive group stays checked) without announcing a
    // change, so take its state again.
    updateState();
}

void ProxyAction::forwardHovered()
{
    if (m_action)
        m_action->hover();
}

void ProxyAction::updateState()
{
    if (m_updating)
        return;
    m_updating = true;
    QAction *a = m_action.data();
    const bool followText = a && m_attributes.testFlag(UpdateText);
    const bool followIcon = a && m_attributes.testFlag(UpdateIcon);

    setText(followText ? a->text() : m_defaultText);
    setIconText(followText ? a->iconText() : m_defaultIconText);
    // QAction::setIcon announces a change even for the same icon, and each change rebuilds
    // the tool tip.
    const QIcon icon = followIcon ? a->icon() : m_defaultIcon;
    if (icon.cacheKey() != this->icon().cacheKey())
        setIcon(icon);
    setSeparator(a ? a->isSeparator() : m_defaultSeparator);
    setCheckable(a ? a->isCheckable() : m_defaultCheckable);
    if (a)
        setChecked(a->isChecked());
    setEnabled(a && a->isEnabled());
    setVisible(a ? a->isVisible() : !m_attributes.testFlag(Hide));
    m_updating = false;
    updateToolTip();
}

void ProxyAction::updateToolTip()
{
    if (m_updating)
        return;
    m_updating = true;
    QString base = m_defaultToolTip;
    if (m_action && m_attributes.testFlag(UpdateText))
        base = m_action->toolTip();
    if (base.isEmpty())
        base = QString(text()).remove(QLatin1Char('&'));
    setToolTip(m_showShortcut ? stringWithAppendedShortcut(base, shortcut()) : base);
    m_updating = false;
}

} // namespace Utils
