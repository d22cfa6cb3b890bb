#include "stringutils.h"

#include "hostosinfo.h"

#include <QDir>

namespace Utils {

QString commonPrefix(const QStringList &strings)
{
    if (strings.isEmpty())
        return QString();
    const QString &first = strings.first();
    int length = first.size();
    for (int i = 1; i < strings.size() && length > 0; ++i) {
        const QString &s = strings.at(i);
        length = qMin(length, s.size());
        for (int pos = 0; pos < length; ++pos) {
            if (s.at(pos) != first.at(pos)) {
                length = pos;
                break;
            }
        }
    }
    return first.left(length);
}

QString commonPath(const QStringList &files)
{
    QStringList cleaned;
    for (const QString &file : files)
        cleaned.append(QDir::fromNativeSeparators(file));
    QString common = commonPrefix(cleaned);
    if (cleaned.size() == 1) {
        const int slash = common.lastIndexOf(QLatin1Char('/'));
        return slash < 0 ? QString() : (slash == 0 ? QStringLiteral("/") : common.left(slash));
    }
    // Cut back to a whole folder name, unless every file continues with a separator there.
    bool wholeName = !common.isEmpty();
    for (const QString &file : qAsConst(cleaned)) {
        if (file.size() > common.size() && file.at(common.size()) != QLatin1Char('/'))
            wholeName = false;
    }
    if (!wholeName || common.endsWith(QLatin1Char('/'))) {
        const int slash = common.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            return QString();
        common = slash == 0 ? QStringLiteral("/") : common.left(slash);
    }
    return common;
}

QString withTildeHomePath(const QString &path)
{
    if (HostOsInfo::isWindowsHost())
        return path;
    const QString home = QDir::cleanPath(QDir::homePath());
    if (home.isEmpty() || home == QLatin1String("/"))
        return path;
    if (path == home)
        return QLatin1String("~");
    if (path.startsWith(home) && path.at(home.size()) == QLatin1Char('/'))
        return QLatin1Char('~') + path.mid(home.size());
    return path;
}

} // namespace Utils
