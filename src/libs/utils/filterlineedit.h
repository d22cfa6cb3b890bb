#pragma once

#include "fancylineedit.h"

namespace Utils {

// A line edit for filter texts: a clear button on the right that shows while there is text, and
// filterChanged() on every change of the text.
class UTILS_EXPORT FilterLineEdit : public FancyLineEdit
{
    Q_OBJECT

public:
    explicit FilterLineEdit(QWidget *parent = nullptr);
    ~FilterLineEdit() override;

signals:
    void filterChanged(const QString &filter);
};

} // namespace Utils
