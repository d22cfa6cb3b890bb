#pragma once

#include "utils_global.h"

#include <QLineEdit>

QT_BEGIN_NAMESPACE
class QAbstractButton;
class QMenu;
QT_END_NAMESPACE

namespace Utils {

class FancyLineEditPrivate;

// A line edit with an optional icon button inside each end. A button either pops up its menu or
// emits buttonClicked(). An auto-hidden button shows only while the edit holds text (a clear
// button, for example); its space stays reserved so the text does not jump.
class UTILS_EXPORT FancyLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    enum Side { Left = 0, Right = 1 };
    Q_ENUM(Side)

    explicit FancyLineEdit(QWidget *parent = nullptr);
    ~FancyLineEdit() override;

    QPixmap buttonPixmap(Side side) const;
    void setButtonPixmap(Side side, const QPixmap &pixmap);

    // The menu stays owned by the caller.
    QMenu *buttonMenu(Side side) const;
    void setButtonMenu(Side side, QMenu *menu);

    void setButtonVisible(Side side, bool visible);
    bool isButtonVisible(Side side) const;
    QAbstractButton *button(Side side) const;

    void setButtonToolTip(Side side, const QString &tip);
    void setButtonFocusPolicy(Side side, Qt::FocusPolicy policy);

    void setAutoHideButton(Side side, bool autoHide);
    bool hasAutoHideButton(Side side) const;

signals:
    void buttonClicked(Utils::FancyLineEdit::Side side);
    void leftButtonClicked();
    void rightButtonClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void handleButtonClicked(Side side);
    void updateButtons();
    void updateMargins();
    void updateButtonPositions();

    FancyLineEditPrivate *d;
};

} // namespace Utils
