#pragma once

#include "utils_global.h"

#include <QMainWindow>

QT_BEGIN_NAMESPACE
class QDockWidget;
class QSettings;
QT_END_NAMESPACE

namespace Utils {

class FancyMainWindowPrivate;

// A main window whose dock widgets can be locked in place. The widget style treats the window
// as a panel, so its docks and separators get the panel look.
class UTILS_EXPORT FancyMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit FancyMainWindow(QWidget *parent = nullptr);
    ~FancyMainWindow() override;

    // Wraps widget in a dock widget named after the widget's object name (with "DockWidget"
    // appended) and titled with its window title; the dock is not added to an area yet.
    QDockWidget *addDockForWidget(QWidget *widget);
    QList<QDockWidget *> dockWidgets() const;

    // Locked docks can neither be moved nor floated, and show no title bar unless floating.
    bool isLocked() const;
    void setLocked(bool locked);

    // The dock layout and the lock under the current group of settings.
    void saveSettings(QSettings *settings) const;
    void restoreSettings(const QSettings *settings);

signals:
    void lockedChanged(bool locked);

private:
    void updateDockWidget(QDockWidget *dockWidget);

    FancyMainWindowPrivate *d;
};

} // namespace Utils
