#pragma once

// Whether a process still runs, as /proc tells it. Header-only.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace TestKit {

// Alive and not a zombie waiting to be reaped (an orphan's parent may never reap it).
inline bool isAlive(qint64 pid)
{
    QFile stat(QLatin1String("/proc/") + QString::number(pid) + QLatin1String("/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const int end = line.lastIndexOf(')');
    return end >= 0 && line.size() > end + 2 && line.at(end + 2) != 'Z';
}

} // namespace TestKit
