#include "fancylineedit.h"

#include <QAbstractButton>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace Utils {

namespace {

// A flat button that paints only its pixmap; the line edit's frame stays the visible border.
class IconButton : public QAbstractButton
{
public:
    explicit IconButton(QWidget *parent)
        : QAbstractButton(parent)
    {
        setCursor(Qt::ArrowCursor);
        setFocusPolicy(Qt::NoFocus);
    }

    void setPixmap(const QPixmap &pixmap)
    {
        m_pixmap = pixmap;
        updateGeometry();
        update();
    }
    QPixmap pixmap() const { return m_pixmap; }

    QSize sizeHint() const override
    {
        const QSize pixmapSize
            = m_pixmap.isNull() ? QSize(16, 16) : m_pixmap.size() / m_pixmap.devicePixelRatio();
        return pixmapSize + QSize(8, 2);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_pixmap.isNull())
            return;
        QPainter painter(this);
        const QSize size = m_pixmap.size() / m_pixmap.devicePixelRatio();
        QRect target(QPoint(), size);
        target.moveCenter(rect().center());
        if (!isEnabled())
            painter.setOpacity(0.4);
        painter.drawPixmap(target, m_pixmap);
    }

private:
    QPixmap m_pixmap;
};

} // namespace

class FancyLineEditPrivate
{
public:
    IconButton *buttons[2] = { nullptr, nullptr };
    QMenu *menus[2] = { nullptr, nullptr };
    bool visible[2] = { false, false };
    bool autoHide[2] = { false, false };
};

FancyLineEdit::FancyLineEdit(QWidget *parent)
    : QLineEdit(parent)
    , d(new FancyLineEditPrivate)
{
    // Lets queued connections and signal spies carry the side.
    qRegisterMetaType<Utils::FancyLineEdit::Side>();
    for (int i = 0; i < 2; ++i) {
        d->buttons[i] = new IconButton(this);
        d->buttons[i]->hide();
        const Side side = Side(i);
        connect(d->buttons[i], &QAbstractButton::clicked, this,
            [this, side] { handleButtonClicked(side); });
    }
    d->buttons[Left]->setObjectName(QLatin1String("leftButton"));
    d->buttons[Right]->setObjectName(QLatin1String("rightButton"));
    connect(this, &QLineEdit::textChanged, this, &FancyLineEdit::updateButtons);
    updateMargins();
}

FancyLineEdit::~FancyLineEdit()
{
    delete d;
}

QPixmap FancyLineEdit::buttonPixmap(Side side) const
{
    return d->buttons[side]->pixmap();
}

void FancyLineEdit::setButtonPixmap(Side side, const QPixmap &pixmap)
{
    d->buttons[side]->setPixmap(pixmap);
    updateMargins();
    updateButtonPositions();
}

QMenu *FancyLineEdit::buttonMenu(Side side) const
{
    return d->menus[side];
}

void FancyLineEdit::setButtonMenu(Side side, QMenu *menu)
{
    d->menus[side] = menu;
}

void FancyLineEdit::setButtonVisible(Side side, bool visible)
{
    d->visible[side] = visible;
    updateMargins();
    updateButtons();
}

bool FancyLineEdit::isButtonVisible(Side side) const
{
    return d->visible[side];
}

QAbstractButton *FancyLineEdit::button(Side side) const
{
    return d->buttons[side];
}

void FancyLineEdit::setButtonToolTip(Side side, const QString &tip)
{
    d->buttons[side]->setToolTip(tip);
}

void FancyLineEdit::setButtonFocusPolicy(Side side, Qt::FocusPolicy policy)
{
    d->buttons[side]->setFocusPolicy(policy);
}

void FancyLineEdit::setAutoHideButton(Side side, bool autoHide)
{
    d->autoHide[side] = autoHide;
    updateButtons();
}

bool FancyLineEdit::hasAutoHideButton(Side side) const
{
    return d->autoHide[side];
}

void FancyLineEdit::handleButtonClicked(Side side)
{
    if (QMenu *menu = d->menus[side]) {
        menu->exec(mapToGlobal(rect().bottomLeft()));
        return;
    }
    emit buttonClicked(side);
    if (side == Left)
        emit leftButtonClicked();
    else
        emit rightButtonClicked();
}

void FancyLineEdit::updateButtons()
{
    for (int i = 0; i < 2; ++i) {
        const bool shown = d->visible[i] && (!d->autoHide[i] || !text().isEmpty());
        d->buttons[i]->setVisible(shown);
    }
    updateButtonPositions();
}

void FancyLineEdit::updateMargins()
{
    const bool leftToRight = layoutDirection() == Qt::LeftToRight;
    const int leftWidth = d->visible[Left] ? d->buttons[Left]->sizeHint().width() : 0;
    const int rightWidth = d->visible[Right] ? d->buttons[Right]->sizeHint().width() : 0;
    if (leftToRight)
        setTextMargins(leftWidth, 0, rightWidth, 0);
    else
        setTextMargins(rightWidth, 0, leftWidth, 0);
}

void FancyLineEdit::updateButtonPositions()
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    // The contents rectangle excludes the frame but not the text margins the buttons sit in.
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const QRect area = contents.isValid() ? contents : rect();
    for (int i = 0; i < 2; ++i) {
        Side side = Side(i);
        if (layoutDirection() == Qt::RightToLeft)
            side = side == Left ? Right : Left;
        const int width = d->buttons[i]->sizeHint().width();
        QRect r = rect();
        r.setTop(area.top());
        r.setBottom(area.bottom());
        if (side == Left) {
            r.setLeft(area.left());
            r.setWidth(width);
        } else {
            r.setLeft(area.right() - width + 1);
            r.setWidth(width);
        }
        d->buttons[i]->setGeometry(r);
    }
}

void FancyLineEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    updateButtonPositions();
}

void FancyLineEdit::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) {
        updateMargins();
        updateButtonPositions();
    }
}

} // namespace Utils
