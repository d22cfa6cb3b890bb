/*
 * Runs one output area that the pooled output panes share, giving each pane a page, a tool bar
 * page, a status bar button and a menu command. The constructor builds an empty frame;
 * setupPanes() fills it later, so the pooled panes and the window menu must exist by then. The
 * pane, button, action and id lists and both stacks share one index, so they must keep the same
 * order. Clicks, shortcuts and show or toggle requests are turned into that index through sender()
 * and lead to showPaneAt() or slotHide(). Those switch the current mode's placeholder on or off
 * and tell the pane through paneVisibilityChanged().
 */
#include "outputpanemanager.h"

#include "actionmanager/actioncontainer.h"
#include "actionmanager/actionmanager.h"
#include "actionmanager/command.h"
#include "coreconstants.h"
#include "editormanager/editormanager.h"
#include "editormanager/ieditor.h"
#include "findplaceholder.h"
#include "icore.h"
#include "ioutputpane.h"
#include "lazyiconengine.h"
#include "modemanager.h"
#include "outputpane.h"

#include <modulix/pluginmanager.h>
#include <utils/qtcassert.h>
#include <utils/settingsarray.h>
#include <utils/styledbar.h>

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QPainter>
#include <QSettings>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QTimeLine>
#include <QVBoxLayout>

#include <algorithm>

namespace Core {
namespace Internal {

// Null before createInstance() and after destroyInstance(), so instance() returns a null pointer
// in those phases.
static OutputPaneManager *m_instance = nullptr;

// The settings hold an array with one entry per pane: its id and whether its button is shown.
// readSettings() and saveSettings() must agree on these three keys, or stored choices are lost.
static const char outputPaneSettingsKeyC[] = "OutputPaneVisibility";
static const char outputPaneIdKeyC[] = "id";
static const char outputPaneVisibleKeyC[] = "visible";

OutputPaneManager *OutputPaneManager::instance()
{
    return m_instance;
}

// Private, for the friend MainWindow to call. The constructor connects to ICore::instance(), so
// the core object has to exist by now, or saveSettings() would not be triggered.
void OutputPaneManager::createInstance()
{
    QTC_CHECK(!m_instance);
    m_instance = new OutputPaneManager;
}

void OutputPaneManager::destroyInstance()
{
    delete m_instance;
    m_instance = nullptr;
}

// Builds the frame without a single pane: tool bar on top, page stack below it, find bar spot at
// the bottom. The clear, previous and next buttons stay blank until setupPanes() has registered
// the commands and hands the buttons their actions.
OutputPaneManager::OutputPaneManager(QWidget *parent)
    : QWidget(parent)
    , m_titleLabel(new QLabel)
    , m_manageButton(new OutputPaneManageButton)
    , m_closeButton(new QToolButton)
    , m_minMaxButton(new QToolButton)
    , m_outputWidgetPane(new QStackedWidget)
    , m_opToolBarWidgets(new QStackedWidget)
    , m_buttonsWidget(new QWidget)
    , m_minimizeIcon(QLatin1String(":/core/images/arrowdown.png"))
    , m_maximizeIcon(QLatin1String(":/core/images/arrowup.png"))
{
    setWindowTitle(tr("Output"));

    m_titleLabel->setContentsMargins(5, 0, 5, 0);

    m_clearAction = new QAction(this);
    m_clearAction->setIcon(LazyIconEngine::icon(QLatin1String(":/core/images/clean_pane_small.png")));
    m_clearAction->setText(tr("Clear"));
    connect(m_clearAction, &QAction::triggered, this, &OutputPaneManager::clearPage);

    m_nextAction = new QAction(this);
    m_nextAction->setIcon(LazyIconEngine::icon(QLatin1String(":/core/images/next.png")));
    m_nextAction->setText(tr("Next Item"));
    connect(m_nextAction, &QAction::triggered, this, &OutputPaneManager::slotNext);

    m_prevAction = new QAction(this);
    m_prevAction->setIcon(LazyIconEngine::icon(QLatin1String(":/core/images/prev.png")));
    m_prevAction->setText(tr("Previous Item"));
    connect(m_prevAction, &QAction::triggered, this, &OutputPaneManager::slotPrev);

    // Not connected to slotMinMax() yet; setupPanes() does that along with the command. The
    // maximise icon and text match m_maximised, which starts as false.
    m_minMaxAction = new QAction(this);
    m_minMaxAction->setIcon(m_maximizeIcon);
    m_minMaxAction->setText(tr("Maximize Output Pane"));

    m_closeButton->setIcon(LazyIconEngine::icon(QLatin1String(":/core/images/button_close.png")));
    connect(m_closeButton, &QAbstractButton::clicked, this, &OutputPaneManager::slotHide);

    connect(ICore::instance(), &ICore::saveSettingsRequested, this, &OutputPaneManager::saveSettings);

    auto mainlayout = new QVBoxLayout;
    mainlayout->setSpacing(0);
    mainlayout->setContentsMargins(0, 0, 0, 0);
    m_toolBar = new Utils::StyledBar;
    auto toolLayout = new QHBoxLayout(m_toolBar);
    toolLayout->setContentsMargins(0, 0, 0, 0);
    toolLayout->setSpacing(0);
    toolLayout->addWidget(m_titleLabel);
    toolLayout->addWidget(new Utils::StyledSeparator);
    m_clearButton = new QToolButton;
    toolLayout->addWidget(m_clearButton);
    m_prevToolButton = new QToolButton;
    toolLayout->addWidget(m_prevToolButton);
    m_nextToolButton = new QToolButton;
    toolLayout->addWidget(m_nextToolButton);
    toolLayout->addWidget(m_opToolBarWidgets);
    toolLayout->addWidget(m_minMaxButton);
    toolLayout->addWidget(m_closeButton);
    mainlayout->addWidget(m_toolBar);
    // The stretch of 10 gives spare height to the pages, while the tool bar and the find bar spot
    // have no stretch and keep to their own height.
    mainlayout->addWidget(m_outputWidgetPane, 10);
    mainlayout->addWidget(new FindToolBarPlaceHolder(this));
    setLayout(mainlayout);

    // Has to be a QHBoxLayout set on m_buttonsWidget, because setupPanes() gets it back through
    // layout() and a cast.
    auto buttonsLayout = new QHBoxLayout(m_buttonsWidget);
    buttonsLayout->setContentsMargins(5, 0, 0, 0);
    buttonsLayout->setSpacing(4);
}

OutputPaneManager::~OutputPaneManager()
{
    // Nobody adopted the buttons (the core never got to its initialisation step).
    if (m_buttonsWidget && !m_buttonsWidget->parent())
        delete m_buttonsWidget;
    // The manage button is in the buttons widget only after the set-up.
    if (!m_manageButton->parent())
        delete m_manageButton;
}

// Returns null once the widget has been deleted, since m_buttonsWidget is a QPointer that clears
// itself.
QWidget *OutputPaneManager::paneButtonsWidget() const
{
    return m_buttonsWidget;
}

// Registers the shared commands first, then walks the sorted panes and appends one entry per pane
// to each index-based list. Without the window menu it returns before a pane is added, and the
// output area stays empty.
void OutputPaneManager::setupPanes()
{
    ActionContainer *mwindow = ActionManager::actionContainer(Id(Constants::M_WINDOW));
    QTC_ASSERT(mwindow, return);

    ActionContainer *mpanes = ActionManager::createMenu(Id("Veltranix.Menu.Window.Panes"));
    mwindow->addSubMenu(mpanes, Id(Constants::G_WINDOW_PANES));
    mpanes->menu()->setTitle(tr("Output &Panes"));
    const Id actionsGroup("Coreplugin.OutputPane.ActionsGroup");
    const Id panesGroup("Coreplugin.OutputPane.PanesGroup");
    mpanes->addGroup(actionsGroup);
    mpanes->addGroup(panesGroup);

    const Context globalContext(Constants::C_GLOBAL);

    Command *cmd = ActionManager::registerAction(
        m_clearAction, Id("Coreplugin.OutputPane.clear"), globalContext, false);
    // The button gets the action of the command rather than m_clearAction, so that it stands for
    // the command just as the menu entry does.
    m_clearButton->setDefaultAction(cmd->action());
    mpanes->addCommand(cmd, actionsGroup);

    cmd = ActionManager::registerAction(
        m_prevAction, Id("Coreplugin.OutputPane.previtem"), globalContext, false);
    cmd->setDefaultKeySequence(QKeySequence(tr("Shift+F6")));
    m_prevToolButton->setDefaultAction(cmd->action());
    mpanes->addCommand(cmd, actionsGroup);

    cmd = ActionManager::registerAction(
        m_nextAction, Id("Coreplugin.OutputPane.nextitem"), globalContext, false);
    cmd->setDefaultKeySequence(QKeySequence(tr("F6")));
    m_nextToolButton->setDefaultAction(cmd->action());
    mpanes->addCommand(cmd, actionsGroup);

    cmd = ActionManager::registerAction(
        m_minMaxAction, Id("Coreplugin.OutputPane.minmax"), globalContext, false);
    cmd->setDefaultKeySequence(QKeySequence(tr("Alt+9")));
    // slotMinMax() rewrites the text and icon of m_minMaxAction at run time, so this command is
    // told to follow both.
    cmd->setAttribute(Command::Attribute(Command::FollowActionText | Command::FollowActionIcon));
    mpanes->addCommand(cmd, actionsGroup);
    m_minMaxButton->setDefaultAction(cmd->action());
    connect(m_minMaxAction, &QAction::triggered, this, &OutputPaneManager::slotMinMax);

    mpanes->addSeparator(globalContext, actionsGroup, nullptr);

    // getObjects() takes the list under the pool's read lock and lets go before we call out.
    m_panes = Modulix::PluginManager::getObjects<IOutputPane>();
    // Higher priority comes first, and the position found here fixes a pane's index, button number
    // and default key. Priorities 50, -1 and 90 end up as 90, 50, -1 with the indexes 0, 1 and 2.
    // Sort before the loop and leave the order alone afterwards, because the other lists are
    // matched to m_panes by position.
    std::sort(m_panes.begin(), m_panes.end(), [](IOutputPane *a, IOutputPane *b) {
        return a->statusBarPriority() > b->statusBarPriority();
    });

    auto buttonsLayout = qobject_cast<QHBoxLayout *>(m_buttonsWidget->layout());
    const QFontMetrics titleFm(m_titleLabel->font());
    int minTitleWidth = 0;
    for (int i = 0; i < m_panes.size(); ++i) {
        IOutputPane *outPane = m_panes.at(i);
        // The first page added to a QStackedWidget becomes its current page, so currentPaneIndex()
        // is 0 from then on although no pane has been opened. Code that asks whether a pane is
        // open therefore has to check OutputPanePlaceHolder::isCurrentVisible() as well.
        const int idx = m_outputWidgetPane->addWidget(outPane->paneWidget(this));
        QTC_CHECK(idx == i);

        // The slots find their pane through sender(), so the signals have to come straight from
        // the objects in m_panes. A signal relayed by another object would be looked up as index
        // -1.
        connect(outPane, &IOutputPane::showPage, this, &OutputPaneManager::showPage);
        connect(outPane, &IOutputPane::hidePage, this, &OutputPaneManager::slotHide);
        connect(outPane, &IOutputPane::togglePage, this, &OutputPaneManager::togglePage);
        connect(outPane, &IOutputPane::navigateStateUpdate, this,
            &OutputPaneManager::updateNavigateState);
        connect(outPane, &IOutputPane::flashButton, this, &OutputPaneManager::flashButton);
        connect(outPane, &IOutputPane::setBadgeNumber, this, &OutputPaneManager::setBadgeNumber);

        // A container is added even for a pane without tool bar widgets, so that page i of this
        // stack still belongs to pane i. The stretch at the end keeps the widgets together at the
        // start of the bar.
        auto toolButtonsContainer = new QWidget(m_opToolBarWidgets);
        auto toolButtonsLayout = new QHBoxLayout;
        toolButtonsLayout->setContentsMargins(0, 0, 0, 0);
        toolButtonsLayout->setSpacing(0);
        const QList<QWidget *> toolBarWidgets = outPane->paneToolBarWidgets();
        for (QWidget *toolButton : toolBarWidgets)
            toolButtonsLayout->addWidget(toolButton);
        toolButtonsLayout->addStretch(5);
        toolButtonsContainer->setLayout(toolButtonsLayout);
        m_opToolBarWidgets->addWidget(toolButtonsContainer);

        const QString title = outPane->paneTitle();
        minTitleWidth = qMax(minTitleWidth, titleFm.horizontalAdvance(title));

        // simplified() turns tabs and line breaks into single spaces and the next line drops the
        // spaces, so "Build Issues" gives "BuildIssues". The id is also the key in the settings: a
        // changed title means a new id, and the choice stored under the old one no longer applies.
        QString suffix = title.simplified();
        suffix.remove(QLatin1Char(' '));
        const Id id(QString(QLatin1String("Veltranix.Pane.") + suffix));
        auto action = new QAction(title, this);
        Command *paneCmd = ActionManager::registerAction(action, id, globalContext, false);
        mpanes->addCommand(paneCmd, panesGroup);
        // This has to be the very object that is connected to shortcutTriggered() below, because
        // that slot searches m_actions for its sender.
        m_actions.append(paneCmd->action());
        m_ids.append(id);

        // Alt+9 belongs to the maximise command in the same context: two commands on one key
        // would both stay silent, so the ninth pane starts without a key.
        if (i != 8)
            paneCmd->setDefaultKeySequence(QKeySequence(Qt::ALT | (Qt::Key_1 + i)));

        // Made inside the button widget, so that its style sheet is applied once, for the place
        // where it stays, instead of again when the layout adopts it.
        auto button = new OutputPaneToggleButton(i + 1, title, paneCmd->action(), m_buttonsWidget);
        buttonsLayout->addWidget(button);
        m_buttons.append(button);
        connect(button, &QAbstractButton::clicked, this, &OutputPaneManager::buttonTriggered);
        // Priority -1 starts with a hidden button, but the pane keeps its command and its entry in
        // the manage menu. The explicit call also sets the flag that isHidden() reads later.
        button->setVisible(outPane->statusBarPriority() != -1);

        connect(paneCmd->action(), &QAction::triggered, this, &OutputPaneManager::shortcutTriggered);
    }

    const QMargins margins = m_titleLabel->contentsMargins();
    // Wide enough for the longest title, so the tool buttons do not shift when another pane is
    // shown. A widest title of 80 pixels gives 80 + 5 + 5 = 90.
    m_titleLabel->setMinimumWidth(minTitleWidth + margins.left() + margins.right());
    buttonsLayout->addWidget(m_manageButton);
    connect(m_manageButton, &QAbstractButton::clicked, this, &OutputPaneManager::popupMenu);

    // Comes last because it walks m_ids and m_buttons, and because a stored choice overrides the
    // visibility that the priority gave the button.
    readSettings();
}

// Collects the stored entries in a map and applies them by id, not by position, so a changed pane
// order does not hand a choice to the wrong button. A pane without an entry keeps its visibility
// from setupPanes(), and entries for unknown ids are ignored.
void OutputPaneManager::readSettings()
{
    QMap<QString, bool> visibility;
    QSettings *settings = ICore::settings();
    if (!settings)
        return;
    const QList<int> indexes
        = Utils::presentArrayIndexes(settings, QLatin1String(outputPaneSettingsKeyC));
    settings->beginReadArray(QLatin1String(outputPaneSettingsKeyC));
    for (const int i : indexes) {
        settings->setArrayIndex(i);
        visibility.insert(settings->value(QLatin1String(outputPaneIdKeyC)).toString(),
            settings->value(QLatin1String(outputPaneVisibleKeyC), false).toBool());
    }
    // Closes the group opened by beginReadArray(). Without it, later reads through this shared
    // settings object would still look inside the array.
    settings->endArray();

    for (int i = 0; i < m_ids.size(); ++i) {
        const auto it = visibility.constFind(m_ids.at(i).toString());
        if (it != visibility.constEnd())
            m_buttons.at(i)->setVisible(it.value());
    }
}

void OutputPaneManager::saveSettings() const
{
    QSettings *settings = ICore::settings();
    if (!settings)
        return;
    settings->beginWriteArray(QLatin1String(outputPaneSettingsKeyC), m_ids.size());
    for (int i = 0; i < m_ids.size(); ++i) {
        settings->setArrayIndex(i);
        settings->setValue(QLatin1String(outputPaneIdKeyC), m_ids.at(i).toString());
        // isHidden() tells whether the button itself was hidden. isVisible() is also false while a
        // parent is not shown, and would then store shown buttons as hidden ones.
        settings->setValue(QLatin1String(outputPaneVisibleKeyC), !m_buttons.at(i)->isHidden());
    }
    settings->endArray();
}

// Index -1 means that no pane was added, so there is nothing to step through. The pane is asked
// for a next item at this moment, because the enabled state of the action dates from the last
// update.
void OutputPaneManager::slotNext()
{
    const int idx = currentPaneIndex();
    QTC_ASSERT(idx >= 0, return);
    makePaneCurrent(idx);
    IOutputPane *out = m_panes.at(idx);
    if (out->hasNextItem())
        out->gotoNextItem();
}

void OutputPaneManager::slotPrev()
{
    const int idx = currentPaneIndex();
    QTC_ASSERT(idx >= 0, return);
    makePaneCurrent(idx);
    IOutputPane *out = m_panes.at(idx);
    if (out->hasPreviousItem())
        out->gotoPreviousItem();
}

// The icon and text name what the next click will do, not the present state. While the placeholder
// is hidden nothing changes, m_maximised included.
void OutputPaneManager::slotMinMax()
{
    OutputPanePlaceHolder *ph = OutputPanePlaceHolder::getCurrent();
    QTC_ASSERT(ph, return);
    if (!ph->isVisible())
        return;
    m_maximised = !m_maximised;
    ph->maximizeOrMinimize(m_maximised);
    m_minMaxAction->setIcon(m_maximised ? m_minimizeIcon : m_maximizeIcon);
    m_minMaxAction->setText(m_maximised ? tr("Minimize Output Pane") : tr("Maximize Output Pane"));
}

// The click has already flipped the checkable button when this runs, so its state is no guide.
// togglePaneAt() decides by pane index and placeholder, and the show and hide paths then set the
// button to match.
void OutputPaneManager::buttonTriggered()
{
    auto button = qobject_cast<OutputPaneToggleButton *>(sender());
    togglePaneAt(m_buttons.indexOf(button));
}

// A button click closes an open pane at once, whereas a shortcut has focus as a step in between. A
// pane that cannot take the focus is closed by the first press.
void OutputPaneManager::shortcutTriggered()
{
    auto action = qobject_cast<QAction *>(sender());
    QTC_ASSERT(action, return);
    const int idx = m_actions.indexOf(action);
    QTC_ASSERT(idx != -1, return);
    IOutputPane *outputPane = m_panes.at(idx);
    // The first press focuses an open pane, the second one closes it.
    if (OutputPanePlaceHolder::isCurrentVisible() && currentPaneIndex() == idx) {
        if (!outputPane->paneHasFocus() && outputPane->paneCanFocus())
            outputPane->focusPane();
        else
            slotHide();
    } else {
        togglePaneAt(idx);
    }
}

int OutputPaneManager::indexOfPane(IOutputPane *pane) const
{
    return m_panes.indexOf(pane);
}

int OutputPaneManager::currentPaneIndex() const
{
    return m_outputWidgetPane->currentIndex();
}

// Takes -1 or a valid index. The old button and pane are switched off before the new ones are
// switched on: with m_lastIndex 0 and idx 2, pane 0 is told false, then pane 2 is told true. If
// both are the same pane it hears false and then true, so panes have to cope with repeated calls.
void OutputPaneManager::makePaneCurrent(int idx)
{
    if (m_lastIndex != -1 && m_lastIndex < m_panes.size()) {
        m_buttons.at(m_lastIndex)->setChecked(false);
        m_panes.at(m_lastIndex)->paneVisibilityChanged(false);
    }

    if (idx != -1) {
        m_outputWidgetPane->setCurrentIndex(idx);
        m_opToolBarWidgets->setCurrentIndex(idx);

        IOutputPane *pane = m_panes.at(idx);
        pane->paneVisibilityChanged(true);

        const bool canNavigate = pane->supportsItemNavigation();
        m_prevAction->setEnabled(canNavigate && pane->hasPreviousItem());
        m_nextAction->setEnabled(canNavigate && pane->hasNextItem());
        // Checked only if the area can be seen: slotNext() and slotPrev() may come here while it
        // is closed.
        m_buttons.at(idx)->setChecked(OutputPanePlaceHolder::isCurrentVisible());
        m_titleLabel->setText(pane->paneTitle());
    }

    m_lastIndex = idx;
}

void OutputPaneManager::showPaneAt(int idx, bool focus)
{
    QTC_ASSERT(idx >= 0, return);

    OutputPanePlaceHolder *ph = OutputPanePlaceHolder::getCurrent();
    if (!ph) {
        // A mode without an output area: the edit mode has one.
        ModeManager::activateMode(Id(Constants::MODE_EDIT));
        // Asked again, because activating the edit mode may have brought in a placeholder. If
        // there is still none, the request is dropped quietly.
        ph = OutputPanePlaceHolder::getCurrent();
    }
    if (!ph)
        return;

    // Has to come before makePaneCurrent(), which reads the placeholder's visibility to decide
    // whether the button is checked.
    ph->setVisible(true);
    makePaneCurrent(idx);
    IOutputPane *pane = m_panes.at(idx);
    pane->paneVisibilityChanged(true);
    // Focus comes last, since a widget that is not visible yet cannot take it.
    if (focus && pane->paneCanFocus())
        pane->focusPane();
}

// Being current is not enough to count as open, because the stack keeps its index while the area
// is closed. With pane 1 open, toggling 1 closes the area, while toggling 2 replaces pane 1.
void OutputPaneManager::togglePaneAt(int idx)
{
    QTC_ASSERT(idx >= 0, return);
    if (idx == currentPaneIndex() && OutputPanePlaceHolder::isCurrentVisible())
        slotHide();
    else
        showPaneAt(idx, true);
}

void OutputPaneManager::showPage(bool focus, bool ensureSizeHint)
{
    // A sender that is not in m_panes gives index -1, which showPaneAt() rejects.
    showPaneAt(indexOfPane(qobject_cast<IOutputPane *>(sender())), focus);
    if (ensureSizeHint) {
        if (OutputPanePlaceHolder *ph = OutputPanePlaceHolder::getCurrent())
            ph->ensureSizeHintAsMinimum();
    }
}

void OutputPaneManager::togglePage(bool focus)
{
    const int idx = indexOfPane(qobject_cast<IOutputPane *>(sender()));
    if (OutputPanePlaceHolder::isCurrentVisible() && currentPaneIndex() == idx)
        slotHide();
    else
        showPaneAt(idx, focus);
}

// Leaves the stack index and m_lastIndex as they are, so the same page is still current when the
// area opens again.
void OutputPaneManager::slotHide()
{
    OutputPanePlaceHolder *ph = OutputPanePlaceHolder::getCurrent();
    if (!ph)
        return;
    ph->setVisible(false);
    const int idx = currentPaneIndex();
    QTC_ASSERT(idx >= 0, return);
    m_buttons.at(idx)->setChecked(false);
    m_panes.at(idx)->paneVisibilityChanged(false);
    // The pane that may have held the keyboard focus is hidden now, so the editor gets it.
    // focusWidget() names the child inside the editor that last had the focus; if there is none,
    // the editor widget itself is used.
    if (IEditor *editor = EditorManager::currentEditor()) {
        if (QWidget *w = editor->widget()) {
            QWidget *focus = w->focusWidget();
            if (!focus)
                focus = w;
            focus->setFocus(Qt::OtherFocusReason);
        }
    }
}

void OutputPaneManager::clearPage()
{
    const int idx = currentPaneIndex();
    if (idx >= 0)
        m_panes.at(idx)->clearPane();
}

// The previous and next actions are shared by the panes, so only the current one may set them.
// News from another pane is ignored here; makePaneCurrent() asks that pane when it switches to it.
void OutputPaneManager::updateNavigateState()
{
    auto pane = qobject_cast<IOutputPane *>(sender());
    const int idx = indexOfPane(pane);
    if (idx < 0 || currentPaneIndex() != idx)
        return;
    m_prevAction->setEnabled(pane->supportsItemNavigation() && pane->hasPreviousItem());
    m_nextAction->setEnabled(pane->supportsItemNavigation() && pane->hasNextItem());
}

void OutputPaneManager::popupMenu()
{
    QMenu menu;
    for (int i = 0; i < m_panes.size(); ++i) {
        QAction *act = menu.addAction(m_panes.at(i)->paneTitle());
        act->setCheckable(true);
        act->setChecked(!m_buttons.at(i)->isHidden());
        // The index travels with the action, so the choice does not depend on titles being unique.
        act->setData(i);
    }
    // Blocks until the menu closes and returns null if nothing was picked. The actions belong to
    // the local menu, so result must not outlive this function.
    QAction *result = menu.exec(QCursor::pos());
    if (!result)
        return;
    const int idx = result->data().toInt();
    QTC_ASSERT(idx >= 0 && idx < m_buttons.size(), return);
    OutputPaneToggleButton *button = m_buttons.at(idx);
    if (!button->isHidden()) {
        m_panes.at(idx)->paneVisibilityChanged(false);
        button->setChecked(false);
        button->hide();
    } else {
        button->show();
        showPaneAt(idx, false);
    }
}

void OutputPaneManager::flashButton()
{
    const int idx = indexOfPane(qobject_cast<IOutputPane *>(sender()));
    if (idx >= 0)
        m_buttons.at(idx)->flash(3);
}

void OutputPaneManager::setBadgeNumber(int number)
{
    const int idx = indexOfPane(qobject_cast<IOutputPane *>(sender()));
    if (idx >= 0)
        m_buttons.at(idx)->setIconBadgeNumber(number);
}

// The frame itself takes no input, so the focus goes on to the current page together with the
// original reason.
void OutputPaneManager::focusInEvent(QFocusEvent *e)
{
    if (QWidget *w = m_outputWidgetPane->currentWidget())
        w->setFocus(e->reason());
}

void OutputPaneManager::syncCurrentPaneButton(bool visible)
{
    const int idx = currentPaneIndex();
    if (idx == -1)
        return;
    QTC_ASSERT(m_panes.size() == m_buttons.size(), return);
    m_buttons.at(idx)->setChecked(visible);
    m_panes.at(idx)->paneVisibilityChanged(visible);
    OutputPanePlaceHolder *ph = OutputPanePlaceHolder::getCurrent();
    // Hides the command if there is no placeholder or if the present one cannot switch between the
    // two sizes.
    m_minMaxAction->setVisible(ph && ph->canMaximizeOrMinimize());
}

// OutputPaneToggleButton

OutputPaneToggleButton::OutputPaneToggleButton(
    int number, const QString &text, QAction *action, QWidget *parent)
    : QToolButton(parent)
    , m_number(QString::number(number))
    , m_text(text)
    , m_action(action)
    , m_flashTimer(new QTimeLine(1000, this))
{
    // The title is kept in m_text and not given to setText(), so QToolButton draws only the frame
    // and paintEvent() adds number and title.
    setFocusPolicy(Qt::NoFocus);
    setCheckable(true);
    setFont(QApplication::font());
    // The left border of 19 pixels is the strip for the number. sizeHint() and the offsets in
    // paintEvent() are built on that width, so change them together.
    setStyleSheet(QLatin1String(
        "QToolButton { border-image: url(:/core/images/panel_button.png) 2 2 2 19;"
        " border-width: 2px 2px 2px 19px; padding-left: -17; padding-right: 4 } "
        "QToolButton:checked { border-image: url(:/core/images/panel_button_checked.png) 2 2 2 19 } "
        "QToolButton::menu-indicator { width:0; height:0 }"
        "QToolButton:checked:hover { border-image: url(:/core/images/panel_button_checked_hover.png) 2 2 2 19 } "
        "QToolButton:pressed:hover { border-image: url(:/core/images/panel_button_pressed.png) 2 2 2 19 } "
        "QToolButton:hover { border-image: url(:/core/images/panel_button_hover.png) 2 2 2 19 } "));
    if (m_action)
        connect(m_action, &QAction::changed, this, &OutputPaneToggleButton::updateToolTip);

    m_flashTimer->setDirection(QTimeLine::Forward);
    // The sine curve climbs and falls back within one loop, so the frame runs 0, 92, 0 in one
    // second. paintEvent() uses the frame as the alpha of the red tint.
    m_flashTimer->setEasingCurve(QEasingCurve::SineCurve);
    m_flashTimer->setFrameRange(0, 92);
    connect(m_flashTimer, &QTimeLine::valueChanged, this, [this] { update(); });
    // The last valueChanged can arrive while the state is still Running, so a further repaint is
    // needed to take the tint away.
    connect(m_flashTimer, &QTimeLine::finished, this, [this] { update(); });

    m_badgeNumberLabel = new QLabel(this);
    QFont fnt = QApplication::font();
    fnt.setBold(true);
    fnt.setPixelSize(11);
    m_badgeNumberLabel->setFont(fnt);
    m_badgeNumberLabel->setAlignment(Qt::AlignCenter);
    m_badgeNumberLabel->setStyleSheet(QLatin1String("background-color: #818181; color: white; "
                                                    "border-radius: 6; padding-left: 4; "
                                                    "padding-right: 4;"));
    m_badgeNumberLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_badgeNumberLabel->hide();
}

void OutputPaneToggleButton::updateToolTip()
{
    QTC_ASSERT(m_action, return);
    setToolTip(m_action->toolTip());
}

// For a title of 40 by 14 pixels the result is 66 by 18, and a badge of 20 makes it 86 wide.
// paintEvent() then has 86 - 23 - 23 = 40 pixels for the title, just enough to show it in full.
QSize OutputPaneToggleButton::sizeHint() const
{
    ensurePolished();

    QSize s = fontMetrics().size(Qt::TextSingleLine, m_text);

    // The style sheet's border images take 19 + 5 + 2 pixels across and 2 + 2 down.
    s.rwidth() += 19 + 5 + 2;
    s.rheight() += 2 + 2;

    if (!m_badgeNumberLabel->text().isNull())
        s.rwidth() += m_badgeNumberLabel->width();

    return s;
}

void OutputPaneToggleButton::resizeEvent(QResizeEvent *event)
{
    QToolButton::resizeEvent(event);
    if (!m_badgeNumberLabel->text().isNull()) {
        // Puts the badge 3 pixels from the right edge and centres it vertically. In a button of 86
        // by 22, a badge of 20 by 14 goes to x = 63 and y = (22 - 14 + 1) / 2 = 4.
        const QRect labelRect(QPoint(width() - m_badgeNumberLabel->width() - 3,
                                  (height() - m_badgeNumberLabel->height() + 1) / 2),
            m_badgeNumberLabel->size());
        m_badgeNumberLabel->move(labelRect.topLeft());
        m_badgeNumberLabel->show();
    }
}

void OutputPaneToggleButton::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);

    const QFontMetrics fm = fontMetrics();
    // Centres the line of text and steps down to its baseline: height 22, font height 15 and
    // ascent 12 give 4 + 12 = 16.
    const int baseLine = (height() - fm.height() + 1) / 2 + fm.ascent();
    const int numberWidth = fm.horizontalAdvance(m_number);

    QPainter p(this);
    if (m_flashTimer->state() == QTimeLine::Running) {
        QColor c(255, 0, 0);
        c.setAlpha(m_flashTimer->currentFrame());
        p.fillRect(QRect(QPoint(19, 1), QPoint(width() - 2, height() - 2)), QBrush(c));
    }
    p.setFont(font());
    p.setPen(Qt::white);
    p.drawText((20 - numberWidth) / 2, baseLine, m_number);
    if (!isChecked())
        p.setPen(Qt::black);
    // Keeps the title clear of the badge by reserving its width and the 3 pixel margin. A hidden
    // badge costs nothing.
    const int labelWidth = m_badgeNumberLabel->isVisible() ? m_badgeNumberLabel->width() + 3 : 0;
    p.drawText(
        22, baseLine, fm.elidedText(m_text, Qt::ElideRight, width() - 23 - labelWidth));
}

// Qt calls this from setChecked(). It ends any flashing, as the pane has just been opened or
// closed, and gives the badge colours that suit the new background.
void OutputPaneToggleButton::checkStateSet()
{
    QToolButton::checkStateSet();
    m_flashTimer->stop();

    if (isChecked()) {
        m_badgeNumberLabel->setStyleSheet(QLatin1String("background-color: #e1e1e1; color: #606060; "
                                                        "border-radius: 6; padding-left: 4; "
                                                        "padding-right: 4;"));
    } else {
        m_badgeNumberLabel->setStyleSheet(QLatin1String("background-color: #818181; color: white; "
                                                        "border-radius: 6; padding-left: 4; "
                                                        "padding-right: 4;"));
    }
}

void OutputPaneToggleButton::flash(int count)
{
    // A checked button is the open pane: nothing to draw attention to.
    if (isChecked())
        return;
    // During a flash only the loop count is replaced, so repeated calls do not start the animation
    // afresh.
    m_flashTimer->setLoopCount(count);
    if (m_flashTimer->state() != QTimeLine::Running)
        m_flashTimer->start();
    update();
}

bool OutputPaneToggleButton::isFlashing() const
{
    return m_flashTimer->state() == QTimeLine::Running;
}

void OutputPaneToggleButton::setIconBadgeNumber(int number)
{
    if (number) {
        const QString text = QString::number(number);
        m_badgeNumberLabel->setText(text);

        // A text size of 9 by 14 becomes 15 by 14: the difference of 5 is odd, so one more pixel
        // is added and the width grows by 6.
        QSize size = m_badgeNumberLabel->sizeHint();
        // At least round; the width grows by an even number of pixels so the text stays centred.
        if (size.width() < size.height())
            size.setWidth(size.height() + ((size.height() - size.width()) & 1));
        m_badgeNumberLabel->resize(size);

        // Shown by resizeEvent, once the button knows where the badge goes.
    } else {
        // The string has to be null, because sizeHint() and resizeEvent() test isNull() to find
        // out whether there is a badge.
        m_badgeNumberLabel->setText(QString());
        m_badgeNumberLabel->hide();
    }
    // Makes the layout ask for sizeHint() again, which counts the badge. The resize that follows
    // leads to resizeEvent().
    updateGeometry();
}

// OutputPaneManageButton

OutputPaneManageButton::OutputPaneManageButton()
{
    setFocusPolicy(Qt::NoFocus);
    setCheckable(true);
    setStyleSheet(QLatin1String(
        "QToolButton { border-image: url(:/core/images/panel_manage_button.png) 2 2 2 2;"
        " border-width: 2px 2px 2px 2px } "
        "QToolButton::menu-indicator { width:0; height:0 }"));
}

QSize OutputPaneManageButton::sizeHint() const
{
    ensurePolished();
    // Qt 5.15 no longer has a global strut worth asking (it is empty), so the button takes the
    // height of a tool button: an empty height would squash it out of the status bar.
    return QSize(18, QToolButton::sizeHint().height());
}

void OutputPaneManageButton::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    QPainter p(this);
    QStyleOption opt;
    opt.initFrom(this);
    // Both arrows are placed around the middle row. At height 22, c is 10: the up arrow covers
    // rows 4 to 12 and the down arrow rows 10 to 18.
    const int c = (height() - 1) / 2;
    opt.rect = QRect(QPoint(5, c - 6), QPoint(13, c + 2));
    style()->drawPrimitive(QStyle::PE_IndicatorArrowUp, &opt, &p, this);
    opt.rect.translate(0, 6);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &opt, &p, this);
}

} // namespace Internal
} // namespace Core
