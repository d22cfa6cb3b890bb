/*
 * Shows one pane of the side bar and rebuilds it whenever the combo box moves to another row. The
 * chosen row holds a factory, which creates the pane's widget and tool buttons. A switch saves the
 * old pane through its own factory, deletes it, then builds the new one and restores its settings.
 * Both steps pass the current position, which NavigationWidget assigns. Splitting and closing are
 * only requested by signal, and NavigationWidget carries them out.
 */
#include "navigationsubwidget.h"

#include "inavigationwidgetfactory.h"
#include "navigationwidget.h"

#include <utils/styledbar.h>

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace Core {
namespace Internal {

NavigationSubWidget::NavigationSubWidget(
    NavigationWidget *parentWidget, int position, int factoryIndex)
    : m_parentWidget(parentWidget)
    , m_position(position)
{
    m_navigationComboBox = new NavComboBox(this);
    // The layout disregards the size hint of an Ignored policy, so a long pane title cannot force
    // the side bar to be wide.
    m_navigationComboBox->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_navigationComboBox->setFocusPolicy(Qt::TabFocus);
    m_navigationComboBox->setMinimumContentsLength(0);
    m_navigationComboBox->setModel(parentWidget->factoryModel());

    m_toolBar = new Utils::StyledBar(this);
    auto toolBarLayout = new QHBoxLayout;
    toolBarLayout->setContentsMargins(0, 0, 0, 0);
    toolBarLayout->setSpacing(0);
    m_toolBar->setLayout(toolBarLayout);
    toolBarLayout->addWidget(m_navigationComboBox);

    auto splitAction = new QToolButton();
    splitAction->setIcon(QIcon(QLatin1String(":/core/images/splitbutton_horizontal.png")));
    splitAction->setToolTip(tr("Split"));
    auto close = new QToolButton();
    close->setIcon(QIcon(QLatin1String(":/core/images/button_close.png")));
    close->setToolTip(tr("Close"));

    toolBarLayout->addWidget(splitAction);
    toolBarLayout->addWidget(close);

    auto lay = new QVBoxLayout();
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    setLayout(lay);
    lay->addWidget(m_toolBar);

    // The clicks go out again as signals of this object, because NavigationWidget uses sender() to
    // find the sub-widget they concern.
    connect(splitAction, &QToolButton::clicked, this, &NavigationSubWidget::splitMe);
    connect(close, &QToolButton::clicked, this, &NavigationSubWidget::closeMe);

    // Connected only after the index is set, so the first pane is created exactly once.
    setFactoryIndex(factoryIndex);
    connect(m_navigationComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &NavigationSubWidget::comboBoxIndexChanged);
    comboBoxIndexChanged(factoryIndex);
}

NavigationSubWidget::~NavigationSubWidget() = default;

void NavigationSubWidget::comboBoxIndexChanged(int factoryIndex)
{
    // Has to come first: it needs the old widget and its factory, and both are dropped below. On
    // the call from the constructor both are still null and nothing is saved.
    saveSettings();

    // The old pane's buttons sit in the tool bar, not in the pane's widget, so deleting that
    // widget would leave them behind.
    qDeleteAll(m_additionalToolBarWidgets);
    m_additionalToolBarWidgets.clear();

    delete m_navigationWidget;
    m_navigationWidget = nullptr;
    m_navigationWidgetFactory = nullptr;
    // A combo box without a selection reports -1. The part then stays empty, with both pointers
    // already null, so saving, restoring and focusing do nothing.
    if (factoryIndex == -1)
        return;

    m_navigationWidgetFactory = m_navigationComboBox->itemData(factoryIndex, Qt::UserRole)
                                    .value<INavigationWidgetFactory *>();
    if (!m_navigationWidgetFactory)
        return;
    const NavigationPaneContent content = m_navigationWidgetFactory->createPaneContent();
    m_navigationWidget = content.widget;
    if (m_navigationWidget)
        layout()->addWidget(m_navigationWidget);

    // Before the split and close buttons, in their own order.
    m_additionalToolBarWidgets = content.toolButtons;
    auto layout = qobject_cast<QHBoxLayout *>(m_toolBar->layout());
    // Split and close are the last two items, so count() - 2 is the slot just before them. With
    // combo box, split and close the count is 3 and the first button goes to 1; the count is then
    // 4 and the second goes to 2.
    for (QToolButton *w : qAsConst(m_additionalToolBarWidgets))
        layout->insertWidget(layout->count() - 2, w);

    restoreSettings();
}

INavigationWidgetFactory *NavigationSubWidget::currentFactory()
{
    return m_navigationWidgetFactory;
}

int NavigationSubWidget::factoryIndex() const
{
    return m_navigationComboBox->currentIndex();
}

void NavigationSubWidget::setFactoryIndex(int i)
{
    m_navigationComboBox->setCurrentIndex(i);
}

int NavigationSubWidget::position() const
{
    return m_position;
}

void NavigationSubWidget::setPosition(int position)
{
    m_position = position;
}

void NavigationSubWidget::saveSettings()
{
    if (!m_navigationWidget || !m_navigationWidgetFactory)
        return;
    m_navigationWidgetFactory->saveSettings(position(), m_navigationWidget);
}

void NavigationSubWidget::restoreSettings()
{
    if (!m_navigationWidget || !m_navigationWidgetFactory)
        return;
    m_navigationWidgetFactory->restoreSettings(position(), m_navigationWidget);
}

void NavigationSubWidget::focusPaneWidget()
{
    if (m_navigationWidget)
        m_navigationWidget->setFocus(Qt::OtherFocusReason);
}

Command *NavigationSubWidget::commandForTitle(const QString &title) const
{
    return m_parentWidget->commandMap().value(Id(title));
}

NavComboBox::NavComboBox(NavigationSubWidget *navSubWidget)
    : m_navSubWidget(navSubWidget)
{
}

Command *NavComboBox::command(const QString &text) const
{
    return m_navSubWidget->commandForTitle(text);
}

} // namespace Internal
} // namespace Core
