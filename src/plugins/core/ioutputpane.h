#pragma once

#include "core_global.h"

#include <QObject>

namespace Core {

// A pooled output pane; the output pane manager collects every one when all plugins are
// initialised.
class CORE_EXPORT IOutputPane : public QObject
{
    Q_OBJECT

public:
    explicit IOutputPane(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
    ~IOutputPane() override = default;
};

} // namespace Core
