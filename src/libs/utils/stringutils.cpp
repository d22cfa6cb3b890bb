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
