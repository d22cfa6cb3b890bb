#include "minisplitter.h"

#include <utils/stylehelper.h>

#include <QPaintEvent>
#include <QPainter>
#include <QSplitterHandle>
#include <QVariant>

namespace Core {
namespace Internal {

// The splitter lays out a handle by its contents rectangle, so the margins widen the area that
// takes the mouse without moving the line; the mask keeps the margins unpainted.
class MiniSplitterHandle : public QSplitterHandle
{
public:
    MiniSplitterHandle(Qt::Orientation orientation, QSplitter *parent)
        : QSplitterHandle(orientation, parent)
    {
    }
    ~MiniSplitterHandle() override = default;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};

void MiniSplitterHandle::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Utils::StyleHelper::borderColor());
}

void MiniSplitterHandle::resizeEvent(QResizeEvent *event)
{
    // The orientation is read at every resize: the splitter may have been turned since.
    if (orientation() == Qt::Horizontal)
        setContentsMargins(2, 0, 2, 0);
    else
        setContentsMargins(0, 2, 0, 2);
    setMask(QRegion(contentsRect()));
    QSplitterHandle::resizeEvent(event);
}

} // namespace Internal

static void setUpMiniSplitter(QSplitter *splitter)
{
    splitter->setHandleWidth(1);
    splitter->setChildrenCollapsible(false);
    splitter->setProperty("minisplitter", true);
}

MiniSplitter::MiniSplitter(QWidget *parent)
    : QSplitter(parent)
{
    setUpMiniSplitter(this);
}

MiniSplitter::MiniSplitter(Qt::Orientation orientation)
    : QSplitter(orientation)
{
    setUpMiniSplitter(this);
}

MiniSplitter::~MiniSplitter() = default;

QSplitterHandle *MiniSplitter::createHandle()
{
    auto handle = new Internal::MiniSplitterHandle(orientation(), this);
    handle->setMask(QRegion(handle->contentsRect()));
    handle->setAttribute(Qt::WA_MouseNoMask, true);
    return handle;
}

} // namespace Core
