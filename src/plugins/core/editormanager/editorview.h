#pragma once

#include "../id.h"

#include <QHash>
#include <QMap>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <vector>

QT_BEGIN_NAMESPACE
class QFrame;
class QLabel;
class QSplitter;
class QStackedLayout;
class QStackedWidget;
class QToolButton;
QT_END_NAMESPACE

namespace Core {

class EditorToolBar;
class IDocument;
class IEditor;
class InfoBarDisplay;
class OpenEditorsModel;

namespace Internal {

// One entry of a view's navigation or document history.
struct DocumentLocation
{
    QPointer<IDocument> document;
    QString fileName;
    Id id;
    QVariant state;
    quint64 use = 0; // in a document history: when it was recorded
};

// A saved split layout, read and checked as a whole before anything is built from it.
struct SplitLayout
{
    enum Kind { Empty, Editor, Splitter };

    Kind kind = Empty;
    // Splitter: the orientation, the splitter's own state and exactly two children.
    Qt::Orientation orientation = Qt::Horizontal;
    QByteArray splitterState;
    std::vector<SplitLayout> children;
    // Editor: the file shown, its editor kind and state, and whether it was the current one.
    QString fileName;
    QString id;
    QByteArray editorState;
    bool isCurrent = false;
};

// One pane of the editor area: a tool bar, the current document's info bar, the current editor's
// widget (the other editors' widgets wait hidden), the find tool bar's slot and a status strip. It holds editors
// without owning them and keeps a navigation history and a history of used documents.
class EditorView : public QWidget
{
    Q_OBJECT

public:
    explicit EditorView(QWidget *parent = nullptr);
    ~EditorView() override;

    void addEditor(IEditor *editor);
    // What becomes of the editor's widget: taken out of the view's window, or left hidden in
    // it because the editor, and with it the widget, is deleted right after. Taking a widget
    // out of a window walks that window's whole focus chain.
    enum WidgetFate { DetachWidget, WidgetDeletedWithEditor };
    void removeEditor(IEditor *editor, WidgetFate fate = DetachWidget);
    bool hasEditor(IEditor *editor) const;
    IEditor *currentEditor() const;
    void setCurrentEditor(IEditor *editor);
    int editorCount() const;
    QList<IEditor *> editors() const;

    void showEditorStatusBar(const QString &id, const QString &infoText, const QString &buttonText,
        QObject *object, const char *member);
    void hideEditorStatusBar(const QString &id);

    void setCloseSplitEnabled(bool enable);
    void setCloseSplitIcon(const QIcon &icon);
    QRect editorArea() const;

    void addCurrentPositionToNavigationHistory(
        IEditor *editor = nullptr, const QByteArray &saveState = QByteArray());
    void cutForwardNavigationHistory();
    void storeCurrentPositionInHistory();
    bool canGoBack() const;
    bool canGoForward() const;
    void updateBackForwardButtons();
    void copyHistoriesFrom(EditorView *other);

    void recordEditorUse(IEditor *editor);
    // The used documents, the latest first, each once.
    QList<DocumentLocation> editorHistory() const;

    // For tests and the document switcher.
    QList<DocumentLocation> navigationHistory() const { return m_navigationHistory; }
    int navigationHistoryPosition() const { return m_currentNavigationHistoryPosition; }
    EditorToolBar *toolBar() const { return m_toolBar; }
    bool isStatusBarShown() const;

public slots:
    void closeView();
    void listSelectionActivated(int index);
    void splitHorizontally();
    void splitVertically();
    void closeSplit();
    void goBackInNavigationHistory();
    void goForwardInNavigationHistory();

private:
    EditorToolBar *m_toolBar;
    QStackedWidget *m_container;
    QWidget *m_parking; // hidden: holds the widgets of the editors not shown
    InfoBarDisplay *m_infoBarDisplay;
    QString m_statusWidgetId;
    QFrame *m_statusHLine;
    QFrame *m_statusWidget;
    QLabel *m_statusWidgetLabel;
    QToolButton *m_statusWidgetButton;
    // The view's editors by when they were last made current (the latest last): with
    // thousands of editors in one view, a list walk on every activation adds up.
    void touchEditor(IEditor *editor);
    QHash<IEditor *, quint64> m_editorUse;
    QMap<quint64, IEditor *> m_editorsByUse;
    quint64 m_editorUseCounter = 0;
    QMap<QWidget *, IEditor *> m_widgetEditorMap;
    QList<DocumentLocation> m_navigationHistory;
    // The document history grows at its front; an entry that a later use of its document
    // superseded, or whose document is gone, stays until such entries are half of the list.
    QList<DocumentLocation> m_editorHistory;
    QHash<IDocument *, quint64> m_latestUse;
    quint64 m_historyCounter = 0;
    int m_currentNavigationHistoryPosition = 0;
};

// A node of the split tree: a leaf with one view, or a split node whose splitter holds two
// nodes. The root keeps its view for its whole life, hidden while it is split.
class SplitterOrView : public QWidget
{
    Q_OBJECT

public:
    explicit SplitterOrView(OpenEditorsModel *model); // the root
    explicit SplitterOrView(IEditor *editor = nullptr);
    ~SplitterOrView() override;

    void split(Qt::Orientation orientation);
    QByteArray saveState() const;
    // Rebuilds the split tree below this node from a saved layout; a layout that readLayout()
    // refuses changes nothing.
    void restoreState(const QByteArray &state);
    // Reads a saved layout whole. False for a damaged one, one nested deeper than a sane split
    // tree or one with more views than any screen holds: building those would only block the
    // window.
    static bool readLayout(const QByteArray &state, SplitLayout *layout);
    void restoreLayout(const SplitLayout &layout);

    bool isView() const { return m_view != nullptr; }
    bool isRoot() const { return m_isRoot; }
    bool isSplitter() const { return m_splitter != nullptr; }
    EditorView *view() const { return m_view; }
    QSplitter *splitter() const { return m_splitter; }
    QSplitter *releaseSplitter();
    EditorView *releaseView();

    SplitterOrView *firstLeaf();
    SplitterOrView *firstEmptyLeaf();
    SplitterOrView *leafShowing(IEditor *editor);
    SplitterOrView *leafOwning(EditorView *view);
    SplitterOrView *splitNodeShowing(IEditor *editor);
    SplitterOrView *parentSplitNode(SplitterOrView *node);
    SplitterOrView *nextLeaf(SplitterOrView *node);

    void collapse();
    void collapseAll();

    QSize sizeHint() const override { return minimumSizeHint(); }
    QSize minimumSizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void unsplitAllHelper();
    SplitterOrView *findNextLeaf(SplitterOrView *node, bool *found);

    bool m_isRoot = false;
    QStackedLayout *m_layout = nullptr;
    EditorView *m_view = nullptr;
    QSplitter *m_splitter = nullptr;
};

} // namespace Internal
} // namespace Core
