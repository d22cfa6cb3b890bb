#include "filematchcontext.h"

#include <QDebug>
#include <QFile>

namespace Core {
namespace Internal {

FileMatchContext::FileMatchContext(const QFileInfo &fileInfo)
    : m_fileInfo(fileInfo), m_fileName(fileInfo.fileName()), m_state(ContentUnavailable)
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
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("%s failed to open %s: %s\n", Q_FUNC_INFO, qPrintable(path),
                 qPrintable(file.errorString()));
        m_state = ContentUnavailable;
        return m_data;
    }
    m_data = file.read(MaxData);
    m_state = ContentLoaded;
    return m_data;
}

} // namespace Internal
} // namespace Core
