#include "appmainwindow.h"

namespace Utils {

AppMainWindow::AppMainWindow(QWidget *parent)
    : QMainWindow(parent)
{
}

AppMainWindow::~AppMainWindow() = default;

void AppMainWindow::raiseWindow()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

} // namespace Utils
