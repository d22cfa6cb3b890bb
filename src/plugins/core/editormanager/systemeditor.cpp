#include "systemeditor.h"

#include <QDesktopServices>
#include <QDir>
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

QString SystemEditor::displayName() const
{
    return tr("System Editor");
}

bool SystemEditor::startEditor(const QString &fileName, QString *errorMessage)
{
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(fileName)))
        return true;
    if (errorMessage)
        *errorMessage = tr("Could not open url %1.").arg(QDir::toNativeSeparators(fileName));
    return false;
}

} // namespace Internal
} // namespace Core
