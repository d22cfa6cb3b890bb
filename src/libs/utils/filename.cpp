#include "filename.h"

#include "hostosinfo.h"

#include <QDir>
#include <QFileInfo>

namespace Utils {

FileName FileName::fromString(const QString &path)
{
    return FileName(path);
}

FileName FileName::fromUserInput(const QString &path)
{
    QString clean = path.trimmed();
    if (HostOsInfo::isWindowsHost())
        clean.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return FileName(clean);
}

QString FileName::toUserOutput() const
{
    if (HostOsInfo::isWindowsHost()) {
        QString native = m_path;
        native.replace(QLatin1Char('/'), QLatin1Char('\\'));
        return native;
    }
    return m_path;
}

QFileInfo FileName::toFileInfo() const
{
    return QFileInfo(m_path);
}

bool FileName::exists() const
{
    return !m_path.isEmpty() && QFileInfo::exists(m_path);
}

FileName &FileName::appendPath(const QString &relativePath)
{
    if (relativePath.isEmpty())
        return *this;
    if (!m_path.isEmpty() && !m_path.endsWith(QLatin1Char('/')))
        m_path += QLatin1Char('/');
    m_path += relativePath;
    return *this;
}

FileName &FileName::append(const QString &text)
{
    m_path += text;
    return *this;
}

FileName FileName::pathAppended(const QString &relativePath) const
{
    FileName result(*this);
    return result.appendPath(relativePath);
}

FileName FileName::stringAppended(const QString &text) const
{
    FileName result(*this);
    return result.append(text);
}

} // namespace Utils
