#include "mainwindow.h"

#include "icore.h"

namespace Core {
namespace Internal {

MainWindow::MainWindow()
{
    new ICore(this);
}

MainWindow::~MainWindow()
{
    delete ICore::instance();
}

} // namespace Internal
} // namespace Core
