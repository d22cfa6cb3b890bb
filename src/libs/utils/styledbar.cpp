/*
 * Paints a bar and its separators through the current widget style instead of with colours of its
 * own. The bar keeps its row mode and light variant in dynamic properties, which the constructor
 * initialises and the getters read back, so the class needs no fields. Both paint handlers fill a
 * style option by hand and pass the widget along with it, which lets the style consult those
 * properties.
 */
#include "styledbar.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QVariant>

namespace Utils {

StyledBar::StyledBar(QWidget *parent)
    : QWidget(parent)
{
    setProperty("panelwidget", true);
    setProperty("panelwidget_singlerow", true);
    setProperty("lightColored", false);
}

void StyledBar::setSingleRow(bool singleRow)
{
    setProperty("panelwidget_singlerow", singleRow);
    // The style applies the fixed height when it polishes the widget, so polish again.
    style()->unpolish(this);
    style()->polish(this);
    // A fixed height is just an equal minimum and maximum, so resetting both frees the bar. This
    // has to follow polish(), which could otherwise set the limits again.
    if (!singleRow) {
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
    }
}

bool StyledBar::isSingleRow() const
{
    return property("panelwidget_singlerow").toBool();
}

void StyledBar::setLightColored(bool lightColored)
{
    if (isLightColored() == lightColored)
        return;
    setProperty("lightColored", lightColored);
    update();
}

bool StyledBar::isLightColored() const
{
    return property("lightColored").toBool();
}

void StyledBar::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    QStyleOptionToolBar option;
    option.rect = rect();
    option.state = QStyle::State_Horizontal;
    style()->drawControl(QStyle::CE_ToolBar, &option, &painter, this);
}

StyledSeparator::StyledSeparator(QWidget *parent)
    : QWidget(parent)
{
    setFixedWidth(10);
}

void StyledSeparator::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    QStyleOption option;
    option.rect = rect();
    option.state = QStyle::State_Horizontal;
    option.palette = palette();
    style()->drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, &option, &painter, this);
}

} // namespace Utils
