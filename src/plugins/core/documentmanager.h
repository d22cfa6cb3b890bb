#pragma once

#include "core_global.h"
#include "id.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QMainWindow;
QT_END_NAMESPACE

namespace Core {

class IContext;
class IDocument;
class Context;

// The registry of open documents: file names, recent files, save prompts and file dialogs.
// It never owns a document.
class CORE_EXPORT DocumentManager : public QObject
{
    Q_OBJECT

public:
    typedef QPair<QString, Id> RecentFile;

    explicit DocumentManager(QMainWindow *mainWindow);
    ~DocumentManager() override;

    static DocumentManager *instance();

    static void addDocuments(const QList<IDocument *> &documents, bool addWatcher = true);
    static void addDocument(IDocument *document, bool addWatcher = true);
    static bool removeDocument(IDocument *document);

    static QList<IDocument *> modifiedDocuments();

    static QList<IDocument *> saveModifiedDocuments(const QList<IDocument *> &documents,
        bool *cancelled = nullptr, const QString &message = QString(),
        const QString &alwaysSaveMessage = QString(), bool *alwaysSave = nullptr);
    static QList<IDocument *> saveModifiedDocumentsSilently(
        const QList<IDocument *> &documents, bool *cancelled = nullptr);

    static QString getSaveFileNameWithExtension(
        const QString &title, const QString &pathIn, const QString &filter);

    static QList<RecentFile> recentFiles();
    static void saveSettings();

    static bool useProjectsDirectory();
    static QString projectsDirectory();
    static QString fileDialogLastVisitedDirectory();
    static void setFileDialogLastVisitedDirectory(const QString &directory);
    static QString fileDialogInitialDirectory();

public slots:
    void clearRecentFiles();

private slots:
    void mainWindowActivated();
    void syncWithEditor(Core::IContext *context, const Core::Context &additionalContexts);

private:
    void readSettings();
    static QList<IDocument *> saveModifiedWithPrompt(
        const QList<IDocument *> &documents, bool *cancelled, bool silently);
};

} // namespace Core

Q_DECLARE_METATYPE(Core::DocumentManager::RecentFile)
