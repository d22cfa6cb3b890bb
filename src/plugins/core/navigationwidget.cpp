#include "navigationwidget.h"

#include "imode.h"
#include "inavigationwidgetfactory.h"
#include "modemanager.h"

#include <QAction>
#include <QSettings>
#include <QVBoxLayout>

namespace Core {

NavigationWidgetPlaceHolder *NavigationWidgetPlaceHolder::m_current = nullptr;
NavigationWidget *NavigationWidget::m_instance = nullptr;

NavigationWidgetPlaceHolder::NavigationWidgetPlaceHolder(IMode *mode, QWidget *parent)
    : QWidget(parent)
    , m_mode(mode)
{
    setLayout(new QVBoxLayout);
    layout()->setContentsMargins(0, 0, 0, 0);
    connect(ModeManager::instance(), &ModeManager::currentModeAboutToChange, this,
        &NavigationWidgetPlaceHolder::currentModeAboutToChange);
}

NavigationWidgetPlaceHolder::~NavigationWidgetPlaceHolder()
{
    if (m_current != this)
        return;
    // The side bar outlives the modes: hand it back before our children go.
    if (NavigationWidget *nw = NavigationWidget::instance()) {
        nw->setParent(nullptr);
        nw->hide();
    }
    m_current = nullptr;
}

NavigationWidgetPlaceHolder *NavigationWidgetPlaceHolder::current()
{
    return m_current;
}

void NavigationWidgetPlaceHolder::applyStoredSize(int width)
{
    Q_UNUSED(width)
}

void NavigationWidgetPlaceHolder::currentModeAboutToChange(IMode *mode)
{
    NavigationWidget *nw = NavigationWidget::instance();
    if (m_current == this) {
        m_current = nullptr;
        if (nw) {
            nw->setParent(nullptr);
            nw->hide();
        }
    }
    if (m_mode != mode)
        return;
    m_current = this;
    if (!nw)
        return;
    layout()->addWidget(nw);
    nw->show();
    applyStoredSize(nw->storedWidth());
    setVisible(nw->isShown() && !nw->isSuppressed());
}

NavigationWidget::NavigationWidget(QAction *toggleSideBarAction)
    : m_toggleSideBarAction(toggleSideBarAction)
{
    m_instance = this;
    setOrientation(Qt::Vertical);
    if (m_toggleSideBarAction)
        m_toggleSideBarAction->setEnabled(false);
}

NavigationWidget::~NavigationWidget()
{
    m_instance = nullptr;
}

NavigationWidget *NavigationWidget::instance()
{
    return m_instance;
}

void NavigationWidget::setFactories(const QList<INavigationWidgetFactory *> &factories)
{
    m_factories = factories;
}

void NavigationWidget::saveSettings(QSettings *settings)
{
    Q_UNUSED(settings)
}

void NavigationWidget::restoreSettings(QSettings *settings)
{
    Q_UNUSED(settings)
}

void NavigationWidget::closeSubWidgets() { }

void NavigationWidget::setShown(bool shown)
{
    m_shown = shown;
    if (NavigationWidgetPlaceHolder *ph = NavigationWidgetPlaceHolder::current())
        ph->setVisible(m_shown && !m_suppressed);
    updateToggleText();
}

void NavigationWidget::setSuppressed(bool suppressed)
{
    m_suppressed = suppressed;
    if (NavigationWidgetPlaceHolder *ph = NavigationWidgetPlaceHolder::current())
        ph->setVisible(m_shown && !m_suppressed);
}

void NavigationWidget::updateToggleText()
{
    if (m_toggleSideBarAction)
        m_toggleSideBarAction->setChecked(m_shown);
}

} // namespace Core
