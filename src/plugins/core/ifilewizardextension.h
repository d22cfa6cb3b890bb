#pragma once

#include "core_global.h"
#include "generatedfile.h"

#include <QList>
#include <QObject>
#include <QVariantMap>

QT_BEGIN_NAMESPACE
class QWizardPage;
QT_END_NAMESPACE

namespace Core {

class IWizard;

// A pooled object that adds pages to every file wizard and takes part in writing its files.
class CORE_EXPORT IFileWizardExtension : public QObject
{
    Q_OBJECT

public:
    explicit IFileWizardExtension(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // The pages to append to the wizard's dialog; none means the extension stays out of this run.
    virtual QList<QWizardPage *> pagesForWizard(IWizard *wizard) = 0;
    // Called once the files are written; false stops the run with the message.
    virtual bool processGeneratedFiles(
        const QList<GeneratedFile> &files, bool *removeOpenProjectAttribute, QString *errorMessage)
        = 0;
    // Called for each file before it is written; may change it.
    virtual void adjustGeneratedFile(GeneratedFile *file) = 0;

public slots:
    // The dialog reached the first extension page; the files are those just generated.
    virtual void firstExtensionPageShown(
        const QList<GeneratedFile> &files, const QVariantMap &extraValues)
    {
        Q_UNUSED(files)
        Q_UNUSED(extraValues)
    }
};

} // namespace Core
