/*
 * Wires the base class's right button to clear(), whose textChanged goes out as filterChanged():
 * clearing by button reports an empty filter just as deleting the text by hand does.
 */
#include "filterlineedit.h"

#include <QStyle>

namespace Utils {

FilterLineEdit::FilterLineEdit(QWidget *parent)
    : FancyLineEdit(parent)
{
    setPlaceholderText(tr("Filter"));
    setButtonPixmap(Right, style()->standardIcon(QStyle::SP_LineEditClearButton).pixmap(16));
    setButtonVisible(Right, true);
    setButtonToolTip(Right, tr("Clear text"));
    setAutoHideButton(Right, true);
    connect(this, &FancyLineEdit::rightButtonClicked, this, &QLineEdit::clear);
    connect(this, &QLineEdit::textChanged, this, &FilterLineEdit::filterChanged);
}

FilterLineEdit::~FilterLineEdit() = default;

} // namespace Utils
