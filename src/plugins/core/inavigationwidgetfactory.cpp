/*
 * Supplies the defaults for panes without a shortcut or state of their own: an empty key sequence,
 * and save and restore steps that do nothing.
 */
#include "inavigationwidgetfactory.h"

namespace Core {

INavigationWidgetFactory::INavigationWidgetFactory() = default;

INavigationWidgetFactory::~INavigationWidgetFactory() = default;

QKeySequence INavigationWidgetFactory::activationSequence() const
{
    return QKeySequence();
}

void INavigationWidgetFactory::saveSettings(int position, QWidget *widget)
{
    Q_UNUSED(position)
    Q_UNUSED(widget)
}

void INavigationWidgetFactory::restoreSettings(int position, QWidget *widget)
{
    Q_UNUSED(position)
    Q_UNUSED(widget)
}

} // namespace Core
