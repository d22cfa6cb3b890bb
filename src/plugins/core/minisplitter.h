#pragma once

#include "core_global.h"

#include <QSplitter>

namespace Core {

// A splitter whose handles are drawn as 1-pixel lines in the panels' border colour, while the
// area that reacts to the mouse is a few pixels wider. Its children cannot be collapsed.
class CORE_EXPORT MiniSplitter : public QSplitter
{
public:
    explicit MiniSplitter(QWidget *parent = nullptr);
    explicit MiniSplitter(Qt::Orientation orientation);
    ~MiniSplitter() override;

protected:
    QSplitterHandle *createHandle() override;
};

} // namespace Core
