#pragma once

#include "utils_global.h"

#include <QIODevice>
#include <QString>

#include <memory>

QT_BEGIN_NAMESPACE
class QSaveFile;
class QWidget;
class QXmlStreamWriter;
QT_END_NAMESPACE

namespace Utils {

// Saves a file atomically: the data goes to a temporary file that replaces the target only when
// finalize() succeeds, so a failed or unfinished save leaves the old file untouched.
class UTILS_EXPORT FileSaver
{
public:
    explicit FileSaver(const QString &fileName, QIODevice::OpenMode mode = QIODevice::NotOpen);
    ~FileSaver();

    QString fileName() const { return m_fileName; }
    QIODevice *file() const;
    bool hasError() const { return m_hasError; }
    QString errorString() const { return m_errorString; }

    bool write(const QByteArray &bytes);
    // Takes the outcome of a write done elsewhere; false marks the save as failed.
    bool setResult(bool ok);
    bool setResult(QXmlStreamWriter *writer);

    // Ends the save. True when every write succeeded and the target was replaced; on false
    // errorString() says why and the old file is unchanged.
    bool finalize();
    bool finalize(QString *errorString);
    // Like finalize(), but shows a warning box with the reason on failure.
    bool finalize(QWidget *parent);

private:
    void setError(const QString &text);

    QString m_fileName;
    std::unique_ptr<QSaveFile> m_file;
    QString m_errorString;
    bool m_hasError = false;
    bool m_finalized = false;
};

} // namespace Utils
