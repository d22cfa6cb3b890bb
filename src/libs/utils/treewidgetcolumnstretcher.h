#pragma once

#include "utils_global.h"

#include <QObject>

QT_BEGIN_NAMESPACE
class QTreeWidget;
QT_END_NAMESPACE

namespace Utils {

// Keeps one column of a tree widget stretched over the width the other columns leave free; the
// other columns take their content widths when the header is shown. Owned by the header.
class UTILS_EXPORT TreeWidgetColumnStretcher : public QObject
{
    Q_OBJECT

public:
    TreeWidgetColumnStretcher(QTreeWidget *treeWidget, int columnToStretch);

    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    void stretch();

    QTreeWidget *const m_treeWidget;
    const int m_columnToStretch;
};

} // namespace Utils
