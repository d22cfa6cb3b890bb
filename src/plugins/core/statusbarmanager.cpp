#include "statusbarmanager.h"

#include "statusbarwidget.h"

#include <aggregation/aggregate.h>
#include <modulix/pluginmanager.h>
#include <utils/qtcassert.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>

namespace Core {
namespace Internal {

StatusBarManager::StatusBarManager(QWidget *mainWindow, QStatusBar *statusBar)
    : QObject(mainWindow)
    , m_mainWindow(mainWindow)
{
    QTC_ASSERT(statusBar, return );
    for (int i = 0; i <= StatusBarWidget::RightSlot; ++i) {
        auto w = new QWidget;
        statusBar->insertPermanentWidget(i, w, 0);
        w->setLayout(new QHBoxLayout);
        w->setVisible(true);
        w->layout()->setContentsMargins(0, 0, 0, 0);
        m_statusBarWidgets.append(w);
    }
    // Takes the free width, so the slots keep their preferred widths.
    statusBar->insertPermanentWidget(m_statusBarWidgets.size(), new QLabel, 1);
}

// The slot widgets belong to the status bar.
StatusBarManager::~StatusBarManager() = default;

void StatusBarManager::setContextHandlers(
    const ContextObjectHandler &addContextObject, const ContextObjectHandler &removeContextObject)
{
    m_addContextObject = addContextObject;
    m_removeContextObject = removeContextObject;
}

void StatusBarManager::init()
{
    Modulix::PluginManager *pm = Modulix::PluginManager::instance();
    QTC_ASSERT(pm, return );
    connect(pm, &Modulix::PluginManager::objectAdded, this, &StatusBarManager::objectAdded);
    connect(pm, &Modulix::PluginManager::aboutToRemoveObject, this,
        &StatusBarManager::aboutToRemoveObject);
}

void StatusBarManager::extensionsInitialized() { }

void StatusBarManager::objectAdded(QObject *obj)
{
    StatusBarWidget *view = Aggregation::query<StatusBarWidget>(obj);
    if (!view)
        return;

    // Guard the slot lookup: a position outside the three slots would index past the list.
    const int position = view->position();
    QTC_ASSERT(position >= 0 && position < m_statusBarWidgets.size(), return );
    QWidget *widget = view->widget();
    QTC_ASSERT(widget, return );
    m_statusBarWidgets.at(position)->layout()->addWidget(widget);

    if (m_addContextObject)
        m_addContextObject(view);
}

void StatusBarManager::aboutToRemoveObject(QObject *obj)
{
    StatusBarWidget *view = Aggregation::query<StatusBarWidget>(obj);
    if (!view)
        return;
    // The widget stays in its slot until the status bar widget deletes it.
    if (m_removeContextObject)
        m_removeContextObject(view);
}

} // namespace Internal
} // namespace Core
