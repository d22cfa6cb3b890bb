#pragma once

#include <QPointer>
#include <QWidget>

namespace Core {
namespace Internal {

class MainWindow;

// The one output pane manager: the stack of output panes below the editor area and their
// toggle buttons in the status bar.
class OutputPaneManager : public QWidget
{
    Q_OBJECT

public:
    static OutputPaneManager *instance();

    QWidget *paneButtonsWidget() const;
    // Builds the panes from the pool once; panes pooled later are not shown.
    void setupPanes();

public slots:
    void slotHide();

private slots:
    void saveSettings() const;

private:
    explicit OutputPaneManager(QWidget *parent = nullptr);
    ~OutputPaneManager() override;

    static void createInstance();
    static void destroyInstance();

    // Held weakly: the status bar adopts it and the status bar widget around it deletes it.
    QPointer<QWidget> m_buttonsWidget;

    friend class MainWindow;
};

} // namespace Internal
} // namespace Core
