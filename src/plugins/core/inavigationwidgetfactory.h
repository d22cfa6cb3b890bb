#pragma once

#include "core_global.h"

#include <QObject>

namespace Core {

// A pooled kind of navigation pane; the navigation side bar takes every one once, when all
// plugins are initialised.
class CORE_EXPORT INavigationWidgetFactory : public QObject
{
    Q_OBJECT

public:
    INavigationWidgetFactory() = default;
    ~INavigationWidgetFactory() override = default;
};

} // namespace Core
