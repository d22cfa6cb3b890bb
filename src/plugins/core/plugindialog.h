#pragma once

#include <QDialog>

QT_BEGIN_NAMESPACE
class QLabel;
class QPushButton;
QT_END_NAMESPACE

namespace Modulix {
class PluginSpec;
class PluginView;
}

namespace Core {
namespace Internal {

// "Installed Plugins": the plugin list with details and error windows for the selected plugin.
// Switching a plugin on or off takes effect at the next start, which the dialog says for the
// rest of the process.
class PluginDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PluginDialog(QWidget *parent);

private slots:
    void updateRestartRequired();
    void updateButtons();
    void openDetails();
    void openDetails(Modulix::PluginSpec *spec);
    void openErrorDetails();
    void closeDialog();

private:
    Modulix::PluginView *m_view;
    QPushButton *m_detailsButton;
    QPushButton *m_errorDetailsButton;
    QPushButton *m_closeButton;
    QLabel *m_restartLabel;

    static bool s_restartRequired;
};

} // namespace Internal
} // namespace Core
