#pragma once

#include "core_global.h"

#include <QWidget>

namespace Core {

// The place of the find tool bar inside a widget that offers searching.
class CORE_EXPORT FindToolBarPlaceHolder : public QWidget
{
    Q_OBJECT

public:
    explicit FindToolBarPlaceHolder(QWidget *owner, QWidget *parent = nullptr);
    ~FindToolBarPlaceHolder() override;

    QWidget *owner() const { return m_owner; }

    static FindToolBarPlaceHolder *getCurrent();
    static void setCurrent(FindToolBarPlaceHolder *placeHolder);

private:
    QWidget *m_owner;
    static FindToolBarPlaceHolder *m_current;
};

} // namespace Core
