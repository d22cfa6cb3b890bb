#pragma once

#include "utils_global.h"

#include <QObject>

QT_BEGIN_NAMESPACE
class QHeaderView;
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
    // The header owns us; it still exists while the tree widget is being destroyed, when the
    // header's hide event arrives and the tree widget is no longer a tree widget.
    QHeaderView *const m_header;
    const int m_columnToStretch;
};

} // namespace Utils
