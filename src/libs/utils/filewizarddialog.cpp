/*
 * Puts one page into a wizard and passes the name, the path and the capital-letter setting
 * straight through to it, so the dialog holds no copy that could differ from what the page shows.
 */
#include "filewizarddialog.h"

#include "filewizardpage.h"

namespace Utils {

FileWizardDialog::FileWizardDialog(QWidget *parent)
    : Wizard(parent)
    , m_filePage(new FileWizardPage)
{
    setOption(QWizard::NoBackButtonOnStartPage);
    // The page is created without a parent; addPage() makes the wizard its owner, so the
    // destructor has nothing to delete.
    addPage(m_filePage);
}

FileWizardDialog::~FileWizardDialog() = default;

QString FileWizardDialog::fileName() const
{
    return m_filePage->fileName();
}

void FileWizardDialog::setFileName(const QString &name)
{
    m_filePage->setFileName(name);
}

QString FileWizardDialog::path() const
{
    return m_filePage->path();
}

void FileWizardDialog::setPath(const QString &path)
{
    m_filePage->setPath(path);
}

void FileWizardDialog::setForceFirstCapitalLetterForFileName(bool force)
{
    m_filePage->setForceFirstCapitalLetterForFileName(force);
}

bool FileWizardDialog::forceFirstCapitalLetterForFileName() const
{
    return m_filePage->forceFirstCapitalLetterForFileName();
}

} // namespace Utils
