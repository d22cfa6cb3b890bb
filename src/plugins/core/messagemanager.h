#pragma once

#include "core_global.h"

#include <QObject>

namespace Core {

namespace Internal {
class MainWindow;
class MessageOutputWindow;
} // namespace Internal

// Writes lines for the user into the "General Messages" output pane.
class CORE_EXPORT MessageManager : public QObject
{
    Q_OBJECT

public:
    static MessageManager *instance();

    // Shows the pane without taking the focus.
    void showOutputPane();

public slots:
    // Each text goes on a line of its own; bringing to the foreground shows the pane first,
    // still without taking the focus.
    void printToOutputPane(const QString &text, bool bringToForeground);
    void printToOutputPanePopup(const QString &text);
    void printToOutputPane(const QString &text);

private:
    MessageManager();
    ~MessageManager() override;

    // Second construction step, run once the object pool accepts objects.
    void init();

    Internal::MessageOutputWindow *m_messageOutputWindow = nullptr;

    friend class Internal::MainWindow;
};

} // namespace Core
