#pragma once

#include "../inavigationwidgetfactory.h"

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QGridLayout;
class QTreeView;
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
    QTreeView *m_editorList;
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
