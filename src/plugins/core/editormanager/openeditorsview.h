#pragma once

#include "../inavigationwidgetfactory.h"

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QGridLayout;
QT_END_NAMESPACE

namespace Core {

class IEditor;

namespace Internal {

// Paints the hover background of a row and the close button at its right end.
class OpenEditorsDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit OpenEditorsDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;

    mutable QModelIndex pressedIndex;
};

// The pane's list. It follows the current editor without laying out all its rows each time: a
// new row marks the whole list for a layout, which drawing a selection or scrolling would do at
// once, so with thousands of documents every opening would walk them all. The selection is
// set at once; the scroll, and with it the layout, waits for the next turn of the event loop.
class OpenEditorsList : public QTreeView
{
public:
    using QTreeView::QTreeView;

    // Makes the row current and the only one selected, as setting the current index and
    // selecting its row would; the other keeps the current row and selects none.
    void follow(const QModelIndex &index);
    void clearSelectionFollowing();

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;

private:
    void scrollToCurrent();

    bool m_following = false;
    bool m_scrollPending = false;
};

// The "Open Documents" pane: the open editors model as a list. Pressing a row activates its
// document; the close button, Delete or Backspace close it.
class OpenEditorsWidget : public QWidget
{
    Q_OBJECT

public:
    OpenEditorsWidget();
    ~OpenEditorsWidget() override;

    bool eventFilter(QObject *object, QEvent *event) override;

    QTreeView *editorList() const { return m_editorList; }

private slots:
    void handleClicked(const QModelIndex &index);
    void handlePressed(const QModelIndex &index);
    void updateCurrentItem(Core::IEditor *editor);
    void contextMenuRequested(const QPoint &pos);

private:
    void activateRow(const QModelIndex &index);
    void closeRow(const QModelIndex &index);

    QGridLayout *m_gridLayout;
    OpenEditorsList *m_editorList;
    OpenEditorsDelegate *m_delegate;
};

class OpenEditorsViewFactory : public INavigationWidgetFactory
{
    Q_OBJECT

public:
    OpenEditorsViewFactory();
    ~OpenEditorsViewFactory() override;

    QString navigationTitle() const override;
    int sortPriority() const override;
    Id factoryId() const override;
    QKeySequence activationSequence() const override;
    NavigationPaneContent createPaneContent() override;
};

} // namespace Internal
} // namespace Core
