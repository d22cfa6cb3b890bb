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

// QDataStream's own list reading reserves whatever count the data claims; a corrupt count would
// make it allocate gigabytes. Every string takes at least four bytes, which bounds the count.
static bool readStringList(QDataStream &in, int payloadSize, QStringList *list)
{
    quint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || count > quint32(payloadSize) / 4)
        return false;
    for (quint32 i = 0; i < count; ++i) {
        QString s;
        in >> s;
        if (in.status() != QDataStream::Ok)
            return false;
        list->append(s);
    }
    return true;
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
    const QByteArray payload = buffer.mid(4, int(size));
    QDataStream in(payload);
    in.setVersion(QDataStream::Qt_5_15);
    quint32 m = 0;
    in >> m;
    QStringList o;
    QStringList a;
    if (in.status() != QDataStream::Ok || m != magic || !readStringList(in, payload.size(), &o)
        || !readStringList(in, payload.size(), &a)) {
        *malformed = true;
        return false;
    }
    *options = o;
    *arguments = a;
    *consumed = int(size) + 4;
    return true;
}

} // namespace RemoteCommand
