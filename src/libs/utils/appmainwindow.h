#pragma once

#include "utils_global.h"

#include <QMainWindow>

namespace Utils {

// Base of the IDE's main window.
class UTILS_EXPORT AppMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit AppMainWindow(QWidget *parent = nullptr);
    ~AppMainWindow() override;

public slots:
    // Brings the window to the front, restoring it first when it is minimised (used when another
    // instance hands over files).
    void raiseWindow();
};

} // namespace Utils
