#include "manhattanstyle.h"

#include "styleanimator.h"

#include <utils/fancymainwindow.h>
#include <utils/hostosinfo.h>
#include <utils/stylehelper.h>

#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QStatusBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <optional>

using Utils::StyleHelper;

namespace {

// Marks the options with which the style renders the two ends of a fade itself: they are
// drawn plainly, neither starting a fade nor showing a running one. Qt sets this state bit on
// no tool button panel.
const QStyle::StateFlag AnimatingState = QStyle::State_DownArrow;

const int FadeInDuration = 75;
const int FadeOutDuration = 150;

bool isDialogWindow(const QWidget *widget)
{
    return widget->window()->windowType() == Qt::Dialog;
}

// The style's flags ("panelwidget", "lightColored" ...) are dynamic properties that the widgets'
// owners set. QObject::property() first looks the name up among the properties the class
// declares, comparing it with every one of them, and that costs more than the rest of most
// style calls (each call asks along the whole parent chain). Whether a class declares the name
// is looked up once per class; otherwise only the object's dynamic properties are asked.
bool flag(const QObject *object, const char *name)
{
    static QHash<QPair<const QMetaObject *, const char *>, bool> declaredByClass;
    const QMetaObject *metaObject = object->metaObject();
    const auto key = qMakePair(metaObject, name);
    auto it = declaredByClass.constFind(key);
    if (it == declaredByClass.constEnd())
        it = declaredByClass.insert(key, metaObject->indexOfProperty(name) >= 0);
    if (!it.value()) {
        const QList<QByteArray> dynamicNames = object->dynamicPropertyNames();
        if (std::none_of(dynamicNames.cbegin(), dynamicNames.cend(),
                [name](const QByteArray &dynamicName) { return dynamicName == name; })) {
            return false;
        }
    }
    return object->property(name).toBool();
}

} // namespace

class ManhattanStylePrivate
{
public:
    // The images are decoded when first drawn, not when the style is made: most of them are
    // not needed before the window has been shown, and some never are.
    const QImage &lineEditImage()
    {
        return loaded(m_lineEditImage, ":/core/images/inputfield.png");
    }
    const QImage &lineEditDisabledImage()
    {
        return loaded(m_lineEditDisabledImage, ":/core/images/inputfield_disabled.png");
    }
    const QPixmap &extensionButtonPixmap()
    {
        return loaded(m_extensionButtonPixmap, ":/core/images/extension.png");
    }
    const QPixmap &closeButtonPixmap()
    {
        return loaded(m_closeButtonPixmap, ":/core/images/closebutton.png");
    }

    StyleAnimator animator;

private:
    template <typename Picture>
    static const Picture &loaded(std::optional<Picture> &slot, const char *fileName)
    {
        if (!slot)
            slot.emplace(QLatin1String(fileName));
        return *slot;
    }

    std::optional<QImage> m_lineEditImage;
    std::optional<QImage> m_lineEditDisabledImage;
    std::optional<QPixmap> m_extensionButtonPixmap;
    std::optional<QPixmap> m_closeButtonPixmap;
};

ManhattanStyle::ManhattanStyle(const QString &baseStyleName)
    : QProxyStyle(QStyleFactory::create(baseStyleName))
    , d(new ManhattanStylePrivate)
{
}

ManhattanStyle::~ManhattanStyle()
{
    delete d;
}

StyleAnimator *ManhattanStyle::animator() const
{
    return &d->animator;
}

bool ManhattanStyle::styleEnabled(const QObject *object)
{
    for (const QObject *o = object; o; o = o->parent()) {
        if (flag(o, "_q_custom_style_disabled"))
            return false;
    }
    return true;
}

bool ManhattanStyle::panelWidget(const QWidget *widget)
{
    if (!widget)
        return false;
    // Dialogs keep the platform look, even for their tool bars.
    if (isDialogWindow(widget))
        return false;
    if (qobject_cast<const Utils::FancyMainWindow *>(widget))
        return true;
    if (qobject_cast<const QTabBar *>(widget))
        return styleEnabled(widget);
    for (const QWidget *p = widget; p; p = p->parentWidget()) {
        if (qobject_cast<const QToolBar *>(p) || qobject_cast<const QStatusBar *>(p)
            || flag(p, "panelwidget")) {
            return styleEnabled(widget);
        }
    }
    return false;
}

bool ManhattanStyle::lightColored(const QWidget *widget)
{
    if (!widget)
        return false;
    if (isDialogWindow(widget))
        return false;
    for (const QWidget *p = widget; p; p = p->parentWidget()) {
        if (flag(p, "lightColored"))
            return true;
    }
    return false;
}

QPalette ManhattanStyle::panelTextPalette(const QPalette &palette, bool lightColored)
{
    QPalette result = palette;
    QColor color = StyleHelper::panelTextColor(lightColored);
    result.setBrush(QPalette::All, QPalette::WindowText, color);
    result.setBrush(QPalette::All, QPalette::ButtonText, color);
    color.setAlpha(100);
    result.setBrush(QPalette::Disabled, QPalette::WindowText, color);
    result.setBrush(QPalette::Disabled, QPalette::ButtonText, color);
    return result;
}

void ManhattanStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    if (!widget)
        return;

    // The Oxygen style lays out tool bars and docks with margins of its own that do not fit
    // the panels.
    QStyle *base = baseStyle();
    if (base && (base->inherits("OxygenStyle") || base->inherits("Oxygen::Style"))
        && (qobject_cast<QToolBar *>(widget) || qobject_cast<QDockWidget *>(widget))) {
        widget->removeEventFilter(base);
        widget->setContentsMargins(0, 0, 0, 0);
    }

    // A tool bar takes its margins and spacing from the style when it is made; one made
    // without a parent (a panel then) and placed elsewhere later asks again where it is now.
    if (auto toolBar = qobject_cast<QToolBar *>(widget)) {
        QEvent styleChange(QEvent::StyleChange);
        QCoreApplication::sendEvent(toolBar, &styleChange);
    }

    if (!panelWidget(widget))
        return;

    if (qobject_cast<QDockWidget *>(widget))
        widget->setContentsMargins(0, 0, 0, 0);
    widget->setAttribute(Qt::WA_LayoutUsesWidgetRect, true);
    if (qobject_cast<QToolButton *>(widget) || qobject_cast<QLineEdit *>(widget)) {
        widget->setAttribute(Qt::WA_Hover);
        widget->setMaximumHeight(22);
    } else if (qobject_cast<QLabel *>(widget)) {
        // Dark text on light bars, or it would be white on white.
        widget->setPalette(panelTextPalette(widget->palette(), lightColored(widget)));
    } else if (flag(widget, "panelwidget_singlerow")) {
        widget->setFixedHeight(24);
    } else if (qobject_cast<QStatusBar *>(widget)) {
        widget->setFixedHeight(26);
        // The bar draws its temporary messages in its own window text colour.
        widget->setPalette(panelTextPalette(widget->palette(), false));
    } else if (qobject_cast<QComboBox *>(widget)) {
        widget->setMaximumHeight(22);
        widget->setAttribute(Qt::WA_Hover);
    }
}

void ManhattanStyle::unpolish(QWidget *widget)
{
    QProxyStyle::unpolish(widget);
    if (!panelWidget(widget))
        return;
    widget->setAttribute(Qt::WA_LayoutUsesWidgetRect, false);
    if (qobject_cast<QTabBar *>(widget) || qobject_cast<QToolBar *>(widget)
        || qobject_cast<QComboBox *>(widget)) {
        widget->setAttribute(Qt::WA_Hover, false);
    }
}

int ManhattanStyle::pixelMetric(
    PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    const int baseValue = QProxyStyle::pixelMetric(metric, option, widget);
    switch (metric) {
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
    case PM_ToolBarItemSpacing:
    case PM_ToolBarItemMargin:
        return panelWidget(widget) ? 0 : baseValue;
    case PM_DefaultFrameWidth:
        return qobject_cast<const QLineEdit *>(widget) && panelWidget(widget) ? 1 : baseValue;
    case PM_DockWidgetSeparatorExtent:
    case PM_DockWidgetHandleExtent:
        return 1;
    case PM_SplitterWidth:
        return widget && flag(widget, "minisplitter") ? 1 : baseValue;
    case PM_ToolBarFrameWidth:
        return panelWidget(widget) ? 1 : baseValue;
    case PM_ToolBarIconSize:
        return panelWidget(widget) ? 16 : baseValue;
    default:
        return baseValue;
    }
}

QSize ManhattanStyle::sizeFromContents(
    ContentsType type, const QStyleOption *option, const QSize &size, const QWidget *widget) const
{
    const QSize baseSize = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_Splitter && widget && flag(widget, "minisplitter"))
        return QSize(1, 1);
    if (type == CT_ComboBox && panelWidget(widget))
        return baseSize + QSize(14, 0);
    return baseSize;
}

int ManhattanStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
    QStyleHintReturn *returnData) const
{
    const int baseValue = QProxyStyle::styleHint(hint, option, widget, returnData);
    switch (hint) {
    case SH_EtchDisabledText:
        return panelWidget(widget) ? false : baseValue;
    case SH_ItemView_ArrowKeysNavigateIntoChildren:
        return true;
    case SH_ItemView_PaintAlternatingRowColorsForEmptyArea:
        if (widget && flag(widget, "AlternateEmpty"))
            return true;
        return baseValue;
    default:
        return baseValue;
    }
}

QPixmap ManhattanStyle::standardPixmap(
    StandardPixmap standardPixmap, const QStyleOption *option, const QWidget *widget) const
{
    if (!widget || panelWidget(widget)) {
        if (standardPixmap == SP_TitleBarCloseButton)
            return d->closeButtonPixmap();
        if (standardPixmap == SP_ToolBarHorizontalExtensionButton)
            return d->extensionButtonPixmap();
    }
    return QProxyStyle::standardPixmap(standardPixmap, option, widget);
}

QIcon ManhattanStyle::standardIcon(
    StandardPixmap standardIcon, const QStyleOption *option, const QWidget *widget) const
{
    if (standardIcon == SP_TitleBarCloseButton
        || standardIcon == SP_ToolBarHorizontalExtensionButton) {
        return QIcon(standardPixmap(standardIcon, option, widget));
    }
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}

void ManhattanStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
    QPainter *painter, const QWidget *widget) const
{
    if (!panelWidget(widget)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    if (element == PE_PanelButtonTool && widget && !(option->state & AnimatingState))
        startHoverTransition(option, widget);
    drawPrimitiveOnPanel(element, option, painter, widget);
}

void ManhattanStyle::startHoverTransition(const QStyleOption *option, const QWidget *widget) const
{
    // The style keeps what it drew last on the widget itself, so that it needs no list of
    // the widgets it has seen.
    auto w = const_cast<QWidget *>(widget);
    const int oldState = w->property("_q_stylestate").toInt();
    const QRect oldRect = w->property("_q_stylerect").toRect();
    const QRect newRect = QRect(0, 0, w->width(), w->height());
    w->setProperty("_q_stylestate", int(option->state));
    w->setProperty("_q_stylerect", newRect);

    // A new size would need both images rendered again; the plain drawing is good enough.
    if (oldRect != newRect) {
        d->animator.removeAnimation(w);
        return;
    }
    const int changed = oldState ^ int(option->state);
    if (!(changed & (State_On | State_MouseOver)))
        return;
    if (option->rect.isEmpty())
        return;

    QImage startImage(option->rect.size(), QImage::Format_ARGB32_Premultiplied);
    QImage endImage(option->rect.size(), QImage::Format_ARGB32_Premultiplied);
    Animation *existing = d->animator.animationFor(w);

    // Both ends are rendered at the images' origin, wherever the panel sits in the widget.
    QStyleOption startOption = *option;
    startOption.state = State(oldState) | AnimatingState;
    startOption.rect.moveTo(0, 0);
    startImage.fill(0);

    auto transition = new Transition;
    transition->setWidget(w);
    {
        QPainter startPainter(&startImage);
        if (existing) {
            // Continue from the frame on screen, so that a quick change back does not jump.
            existing->paintFrame(&startPainter, &startOption);
            d->animator.removeAnimation(w);
        } else {
            drawPrimitive(PE_PanelButtonTool, &startOption, &startPainter, widget);
        }
    }

    QStyleOption endOption = *option;
    endOption.state |= AnimatingState;
    endOption.rect.moveTo(0, 0);
    transition->setStartImage(startImage);
    d->animator.addAnimation(transition);

    endImage.fill(0);
    {
        QPainter endPainter(&endImage);
        drawPrimitive(PE_PanelButtonTool, &endOption, &endPainter, widget);
    }
    transition->setEndImage(endImage);
    transition->setDuration(oldState & State_MouseOver ? FadeOutDuration : FadeInDuration);
    transition->setStartTime(QTime::currentTime());
}

void ManhattanStyle::drawPrimitiveOnPanel(PrimitiveElement element, const QStyleOption *option,
    QPainter *painter, const QWidget *widget) const
{
    const QRect rect = option->rect;
    switch (element) {
    case PE_FrameDockWidget:
        QCommonStyle::drawPrimitive(element, option, painter, widget);
        break;
    case PE_FrameStatusBarItem:
        break;
    case PE_PanelButtonTool:
        drawToolButtonPanel(option, painter, widget);
        break;
    case PE_PanelLineEdit:
        drawLineEditPanel(option, painter);
        break;
    case PE_IndicatorArrowDown:
    case PE_IndicatorArrowLeft:
    case PE_IndicatorArrowRight:
    case PE_IndicatorArrowUp:
        StyleHelper::drawArrow(element, painter, option);
        break;
    case PE_IndicatorDockWidgetResizeHandle:
        painter->fillRect(rect, StyleHelper::borderColor());
        break;
    case PE_IndicatorToolBarHandle: {
        painter->save();
        QPainterPath path;
        const bool horizontal = option->state & State_Horizontal;
        if (horizontal) {
            for (int y = rect.top() + 6; y < rect.height() - 8; y += 6)
                path.addRect(rect.left() + 2, y, 2, 2);
        } else {
            for (int x = rect.left() + 6; x < rect.width() - 8; x += 6)
                path.addRect(x, rect.top() + 2, 2, 2);
        }
        painter->setPen(Qt::NoPen);
        QColor dark = StyleHelper::borderColor();
        dark.setAlphaF(0.4);
        QColor light = StyleHelper::baseColor();
        light.setAlphaF(0.4);
        painter->fillPath(path, light);
        painter->save();
        painter->translate(1, 1);
        painter->fillPath(path, dark);
        painter->restore();
        painter->translate(3, 3);
        painter->fillPath(path, light);
        painter->translate(1, 1);
        painter->fillPath(path, dark);
        painter->restore();
        break;
    }
    case PE_IndicatorToolBarSeparator: {
        QColor separatorColor = StyleHelper::borderColor();
        separatorColor.setAlpha(100);
        painter->save();
        painter->setPen(separatorColor);
        if (option->state & State_Horizontal) {
            const int x = rect.left() + rect.width() / 2;
            painter->drawLine(x, rect.bottom() - 6, x, rect.top() + 6);
        } else {
            painter->setPen(option->palette.window().color().darker(110));
            const int y = rect.top() + rect.height() / 2;
            painter->drawLine(rect.left() + 6, y, rect.right() - 6, y);
        }
        painter->restore();
        break;
    }
    case PE_PanelStatusBar: {
        painter->save();
        QLinearGradient grad(
            rect.topLeft(), QPoint((rect.left() + rect.right()) / 2, rect.bottom()));
        grad.setColorAt(0, StyleHelper::shadowColor().darker(164));
        grad.setColorAt(1, StyleHelper::baseColor().darker(130));
        painter->fillRect(rect, grad);
        painter->setPen(QColor(255, 255, 255, 60));
        painter->drawLine(rect.left(), rect.top() + 1, rect.right(), rect.top() + 1);
        painter->setPen(StyleHelper::borderColor().darker(110));
        painter->drawLine(rect.topLeft(), rect.topRight());
        painter->restore();
        break;
    }
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        break;
    }
}

void ManhattanStyle::drawToolButtonPanel(
    const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    if (!(option->state & AnimatingState)) {
        if (Animation *animation = d->animator.animationFor(widget)) {
            animation->paintFrame(painter, option);
            return;
        }
    }

    const QRect rect = option->rect;
    painter->save();
    if (option->state & (State_Sunken | State_On)) {
        painter->fillRect(rect, QColor(0, 0, 0, 40));
        painter->setPen(QColor(0, 0, 0, 30));
        painter->drawLine(rect.left() + 1, rect.top(), rect.right() - 1, rect.top());
        painter->drawLine(rect.topLeft(), rect.bottomLeft());
        painter->drawLine(rect.topRight(), rect.bottomRight());
    } else if ((option->state & State_Enabled) && (option->state & State_MouseOver)) {
        painter->fillRect(rect, QColor(255, 255, 255, 37));
    }

    if ((option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange)) {
        QColor highlight = option->palette.highlight().color();
        highlight.setAlphaF(0.4);
        painter->setPen(QPen(highlight.lighter(150), 1));
        highlight.setAlphaF(0.3);
        painter->setBrush(highlight);
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF focusRect = QRectF(rect).adjusted(2.5, 2.5, -2.5, -2.5);
        painter->drawRoundedRect(focusRect, 2, 2);
    }
    painter->restore();
}

void ManhattanStyle::drawLineEditPanel(const QStyleOption *option, QPainter *painter) const
{
    painter->save();
    const QRect filledRect = option->rect.adjusted(1, 1, -1, -1);
    painter->setBrushOrigin(filledRect.topLeft());
    painter->fillRect(filledRect, option->palette.base());

    if (option->state & State_Enabled)
        StyleHelper::drawCornerImage(d->lineEditImage(), painter, option->rect, 5, 5, 5, 5);
    else
        StyleHelper::drawCornerImage(d->lineEditDisabledImage(), painter, option->rect, 5, 5, 5, 5);

    if (option->state & (State_HasFocus | State_MouseOver)) {
        QColor hover = StyleHelper::baseColor();
        hover.setAlpha(option->state & State_HasFocus ? 100 : 50);
        painter->setPen(QPen(hover, 1));
        painter->drawRect(QRectF(option->rect.adjusted(1, 1, -2, -2)));
    }
    painter->restore();
}

void ManhattanStyle::drawControl(ControlElement element, const QStyleOption *option,
    QPainter *painter, const QWidget *widget) const
{
    if (!panelWidget(widget)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }

    switch (element) {
    case CE_TabBarTabShape:
        if (const auto tab = qstyleoption_cast<const QStyleOptionTab *>(option)) {
            QStyleOptionTab adjusted = *tab;
            if (tab->cornerWidgets == QStyleOptionTab::NoCornerWidgets
                && (tab->position == QStyleOptionTab::Beginning
                    || tab->position == QStyleOptionTab::OnlyOneTab)) {
                if (option->direction == Qt::LeftToRight)
                    adjusted.rect.adjust(-1, 0, 0, 0);
                else
                    adjusted.rect.adjust(0, 0, 1, 0);
            }
            QProxyStyle::drawControl(element, &adjusted, painter, widget);
        }
        break;
    case CE_SizeGrip: {
        painter->save();
        const QRect r = option->rect;
        const int s = qMin(r.width(), r.height());
        if (r.width() > r.height())
            painter->translate(r.width() - r.height(), 0);
        else if (r.height() > r.width())
            painter->translate(0, r.height() - r.width());
        QColor lineColor = Qt::white;
        lineColor.setAlphaF(0.1);
        painter->setPen(lineColor);
        const int x = r.left();
        const int y = r.top();
        for (int k = 0; k < 4; ++k) {
            if (option->direction == Qt::LeftToRight)
                painter->drawLine(x + 4 * k, s, s, y + 4 * k);
            else
                painter->drawLine(x, y + 4 * k, x + s - 4 * k, s);
        }
        painter->restore();
        break;
    }
    case CE_Splitter:
        painter->fillRect(option->rect, StyleHelper::borderColor());
        break;
    case CE_ComboBoxLabel:
        drawComboBoxLabel(option, painter, widget);
        break;
    case CE_ToolBar:
        drawToolBar(option, painter, widget);
        break;
    default:
        QProxyStyle::drawControl(element, option, painter, widget);
        break;
    }
}

void ManhattanStyle::drawComboBoxLabel(
    const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    const auto cb = qstyleoption_cast<const QStyleOptionComboBox *>(option);
    if (!cb)
        return;
    painter->save();
    QRect editRect = subControlRect(CC_ComboBox, cb, SC_ComboBoxEditField, widget);
    const bool drawIcon = !(widget && flag(widget, "hideicon"));
    if (!cb->currentIcon.isNull() && drawIcon) {
        const QIcon::Mode mode = cb->state & State_Enabled ? QIcon::Normal : QIcon::Disabled;
        const QPixmap pixmap = cb->currentIcon.pixmap(cb->iconSize, mode);
        QRect iconRect(editRect);
        iconRect.setWidth(cb->iconSize.width() + 4);
        iconRect = alignedRect(
            cb->direction, Qt::AlignLeft | Qt::AlignVCenter, iconRect.size(), editRect);
        if (cb->editable)
            painter->fillRect(iconRect, cb->palette.brush(QPalette::Base));
        drawItemPixmap(painter, iconRect, Qt::AlignCenter, pixmap);

        if (cb->direction == Qt::RightToLeft)
            editRect.translate(-4 - cb->iconSize.width(), 0);
        else
            editRect.translate(cb->iconSize.width() + 4, 0);
        // Room for the arrow.
        editRect.adjust(0, 0, -13, 0);
    }

    const QString text
        = option->fontMetrics.elidedText(cb->currentText, Qt::ElideRight, editRect.width());
    const QRect textRect = editRect.adjusted(1, 0, -1, 0);
    if (option->state & State_Enabled) {
        painter->setPen(QColor(0, 0, 0, 70));
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
    } else {
        painter->setOpacity(0.8);
    }
    painter->setPen(StyleHelper::panelTextColor());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
    painter->restore();
}

void ManhattanStyle::drawToolBar(
    const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    const QRect rect = option->rect;
    // Computing the gradient over the whole window lets neighbouring panels join seamlessly.
    QRect gradientSpan = rect;
    if (widget) {
        const QPoint offset
            = widget->window()->mapToGlobal(rect.topLeft()) - widget->mapToGlobal(rect.topLeft());
        gradientSpan = QRect(offset, widget->window()->size());
    }
    const bool horizontal = option->state & State_Horizontal;
    const bool light = lightColored(widget);
    if (horizontal)
        StyleHelper::horizontalGradient(painter, gradientSpan, rect, light);
    else
        StyleHelper::verticalGradient(painter, gradientSpan, rect, light);

    painter->save();
    painter->setPen(light ? QColor(0x888888) : StyleHelper::borderColor());
    if (horizontal) {
        const QColor lighter(255, 255, 255, light ? 180 : 40);
        if (widget && flag(widget, "topBorder")) {
            painter->drawLine(rect.topLeft(), rect.topRight());
            painter->setPen(lighter);
            painter->drawLine(rect.left(), rect.top() + 1, rect.right(), rect.top() + 1);
        } else {
            painter->drawLine(rect.bottomLeft(), rect.bottomRight());
            painter->setPen(lighter);
            painter->drawLine(rect.topLeft(), rect.topRight());
        }
    } else {
        painter->drawLine(rect.topLeft(), rect.bottomLeft());
        painter->drawLine(rect.topRight(), rect.bottomRight());
    }
    painter->restore();
}

void ManhattanStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
    QPainter *painter, const QWidget *widget) const
{
    if (!panelWidget(widget)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    switch (control) {
    case CC_ToolButton:
        drawToolButton(option, painter, widget);
        break;
    case CC_ComboBox:
        drawComboBox(option, painter, widget);
        break;
    default:
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        break;
    }
}

void ManhattanStyle::drawToolButton(
    const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget) const
{
    const auto toolButton = qstyleoption_cast<const QStyleOptionToolButton *>(option);
    if (!toolButton)
        return;

    const bool reverse = option->direction == Qt::RightToLeft;
    if (widget && flag(widget, "showborder"))
        drawButtonSeparator(painter, option->rect, reverse);

    const QRect button = subControlRect(CC_ToolButton, toolButton, SC_ToolButton, widget);
    const QRect menuArea = subControlRect(CC_ToolButton, toolButton, SC_ToolButtonMenu, widget);

    State buttonState = toolButton->state;
    if ((buttonState & State_AutoRaise) && !(buttonState & State_MouseOver))
        buttonState &= ~State_Raised;
    State menuState = buttonState;
    if (toolButton->state & State_Sunken) {
        if (toolButton->activeSubControls & SC_ToolButton)
            buttonState |= State_Sunken;
        if (toolButton->activeSubControls & SC_ToolButtonMenu)
            menuState |= State_Sunken;
    }

    QStyleOption tool(0);
    tool.palette = toolButton->palette;
    if (toolButton->subControls & SC_ToolButton) {
        tool.rect = button;
        tool.state = buttonState;
        drawPrimitive(PE_PanelButtonTool, &tool, painter, widget);
    }

    QStyleOptionToolButton label = *toolButton;
    label.palette = panelTextPalette(option->palette, lightColored(widget));
    const int frameWidth = pixelMetric(PM_DefaultFrameWidth, option, widget);
    label.rect = button.adjusted(frameWidth, frameWidth, -frameWidth, -frameWidth);
    drawControl(CE_ToolButtonLabel, &label, painter, widget);

    if (toolButton->subControls & SC_ToolButtonMenu) {
        tool.state = menuState;
        tool.rect = menuArea.adjusted(1, 1, -1, -1);
        if (menuState & (State_Sunken | State_On | State_Raised)) {
            painter->setPen(Qt::gray);
            painter->drawLine(tool.rect.topLeft(), tool.rect.bottomLeft());
            if (menuState & State_Sunken)
                painter->fillRect(tool.rect.adjusted(0, -1, 1, 1), QColor(0, 0, 0, 50));
            else if (menuState & State_MouseOver)
                painter->fillRect(tool.rect.adjusted(0, -1, 1, 1), QColor(255, 255, 255, 50));
        }
        tool.rect = tool.rect.adjusted(2, 2, -2, -2);
        drawPrimitive(PE_IndicatorArrowDown, &tool, painter, widget);
    } else if ((toolButton->features & QStyleOptionToolButton::HasMenu)
        && !(widget && flag(widget, "noArrow"))) {
        const int arrowSize = 6;
        const QRect inner = toolButton->rect.adjusted(1, 1, -1, -1);
        QStyleOptionToolButton arrowOption = *toolButton;
        arrowOption.palette = panelTextPalette(option->palette);
        arrowOption.rect = QRect(
            inner.right() - arrowSize - 1, inner.height() - arrowSize - 2, arrowSize, arrowSize);
        drawPrimitive(PE_IndicatorArrowDown, &arrowOption, painter, widget);
    }
}

void ManhattanStyle::drawComboBox(
    const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget) const
{
    const auto cb = qstyleoption_cast<const QStyleOptionComboBox *>(option);
    if (!cb)
        return;

    painter->save();
    const bool isEmpty = cb->currentText.isEmpty() && cb->currentIcon.isNull();
    const bool reverse = option->direction == Qt::RightToLeft;
    const bool drawBorder = !(widget && flag(widget, "hideborder"));
    const bool alignArrow = widget && flag(widget, "alignarrow");

    if (drawBorder)
        drawButtonSeparator(painter, option->rect, reverse);

    // An empty combo box has nothing to choose from: it looks neither enabled nor pressed.
    QStyleOption panel = *option;
    if (isEmpty)
        panel.state &= ~(State_Enabled | State_Sunken);
    painter->save();
    if (drawBorder)
        painter->setClipRect(panel.rect.adjusted(0, 0, -2, 0));
    drawPrimitive(PE_PanelButtonTool, &panel, painter, widget);
    painter->restore();

    const QRect rect = option->rect;
    const int centre = (rect.top() + rect.bottom()) / 2;
    const int left = !reverse ? rect.right() - 12 : rect.left() + 12;
    QRect arrowRect(left, centre - 3, 9, 9);

    if (alignArrow) {
        const int textWidth = option->fontMetrics.horizontalAdvance(cb->currentText);
        const int alignedLeft = !reverse ? qMin(textWidth + 10, rect.width() - 16)
                                         : qMax(rect.width() - textWidth - 14, 4);
        arrowRect.moveLeft(alignedLeft);
    }
    if (option->state & State_On) {
        arrowRect.translate(QProxyStyle::pixelMetric(PM_ButtonShiftHorizontal, option, widget),
            QProxyStyle::pixelMetric(PM_ButtonShiftVertical, option, widget));
    }

    QStyleOption arrowOption = *option;
    arrowOption.rect = arrowRect;
    if (isEmpty)
        arrowOption.state &= ~(State_Enabled | State_Sunken);

    // The up and down arrows stand for the pop-up that covers the combo box on macOS; other
    // bases (Fusion) give the same hint for a list that drops down below it.
    if (Utils::HostOsInfo::isMacHost() && styleHint(SH_ComboBox_Popup, option, widget)) {
        arrowOption.rect.translate(0, -3);
        drawPrimitive(PE_IndicatorArrowUp, &arrowOption, painter, widget);
        arrowOption.rect.translate(0, 6);
        drawPrimitive(PE_IndicatorArrowDown, &arrowOption, painter, widget);
    } else {
        drawPrimitive(PE_IndicatorArrowDown, &arrowOption, painter, widget);
    }
    painter->restore();
}

void ManhattanStyle::drawButtonSeparator(QPainter *painter, const QRect &rect, bool reverse) const
{
    QLinearGradient grad(rect.topRight(), rect.bottomRight());
    grad.setColorAt(0, QColor(255, 255, 255, 20));
    grad.setColorAt(0.4, QColor(255, 255, 255, 60));
    grad.setColorAt(0.7, QColor(255, 255, 255, 50));
    grad.setColorAt(1, QColor(255, 255, 255, 40));
    painter->setPen(QPen(grad, 0));
    painter->drawLine(rect.topRight(), rect.bottomRight());

    grad.setColorAt(0, QColor(0, 0, 0, 30));
    grad.setColorAt(0.4, QColor(0, 0, 0, 70));
    grad.setColorAt(0.7, QColor(0, 0, 0, 70));
    grad.setColorAt(1, QColor(0, 0, 0, 40));
    painter->setPen(QPen(grad, 0));
    if (reverse)
        painter->drawLine(rect.topLeft(), rect.bottomLeft());
    else
        painter->drawLine(rect.topRight() - QPoint(1, 0), rect.bottomRight() - QPoint(1, 0));
}
