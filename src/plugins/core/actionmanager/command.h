#pragma once

#include "../context.h"
#include "../core_global.h"
#include "../id.h"

#include <QObject>

QT_BEGIN_NAMESPACE
class QAction;
class QKeySequence;
class QShortcut;
QT_END_NAMESPACE

namespace Core {

// The one object the action registry keeps for an id: it binds the id to context-specific
// actions (or to one shortcut) and carries the id's key sequence, text and attributes.
class CORE_EXPORT Command : public QObject
{
    Q_OBJECT

public:
    enum Attribute {
        ProxyAttribute1 = 0x1,
        FollowActionText = 0x2,
        FollowActionIcon = 0x4,
        KeyboardPageExcluded = 0x8
    };

    virtual void setDefaultKeySequence(const QKeySequence &key) = 0;
    virtual QKeySequence defaultKeySequence() const = 0;
    virtual QKeySequence keySequence() const = 0;
    virtual void setDefaultText(const QString &text) = 0;
    virtual QString label() const = 0;

    virtual Id id() const = 0;

    virtual QAction *action() const = 0;
    virtual QShortcut *shortcut() const = 0;
    virtual Context context() const = 0;

    // An attribute may combine several bits; each of them is set or removed.
    virtual void setAttribute(Attribute attribute) = 0;
    virtual void removeAttribute(Attribute attribute) = 0;
    virtual bool hasAttribute(Attribute attribute) const = 0;

    virtual bool isActive() const = 0;

    virtual void setKeySequence(const QKeySequence &key) = 0;
    virtual QString stringWithAppendedShortcut(const QString &text) const = 0;

    virtual bool isFlagged() const = 0;
    virtual bool isFlagged(const Context &context) const = 0;

signals:
    void keySequenceChanged();
    void activeStateChanged();
};

} // namespace Core
