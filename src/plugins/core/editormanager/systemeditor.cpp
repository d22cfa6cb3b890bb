/*
 * Wraps a path in a file URL for QDesktopServices and reports a failure through the return value
 * and an optional message.
 */
#include "systemeditor.h"

#include <QDesktopServices>
#include <QStringList>
#include <QUrl>

namespace Core {
namespace Internal {

SystemEditor::SystemEditor(QObject *parent)
    : IExternalEditor(parent)
{
}

SystemEditor::~SystemEditor() = default;

QStringList SystemEditor::mimeTypes() const
{
    return QStringList(QLatin1String("application/octet-stream"));
}

Id SystemEditor::id() const
{
    return Id("CorePlugin.OpenWithSystemEditor");
}

QString SystemEditor::displayName() const
{
    return QLatin1String("System Editor");
}

bool SystemEditor::launchEditor(const QString &fileName, QString *errorMessage)
{
    QUrl url;
    // Set as a path and not parsed as a URL, so a name like a#b.txt keeps its # instead of losing
    // the rest to a fragment.
    url.setPath(fileName);
    url.setScheme(QLatin1String("file"));
    if (QDesktopServices::openUrl(url))
        return true;
    // Callers may pass null when they need no message.
    if (errorMessage)
        *errorMessage = tr("Could not open url %1.").arg(url.toString());
    return false;
}

} // namespace Internal
} // namespace Core
