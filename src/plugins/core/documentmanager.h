#pragma once

#include "core_global.h"
#include "id.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QAction;
class QMainWindow;
class QMenu;
class QWidget;
QT_END_NAMESPACE

namespace Core {

class DocumentManagerPrivate;
class IContext;
class IDocument;
class IVersionControl;

// The registry of open documents. It never owns a document: editors do, and the manager drops
// each document when it is destroyed. Watched documents have their files followed for outside
// changes; callers announce their own writes (expectFileChange, FileChangeBlocker) so those are
// not taken for outside ones. It also keeps the recent files and the file dialogs' directories.
class CORE_EXPORT DocumentManager : public QObject
{
    Q_OBJECT

public:
    typedef QPair<QString, Id> RecentFile;

    enum FixMode { FollowLinks = 0, KeepLinkNames = 1 };
    enum ReadOnlyChoice {
        CancelChoice = 0,
        OpenWithVcsChoice = 1,
        MakeWritableChoice = 2,
        SaveAsChoice = 3
    };

    explicit DocumentManager(QMainWindow *mainWindow);
    ~DocumentManager() override;

    static DocumentManager *instance();

    static void addDocuments(const QList<IDocument *> &documents, bool addWatcher = true);
    static void addDocument(IDocument *document, bool addWatcher = true);
    // True unless the document was registered without watching, so that a caller registering
    // it again can pass the result as addWatcher.
    static bool removeDocument(IDocument *document);
    static QList<IDocument *> modifiedDocuments();

    // The environment itself renamed a file on disk.
    static void renamedFile(const QString &from, const QString &to);

    static void expectFileChange(const QString &fileName);
    static void unexpectFileChange(const QString &fileName);

    // Absolute (when the file exists), cleaned, native separators; links resolved with
    // FollowLinks. Lower-cased only where the host compares file names without case.
    static QString fixFileName(const QString &fileName, FixMode mode);

    static ReadOnlyChoice promptReadOnlyFile(const QString &fileName,
        const IVersionControl *versionControl, QWidget *parent, bool displaySaveAsButton);

    static void setCurrentFile(const QString &filePath);
    static QString currentFile();

    static void notifyFilesChangedInternally(const QStringList &files);

    // Writes the document (its own file when fileName is empty) as an announced change and
    // shows a failure in a "File Error" box, unless readOnlyResult is given and the file is
    // read-only: then only the flag tells.
    static bool saveDocument(
        IDocument *document, const QString &fileName = QString(), bool *readOnlyResult = nullptr);

    // Ask which modified documents to save and save them; the documents not saved are returned.
    // An alwaysSaveText that is not null shows the check box with that text.
    static QList<IDocument *> saveModifiedDocuments(const QList<IDocument *> &documents,
        bool *cancelled = nullptr, const QString &promptText = QString(),
        const QString &alwaysSaveText = QString(), bool *alwaysSaveChecked = nullptr);
    static QList<IDocument *> saveModifiedDocumentsSilently(
        const QList<IDocument *> &documents, bool *cancelled = nullptr);

    // The file dialogs: a typed name gets the suffix of the selected filter, an existing file
    // is only taken after the user agreed to overwrite it, and the chosen file's directory is
    // remembered. Cancelling gives an empty result.
    static QString getSaveFileName(const QString &title, const QString &startPath,
        const QString &filter = QString(), QString *selectedFilter = nullptr);
    static QString getSaveFileNameWithExtension(
        const QString &title, const QString &startPath, const QString &filter);
    static QString getSaveAsFileName(IDocument *document, const QString &filter = QString(),
        QString *selectedFilter = nullptr);
    static QStringList getOpenFileNames(const QString &filters,
        const QString startPath = QString(), QString *selectedFilter = nullptr);

    // Fills the menu with the editor kinds, then the external editors, that handle the file.
    static void populateOpenWithMenu(QMenu *menu, const QString &fileName);
    static void executeOpenWithMenuAction(QAction *action);

    static QList<RecentFile> recentFiles();
    static void addToRecentFiles(const QString &fileName, const Id &editorId = Id());
    static void saveSettings();

    static bool useProjectsDirectory();
    static void setUseProjectsDirectory(bool use);
    static QString projectsDirectory();
    static void setProjectsDirectory(const QString &directory);
    static QString fileDialogLastVisitedDirectory();
    static void setFileDialogLastVisitedDirectory(const QString &directory);
    static QString fileDialogInitialDirectory();

signals:
    void currentFileChanged(const QString &filePath);
    void filesChangedInternally(const QStringList &files);
    void allDocumentsRenamed(const QString &from, const QString &to);
    void documentRenamed(Core::IDocument *document, const QString &from, const QString &to);

public slots:
    void clearRecentFiles();
    void slotExecuteOpenWithMenuAction(QAction *action);

private slots:
    void documentDestroyed(QObject *object);
    void fileNameChanged(const QString &oldName, const QString &newName);
    void checkForNewFileName();
    void checkForReload();
    void changedFile(const QString &fileName);
    void mainWindowActivated();
    void syncWithEditor(Core::IContext *context);

private:
    friend class DocumentManagerPrivate;
    void readSettings();
    static QList<IDocument *> saveModifiedWithPrompt(const QList<IDocument *> &documents,
        bool *cancelled, bool silently, const QString &promptText, const QString &alwaysSaveText,
        bool *alwaysSaveChecked);
};

} // namespace Core

Q_DECLARE_METATYPE(Core::DocumentManager::RecentFile)
