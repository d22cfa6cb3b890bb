/*
 * Fills a small dialog with editor names and hands back the row the user settled on. The OK button
 * follows the list: it starts disabled, and a change of the current item sets it again through
 * setAcceptEnabled().
 */
#include "openwithdialog.h"

#include <QFileInfo>
#include <QPushButton>

namespace Core {
namespace Internal {

OpenWithDialog::OpenWithDialog(const QString &fileName, QWidget *parent)
    : QDialog(parent)
{
    setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    label->setText(tr("Open file '%1' with:").arg(QFileInfo(fileName).fileName()));
    buttonBox->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(
        buttonBox->button(QDialogButtonBox::Ok), &QAbstractButton::clicked, this, &QDialog::accept);
    connect(buttonBox->button(QDialogButtonBox::Cancel), &QAbstractButton::clicked, this,
        &QDialog::reject);
    connect(editorListWidget, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(editorListWidget, &QListWidget::currentItemChanged, this,
        &OpenWithDialog::currentItemChanged);
    setAcceptEnabled(false);
}

void OpenWithDialog::setEditorNames(const QStringList &names)
{
    for (const QString &name : names)
        editorListWidget->addItem(name);
}

void OpenWithDialog::selectRow(int row)
{
    editorListWidget->setCurrentRow(row);
}

// -1 while no row is current, so a caller has to check for it before using the result as an index.
int OpenWithDialog::selectedRow() const
{
    return editorListWidget->currentRow();
}

// A value set from outside lasts only until the list's current item changes, because
// currentItemChanged() then sets it anew.
void OpenWithDialog::setAcceptEnabled(bool enabled)
{
    buttonBox->button(QDialogButtonBox::Ok)->setEnabled(enabled);
}

void OpenWithDialog::currentItemChanged(QListWidgetItem *current, QListWidgetItem *)
{
    setAcceptEnabled(current);
}

} // namespace Internal
} // namespace Core
