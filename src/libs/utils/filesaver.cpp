#include "filesaver.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QSaveFile>
#include <QXmlStreamWriter>

namespace Utils {

FileSaver::FileSaver(const QString &fileName, QIODevice::OpenMode mode)
    : m_fileName(fileName)
    , m_file(new QSaveFile(fileName))
{
    // Unbuffered: QSaveFile::commit() does not notice a short final flush (a full disk), so every
    // write must reach the file at once and report its own failure.
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Unbuffered | mode)) {
        setError(QCoreApplication::translate("Utils::FileSaver", "Cannot write file %1: %2")
                     .arg(QDir::toNativeSeparators(fileName), m_file->errorString()));
    }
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
    if (m_file->write(bytes) != bytes.size()) {
        setError(QCoreApplication::translate("Utils::FileSaver", "Cannot write file %1: %2")
                     .arg(QDir::toNativeSeparators(m_fileName), m_file->errorString()));
        return false;
    }
    return true;
}

bool FileSaver::setResult(bool ok)
{
    if (!ok && !m_hasError) {
        setError(QCoreApplication::translate("Utils::FileSaver", "Cannot write file %1: %2")
                     .arg(QDir::toNativeSeparators(m_fileName), m_file->errorString()));
    }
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
    if (m_file->error() != QFileDevice::NoError || !m_file->commit()) {
        m_hasError = true;
        m_errorString = QCoreApplication::translate("Utils::FileSaver", "Cannot write file %1: %2")
                            .arg(QDir::toNativeSeparators(m_fileName), m_file->errorString());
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
