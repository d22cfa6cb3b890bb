#pragma once

#include "core_global.h"

#include <utils/styledbar.h>

QT_BEGIN_NAMESPACE
class QIcon;
class QPoint;
QT_END_NAMESPACE

namespace Core {

class IEditor;
class EditorToolBarPrivate;

// The bar across the top of an editor view: back and forward, the lock of the current file, the
// list of open documents, the current editor's own tool bar, split, close split and close.
class CORE_EXPORT EditorToolBar : public Utils::StyledBar
{
    Q_OBJECT

public:
    enum ToolbarCreationFlag { DefaultToolBar = 0, StandaloneToolBar = 1 };
    Q_DECLARE_FLAGS(ToolbarCreationFlags, ToolbarCreationFlag)

    explicit EditorToolBar(QWidget *parent = nullptr);
    ~EditorToolBar() override;

    void setToolbarCreationFlags(ToolbarCreationFlags flags);
    void addEditor(IEditor *editor);
    void removeToolbarForEditor(IEditor *editor);
    void setCurrentEditor(IEditor *editor);
    void setCanGoBack(bool canGoBack);
    void setCanGoForward(bool canGoForward);
    void setNavigationVisible(bool visible);
    void setCloseSplitEnabled(bool enable);
    void setCloseSplitIcon(const QIcon &icon);
    void addCenterToolBar(QWidget *toolBar);
    void updateToolBar(QWidget *toolBar);

signals:
    void closeClicked();
    void goBackClicked();
    void goForwardClicked();
    void horizontalSplitClicked();
    void verticalSplitClicked();
    void closeSplitClicked();
    void listSelectionActivated(int row);

public slots:
    void updateEditorStatus(Core::IEditor *editor);

private slots:
    void updateEditorListSelection(Core::IEditor *editor);
    void changeActiveEditor(int row);
    void listContextMenu(const QPoint &pos);
    void makeEditorWritable();
    void checkEditorStatus();
    void closeEditor();
    void updateActionShortcuts();

private:
    IEditor *currentEditor() const;

    EditorToolBarPrivate *d;
};

} // namespace Core
