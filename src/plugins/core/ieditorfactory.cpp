/*
 * Opens a file with the editor kind that matches this factory's id and returns that editor's
 * document, or null without an editor.
 */
#include "ieditorfactory.h"

#include "editormanager/editormanager.h"
#include "editormanager/ieditor.h"

namespace Core {

IDocument *IEditorFactory::open(const QString &fileName)
{
    IEditor *editor = EditorManager::openEditor(fileName, id());
    return editor ? editor->document() : nullptr;
}

} // namespace Core
