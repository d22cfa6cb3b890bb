/*
 * Runs the one side bar and moves it between the placeholders that modes put into their widgets.
 * When a mode is about to change, the outgoing placeholder releases the bar and the incoming one
 * takes it in at the stored width. setFactories() must fill the factory model before
 * restoreSettings() builds the sub-widgets, since stored views are looked up there by factory id.
 * Opening and closing the bar works on the current placeholder's visibility, while the wish itself
 * is kept in the private data and survives mode changes.
 */
#include "navigationwidget.h"

#include "actionmanager/actionmanager.h"
#include "actionmanager/command.h"
#include "imode.h"
#include "inavigationwidgetfactory.h"
#include "modemanager.h"
#include "navigationsubwidget.h"

#include <QAction>
#include <QResizeEvent>
#include <QSettings>
#include <QShortcut>
#include <QStandardItemModel>
#include <QSet>
#include <QVBoxLayout>

namespace Core {

static const char viewsKeyC[] = "Navigation/Views";
static const char visibleKeyC[] = "Navigation/Visible";
static const char verticalPositionKeyC[] = "Navigation/VerticalPosition";
static const char widthKeyC[] = "Navigation/Width";
static const char versionKeyC[] = "Navigation/Version";
// These two are compared with factory ids: the first is the default view, the second is appended
// when a version 1 layout is restored.
static const char projectsIdC[] = "Projects";
static const char openDocumentsIdC[] = "Open Documents";
// More sub-widgets than this are not restored (about what a screen's height holds).
static const int maxViews = 32;

// Null while the current mode has no placeholder; the side bar then has no parent and is hidden.
NavigationWidgetPlaceHolder *NavigationWidgetPlaceHolder::m_current = nullptr;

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
    // The stored width is 0 until the settings have been restored, so there is nothing to apply
    // yet.
    if (!width)
        return;
    auto splitter = qobject_cast<QSplitter *>(parentWidget());
    if (!splitter) {
        resize(width, height());
        return;
    }
    QList<int> sizes = splitter->sizes();
    const int index = splitter->indexOf(this);
    if (index < 0)
        return;
    const int count = sizes.count();
    if (count > 1) {
        // The other widgets pay equally for the change, and get room back when the side bar
        // shrinks. With sizes 100, 500, 500 and a width of 240 the share is 140 / 2 = 70, which
        // gives 240, 430, 430.
        const int share = (width - sizes.at(index)) / (count - 1);
        for (int i = 0; i < count; ++i) {
            if (i != index)
                sizes[i] -= share;
        }
    }
    sizes[index] = width;
    splitter->setSizes(sizes);
}

// Every placeholder gets this signal, in no order that matters. If the outgoing one runs first, it
// releases the bar and the incoming one picks it up. If the incoming one runs first, it replaces
// m_current and addWidget() reparents the bar, so the outgoing one no longer sees itself as
// current and leaves the bar alone.
void NavigationWidgetPlaceHolder::currentModeAboutToChange(IMode *mode)
{
    NavigationWidget *nw = NavigationWidget::instance();
    if (m_current == this) {
        // Cleared before placeHolderChanged() is called, because updateToggleText() reads
        // current() to decide whether the toggle action is enabled.
        m_current = nullptr;
        if (nw) {
            nw->setParent(nullptr);
            nw->hide();
            nw->placeHolderChanged(nullptr);
        }
    }
    if (m_mode != mode)
        return;
    m_current = this;
    if (!nw)
        return;
    // Read before the bar is moved: showing it in its new place can resize it, and resizeEvent()
    // would overwrite the stored width.
    const int width = nw->storedWidth();
    layout()->addWidget(nw);
    // The bar was hidden explicitly on release and needs its own show(). Whether the user sees it
    // then depends on the placeholder's visibility, set below.
    nw->show();
    applyStoredSize(width);
    setVisible(nw->isShown());
    nw->placeHolderChanged(this);
}

class NavigationWidgetPrivate
{
public:
    explicit NavigationWidgetPrivate(QAction *toggleSideBarAction)
        : m_factoryModel(new QStandardItemModel)
        , m_toggleSideBarAction(toggleSideBarAction)
    {
    }
    ~NavigationWidgetPrivate() { delete m_factoryModel; }

    QList<Internal::NavigationSubWidget *> m_subWidgets;
    // Lets the argumentless activateSubWidget() turn the shortcut that fired into a factory id.
    QHash<QShortcut *, Id> m_shortcutMap;
    QHash<Id, Command *> m_commandMap;
    QStandardItemModel *m_factoryModel;
    // The requested state. It is what isShown() returns and what is saved, even while the bar is
    // suppressed or has no placeholder.
    bool m_shown = true;
    // Hides the bar without touching m_shown, so that lifting the suppression brings back the
    // requested state.
    bool m_suppressed = false;
    // Stays 0 until restoreSettings(). While it is 0, resizeEvent() records nothing, so early
    // layout passes cannot replace the width about to be read.
    int m_width = 0;
    QAction *m_toggleSideBarAction;
    static NavigationWidget *m_instance;
};

NavigationWidget *NavigationWidgetPrivate::m_instance = nullptr;

NavigationWidget::NavigationWidget(QAction *toggleSideBarAction)
    : d(new NavigationWidgetPrivate(toggleSideBarAction))
{
    // Makes the sort in setFactories() go by priority instead of by title; lower values come
    // first.
    d->m_factoryModel->setSortRole(FactoryPriorityRole);
    setOrientation(Qt::Vertical);
    NavigationWidgetPrivate::m_instance = this;
}

NavigationWidget::~NavigationWidget()
{
    NavigationWidgetPrivate::m_instance = nullptr;
    delete d;
}

NavigationWidget *NavigationWidget::instance()
{
    return NavigationWidgetPrivate::m_instance;
}

void NavigationWidget::setFactories(const QList<INavigationWidgetFactory *> &factories)
{
    const Context navicontext("Core.NavigationPane");
    QSet<Id> seen;
    for (INavigationWidgetFactory *factory : factories) {
        const Id id = factory->factoryId();
        // Every factory gets its row, so the combo boxes reach both of two with one id. The id
        // has one command, though, and it takes one shortcut: a second would only be refused.
        const bool firstOfItsId = !seen.contains(id);
        seen.insert(id);
        if (firstOfItsId) {
            auto shortcut = new QShortcut(this);
            shortcut->setWhatsThis(tr("Activate %1 Pane").arg(factory->navigationTitle()));
            connect(shortcut, &QShortcut::activated, this,
                QOverload<>::of(&NavigationWidget::activateSubWidget));
            d->m_shortcutMap.insert(shortcut, id);

            Command *cmd = ActionManager::registerShortcut(shortcut,
                Id(QString(QLatin1String("Veltranix.Sidebar.") + id.toString())), navicontext,
                false);
            // Without a command there is no default key and no map entry, but the pane still gets
            // its row below.
            if (cmd) {
                cmd->setDefaultKeySequence(factory->activationSequence());
                d->m_commandMap.insert(id, cmd);
            }
        }

        auto item = new QStandardItem(factory->navigationTitle());
        // This role equals Qt::UserRole, under which the sub-widgets read the factory from their
        // combo box.
        item->setData(QVariant::fromValue(factory), FactoryObjectRole);
        item->setData(QVariant::fromValue(id), FactoryIdRole);
        item->setData(factory->sortPriority(), FactoryPriorityRole);
        d->m_factoryModel->appendRow(item);
    }
    // QStandardItemModel sorts stably: equal priorities keep the pool order.
    d->m_factoryModel->sort(0);
    updateToggleText();
}

QAbstractItemModel *NavigationWidget::factoryModel() const
{
    return d->m_factoryModel;
}

QHash<Id, Command *> NavigationWidget::commandMap() const
{
    return d->m_commandMap;
}

QList<Internal::NavigationSubWidget *> NavigationWidget::subWidgets() const
{
    return d->m_subWidgets;
}

// Returns the first matching row in sorted order, so the first of two factories with one id wins,
// or -1 for an unknown id.
int NavigationWidget::factoryIndex(const Id &id)
{
    for (int row = 0; row < d->m_factoryModel->rowCount(); ++row) {
        if (d->m_factoryModel->item(row)->data(FactoryIdRole).value<Id>() == id)
            return row;
    }
    return -1;
}

Internal::NavigationSubWidget *NavigationWidget::insertSubItem(int position, int factoryIndex)
{
    // The later sub-widgets make room before the new one is built, as its constructor already
    // restores pane settings under its position. Inserting at 1 into a list of three gives the old
    // second and third the positions 2 and 3.
    for (int pos = position; pos < d->m_subWidgets.size(); ++pos)
        d->m_subWidgets.at(pos)->setPosition(pos + 1);

    auto nsw = new Internal::NavigationSubWidget(this, position, factoryIndex);
    connect(nsw, &Internal::NavigationSubWidget::splitMe, this, &NavigationWidget::splitSubWidget);
    connect(nsw, &Internal::NavigationSubWidget::closeMe, this, &NavigationWidget::closeSubWidget);
    insertWidget(position, nsw);
    d->m_subWidgets.insert(position, nsw);
    return nsw;
}

void NavigationWidget::activateSubWidget()
{
    // Works only when called through a shortcut's signal; a direct call has no matching sender and
    // does nothing.
    auto shortcut = qobject_cast<QShortcut *>(sender());
    if (!shortcut || !d->m_shortcutMap.contains(shortcut))
        return;
    activateSubWidget(d->m_shortcutMap.value(shortcut));
}

void NavigationWidget::activateSubWidget(const Id &factoryId)
{
    setShown(true);
    // An open pane of this kind is focused wherever it is. Only if there is none does the first
    // sub-widget give up its pane for it.
    for (Internal::NavigationSubWidget *subWidget : qAsConst(d->m_subWidgets)) {
        if (subWidget->currentFactory() && subWidget->currentFactory()->factoryId() == factoryId) {
            subWidget->focusPaneWidget();
            return;
        }
    }

    const int index = factoryIndex(factoryId);
    // After closeSubWidgets() nothing is left to switch.
    if (index < 0 || d->m_subWidgets.isEmpty())
        return;
    Internal::NavigationSubWidget *first = d->m_subWidgets.first();
    // The combo box signals the new index at once, so the new pane already exists when the next
    // line focuses it.
    first->setFactoryIndex(index);
    first->focusPaneWidget();
}

void NavigationWidget::splitSubWidget()
{
    auto original = qobject_cast<Internal::NavigationSubWidget *>(sender());
    if (!original)
        return;
    insertSubItem(indexOf(original) + 1, original->factoryIndex());
}

void NavigationWidget::closeSubWidget()
{
    // The last sub-widget is not removed. Closing it hides the whole bar, and showing the bar
    // again brings the same pane back.
    if (d->m_subWidgets.count() == 1) {
        setShown(false);
        return;
    }
    auto subWidget = qobject_cast<Internal::NavigationSubWidget *>(sender());
    if (!subWidget || !d->m_subWidgets.contains(subWidget))
        return;
    // The sub-widget's destructor does not save, so this is the last chance to keep the pane's
    // settings.
    subWidget->saveSettings();
    d->m_subWidgets.removeOne(subWidget);
    subWidget->hide();
    // This slot runs inside a click on the sub-widget's own close button, so deleting it right
    // here would destroy the button while it is still emitting.
    subWidget->deleteLater();
}

// Call saveSettings() before this; afterwards the list is empty and no views would be stored.
// Deletion is immediate, so it must not be called from a signal of one of the sub-widgets.
void NavigationWidget::closeSubWidgets()
{
    for (Internal::NavigationSubWidget *subWidget : qAsConst(d->m_subWidgets)) {
        subWidget->saveSettings();
        delete subWidget;
    }
    d->m_subWidgets.clear();
}

void NavigationWidget::saveSettings(QSettings *settings)
{
    QStringList viewIds;
    for (Internal::NavigationSubWidget *subWidget : qAsConst(d->m_subWidgets)) {
        subWidget->saveSettings();
        INavigationWidgetFactory *factory = subWidget->currentFactory();
        viewIds.append(factory ? factory->factoryId().toString() : QString());
    }
    settings->setValue(QLatin1String(viewsKeyC), viewIds);
    settings->setValue(QLatin1String(visibleKeyC), isShown());
    settings->setValue(QLatin1String(verticalPositionKeyC), saveState());
    settings->setValue(QLatin1String(widthKeyC), d->m_width);
}

void NavigationWidget::restoreSettings(QSettings *settings)
{
    if (!d->m_factoryModel->rowCount()) {
        // No kind of pane at all: nothing to show.
        setShown(false);
        return;
    }

    // Settings without a version count as version 1, so a first start also takes the branch below
    // and opens Projects with Open Documents under it.
    const int version = settings->value(QLatin1String(versionKeyC), 1).toInt();
    QStringList viewIds = settings->value(QLatin1String(viewsKeyC),
                                      QStringList(QLatin1String(projectsIdC))).toStringList();
    bool restoreSplitterState = true;
    if (version == 1) {
        // The open documents pane joined the default layout in version 2.
        if (!viewIds.contains(QLatin1String(openDocumentsIdC))) {
            viewIds.append(QLatin1String(openDocumentsIdC));
            restoreSplitterState = false;
        }
        // Written at once, so the pane is added a single time and a later layout without it is
        // respected.
        settings->setValue(QLatin1String(versionKeyC), 2);
    }

    // Each sub-widget is laid out with all the others, so a stored list far longer than a side
    // bar can show (an edited or damaged file) would hold the start and the exit for minutes.
    // The views past the bound are dropped, with the splitter state that had them.
    int position = 0;
    for (int i = 0; i < viewIds.size(); ++i) {
        if (position == maxViews) {
            viewIds.erase(viewIds.begin() + i, viewIds.end());
            restoreSplitterState = false;
            break;
        }
        // Unknown ids are skipped without using up a position: with the second of three ids
        // unknown, the others get 0 and 1. The saved splitter state is given up then, since it
        // described another number of panes.
        const int index = factoryIndex(Id(viewIds.at(i)));
        if (index < 0) {
            restoreSplitterState = false;
            continue;
        }
        insertSubItem(position, index);
        ++position;
    }

    // Nothing stored could be shown. Row 0 exists in any case, because an empty model has already
    // returned above.
    if (d->m_subWidgets.isEmpty()) {
        const int projects = factoryIndex(Id(projectsIdC));
        insertSubItem(0, projects < 0 ? 0 : projects);
    }

    setShown(settings->value(QLatin1String(visibleKeyC), true).toBool());

    if (restoreSplitterState && settings->contains(QLatin1String(verticalPositionKeyC))) {
        restoreState(settings->value(QLatin1String(verticalPositionKeyC)).toByteArray());
    } else {
        QList<int> sizes;
        // The last pane gets half the weight of those above it. Two views give 512, 256, and
        // setSizes() scales these to the real height.
        sizes.append(256);
        for (int i = viewIds.size() - 1; i > 0; --i)
            sizes.prepend(512);
        setSizes(sizes);
    }

    d->m_width = settings->value(QLatin1String(widthKeyC), 240).toInt();
    // The lower bound also catches 0, which toInt() returns for text that is no number and which
    // would stop resizeEvent() from recording widths.
    if (d->m_width < 40)
        d->m_width = 40;

    // With no placeholder yet, the width is applied later, when a mode with one is about to become
    // current.
    if (NavigationWidgetPlaceHolder::current())
        NavigationWidgetPlaceHolder::current()->applyStoredSize(d->m_width);
}

void NavigationWidget::resizeEvent(QResizeEvent *re)
{
    if (d->m_width && re->size().width())
        d->m_width = re->size().width();
    MiniSplitter::resizeEvent(re);
}

bool NavigationWidget::isShown() const
{
    return d->m_shown;
}

void NavigationWidget::setShown(bool b)
{
    if (d->m_shown == b)
        return;
    d->m_shown = b;
    NavigationWidgetPlaceHolder *current = NavigationWidgetPlaceHolder::current();
    // The bar is visible only if it is wanted, not suppressed and has at least one kind of pane;
    // the action is checked only if a placeholder exists too.
    const bool visible = d->m_shown && !d->m_suppressed && d->m_factoryModel->rowCount();
    if (current)
        current->setVisible(visible);
    if (d->m_toggleSideBarAction)
        d->m_toggleSideBarAction->setChecked(current && visible);
    updateToggleText();
}

bool NavigationWidget::isSuppressed() const
{
    return d->m_suppressed;
}

void NavigationWidget::setSuppressed(bool b)
{
    if (d->m_suppressed == b)
        return;
    d->m_suppressed = b;
    if (NavigationWidgetPlaceHolder::current())
        NavigationWidgetPlaceHolder::current()->setVisible(d->m_shown && !d->m_suppressed);
}

int NavigationWidget::storedWidth() const
{
    return d->m_width;
}

void NavigationWidget::placeHolderChanged(NavigationWidgetPlaceHolder *holder)
{
    // A null holder means the bar was released. If the next mode has no placeholder, the action
    // stays unchecked and disabled.
    if (d->m_toggleSideBarAction)
        d->m_toggleSideBarAction->setChecked(holder && isShown());
    updateToggleText();
}

void NavigationWidget::updateToggleText()
{
    if (!d->m_toggleSideBarAction)
        return;
    const bool haveData = d->m_factoryModel->rowCount();
    d->m_toggleSideBarAction->setVisible(haveData);
    d->m_toggleSideBarAction->setEnabled(haveData && NavigationWidgetPlaceHolder::current());
    d->m_toggleSideBarAction->setToolTip(isShown() ? tr("Hide Sidebar") : tr("Show Sidebar"));
}

} // namespace Core
