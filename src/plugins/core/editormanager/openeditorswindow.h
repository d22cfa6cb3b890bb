#pragma once

#include <QFrame>
#include <QIcon>
#include <QPointer>

QT_BEGIN_NAMESPACE
class QTreeWidget;
class QTreeWidgetItem;
QT_END_NAMESPACE

namespace Core {

class IDocument;
class IEditor;
class OpenEditorsModel;

namespace Internal {

class EditorView;

// The document switcher of Ctrl+Tab: a popup listing the documents in the order of their last
// use, current view first, then the rest of the editor area, then restored entries. Releasing
// the modifier activates the selected row. A row whose document goes away while the popup
// lists it is dropped at once, so a stale row can never be chosen.
class OpenEditorsWindow : public QFrame
{
    Q_OBJECT

public:
    explicit OpenEditorsWindow(QWidget *parent);

    void fillFromHistories(EditorView *mainView, EditorView *view, OpenEditorsModel *model);

    bool eventFilter(QObject *object, QEvent *event) override;
    void setVisible(bool visible) override;

    void selectNextRow();
    void selectPreviousRow();

    QTreeWidget *editorList() const { return m_editorList; }

protected:
    void focusInEvent(QFocusEvent *event) override;

public slots:
    void selectAndHide();

private slots:
    void editorClicked(QTreeWidgetItem *item);
    void selectEditor(QTreeWidgetItem *item);

private:
    void addHistoryItems(EditorView *historyView, EditorView *view, OpenEditorsModel *model,
        QSet<IDocument *> *listed, bool checkTitle);
    void moveSelection(bool up);
    void removeDocumentRows(const QObject *document);
    void removeClosedDocumentRows();

    const QIcon m_emptyIcon;
    QTreeWidget *m_editorList;
    QPointer<EditorView> m_view; // the view of the last fill
};

} // namespace Internal
} // namespace Core

Q_DECLARE_METATYPE(Core::Internal::EditorView *)
