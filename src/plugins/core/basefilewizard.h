#pragma once

#include "basefilewizardparameters.h"
#include "core_global.h"
#include "generatedfile.h"
#include "iwizard.h"

#include <QList>

#include <memory>

QT_BEGIN_NAMESPACE
class QWizard;
QT_END_NAMESPACE

namespace Utils {
class Wizard;
}

namespace Core {

class BaseFileWizardPrivate;
class WizardDialogParameters;

// The base of every wizard that creates files. A subclass builds the dialog and generates the
// files; the base runs the dialog with the pages of the pooled extensions, asks before
// overwriting, writes the files and opens them.
class CORE_EXPORT BaseFileWizard : public IWizard
{
    Q_OBJECT

public:
    enum OverwriteVerdict { OverwriteAllowed, OverwriteRefused, OverwriteAborted };

    explicit BaseFileWizard(const BaseFileWizardParameters &parameters, QObject *parent = nullptr);
    ~BaseFileWizard() override;

    WizardKind kind() const override;
    QIcon icon() const override;
    QString description() const override;
    QString displayName() const override;
    QString id() const override;
    QString category() const override;
    QString displayCategory() const override;
    QString descriptionImage() const override;
    FeatureSet requiredFeatures() const override;
    WizardFlags flags() const override;

    void runWizard(const QString &path, QWidget *parent, const QString &platform,
        const QVariantMap &extraValues) override;

    BaseFileWizardParameters baseFileWizardParameters() const;

    // The path, the native separator and the base name, with the extension unless the base
    // name has a dot of its own.
    static QString buildFileName(
        const QString &path, const QString &baseName, const QString &extension);
    static QString preferredSuffix(const QString &mimeType);
    static void setupWizard(QWizard *wizard);
    static void applyExtensionPageShortTitle(Utils::Wizard *wizard, int pageId);
    // Opens every file marked OpenInEditorAttribute, in order; stops at the first failure.
    static bool postGenerateOpenEditors(
        const QList<GeneratedFile> &files, QString *errorMessage = nullptr);

    // Asks before files that exist are overwritten; marks those the user keeps with
    // PreserveExistingAttribute.
    OverwriteVerdict promptOverwrite(QList<GeneratedFile> *files, QString *errorMessage) const;

protected:
    virtual QWizard *createWizardDialog(
        QWidget *parent, const WizardDialogParameters &wizardDialogParameters) const = 0;
    // An empty list means failure, with the reason in errorMessage.
    virtual QList<GeneratedFile> generateFiles(
        const QWizard *wizard, QString *errorMessage) const = 0;
    virtual bool writeFiles(const QList<GeneratedFile> &files, QString *errorMessage);
    virtual bool postGenerateFiles(
        const QWizard *wizard, const QList<GeneratedFile> &files, QString *errorMessage);

private:
    std::unique_ptr<BaseFileWizardPrivate> d;
};

} // namespace Core
