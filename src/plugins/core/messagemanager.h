#pragma once

#include "core_global.h"

#include <QObject>

namespace Core {

namespace Internal {
class MainWindow;
}

// Routes messages of every plugin into the "General Messages" output pane.
class CORE_EXPORT MessageManager : public QObject
{
    Q_OBJECT

public:
    static MessageManager *instance();

private:
    MessageManager();
    ~MessageManager() override;

    // Second construction step, run once the object pool accepts objects.
    void init();

    friend class Internal::MainWindow;
};

} // namespace Core
