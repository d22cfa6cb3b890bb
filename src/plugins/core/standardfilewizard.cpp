/*
 * Builds the dialog for a file name and folder and turns its answers into generated files, leaving
 * their content to generateFilesInDirectory. Checks come in two steps: generateFiles refuses a
 * name that is absolute or climbs upwards before the subclass gets it, then isInsideFolder
 * examines the paths the subclass returned. A refusal gives an empty list and a message.
 */
#include "standardfilewizard.h"

#include "wizarddialogparameters.h"

#include <utils/filewizarddialog.h>
#include <utils/qtcassert.h>

#include <QDir>
#include <QFileInfo>

namespace Core {

StandardFileWizard::StandardFileWizard(const BaseFileWizardParameters &parameters, QObject *parent)
    : BaseFileWizard(parameters, parent)
{
}

QWizard *StandardFileWizard::createWizardDialog(
    QWidget *parent, const WizardDialogParameters &wizardDialogParameters) const
{
    auto standardWizardDialog = new Utils::FileWizardDialog(parent);
    if (wizardDialogParameters.flags().testFlag(WizardDialogParameters::UppercaseFirstLetter))
        standardWizardDialog->setForceFirstCapitalLetterForFileName(true);
    standardWizardDialog->setWindowTitle(tr("New %1").arg(displayName()));
    setupWizard(standardWizardDialog);
    standardWizardDialog->setPath(wizardDialogParameters.defaultPath());
    // The id that addPage returns tells which page gets the short title.
    for (QWizardPage *page : wizardDialogParameters.extensionPages())
        applyExtensionPageShortTitle(standardWizardDialog, standardWizardDialog->addPage(page));
    return standardWizardDialog;
}

// Whether the cleaned absolute path lies below the folder, through no symbolic link that
// exists on the way (a link could lead anywhere).
static bool isInsideFolder(const QString &folder, const QString &path)
{
    const QString root = QDir::cleanPath(QDir(folder).absolutePath());
    // Resolved as writing resolves it: a relative name against the working directory.
    const QString cleaned = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The closing slash keeps sibling folders out: for /work/app the prefix is /work/app/, which
    // /work/app2/a.h does not start with. A root that already ends in a slash gets no second one.
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    if (!cleaned.startsWith(prefix) || cleaned.size() == prefix.size())
        return false;
    const QStringList parts = cleaned.mid(prefix.size()).split(QLatin1Char('/'));
    QString current = root;
    // Tests the folders between root and file: for /work/app/src/ui/a.h these are /work/app/src
    // and /work/app/src/ui.
    for (int i = 0; i < parts.size() - 1; ++i) {
        current += QLatin1Char('/') + parts.at(i);
        if (QFileInfo(current).isSymLink())
            return false;
    }
    return true;
}

QList<GeneratedFile> StandardFileWizard::generateFiles(
    const QWizard *wizard, QString *errorMessage) const
{
    const auto standardWizardDialog = qobject_cast<const Utils::FileWizardDialog *>(wizard);
    QTC_ASSERT(standardWizardDialog, return QList<GeneratedFile>());
    const QString path = standardWizardDialog->path();
    const QString name = standardWizardDialog->fileName();
    // The name comes from the user: it may not lead out of the chosen folder.
    if (QDir::isAbsolutePath(name)
        || QDir::fromNativeSeparators(name).split(QLatin1Char('/')).contains(QLatin1String(".."))) {
        *errorMessage = tr("The file name \"%1\" is not valid: it must name a file inside the "
                           "folder %2.")
                            .arg(name, QDir::toNativeSeparators(path));
        return QList<GeneratedFile>();
    }
    // The name is relative here and no part of it equals "..": sub/a.h and a..b.h get this far,
    // ../a.h and sub/../a.h do not.
    QList<GeneratedFile> files = generateFilesInDirectory(path, name, errorMessage);
    for (const GeneratedFile &file : qAsConst(files)) {
        // The subclass chooses the paths itself, hence the second check. One file outside drops
        // the whole list, so a partial set is not returned.
        if (!isInsideFolder(path, file.path())) {
            *errorMessage
                = tr("The file %1 lies outside the folder %2 and is not written.")
                      .arg(QDir::toNativeSeparators(file.path()), QDir::toNativeSeparators(path));
            return QList<GeneratedFile>();
        }
    }
    return files;
}

} // namespace Core
