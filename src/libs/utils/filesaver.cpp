#include "filesaver.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace Utils {

static QString cannotWrite(const QString &fileName, const QString &reason)
{
    return QCoreApplication::translate("Utils::FileSaver", "Cannot write file %1: %2")
        .arg(QDir::toNativeSeparators(fileName), reason);
}

// A write that stops part-way (a full disk) leaves QFileDevice with no error of its own, and it
// says "Unknown error"; the system's reason is what the user needs. `error` is errno right after
// our own failed call; for a failure of a write done elsewhere through file(), one more byte on
// the temporary file (dropped anyway) finds the reason again.
static QString failureReason(int error, QFileDevice &file)
{
    if (error)
        return QString::fromLocal8Bit(std::strerror(error));
#ifdef Q_OS_UNIX
    if (file.isOpen() && file.handle() >= 0) {
        errno = 0;
        const char byte = 0;
        if (::write(file.handle(), &byte, 1) < 0 && errno)
            return QString::fromLocal8Bit(std::strerror(errno));
    }
#endif
    return file.errorString();
}

FileSaver::FileSaver(const QString &fileName, QIODevice::OpenMode mode)
    : m_fileName(fileName)
    , m_file(new QSaveFile(fileName))
{
    // Buffered; QSaveFile::commit() does not notice a short final flush (a full disk), so
    // finalize() flushes first and commits only when that worked.
    if (!m_file->open(QIODevice::WriteOnly | mode))
        setError(cannotWrite(fileName, m_file->errorString()));
}

FileSaver::~FileSaver()
{
    // An unfinished save is dropped: QSaveFile discards its temporary file.
    if (!m_finalized && m_file->isOpen())
        m_file->cancelWriting();
}

QIODevice *FileSaver::file() const
{
    return m_file.get();
}

void FileSaver::setError(const QString &text)
{
    if (m_hasError)
        return;
    m_hasError = true;
    m_errorString = text;
    if (m_file->isOpen())
        m_file->cancelWriting();
}

bool FileSaver::write(const QByteArray &bytes)
{
    if (m_hasError || m_finalized)
        return false;
    errno = 0;
    if (m_file->write(bytes) != bytes.size()) {
        setError(cannotWrite(m_fileName, failureReason(errno, *m_file)));
        return false;
    }
    return true;
}

bool FileSaver::setResult(bool ok)
{
    if (!ok && !m_hasError)
        setError(cannotWrite(m_fileName, failureReason(0, *m_file)));
    return ok && !m_hasError;
}

bool FileSaver::setResult(QXmlStreamWriter *writer)
{
    return setResult(writer && !writer->hasError());
}

bool FileSaver::finalize()
{
    if (m_finalized)
        return !m_hasError;
    m_finalized = true;
    if (m_hasError)
        return false;
    errno = 0;
    if (m_file->error() != QFileDevice::NoError || !m_file->flush()) {
        setError(cannotWrite(m_fileName, failureReason(errno, *m_file)));
        return false;
    }
    errno = 0;
    if (!m_file->commit()) {
        m_hasError = true;
        m_errorString = cannotWrite(m_fileName, failureReason(errno, *m_file));
        return false;
    }
    return true;
}

bool FileSaver::finalize(QString *errorString)
{
    const bool ok = finalize();
    if (!ok && errorString)
        *errorString = m_errorString;
    return ok;
}

bool FileSaver::finalize(QWidget *parent)
{
    const bool ok = finalize();
    if (!ok)
        QMessageBox::critical(
            parent, QCoreApplication::translate("Utils::FileSaver", "File Error"), m_errorString);
    return ok;
}

} // namespace Utils
