#pragma once

#include "core_global.h"

#include <QWidget>

QT_BEGIN_NAMESPACE
class QSplitter;
QT_END_NAMESPACE

namespace Core {

class IMode;

// The place of the output panes inside one mode's widget. While its mode is current it hosts
// the one output pane widget.
class CORE_EXPORT OutputPanePlaceHolder : public QWidget
{
    Q_OBJECT

public:
    OutputPanePlaceHolder(IMode *mode, QSplitter *parent = nullptr);
    ~OutputPanePlaceHolder() override;

    static OutputPanePlaceHolder *getCurrent();
    static bool isCurrentVisible();

    bool isMaximized() const;
    void maximizeOrMinimize(bool maximize);
    void unmaximize();

private:
    void currentModeChanged(IMode *mode);

    IMode *m_mode;
    QSplitter *m_splitter;
    QList<int> m_nonMaximizedSizes;
    static OutputPanePlaceHolder *m_current;
};

} // namespace Core
