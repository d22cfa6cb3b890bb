/*
 * Shows the open editors model as a list with a name column and a close column, and keeps the
 * selected row in step with the editor manager's current editor. A press on the name activates the
 * row, while a press on the close cell is only remembered for painting and the closing waits for
 * the click. Changes of the current editor come back through updateCurrentItem to the list, which
 * selects at once and queues its scroll. A flag held just around those calls tells the list's
 * overridden reactions that the change is such a following one and not the user's.
 */
#include "openeditorsview.h"

#include "editormanager.h"
#include "ieditor.h"
#include "openeditorsmodel.h"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTreeView>

namespace Core {
namespace Internal {

// ---------- OpenEditorsDelegate

OpenEditorsDelegate::OpenEditorsDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void OpenEditorsDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool hovered = option.state & QStyle::State_MouseOver;
    // Painting is also where the pressed cell is forgotten: once the left button is up, the next
    // hovered cell to be drawn resets it, so a press released elsewhere leaves no dark cell
    // behind.
    if (hovered) {
        if (!(QApplication::mouseButtons() & Qt::LeftButton))
            pressedIndex = QModelIndex();
        const QPalette::ColorGroup group
            = (option.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
        QBrush brush = option.palette.brush(group, QPalette::AlternateBase);
        // Only column 1 indexes are stored as pressed, so the dark brush shows on the close cell
        // and not across the row.
        if (index == pressedIndex)
            brush = option.palette.dark();
        painter->fillRect(option.rect, brush);
    }

    // The base class draws after the fill and before the icon; in another order the background
    // would cover the text.
    QStyledItemDelegate::paint(painter, option, index);

    if (index.column() == 1 && hovered) {
        const QIcon icon(QLatin1String((option.state & QStyle::State_Selected)
                ? ":/core/images/closebutton.png"
                : ":/core/images/darkclosebutton.png"));
        // A square as high as the row, set against the right edge. For a cell from x 100 to 115 in
        // a row 20 high it starts at 95 and ends at 114; the icon is aligned to the right inside
        // it.
        const QRect iconRect(option.rect.right() - option.rect.height(), option.rect.top(),
            option.rect.height(), option.rect.height());
        icon.paint(painter, iconRect, Qt::AlignRight | Qt::AlignVCenter, QIcon::Normal, QIcon::Off);
    }
}

// ---------- OpenEditorsList

void OpenEditorsList::follow(const QModelIndex &index)
{
    // The list's own reactions draw and scroll at once; with assistive tools listening they
    // also tell them, so then they run as they are.
    m_following = !QAccessible::isActive();
    setCurrentIndex(index);
    selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (!m_following) {
        scrollTo(index, QAbstractItemView::EnsureVisible);
    } else if (index.isValid() && !m_scrollPending) {
        // Several calls in one turn of the event loop share one queued scroll: opening three
        // documents in a row scrolls once, to the last. The list is the context object, so the
        // call is dropped if the list dies first.
        m_scrollPending = true;
        QMetaObject::invokeMethod(this, [this] { scrollToCurrent(); }, Qt::QueuedConnection);
    }
    // The flag must not outlive the call, or later moves by key or mouse would lose the tree
    // view's full reaction.
    m_following = false;
}

void OpenEditorsList::clearSelectionFollowing()
{
    m_following = !QAccessible::isActive();
    clearSelection();
    m_following = false;
}

void OpenEditorsList::scrollToCurrent()
{
    if (!m_scrollPending)
        return;
    m_scrollPending = false;
    // The current row is read when the scroll runs, not remembered from follow, because rows may
    // have gone or another row become current in between.
    const QModelIndex current = currentIndex();
    if (current.isValid())
        scrollTo(current, QAbstractItemView::EnsureVisible);
}

void OpenEditorsList::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    if (!m_following) {
        QTreeView::currentChanged(current, previous);
        return;
    }
    // Stands in for the base reaction. The whole viewport is repainted because finding the
    // rectangle of a single row would need the layout that is being put off; the input method
    // state must still match the new row.
    viewport()->update();
    setAttribute(
        Qt::WA_InputMethodEnabled, current.isValid() && (current.flags() & Qt::ItemIsEditable));
}

void OpenEditorsList::selectionChanged(
    const QItemSelection &selected, const QItemSelection &deselected)
{
    if (m_following)
        viewport()->update();
    else
        QTreeView::selectionChanged(selected, deselected);
}

// ---------- OpenEditorsWidget

OpenEditorsWidget::OpenEditorsWidget()
    : m_gridLayout(new QGridLayout(this))
    , m_editorList(new OpenEditorsList(this))
    , m_delegate(new OpenEditorsDelegate(this))
{
    if (objectName().isEmpty())
        setObjectName(QLatin1String("Core__Internal__OpenEditorsView"));
    resize(263, 217);
    m_gridLayout->setObjectName(QLatin1String("gridLayout"));
    m_gridLayout->setSpacing(0);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    m_editorList->setObjectName(QLatin1String("editorList"));
    m_editorList->setUniformRowHeights(true);
    m_gridLayout->addWidget(m_editorList, 0, 0);

    setWindowTitle(tr("Open Documents"));
    setWindowIcon(QIcon(QLatin1String(":/core/images/dir.png")));
    setFocusProxy(m_editorList);
    // The delegate draws its hover look from State_MouseOver, which the view keeps up to date
    // through the hover events this turns on.
    m_editorList->viewport()->setAttribute(Qt::WA_Hover);
    m_editorList->setItemDelegate(m_delegate);
    m_editorList->header()->hide();
    m_editorList->setIndentation(0);
    m_editorList->setTextElideMode(Qt::ElideMiddle);
    m_editorList->setFrameStyle(QFrame::NoFrame);
    m_editorList->setAttribute(Qt::WA_MacShowFocusRect, false);
    // The model comes before the header calls below, since the header has sections 0 and 1 only
    // once a model supplies columns.
    EditorManager *em = EditorManager::instance();
    if (em)
        m_editorList->setModel(em->openedEditorsModel());
    m_editorList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_editorList->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The spare width goes to the name and not to the last column: at a width of 263 without a
    // scroll bar, column 0 gets 247 and column 1 keeps 16.
    m_editorList->header()->setStretchLastSection(false);
    m_editorList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_editorList->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    m_editorList->header()->resizeSection(1, 16);
    m_editorList->setContextMenuPolicy(Qt::CustomContextMenu);
    m_editorList->installEventFilter(this);

    if (em) {
        connect(
            em, &EditorManager::currentEditorChanged, this, &OpenEditorsWidget::updateCurrentItem);
    }
    connect(m_editorList, &QAbstractItemView::clicked, this, &OpenEditorsWidget::handleClicked);
    connect(m_editorList, &QAbstractItemView::pressed, this, &OpenEditorsWidget::handlePressed);
    connect(m_editorList, &QWidget::customContextMenuRequested, this,
        &OpenEditorsWidget::contextMenuRequested);
}

OpenEditorsWidget::~OpenEditorsWidget() = default;

void OpenEditorsWidget::updateCurrentItem(IEditor *editor)
{
    if (!editor) {
        m_editorList->clearSelectionFollowing();
        return;
    }
    EditorManager *em = EditorManager::instance();
    // A duplicate maps to the row of its original, so moving between two editors on one document
    // keeps the same row selected.
    m_editorList->follow(em->openedEditorsModel()->indexOf(editor));
}

void OpenEditorsWidget::handlePressed(const QModelIndex &index)
{
    // A press on the close cell must not activate the document that is about to be closed.
    if (index.column() == 0)
        activateRow(index);
    else if (index.column() == 1)
        m_delegate->pressedIndex = index;
}

void OpenEditorsWidget::handleClicked(const QModelIndex &index)
{
    // The view sends clicked only if press and release hit the same cell, so dragging off the
    // close button cancels the closing.
    if (index.column() != 1)
        return;
    closeRow(index);
    // Let the hover look follow the row that now lies under the cursor.
    QWidget *viewport = m_editorList->viewport();
    QMouseEvent event(QEvent::MouseMove, viewport->mapFromGlobal(QCursor::pos()), Qt::NoButton,
        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &event);
}

void OpenEditorsWidget::activateRow(const QModelIndex &index)
{
    // Return can arrive here with a current row that clearSelectionFollowing left unselected, so
    // the row is selected explicitly.
    m_editorList->selectionModel()->select(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (EditorManager *em = EditorManager::instance())
        em->activateEditorForIndex(index, EditorManager::SwitchToPreferredMode);
}

void OpenEditorsWidget::closeRow(const QModelIndex &index)
{
    EditorManager *em = EditorManager::instance();
    if (!em)
        return;
    em->closeEditor(index);
    // The click on the close cell has moved the selection to that row. Closing a document that is
    // not the current one need not change the current editor, so the selection is put back by
    // hand. The index is not used again, as its row may be gone.
    updateCurrentItem(EditorManager::currentEditor());
}

bool OpenEditorsWidget::eventFilter(QObject *object, QEvent *event)
{
    if (object == m_editorList && event->type() == QEvent::KeyPress
        && m_editorList->currentIndex().isValid()) {
        auto ke = static_cast<QKeyEvent *>(event);
        if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
            && ke->modifiers() == Qt::NoModifier) {
            activateRow(m_editorList->currentIndex());
            // Return is swallowed so that the tree view does not act on it too, whereas Delete and
            // Backspace close the row and still go on to the list.
            return true;
        }
        if ((ke->key() == Qt::Key_Delete || ke->key() == Qt::Key_Backspace)
            && ke->modifiers() == Qt::NoModifier) {
            closeRow(m_editorList->currentIndex());
        }
    }
    return false;
}

void OpenEditorsWidget::contextMenuRequested(const QPoint &pos)
{
    EditorManager *em = EditorManager::instance();
    if (!em)
        return;
    QMenu contextMenu;
    // Persistent: the rows may move while the menu is open (a document closing or being
    // renamed), and the actions must still act on the entry under the click.
    const QPersistentModelIndex editorIndex = m_editorList->indexAt(pos);
    // A click below the last row gives an invalid index, which is passed on as it is.
    em->addCloseEditorActions(&contextMenu, editorIndex);
    contextMenu.addSeparator();
    em->addNativeDirActions(&contextMenu, editorIndex);
    // The position is in viewport coordinates. Without a frame and with the header hidden, the
    // list's own coordinates are the same in a left-to-right layout.
    contextMenu.exec(m_editorList->mapToGlobal(pos));
}

// ---------- OpenEditorsViewFactory

OpenEditorsViewFactory::OpenEditorsViewFactory() = default;

OpenEditorsViewFactory::~OpenEditorsViewFactory() = default;

QString OpenEditorsViewFactory::navigationTitle() const
{
    // Uses the widget's translation context, so the title and the window title share one
    // translation.
    return OpenEditorsWidget::tr("Open Documents");
}

int OpenEditorsViewFactory::sortPriority() const
{
    return 200;
}

Id OpenEditorsViewFactory::factoryId() const
{
    // Unlike the title, the id is not translated, so it stays the same in every language.
    return Id("Open Documents");
}

QKeySequence OpenEditorsViewFactory::activationSequence() const
{
    return QKeySequence(tr("Alt+O"));
}

NavigationPaneContent OpenEditorsViewFactory::createPaneContent()
{
    NavigationPaneContent content;
    // Each call makes a new pane without a parent and the factory keeps no pointer to it, so its
    // lifetime rests with whoever takes the content.
    content.widget = new OpenEditorsWidget;
    return content;
}

} // namespace Internal
} // namespace Core
