#include "newdialog.h"

#include "../iwizard.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace Core {
namespace Internal {

NewDialog::NewDialog(QWidget *parent)
    : QDialog(parent)
    , m_list(new QListWidget(this))
{
    setWindowTitle(tr("New"));
    auto layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    auto buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Choose..."));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemActivated, this, &QDialog::accept);
}

NewDialog::~NewDialog() = default;

void NewDialog::populateWizards(const QList<IWizard *> &wizards)
{
    m_wizards = wizards;
    m_list->clear();
    for (IWizard *wizard : wizards)
        m_list->addItem(wizard->displayName());
    if (m_list->count())
        m_list->setCurrentRow(0);
}

IWizard *NewDialog::chooseWizard()
{
    if (exec() != QDialog::Accepted)
        return nullptr;
    const int row = m_list->currentRow();
    return row >= 0 && row < m_wizards.size() ? m_wizards.at(row) : nullptr;
}

QString NewDialog::selectedPlatform() const
{
    return QString();
}

} // namespace Internal
} // namespace Core
