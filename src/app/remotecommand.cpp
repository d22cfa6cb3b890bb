#include "remotecommand.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QIODevice>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace RemoteCommand {

static const quint32 magic = 0x56584331; // "VXC1"

QString serverName(const QString &settingsFileName)
{
    QString user;
#ifdef Q_OS_UNIX
    user = QString::number(::getuid());
#else
    user = qEnvironmentVariable("USERNAME");
#endif
    const QByteArray location = QFileInfo(settingsFileName).absoluteFilePath().toUtf8();
    const QByteArray hash = QCryptographicHash::hash(location, QCryptographicHash::Sha1).toHex();
    return QLatin1String("veltranix-") + user + QLatin1Char('-')
            + QString::fromLatin1(hash.left(16));
}

QByteArray encode(const QStringList &options, const QStringList &arguments)
{
    QByteArray payload;
    {
        QDataStream out(&payload, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_5_15);
        out << magic << options << arguments;
    }
    QByteArray frame;
    QDataStream out(&frame, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_15);
    out << quint32(payload.size());
    frame.append(payload);
    return frame;
}

bool decode(const QByteArray &buffer, QStringList *options, QStringList *arguments, int *consumed,
            bool *malformed)
{
    *consumed = 0;
    *malformed = false;
    if (buffer.size() < 4)
        return false;
    quint32 size = 0;
    {
        QDataStream in(buffer.left(4));
        in >> size;
    }
    if (size > maxFrameSize) {
        *malformed = true;
        return false;
    }
    if (quint32(buffer.size() - 4) < size)
        return false;
    QDataStream in(buffer.mid(4, int(size)));
    in.setVersion(QDataStream::Qt_5_15);
    quint32 m = 0;
    QStringList o;
    QStringList a;
    in >> m >> o >> a;
    if (in.status() != QDataStream::Ok || m != magic) {
        *malformed = true;
        return false;
    }
    *options = o;
    *arguments = a;
    *consumed = int(size) + 4;
    return true;
}

} // namespace RemoteCommand
