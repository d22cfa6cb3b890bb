#include "documentmanager.h"

#include "icontext.h"
#include "icore.h"
#include "idocument.h"

#include <utils/hostosinfo.h>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>

namespace Core {

namespace {

struct DocumentManagerPrivate
{
    QMainWindow *m_mainWindow = nullptr;
    QList<IDocument *> m_documentsWithoutWatch;
    QList<IDocument *> m_documentsWithWatch;
    QList<DocumentManager::RecentFile> m_recentFiles;
    QString m_lastVisitedDirectory = QDir::currentPath();
    QString m_projectsDirectory;
    bool m_useProjectsDirectory = false;
};

DocumentManager *m_instance = nullptr;
DocumentManagerPrivate *d = nullptr;

const char settingsGroup[] = "RecentFiles";
const char filesKey[] = "Files";
const char editorsKey[] = "EditorIds";
const char directoryGroup[] = "Directories";
const char projectDirectoryKey[] = "Projects";
const char useProjectDirectoryKey[] = "UseProjectsDirectory";

} // anonymous namespace

DocumentManager::DocumentManager(QMainWindow *mainWindow)
    : QObject(mainWindow)
{
    d = new DocumentManagerPrivate;
    d->m_mainWindow = mainWindow;
    m_instance = this;
    qRegisterMetaType<RecentFile>("Core::DocumentManager::RecentFile");
    if (mainWindow)
        connect(mainWindow, SIGNAL(windowActivated()), this, SLOT(mainWindowActivated()));
    connect(ICore::instance(), &ICore::contextChanged, this, &DocumentManager::syncWithEditor);
    readSettings();
}

DocumentManager::~DocumentManager()
{
    delete d;
    d = nullptr;
    m_instance = nullptr;
}

DocumentManager *DocumentManager::instance()
{
    return m_instance;
}

void DocumentManager::addDocuments(const QList<IDocument *> &documents, bool addWatcher)
{
    QList<IDocument *> &target = addWatcher ? d->m_documentsWithWatch : d->m_documentsWithoutWatch;
    for (IDocument *document : documents) {
        if (!document || target.contains(document))
            continue;
        // A destroyed document must never be handed out again.
        connect(document, &QObject::destroyed, m_instance, [document] {
            if (!d)
                return;
            d->m_documentsWithWatch.removeAll(document);
            d->m_documentsWithoutWatch.removeAll(document);
        });
        target.append(document);
    }
}

void DocumentManager::addDocument(IDocument *document, bool addWatcher)
{
    addDocuments(QList<IDocument *>() << document, addWatcher);
}

bool DocumentManager::removeDocument(IDocument *document)
{
    const bool withoutWatch = d->m_documentsWithoutWatch.removeAll(document) > 0;
    d->m_documentsWithWatch.removeAll(document);
    if (document)
        disconnect(document, &QObject::destroyed, m_instance, nullptr);
    return !withoutWatch;
}

QList<IDocument *> DocumentManager::modifiedDocuments()
{
    QList<IDocument *> modified;
    for (IDocument *document : d->m_documentsWithWatch + d->m_documentsWithoutWatch) {
        if (document->isModified() && !modified.contains(document))
            modified.append(document);
    }
    return modified;
}

QList<IDocument *> DocumentManager::saveModifiedDocuments(const QList<IDocument *> &documents,
                                                          bool *cancelled, const QString &message,
                                                          const QString &alwaysSaveMessage,
                                                          bool *alwaysSave)
{
    Q_UNUSED(message)
    Q_UNUSED(alwaysSaveMessage)
    Q_UNUSED(alwaysSave)
    return saveModifiedWithPrompt(documents, cancelled, false);
}

QList<IDocument *> DocumentManager::saveModifiedDocumentsSilently(
    const QList<IDocument *> &documents, bool *cancelled)
{
    return saveModifiedWithPrompt(documents, cancelled, true);
}

QList<IDocument *> DocumentManager::saveModifiedWithPrompt(const QList<IDocument *> &documents,
                                                           bool *cancelled, bool silently)
{
    if (cancelled)
        *cancelled = false;
    QList<IDocument *> modified;
    for (IDocument *document : documents) {
        if (document && document->isModified())
            modified.append(document);
    }
    if (modified.isEmpty())
        return {};

    if (!silently) {
        QStringList names;
        for (IDocument *document : modified)
            names.append(document->fileName().isEmpty() ? document->proposedFileName()
                                                        : QDir::toNativeSeparators(document->fileName()));
        QMessageBox box(QMessageBox::Question, tr("Save Changes"),
                        tr("The following files have unsaved changes:\n%1")
                            .arg(names.join(QLatin1Char('\n'))),
                        QMessageBox::NoButton, d->m_mainWindow);
        QPushButton *saveButton = box.addButton(tr("Save All"), QMessageBox::AcceptRole);
        QPushButton *discardButton = box.addButton(tr("Do Not Save"), QMessageBox::DestructiveRole);
        box.addButton(QMessageBox::Cancel);
        box.setDefaultButton(saveButton);
        box.exec();
        if (box.clickedButton() == discardButton)
            return {};
        if (box.clickedButton() != saveButton) {
            if (cancelled)
                *cancelled = true;
            return modified;
        }
    }

    QList<IDocument *> notSaved;
    QStringList errors;
    for (IDocument *document : modified) {
        QString errorString;
        if (!document->save(&errorString)) {
            notSaved.append(document);
            errors.append(errorString);
        }
    }
    if (!errors.isEmpty()) {
        QMessageBox::critical(d->m_mainWindow, tr("File Error"),
                              tr("Error while saving file: %1").arg(errors.join(QLatin1Char('\n'))));
    }
    return notSaved;
}

QString DocumentManager::getSaveFileNameWithExtension(const QString &title, const QString &pathIn,
                                                      const QString &filter)
{
    const QString startPath = pathIn.isEmpty() ? fileDialogInitialDirectory() : pathIn;
    QString fileName;
    bool repeat;
    do {
        repeat = false;
        QString selectedFilter = filter;
        fileName = QFileDialog::getSaveFileName(d->m_mainWindow, title, startPath, filter,
                                                &selectedFilter, QFileDialog::DontConfirmOverwrite);
        if (fileName.isEmpty())
            break;
        if (filter != tr("All Files (*)")) {
            const QRegularExpression patterns(QLatin1String("\\(([^)]*)\\)\\s*$"));
            const QRegularExpressionMatch match = patterns.match(filter);
            if (match.hasMatch()) {
                QString inner = match.captured(1);
                inner.remove(QLatin1Char('*'));
                const QStringList suffixes = inner.split(QLatin1Char(' '), Qt::SkipEmptyParts);
                bool hasSuffix = false;
                for (const QString &suffix : suffixes) {
                    if (fileName.endsWith(suffix)) {
                        hasSuffix = true;
                        break;
                    }
                }
                if (!hasSuffix && !suffixes.isEmpty())
                    fileName.append(suffixes.first());
            }
        }
        if (QFile::exists(fileName)) {
            if (QMessageBox::warning(d->m_mainWindow, tr("Overwrite?"),
                    tr("An item named '%1' already exists at this location. "
                       "Do you want to overwrite it?").arg(fileName),
                    QMessageBox::Yes | QMessageBox::No) == QMessageBox::No) {
                repeat = true;
            }
        }
    } while (repeat);
    if (!fileName.isEmpty())
        setFileDialogLastVisitedDirectory(QFileInfo(fileName).absolutePath());
    return fileName;
}

QList<DocumentManager::RecentFile> DocumentManager::recentFiles()
{
    return d->m_recentFiles;
}

void DocumentManager::addToRecentFiles(const QString &fileName, const Id &editorId)
{
    if (fileName.isEmpty())
        return;
    const QString unified = QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
    for (int i = d->m_recentFiles.size() - 1; i >= 0; --i) {
        const QString known
            = QDir::cleanPath(QFileInfo(d->m_recentFiles.at(i).first).absoluteFilePath());
        if (known.compare(unified, Utils::HostOsInfo::fileNameCaseSensitivity()) == 0)
            d->m_recentFiles.removeAt(i);
    }
    // Kept short enough to fit a menu: at most eight entries.
    if (d->m_recentFiles.size() > 7)
        d->m_recentFiles.removeLast();
    d->m_recentFiles.prepend(RecentFile(fileName, editorId));
}

void DocumentManager::clearRecentFiles()
{
    d->m_recentFiles.clear();
}

void DocumentManager::saveSettings()
{
    QStringList files;
    QStringList editorIds;
    for (const RecentFile &file : qAsConst(d->m_recentFiles)) {
        files.append(file.first);
        editorIds.append(file.second.toString());
    }
    QSettings *s = ICore::settings();
    if (!s)
        return;
    s->beginGroup(QLatin1String(settingsGroup));
    s->setValue(QLatin1String(filesKey), files);
    s->setValue(QLatin1String(editorsKey), editorIds);
    s->endGroup();
    s->beginGroup(QLatin1String(directoryGroup));
    s->setValue(QLatin1String(projectDirectoryKey), d->m_projectsDirectory);
    s->setValue(QLatin1String(useProjectDirectoryKey), d->m_useProjectsDirectory);
    s->endGroup();
}

void DocumentManager::readSettings()
{
    QSettings *s = ICore::settings();
    if (!s)
        return;
    d->m_recentFiles.clear();
    s->beginGroup(QLatin1String(settingsGroup));
    const QStringList files = s->value(QLatin1String(filesKey)).toStringList();
    const QStringList editorIds = s->value(QLatin1String(editorsKey)).toStringList();
    s->endGroup();
    for (int i = 0; i < files.size(); ++i) {
        if (!QFileInfo::exists(files.at(i)))
            continue;
        const QString editorId = i < editorIds.size() ? editorIds.at(i) : QString();
        d->m_recentFiles.append(RecentFile(files.at(i), editorId.isEmpty() ? Id() : Id(editorId)));
    }
    s->beginGroup(QLatin1String(directoryGroup));
    d->m_projectsDirectory = s->value(QLatin1String(projectDirectoryKey)).toString();
    d->m_useProjectsDirectory = s->value(QLatin1String(useProjectDirectoryKey), false).toBool();
    s->endGroup();
}

void DocumentManager::setUseProjectsDirectory(bool use)
{
    d->m_useProjectsDirectory = use;
}

void DocumentManager::setProjectsDirectory(const QString &directory)
{
    d->m_projectsDirectory = directory;
}

bool DocumentManager::useProjectsDirectory()
{
    return d->m_useProjectsDirectory;
}

QString DocumentManager::projectsDirectory()
{
    return d->m_projectsDirectory;
}

QString DocumentManager::fileDialogLastVisitedDirectory()
{
    return d->m_lastVisitedDirectory;
}

void DocumentManager::setFileDialogLastVisitedDirectory(const QString &directory)
{
    d->m_lastVisitedDirectory = directory;
}

QString DocumentManager::fileDialogInitialDirectory()
{
    if (d->m_useProjectsDirectory && !d->m_projectsDirectory.isEmpty())
        return d->m_projectsDirectory;
    return d->m_lastVisitedDirectory;
}

void DocumentManager::mainWindowActivated()
{
}

void DocumentManager::syncWithEditor(IContext *context, const Context &additionalContexts)
{
    Q_UNUSED(context)
    Q_UNUSED(additionalContexts)
}

} // namespace Core
