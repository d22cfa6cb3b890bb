#pragma once

#include "core_global.h"

#include <QProxyStyle>

class ManhattanStylePrivate;
class StyleAnimator;

// The application's widget style: a proxy over the platform's style that gives tool bars,
// status bars, tab bars and every widget marked "panelwidget" the environment's panel look,
// and fades tool buttons on panels between their hover and checked states.
// Install it with QApplication::setStyle(new ManhattanStyle(QApplication::style()->objectName())).
class CORE_EXPORT ManhattanStyle : public QProxyStyle
{
    Q_OBJECT

public:
    explicit ManhattanStyle(const QString &baseStyleName);
    ~ManhattanStyle() override;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
        QPainter *painter, const QWidget *widget = nullptr) const override;

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
        const QWidget *widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
        const QWidget *widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr,
        const QWidget *widget = nullptr, QStyleHintReturn *returnData = nullptr) const override;

    QPixmap standardPixmap(StandardPixmap standardPixmap, const QStyleOption *option,
        const QWidget *widget = nullptr) const override;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
        const QWidget *widget = nullptr) const override;

    void polish(QWidget *widget) override;
    void unpolish(QWidget *widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

    // False when the object or one of its ancestors opted out with "_q_custom_style_disabled".
    static bool styleEnabled(const QObject *object);
    // Whether the widget gets the panel look.
    static bool panelWidget(const QWidget *widget);
    // Whether the widget lies on a light-coloured panel.
    static bool lightColored(const QWidget *widget);
    static QPalette panelTextPalette(const QPalette &palette, bool lightColored = false);

    void drawButtonSeparator(QPainter *painter, const QRect &rect, bool reverse) const;

    // The animator that carries the hover fades of tool buttons.
    StyleAnimator *animator() const;

private:
    void drawPrimitiveOnPanel(PrimitiveElement element, const QStyleOption *option,
        QPainter *painter, const QWidget *widget) const;
    void startHoverTransition(const QStyleOption *option, const QWidget *widget) const;
    void drawToolButtonPanel(
        const QStyleOption *option, QPainter *painter, const QWidget *widget) const;
    void drawLineEditPanel(const QStyleOption *option, QPainter *painter) const;
    void drawComboBoxLabel(
        const QStyleOption *option, QPainter *painter, const QWidget *widget) const;
    void drawToolBar(const QStyleOption *option, QPainter *painter, const QWidget *widget) const;
    void drawToolButton(
        const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget) const;
    void drawComboBox(
        const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget) const;

    ManhattanStylePrivate *d;
};
