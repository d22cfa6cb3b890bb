#pragma once

// The memory a benchmark program holds at the moment it reports its window open, in KiB, or -1
// where the system does not tell it.

#include <QFile>
#include <QtGlobal>

inline qint64 residentMemoryKiB()
{
#ifdef Q_OS_LINUX
    QFile status(QLatin1String("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("VmRSS:")) {
            bool ok = false;
            const qint64 kib = line.mid(6).trimmed().split(' ').value(0).toLongLong(&ok);
            return ok ? kib : -1;
        }
    }
#endif
    return -1;
}
