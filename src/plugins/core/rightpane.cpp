/*
 * Moves one shared pane between the placeholders of the modes. On a mode change the placeholder of
 * the new mode becomes the current one, adopts the pane and gives it the stored width, while the
 * pane itself keeps the shown flag and the width. Resizing the pane updates that width, so it must
 * be read before any step that lays the pane out again.
 */
#include "rightpane.h"

#include "imode.h"
#include "modemanager.h"

#include <QResizeEvent>
#include <QSettings>
#include <QSplitter>
#include <QVBoxLayout>

namespace Core {

static const char visibleKeyC[] = "RightPane/Visible";
static const char widthKeyC[] = "RightPane/Width";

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

void RightPanePlaceHolder::applyStoredSize(int width)
{
    // A width of 0 means that the settings have not been read yet.
    if (!width)
        return;
    if (auto splitter = qobject_cast<QSplitter *>(parentWidget())) {
        QList<int> sizes = splitter->sizes();
        const int index = splitter->indexOf(this);
        if (index >= 0 && sizes.count() > 1) {
            // The other parts give up equal shares. With sizes 400, 300, 200 and a width of 300
            // for the last, the difference is 100, each other part loses 50, and the result is
            // 350, 250, 300.
            const int diff = width - sizes.at(index);
            const int adjust = diff / (sizes.count() - 1);
            for (int i = 0; i < sizes.count(); ++i) {
                if (i != index)
                    sizes[i] -= adjust;
            }
        }
        if (index >= 0) {
            sizes[index] = width;
            splitter->setSizes(sizes);
        }
        return;
    }
    resize(width, height());
}

// Works in whichever order the old and new placeholders get the signal. If the new one runs first,
// it is already current and has reparented the pane, so the old one leaves both alone.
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
    // Read before the pane enters the layout, because the resize events that follow overwrite the
    // stored width.
    const int width = rpw->storedWidth();
    layout()->addWidget(rpw);
    rpw->show();
    applyStoredSize(width);
    setVisible(rpw->isShown());
}

RightPaneWidget::RightPaneWidget()
{
    m_instance = this;
    auto layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    setLayout(layout);
}

RightPaneWidget::~RightPaneWidget()
{
    // Detaches the given widget first; as a child it would be deleted together with the pane.
    clearWidget();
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
    if (settings->contains(QLatin1String(visibleKeyC)))
        setShown(settings->value(QLatin1String(visibleKeyC)).toBool());
    else
        setShown(false);

    if (settings->contains(QLatin1String(widthKeyC))) {
        m_width = settings->value(QLatin1String(widthKeyC)).toInt();
        if (m_width <= 0)
            m_width = 500;
    } else {
        m_width = 500;
    }
    // The placeholder of the current mode took the pane before the width was known.
    if (RightPanePlaceHolder::current())
        RightPanePlaceHolder::current()->applyStoredSize(m_width);
}

void RightPaneWidget::saveSettings(QSettings *settings)
{
    if (!settings)
        return;
    settings->setValue(QLatin1String(visibleKeyC), isShown());
    settings->setValue(QLatin1String(widthKeyC), m_width);
}

bool RightPaneWidget::isShown() const
{
    return m_shown;
}

// Shows or hides the placeholder rather than the pane. Without a current placeholder the flag is
// just kept, and the next one to adopt the pane applies it.
void RightPaneWidget::setShown(bool shown)
{
    if (RightPanePlaceHolder::current())
        RightPanePlaceHolder::current()->setVisible(shown);
    m_shown = shown;
}

int RightPaneWidget::storedWidth() const
{
    return m_width;
}

void RightPaneWidget::setWidget(QWidget *widget)
{
    clearWidget();
    m_widget = widget;
    if (m_widget) {
        m_widget->setParent(this);
        layout()->addWidget(m_widget);
        setFocusProxy(m_widget);
        m_widget->show();
    }
}

void RightPaneWidget::clearWidget()
{
    // The pointer is null if the owner has deleted the widget in the meantime.
    if (m_widget) {
        m_widget->hide();
        m_widget->setParent(nullptr);
        m_widget = nullptr;
    }
}

// A width of 0 is not stored either, so collapsing the pane keeps its last real width.
void RightPaneWidget::resizeEvent(QResizeEvent *event)
{
    // Until the settings are read the width is 0 and layouts settling must not become it.
    if (m_width && event->size().width())
        m_width = event->size().width();
    QWidget::resizeEvent(event);
}

} // namespace Core
