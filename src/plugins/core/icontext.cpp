#include "icontext.h"

#include <QPointer>
#include <QWidget>

namespace Core {

class IContextPrivate
{
public:
    Context m_context;
    QPointer<QWidget> m_widget;
    QString m_contextHelpId;
};

IContext::IContext(QObject *parent) : QObject(parent), d(new IContextPrivate) {}

IContext::~IContext()
{
    delete d;
}

Context IContext::context() const
{
    return d->m_context;
}

QWidget *IContext::widget() const
{
    return d->m_widget.data();
}

QString IContext::contextHelpId() const
{
    return d->m_contextHelpId;
}

void IContext::setContext(const Context &context)
{
    d->m_context = context;
}

void IContext::setWidget(QWidget *widget)
{
    d->m_widget = widget;
}

void IContext::setContextHelpId(const QString &id)
{
    d->m_contextHelpId = id;
}

} // namespace Core
