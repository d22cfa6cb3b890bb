#pragma once

#include "imode.h"

QT_BEGIN_NAMESPACE
class QVBoxLayout;
class QWidget;
QT_END_NAMESPACE

namespace Core {

class EditorManager;
class MiniSplitter;

namespace Internal {

// The mode in which files are edited: the editor area between the navigation side bar, the right
// pane and the output panes.
class EditMode : public IMode
{
    Q_OBJECT

public:
    EditMode();
    ~EditMode() override;

private slots:
    void grabEditorManager(Core::IMode *mode);

private:
    EditorManager *m_editorManager;
    MiniSplitter *m_splitter;
    QVBoxLayout *m_rightSplitWidgetLayout;
};

} // namespace Internal
} // namespace Core
