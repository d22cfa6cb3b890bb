/*
 * Stands in for the plain icon of an image file and forwards requests to it through loaded(),
 * which makes it on the first call. Drawing, sizes, names, null checks and streaming all take that
 * path, so the first of them ends the delay. Streaming passes on the plain icon's key and data, so
 * the lazy engine leaves no trace in the stream.
 */
#include "lazyiconengine.h"

#include <QCoreApplication>
#include <QDataStream>

namespace Core {
namespace Internal {

QIcon LazyIconEngine::icon(const QString &fileName)
{
    // An empty name gives a null icon at once, with no file to put off reading.
    if (fileName.isEmpty() || QCoreApplication::testAttribute(Qt::AA_UseHighDpiPixmaps))
        return QIcon(fileName);
    return QIcon(new LazyIconEngine(fileName));
}

LazyIconEngine::LazyIconEngine(const QString &fileName)
    : m_fileName(fileName)
{
}

QIcon &LazyIconEngine::loaded() const
{
    // A flag rather than a null test, so a file that yields no image is tried once and not on
    // every call.
    if (!m_loaded) {
        m_icon = QIcon(m_fileName);
        m_loaded = true;
    }
    return m_icon;
}

void LazyIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode,
                           QIcon::State state)
{
    // The icon that calls this has already fitted the rectangle to the actual size, so the
    // plain icon's own fitting leaves it as it is.
    loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
}

QSize LazyIconEngine::actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return loaded().actualSize(size, mode, state);
}

QPixmap LazyIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return loaded().pixmap(size, mode, state);
}

void LazyIconEngine::addPixmap(const QPixmap &pixmap, QIcon::Mode mode, QIcon::State state)
{
    // Loading first keeps the file's own image, and the pixmap joins it.
    loaded().addPixmap(pixmap, mode, state);
}

void LazyIconEngine::addFile(const QString &fileName, const QSize &size, QIcon::Mode mode,
                             QIcon::State state)
{
    loaded().addFile(fileName, size, mode, state);
}

// A stream holds the key of the plain icon's engine and that engine's data, so that reading
// it back makes the plain icon; both come from streaming the plain icon itself.
QByteArray LazyIconEngine::streamedIcon(QDataStream::Version version, QString *engineKey) const
{
    QByteArray data;
    {
        // The inner scope ends the writing stream before the bytes are read back.
        QDataStream out(&data, QIODevice::WriteOnly);
        out.setVersion(version);
        out << loaded();
    }
    QDataStream in(data);
    in.setVersion(version);
    in >> *engineKey;
    // Reading the key has moved the device just past it: an 8-character key takes 4 bytes of
    // length and 16 of text, so the engine's data starts at offset 20.
    return data.mid(int(in.device()->pos()));
}

QString LazyIconEngine::key() const
{
    QString engineKey;
    streamedIcon(QDataStream::Qt_DefaultCompiledVersion, &engineKey);
    return engineKey;
}

bool LazyIconEngine::write(QDataStream &out) const
{
    QString engineKey;
    const QByteArray data = streamedIcon(QDataStream::Version(out.version()), &engineKey);
    // Written raw, without a length in front, because the bytes must follow the key just as the
    // plain icon's engine wrote them.
    return out.writeRawData(data.constData(), data.size()) == data.size();
}

QIconEngine *LazyIconEngine::clone() const
{
    // The copy shares an icon that is already loaded; otherwise it carries just the name and reads
    // the file for itself.
    return new LazyIconEngine(*this);
}

QList<QSize> LazyIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state) const
{
    return loaded().availableSizes(mode, state);
}

QString LazyIconEngine::iconName() const
{
    return loaded().name();
}

void LazyIconEngine::virtual_hook(int id, void *data)
{
    switch (id) {
    case AvailableSizesHook: {
        auto arg = static_cast<AvailableSizesArgument *>(data);
        arg->sizes = availableSizes(arg->mode, arg->state);
        return;
    }
    case IconNameHook:
        *static_cast<QString *>(data) = iconName();
        return;
    // Whether the icon is null is known only from the plain icon, so even this query loads it.
    case IsNullHook:
        *static_cast<bool *>(data) = loaded().isNull();
        return;
    case ScaledPixmapHook: {
        auto arg = static_cast<ScaledPixmapArgument *>(data);
        arg->pixmap = loaded().pixmap(arg->size, arg->mode, arg->state);
        return;
    }
    default:
        QIconEngine::virtual_hook(id, data);
    }
}

} // namespace Internal
} // namespace Core
