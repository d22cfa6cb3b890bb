#pragma once

#include "utils_global.h"

#include <QAction>
#include <QPointer>
#include <QVarLengthArray>

namespace Utils {

// An action that stands for another one. Menus and tool bars hold the proxy; whoever owns it
// points it at the action that currently applies, and the proxy forwards triggering to that
// action and shows its state. Without an action the proxy is disabled.
class UTILS_EXPORT ProxyAction : public QAction
{
    Q_OBJECT

public:
    enum Attribute {
        Hide = 0x1, // hidden, rather than only disabled, while it stands for no action
        UpdateText = 0x2, // shows the text (and tool tip) of the current action
        UpdateIcon = 0x4 // shows the icon of the current action
    };
    Q_DECLARE_FLAGS(Attributes, Attribute)

    explicit ProxyAction(QObject *parent = nullptr);

    // Takes the text, icon and the other presentation properties of the given action; they are
    // shown while the proxy stands for no action and whenever the attributes do not ask for the
    // current action's text or icon.
    void initialize(QAction *action);

    void setAction(QAction *action);
    QAction *action() const;

    bool shortcutVisibleInToolTip() const;
    void setShortcutVisibleInToolTip(bool visible);

    void setAttribute(Attribute attribute);
    void removeAttribute(Attribute attribute);
    bool hasAttribute(Attribute attribute) const;

    // The text followed by the key sequence in its native form, for tool tips.
    static QString stringWithAppendedShortcut(const QString &text, const QKeySequence &key);

private:
    // What updateState() gives the proxy: the presentation and state of the current action, or
    // the defaults while there is none.
    struct Shown
    {
        bool followText = false;
        bool followIcon = false;
        QString text;
        QString iconText;
        QIcon icon;
        QString toolTipBase;
        bool hasAction = false;
        bool separator = false;
        bool checkable = false;
        bool checked = false;
        bool enabled = false;
        bool visible = true;
    };
    static bool sameShown(const Shown &a, const Shown &b);
    Shown wanted() const;

    void proxyChanged();
    void actionChanged();
    void actionDestroyed(QObject *action);
    void forwardTriggered(bool checked);
    void forwardHovered();
    void updateState();
    void updateToolTip();
    void connectAction();

    QPointer<QAction> m_action;
    // The actions connected to, compared only, never dereferenced. A proxy stands for a
    // handful of actions, which then fit into the proxy itself.
    QVarLengthArray<QObject *, 4> m_connected;
    Attributes m_attributes;
    bool m_showShortcut = false;
    bool m_updating = false;
    // Re-targeting walks thousands of proxies, most of them to an action that looks like the
    // last one; then the proxy is left alone. Valid only while the proxy shows m_shown: any
    // change of the proxy that updateState() did not make itself drops it.
    bool m_shownValid = false;
    int m_changesWhileUpdating = 0;
    Shown m_shown;
    QString m_defaultText;
    QString m_defaultIconText;
    QIcon m_defaultIcon;
    QString m_defaultToolTip;
    bool m_defaultSeparator = false;
    bool m_defaultCheckable = false;
};

} // namespace Utils

Q_DECLARE_OPERATORS_FOR_FLAGS(Utils::ProxyAction::Attributes)
