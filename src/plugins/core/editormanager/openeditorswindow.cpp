/*
 * Fills a popup list from the views' histories and the model's restored entries, and turns the
 * chosen row into an activated or newly opened editor. What a row stands for lives in its item
 * data: document rows hold pointers to a document and a view, restored rows an id, with the path
 * in the tool tip. Keys reach the popup through an event filter on the list, so the list must have
 * the focus. Between fills, signals from the documents and the editor manager remove rows whose
 * document is gone, because the stored pointers do not keep it alive.
 */
#include "openeditorswindow.h"

#include "../idocument.h"
#include "editormanager.h"
#include "editorview.h"
#include "ieditor.h"
#include "openeditorsmodel.h"

#include <utils/qtcassert.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Core {
namespace Internal {

// Whether DocumentRole is set tells the two kinds of row apart; IdRole is set on restored rows
// only.
enum { DocumentRole = Qt::UserRole, ViewRole = Qt::UserRole + 1, IdRole = Qt::UserRole + 2 };

OpenEditorsWindow::OpenEditorsWindow(QWidget *parent)
    : QFrame(parent, Qt::Popup)
    , m_emptyIcon(QLatin1String(":/core/images/empty14.png"))
    , m_editorList(new QTreeWidget(this))
{
    resize(QSize(300, 200));
    m_editorList->setColumnCount(1);
    m_editorList->header()->hide();
    m_editorList->setIndentation(0);
    m_editorList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_editorList->setTextElideMode(Qt::ElideMiddle);
    // The popup takes over the list's frame, so the style has to be copied before the list loses
    // it.
    setFrameStyle(m_editorList->frameStyle());
    m_editorList->setFrameStyle(QFrame::NoFrame);
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_editorList);

    m_editorList->installEventFilter(this);
    connect(m_editorList, &QTreeWidget::itemClicked, this, &OpenEditorsWindow::editorClicked);
    if (EditorManager *em = EditorManager::instance()) {
        connect(
            em, &EditorManager::editorsClosed, this, &OpenEditorsWindow::removeClosedDocumentRows);
    }
}

bool OpenEditorsWindow::eventFilter(QObject *object, QEvent *event)
{
    if (object != m_editorList)
        return QFrame::eventFilter(object, event);
    if (event->type() == QEvent::KeyPress) {
        auto ke = static_cast<QKeyEvent *>(event);
        if (ke->key() == Qt::Key_Escape) {
            setVisible(false);
            return true;
        }
        if (ke->key() == Qt::Key_Return) {
            selectEditor(m_editorList->currentItem());
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease) {
        auto ke = static_cast<QKeyEvent *>(event);
        // The modifier key being released is no longer held, whichever state the event's
        // sender put into it.
        Qt::KeyboardModifiers held = ke->modifiers();
        switch (ke->key()) {
        case Qt::Key_Control:
            held &= ~Qt::ControlModifier;
            break;
        case Qt::Key_Shift:
            held &= ~Qt::ShiftModifier;
            break;
        case Qt::Key_Meta:
            held &= ~Qt::MetaModifier;
            break;
        default:
            break;
        }
        // With Ctrl+Shift held, releasing Shift leaves Control, so the popup stays; releasing
        // Control then leaves nothing and picks the row. Alt has no case above, so its own release
        // is accepted here while the state still names it.
        if (held == Qt::NoModifier
            || (held == Qt::AltModifier && (ke->key() == Qt::Key_Alt || ke->key() == -1))) {
            selectAndHide();
        }
    }
    return QFrame::eventFilter(object, event);
}

void OpenEditorsWindow::setVisible(bool visible)
{
    // The popup has to be shown before it can take the focus, which focusInEvent then hands to the
    // list.
    QFrame::setVisible(visible);
    if (visible)
        setFocus();
}

void OpenEditorsWindow::focusInEvent(QFocusEvent *)
{
    m_editorList->setFocus();
}

void OpenEditorsWindow::selectNextRow()
{
    moveSelection(false);
}

void OpenEditorsWindow::selectPreviousRow()
{
    moveSelection(true);
}

void OpenEditorsWindow::moveSelection(bool up)
{
    const int count = m_editorList->topLevelItemCount();
    QTreeWidgetItem *current = m_editorList->currentItem();
    if (count < 2 || !current)
        return;
    int row = m_editorList->indexOfTopLevelItem(current);
    // Wraps at both ends: with three rows, up from row 0 goes to row 2 and down from row 2 goes to
    // row 0.
    row = up ? (row == 0 ? count - 1 : row - 1) : (row == count - 1 ? 0 : row + 1);
    QTreeWidgetItem *item = m_editorList->topLevelItem(row);
    m_editorList->setCurrentItem(item);
    m_editorList->scrollToItem(item, QAbstractItemView::PositionAtCenter);
}

void OpenEditorsWindow::fillFromHistories(
    EditorView *mainView, EditorView *view, OpenEditorsModel *model)
{
    m_editorList->clear();
    // Kept as a guarded pointer, so that selectEditor can tell whether the raw view pointer in the
    // rows still refers to a living view.
    m_view = view;
    if (!model)
        return;
    // Shared by both passes, so a document gets one row, at its first place. Histories A, B and
    // then B, C give A, B, C.
    QSet<IDocument *> listed;
    if (view)
        addHistoryItems(view, view, model, &listed, true);
    // Rows from the main view's history are still tagged with the given view, so choosing one
    // opens the document there and not in the main view.
    if (mainView && mainView != view)
        addHistoryItems(mainView, view, model, &listed, false);

    for (const OpenEditorsModel::Entry &entry : model->entries()) {
        if (entry.editor)
            continue;
        auto item = new QTreeWidgetItem;
        item->setIcon(0, m_emptyIcon);
        item->setText(0, entry.displayName());
        // More than a hint for the user: selectEditor reads the path to open back from this tool
        // tip.
        item->setToolTip(0, entry.fileName());
        item->setData(0, IdRole, QVariant::fromValue(entry.id()));
        item->setTextAlignment(0, Qt::AlignLeft);
        m_editorList->addTopLevelItem(item);
    }
}

void OpenEditorsWindow::addHistoryItems(EditorView *historyView, EditorView *view,
    OpenEditorsModel *model, QSet<IDocument *> *listed, bool checkTitle)
{
    for (const DocumentLocation &location : historyView->editorHistory()) {
        IDocument *document = location.document.data();
        if (!document || listed->contains(document))
            continue;
        QString title = model->displayNameForDocument(document);
        if (checkTitle) {
            QTC_ASSERT(!title.isEmpty(), continue);
        }
        // Entered only after the title check, so a document skipped there can still be listed by
        // the second pass, which does not check.
        listed->insert(document);
        auto item = new QTreeWidgetItem;
        // A document without a file name never gets the lock, whatever its read-only state.
        if (!document->fileName().isEmpty() && document->isFileReadOnly())
            item->setIcon(0, model->lockedIcon());
        else
            item->setIcon(0, m_emptyIcon);
        if (document->isModified())
            title += tr("*");
        item->setText(0, title);
        item->setToolTip(0, document->fileName());
        item->setData(0, DocumentRole, QVariant::fromValue(document));
        item->setData(0, ViewRole, QVariant::fromValue(view));
        item->setTextAlignment(0, Qt::AlignLeft);
        m_editorList->addTopLevelItem(item);
        // The row leaves with its document, whoever closes it.
        connect(document, &QObject::destroyed, this, &OpenEditorsWindow::removeDocumentRows,
            Qt::UniqueConnection);
        // The first row of a fill starts as the current one; moveSelection does nothing without a
        // current row.
        if (m_editorList->topLevelItemCount() == 1)
            m_editorList->setCurrentItem(item);
    }
}

// Runs while the document is being destroyed, so the pointer is only compared and never followed.
// The unique connection keeps this to one call per document, however often the popup was filled.
void OpenEditorsWindow::removeDocumentRows(const QObject *document)
{
    // Deleting an item shifts the later rows up, so the loop runs from the end: after row 2 goes,
    // the old row 3 has already been checked.
    for (int row = m_editorList->topLevelItemCount() - 1; row >= 0; --row) {
        QTreeWidgetItem *item = m_editorList->topLevelItem(row);
        const QVariant value = item->data(0, DocumentRole);
        if (value.isValid() && static_cast<QObject *>(value.value<IDocument *>()) == document)
            delete item;
    }
}

// A document whose last editor closed is gone for the switcher even while the object lingers.
void OpenEditorsWindow::removeClosedDocumentRows()
{
    EditorManager *em = EditorManager::instance();
    if (!em)
        return;
    for (int row = m_editorList->topLevelItemCount() - 1; row >= 0; --row) {
        QTreeWidgetItem *item = m_editorList->topLevelItem(row);
        const QVariant value = item->data(0, DocumentRole);
        // Restored rows have no document and stay, since having no editor is their normal state.
        if (value.isValid() && em->editorsForDocument(value.value<IDocument *>()).isEmpty())
            delete item;
    }
}

void OpenEditorsWindow::selectEditor(QTreeWidgetItem *item)
{
    if (!item)
        return;
    EditorManager *em = EditorManager::instance();
    if (!em)
        return;
    const QVariant document = item->data(0, DocumentRole);
    if (document.isValid()) {
        EditorView *view = item->data(0, ViewRole).value<EditorView *>();
        // The stored view is used only if it is the one of the last fill and still exists;
        // otherwise the current view takes the document.
        if (!m_view || view != m_view.data())
            view = em->currentEditorView();
        em->activateEditorForDocument(
            view, document.value<IDocument *>(), EditorManager::SwitchToPreferredMode);
        return;
    }
    const QString fileName = item->toolTip(0);
    const Id id = item->data(0, IdRole).value<Id>();
    // A restored entry that fails to open leaves both the model and the list, so it is not offered
    // again.
    if (!EditorManager::openEditor(fileName, id, EditorManager::SwitchToPreferredMode)) {
        em->openedEditorsModel()->removeEditor(fileName);
        delete item;
    }
}

void OpenEditorsWindow::editorClicked(QTreeWidgetItem *item)
{
    selectEditor(item);
    // A click does not hide the popup here, so the focus is taken back for further keys.
    setFocus();
}

void OpenEditorsWindow::selectAndHide()
{
    // Hiding comes first, so that activating the editor has the last word on the focus. With an
    // empty list the current item is null and selectEditor returns.
    setVisible(false);
    selectEditor(m_editorList->currentItem());
}

} // namespace Internal
} // namespace Core
