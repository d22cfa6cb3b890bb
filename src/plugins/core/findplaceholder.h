#pragma once

#include "core_global.h"

#include <QPointer>
#include <QWidget>

namespace Core {

// A spot where a find tool bar can appear: one in each editor view and one in the output
// area. Every placeholder is in the object pool while it exists, so the plugin that offers
// searching can find them. The placed widget belongs to that plugin; the placeholder only
// reparents and hides it.
class CORE_EXPORT FindToolBarPlaceHolder : public QWidget
{
    Q_OBJECT

public:
    explicit FindToolBarPlaceHolder(QWidget *owner, QWidget *parent = nullptr);
    ~FindToolBarPlaceHolder() override;

    QWidget *owner() const;
    QWidget *widget() const;
    void setWidget(QWidget *widget);

    static FindToolBarPlaceHolder *getCurrent();
    static void setCurrent(FindToolBarPlaceHolder *placeHolder);

private:
    QWidget *m_owner;
    QPointer<QWidget> m_subWidget;
    static FindToolBarPlaceHolder *m_current;
};

} // namespace Core
