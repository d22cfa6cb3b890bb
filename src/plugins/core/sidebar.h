#pragma once

#include "core_global.h"
#include "minisplitter.h"

#include <QList>
#include <QMap>
#include <QObject>

QT_BEGIN_NAMESPACE
class QSettings;
class QToolButton;
QT_END_NAMESPACE

namespace Core {

class Command;
class SideBarPrivate;

namespace Internal {
class SideBarWidget;
}

// One widget a side bar can show, under an id. The item owns the widget; its title is the
// widget's window title.
class CORE_EXPORT SideBarItem : public QObject
{
    Q_OBJECT

public:
    SideBarItem(QWidget *widget, const QString &id);
    ~SideBarItem() override;

    QWidget *widget() const;
    QString id() const;
    QString title() const;

    // New widgets for the tool bar while the item is shown; the caller owns them.
    virtual QList<QToolButton *> createToolBarWidgets();

private:
    QString m_id;
    QWidget *m_widget;
};

// A side bar for other plugins: a column of side bar widgets, each showing one of a fixed set
// of items. An item is shown in at most one side bar widget at a time; the combo box of each
// lists the items nobody shows, plus its own.
class CORE_EXPORT SideBar : public MiniSplitter
{
    Q_OBJECT

public:
    SideBar(QList<SideBarItem *> sideBarItems, QList<SideBarItem *> defaultVisible);
    ~SideBar() override;

    QStringList availableItemIds() const;
    QStringList availableItemTitles() const;
    QStringList unavailableItemIds() const;

    // Takes an item for showing; null when no item has the id.
    SideBarItem *item(const QString &id);
    void makeItemAvailable(SideBarItem *item);
    void setUnavailableItemIds(const QStringList &itemIds);
    QString idForTitle(const QString &title) const;

    QMap<QString, Command *> shortcutMap() const;
    void setShortcutMap(const QMap<QString, Command *> &shortcutMap);

    bool closeWhenEmpty() const;
    void setCloseWhenEmpty(bool value);

    void saveSettings(QSettings *settings, const QString &name);
    void readSettings(QSettings *settings, const QString &name);

    void activateItem(SideBarItem *item);

    Internal::SideBarWidget *insertSideBarWidget(int position, const QString &id = QString());
    void removeSideBarWidget(Internal::SideBarWidget *widget);
    void closeAllWidgets();
    QList<Internal::SideBarWidget *> sideBarWidgets() const;

signals:
    void sideBarClosed();
    void availableItemsChanged();

private slots:
    void splitSubWidget();
    void closeSubWidget();
    void updateWidgets();

private:
    SideBarPrivate *d;
};

} // namespace Core
