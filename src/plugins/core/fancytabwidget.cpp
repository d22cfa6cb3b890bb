/*
 * Paints a column of mode tabs and switches the page shown beside it. A press or a call to
 * setCurrentIndex() changes the bar's m_currentIndex and leads to its currentChanged signal, which
 * showWidget() turns into a page switch in the stack. Bar and stack are linked by the index alone,
 * so tabs and pages have to be inserted and removed at the same positions. Hovering runs
 * separately: mouse moves start fades on the tabs, and setFader() schedules a repaint that uses
 * the fader as an alpha value.
 */
#include "fancytabwidget.h"

#include <utils/styledbar.h>
#include <utils/stylehelper.h>

#include <QColorDialog>
#include <QDebug>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedLayout>
#include <QStatusBar>
#include <QStyleFactory>
#include <QToolTip>
#include <QVBoxLayout>

using namespace Utils;

namespace Core {
namespace Internal {

// Takes the font by value, so the caller's font is untouched. tabSizeHint() measures with this
// font and paintTab() draws with it; if the two differed, labels could outgrow the width reserved
// for them.
static QFont sidebarBoldFont(QFont font)
{
    font.setPointSizeF(StyleHelper::sidebarFontSize());
    font.setWeight(QFont::Bold);
    return font;
}

// FancyTab

FancyTab::FancyTab(FancyTabBar *tabBar, const QIcon &icon, const QString &text)
    : icon(icon)
    , text(text)
    , m_tabBar(tabBar)
{
    // The animation writes through the Qt property of this name, so the string must match the
    // Q_PROPERTY declaration.
    m_animator.setPropertyName("fader");
    m_animator.setTargetObject(this);
}

void FancyTab::setFader(float value)
{
    m_fader = value;
    m_tabBar->update();
}

// No start value is set, so the animation begins at the current fader: a tab entered again while
// fading out at 15 rises from 15 to 40. The stop() is needed because start() does nothing on an
// animation that is still running.
void FancyTab::fadeIn()
{
    m_animator.stop();
    m_animator.setDuration(80);
    m_animator.setEndValue(40);
    m_animator.start();
}

void FancyTab::fadeOut()
{
    m_animator.stop();
    m_animator.setDuration(160);
    m_animator.setEndValue(0);
    m_animator.start();
}

// FancyTabBar

FancyTabBar::FancyTabBar(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // The plain style keeps the platform's frames and focus rectangles out of the tab column.
    m_style = QStyleFactory::create(QStringLiteral("Windows"));
    // create() returns null when the style is not available, and the bar then keeps the
    // application's style. setStyle() does not take ownership, which is why the destructor deletes
    // the style.
    if (m_style)
        setStyle(m_style);
    setMinimumWidth(44);
    setAttribute(Qt::WA_Hover, true);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    // A repeating timer with interval 0 would announce the tab again on each turn of the event
    // loop.
    m_triggerTimer.setSingleShot(true);
    connect(&m_triggerTimer, &QTimer::timeout, this, &FancyTabBar::emitCurrentIndex);
}

FancyTabBar::~FancyTabBar()
{
    qDeleteAll(m_tabs);
    m_tabs.clear();
    // The widget still points at the style until it is gone; drop the reference first.
    if (m_style) {
        setStyle(nullptr);
        delete m_style;
    }
}

// The size of one tab, shared by all, as the widest label sets the width. With a font height of
// 14, a widest label of 90 gives 94 x 54, and one of 60 gives 70 x 54 because 64 is below the
// lower bound. The minimum leaves out the icon's 32 pixels, giving a height of 22.
QSize FancyTabBar::tabSizeHint(bool minimum) const
{
    const QFontMetrics fm(sidebarBoldFont(font()));
    int maxLabelWidth = 0;
    for (const FancyTab *tab : m_tabs)
        maxLabelWidth = qMax(maxLabelWidth, fm.horizontalAdvance(tab->text));
    const int spacing = 8;
    const int width = qMax(maxLabelWidth + 4, 70);
    const int iconHeight = minimum ? 0 : 32;
    return QSize(width, iconHeight + spacing + fm.height());
}

QSize FancyTabBar::sizeHint() const
{
    const QSize sh = tabSizeHint(false);
    return QSize(sh.width(), sh.height() * m_tabs.count());
}

QSize FancyTabBar::minimumSizeHint() const
{
    const QSize sh = tabSizeHint(true);
    return QSize(sh.width(), sh.height() * m_tabs.count());
}

// Tabs shrink evenly when they do not fit: five tabs of 54 need 270, so in a bar 203 high each
// gets 203 / 5 = 40 and the last 3 pixels stay unused. Painting and hit testing both use this
// rectangle and so agree on the borders. The index is not checked.
QRect FancyTabBar::tabRect(int index) const
{
    QSize sh = tabSizeHint(false);
    if (!m_tabs.isEmpty() && sh.height() * m_tabs.count() > height())
        sh.setHeight(height() / m_tabs.count());
    return QRect(0, index * sh.height(), sh.width(), sh.height());
}

int FancyTabBar::tabAt(const QPoint &pos) const
{
    for (int i = 0; i < m_tabs.count(); ++i) {
        if (tabRect(i).contains(pos))
            return i;
    }
    return -1;
}

void FancyTabBar::emitCurrentIndex()
{
    // The index is read when the timer fires, not when the mouse is pressed, so two presses before
    // that give one signal carrying the later tab.
    emit currentChanged(m_currentIndex);
}

// Emits at once, unlike a mouse press, and does so even when the index is already current. An
// index that is out of range or belongs to a disabled tab changes nothing.
void FancyTabBar::setCurrentIndex(int index)
{
    if (!isTabEnabled(index))
        return;
    m_currentIndex = index;
    update();
    emit currentChanged(m_currentIndex);
}

void FancyTabBar::setTabEnabled(int index, bool enable)
{
    if (!validIndex(index))
        return;
    m_tabs.at(index)->enabled = enable;
    update(tabRect(index));
}

bool FancyTabBar::isTabEnabled(int index) const
{
    return validIndex(index) && m_tabs.at(index)->enabled;
}

// The bar owns the new tab and deletes it in removeTab() or the destructor. The tab starts out
// disabled, so it cannot be selected until setTabEnabled() is called.
void FancyTabBar::insertTab(int index, const QIcon &icon, const QString &label)
{
    m_tabs.insert(index, new FancyTab(this, icon, label));
}

void FancyTabBar::removeTab(int index)
{
    if (!validIndex(index))
        return;
    delete m_tabs.takeAt(index);
}

void FancyTabBar::setTabToolTip(int index, const QString &toolTip)
{
    if (!validIndex(index))
        return;
    m_tabs.at(index)->toolTip = toolTip;
}

QString FancyTabBar::tabToolTip(int index) const
{
    return validIndex(index) ? m_tabs.at(index)->toolTip : QString();
}

// Takes the tab from m_hoverIndex, as left by the last mouse move, not from the event's position.
// With no tab hovered or an empty text, QWidget handles the event.
bool FancyTabBar::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        if (validIndex(m_hoverIndex)) {
            const QString tt = m_tabs.at(m_hoverIndex)->toolTip;
            if (!tt.isEmpty()) {
                QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), tt, this);
                return true;
            }
        }
    }
    return QWidget::event(event);
}

void FancyTabBar::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    const int index = tabAt(event->pos());
    if (index < 0 || !isTabEnabled(index))
        return;
    // From here until the timer fires, currentIndex() already names the new tab while the stack
    // still shows the old page.
    m_currentIndex = index;
    update();
    // The switch is announced on the next turn of the event loop, so that the press itself is
    // handled (and painted) before the possibly slow mode change runs.
    m_triggerTimer.start(0);
}

void FancyTabBar::mouseMoveEvent(QMouseEvent *event)
{
    const int newHover = tabAt(event->pos());
    if (newHover == m_hoverIndex)
        return;
    if (validIndex(m_hoverIndex))
        m_tabs.at(m_hoverIndex)->fadeOut();
    m_hoverIndex = newHover;
    if (validIndex(m_hoverIndex))
        m_tabs.at(m_hoverIndex)->fadeIn();
}

void FancyTabBar::enterEvent(QEvent *event)
{
    Q_UNUSED(event)
    m_hoverIndex = -1;
}

void FancyTabBar::leaveEvent(QEvent *event)
{
    Q_UNUSED(event)
    m_hoverIndex = -1;
    for (FancyTab *tab : qAsConst(m_tabs))
        tab->fadeOut();
}

void FancyTabBar::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter p(this);
    for (int i = 0; i < m_tabs.count(); ++i) {
        if (i != m_currentIndex)
            paintTab(&p, i);
    }
    // The current tab's frame reaches onto its neighbours, so it goes last.
    if (m_currentIndex != -1)
        paintTab(&p, m_currentIndex);
}

// Works in layers: the selected tab's background and frame, the text's shadow and the hover glow,
// then the icon, then the text itself. The outer save() and restore() keep font, opacity and shift
// from carrying over to the next tab.
void FancyTabBar::paintTab(QPainter *painter, int index) const
{
    if (!validIndex(index)) {
        qWarning("invalid index");
        return;
    }
    painter->save();

    const FancyTab *tab = m_tabs.at(index);
    const QRect rect = tabRect(index);
    const bool selected = index == m_currentIndex;
    const bool enabled = tab->enabled;

    if (selected) {
        painter->save();
        QLinearGradient grad(rect.topLeft(), rect.topRight());
        grad.setColorAt(0, QColor(255, 255, 255, 140));
        grad.setColorAt(1, QColor(255, 255, 255, 210));
        painter->fillRect(rect.adjusted(0, 0, 0, -1), grad);
        painter->restore();

        // For a tab covering rows 54 to 107, the dark pen draws rows 53 and 107 and the light ones
        // rows 52, 54, 106 and 108. Rows 52, 53 and 108 lie outside the tab's own rectangle.
        painter->setPen(QColor(0, 0, 0, 110));
        painter->drawLine(rect.topLeft() + QPoint(1, -1), rect.topRight() - QPoint(0, 1));
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->setPen(QColor(0, 0, 0, 40));
        painter->drawLine(rect.topLeft(), rect.bottomLeft());

        painter->setPen(QColor(255, 255, 255, 50));
        painter->drawLine(rect.topLeft() - QPoint(0, 2), rect.topRight() - QPoint(0, 2));
        painter->drawLine(rect.bottomLeft() + QPoint(0, 1), rect.bottomRight() + QPoint(0, 1));
        painter->setPen(QColor(255, 255, 255, 40));
        painter->drawLine(rect.topLeft(), rect.topRight());
        painter->drawLine(rect.topRight() + QPoint(0, 1), rect.bottomRight() - QPoint(0, 1));
        painter->drawLine(rect.bottomLeft() - QPoint(0, 1), rect.bottomRight() - QPoint(0, 1));
    }

    const QString tabText = tab->text;
    const QRect tabTextRect = rect.translated(0, -2);
    QRect tabIconRect = rect;
    painter->setFont(sidebarBoldFont(painter->font()));

    const int textFlags = Qt::AlignCenter | Qt::AlignBottom | Qt::TextWordWrap;
    if (enabled) {
        // First of two text passes: this copy ends up one pixel below the real text, which is
        // drawn last after a shift of -1, and serves as its shadow or highlight.
        painter->setPen(selected ? QColor(255, 255, 255, 160) : QColor(0, 0, 0, 110));
        painter->drawText(tabTextRect, textFlags, tabText);
        // This pen is meant for the final drawText(); the inner save() and restore() keep the
        // gradient pen from replacing it.
        painter->setPen(selected ? QColor(60, 60, 60) : StyleHelper::panelTextColor(false));
        if (!selected) {
            painter->save();
            // The fader becomes the alpha of the gradient's middle: at 20 the centre is white with
            // alpha 20 of 255, while both ends stay transparent.
            const int fader = int(tab->fader());
            QLinearGradient grad(rect.topLeft(), rect.topRight());
            grad.setColorAt(0, Qt::transparent);
            grad.setColorAt(0.5, QColor(255, 255, 255, fader));
            grad.setColorAt(1, Qt::transparent);
            painter->fillRect(rect, grad);
            painter->setPen(QPen(grad, 1.0));
            painter->drawLine(rect.topLeft(), rect.topRight());
            painter->drawLine(rect.bottomLeft(), rect.bottomRight());
            painter->restore();
        }
    } else {
        painter->setPen(selected ? StyleHelper::panelTextColor(false) : QColor(255, 255, 255, 120));
        painter->setOpacity(0.7);
    }

    // The text is measured wrapped to the bar's width, and the icon gets the space left above it.
    // In a tab 54 high with text 14 high, that is 54 - 4 - 14 = 36 pixels.
    const int textHeight
        = painter->fontMetrics()
              .boundingRect(QRect(0, 0, width(), height()), Qt::TextWordWrap, tabText)
              .height();
    tabIconRect.adjust(0, 4, 0, -textHeight);
    StyleHelper::drawIconWithShadow(tab->icon, tabIconRect, painter,
        enabled ? QIcon::Normal : QIcon::Disabled, 3, QColor(0, 0, 0, 130), QPoint(1, -2));

    painter->translate(0, -1);
    painter->drawText(tabTextRect, textFlags, tabText);
    painter->restore();
}

// TabPositionIndicator

TabPositionIndicator::TabPositionIndicator()
    : QWidget(nullptr, Qt::ToolTip)
{
}

void TabPositionIndicator::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    QPen pen = p.pen();
    pen.setWidth(2);
    pen.setColor(palette().color(QPalette::Active, QPalette::LinkVisited));
    pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    p.drawLine(event->rect().topLeft(), event->rect().bottomLeft());
}

// FancyTabWidget

FancyTabWidget::FancyTabWidget(QWidget *parent)
    : QWidget(parent)
{
    m_tabBar = new FancyTabBar(this);

    m_selectionWidget = new QWidget(this);
    auto selectionLayout = new QVBoxLayout;
    selectionLayout->setSpacing(0);
    selectionLayout->setContentsMargins(0, 0, 0, 0);

    auto bar = new StyledBar;
    auto layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The argument is only stored as the parent for the colour dialog; adding the button to the
    // layout makes the bar its actual parent.
    layout->addWidget(new FancyColorButton(this));
    selectionLayout->addWidget(bar);

    selectionLayout->addWidget(m_tabBar, 1);
    m_selectionWidget->setLayout(selectionLayout);
    m_selectionWidget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);

    m_cornerWidgetContainer = new QWidget(this);
    m_cornerWidgetContainer->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    m_cornerWidgetContainer->setAutoFillBackground(false);

    auto cornerWidgetLayout = new QVBoxLayout;
    cornerWidgetLayout->setSpacing(0);
    cornerWidgetLayout->setContentsMargins(0, 0, 0, 0);
    // The stretch comes first, so widgets appended later gather at the bottom. It occupies
    // position 0 in the layout, and insertCornerWidget() positions count it.
    cornerWidgetLayout->addStretch();
    m_cornerWidgetContainer->setLayout(cornerWidgetLayout);

    selectionLayout->addWidget(m_cornerWidgetContainer, 0);

    m_modesStack = new QStackedLayout;
    m_statusBar = new QStatusBar;
    m_statusBar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    auto vlayout = new QVBoxLayout;
    vlayout->setContentsMargins(0, 0, 0, 0);
    vlayout->setSpacing(0);
    vlayout->addLayout(m_modesStack);
    vlayout->addWidget(m_statusBar);

    auto mainLayout = new QHBoxLayout;
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(1);
    mainLayout->addWidget(m_selectionWidget);
    mainLayout->addLayout(vlayout);
    setLayout(mainLayout);

    connect(m_tabBar, &FancyTabBar::currentChanged, this, &FancyTabWidget::showWidget);
}

void FancyTabWidget::setSelectionWidgetHidden(bool hidden)
{
    m_selectionWidget->setHidden(hidden);
}

void FancyTabWidget::insertTab(int index, QWidget *tab, const QIcon &icon, const QString &label)
{
    m_modesStack->insertWidget(index, tab);
    m_tabBar->insertTab(index, icon, label);
}

void FancyTabWidget::removeTab(int index)
{
    // The page widget belongs to its mode; it leaves the stack but is not deleted.
    if (QWidget *page = m_modesStack->widget(index))
        m_modesStack->removeWidget(page);
    m_tabBar->removeTab(index);
}

void FancyTabWidget::setBackgroundBrush(const QBrush &brush)
{
    QPalette pal = m_tabBar->palette();
    pal.setBrush(QPalette::Mid, brush);
    m_tabBar->setPalette(pal);
    pal = m_cornerWidgetContainer->palette();
    pal.setBrush(QPalette::Mid, brush);
    m_cornerWidgetContainer->setPalette(pal);
}

void FancyTabWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);

    // The extra pixel takes in the gap left by the main layout's spacing of 1: a selector 70 wide
    // covers columns 0 to 69, and the border line falls on column 70.
    QRect rect = m_selectionWidget->rect().adjusted(0, 0, 1, 0);
    rect = style()->visualRect(layoutDirection(), geometry(), rect);
    StyleHelper::verticalGradient(&painter, rect, rect, false);
    painter.setPen(StyleHelper::borderColor(false));
    painter.drawLine(rect.topRight(), rect.bottomRight());

    const QColor light(255, 255, 255, 40);
    painter.setPen(light);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
}

void FancyTabWidget::insertCornerWidget(int pos, QWidget *widget)
{
    auto layout = static_cast<QVBoxLayout *>(m_cornerWidgetContainer->layout());
    layout->insertWidget(pos, widget);
}

int FancyTabWidget::cornerWidgetCount() const
{
    // Counts layout items, the stretch included: 1 before any corner widget is added, 3 after two.
    return m_cornerWidgetContainer->layout()->count();
}

void FancyTabWidget::addCornerWidget(QWidget *widget)
{
    m_cornerWidgetContainer->layout()->addWidget(widget);
}

int FancyTabWidget::currentIndex() const
{
    return m_tabBar->currentIndex();
}

QStatusBar *FancyTabWidget::statusBar() const
{
    return m_statusBar;
}

void FancyTabWidget::setCurrentIndex(int index)
{
    if (m_tabBar->isTabEnabled(index))
        m_tabBar->setCurrentIndex(index);
}

// Listeners of currentAboutToShow still find the old page in the stack, those of currentChanged
// the new one. Only the stack is switched here, so a direct call leaves the bar's current index as
// it was; setCurrentIndex() moves both.
void FancyTabWidget::showWidget(int index)
{
    emit currentAboutToShow(index);
    m_modesStack->setCurrentIndex(index);
    emit currentChanged(index);
}

void FancyTabWidget::setTabToolTip(int index, const QString &toolTip)
{
    m_tabBar->setTabToolTip(index, toolTip);
}

void FancyTabWidget::setTabEnabled(int index, bool enable)
{
    m_tabBar->setTabEnabled(index, enable);
}

bool FancyTabWidget::isTabEnabled(int index) const
{
    return m_tabBar->isTabEnabled(index);
}

} // namespace Internal
} // namespace Core

// FancyColorButton

FancyColorButton::FancyColorButton(QWidget *parent)
    : m_parent(parent)
{
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
}

void FancyColorButton::mousePressEvent(QMouseEvent *event)
{
    if (!(event->modifiers() & Qt::ShiftModifier))
        return;
    const QColor color = QColorDialog::getColor(StyleHelper::requestedBaseColor(), m_parent);
    // getColor() blocks until the dialog closes and returns an invalid colour on cancel, which
    // leaves the base colour unchanged.
    if (color.isValid())
        StyleHelper::setBaseColor(color);
}
