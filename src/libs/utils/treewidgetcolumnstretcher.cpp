/*
 * Keeps one column of a tree widget as wide as the other columns leave room for. An event filter
 * on the header calls stretch() when the header is shown; the constructor calls it directly if the
 * header is already visible, since no show event would follow. The object is a child of the header
 * and is destroyed with it.
 */
#include "treewidgetcolumnstretcher.h"

#include <QEvent>
#include <QHeaderView>
#include <QTreeWidget>

namespace Utils {

TreeWidgetColumnStretcher::TreeWidgetColumnStretcher(QTreeWidget *treeWidget, int columnToStretch)
    : QObject(treeWidget->header())
    , m_treeWidget(treeWidget)
    , m_header(treeWidget->header())
    , m_columnToStretch(columnToStretch)
{
    QHeaderView *header = treeWidget->header();
    // Another stretching last section would share the free width with our column.
    if (columnToStretch != treeWidget->columnCount() - 1)
        header->setStretchLastSection(false);
    header->installEventFilter(this);
    if (header->isVisible())
        stretch();
}

void TreeWidgetColumnStretcher::stretch()
{
    QHeaderView *header = m_treeWidget->header();
    if (m_columnToStretch < 0 || m_columnToStretch >= header->count())
        return;
    // Fits the other columns once per call; they do not follow later changes of their contents.
    for (int i = 0; i < header->count(); ++i) {
        if (i != m_columnToStretch)
            m_treeWidget->resizeColumnToContents(i);
    }
    header->setSectionResizeMode(m_columnToStretch, QHeaderView::Stretch);
}

bool TreeWidgetColumnStretcher::eventFilter(QObject *obj, QEvent *event)
{
    if (obj == m_header) {
        if (event->type() == QEvent::Show) {
            stretch();
        } else if (event->type() == QEvent::Hide) {
            // Hidden, the header has no width to share; let the user's widths survive.
            if (m_columnToStretch < m_header->count())
                m_header->setSectionResizeMode(
                    m_columnToStretch, QHeaderView::Interactive);
        }
    }
    // The header still has to handle the event itself.
    return false;
}

} // namespace Utils
