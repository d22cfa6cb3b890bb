#include "environment.h"

#include "hostosinfo.h"

#include <QDir>
#include <QFileInfo>

namespace Utils {

Environment::Environment(const QStringList &nameValues)
{
    for (const QString &entry : nameValues) {
        const int eq = entry.indexOf(QLatin1Char('='));
        if (eq > 0)
            m_values.insert(entry.left(eq), entry.mid(eq + 1));
    }
}

Environment Environment::systemEnvironment()
{
    return Environment(QProcessEnvironment::systemEnvironment().toStringList());
}

void Environment::set(const QString &name, const QString &value)
{
    m_values.insert(name, value);
}

void Environment::unset(const QString &name)
{
    m_values.remove(name);
}

void Environment::prependOrSetPath(const QString &directory)
{
    const QString path = value(QLatin1String("PATH"));
    const QString native = QDir::toNativeSeparators(directory);
    set(QLatin1String("PATH"),
        path.isEmpty() ? native : native + HostOsInfo::pathListSeparator() + path);
}

QString Environment::searchInPath(const QString &executable) const
{
    if (executable.isEmpty())
        return QString();
    if (executable.contains(QLatin1Char('/'))) {
        const QFileInfo fi(executable);
        return fi.isFile() && fi.isExecutable() ? fi.absoluteFilePath() : QString();
    }
    const QStringList dirs
        = value(QLatin1String("PATH")).split(HostOsInfo::pathListSeparator(), Qt::SkipEmptyParts);
    for (const QString &dir : dirs) {
        const QFileInfo fi(QDir(dir), executable);
        if (fi.isFile() && fi.isExecutable())
            return fi.absoluteFilePath();
    }
    return QString();
}

QStringList Environment::toStringList() const
{
    QStringList result;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        result.append(it.key() + QLatin1Char('=') + it.value());
    return result;
}

QProcessEnvironment Environment::toProcessEnvironment() const
{
    QProcessEnvironment env;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        env.insert(it.key(), it.value());
    return env;
}

} // namespace Utils
