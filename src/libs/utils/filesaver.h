#pragma once

#include "utils_global.h"

#include <QIODevice>
#include <QString>

#include <memory>

QT_BEGIN_NAMESPACE
class QFile;
class QWidget;
class QXmlStreamWriter;
QT_END_NAMESPACE

namespace Utils {

// Saves a file atomically: the data goes to a temporary file that replaces the target only when
// finalize() succeeds, so a failed or unfinished save leaves the old file untouched. The data is
// on the disk before it replaces the target, and the target keeps its permissions; a target
// that is a link is saved where the link leads.
//
// The temporary file has no name while it is written where the file system allows that; it is
// named "<target>.vxsave-" and six letters or digits just before it takes the target's place.
// A save killed in between leaves such a file, and isTemporaryFileName() tells it from any name
// a user gives.
class UTILS_EXPORT FileSaver
{
public:
    explicit FileSaver(const QString &fileName, QIODevice::OpenMode mode = QIODevice::NotOpen);
    ~FileSaver();

    QString fileName() const { return m_fileName; }
    QIODevice *file() const;
    bool hasError() const { return m_hasError; }
    QString errorString() const { return m_errorString; }
    // The system's reason alone, as errorString() gives it after the file's name.
    QString reason() const { return m_reason; }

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

    // Whether fileName is the name of a temporary file of a save (one that was not finished).
    static bool isTemporaryFileName(const QString &fileName);

private:
    void setError(const QString &reason);
    void discard();
    bool commit(QString *reason);

    QString m_fileName;
    QString m_targetName; // m_fileName with links resolved
    QString m_temporaryName; // empty while the temporary file has no name
    std::unique_ptr<QFile> m_file;
    QString m_errorString;
    QString m_reason;
    bool m_hasError = false;
    bool m_finalized = false;
};

} // namespace Utils
