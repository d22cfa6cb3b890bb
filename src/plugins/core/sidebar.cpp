/*
 * Keeps the stock of items for a column of side bar widgets and tracks which of them are free. Ids
 * move between an available and an unavailable list: item() takes one, makeItemAvailable() gives
 * it back, and setUnavailableItemIds() redoes the split. insertSideBarWidget() adds a widget and
 * ties its split, close and change signals to the private slots, and updateWidgets() then has the
 * widgets refill their lists. The constructor only registers items, so the column is empty until
 * readSettings() or insertSideBarWidget() runs.
 */
#include "sidebar.h"

#include "sidebarwidget.h"

#include <QPointer>
#include <QSettings>
#include <QToolButton>

namespace Core {

// More side bar widgets than this are not restored (about what a screen's height holds).
static const int maxSideBarWidgets = 32;

// SideBarItem

SideBarItem::SideBarItem(QWidget *widget, const QString &id)
    : m_id(id)
    , m_widget(widget)
{
}

SideBarItem::~SideBarItem()
{
    delete m_widget;
}

QWidget *SideBarItem::widget() const
{
    return m_widget;
}

QString SideBarItem::id() const
{
    return m_id;
}

QString SideBarItem::title() const
{
    return m_widget ? m_widget->windowTitle() : QString();
}

QList<QToolButton *> SideBarItem::createToolBarWidgets()
{
    return QList<QToolButton *>();
}

// SideBar

class SideBarPrivate
{
public:
    // The title of the item under the id; empty when there is none or it is gone.
    QString titleOf(const QString &id) const
    {
        const QPointer<SideBarItem> item = m_itemMap.value(id);
        return item ? item->title() : QString();
    }

    // In the order of the column, top first; a widget leaves this list at once when removed,
    // though it is deleted later.
    QList<Internal::SideBarWidget *> m_widgets;
    // The side bar deletes these items in its destructor. An item deleted elsewhere before that
    // leaves its id here with a null pointer, so check the pointer as well as the key.
    QMap<QString, QPointer<SideBarItem>> m_itemMap;
    QStringList m_availableItemIds;
    // Sorted on its own, so an index here does not match the same index in m_availableItemIds;
    // idForTitle() leads from a title back to the id.
    QStringList m_availableItemTitles;
    QStringList m_unavailableItemIds;
    QStringList m_defaultVisible;
    QMap<QString, Command *> m_shortcutMap;
    bool m_closeWhenEmpty = false;
};

SideBar::SideBar(QList<SideBarItem *> sideBarItems, QList<SideBarItem *> defaultVisible)
    : d(new SideBarPrivate)
{
    setOrientation(Qt::Vertical);
    for (SideBarItem *item : qAsConst(sideBarItems)) {
        d->m_itemMap.insert(item->id(), item);
        d->m_availableItemIds.append(item->id());
        d->m_availableItemTitles.append(item->title());
    }
    // A default that is not among the side bar's own items is dropped, since its id could not be
    // looked up later.
    for (SideBarItem *item : qAsConst(defaultVisible)) {
        if (sideBarItems.contains(item))
            d->m_defaultVisible.append(item->id());
    }
}

SideBar::~SideBar()
{
    for (const QPointer<SideBarItem> &item : qAsConst(d->m_itemMap)) {
        if (item)
            delete item.data();
    }
    delete d;
}

QStringList SideBar::availableItemIds() const
{
    return d->m_availableItemIds;
}

QStringList SideBar::availableItemTitles() const
{
    return d->m_availableItemTitles;
}

QStringList SideBar::unavailableItemIds() const
{
    return d->m_unavailableItemIds;
}

// Walks the map in key order, so of two items with the same title the one with the smaller id is
// found. The result is a null string when no living item has the title.
QString SideBar::idForTitle(const QString &title) const
{
    for (auto it = d->m_itemMap.cbegin(); it != d->m_itemMap.cend(); ++it) {
        if (it.value() && it.value()->title() == title)
            return it.key();
    }
    return QString();
}

// Moves the id to the unavailable list before handing out the item. Asking again for a taken id
// does not list it twice, but the signal is emitted again. The result is also null when the id is
// known but its item has been deleted.
SideBarItem *SideBar::item(const QString &id)
{
    if (!d->m_itemMap.contains(id))
        return nullptr;
    d->m_availableItemIds.removeAll(id);
    d->m_availableItemTitles.removeAll(d->titleOf(id));
    if (!d->m_unavailableItemIds.contains(id))
        d->m_unavailableItemIds.append(id);
    emit availableItemsChanged();
    return d->m_itemMap.value(id);
}

// Finds the item by pointer and does nothing, without a signal, when it is not registered. The id
// is appended unchecked, so the item must have been taken before.
void SideBar::makeItemAvailable(SideBarItem *item)
{
    for (auto it = d->m_itemMap.cbegin(); it != d->m_itemMap.cend(); ++it) {
        if (it.value().data() != item)
            continue;
        d->m_availableItemIds.append(it.key());
        d->m_availableItemTitles.append(it.value()->title());
        d->m_unavailableItemIds.removeAll(it.key());
        d->m_availableItemTitles.sort();
        emit availableItemsChanged();
        return;
    }
}

void SideBar::setUnavailableItemIds(const QStringList &itemIds)
{
    // An item on show stays taken: its one widget cannot be in a second side bar widget.
    QStringList shown;
    for (Internal::SideBarWidget *widget : qAsConst(d->m_widgets)) {
        const QString id = widget->selectedItemId();
        if (!id.isEmpty())
            shown.append(id);
    }

    // The list is rebuilt from this copy. With A and B unavailable, A on show and C passed in, A
    // is kept, B goes back to the available ids and C is taken, which leaves A and C unavailable.
    const QStringList previous = d->m_unavailableItemIds;
    d->m_unavailableItemIds.clear();
    for (const QString &id : previous) {
        if (shown.contains(id)) {
            d->m_unavailableItemIds.append(id);
            continue;
        }
        d->m_availableItemIds.append(id);
        d->m_availableItemTitles.append(d->titleOf(id));
    }

    for (const QString &id : itemIds) {
        if (!d->m_unavailableItemIds.contains(id))
            d->m_unavailableItemIds.append(id);
        d->m_availableItemIds.removeAll(id);
        d->m_availableItemTitles.removeAll(d->titleOf(id));
    }
    d->m_availableItemTitles.sort();
    updateWidgets();
}

QMap<QString, Command *> SideBar::shortcutMap() const
{
    return d->m_shortcutMap;
}

void SideBar::setShortcutMap(const QMap<QString, Command *> &shortcutMap)
{
    d->m_shortcutMap = shortcutMap;
}

bool SideBar::closeWhenEmpty() const
{
    return d->m_closeWhenEmpty;
}

void SideBar::setCloseWhenEmpty(bool value)
{
    d->m_closeWhenEmpty = value;
}

QList<Internal::SideBarWidget *> SideBar::sideBarWidgets() const
{
    return d->m_widgets;
}

// The splitter and m_widgets get the same position, which keeps both in the same order. The final
// refresh lets the other widgets' lists take account of the new one.
Internal::SideBarWidget *SideBar::insertSideBarWidget(int position, const QString &id)
{
    auto item = new Internal::SideBarWidget(this, id);
    connect(item, &Internal::SideBarWidget::splitMe, this, &SideBar::splitSubWidget);
    connect(item, &Internal::SideBarWidget::closeMe, this, &SideBar::closeSubWidget);
    connect(item, &Internal::SideBarWidget::currentWidgetChanged, this, &SideBar::updateWidgets);
    insertWidget(position, item);
    d->m_widgets.insert(position, item);
    updateWidgets();
    return item;
}

// The widget may be the sender of the closeMe signal being handled, so it must outlive this call:
// deleteLater() waits for the event loop, and hide() takes it off the screen until then.
void SideBar::removeSideBarWidget(Internal::SideBarWidget *widget)
{
    widget->releaseCurrentItem();
    d->m_widgets.removeOne(widget);
    widget->hide();
    widget->deleteLater();
}

void SideBar::splitSubWidget()
{
    auto original = qobject_cast<Internal::SideBarWidget *>(sender());
    // The new widget goes directly below the one that asked: a split at index 0 inserts at 1, and
    // what was at 1 moves to 2.
    const int pos = indexOf(original) + 1;
    insertSideBarWidget(pos);
    updateWidgets();
}

void SideBar::closeSubWidget()
{
    // The last widget is never removed here. Closing it hides the whole side bar if
    // m_closeWhenEmpty is set and otherwise does nothing.
    if (d->m_widgets.count() != 1) {
        auto widget = qobject_cast<Internal::SideBarWidget *>(sender());
        // A widget already removed but still waiting for its deletion is ignored.
        if (!widget || !d->m_widgets.contains(widget))
            return;
        removeSideBarWidget(widget);
        updateWidgets();
        return;
    }
    if (d->m_closeWhenEmpty) {
        setVisible(false);
        emit sideBarClosed();
    }
}

void SideBar::updateWidgets()
{
    for (Internal::SideBarWidget *i : qAsConst(d->m_widgets))
        i->refillItemList();
}

void SideBar::saveSettings(QSettings *settings, const QString &name)
{
    // With the name "Foo" the keys are "Foo/Views" and so on; an empty name gives plain "Views",
    // without a leading slash.
    const QString prefix = name.isEmpty() ? name : (name + QLatin1Char('/'));

    QStringList views;
    for (Internal::SideBarWidget *widget : qAsConst(d->m_widgets)) {
        const QString currentItemId = widget->selectedItemId();
        if (!currentItemId.isEmpty())
            views.append(currentItemId);
    }
    // With no item on show, the first id in key order is stored, so that the next readSettings()
    // has an item to open.
    if (views.isEmpty() && !d->m_itemMap.isEmpty())
        views.append(d->m_itemMap.firstKey());

    settings->setValue(prefix + QLatin1String("Views"), views);
    // Stored as true whatever the present state, so a side bar hidden by closing its last widget
    // is shown again by readSettings().
    settings->setValue(prefix + QLatin1String("Visible"), true);
    settings->setValue(prefix + QLatin1String("VerticalPosition"), saveState());
    settings->setValue(prefix + QLatin1String("Width"), width());
}

void SideBar::closeAllWidgets()
{
    // Walks a copy, because removeSideBarWidget() takes entries out of m_widgets during the loop.
    const QList<Internal::SideBarWidget *> widgets = d->m_widgets;
    for (Internal::SideBarWidget *widget : widgets)
        removeSideBarWidget(widget);
}

void SideBar::readSettings(QSettings *settings, const QString &name)
{
    const QString prefix = name.isEmpty() ? name : (name + QLatin1Char('/'));

    // The old widgets release their items first, before the stored views ask for them.
    closeAllWidgets();

    const QString viewsKey = prefix + QLatin1String("Views");
    // A missing key means nothing was saved yet and brings the defaults; a stored but empty list
    // brings one widget with no id given.
    if (settings->contains(viewsKey)) {
        const QStringList views = settings->value(viewsKey).toStringList();
        if (views.isEmpty()) {
            insertSideBarWidget(0);
        } else {
            // Each widget is laid out with all the others: a stored list far longer than a side
            // bar can show would hold the start for minutes, so the rest is dropped.
            for (const QString &id : views) {
                if (d->m_widgets.count() == maxSideBarWidgets)
                    break;
                insertSideBarWidget(d->m_widgets.count(), id);
            }
        }
    } else {
        for (const QString &id : qAsConst(d->m_defaultVisible))
            insertSideBarWidget(d->m_widgets.count(), id);
    }

    const QString visibleKey = prefix + QLatin1String("Visible");
    if (settings->contains(visibleKey))
        setVisible(settings->value(visibleKey).toBool());

    // Restored only after the widgets are in place, because the splitter state holds sizes for the
    // children it has at that moment.
    const QString positionKey = prefix + QLatin1String("VerticalPosition");
    if (settings->contains(positionKey))
        restoreState(settings->value(positionKey).toByteArray());

    const QString widthKey = prefix + QLatin1String("Width");
    if (settings->contains(widthKey)) {
        QSize s = size();
        s.setWidth(settings->value(widthKey).toInt());
        resize(s);
    }
}

// Brings the item to the user: if a widget already shows it, only the focus moves, otherwise the
// topmost widget switches to it. An item that is not registered is ignored.
void SideBar::activateItem(SideBarItem *item)
{
    QString id;
    for (auto it = d->m_itemMap.cbegin(); it != d->m_itemMap.cend(); ++it) {
        if (it.value().data() == item) {
            id = it.key();
            break;
        }
    }
    if (id.isEmpty())
        return;

    for (Internal::SideBarWidget *widget : qAsConst(d->m_widgets)) {
        if (widget->selectedItemId() == id) {
            item->widget()->setFocus(Qt::OtherFocusReason);
            return;
        }
    }

    // Nothing to switch before the first side bar widget exists.
    if (d->m_widgets.isEmpty())
        return;
    Internal::SideBarWidget *widget = d->m_widgets.first();
    widget->showItem(id);
    updateWidgets();
    item->widget()->setFocus(Qt::OtherFocusReason);
}

} // namespace Core
