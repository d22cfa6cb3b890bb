/*
 * Builds the tool bar of an editor view and keeps its buttons, document list and centre area in
 * step with an editor. The constructor creates and wires the parts: navigation and split clicks
 * leave as signals for the owner, while making a file writable and the list's context menu go to
 * EditorManager from here. State comes in through addEditor(), setCurrentEditor() and the setters,
 * and updateEditorStatus() carries an editor's state to the widgets. The editors' own tool bars
 * share one centre layout, in which updateToolBar() swaps the visible one. A standalone bar leaves
 * those tool bars out and switches editors itself, so setToolbarCreationFlags() has to come before
 * the first addEditor().
 */
#include "editortoolbar.h"

#include "actionmanager/actionmanager.h"
#include "actionmanager/command.h"
#include "editormanager/editormanager.h"
#include "editormanager/ieditor.h"
#include "editormanager/openeditorsmodel.h"
#include "idocument.h"

#include <utils/qtcassert.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

namespace Core {

// Plain pointers into the Qt object tree: the widgets and actions are freed by their QObject
// parents, so deleting this struct frees none of them.
class EditorToolBarPrivate
{
public:
    // Null when there was no EditorManager at construction; the methods that use it test for that
    // first.
    OpenEditorsModel *m_documentsModel = nullptr;
    QComboBox *m_documentList = nullptr;
    QToolButton *m_closeButton = nullptr;
    QToolButton *m_lockButton = nullptr;
    QAction *m_backAction = nullptr;
    QAction *m_forwardAction = nullptr;
    QToolButton *m_backButton = nullptr;
    QToolButton *m_forwardButton = nullptr;
    QToolButton *m_splitButton = nullptr;
    QAction *m_splitAction = nullptr;
    QAction *m_splitSideBySideAction = nullptr;
    QToolButton *m_closeSplitButton = nullptr;
    // The centre widget now on show: a hosted editor tool bar or m_emptyCenterToolBar. It is not
    // null once the constructor has run, so updateToolBar() can hide it without a test.
    QWidget *m_activeCenterToolBar = nullptr;
    QWidget *m_centerArea = nullptr;
    // Placeholder that fills the centre when the current editor has no tool bar of its own.
    QWidget *m_emptyCenterToolBar = nullptr;
    QHBoxLayout *m_centerLayout = nullptr;
    // Set by setToolbarCreationFlags(); decides whether editor tool bars are hosted and whether
    // closeEditor() closes the editor itself.
    bool m_standalone = false;
};

EditorToolBar::EditorToolBar(QWidget *parent)
    : Utils::StyledBar(parent)
    , d(new EditorToolBarPrivate)
{
    EditorManager *em = EditorManager::instance();
    d->m_documentsModel = em ? em->openedEditorsModel() : nullptr;
    // The actions belong to the parent widget if there is one, not to the bar, so deleting the bar
    // alone does not delete them.
    QWidget *actionParent = parent ? parent : this;

    d->m_backAction = new QAction(
        QIcon(QLatin1String(":/core/images/prev.png")), EditorManager::tr("Go Back"), actionParent);
    d->m_forwardAction = new QAction(QIcon(QLatin1String(":/core/images/next.png")),
        EditorManager::tr("Go Forward"), actionParent);
    d->m_backButton = new QToolButton(this);
    // As default action it passes its enabled state, icon and tool tip on to the button, which is
    // why later code changes the action and leaves the button alone. Visibility is not passed on;
    // see setNavigationVisible().
    d->m_backButton->setDefaultAction(d->m_backAction);
    d->m_forwardButton = new QToolButton(this);
    d->m_forwardButton->setDefaultAction(d->m_forwardAction);

    // Parts created without a parent, like this one, become children of the bar when they are
    // added to its layout further down.
    d->m_lockButton = new QToolButton;
    d->m_lockButton->setAutoRaise(true);
    d->m_lockButton->setEnabled(false);

    d->m_documentList = new QComboBox(this);
    d->m_documentList->setProperty("hideicon", true);
    d->m_documentList->setProperty("notelideasterisk", true);
    d->m_documentList->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    d->m_documentList->setMinimumContentsLength(20);
    // The width comes from the minimum of 20 characters plus the icon, not from the entries, so a
    // long file name does not widen the bar.
    d->m_documentList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    d->m_documentList->setMaxVisibleItems(40);
    d->m_documentList->setContextMenuPolicy(Qt::CustomContextMenu);
    if (d->m_documentsModel)
        d->m_documentList->setModel(d->m_documentsModel);

    d->m_centerArea = new QWidget;
    d->m_centerLayout = new QHBoxLayout(d->m_centerArea);
    d->m_centerLayout->setContentsMargins(0, 0, 0, 0);
    d->m_centerLayout->setSpacing(0);
    d->m_emptyCenterToolBar = new QWidget(this);
    d->m_centerArea->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    d->m_emptyCenterToolBar->setSizePolicy(
        QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    d->m_centerLayout->addWidget(d->m_emptyCenterToolBar);
    d->m_activeCenterToolBar = d->m_emptyCenterToolBar;

    d->m_splitAction = new QAction(QIcon(QLatin1String(":/core/images/splitbutton_horizontal.png")),
        EditorManager::tr("Split"), actionParent);
    d->m_splitSideBySideAction
        = new QAction(QIcon(QLatin1String(":/core/images/splitbutton_vertical.png")),
            EditorManager::tr("Split Side by Side"), actionParent);
    d->m_splitButton = new QToolButton;
    d->m_splitButton->setAutoRaise(true);
    d->m_splitButton->setIcon(QIcon(QLatin1String(":/core/images/splitbutton_horizontal.png")));
    d->m_splitButton->setToolTip(tr("Split"));
    // A press opens the menu at once. The button has no action of its own; the two menu entries
    // carry the split actions connected below.
    d->m_splitButton->setPopupMode(QToolButton::InstantPopup);
    d->m_splitButton->setProperty("noArrow", true);
    auto splitMenu = new QMenu(d->m_splitButton);
    splitMenu->addAction(d->m_splitAction);
    splitMenu->addAction(d->m_splitSideBySideAction);
    d->m_splitButton->setMenu(splitMenu);

    d->m_closeSplitButton = new QToolButton;
    d->m_closeSplitButton->setAutoRaise(true);
    d->m_closeSplitButton->setIcon(
        QIcon(QLatin1String(":/core/images/splitbutton_closebottom.png")));
    // Hidden explicitly, so showing the bar does not bring it up; setCloseSplitEnabled(true) does.
    d->m_closeSplitButton->setVisible(false);

    d->m_closeButton = new QToolButton;
    d->m_closeButton->setAutoRaise(true);
    d->m_closeButton->setIcon(QIcon(QLatin1String(":/core/images/button_close.png")));
    d->m_closeButton->setEnabled(false);

    // Names for style sheets and for tests that look the parts up.
    d->m_backButton->setObjectName(QLatin1String("backButton"));
    d->m_forwardButton->setObjectName(QLatin1String("forwardButton"));
    d->m_lockButton->setObjectName(QLatin1String("lockButton"));
    d->m_documentList->setObjectName(QLatin1String("documentList"));
    d->m_centerArea->setObjectName(QLatin1String("centerArea"));
    d->m_splitButton->setObjectName(QLatin1String("splitButton"));
    d->m_closeSplitButton->setObjectName(QLatin1String("closeSplitButton"));
    d->m_closeButton->setObjectName(QLatin1String("closeButton"));

    auto layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(d->m_backButton);
    layout->addWidget(d->m_forwardButton);
    layout->addWidget(d->m_lockButton);
    layout->addWidget(d->m_documentList);
    // The only part with a stretch factor, so spare width goes to the centre and the buttons keep
    // their size.
    layout->addWidget(d->m_centerArea, 1);
    layout->addWidget(d->m_splitButton);
    layout->addWidget(d->m_closeSplitButton);
    layout->addWidget(d->m_closeButton);

    connect(d->m_backAction, &QAction::triggered, this, &EditorToolBar::goBackClicked);
    connect(d->m_forwardAction, &QAction::triggered, this, &EditorToolBar::goForwardClicked);
    // activated() fires on a choice by the user, not on setCurrentIndex(). The code can therefore
    // move the selection without switching editors in return.
    connect(d->m_documentList, QOverload<int>::of(&QComboBox::activated), this,
        &EditorToolBar::listSelectionActivated);
    connect(d->m_documentList, &QWidget::customContextMenuRequested, this,
        &EditorToolBar::listContextMenu);
    connect(d->m_lockButton, &QAbstractButton::clicked, this, &EditorToolBar::makeEditorWritable);
    // Closing and splitting are queued, so they run from the event loop after the button or menu
    // has finished handling the click. With direct calls, a receiver that deletes this bar would
    // pull the widget away in the middle of its own event.
    connect(d->m_closeButton, &QAbstractButton::clicked, this, &EditorToolBar::closeEditor,
        Qt::QueuedConnection);
    connect(d->m_splitAction, &QAction::triggered, this, &EditorToolBar::horizontalSplitClicked,
        Qt::QueuedConnection);
    connect(d->m_splitSideBySideAction, &QAction::triggered, this,
        &EditorToolBar::verticalSplitClicked, Qt::QueuedConnection);
    connect(d->m_closeSplitButton, &QAbstractButton::clicked, this,
        &EditorToolBar::closeSplitClicked, Qt::QueuedConnection);
    setCanGoBack(false);
    setCanGoForward(false);

    // A command that is not registered when the bar is built is passed over and not connected
    // later, so the commands must exist first for their tool tips to follow shortcut changes.
    for (const char *id : { "Veltranix.Close", "Veltranix.GoBack", "Veltranix.GoForward",
             "Veltranix.RemoveCurrentSplit" }) {
        if (Command *cmd = ActionManager::command(Id(id)))
            connect(cmd, &Command::keySequenceChanged, this, &EditorToolBar::updateActionShortcuts);
    }
    updateActionShortcuts();
}

EditorToolBar::~EditorToolBar()
{
    delete d;
}

// Call it once, before editors are added. Standalone mode rewires signals and hides the split
// buttons, and a later call without the flag resets m_standalone but does not undo that.
void EditorToolBar::setToolbarCreationFlags(ToolbarCreationFlags flags)
{
    d->m_standalone = flags & StandaloneToolBar;
    if (d->m_standalone) {
        if (EditorManager *em = EditorManager::instance())
            connect(em, &EditorManager::currentEditorChanged, this,
                &EditorToolBar::updateEditorListSelection);
        // In standalone mode a choice in the list switches the editor here. Without this
        // disconnect the owner would be told of the same choice as well.
        disconnect(d->m_documentList, QOverload<int>::of(&QComboBox::activated), this,
            &EditorToolBar::listSelectionActivated);
        connect(d->m_documentList, QOverload<int>::of(&QComboBox::activated), this,
            &EditorToolBar::changeActiveEditor);
        d->m_splitButton->setVisible(false);
        d->m_closeSplitButton->setVisible(false);
    }
}

// Follows the editor's changed() signal from now on; removeToolbarForEditor() is the counterpart
// that ends it. A tool bar added here becomes the visible one at once, even before
// setCurrentEditor().
void EditorToolBar::addEditor(IEditor *editor)
{
    QTC_ASSERT(editor, return );
    connect(editor, &IEditor::changed, this, &EditorToolBar::checkEditorStatus);
    QWidget *toolBar = editor->toolBarWidget();
    if (toolBar && !d->m_standalone)
        addCenterToolBar(toolBar);
    updateEditorStatus(editor);
}

// Puts the tool bar into the centre layout, which reparents it to the centre area, and makes it
// the active one. It is hidden first so that updateToolBar() does the showing together with hiding
// its predecessor.
void EditorToolBar::addCenterToolBar(QWidget *toolBar)
{
    QTC_ASSERT(toolBar, return );
    toolBar->setVisible(false);
    d->m_centerLayout->addWidget(toolBar);
    updateToolBar(toolBar);
}

void EditorToolBar::removeToolbarForEditor(IEditor *editor)
{
    QTC_ASSERT(editor, return );
    disconnect(editor, &IEditor::changed, this, &EditorToolBar::checkEditorStatus);
    QWidget *toolBar = editor->toolBarWidget();
    if (!toolBar)
        return;
    // Falls back to the placeholder before the tool bar leaves, so that m_activeCenterToolBar does
    // not keep pointing at a widget that may be deleted elsewhere.
    if (d->m_activeCenterToolBar == toolBar) {
        d->m_activeCenterToolBar = d->m_emptyCenterToolBar;
        d->m_activeCenterToolBar->setVisible(true);
    }
    d->m_centerLayout->removeWidget(toolBar);
    toolBar->setVisible(false);
    // Without a parent the tool bar is no longer destroyed along with this bar.
    toolBar->setParent(nullptr);
}

// Selects the editor in the list, shows its tool bar and refreshes the status. A row of -1 from
// the model would leave the list without a selection.
void EditorToolBar::setCurrentEditor(IEditor *editor)
{
    QTC_ASSERT(editor, return );
    if (d->m_documentsModel)
        d->m_documentList->setCurrentIndex(d->m_documentsModel->indexOf(editor).row());
    if (!d->m_standalone)
        updateToolBar(editor->toolBarWidget());
    updateEditorStatus(editor);
}

// Shows toolBar in place of the active one. Null stands for the placeholder, which is how editors
// without a tool bar are handled. Any other widget must already be in the centre layout, because
// it is only made visible here, not added.
void EditorToolBar::updateToolBar(QWidget *toolBar)
{
    if (!toolBar)
        toolBar = d->m_emptyCenterToolBar;
    if (d->m_activeCenterToolBar == toolBar)
        return;
    toolBar->setVisible(true);
    d->m_activeCenterToolBar->setVisible(false);
    d->m_activeCenterToolBar = toolBar;
}

void EditorToolBar::setCanGoBack(bool canGoBack)
{
    d->m_backAction->setEnabled(canGoBack);
}

void EditorToolBar::setCanGoForward(bool canGoForward)
{
    d->m_forwardAction->setEnabled(canGoForward);
}

// Sets actions and buttons separately, since a QToolButton does not follow the visibility of its
// default action.
void EditorToolBar::setNavigationVisible(bool visible)
{
    d->m_backAction->setVisible(visible);
    d->m_forwardAction->setVisible(visible);
    d->m_backButton->setVisible(visible);
    d->m_forwardButton->setVisible(visible);
}

// Shows or hides the button; its enabled state is not touched.
void EditorToolBar::setCloseSplitEnabled(bool enable)
{
    d->m_closeSplitButton->setVisible(enable);
}

void EditorToolBar::setCloseSplitIcon(const QIcon &icon)
{
    d->m_closeSplitButton->setIcon(icon);
}

IEditor *EditorToolBar::currentEditor() const
{
    if (!d->m_documentsModel)
        return nullptr;
    return d->m_documentsModel->editorAt(d->m_documentList->currentIndex());
}

// A widget takes the icon or tool tip it already shows as a change: it repaints, asks its layout
// again and tells accessibility. The bar is brought up to date on every opening, twice, mostly
// with what it shows.
static void setIconIfNew(QToolButton *button, const QIcon &icon)
{
    // Copies of one QIcon share a cache key and null icons have key 0, so both compare as equal.
    // Icons loaded separately from the same file have different keys and would be set again.
    if (button->icon().cacheKey() != icon.cacheKey())
        button->setIcon(icon);
}

static void setToolTipIfNew(QWidget *widget, const QString &toolTip)
{
    // A null and an empty QString compare equal, so clearing a tool tip that is already empty does
    // nothing.
    if (widget->toolTip() != toolTip)
        widget->setToolTip(toolTip);
}

// Accepts null, which disables closing and blanks the lock and both tool tips. Otherwise the lock
// has three states: blank for a document without a file name, enabled for a read-only file so that
// a click can make it writable, and disabled with the open lock for a writable one.
void EditorToolBar::updateEditorStatus(IEditor *editor)
{
    d->m_closeButton->setEnabled(editor != nullptr);
    IDocument *document = editor ? editor->document() : nullptr;
    if (!document) {
        setIconIfNew(d->m_lockButton, QIcon());
        d->m_lockButton->setEnabled(false);
        setToolTipIfNew(d->m_lockButton, QString());
        setToolTipIfNew(d->m_documentList, QString());
        return;
    }
    if (document->fileName().isEmpty()) {
        setIconIfNew(d->m_lockButton, QIcon());
        d->m_lockButton->setEnabled(false);
        setToolTipIfNew(d->m_lockButton, QString());
    } else if (document->isFileReadOnly()) {
        // Without a model there is no icon to show, but the button's enabled state and tool tip
        // still change.
        if (d->m_documentsModel)
            setIconIfNew(d->m_lockButton, d->m_documentsModel->lockedIcon());
        d->m_lockButton->setEnabled(true);
        setToolTipIfNew(d->m_lockButton, tr("Make Writable"));
    } else {
        if (d->m_documentsModel)
            setIconIfNew(d->m_lockButton, d->m_documentsModel->unlockedIcon());
        d->m_lockButton->setEnabled(false);
        setToolTipIfNew(d->m_lockButton, tr("File is writable"));
    }
    // addEditor() may pass an editor that is not the current one; the list's tool tip must keep
    // describing the current one. An unnamed document shows the editor's display name instead of a
    // path.
    if (editor == EditorManager::currentEditor()) {
        setToolTipIfNew(d->m_documentList, document->fileName().isEmpty()
                ? editor->displayName()
                : QDir::toNativeSeparators(document->fileName()));
    }
}

// Moves the selection only. Null leaves the list as it is.
void EditorToolBar::updateEditorListSelection(IEditor *editor)
{
    if (editor && d->m_documentsModel)
        d->m_documentList->setCurrentIndex(d->m_documentsModel->indexOf(editor).row());
}

void EditorToolBar::changeActiveEditor(int row)
{
    if (EditorManager *em = EditorManager::instance())
        em->activateEditorForIndex(
            d->m_documentList->model()->index(row, 0), EditorManager::SwitchToPreferredMode);
}

// The menu works on the document selected in the list, wherever pos lies; pos only places the
// menu.
void EditorToolBar::listContextMenu(const QPoint &pos)
{
    if (!d->m_documentsModel)
        return;
    const QModelIndex index = d->m_documentsModel->index(d->m_documentList->currentIndex(), 0);
    const QString fileName = d->m_documentsModel->data(index, Qt::UserRole + 1).toString();
    // An unsaved document has no path to offer.
    if (fileName.isEmpty())
        return;
    QMenu menu;
    QAction *copyPath = menu.addAction(tr("Copy Full Path to Clipboard"));
    if (EditorManager *em = EditorManager::instance()) {
        menu.addSeparator();
        em->addCloseEditorActions(&menu, index);
        menu.addSeparator();
        em->addNativeDirActions(&menu, index);
    }
    // exec() blocks until the menu closes and returns the chosen action, or null if it was
    // dismissed. Only the copy entry is handled here.
    if (menu.exec(d->m_documentList->mapToGlobal(pos)) == copyPath)
        QApplication::clipboard()->setText(
            QDir::toNativeSeparators(fileName), QClipboard::Clipboard);
}

void EditorToolBar::makeEditorWritable()
{
    if (IEditor *editor = EditorManager::currentEditor())
        EditorManager::makeFileWritable(editor->document());
}

// Relies on sender(), which is null when this is called directly and not through a signal; nothing
// is updated then.
void EditorToolBar::checkEditorStatus()
{
    // Only the editor manager's current editor refreshes the bar; an editor shown in another
    // view does not.
    auto editor = qobject_cast<IEditor *>(sender());
    if (editor && editor == EditorManager::currentEditor())
        updateEditorStatus(editor);
}

// Runs queued, so it asks for the current editor now and gives up if there is none left. A
// standalone bar closes the editor first; closeClicked() follows in both modes.
void EditorToolBar::closeEditor()
{
    IEditor *current = EditorManager::currentEditor();
    if (!current)
        return;
    if (d->m_standalone)
        EditorManager::instance()->closeEditor(current);
    emit closeClicked();
}

// Rebuilds the tool tips that name a shortcut, once at construction and again whenever a connected
// command's key sequence changes. A command that is not registered leaves its tool tip alone.
void EditorToolBar::updateActionShortcuts()
{
    if (Command *cmd = ActionManager::command(Id("Veltranix.Close")))
        d->m_closeButton->setToolTip(
            cmd->stringWithAppendedShortcut(EditorManager::tr("Close Document")));
    if (Command *cmd = ActionManager::command(Id("Veltranix.GoBack"))) {
        // Takes over the whole tool tip of the command's action; the button gets it through its
        // default action.
        if (cmd->action())
            d->m_backAction->setToolTip(cmd->action()->toolTip());
    }
    if (Command *cmd = ActionManager::command(Id("Veltranix.GoForward"))) {
        if (cmd->action())
            d->m_forwardAction->setToolTip(cmd->action()->toolTip());
    }
    if (Command *cmd = ActionManager::command(Id("Veltranix.RemoveCurrentSplit")))
        d->m_closeSplitButton->setToolTip(cmd->stringWithAppendedShortcut(tr("Remove Split")));
}

} // namespace Core
