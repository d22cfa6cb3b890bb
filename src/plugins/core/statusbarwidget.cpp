#include "statusbarwidget.h"

#include <QWidget>

namespace Core {

class StatusBarWidgetPrivate
{
public:
    StatusBarWidget::StatusBarPosition m_position = StatusBarWidget::LeftSlot;
};

StatusBarWidget::StatusBarWidget(QObject *parent)
    : IContext(parent)
    , d(new StatusBarWidgetPrivate)
{
}

StatusBarWidget::~StatusBarWidget()
{
    // Deleting the widget also takes it out of its status bar slot.
    delete widget();
    delete d;
}

StatusBarWidget::StatusBarPosition StatusBarWidget::position() const
{
    return d->m_position;
}

void StatusBarWidget::setPosition(StatusBarPosition position)
{
    d->m_position = position;
}

} // namespace Core
