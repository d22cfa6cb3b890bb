#include "proxyaction.h"

#include <algorithm>

namespace Utils {

ProxyAction::ProxyAction(QObject *parent)
    : QAction(parent)
{
    connect(this, &QAction::changed, this, &ProxyAction::proxyChanged);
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
    m_shownValid = false;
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
    m_shownValid = false;
    updateToolTip();
}

void ProxyAction::setAttribute(Attribute attribute)
{
    m_attributes |= attribute;
    m_shownValid = false;
    updateState();
}

void ProxyAction::removeAttribute(Attribute attribute)
{
    m_attributes &= ~Attributes(attribute);
    m_shownValid = false;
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
    if (!m_action
        || std::find(m_connected.cbegin(), m_connected.cend(), m_action.data())
            != m_connected.cend())
        return;
    m_connected.append(m_action.data());
    connect(m_action.data(), &QAction::changed, this, &ProxyAction::actionChanged);
    connect(m_action.data(), &QObject::destroyed, this, &ProxyAction::actionDestroyed);
}

void ProxyAction::proxyChanged()
{
    if (m_updating) {
        ++m_changesWhileUpdating;
        return;
    }
    // Changed from outside: the next update sets everything again.
    m_shownValid = false;
    updateToolTip();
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
    const auto it = std::find(m_connected.begin(), m_connected.end(), action);
    if (it != m_connected.end())
        m_connected.erase(it);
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

// The texts, icon and tool tip base are kept only where they follow the action; the defaults
// are only compared by the follow flags, so that a proxy of no such attribute touches none of
// its strings.
ProxyAction::Shown ProxyAction::wanted() const
{
    QAction *a = m_action.data();
    Shown w;
    w.followText = a && m_attributes.testFlag(UpdateText);
    w.followIcon = a && m_attributes.testFlag(UpdateIcon);
    if (w.followText) {
        w.text = a->text();
        w.iconText = a->iconText();
        w.toolTipBase = a->toolTip();
    }
    if (w.followIcon)
        w.icon = a->icon();
    w.hasAction = a;
    w.separator = a ? a->isSeparator() : m_defaultSeparator;
    w.checkable = a ? a->isCheckable() : m_defaultCheckable;
    w.checked = a && a->isChecked();
    w.enabled = a && a->isEnabled();
    w.visible = a ? a->isVisible() : !m_attributes.testFlag(Hide);
    return w;
}

static bool sameText(const QString &a, const QString &b)
{
    return a.isSharedWith(b) || a == b;
}

bool ProxyAction::sameShown(const Shown &a, const Shown &b)
{
    return a.hasAction == b.hasAction && a.separator == b.separator
        && a.checkable == b.checkable && a.checked == b.checked && a.enabled == b.enabled
        && a.visible == b.visible && a.followText == b.followText
        && a.followIcon == b.followIcon
        && (!a.followText
            || (sameText(a.text, b.text) && sameText(a.iconText, b.iconText)
                && sameText(a.toolTipBase, b.toolTipBase)))
        && (!a.followIcon || a.icon.cacheKey() == b.icon.cacheKey());
}

void ProxyAction::updateState()
{
    if (m_updating)
        return;
    const Shown w = wanted();
    if (m_shownValid && sameShown(w, m_shown))
        return;
    m_updating = true;
    // Each setter announces at most one change of its own. A receiver of changed() or
    // toggled() that changes the proxy in turn makes more of them; then the proxy may show
    // something else than w, and the next update sets everything again.
    bool changedFromOutside = false;
    const auto set = [this, &changedFromOutside](auto &&setter) {
        const int before = m_changesWhileUpdating;
        setter();
        if (m_changesWhileUpdating - before > 1)
            changedFromOutside = true;
    };
    // Texts and icon depend on nothing else the proxy shows: while the proxy shows the last
    // ones, the same ones again need no comparison.
    const bool sameTexts = m_shownValid && w.followText == m_shown.followText
        && (!w.followText
            || (sameText(w.text, m_shown.text) && sameText(w.iconText, m_shown.iconText)));
    if (!sameTexts) {
        set([&] { setText(w.followText ? w.text : m_defaultText); });
        // Most icon texts are the one QAction makes of the text; setting it anyway would make
        // every menu and button that shows the proxy take a second change for nothing.
        const QString &iconText = w.followText ? w.iconText : m_defaultIconText;
        if (this->iconText() != iconText)
            set([&] { setIconText(iconText); });
    }
    const bool sameIcon = m_shownValid && w.followIcon == m_shown.followIcon
        && (!w.followIcon || w.icon.cacheKey() == m_shown.icon.cacheKey());
    if (!sameIcon) {
        // QAction::setIcon announces a change even for the same icon, and each change
        // rebuilds the tool tip.
        const QIcon &icon = w.followIcon ? w.icon : m_defaultIcon;
        if (icon.cacheKey() != this->icon().cacheKey())
            set([&] { setIcon(icon); });
    }
    set([&] { setSeparator(w.separator); });
    set([&] { setCheckable(w.checkable); });
    if (w.hasAction)
        set([&] { setChecked(w.checked); });
    set([&] { setEnabled(w.enabled); });
    set([&] { setVisible(w.visible); });
    m_updating = false;
    // The tool tip is made of the texts, the tool tip base and the shortcut; a change of the
    // shortcut comes from outside and drops m_shown.
    if (!sameTexts || !sameText(w.toolTipBase, m_shown.toolTipBase))
        set([this] { updateToolTip(); });
    m_shown = w;
    m_shownValid = !changedFromOutside;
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
    // Without a key sequence to show, the tool tip is mostly the one QAction makes of the text.
    const QString tip = m_showShortcut ? stringWithAppendedShortcut(base, shortcut()) : base;
    if (toolTip() != tip)
        setToolTip(tip);
    m_updating = false;
}

} // namespace Utils
