// The yardstick for the IDE's start-up: a plain main window with 200 actions in its menus,
// reporting on stdout as soon as it is shown.

#include "residentmemory.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTextStream>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QLatin1String("Bare"));
    for (int m = 0; m < 10; ++m) {
        QMenu *menu = window.menuBar()->addMenu(QString::fromLatin1("Menu %1").arg(m));
        for (int a = 0; a < 20; ++a) {
            QAction *action = menu->addAction(QString::fromLatin1("Action %1.%2").arg(m).arg(a));
            action->setShortcut(
                QKeySequence(QString::fromLatin1("Ctrl+Alt+Shift+F%1").arg(a % 12 + 1)));
            window.addAction(action);
        }
    }
    window.resize(1008, 700);
    window.show();
    QTextStream(stdout) << "opened" << Qt::endl
                        << "resident " << residentMemoryKiB() << Qt::endl;
    return 0;
}
