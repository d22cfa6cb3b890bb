#include "qt4project.h"

#include <QFileInfo>

namespace Makora {

Qt4Project::Qt4Project(const QString &proFilePath)
    : m_proFilePath(QFileInfo(proFilePath).absoluteFilePath())
{
}

Qt4Project::~Qt4Project() = default;

QString Qt4Project::displayName() const
{
    return QFileInfo(m_proFilePath).completeBaseName();
}

QString Qt4Project::projectDirectory() const
{
    return QFileInfo(m_proFilePath).absolutePath();
}

QStringList Qt4Project::files() const
{
    return QStringList(m_proFilePath);
}

} // namespace Makora
