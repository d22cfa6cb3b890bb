#pragma once

#include "core_global.h"

#include <QFileIconProvider>
#include <QStyle>

namespace Core {

class MimeType;
class FileIconProviderPrivate;

// File icons for lists of files: the platform's icon, or the generic file icon with an overlay
// registered for the file's suffix. One object per process, used from the GUI thread.
class CORE_EXPORT FileIconProvider : public QFileIconProvider
{
public:
    ~FileIconProvider() override;

    static FileIconProvider *instance();

    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo &fileInfo) const override;

    static QPixmap overlayIcon(QStyle::StandardPixmap baseIcon, const QIcon &overlayIcon,
                               const QSize &size);
    void registerIconOverlayForSuffix(const QIcon &icon, const QString &suffix);
    void registerIconOverlayForMimeType(const QIcon &icon, const MimeType &mimeType);

private:
    FileIconProvider();

    FileIconProviderPrivate *d;
};

} // namespace Core
