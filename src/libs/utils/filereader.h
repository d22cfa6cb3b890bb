#pragma once

#include "utils_global.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace Utils {

// Reads a whole file into memory; on failure errorString() says why.
class UTILS_EXPORT FileReader
{
public:
    bool fetch(const QString &fileName, QIODevice::OpenMode mode = QIODevice::NotOpen);
    bool fetch(const QString &fileName, QIODevice::OpenMode mode, QString *errorString);

    QByteArray data() const { return m_data; }
    QString errorString() const { return m_errorString; }

private:
    QByteArray m_data;
    QString m_errorString;
};

} // namespace Utils
