/*
 * Draws a vertical bar of tool buttons, each showing a QAction as an icon or, if the action's
 * property "titledAction" is set, with a heading and a subtitle of two rows as well.
 * insertAction() binds a button to its action and lets it follow the action's visibility until
 * forceVisible() takes over. event() runs the hover fade, and paintEvent() draws it together with
 * icon and texts. sizeHint() reserves the height for the rows that paintEvent() places, so a
 * change to the layout concerns both.
 */
#include "fancyactionbar.h"

#include <utils/stringutils.h>
#include <utils/stylehelper.h>

#include <QAction>
#include <QEvent>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPropertyAnimation>
#include <QRegExp>
#include <QStyleOption>
#include <QVBoxLayout>

using namespace Utils;

namespace Core {
namespace Internal {

FancyToolButton::FancyToolButton(QWidget *parent)
    : QToolButton(parent)
{
    setAttribute(Qt::WA_Hover, true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

bool FancyToolButton::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::Enter:
    case QEvent::Leave: {
        // Deliberately not stopping a running fade: the newer animation simply wins by writing
        // last, which is invisible at these durations.
        auto animation = new QPropertyAnimation(this, "fader");
        // No start value is set, so the fade begins at the current one: leaving at 0.4 fades from
        // 0.4 to 0 without a jump.
        animation->setDuration(125);
        animation->setEndValue(e->type() == QEvent::Enter ? 1.0 : 0.0);
        animation->start(QAbstractAnimation::DeleteWhenStopped);
        return false;
    }
    default:
        return QToolButton::event(e);
    }
}

// Returns exactly two entries, on which paintEvent() relies. Searching from the end, it moves the
// break left until the first row fits, but stops before the second gets too wide. With 10
// characters per row, "main release debug" first breaks before "debug", which leaves 12 in front;
// the next break would make "release debug", 13, the second row. So the rows are "main release",
// elided, and "debug".
QStringList FancyToolButton::splitSubtitle(
    const QString &text, const QFontMetricsF &fm, qreal width)
{
    if (fm.horizontalAdvance(text) <= width)
        return { text, QString() };

    const QRegExp rx(QStringLiteral("\\s+"));
    int splitPos = -1;
    int n = text.length();
    do {
        n = rx.lastIndexIn(text, n - text.length() - 1);
        if (n >= 0) {
            const int candidate = n + rx.matchedLength();
            if (fm.horizontalAdvance(text.mid(candidate)) > width)
                break;
            splitPos = candidate;
        }
    } while (n > 0 && fm.horizontalAdvance(text.left(n)) > width);

    // Also reached when the word after the last white space is wider than a row by itself.
    if (splitPos < 0) {
        // No white space to break at: show the beginning and the end of the text.
        const QString line1 = fm.elidedText(text, Qt::ElideRight, width);
        // The second row takes up where the first was cut and then loses characters from its
        // front. For "abcdefghij" at 5 characters per row, "abcd…" leaves "efghij", which shrinks
        // to "…ghij".
        QString line2 = text.mid(Utils::commonPrefix(QStringList{line1, text}).length());
        const QChar ellipsis(0x2026);
        while (fm.horizontalAdvance(ellipsis + line2) > width && line2.length() > 3)
            line2.remove(0, 1);
        line2.prepend(ellipsis);
        return { line1, line2 };
    }
    // Only the first row can still be too wide; the second was measured before its break was
    // accepted.
    return { fm.elidedText(text.left(splitPos).trimmed(), Qt::ElideRight, width),
        text.mid(splitPos) };
}

static void drawShadowedText(
    QPainter *painter, const QRectF &rect, const QString &text, bool enabled)
{
    if (enabled) {
        const QPen white = painter->pen();
        painter->setPen(QColor(30, 30, 30, 80));
        painter->drawText(rect.translated(0, 1), Qt::AlignCenter, text);
        painter->setPen(white);
    }
    painter->drawText(rect, Qt::AlignCenter, text);
}

void FancyToolButton::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    const int w = width();
    const int h = height();
    const bool titled = defaultAction() && defaultAction()->property("titledAction").toBool();

    const auto gradientBackground = [&](const QColor &middle) {
        QLinearGradient grad(QPointF(0, 0), QPointF(w - 1, 0));
        grad.setColorAt(0, Qt::transparent);
        grad.setColorAt(0.5, middle);
        grad.setColorAt(1, Qt::transparent);
        painter.fillRect(rect(), grad);
        // The gradient stays set as the pen for the edge lines, so callers wrap this in save() and
        // restore().
        painter.setPen(QPen(grad, 1.0));
        return grad;
    };

    if (m_fader > 0 && isEnabled() && !isDown() && !isChecked()) {
        painter.save();
        gradientBackground(QColor(255, 255, 255, int(40 * m_fader)));
        painter.drawLine(0, 0, w - 1, 0);
        painter.drawLine(0, h - 1, w - 1, h - 1);
        painter.restore();
    } else if (isDown() || isChecked()) {
        painter.save();
        gradientBackground(QColor(0, 0, 0, 50));
        // The pen is translucent, so drawing the outer edges twice makes them darker than the
        // single line at 1.
        painter.drawLine(0, 0, w - 1, 0);
        painter.drawLine(0, 0, w - 1, 0);
        painter.drawLine(0, 1, w - 1, 1);
        painter.drawLine(0, h - 1, w - 1, h - 1);
        painter.drawLine(0, h - 1, w - 1, h - 1);
        painter.restore();
    }

    const QIcon::Mode iconMode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    QRect iconRect(0, 0, 32, 32);

    if (!titled) {
        iconRect.moveCenter(QPoint((w - 1) / 2, (h - 1) / 2));
        StyleHelper::drawIconWithShadow(
            icon(), iconRect, &painter, iconMode, 3, QColor(0, 0, 0, 130), QPoint(1, -2));
        return;
    }

    QFont normalFont(painter.font());
    normalFont.setPointSizeF(StyleHelper::sidebarFontSize());
    QFont boldFont(normalFont);
    boldFont.setWeight(QFont::Bold);
    const QFontMetricsF boldFm(boldFont);
    const QFontMetricsF normalFm(normalFont);
    const int lineHeight = int(boldFm.height());

    const QString heading = defaultAction()->property("heading").toString();
    // A heading that is set, even to an empty text, keeps its room above the icon; a null text
    // counts as no heading.
    const int headingOffset = heading.isNull() ? 0 : lineHeight + 4;

    // With a height of 100 and 14-pixel rows the icon's centre is at (100 - 5 - 28) / 2 = 33 and
    // the first subtitle row begins at 54. A heading adds 18 to the sum, which puts the centre at
    // 42 and the heading row from 8 to 22.
    const int centerY = (h - 5 - 2 * lineHeight + headingOffset) / 2;
    iconRect.moveCenter(QPoint((w - 1) / 2, centerY));
    StyleHelper::drawIconWithShadow(
        icon(), iconRect, &painter, iconMode, 3, QColor(0, 0, 0, 130), QPoint(1, -2));

    painter.setFont(normalFont);
    painter.setPen(isEnabled() ? QColor(Qt::white) : QColor(Qt::gray));

    const qreal available = w - 6;
    if (!heading.isEmpty()) {
        const QRectF headingRect(0, centerY - 20 - lineHeight, w, lineHeight);
        const QString elided = normalFm.elidedText(heading, Qt::ElideMiddle, available);
        drawShadowedText(&painter, headingRect, elided, isEnabled());
    }

    const QRectF row1(0, centerY + 21, w, lineHeight);
    const QRectF row2 = row1.translated(0, lineHeight);
    painter.setFont(boldFont);

    const QString subtitle = defaultAction()->property("subtitle").toString();
    const QStringList lines = splitSubtitle(subtitle, boldFm, available);
    if (!lines.at(0).isEmpty())
        drawShadowedText(&painter, row1, lines.at(0), isEnabled());
    if (!lines.at(1).isEmpty())
        drawShadowedText(&painter, row2, lines.at(1), isEnabled());

    if (!icon().isNull()) {
        QStyleOption option;
        option.initFrom(this);
        option.rect = QRect(w - 16, 0, 8, h);
        StyleHelper::drawArrow(QStyle::PE_IndicatorArrowRight, &painter, &option);
    }
}

// The width does not depend on the texts, which are fitted when painted. With 14-pixel rows and an
// icon size of at most 64 x 38, a titled button is 38 + 10 + 30 = 78 high, and 94 with a heading.
QSize FancyToolButton::sizeHint() const
{
    QSizeF buttonSize = iconSize().expandedTo(QSize(64, 38));
    if (defaultAction() && defaultAction()->property("titledAction").toBool()) {
        QFont boldFont(font());
        boldFont.setPointSizeF(StyleHelper::sidebarFontSize());
        boldFont.setWeight(QFont::Bold);
        const QFontMetricsF fm(boldFont);
        const qreal lineHeight = fm.height();
        const QString heading = defaultAction()->property("heading").toString();
        buttonSize.rheight() += 10;
        if (!heading.isEmpty())
            buttonSize.rheight() += lineHeight + 2;
        buttonSize.rheight() += 2 * lineHeight + 2;
    }
    return buttonSize.toSize();
}

QSize FancyToolButton::minimumSizeHint() const
{
    return QSize(8, 8);
}

void FancyToolButton::forceVisible(bool visible)
{
    m_hasForceVisible = true;
    setVisible(visible);
}

void FancyToolButton::actionChanged()
{
    // A forced button keeps the visibility it was given.
    if (m_hasForceVisible)
        return;
    if (QAction *action = defaultAction())
        setVisible(action->isVisible());
}

FancyActionBar::FancyActionBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("actionbar"));
    m_actionsLayout = new QVBoxLayout;
    auto spacerLayout = new QVBoxLayout;
    // The buttons have a layout of their own inside the outer one, so an index in insertAction()
    // counts only buttons and the 8 pixels stay below the last.
    spacerLayout->addLayout(m_actionsLayout);
    spacerLayout->addSpacing(8);
    spacerLayout->setContentsMargins(0, 0, 0, 0);
    spacerLayout->setSpacing(0);
    setLayout(spacerLayout);
    setContentsMargins(0, 2, 0, 0);
}

void FancyActionBar::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    // The dark and the light line lie in the 2 pixels the constructor keeps free at the top.
    painter.setPen(QColor(0, 0, 0, 40));
    painter.drawLine(0, 0, width() - 1, 0);
    painter.setPen(QColor(255, 255, 255, 40));
    painter.drawLine(1, 1, width() - 1, 1);
}

void FancyActionBar::addProjectSelector(QAction *action)
{
    insertAction(0, action);
}

void FancyActionBar::insertAction(int index, QAction *action)
{
    auto button = new FancyToolButton(this);
    button->setDefaultAction(action);
    connect(action, &QAction::changed, button, &FancyToolButton::actionChanged);
    m_actionsLayout->insertWidget(index, button);
}

QLayout *FancyActionBar::actionsLayout() const
{
    return m_actionsLayout;
}

// The same as the preferred size, so a layout does not squeeze the bar although its buttons would
// allow it.
QSize FancyActionBar::minimumSizeHint() const
{
    return sizeHint();
}

} // namespace Internal
} // namespace Core
