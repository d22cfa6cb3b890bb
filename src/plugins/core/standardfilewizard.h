#pragma once

#include "basefilewizard.h"

namespace Core {

// A file wizard whose dialog asks for a file name and a folder; the subclass turns the two
// into files.
class CORE_EXPORT StandardFileWizard : public BaseFileWizard
{
    Q_OBJECT

public:
    explicit StandardFileWizard(
        const BaseFileWizardParameters &parameters, QObject *parent = nullptr);

protected:
    QWizard *createWizardDialog(
        QWidget *parent, const WizardDialogParameters &wizardDialogParameters) const override;
    QList<GeneratedFile> generateFiles(const QWizard *wizard, QString *errorMessage) const override;
    virtual QList<GeneratedFile> generateFilesInDirectory(
        const QString &path, const QString &name, QString *errorMessage) const = 0;
};

} // namespace Core
