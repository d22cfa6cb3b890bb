#include "fancymainwindow.h"

#include <QDockWidget>
#include <QSettings>
#include <QVariant>
#include <QWidget>

namespace Utils {

const char StateKey[] = "State";
const char LockedKey[] = "Locked";

class FancyMainWindowPrivate
{
public:
    bool locked = false;
};

FancyMainWindow::FancyMainWindow(QWidget *parent)
    : QMainWindow(parent)
    , d(new FancyMainWindowPrivate)
{
    setDockNestingEnabled(true);
}

FancyMainWindow::~FancyMainWindow()
{
    delete d;
}

QDockWidget *FancyMainWindow::addDockForWidget(QWidget *widget)
{
    if (!widget)
        return nullptr;
    auto dockWidget = new QDockWidget(widget->windowTitle(), this);
    dockWidget->setWidget(widget);
    // saveState() needs a unique object name to find the dock again.
    const QString name = widget->objectName().isEmpty()
        ? QString::fromLatin1("Dock%1").arg(dockWidgets().size())
        : widget->objectName();
    dockWidget->setObjectName(name + QLatin1String("DockWidget"));
    connect(dockWidget, &QDockWidget::topLevelChanged, this,
        [this, dockWidget] { updateDockWidget(dockWidget); });
    updateDockWidget(dockWidget);
    return dockWidget;
}

QList<QDockWidget *> FancyMainWindow::dockWidgets() const
{
    return findChildren<QDockWidget *>(QString(), Qt::FindDirectChildrenOnly);
}

bool FancyMainWindow::isLocked() const
{
    return d->locked;
}

void FancyMainWindow::setLocked(bool locked)
{
    if (d->locked == locked)
        return;
    d->locked = locked;
    const QList<QDockWidget *> docks = dockWidgets();
    for (QDockWidget *dockWidget : docks)
        updateDockWidget(dockWidget);
    emit lockedChanged(locked);
}

void FancyMainWindow::updateDockWidget(QDockWidget *dockWidget)
{
    if (d->locked) {
        dockWidget->setFeatures(QDockWidget::DockWidgetClosable);
        // A floating dock keeps its title bar, or it could not be moved back.
        if (dockWidget->isFloating()) {
            if (QWidget *bar = dockWidget->titleBarWidget()) {
                dockWidget->setTitleBarWidget(nullptr);
                delete bar;
            }
        } else if (!dockWidget->titleBarWidget()) {
            dockWidget->setTitleBarWidget(new QWidget(dockWidget));
        }
        return;
    }
    dockWidget->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable
        | QDockWidget::DockWidgetFloatable);
    if (QWidget *bar = dockWidget->titleBarWidget()) {
        dockWidget->setTitleBarWidget(nullptr);
        delete bar;
    }
}

void FancyMainWindow::saveSettings(QSettings *settings) const
{
    if (!settings)
        return;
    settings->setValue(QLatin1String(StateKey), saveState());
    settings->setValue(QLatin1String(LockedKey), d->locked);
}

void FancyMainWindow::restoreSettings(const QSettings *settings)
{
    if (!settings)
        return;
    const QByteArray state = settings->value(QLatin1String(StateKey)).toByteArray();
    if (!state.isEmpty())
        restoreState(state);
    setLocked(settings->value(QLatin1String(LockedKey), false).toBool());
}

} // namespace Utils
