/*
 * Keeps finished icons in a list keyed by file suffix and answers lookups from it, falling back to
 * Qt's own provider. Registration does the drawing once, so icon() only has to search the list.
 */
#include "fileiconprovider.h"

#include "mimetype.h"

#include <utils/qtcassert.h>

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QList>
#include <QPainter>
#include <QPair>
#include <QPixmap>

namespace Core {

class FileIconProviderPrivate
{
public:
    // In registration order, at most one pair per suffix.
    QList<QPair<QString, QIcon>> m_cache;
};

static FileIconProvider *s_instance = nullptr;

FileIconProvider::FileIconProvider()
    : d(new FileIconProviderPrivate)
{
    s_instance = this;
}

FileIconProvider::~FileIconProvider()
{
    // Clearing the pointer lets a later instance() call create a new provider instead of returning
    // a deleted one.
    s_instance = nullptr;
    delete d;
}

FileIconProvider *FileIconProvider::instance()
{
    if (!s_instance)
        s_instance = new FileIconProvider;
    return s_instance;
}

QIcon FileIconProvider::icon(const QFileInfo &fileInfo) const
{
    if (!d->m_cache.isEmpty() && !fileInfo.isDir()) {
        // suffix() is the part after the last dot, so archive.tar.gz is looked up as gz. The
        // comparison below is case-sensitive: GZ does not match an entry for gz.
        const QString suffix = fileInfo.suffix();
        if (!suffix.isEmpty()) {
            for (const QPair<QString, QIcon> &entry : qAsConst(d->m_cache)) {
                if (entry.first == suffix)
                    return entry.second;
            }
        }
    }
    return QFileIconProvider::icon(fileInfo);
}

QPixmap FileIconProvider::overlayIcon(QStyle::StandardPixmap baseIcon, const QIcon &overlayIcon,
                                      const QSize &size)
{
    QPixmap iconPixmap = qApp->style()->standardIcon(baseIcon).pixmap(size);
    QPainter painter(&iconPixmap);
    painter.drawPixmap(0, 0, overlayIcon.pixmap(size));
    // Painting has to end before the pixmap is returned, as the painter is still in scope at that
    // point.
    painter.end();
    return iconPixmap;
}

void FileIconProvider::registerIconOverlayForSuffix(const QIcon &icon, const QString &suffix)
{
    QTC_ASSERT(!icon.isNull() && !suffix.isEmpty(), return);
    const QIcon fileIcon(overlayIcon(QStyle::SP_FileIcon, icon, QSize(16, 16)));
    for (QPair<QString, QIcon> &entry : d->m_cache) {
        if (entry.first == suffix) {
            entry.second = fileIcon;
            return;
        }
    }
    d->m_cache.append(qMakePair(suffix, fileIcon));
}

// Registers the overlay once per suffix of the type, replacing earlier entries for the same
// suffix; a type without suffixes registers nothing.
void FileIconProvider::registerIconOverlayForMimeType(const QIcon &icon, const MimeType &mimeType)
{
    const QStringList suffixes = mimeType.suffixes();
    for (const QString &suffix : suffixes)
        registerIconOverlayForSuffix(icon, suffix);
}

} // namespace Core
