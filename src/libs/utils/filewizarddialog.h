#pragma once

#include "wizard.h"

namespace Utils {

class FileWizardPage;

// A wizard whose first page asks for a file name and the folder to create it in.
class UTILS_EXPORT FileWizardDialog : public Wizard
{
    Q_OBJECT

public:
    explicit FileWizardDialog(QWidget *parent = nullptr);
    ~FileWizardDialog() override;

    QString fileName() const;
    void setFileName(const QString &name);
    QString path() const;
    void setPath(const QString &path);

    // The first letter typed into the name becomes a capital.
    void setForceFirstCapitalLetterForFileName(bool force);
    bool forceFirstCapitalLetterForFileName() const;

    FileWizardPage *filePage() const { return m_filePage; }

private:
    FileWizardPage *m_filePage;
};

} // namespace Utils
