/*
 * Builds the widget tree of the edit mode from nested splitters: the navigation bar at the side,
 * the editor area next to the right pane, and the output panes below those two. Placeholders stand
 * where shared widgets go; the editor manager moves into its own one when the mode becomes
 * current. A change to this mode also runs grabEditorManager(), which gives the current editor the
 * focus.
 */
#include "editmode.h"

#include "coreconstants.h"
#include "editormanager/editormanager.h"
#include "editormanager/ieditor.h"
#include "lazyiconengine.h"
#include "minisplitter.h"
#include "modemanager.h"
#include "navigationwidget.h"
#include "outputpane.h"
#include "rightpane.h"

#include <QIcon>
#include <QVBoxLayout>

namespace Core {
namespace Internal {

EditMode::EditMode()
    : m_splitter(new MiniSplitter)
    , m_rightSplitWidgetLayout(new QVBoxLayout)
{
    m_editorManager = EditorManager::instance();
    setObjectName(QLatin1String("EditMode"));
    setDisplayName(tr("Edit"));
    setIcon(LazyIconEngine::icon(QLatin1String(":/fancyactionbar/images/mode_Edit.png")));
    setPriority(Constants::P_MODE_EDIT);
    setId(Id(Constants::MODE_EDIT));
    setType(Id(Constants::MODE_EDIT_TYPE));

    m_rightSplitWidgetLayout->setSpacing(0);
    m_rightSplitWidgetLayout->setContentsMargins(0, 0, 0, 0);
    auto rightSplitWidget = new QWidget;
    rightSplitWidget->setLayout(m_rightSplitWidgetLayout);
    m_rightSplitWidgetLayout->insertWidget(0, new EditorManagerPlaceHolder(this));

    auto rightPaneSplitter = new MiniSplitter;
    rightPaneSplitter->insertWidget(0, rightSplitWidget);
    rightPaneSplitter->insertWidget(1, new RightPanePlaceHolder(this));
    // Stretch 1 against 0: extra width goes to the editors, and the right pane keeps its size when
    // the window grows.
    rightPaneSplitter->setStretchFactor(0, 1);
    rightPaneSplitter->setStretchFactor(1, 0);

    auto splitter = new MiniSplitter;
    splitter->setOrientation(Qt::Vertical);
    splitter->insertWidget(0, rightPaneSplitter);
    auto outputPane = new OutputPanePlaceHolder(this, splitter);
    outputPane->setObjectName(QLatin1String("EditModeOutputPanePlaceHolder"));
    splitter->insertWidget(1, outputPane);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 0);

    m_splitter->insertWidget(0, new NavigationWidgetPlaceHolder(this));
    m_splitter->insertWidget(1, splitter);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);

    connect(ModeManager::instance(), &ModeManager::currentModeChanged, this,
        &EditMode::grabEditorManager);
    // Focus given to the mode's widget is passed on to the editor manager.
    m_splitter->setFocusProxy(m_editorManager);

    setWidget(m_splitter);
    setContext(
        Context(Constants::C_EDIT_MODE, Constants::C_EDITORMANAGER, Constants::C_NAVIGATION_PANE));
}

EditMode::~EditMode()
{
    // The editor area belongs to the main window; it must survive the mode's widget tree.
    if (m_editorManager)
        m_editorManager->setParent(nullptr);
    // Takes the nested splitters and the placeholders with it, as they are its children.
    delete m_splitter;
}

void EditMode::grabEditorManager(IMode *mode)
{
    // The signal reports changes to other modes too; those must not move the focus.
    if (mode != this)
        return;
    if (IEditor *editor = EditorManager::currentEditor()) {
        if (QWidget *w = editor->widget())
            w->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace Internal
} // namespace Core
