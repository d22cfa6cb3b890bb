/*
 * Shows the path of a file and lets the caller read whether it is to be deleted from disk too.
 */
#include "removefiledialog.h"

#include "ui_removefiledialog.h"

#include <QDir>
#include <QEvent>

namespace Core {

RemoveFileDialog::RemoveFileDialog(const QString &filePath, QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::RemoveFileDialog)
{
    m_ui->setupUi(this);
    m_ui->fileNameLabel->setText(QDir::toNativeSeparators(filePath));
    // No version control offers the separate removal yet.
    m_ui->removeVCCheckBox->setVisible(false);
}

RemoveFileDialog::~RemoveFileDialog()
{
    // Frees the form object; the widgets it set up are children of the dialog and go with it.
    delete m_ui;
}

void RemoveFileDialog::setDeleteFileVisible(bool visible)
{
    m_ui->deleteFileCheckBox->setVisible(visible);
}

// Hiding the check box does not change its state, so this also answers while it is invisible.
bool RemoveFileDialog::isDeleteFileChecked() const
{
    return m_ui->deleteFileCheckBox->isChecked();
}

void RemoveFileDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
}

} // namespace Core
