/*
 * Shows one side bar item at a time under a tool bar whose combo box picks among the available
 * titles. A choice there runs through setCurrentIndex to showItem, which hands the old item back
 * to the side bar, then adds the new item's widget and tool bar buttons. The combo box stores the
 * item id beside each title, so the list sorts by title while lookups go by id. Changes the code
 * itself makes to the combo box happen before its signal is connected or with signals blocked, so
 * they do not start that path.
 */
#include "sidebarwidget.h"

#include "sidebar.h"

#include <QAction>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace Core {
namespace Internal {

SideBarWidget::SideBarWidget(SideBar *sideBar, const QString &id)
    : m_sideBar(sideBar)
{
    m_comboBox = new SideBarComboBox(this);
    m_comboBox->setMinimumContentsLength(15);

    m_toolbar = new QToolBar(this);
    m_toolbar->setContentsMargins(0, 0, 0, 0);
    m_toolbar->addWidget(m_comboBox);

    auto spacerItem = new QWidget(this);
    spacerItem->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_toolbar->addWidget(spacerItem);

    m_splitAction = new QAction(tr("Split"), m_toolbar);
    m_splitAction->setToolTip(tr("Split"));
    m_splitAction->setIcon(QIcon(QLatin1String(":/core/images/splitbutton_horizontal.png")));
    connect(m_splitAction, &QAction::triggered, this, &SideBarWidget::splitMe);
    m_toolbar->addAction(m_splitAction);

    QAction *closeAction = new QAction(tr("Close"), m_toolbar);
    closeAction->setToolTip(tr("Close"));
    closeAction->setIcon(QIcon(QLatin1String(":/core/images/button_close.png")));
    connect(closeAction, &QAction::triggered, this, &SideBarWidget::closeMe);
    m_toolbar->addAction(closeAction);

    auto lay = new QVBoxLayout();
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    setLayout(lay);
    lay->addWidget(m_toolbar);

    QStringList titleList = m_sideBar->availableItemTitles();
    titleList.sort();
    QString t = id;
    if (!titleList.isEmpty()) {
        for (const QString &itemTitle : qAsConst(titleList))
            m_comboBox->addItem(itemTitle, m_sideBar->idForTitle(itemTitle));

        m_comboBox->setCurrentIndex(0);
        // An empty id stands for the first title in sorted order: with Outline and Bookmarks
        // available, Bookmarks is shown.
        if (t.isEmpty())
            t = m_comboBox->itemData(0, Qt::UserRole).toString();
    }
    showItem(t);

    // Connected last, so that filling the list emits no currentWidgetChanged during construction.
    connect(m_comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &SideBarWidget::setCurrentIndex);
}

SideBarWidget::~SideBarWidget() = default;

QComboBox *SideBarWidget::comboBox() const
{
    return m_comboBox;
}

QString SideBarWidget::selectedItemTitle() const
{
    return m_comboBox->currentText();
}

QString SideBarWidget::selectedItemId() const
{
    return m_currentItem ? m_currentItem->id() : QString();
}

void SideBarWidget::setCurrentIndex(int)
{
    showItem(m_comboBox->itemData(m_comboBox->currentIndex(), Qt::UserRole).toString());
    emit currentWidgetChanged();
}

void SideBarWidget::showItem(const QString &id)
{
    if (!id.isEmpty()) {
        int idx = m_comboBox->findData(QVariant(id), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (idx < 0)
            idx = 0;

        const bool blocked = m_comboBox->blockSignals(true);
        m_comboBox->setCurrentIndex(idx);
        m_comboBox->blockSignals(blocked);
    }

    SideBarItem *item = m_sideBar->item(id);
    // An id without an item leaves the present one in place, since nothing has been released yet.
    if (!item)
        return;
    releaseCurrentItem();
    m_currentItem = item;

    layout()->addWidget(m_currentItem->widget());
    m_currentItem->widget()->show();

    // Each call hands out new widgets, which the tool bar owns from here on.
    const QList<QToolButton *> buttons = m_currentItem->createToolBarWidgets();
    // Inserting before the split action keeps the buttons in the item's order, ahead of split and
    // close.
    for (QToolButton *b : buttons)
        m_addedToolBarActions.append(m_toolbar->insertWidget(m_splitAction, b));
}

void SideBarWidget::releaseCurrentItem()
{
    if (!m_currentItem)
        return;
    QWidget *w = m_currentItem->widget();
    w->hide();
    layout()->removeWidget(w);
    // Leaving the layout does not change the parent; without this the item's widget would be
    // deleted together with this side bar widget.
    w->setParent(nullptr);
    m_sideBar->makeItemAvailable(m_currentItem);

    // Deleting the tool bar's action deletes the widget it holds.
    qDeleteAll(m_addedToolBarActions);
    m_addedToolBarActions.clear();
    m_currentItem = nullptr;
}

void SideBarWidget::refillItemList()
{
    // Clearing and reselecting would otherwise signal an index change and switch the shown item.
    const bool blocked = m_comboBox->blockSignals(true);
    const QString currentTitle = m_comboBox->currentText();
    m_comboBox->clear();
    QStringList titles = m_sideBar->availableItemTitles();
    // The selected title stays in the list even when the side bar does not report it as available:
    // with Projects selected and Bookmarks and Outline available, the list holds all three.
    if (!currentTitle.isEmpty() && !titles.contains(currentTitle))
        titles.append(currentTitle);
    titles.sort();

    for (const QString &itemTitle : qAsConst(titles))
        m_comboBox->addItem(itemTitle, m_sideBar->idForTitle(itemTitle));

    int idx = m_comboBox->findText(currentTitle, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (idx < 0)
        idx = 0;
    m_comboBox->setCurrentIndex(idx);

    // Splitting needs a title besides the selected one, so a single entry disables it.
    m_splitAction->setEnabled(titles.count() > 1);
    m_comboBox->blockSignals(blocked);
}

SideBarComboBox::SideBarComboBox(SideBarWidget *sideBarWidget)
    : m_sideBarWidget(sideBarWidget)
{
}

Command *SideBarComboBox::command(const QString &text) const
{
    return m_sideBarWidget->sideBar()->shortcutMap().value(text, nullptr);
}

} // namespace Internal
} // namespace Core
