#pragma once

#include "core_global.h"
#include "icontext.h"

namespace Core {

class StatusBarWidgetPrivate;

// A widget for the main window's status bar. Put into the object pool, its widget lands in the
// slot that its position names, and focus in the widget brings its context into play. The
// status bar widget owns its widget and deletes it with itself.
class CORE_EXPORT StatusBarWidget : public IContext
{
    Q_OBJECT

public:
    // A fixed underlying type: a position read from elsewhere may be out of range and is
    // refused by the status bar manager, which needs to be able to hold it first.
    enum StatusBarPosition : int { LeftSlot = 0, MiddleSlot = 1, RightSlot = 2 };

    explicit StatusBarWidget(QObject *parent = nullptr);
    ~StatusBarWidget() override;

    StatusBarPosition position() const;
    // Takes effect only before the widget is placed, that is before pooling.
    void setPosition(StatusBarPosition position);

private:
    StatusBarWidgetPrivate *d;
};

} // namespace Core
