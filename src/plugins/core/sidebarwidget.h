#pragma once

#include "commandcombobox.h"

#include <QList>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QAction;
class QToolBar;
QT_END_NAMESPACE

namespace Core {

class SideBar;
class SideBarItem;

namespace Internal {

class SideBarComboBox;

// One part of a side bar: a tool bar with the combo box of items, the item's tool bar widgets,
// split and close, above the shown item's widget.
class SideBarWidget : public QWidget
{
    Q_OBJECT

public:
    SideBarWidget(SideBar *sideBar, const QString &id);
    ~SideBarWidget() override;

    QString selectedItemTitle() const;
    QString selectedItemId() const;

    void showItem(const QString &id);
    void releaseCurrentItem();
    void refillItemList();

    SideBar *sideBar() const { return m_sideBar; }
    SideBarItem *currentItem() const { return m_currentItem; }
    QComboBox *comboBox() const;
    QAction *splitAction() const { return m_splitAction; }
    QToolBar *toolBar() const { return m_toolbar; }

signals:
    void splitMe();
    void closeMe();
    void currentWidgetChanged();

private slots:
    void setCurrentIndex(int);

private:
    SideBarComboBox *m_comboBox;
    SideBarItem *m_currentItem = nullptr;
    QToolBar *m_toolbar;
    QAction *m_splitAction;
    QList<QAction *> m_addedToolBarActions;
    SideBar *m_sideBar;
};

// The combo box of a side bar widget: its tool tip shows the shortcut the owner gave the item.
class SideBarComboBox : public CommandComboBox
{
public:
    explicit SideBarComboBox(SideBarWidget *sideBarWidget);

protected:
    Command *command(const QString &text) const override;

private:
    SideBarWidget *m_sideBarWidget;
};

} // namespace Internal
} // namespace Core
