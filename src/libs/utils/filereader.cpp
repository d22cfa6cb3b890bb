/*
 * Opens a file, reads all of it at once and keeps either the bytes or a translated message, never
 * both. Each call first clears what the last one left. The overload with errorString runs the
 * other one and copies its message out.
 */
#include "filereader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace Utils {

bool FileReader::fetch(const QString &fileName, QIODevice::OpenMode mode)
{
    m_data.clear();
    m_errorString.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | mode)) {
        m_errorString
            = QCoreApplication::translate("Utils::FileReader", "Cannot open %1 for reading: %2")
                  .arg(QDir::toNativeSeparators(fileName), file.errorString());
        return false;
    }
    m_data = file.readAll();
    // readAll() cannot report a failure itself; the file's error state tells a failed read from an
    // empty file.
    if (file.error() != QFile::NoError) {
        m_errorString = QCoreApplication::translate("Utils::FileReader", "Cannot read %1: %2")
                            .arg(QDir::toNativeSeparators(fileName), file.errorString());
        m_data.clear();
        return false;
    }
    return true;
}

bool FileReader::fetch(const QString &fileName, QIODevice::OpenMode mode, QString *errorString)
{
    if (fetch(fileName, mode))
        return true;
    if (errorString)
        *errorString = m_errorString;
    return false;
}

} // namespace Utils
