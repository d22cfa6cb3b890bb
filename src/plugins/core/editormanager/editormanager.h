#pragma once

#include "../core_global.h"
#include "../id.h"
#include "../idocument.h"

#include <QList>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QMenu;
class QModelIndex;
class QTextCodec;
QT_END_NAMESPACE

namespace Core {

class EditorManagerPrivate;
class EditorToolBar;
class IContext;
class IEditor;
class IEditorFactory;
class IExternalEditor;
class IMode;
class MimeType;
class OpenEditorsModel;

namespace Internal {
class EditorClosingCoreListener;
class EditorView;
class MainWindow;
class OpenEditorsWindow;
class SplitterOrView;
} // namespace Internal

// The place of the editor area inside one mode's widget. While its mode is current it hosts
// the one editor manager widget.
class CORE_EXPORT EditorManagerPlaceHolder : public QWidget
{
    Q_OBJECT

public:
    explicit EditorManagerPlaceHolder(IMode *mode, QWidget *parent = nullptr);
    ~EditorManagerPlaceHolder() override;

    static EditorManagerPlaceHolder *current();

private slots:
    void currentModeChanged(Core::IMode *mode);

private:
    IMode *m_mode;
    static EditorManagerPlaceHolder *m_current;
};

// Collects the reasons why files did not open while it lives, so that a batch of opens ends
// in one report instead of one message box per file. Nested collectors share the outermost.
class CORE_EXPORT OpenFailureCollector
{
public:
    OpenFailureCollector();
    ~OpenFailureCollector();
    // The reasons gathered so far, in order; the collector is empty afterwards.
    QStringList takeReasons();

private:
    Q_DISABLE_COPY(OpenFailureCollector)
    friend class EditorManager;
    QStringList m_reasons;
    OpenFailureCollector *m_previous;
};

// The editor area: opens, places, activates, splits and closes editors. It owns every editor.
class CORE_EXPORT EditorManager : public QWidget
{
    Q_OBJECT

public:
    enum OpenEditorFlag {
        NoFlags = 0,
        DoNotActivate = 1,
        NoHistoryEntry = 2,
        SwitchToPreferredMode = 4,
        AllowLineNumberSuffix = 8
    };
    Q_DECLARE_FLAGS(OpenEditorFlags, OpenEditorFlag)

    explicit EditorManager(QWidget *parent);
    ~EditorManager() override;

    static EditorManager *instance();

    // Second construction step, run when all plugins are initialised.
    void init();

    void readSettings();
    void saveSettings();
    // The editor area as one versioned stream ("EditorManagerV4"), and back. restoreState()
    // checks the whole stream before it closes anything: a bad stream changes nothing.
    QByteArray saveState() const;
    bool restoreState(const QByteArray &state);

    static qint64 maxTextFileSize();
    // The codec named by "General/DefaultFileEncoding", else the locale's.
    static const QTextCodec *defaultTextCodec();
    static EditorToolBar *createToolBar(QWidget *parent = nullptr);

    // Opening.
    static IEditor *openEditor(const QString &fileName, const Id &editorId = Id(),
        OpenEditorFlags flags = NoFlags, bool *newEditor = nullptr);
    IEditor *openEditor(Internal::EditorView *view, const QString &fileName,
        const Id &editorId = Id(), OpenEditorFlags flags = NoFlags, bool *newEditor = nullptr);
    static IEditor *openEditorWithContents(
        const Id &editorId, QString *titlePattern = nullptr, const QString &contents = QString());
    static bool openExternalEditor(const QString &fileName, const Id &editorId);
    // Removes a line-number suffix (":12", "+12", a lone ":") from the name in place and
    // returns it, separator included; a null string when there is none.
    static QString splitLineNumber(QString *fileName);
    static IEditor *createEditor(const Id &editorId = Id(), const QString &fileName = QString());
    static QList<IEditorFactory *> editorFactories(const MimeType &mimeType, bool bestMatchOnly);
    static QList<IExternalEditor *> externalEditors(const MimeType &mimeType, bool bestMatchOnly);

    QStringList getOpenFileNames() const;
    Id getOpenWithEditorId(const QString &fileName, bool *isExternalEditor = nullptr) const;

    // Registration and look-ups.
    void addEditor(IEditor *editor, bool isDuplicate = false);
    void restoreEditorState(IEditor *editor);
    QList<IEditor *> openedEditors() const;
    QList<IEditor *> editorsForFileName(const QString &fileName) const;
    bool hasEditor(const QString &fileName) const;
    QList<IEditor *> editorsForDocument(IDocument *document) const;
    QList<IEditor *> editorsForDocuments(const QList<IDocument *> &documents) const;
    QList<IDocument *> documentsForEditors(const QList<IEditor *> &editors) const;
    void addDocumentToRecentFiles(IDocument *document);
    OpenEditorsModel *openedEditorsModel() const;

    // Placement and activation.
    static IEditor *currentEditor();
    Internal::SplitterOrView *currentSplitterOrView() const;
    Internal::EditorView *currentEditorView() const;
    Internal::SplitterOrView *topSplitterOrView() const;
    void setCurrentView(Internal::SplitterOrView *view);
    void setCurrentEditor(IEditor *editor, bool ignoreNavigationHistory = false);
    IEditor *placeEditor(Internal::EditorView *view, IEditor *editor);
    IEditor *activateEditor(
        Internal::EditorView *view, IEditor *editor, OpenEditorFlags flags = NoFlags);
    static IEditor *activateEditor(IEditor *editor, OpenEditorFlags flags = NoFlags);
    IEditor *activateEditorForDocument(
        Internal::EditorView *view, IDocument *document, OpenEditorFlags flags = NoFlags);
    void activateEditorForIndex(
        Internal::EditorView *view, const QModelIndex &index, OpenEditorFlags flags = NoFlags);
    void activateEditorForIndex(const QModelIndex &index, OpenEditorFlags flags = NoFlags);
    IEditor *pickUnusedEditor() const;
    QList<IEditor *> visibleEditors() const;
    void switchToPreferedMode();

    // Closing, duplicates and splits.
    bool closeEditors(const QList<IEditor *> &editorsToClose, bool askAboutModifiedEditors = true);
    void closeEditor(IEditor *editor);
    void closeEditor(const QModelIndex &index);
    void closeOtherEditors(IEditor *editor);
    void closeDuplicate(IEditor *editor);
    IEditor *duplicateEditor(IEditor *editor);
    void removeEditor(IEditor *editor);
    void emptyView(Internal::EditorView *view);
    void closeView(Internal::EditorView *view);
    bool hasSplitter() const;
    static void setCloseSplitEnabled(Internal::SplitterOrView *splitterOrView, bool enable);

    // Navigation history of the current view.
    void addCurrentPositionToNavigationHistory(
        IEditor *editor = nullptr, const QByteArray &saveState = QByteArray());
    void cutForwardNavigationHistory();

    // Context menus for one entry of the open editors model, window title and switcher.
    void addCloseEditorActions(QMenu *contextMenu, const QModelIndex &editorIndex);
    void addNativeDirActions(QMenu *contextMenu, const QModelIndex &editorIndex);
    QModelIndex contextMenuEditorIndex() const;
    void setWindowTitleAddition(const QString &addition);
    QString windowTitleAddition() const;
    void showPopupOrSelectDocument() const;
    Internal::OpenEditorsWindow *windowPopup() const;
    // The status strip of the current view, for other plugins: shows the text with a button
    // that calls member of object; hiding concerns only the strip that shows that id.
    void showEditorStatusBar(const QString &id, const QString &infoText, const QString &buttonText,
        QObject *object = nullptr, const char *member = nullptr);
    void hideEditorStatusBar(const QString &id);
    static QString msgGraphicalShellAction();
    static QString msgTerminalAction();

    // How the read-only prompt of makeFileWritable() ended.
    enum WritableOutcome {
        OpenedWithVersionControl = 0,
        MadeWritable = 1,
        SavedAs = 2,
        Failed = 3
    };
    // Asks how to get at a read-only file (version control, write permission, another name)
    // and does it.
    static WritableOutcome makeFileWritable(IDocument *document);
    // saveDocument() of the editor's document; the editor must not be null.
    bool saveEditor(IEditor *editor);

    IDocument::ReloadSetting reloadSetting() const;
    void setReloadSetting(IDocument::ReloadSetting behavior);
    bool autoSaveEnabled() const;
    void setAutoSaveEnabled(bool enabled);
    int autoSaveInterval() const;
    void setAutoSaveInterval(int minutes);

signals:
    void currentEditorChanged(Core::IEditor *editor);
    void currentEditorStateChanged(Core::IEditor *editor);
    void editorCreated(Core::IEditor *editor, const QString &fileName);
    void editorOpened(Core::IEditor *editor);
    void editorAboutToClose(Core::IEditor *editor);
    void editorsClosed(QList<Core::IEditor *> editors);

public slots:
    // Saves the document (the current editor's when none is given), asking for a name when it
    // has none and offering to make a read-only file writable; true when it ended up saved.
    bool saveDocument(Core::IDocument *document = nullptr);
    // Asks for a new name and saves the document (the current editor's when none is given)
    // under it.
    bool saveDocumentAs(Core::IDocument *document = nullptr);
    void makeCurrentEditorWritable();
    // Throws the current document's changes away by loading its file again.
    void revertToSaved();
    void vcsOpenCurrentEditor();
    bool closeAllEditors(bool askAboutModifiedEditors = true);
    void closeEditor();
    void closeOtherEditors();
    void updateActions();
    void goBackInNavigationHistory();
    void goForwardInNavigationHistory();
    void split(Qt::Orientation orientation);
    void split();
    void splitSideBySide();
    void removeCurrentSplit();
    void removeAllSplits();
    void gotoOtherSplit();
    void closeEditorFromContextMenu();
    void closeOtherEditorsFromContextMenu();
    void showInGraphicalShell();
    void openTerminal();
    void updateWindowTitle();
    void updateVariable(const QByteArray &variable);
    void gotoPreviousDocHistory();
    void gotoNextDocHistory();

private slots:
    void handleContextChange(Core::IContext *context);
    void handleEditorStateChange();
    void autoSave();

private:
    void updateAutoSave();
    void registerDocumentHistoryCommands(QWidget *owner);
    void registerCloseShortcutAndAdvancedMenu(QWidget *owner);
    void createContextMenuActions(QWidget *owner);
    void updateCloseAndHistoryActions();
    void updateSaveActions(const QString &quotedName);
    void updateWriteWarning();
    bool closeOthersShowingFile(IDocument *document, const QString &fileName);
    static void reportOpenFailure(const QString &reason, const QString &title, const QString &text);

    EditorManagerPrivate *d;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(EditorManager::OpenEditorFlags)

} // namespace Core
