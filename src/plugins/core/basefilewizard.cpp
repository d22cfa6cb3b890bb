#include "basefilewizard.h"

#include "dialogs/promptoverwritedialog.h"
#include "editormanager/editormanager.h"
#include "icore.h"
#include "ifilewizardextension.h"
#include "mimedatabase.h"
#include "wizarddialogparameters.h"
#include "wizardeventloop.h"

#include <modulix/pluginmanager.h>
#include <utils/hostosinfo.h>
#include <utils/qtcassert.h>
#include <utils/stringutils.h>
#include <utils/wizard.h>

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QScopedPointer>
#include <QVariant>
#include <QWizard>

namespace Core {

class BaseFileWizardPrivate
{
public:
    explicit BaseFileWizardPrivate(const BaseFileWizardParameters &parameters)
        : m_parameters(parameters)
    {
    }

    const BaseFileWizardParameters m_parameters;
};

BaseFileWizard::BaseFileWizard(const BaseFileWizardParameters &parameters, QObject *parent)
    : IWizard(parent)
    , d(new BaseFileWizardPrivate(parameters))
{
}

BaseFileWizard::~BaseFileWizard() = default;

IWizard::WizardKind BaseFileWizard::kind() const
{
    return d->m_parameters.kind();
}

QIcon BaseFileWizard::icon() const
{
    return d->m_parameters.icon();
}

QString BaseFileWizard::description() const
{
    return d->m_parameters.description();
}

QString BaseFileWizard::displayName() const
{
    return d->m_parameters.displayName();
}

QString BaseFileWizard::id() const
{
    return d->m_parameters.id();
}

QString BaseFileWizard::category() const
{
    return d->m_parameters.category();
}

QString BaseFileWizard::displayCategory() const
{
    return d->m_parameters.displayCategory();
}

QString BaseFileWizard::descriptionImage() const
{
    return d->m_parameters.descriptionImage();
}

FeatureSet BaseFileWizard::requiredFeatures() const
{
    return d->m_parameters.requiredFeatures();
}

IWizard::WizardFlags BaseFileWizard::flags() const
{
    return d->m_parameters.flags();
}

BaseFileWizardParameters BaseFileWizard::baseFileWizardParameters() const
{
    return d->m_parameters;
}

static void showFailure(QWidget *parent, const QString &text)
{
    QMessageBox::critical(parent, BaseFileWizard::tr("File Generation Failure"), text);
}

void BaseFileWizard::runWizard(
    const QString &path, QWidget *parent, const QString &platform, const QVariantMap &extraValues)
{
    QTC_ASSERT(!path.isEmpty(), return );

    // Looked up anew for every run; the pool's lock is held only while the list is taken.
    QList<IFileWizardExtension *> extensions
        = Modulix::PluginManager::getObjects<IFileWizardExtension>();
    QList<QWizardPage *> allExtensionPages;
    for (auto it = extensions.begin(); it != extensions.end();) {
        const QList<QWizardPage *> pages = (*it)->pagesForWizard(this);
        if (pages.isEmpty()) {
            it = extensions.erase(it);
        } else {
            allExtensionPages += pages;
            ++it;
        }
    }
    QWizardPage *firstExtensionPage
        = allExtensionPages.isEmpty() ? nullptr : allExtensionPages.front();

    WizardDialogParameters::DialogParameterFlags dialogFlags;
    if (flags().testFlag(IWizard::UppercaseFirstLetter))
        dialogFlags |= WizardDialogParameters::UppercaseFirstLetter;
    const WizardDialogParameters parameters(
        path, allExtensionPages, platform, requiredFeatures(), dialogFlags, extraValues);
    QScopedPointer<QWizard> wizard(createWizardDialog(parent, parameters));
    QTC_ASSERT(!wizard.isNull(), return );

    QList<GeneratedFile> files;
    bool firstExtensionPageHit = false;
    bool accepted = false;
    for (;;) {
        const WizardEventLoop::WizardResult result = WizardEventLoop::runWizardPage(*wizard);
        if (result == WizardEventLoop::WizardRejected) {
            files.clear();
            break;
        }
        if (result == WizardEventLoop::WizardPageSwitched) {
            if (wizard->currentPage() != firstExtensionPage || !firstExtensionPage)
                continue;
            firstExtensionPageHit = true;
        } else { // WizardAccepted
            accepted = true;
            if (!allExtensionPages.isEmpty())
                break;
            firstExtensionPageHit = false;
        }
        QString errorMessage;
        files = generateFiles(wizard.data(), &errorMessage);
        if (files.isEmpty()) {
            showFailure(nullptr, errorMessage);
            break;
        }
        if (firstExtensionPageHit) {
            for (IFileWizardExtension *extension : qAsConst(extensions))
                extension->firstExtensionPageShown(files, extraValues);
        }
        if (accepted)
            break;
    }
    if (files.isEmpty())
        return;

    QString errorMessage;
    switch (promptOverwrite(&files, &errorMessage)) {
    case OverwriteRefused:
        QMessageBox::critical(nullptr, tr("Existing files"), errorMessage);
        return;
    case OverwriteAborted:
        return;
    case OverwriteAllowed:
        break;
    }

    for (IFileWizardExtension *extension : qAsConst(extensions)) {
        for (GeneratedFile &file : files)
            extension->adjustGeneratedFile(&file);
    }

    if (!writeFiles(files, &errorMessage)) {
        showFailure(parent, errorMessage);
        return;
    }

    bool removeOpenProjectAttribute = false;
    for (IFileWizardExtension *extension : qAsConst(extensions)) {
        bool remove = false;
        if (!extension->processGeneratedFiles(files, &remove, &errorMessage)) {
            showFailure(parent, errorMessage);
            return;
        }
        removeOpenProjectAttribute |= remove;
    }
    if (removeOpenProjectAttribute) {
        for (GeneratedFile &file : files) {
            if (file.attributes() & GeneratedFile::OpenAsProjectAttribute)
                file.setAttributes(GeneratedFile::OpenInEditorAttribute);
        }
    }

    if (!postGenerateFiles(wizard.data(), files, &errorMessage))
        showFailure(nullptr, errorMessage);
}

bool BaseFileWizard::writeFiles(const QList<GeneratedFile> &files, QString *errorMessage)
{
    const GeneratedFile::Attributes skip
        = GeneratedFile::ExternallyGeneratedAttribute | GeneratedFile::PreserveExistingAttribute;
    for (const GeneratedFile &file : files) {
        if (file.attributes() & skip)
            continue;
        if (!file.write(errorMessage))
            return false;
    }
    return true;
}

bool BaseFileWizard::postGenerateFiles(
    const QWizard *, const QList<GeneratedFile> &files, QString *errorMessage)
{
    return postGenerateOpenEditors(files, errorMessage);
}

bool BaseFileWizard::postGenerateOpenEditors(
    const QList<GeneratedFile> &files, QString *errorMessage)
{
    for (const GeneratedFile &file : files) {
        if (!(file.attributes() & GeneratedFile::OpenInEditorAttribute))
            continue;
        if (!EditorManager::openEditor(
                file.path(), file.editorId(), EditorManager::SwitchToPreferredMode)) {
            if (errorMessage) {
                *errorMessage = tr("Failed to open an editor for '%1'.")
                                    .arg(QDir::toNativeSeparators(file.path()));
            }
            return false;
        }
    }
    return true;
}

// A link counts as being in the way even when it points nowhere: writing would follow it.
static bool isInTheWay(const QFileInfo &info)
{
    return info.exists() || info.isSymLink();
}

BaseFileWizard::OverwriteVerdict BaseFileWizard::promptOverwrite(
    QList<GeneratedFile> *files, QString *errorMessage) const
{
    QStringList existingFiles;
    for (const GeneratedFile &file : qAsConst(*files)) {
        if (isInTheWay(QFileInfo(file.path())))
            existingFiles.append(file.path());
    }
    if (existingFiles.isEmpty())
        return OverwriteAllowed;

    static const QString readOnlyMsg = tr(" [read only]");
    static const QString directoryMsg = tr(" [folder]");
    static const QString symLinkMsg = tr(" [symbolic link]");

    const QString commonExistingPath = Utils::commonPath(existingFiles);
    QString fileNamesMsgPart;
    bool oddStuffFound = false;
    for (const QString &fileName : qAsConst(existingFiles)) {
        const QFileInfo info(fileName);
        if (!fileNamesMsgPart.isEmpty())
            fileNamesMsgPart += QLatin1String(", ");
        QString shortName = fileName;
        if (!commonExistingPath.isEmpty() && shortName.startsWith(commonExistingPath)) {
            shortName.remove(0, commonExistingPath.size());
            if (shortName.startsWith(QLatin1Char('/')))
                shortName.remove(0, 1);
        }
        fileNamesMsgPart += QDir::toNativeSeparators(shortName);
        if (info.isDir()) {
            fileNamesMsgPart += directoryMsg;
            oddStuffFound = true;
        } else if (info.isSymLink()) {
            fileNamesMsgPart += symLinkMsg;
            oddStuffFound = true;
        } else if (!info.isWritable()) {
            fileNamesMsgPart += readOnlyMsg;
            oddStuffFound = true;
        }
    }
    if (oddStuffFound) {
        *errorMessage = tr("The project directory %1 contains files which cannot be "
                           "overwritten:\n%2.")
                            .arg(QDir::toNativeSeparators(commonExistingPath), fileNamesMsgPart);
        return OverwriteRefused;
    }

    // Over the main window, not as a window of its own behind it.
    Internal::PromptOverwriteDialog overwriteDialog(ICore::mainWindow());
    overwriteDialog.setFileList(existingFiles);
    for (const GeneratedFile &file : qAsConst(*files)) {
        if (file.attributes() & GeneratedFile::ExternallyGeneratedAttribute)
            overwriteDialog.enableFile(file.path(), false);
    }
    if (overwriteDialog.exec() != QDialog::Accepted)
        return OverwriteAborted;
    const QStringList existingFilesToKeep = overwriteDialog.filesWithState(Qt::Unchecked);
    if (existingFilesToKeep.size() == files->size())
        return OverwriteAborted;
    for (const QString &keepFile : existingFilesToKeep) {
        int i = -1;
        for (int f = 0; f < files->size(); ++f) {
            if (files->at(f).path() == keepFile) {
                i = f;
                break;
            }
        }
        QTC_ASSERT(i != -1, return OverwriteAborted);
        GeneratedFile &file = (*files)[i];
        file.setAttributes(file.attributes() | GeneratedFile::PreserveExistingAttribute);
    }
    return OverwriteAllowed;
}

QString BaseFileWizard::buildFileName(
    const QString &path, const QString &baseName, const QString &extension)
{
    const QChar separator
        = Utils::HostOsInfo::isWindowsHost() ? QLatin1Char('\\') : QLatin1Char('/');
    QString rc = path;
    if (!rc.isEmpty() && !rc.endsWith(separator))
        rc += separator;
    rc += baseName;
    if (!extension.isEmpty() && !baseName.contains(QLatin1Char('.'))) {
        if (!extension.startsWith(QLatin1Char('.')))
            rc += QLatin1Char('.');
        rc += extension;
    }
    return rc;
}

QString BaseFileWizard::preferredSuffix(const QString &mimeType)
{
    const QString rc = ICore::mimeDatabase()->preferredSuffixByType(mimeType);
    if (rc.isEmpty()) {
        qWarning("%s: WARNING: Unable to find a preferred suffix for %s.", Q_FUNC_INFO,
            mimeType.toUtf8().constData());
    }
    return rc;
}

void BaseFileWizard::setupWizard(QWizard *wizard)
{
    wizard->setOption(QWizard::NoCancelButton, false);
    wizard->setOption(QWizard::NoDefaultButton, false);
    wizard->setOption(QWizard::NoBackButtonOnStartPage, true);
    wizard->setWindowFlags(wizard->windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

void BaseFileWizard::applyExtensionPageShortTitle(Utils::Wizard *wizard, int pageId)
{
    if (pageId < 0)
        return;
    QWizardPage *page = wizard->page(pageId);
    if (!page)
        return;
    Utils::WizardProgressItem *item = wizard->wizardProgress()->item(pageId);
    if (!item)
        return;
    const QString shortTitle = page->property("shortTitle").toString();
    if (!shortTitle.isEmpty())
        item->setTitle(shortTitle);
}

} // namespace Core
