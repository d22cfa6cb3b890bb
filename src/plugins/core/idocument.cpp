#include "idocument.h"

#include <QFileInfo>

namespace Core {

IDocument::IDocument(QObject *parent)
    : QObject(parent)
{
}

IDocument::~IDocument() = default;

bool IDocument::isFileReadOnly() const
{
    const QString name = fileName();
    if (name.isEmpty())
        return false;
    return !QFileInfo(name).isWritable();
}

IDocument::ReloadMode IDocument::reloadBehavior(ChangeTrigger trigger, ChangeType type) const
{
    if (type == PermissionsChanged)
        return ReloadSilently;
    if (type == ContentsChanged && trigger == ChangedInternally && !isModified())
        return ReloadSilently;
    return AskBeforeReload;
}

} // namespace Core
