#pragma once

#include "context.h"
#include "core_global.h"

#include <QObject>
#include <QString>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace Core {

class IContextPrivate;

// Ties a widget to a context and a help id. Registered with the core interface, the object becomes
// current while its widget or one of the widget's descendants has the focus. It does not own the
// widget, and destroying it does not unregister it: whoever registered it removes it first.
class CORE_EXPORT IContext : public QObject
{
    Q_OBJECT

public:
    explicit IContext(QObject *parent = nullptr);
    ~IContext() override;

    virtual Context context() const;
    // Null once the widget has been destroyed.
    virtual QWidget *widget() const;
    virtual QString contextHelpId() const;

    virtual void setContext(const Context &context);
    virtual void setWidget(QWidget *widget);
    virtual void setContextHelpId(const QString &id);

private:
    IContextPrivate *d;
};

} // namespace Core
