#include "filematchcontext.h"

#include <QDebug>
#include <QFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <unistd.h>
#endif

namespace Core {
namespace Internal {

FileMatchContext::FileMatchContext(const QFileInfo &fileInfo)
    : m_fileInfo(fileInfo)
    , m_fileName(fileInfo.fileName())
    , m_state(ContentUnavailable)
{
    if (fileInfo.isFile() && fileInfo.isReadable()) {
        if (fileInfo.size() > 0)
            m_state = ContentPending;
        else
            m_isEmptyFile = true;
    }
}

QByteArray FileMatchContext::data()
{
    if (m_state != ContentPending)
        return m_data;
    const QString path = m_fileInfo.absoluteFilePath();
    QFile file(path);
    // Unbuffered: a buffered file would read ahead far more than the head looked at.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        qWarning("%s failed to open %s: %s\n", Q_FUNC_INFO, qPrintable(path),
            qPrintable(file.errorString()));
        m_state = ContentUnavailable;
        return m_data;
    }
    char buffer[MaxData];
    qint64 size = -1;
#ifdef Q_OS_UNIX
    // One read, whatever it returns: QFile would ask again after a short read to see the end.
    do {
        size = ::read(file.handle(), buffer, MaxData);
    } while (size < 0 && errno == EINTR);
#else
    size = file.read(buffer, MaxData);
#endif
    m_data = QByteArray(buffer, size > 0 ? int(size) : 0);
    m_state = ContentLoaded;
    return m_data;
}

} // namespace Internal
} // namespace Core
