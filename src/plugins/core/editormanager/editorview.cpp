/*
 * Shows open editors in one view and arranges such views in a binary tree of splits. A leaf of the
 * tree has a view with its editors, and an inner node has a splitter with two child nodes. Tool
 * bar clicks go from the view to the editor manager or to the leaf that holds the view, and the
 * manager calls back to place, remove or activate editors. A view also remembers positions for
 * going back and forward, and the order in which documents were used. The tree can be written to a
 * byte array, which is parsed completely before it is applied.
 */
#include "editorview.h"

#include "../editortoolbar.h"
#include "../findplaceholder.h"
#include "../idocument.h"
#include "../infobardisplay.h"
#include "../minisplitter.h"
#include "editormanager.h"
#include "ieditor.h"
#include "openeditorsmodel.h"

#include <utils/qtcassert.h>

#include <algorithm>

#include <QDataStream>
#include <QDebug>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace Core {
namespace Internal {

// ---------- EditorView

// Whether the widget, or a widget in it, takes the focus by tab.
static bool hasTabStop(QWidget *widget)
{
    // The mask must match in full because the strong and wheel policies contain the tab bit while
    // the click policy does not. A widget with a focus proxy is passed over, since the proxy gets
    // the focus and counts for itself if it lies inside. Visibility is asked relative to the outer
    // widget, so children of an editor that is still hidden are judged as they will appear.
    const auto tabStop = [widget](QWidget *w) {
        return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy()
            && w->isEnabled() && w->isVisibleTo(widget);
    };
    if (tabStop(widget))
        return true;
    const QList<QWidget *> children = widget->findChildren<QWidget *>();
    return std::any_of(children.cbegin(), children.cend(), tabStop);
}

// Builds one column: tool bar, container, find bar place holder, status line and status strip. The
// parking widget is in no layout and stays hidden, so whatever is parented to it is hidden too.
EditorView::EditorView(QWidget *parent)
    : QWidget(parent)
    , m_toolBar(EditorManager::createToolBar(this))
    , m_container(new QStackedWidget(this))
    , m_parking(new QWidget(this))
    , m_infoBarDisplay(new InfoBarDisplay(this))
    , m_statusHLine(new QFrame(this))
    , m_statusWidget(new QFrame(this))
{
    auto tl = new QVBoxLayout(this);
    tl->setSpacing(0);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->addWidget(m_toolBar);
    connect(m_toolBar, &EditorToolBar::goBackClicked, this, &EditorView::goBackInNavigationHistory);
    connect(m_toolBar, &EditorToolBar::goForwardClicked, this,
        &EditorView::goForwardInNavigationHistory);
    connect(m_toolBar, &EditorToolBar::closeClicked, this, &EditorView::closeView);
    connect(m_toolBar, &EditorToolBar::listSelectionActivated, this,
        &EditorView::listSelectionActivated);
    connect(
        m_toolBar, &EditorToolBar::horizontalSplitClicked, this, &EditorView::splitHorizontally);
    connect(m_toolBar, &EditorToolBar::verticalSplitClicked, this, &EditorView::splitVertically);
    connect(m_toolBar, &EditorToolBar::closeSplitClicked, this, &EditorView::closeSplit);

    m_parking->hide();
    // Index 1 is the place right below the tool bar, above the editor.
    m_infoBarDisplay->setTarget(tl, 1);
    tl->addWidget(m_container);
    tl->addWidget(new FindToolBarPlaceHolder(this));

    m_statusHLine->setFrameStyle(QFrame::HLine);
    m_statusHLine->hide();
    tl->addWidget(m_statusHLine);
    m_statusWidget->setFrameStyle(QFrame::NoFrame);
    m_statusWidget->setLineWidth(0);
    m_statusWidget->setAutoFillBackground(true);
    auto hbox = new QHBoxLayout(m_statusWidget);
    hbox->setContentsMargins(1, 0, 1, 1);
    m_statusWidgetLabel = new QLabel;
    m_statusWidgetLabel->setContentsMargins(3, 0, 3, 0);
    hbox->addWidget(m_statusWidgetLabel);
    hbox->addStretch(1);
    m_statusWidgetButton = new QToolButton;
    m_statusWidgetButton->setContentsMargins(0, 0, 0, 0);
    hbox->addWidget(m_statusWidgetButton);
    m_statusWidget->hide();
    tl->addWidget(m_statusWidget);

    updateBackForwardButtons();
}

EditorView::~EditorView() = default;

// Makes the editor the most recently used one of this view. Two maps mirror each other, editor to
// number and number to editor, and must change together. With A at 1 and B at 2, touching A
// removes key 1 and files A under 3, so last() of the ordered map is A.
void EditorView::touchEditor(IEditor *editor)
{
    const auto it = m_editorUse.find(editor);
    if (it != m_editorUse.end()) {
        m_editorsByUse.remove(it.value());
        it.value() = ++m_editorUseCounter;
    } else {
        m_editorUse.insert(editor, ++m_editorUseCounter);
    }
    m_editorsByUse.insert(m_editorUseCounter, editor);
}

// Adding an editor twice has no effect. The first editor becomes current at once; a later one is
// parked hidden, but still gets a use number and so ranks as more recent than those added or shown
// before it.
void EditorView::addEditor(IEditor *editor)
{
    if (m_editorUse.contains(editor))
        return;
    touchEditor(editor);
    QWidget *widget = editor->widget();
    m_widgetEditorMap.insert(widget, editor);
    m_toolBar->addEditor(editor);
    if (m_container->count() == 0) {
        m_container->addWidget(widget);
        setCurrentEditor(editor);
    } else {
        widget->setParent(m_parking);
    }
}

bool EditorView::hasEditor(IEditor *editor) const
{
    return m_editorUse.contains(editor);
}

// Takes the editor out of the view without closing it. Its use number goes first, so that the
// successor picked at the end cannot be the editor that is leaving. With DetachWidget the widget
// loses its parent and no longer dies with this view; otherwise the parent stays as it is.
void EditorView::removeEditor(IEditor *editor, WidgetFate fate)
{
    QTC_ASSERT(editor, return );
    const auto use = m_editorUse.constFind(editor);
    if (use == m_editorUse.constEnd())
        return;
    QWidget *widget = editor->widget();
    const bool wasCurrent = widget == m_container->currentWidget();
    m_editorsByUse.remove(use.value());
    m_editorUse.erase(use);
    if (wasCurrent)
        m_container->removeWidget(widget);
    m_widgetEditorMap.remove(widget);
    if (fate == DetachWidget)
        widget->setParent(nullptr);
    m_toolBar->removeToolbarForEditor(editor);
    // The most recently used of the remaining editors takes over. When none is left, null clears
    // the tool bar status and the info bar.
    if (wasCurrent)
        setCurrentEditor(m_editorsByUse.isEmpty() ? nullptr : m_editorsByUse.last());
}

IEditor *EditorView::currentEditor() const
{
    if (m_container->count() == 0)
        return nullptr;
    return m_widgetEditorMap.value(m_container->currentWidget());
}

// Brings an editor of this view to the front and updates use order, tool bar, history and info
// bar. Null, or an editor that is not in this view, only clears tool bar status and info bar,
// which is expected just when the view is empty; the check reports other cases but does not stop
// them.
void EditorView::setCurrentEditor(IEditor *editor)
{
    if (!editor || !m_editorUse.contains(editor)) {
        m_toolBar->updateEditorStatus(nullptr);
        m_infoBarDisplay->setInfoBar(nullptr);
        QTC_CHECK(m_editorUse.isEmpty());
        return;
    }
    touchEditor(editor);
    // Only the current editor's widget is in the stack; the others wait hidden beside it. A
    // stack of thousands of widgets walks all of them to switch and lay out.
    QWidget *widget = editor->widget();
    QWidget *previous = m_container->currentWidget();
    if (previous != widget) {
        if (m_container->indexOf(widget) == -1)
            m_container->addWidget(widget);
        // When the focus leaves the previous widget for one that has never had it and holds
        // nothing to tab to, the stack would search the window's whole focus chain (every
        // editor's widget) before settling on the widget itself. Telling the widget first that
        // it is to have the focus settles it without the search.
        QWidget *focus = window()->focusWidget();
        if (previous && focus && previous->isAncestorOf(focus) && !widget->focusWidget()
            && !hasTabStop(widget)) {
            widget->setFocus();
        }
        // The new widget is current before the old one leaves, so the stack is not empty in
        // between. Taking a widget out of the stack keeps its parent, hence the explicit move to
        // the parking widget.
        m_container->setCurrentWidget(widget);
        if (previous) {
            m_container->removeWidget(previous);
            previous->setParent(m_parking);
        }
    }
    m_toolBar->setCurrentEditor(editor);
    recordEditorUse(editor);
    m_infoBarDisplay->setInfoBar(editor->document() ? editor->document()->infoBar() : nullptr);
}

int EditorView::editorCount() const
{
    return m_editorUse.size();
}

// Includes the parked editors. The order is that of the widget map and says nothing about recent
// use.
QList<IEditor *> EditorView::editors() const
{
    return m_widgetEditorMap.values();
}

// There is one strip per view, so a new call replaces the text, button and id of the one before.
void EditorView::showEditorStatusBar(const QString &id, const QString &infoText,
    const QString &buttonText, QObject *object, const char *member)
{
    m_statusWidgetId = id;
    m_statusWidgetLabel->setText(infoText);
    m_statusWidgetButton->setText(buttonText);
    m_statusWidgetButton->setToolTip(buttonText);
    // Drops the receivers of earlier calls; without this a click would also run the action of a
    // strip that has been replaced.
    m_statusWidgetButton->disconnect();
    if (object && member)
        connect(m_statusWidgetButton, SIGNAL(clicked()), object, member);
    m_statusWidget->setVisible(true);
    m_statusHLine->setVisible(true);
}

// An id other than the one shown last is ignored, so a caller cannot hide a strip that someone
// else has put up since.
void EditorView::hideEditorStatusBar(const QString &id)
{
    if (id == m_statusWidgetId) {
        m_statusWidget->setVisible(false);
        m_statusHLine->setVisible(false);
    }
}

// Asks whether the strip itself was hidden, not whether it is on screen, so the answer holds even
// while the whole view is invisible.
bool EditorView::isStatusBarShown() const
{
    return !m_statusWidget->isHidden();
}

void EditorView::setCloseSplitEnabled(bool enable)
{
    m_toolBar->setCloseSplitEnabled(enable);
}

void EditorView::setCloseSplitIcon(const QIcon &icon)
{
    m_toolBar->setCloseSplitIcon(icon);
}

// The rectangle is in global coordinates; the painting code of the surrounding node maps it back
// to its own.
QRect EditorView::editorArea() const
{
    const QRect cRect = m_container->rect();
    return QRect(m_container->mapToGlobal(cRect.topLeft()), cRect.size());
}

// Inserts the current place before the entry at the history position and moves the position past
// it. With 5 entries and position 2, the new entry gets index 2 and the position becomes 3. An
// editor that is given but is not current here is ignored, as is one without a document.
void EditorView::addCurrentPositionToNavigationHistory(IEditor *editor, const QByteArray &saveState)
{
    IEditor *current = currentEditor();
    if (editor && editor != current)
        return;
    if (!current || !current->document())
        return;
    IDocument *document = current->document();
    // Only a null state means that the editor is asked; an empty state that is not null is stored
    // as given.
    const QByteArray state = saveState.isNull() ? current->saveState() : saveState;
    DocumentLocation location;
    location.document = document;
    location.fileName = document->fileName();
    location.id = current->id();
    location.state = QVariant(state);
    m_currentNavigationHistoryPosition
        = qMin(m_currentNavigationHistoryPosition, m_navigationHistory.size());
    m_navigationHistory.insert(m_currentNavigationHistoryPosition, location);
    ++m_currentNavigationHistoryPosition;
    // Keeps at most 29 entries by trimming the end farther from the position. At position 30 of 30
    // the first entry goes and the position drops to 29, so it still marks the same place; at
    // position 10 the last entry goes and the position is unaffected.
    while (m_navigationHistory.size() >= 30) {
        if (m_currentNavigationHistoryPosition > 15) {
            m_navigationHistory.removeFirst();
            --m_currentNavigationHistoryPosition;
        } else {
            m_navigationHistory.removeLast();
        }
    }
    updateBackForwardButtons();
}

// Keeps the entry at the position itself: with 5 entries and position 2, entries 0 to 2 remain.
void EditorView::cutForwardNavigationHistory()
{
    while (m_currentNavigationHistoryPosition < m_navigationHistory.size() - 1)
        m_navigationHistory.removeLast();
}

// Writes the current place into the history before a step back or forward, so that the opposite
// step can return to it. A position past the end gets a new entry: with 3 entries and position 3
// the list grows to 4 and the position stays 3. Otherwise the entry at the position is
// overwritten.
void EditorView::storeCurrentPositionInHistory()
{
    IEditor *editor = currentEditor();
    if (!editor || !editor->document())
        return;
    if (m_currentNavigationHistoryPosition >= m_navigationHistory.size()) {
        m_navigationHistory.append(DocumentLocation());
        m_currentNavigationHistoryPosition = m_navigationHistory.size() - 1;
    }
    DocumentLocation &location = m_navigationHistory[m_currentNavigationHistoryPosition];
    location.document = editor->document();
    location.fileName = editor->document()->fileName();
    location.id = editor->id();
    location.state = QVariant(editor->saveState());
}

bool EditorView::canGoBack() const
{
    return m_currentNavigationHistoryPosition > 0;
}

// With an empty history the right side is -1, so the answer is false.
bool EditorView::canGoForward() const
{
    return m_currentNavigationHistoryPosition < m_navigationHistory.size() - 1;
}

void EditorView::updateBackForwardButtons()
{
    m_toolBar->setCanGoBack(canGoBack());
    m_toolBar->setCanGoForward(canGoForward());
}

// The use counter has to come along with the entries: new records must get numbers above the
// copied ones, or the comparison with the latest use would mix them up. The editors of the two
// views are not touched.
void EditorView::copyHistoriesFrom(EditorView *other)
{
    if (!other)
        return;
    m_currentNavigationHistoryPosition = other->m_currentNavigationHistoryPosition;
    m_navigationHistory = other->m_navigationHistory;
    m_editorHistory = other->m_editorHistory;
    m_latestUse = other->m_latestUse;
    m_historyCounter = other->m_historyCounter;
    updateBackForwardButtons();
}

// Puts the document at the front of the use history. Older entries of the same document stay in
// the list and are recognised as outdated because their number differs from the latest one; this
// makes a switch cheap, and the list is cleaned only now and then.
void EditorView::recordEditorUse(IEditor *editor)
{
    if (!editor || !editor->document())
        return;
    IDocument *document = editor->document();
    DocumentLocation location;
    location.document = document;
    location.fileName = document->fileName();
    location.id = editor->id();
    location.state = QVariant(editor->saveState());
    location.use = ++m_historyCounter;
    m_latestUse.insert(document, location.use);
    m_editorHistory.prepend(location);
    // With 3 documents known, the list may reach 22 entries; the 23rd starts the clean-up, which
    // leaves at most 3.
    if (m_editorHistory.size() <= 2 * m_latestUse.size() + 16)
        return;
    // Drop the superseded and orphaned entries, and the documents that are gone.
    QList<DocumentLocation> kept;
    QHash<IDocument *, quint64> latest;
    for (const DocumentLocation &l : qAsConst(m_editorHistory)) {
        IDocument *d = l.document.data();
        // The number is compared as well as the pointer, because a new document may get the
        // address of a deleted one.
        if (d && m_latestUse.value(d) == l.use) {
            kept.append(l);
            latest.insert(d, l.use);
        }
    }
    m_editorHistory = kept;
    m_latestUse = latest;
}

// Newest first, with one entry for each document that still exists.
QList<DocumentLocation> EditorView::editorHistory() const
{
    QList<DocumentLocation> result;
    for (const DocumentLocation &l : m_editorHistory) {
        IDocument *d = l.document.data();
        if (d && m_latestUse.value(d) == l.use)
            result.append(l);
    }
    return result;
}

// Steps back to the nearest entry that can be shown and restores its editor state. Entries whose
// document is gone are opened again by file name; one that fails is removed and the search goes
// on. From position 3, if entry 2 fails, entry 1 is tried next.
void EditorView::goBackInNavigationHistory()
{
    EditorManager *em = EditorManager::instance();
    storeCurrentPositionInHistory();
    IEditor *editor = nullptr;
    DocumentLocation location;
    while (m_currentNavigationHistoryPosition > 0) {
        --m_currentNavigationHistoryPosition;
        location = m_navigationHistory.at(m_currentNavigationHistoryPosition);
        // Without NoHistoryEntry, moving through the history would itself ask for new entries in
        // it.
        const EditorManager::OpenEditorFlags flags
            = EditorManager::NoHistoryEntry | EditorManager::SwitchToPreferredMode;
        if (location.document) {
            editor = em->activateEditorForDocument(this, location.document, flags);
            break;
        }
        editor = em->openEditor(this, location.fileName, location.id, flags);
        if (editor)
            break;
        m_navigationHistory.removeAt(m_currentNavigationHistoryPosition);
    }
    if (editor)
        editor->restoreState(location.state.toByteArray());
    updateBackForwardButtons();
}

// Moves exactly one entry. Unlike the way back, an entry that cannot be opened stays in the list
// and the position stays on it.
void EditorView::goForwardInNavigationHistory()
{
    EditorManager *em = EditorManager::instance();
    storeCurrentPositionInHistory();
    if (m_currentNavigationHistoryPosition >= m_navigationHistory.size() - 1)
        return;
    ++m_currentNavigationHistoryPosition;
    const DocumentLocation location = m_navigationHistory.at(m_currentNavigationHistoryPosition);
    IEditor *editor = nullptr;
    if (location.document) {
        editor = em->activateEditorForDocument(this, location.document,
            EditorManager::NoHistoryEntry | EditorManager::SwitchToPreferredMode);
    } else {
        editor
            = em->openEditor(this, location.fileName, location.id, EditorManager::NoHistoryEntry);
    }
    if (!editor)
        qDebug() << Q_FUNC_INFO << "can't open file" << location.fileName;
    else
        editor->restoreState(location.state.toByteArray());
    updateBackForwardButtons();
}

// Closes the current editor, not the view; closeSplit() is the one that gives up the view.
void EditorView::closeView()
{
    if (IEditor *editor = currentEditor())
        EditorManager::instance()->closeEditor(editor);
}

void EditorView::listSelectionActivated(int index)
{
    EditorManager *em = EditorManager::instance();
    em->activateEditorForIndex(
        this, em->openedEditorsModel()->index(index, 0), EditorManager::SwitchToPreferredMode);
}

// Named after the dividing line: a horizontal divider puts the halves one above the other, which
// for a splitter is Qt::Vertical. If the leaf is not the root, split() deletes this view, so only
// the local manager pointer is used afterwards.
void EditorView::splitHorizontally()
{
    EditorManager *em = EditorManager::instance();
    if (SplitterOrView *leaf = em->topSplitterOrView()->leafOwning(this))
        leaf->split(Qt::Vertical);
    em->updateActions();
}

void EditorView::splitVertically()
{
    EditorManager *em = EditorManager::instance();
    if (SplitterOrView *leaf = em->topSplitterOrView()->leafOwning(this))
        leaf->split(Qt::Horizontal);
    em->updateActions();
}

// The view is given up by the first call, so no member is used after it.
void EditorView::closeSplit()
{
    EditorManager *em = EditorManager::instance();
    em->closeView(this);
    em->updateActions();
}

// ---------- SplitterOrView

SplitterOrView::SplitterOrView(OpenEditorsModel *model)
{
    Q_UNUSED(model)
    m_isRoot = true;
    // The root keeps its view for its whole life, even while it is split. For the other nodes a
    // split deletes the view, so there a null view marks an inner node; for the root only the
    // splitter tells.
    m_layout = new QStackedLayout(this);
    m_view = new EditorView;
    m_layout->addWidget(m_view);
}

// Makes a node that is not the root. A null editor gives an empty view.
SplitterOrView::SplitterOrView(IEditor *editor)
{
    m_layout = new QStackedLayout(this);
    m_view = new EditorView;
    if (editor)
        m_view->addEditor(editor);
    m_layout->addWidget(m_view);
}

// Deleting the splitter deletes the child nodes in it, and with them the rest of the subtree.
SplitterOrView::~SplitterOrView()
{
    delete m_layout;
    m_layout = nullptr;
    delete m_view;
    m_view = nullptr;
    delete m_splitter;
    m_splitter = nullptr;
}

// A splitter asks each child for both its size hint and its minimum size hint, and ours are one
// and the same, so without remembering them a tree of depth d would be asked 2^d times: a few
// dozen nested splits would freeze the window. The answers are kept for one outermost question.
static int s_sizeHintDepth = 0;
// The keys are plain pointers, so an entry must not outlive the question it was made for: a node
// may be deleted and its address used again. Clearing at depth 0 sees to that.
static QHash<const SplitterOrView *, QSize> s_sizeHints;

QSize SplitterOrView::minimumSizeHint() const
{
    if (!m_splitter)
        return QSize(64, 64);
    if (s_sizeHintDepth == 0)
        s_sizeHints.clear();
    const auto known = s_sizeHints.constFind(this);
    if (known != s_sizeHints.constEnd())
        return known.value();
    ++s_sizeHintDepth;
    const QSize hint = m_splitter->minimumSizeHint();
    --s_sizeHintDepth;
    s_sizeHints.insert(this, hint);
    return hint;
}

void SplitterOrView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    EditorManager::instance()->setCurrentView(this);
}

// Marks the current view with a rounded shade, and only when it is an empty leaf; with an editor
// in it there is nothing to paint here.
void SplitterOrView::paintEvent(QPaintEvent *)
{
    EditorManager *em = EditorManager::instance();
    if (!em || em->currentSplitterOrView() != this)
        return;
    if (!m_view || m_view->editorCount() > 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    // A factor of 107 divides the brightness by 1.07, so a value of 214 becomes 200.
    const QColor shadeBrush = palette().color(QPalette::Window).darker(107);
    painter.setBrush(shadeBrush);
    const int r = 6;
    const QRect area = m_view->editorArea();
    const QRect rect(mapFromGlobal(area.topLeft()), area.size());
    painter.drawRoundedRect(rect.adjusted(3, 3, -3, -3), r, r, Qt::AbsoluteSize);
}

// Depth first, so the result is the leftmost or topmost leaf. A split root is not taken for a
// leaf, although it still has a view.
SplitterOrView *SplitterOrView::firstLeaf()
{
    if (!m_splitter)
        return this;
    for (int i = 0; i < m_splitter->count(); ++i) {
        if (auto child = qobject_cast<SplitterOrView *>(m_splitter->widget(i))) {
            if (SplitterOrView *leaf = child->firstLeaf())
                return leaf;
        }
    }
    return nullptr;
}

SplitterOrView *SplitterOrView::firstEmptyLeaf()
{
    if (m_splitter) {
        for (int i = 0; i < m_splitter->count(); ++i) {
            if (auto child = qobject_cast<SplitterOrView *>(m_splitter->widget(i))) {
                if (SplitterOrView *leaf = child->firstEmptyLeaf())
                    return leaf;
            }
        }
        return nullptr;
    }
    return m_view && m_view->editorCount() == 0 ? this : nullptr;
}

// Finds the node whose view holds the editor, be it in front or parked. A null editor gives the
// node the search started at.
SplitterOrView *SplitterOrView::leafShowing(IEditor *editor)
{
    if (!editor || (m_view && m_view->hasEditor(editor)))
        return this;
    if (m_splitter) {
        for (int i = 0; i < m_splitter->count(); ++i) {
            if (auto child = qobject_cast<SplitterOrView *>(m_splitter->widget(i))) {
                if (SplitterOrView *result = child->leafShowing(editor))
                    return result;
            }
        }
    }
    return nullptr;
}

SplitterOrView *SplitterOrView::leafOwning(EditorView *view)
{
    if (m_view == view)
        return this;
    if (m_splitter) {
        for (int i = 0; i < m_splitter->count(); ++i) {
            if (auto child = qobject_cast<SplitterOrView *>(m_splitter->widget(i))) {
                if (SplitterOrView *result = child->leafOwning(view))
                    return result;
            }
        }
    }
    return nullptr;
}

// Returns the inner node that has the editor's leaf as a direct child, or null when the editor
// sits in an unsplit root or nowhere below.
SplitterOrView *SplitterOrView::splitNodeShowing(IEditor *editor)
{
    if (!m_splitter)
        return nullptr;
    for (int i = 0; i < m_splitter->count(); ++i) {
        if (auto child = qobject_cast<SplitterOrView *>(m_splitter->widget(i))) {
            if (child->view() && child->view()->hasEditor(editor))
                return this;
            if (SplitterOrView *result = child->splitNodeShowing(editor))
                return result;
        }
    }
    return nullptr;
}

// Null for the root, which has no parent split, and for a node that is not in this tree.
SplitterOrView *SplitterOrView::parentSplitNode(SplitterOrView *node)
{
    if (!m_splitter)
        return nullptr;
    for (int i = 0; i < m_splitter->count(); ++i) {
        if (auto child = qobject_cast<SplitterOrView *>(m_splitter->widget(i))) {
            if (child == node)
                return this;
            if (SplitterOrView *result = child->parentSplitNode(node))
                return result;
        }
    }
    return nullptr;
}

// Walks the tree in order. The flag is shared by the whole recursion: it turns true at the given
// node, and the next node with a view that is visited after that is the result.
SplitterOrView *SplitterOrView::findNextLeaf(SplitterOrView *node, bool *found)
{
    if (*found && m_view)
        return this;
    if (this == node) {
        *found = true;
        return nullptr;
    }
    if (m_splitter) {
        for (int i = 0; i < m_splitter->count(); ++i) {
            if (auto child = qobject_cast<SplitterOrView *>(m_splitter->widget(i))) {
                if (SplitterOrView *result = child->findNextLeaf(node, found))
                    return result;
            }
        }
    }
    return nullptr;
}

// Does not wrap around: after the last leaf the result is null.
SplitterOrView *SplitterOrView::nextLeaf(SplitterOrView *node)
{
    bool found = false;
    return findNextLeaf(node, &found);
}

static void setCloseSplitIconByPosition(EditorView *view, Qt::Orientation orientation, int index)
{
    const char *image;
    if (orientation == Qt::Horizontal)
        image = index == 0 ? ":/core/images/splitbutton_closeleft.png"
                           : ":/core/images/splitbutton_closeright.png";
    else
        image = index == 0 ? ":/core/images/splitbutton_closetop.png"
                           : ":/core/images/splitbutton_closebottom.png";
    view->setCloseSplitIcon(QIcon(QLatin1String(image)));
}

// Turns this leaf into an inner node with two leaves. The current editor moves to the target half
// and a duplicate, if the editor allows one, goes to the other; the target half ends up active.
// The node must have a view and no splitter yet.
void SplitterOrView::split(Qt::Orientation orientation)
{
    QTC_ASSERT(m_view && !m_splitter, return );
    EditorManager *em = EditorManager::instance();
    m_splitter = new MiniSplitter(this);
    m_splitter->setOrientation(orientation);
    m_layout->addWidget(m_splitter);

    // Read before the editors are taken out, since removing the current one makes another one
    // current.
    IEditor *editor = m_view->currentEditor();
    SplitterOrView *target;
    SplitterOrView *other;
    if (editor) {
        // The parked editors leave the view too but go into neither half; they are not closed
        // here.
        const QList<IEditor *> editors = m_view->editors();
        for (IEditor *e : editors)
            m_view->removeEditor(e);
        target = new SplitterOrView(editor);
        m_splitter->addWidget(target);
        IEditor *duplicate = editor->canDuplicate() ? em->duplicateEditor(editor) : nullptr;
        other = new SplitterOrView(duplicate);
        m_splitter->addWidget(other);
    } else {
        // Without an editor the order is reversed: the target, which becomes the current view, is
        // the second half, right or bottom.
        other = new SplitterOrView;
        m_splitter->addWidget(other);
        target = new SplitterOrView;
        m_splitter->addWidget(target);
    }
    m_layout->setCurrentWidget(m_splitter);

    // The copy replaces what the new views recorded when their editor was added. Setting the
    // current editor again puts it back on top of the copied use history.
    for (SplitterOrView *child : { target, other }) {
        child->view()->copyHistoriesFrom(m_view);
        child->view()->setCurrentEditor(child->view()->currentEditor());
    }
    for (int i = 0; i < 2; ++i) {
        auto child = static_cast<SplitterOrView *>(m_splitter->widget(i));
        setCloseSplitIconByPosition(child->view(), orientation, i);
    }

    // Comes after the histories were copied, as the old view is their source. The root keeps its
    // view so that it has one when the splits are gone.
    if (!m_isRoot) {
        em->emptyView(m_view);
        delete m_view;
        m_view = nullptr;
    }

    if (editor)
        em->activateEditor(target->view(), editor);
    else
        em->setCurrentView(target);
}

void SplitterOrView::unsplitAllHelper()
{
    if (!m_isRoot && m_view)
        EditorManager::instance()->emptyView(m_view);
    if (m_splitter) {
        for (int i = 0; i < m_splitter->count(); ++i) {
            if (auto child = qobject_cast<SplitterOrView *>(m_splitter->widget(i)))
                child->unsplitAllHelper();
        }
    }
}

// Removes all splits below this node at once. The views underneath are passed to emptyView()
// before the splitter is deleted, because that deletes them too. The view shown afterwards is the
// one the root has kept.
void SplitterOrView::collapseAll()
{
    if (!m_splitter)
        return;
    m_splitter->hide();
    m_layout->removeWidget(m_splitter);
    unsplitAllHelper();
    delete m_splitter;
    m_splitter = nullptr;
    if (m_view)
        m_layout->setCurrentWidget(m_view);
}

// Merges the remaining child into this node once its sibling is gone, so the splitter must be down
// to one child; the assertion reports a different count but does not stop the method.
void SplitterOrView::collapse()
{
    if (!m_splitter)
        return;
    EditorManager *em = EditorManager::instance();
    QSplitter *oldSplitter = m_splitter;
    m_splitter = nullptr;
    QTC_ASSERT(oldSplitter->count() == 1, );
    auto child = qobject_cast<SplitterOrView *>(oldSplitter->widget(0));
    // A split child hands over its whole splitter, so one level of the tree disappears.
    // Orientation and order in that splitter do not change, so the close icons of its children
    // still fit.
    if (child && child->isSplitter()) {
        m_splitter = child->releaseSplitter();
        m_layout->addWidget(m_splitter);
        m_layout->setCurrentWidget(m_splitter);
    } else if (child) {
        EditorView *childView = child->view();
        if (m_view) {
            // The histories are copied before the editor is added: adding records a use, which a
            // later copy would overwrite.
            m_view->copyHistoriesFrom(childView);
            if (IEditor *e = childView->currentEditor()) {
                childView->removeEditor(e);
                m_view->addEditor(e);
                m_view->setCurrentEditor(e);
            }
            em->emptyView(childView);
        } else {
            // A node other than the root lost its view when it was split, so it takes over the
            // child's view with everything in it. The close icon then has to match this node's
            // place in the outer splitter, not the child's former one.
            m_view = child->releaseView();
            m_layout->addWidget(m_view);
            if (auto parentSplitter = qobject_cast<QSplitter *>(parentWidget())) {
                setCloseSplitIconByPosition(
                    m_view, parentSplitter->orientation(), parentSplitter->indexOf(this));
            }
        }
        m_layout->setCurrentWidget(m_view);
    }
    // Only now, when the contents have a new parent; what is still inside is deleted along.
    delete oldSplitter;
    em->setCurrentView(firstLeaf());
}

// Gives up the splitter without deleting it. The caller has to give it a new parent, since until
// then it is still a child of this node.
QSplitter *SplitterOrView::releaseSplitter()
{
    QSplitter *splitter = m_splitter;
    if (m_splitter) {
        m_layout->removeWidget(m_splitter);
        m_splitter = nullptr;
    }
    return splitter;
}

EditorView *SplitterOrView::releaseView()
{
    EditorView *view = m_view;
    if (m_view) {
        m_layout->removeWidget(m_view);
        m_view = nullptr;
    }
    return view;
}

// Writes a splitter as its mode, orientation, sizes and the states of both children, and a leaf as
// its mode, file name, id and editor state. Child states are nested byte arrays, so each can be
// parsed on its own. The order must match readLayoutNode().
QByteArray SplitterOrView::saveState() const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    if (m_splitter) {
        stream << QByteArray("splitter") << qint32(m_splitter->orientation())
               << m_splitter->saveState()
               << static_cast<SplitterOrView *>(m_splitter->widget(0))->saveState()
               << static_cast<SplitterOrView *>(m_splitter->widget(1))->saveState();
        return bytes;
    }
    IEditor *e = m_view ? m_view->currentEditor() : nullptr;
    const auto savable = [](IEditor *editor) {
        return editor && !editor->isTransient() && editor->document()
            && !editor->document()->fileName().isEmpty();
    };
    // If the editor in front cannot be reopened from a file, another editor of the same view is
    // saved in its place, the first suitable one in map order. If there is none, the leaf is saved
    // as empty.
    if (!savable(e)) {
        IEditor *replacement = nullptr;
        if (m_view) {
            for (IEditor *other : m_view->editors()) {
                if (other != e && savable(other)) {
                    replacement = other;
                    break;
                }
            }
        }
        e = replacement;
    }
    if (!e) {
        stream << QByteArray("empty");
    } else {
        stream << (e == EditorManager::currentEditor() ? QByteArray("currenteditor")
                                                       : QByteArray("editor"))
               << e->document()->fileName() << e->id().toString() << e->saveState();
    }
    return bytes;
}

namespace {

const int maxSplitDepth = 32;
// Each view costs a tool bar and a few widgets, and laying them out grows with their number;
// a few hundred is far beyond anything a screen shows.
const int maxLayoutViews = 256;

// Parses one record and its children into the node without touching any widget. The view count is
// shared by the whole recursion and counts leaves, empty ones included: 256 pass, the 257th makes
// the whole layout fail. On failure the node may be half filled.
bool readLayoutNode(const QByteArray &state, SplitLayout *node, int depth, int *views)
{
    // A leaf that holds nothing may come as an empty record.
    if (state.isEmpty()) {
        node->kind = SplitLayout::Empty;
        return ++*views <= maxLayoutViews;
    }
    QDataStream stream(state);
    QByteArray mode;
    stream >> mode;
    if (stream.status() != QDataStream::Ok)
        return false;
    if (mode == "splitter") {
        qint32 orientation = 0;
        QByteArray first;
        QByteArray second;
        stream >> orientation >> node->splitterState >> first >> second;
        // The root has depth 0, so splitters are accepted at depths 0 to 31 and leaves down to 32.
        // The orientation is checked before it is cast to the enum.
        if (stream.status() != QDataStream::Ok || depth >= maxSplitDepth
            || (orientation != Qt::Horizontal && orientation != Qt::Vertical)) {
            return false;
        }
        node->kind = SplitLayout::Splitter;
        node->orientation = Qt::Orientation(orientation);
        node->children.resize(2);
        return readLayoutNode(first, &node->children[0], depth + 1, views)
            && readLayoutNode(second, &node->children[1], depth + 1, views);
    }
    if (++*views > maxLayoutViews)
        return false;
    if (mode == "editor" || mode == "currenteditor") {
        stream >> node->fileName >> node->id >> node->editorState;
        if (stream.status() != QDataStream::Ok)
            return false;
        node->kind = SplitLayout::Editor;
        node->isCurrent = mode == "currenteditor";
        return true;
    }
    // An unknown mode makes the whole layout fail instead of passing as an empty leaf.
    node->kind = SplitLayout::Empty;
    return mode == "empty";
}

} // namespace

// Parses into a local first, so the caller's layout is unchanged when the result is false.
bool SplitterOrView::readLayout(const QByteArray &state, SplitLayout *layout)
{
    SplitLayout read;
    int views = 0;
    if (!readLayoutNode(state, &read, 0, &views))
        return false;
    *layout = std::move(read);
    return true;
}

// A state that cannot be parsed leaves the tree as it is, without a message.
void SplitterOrView::restoreState(const QByteArray &state)
{
    SplitLayout layout;
    if (readLayout(state, &layout))
        restoreLayout(layout);
}

// Applies a parsed layout to this node, which must still be a leaf with a view. An inner node is
// split first, which creates the two children that the recursion then fills; readLayout()
// guarantees two child layouts for it.
void SplitterOrView::restoreLayout(const SplitLayout &layout)
{
    EditorManager *em = EditorManager::instance();
    if (layout.kind == SplitLayout::Splitter) {
        split(layout.orientation);
        m_splitter->restoreState(layout.splitterState);
        static_cast<SplitterOrView *>(m_splitter->widget(0))->restoreLayout(layout.children[0]);
        static_cast<SplitterOrView *>(m_splitter->widget(1))->restoreLayout(layout.children[1]);
        return;
    }
    // A file that no longer exists leaves its view as it is, while the shape of the splits is
    // kept.
    if (layout.kind != SplitLayout::Editor || !QFile::exists(layout.fileName))
        return;
    IEditor *e = em->openEditor(view(), layout.fileName, Id(layout.id),
        EditorManager::DoNotActivate | EditorManager::NoHistoryEntry);
    if (!e) {
        // When the file is there but does not open, the view gets the model's first restored
        // editor instead, if there is one.
        const QModelIndex idx = em->openedEditorsModel()->firstRestoredEditor();
        if (idx.isValid()) {
            em->activateEditorForIndex(
                view(), idx, EditorManager::DoNotActivate | EditorManager::NoHistoryEntry);
        }
        return;
    }
    // The saved state belongs to this file's editor, so it is applied only here and not to the
    // replacement above.
    e->restoreState(layout.editorState);
    if (layout.isCurrent)
        em->setCurrentEditor(e);
}

} // namespace Internal
} // namespace Core
