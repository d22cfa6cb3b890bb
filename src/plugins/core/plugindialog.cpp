#include "plugindialog.h"

#include <modulix/plugindetailsview.h>
#include <modulix/pluginerrorview.h>
#include <modulix/pluginmanager.h>
#include <modulix/pluginspec.h>
#include <modulix/pluginview.h>

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Core {
namespace Internal {

bool PluginDialog::s_restartRequired = false;

PluginDialog::PluginDialog(QWidget *parent)
    : QDialog(parent)
    , m_view(new Modulix::PluginView(this))
{
    auto vl = new QVBoxLayout(this);
    vl->addWidget(m_view);

    m_detailsButton = new QPushButton(tr("Details"), this);
    m_detailsButton->setObjectName(QLatin1String("detailsButton"));
    m_errorDetailsButton = new QPushButton(tr("Error Details"), this);
    m_errorDetailsButton->setObjectName(QLatin1String("errorDetailsButton"));
    m_closeButton = new QPushButton(tr("Close"), this);
    m_closeButton->setObjectName(QLatin1String("closeButton"));
    m_detailsButton->setEnabled(false);
    m_errorDetailsButton->setEnabled(false);
    m_closeButton->setEnabled(true);
    m_closeButton->setDefault(true);

    m_restartLabel = new QLabel(tr("Restart required."), this);
    m_restartLabel->setObjectName(QLatin1String("restartLabel"));
    if (!s_restartRequired)
        m_restartLabel->setVisible(false);

    auto hl = new QHBoxLayout;
    hl->addWidget(m_detailsButton);
    hl->addWidget(m_errorDetailsButton);
    hl->addSpacing(10);
    hl->addWidget(m_restartLabel);
    hl->addStretch(5);
    hl->addWidget(m_closeButton);
    vl->addLayout(hl);

    resize(650, 400);
    setWindowTitle(tr("Installed Plugins"));

    connect(m_view, &Modulix::PluginView::currentPluginChanged, this, &PluginDialog::updateButtons);
    connect(m_view, &Modulix::PluginView::pluginActivated, this,
        QOverload<Modulix::PluginSpec *>::of(&PluginDialog::openDetails));
    connect(m_view, &Modulix::PluginView::pluginSettingsChanged, this,
        &PluginDialog::updateRestartRequired);
    connect(m_detailsButton, &QAbstractButton::clicked, this,
        QOverload<>::of(&PluginDialog::openDetails));
    connect(m_errorDetailsButton, &QAbstractButton::clicked, this, &PluginDialog::openErrorDetails);
    connect(m_closeButton, &QAbstractButton::clicked, this, &PluginDialog::closeDialog);
    updateButtons();
}

void PluginDialog::updateRestartRequired()
{
    // Remembered for the process: the change is pending until the next start, whichever
    // dialog made it.
    s_restartRequired = true;
    m_restartLabel->setVisible(true);
}

void PluginDialog::updateButtons()
{
    Modulix::PluginSpec *selectedSpec = m_view->currentPlugin();
    if (selectedSpec) {
        m_detailsButton->setEnabled(true);
        m_errorDetailsButton->setEnabled(selectedSpec->hasError());
    } else {
        m_detailsButton->setEnabled(false);
        m_errorDetailsButton->setEnabled(false);
    }
}

void PluginDialog::openDetails()
{
    openDetails(m_view->currentPlugin());
}

// The details and the error windows: one view of the plugin above a Close button.
template <typename View>
static void runPluginViewDialog(
    QWidget *parent, const QString &title, Modulix::PluginSpec *spec, const QSize &size)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto layout = new QVBoxLayout(&dialog);
    auto view = new View(&dialog);
    layout->addWidget(view);
    view->update(spec);
    auto buttons = new QDialogButtonBox(QDialogButtonBox::Close, Qt::Horizontal, &dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    dialog.resize(size);
    dialog.exec();
}

void PluginDialog::openDetails(Modulix::PluginSpec *spec)
{
    if (!spec)
        return;
    runPluginViewDialog<Modulix::PluginDetailsView>(
        this, tr("Plugin Details of %1").arg(spec->name()), spec, QSize(400, 500));
}

void PluginDialog::openErrorDetails()
{
    Modulix::PluginSpec *spec = m_view->currentPlugin();
    if (!spec)
        return;
    runPluginViewDialog<Modulix::PluginErrorView>(
        this, tr("Plugin Errors of %1").arg(spec->name()), spec, QSize(500, 300));
}

void PluginDialog::closeDialog()
{
    Modulix::PluginManager::writeSettings();
    accept();
}

} // namespace Internal
} // namespace Core
