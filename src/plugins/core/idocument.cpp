#include "idocument.h"

#include "infobar.h"

#include <QFile>
#include <QFileInfo>

namespace Core {

static const char restoredAutoSaveId[] = "RestoredAutoSave";

IDocument::IDocument(QObject *parent)
    : QObject(parent)
{
}

IDocument::~IDocument()
{
    // Closing a document takes its auto-save copy with it, modified or not.
    removeAutoSaveFile();
    delete m_infoBar;
}

bool IDocument::isFileReadOnly() const
{
    const QString name = fileName();
    if (name.isEmpty())
        return false;
    // A missing file counts as not writable.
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

bool IDocument::autoSave(QString *errorString, const QString &fileName)
{
    if (!save(errorString, fileName, true))
        return false;
    m_autoSaveFileName = fileName;
    return true;
}

void IDocument::removeAutoSaveFile()
{
    if (m_autoSaveFileName.isEmpty())
        return;
    QFile::remove(m_autoSaveFileName);
    m_autoSaveFileName.clear();
    if (m_restoredFromAutoSave) {
        m_restoredFromAutoSave = false;
        if (m_infoBar)
            m_infoBar->removeInfo(QLatin1String(restoredAutoSaveId));
    }
}

void IDocument::setRestoredFrom(const QString &name)
{
    m_autoSaveFileName = name;
    m_restoredFromAutoSave = true;
    InfoBarEntry info(QLatin1String(restoredAutoSaveId),
        tr("File was restored from auto-saved copy. "
           "Use <i>Save</i> to confirm, or <i>Revert to Saved</i> to discard changes."));
    infoBar()->addInfo(info);
}

void IDocument::keepAutoSaveFile()
{
    // Only the name is dropped: the copy stays, and so does the notice while the editor shows.
    m_autoSaveFileName.clear();
}

InfoBar *IDocument::infoBar()
{
    if (!m_infoBar)
        m_infoBar = new InfoBar;
    return m_infoBar;
}

} // namespace Core
