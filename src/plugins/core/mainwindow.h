#pragma once

#include <QMainWindow>

namespace Core {
namespace Internal {

// The IDE's main window. It creates and owns the core's managers.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    MainWindow();
    ~MainWindow() override;
};

} // namespace Internal
} // namespace Core
