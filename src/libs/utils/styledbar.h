#pragma once

#include "utils_global.h"

#include <QWidget>

namespace Utils {

// A thin bar painted as a panel tool bar: tool buttons, labels and combo boxes placed in it get
// the panel look of the widget style.
class UTILS_EXPORT StyledBar : public QWidget
{
    Q_OBJECT

public:
    explicit StyledBar(QWidget *parent = nullptr);

    // A single-row bar has the fixed height of one row of tool buttons.
    void setSingleRow(bool singleRow);
    bool isSingleRow() const;

    void setLightColored(bool lightColored);
    bool isLightColored() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A vertical separator line between groups of widgets in a StyledBar.
class UTILS_EXPORT StyledSeparator : public QWidget
{
    Q_OBJECT

public:
    explicit StyledSeparator(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace Utils
