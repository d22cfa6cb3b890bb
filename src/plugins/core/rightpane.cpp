#include "rightpane.h"

#include "imode.h"
#include "modemanager.h"

#include <QSettings>
#include <QVBoxLayout>

namespace Core {

RightPanePlaceHolder *RightPanePlaceHolder::m_current = nullptr;
RightPaneWidget *RightPaneWidget::m_instance = nullptr;

RightPanePlaceHolder::RightPanePlaceHolder(IMode *mode, QWidget *parent)
    : QWidget(parent)
    , m_mode(mode)
{
    setLayout(new QVBoxLayout);
    layout()->setContentsMargins(0, 0, 0, 0);
    connect(ModeManager::instance(), &ModeManager::currentModeChanged, this,
        &RightPanePlaceHolder::currentModeChanged);
}

RightPanePlaceHolder::~RightPanePlaceHolder()
{
    if (m_current != this)
        return;
    // The right pane outlives the modes: hand it back before our children go.
    if (RightPaneWidget *rpw = RightPaneWidget::instance()) {
        rpw->setParent(nullptr);
        rpw->hide();
    }
    m_current = nullptr;
}

RightPanePlaceHolder *RightPanePlaceHolder::current()
{
    return m_current;
}

void RightPanePlaceHolder::currentModeChanged(IMode *mode)
{
    RightPaneWidget *rpw = RightPaneWidget::instance();
    if (m_current == this) {
        m_current = nullptr;
        if (rpw) {
            rpw->setParent(nullptr);
            rpw->hide();
        }
    }
    if (m_mode != mode)
        return;
    m_current = this;
    if (!rpw)
        return;
    layout()->addWidget(rpw);
    rpw->show();
    resize(rpw->storedWidth(), height());
    setVisible(rpw->isShown());
}

RightPaneWidget::RightPaneWidget()
{
    m_instance = this;
    setLayout(new QVBoxLayout);
    layout()->setContentsMargins(0, 0, 0, 0);
}

RightPaneWidget::~RightPaneWidget()
{
    m_instance = nullptr;
}

RightPaneWidget *RightPaneWidget::instance()
{
    return m_instance;
}

void RightPaneWidget::readSettings(QSettings *settings)
{
    if (!settings)
        return;
    setShown(settings->value(QLatin1String("RightPane/Visible"), false).toBool());
    m_width = settings->value(QLatin1String("RightPane/Width"), 500).toInt();
    if (m_width <= 0)
        m_width = 500;
}

void RightPaneWidget::saveSettings(QSettings *settings)
{
    if (!settings)
        return;
    settings->setValue(QLatin1String("RightPane/Visible"), m_shown);
    settings->setValue(QLatin1String("RightPane/Width"), m_width);
}

void RightPaneWidget::setShown(bool shown)
{
    m_shown = shown;
    if (RightPanePlaceHolder::current())
        RightPanePlaceHolder::current()->setVisible(shown);
}

} // namespace Core
