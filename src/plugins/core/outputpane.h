#pragma once

#include "core_global.h"

#include <QWidget>

QT_BEGIN_NAMESPACE
class QSplitter;
QT_END_NAMESPACE

namespace Core {

class IMode;
class OutputPanePlaceHolderPrivate;

// The place of the output area inside one mode's widget. While its mode is current it hosts
// the one output pane manager; whether the output area is open is whether the current
// placeholder is visible.
class CORE_EXPORT OutputPanePlaceHolder : public QWidget
{
    Q_OBJECT

public:
    explicit OutputPanePlaceHolder(IMode *mode, QSplitter *parent = nullptr);
    ~OutputPanePlaceHolder() override;

    static OutputPanePlaceHolder *getCurrent();
    static bool isCurrentVisible();

    bool isMaximized() const;
    void unmaximize();
    bool canMaximizeOrMinimize() const;
    void maximizeOrMinimize(bool maximize);
    void ensureSizeHintAsMinimum();

private slots:
    void currentModeChanged(Core::IMode *mode);

private:
    OutputPanePlaceHolderPrivate *d;
};

} // namespace Core
