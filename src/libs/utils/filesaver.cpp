#include "filesaver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QXmlStreamWriter>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Utils {

static QString cannotWrite(const QString &fileName, const QString &reason)
{
    return QCoreApplication::translate("Utils::FileSaver", "Cannot write file %1: %2")
        .arg(QDir::toNativeSeparators(fileName), reason);
}

static const char temporaryMarker[] = ".vxsave-";
static const int randomLength = 6;

static QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

static QString temporaryFileName(const QString &targetName)
{
    static const char characters[]
        = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix = QLatin1String(temporaryMarker);
    for (int i = 0; i < randomLength; ++i)
        suffix += QLatin1Char(characters[QRandomGenerator::global()->bounded(62)]);
    // A target whose name nearly fills the file system's limit gets a temporary file under the
    // start of that name.
    const int slash = targetName.lastIndexOf(QLatin1Char('/'));
    QString base = targetName.mid(slash + 1);
    while (base.size() > 1 && QFile::encodeName(base + suffix).size() > 255) {
        base.chop(1);
        if (base.at(base.size() - 1).isHighSurrogate())
            base.chop(1);
    }
    return targetName.left(slash + 1) + base + suffix;
}

// Where the data goes: a link is followed to the file it leads to, so the link stays. One that
// goes round in circles is replaced itself.
static QString resolvedTarget(const QString &fileName)
{
    QFileInfo info(QFileInfo(fileName).absoluteFilePath());
    for (int depth = 0; info.isSymLink(); ++depth) {
        if (depth == 128)
            return QFileInfo(fileName).absoluteFilePath();
        info.setFile(info.symLinkTarget());
    }
    return info.absoluteFilePath();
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
    , m_targetName(resolvedTarget(fileName))
    , m_file(new QFile)
{
    // Buffered unless asked otherwise; finalize() flushes, syncs and only then puts the file in
    // place, so a short final flush (a full disk) or a failed sync keeps the old file.
    const QIODevice::OpenMode openMode = QIODevice::WriteOnly | (mode & ~QIODevice::ReadWrite);
    const QFileInfo target(m_targetName);
    if (target.isDir()) {
        setError(systemReason(EISDIR));
        return;
    }
    if (target.exists() && !target.isWritable()) {
        setError(systemReason(EACCES));
        return;
    }
#ifndef Q_OS_WIN
    int permissions = 0666; // less the umask, as for any new file
    struct stat status;
    if (::stat(QFile::encodeName(m_targetName).constData(), &status) == 0)
        permissions = int(status.st_mode & 07777);
#endif
#ifdef Q_OS_LINUX
    // An unnamed file in the target's folder: a save that dies leaves nothing behind. It gets
    // its name through /proc (see commit()).
    int fd = -1;
    if (::access("/proc/self/fd", X_OK) == 0)
        fd = ::open(QFile::encodeName(target.path()).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC,
            permissions);
    else
        errno = EOPNOTSUPP;
    if (fd >= 0) {
        // The umask does not narrow the rights of a file that is there already.
        if (target.exists() && ::fchmod(fd, mode_t(permissions)) != 0) {
            const int error = errno;
            ::close(fd);
            setError(systemReason(error));
            return;
        }
        if (!m_file->open(fd, openMode, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            setError(m_file->errorString());
        }
        return;
    }
    // File systems without unnamed files take a named one.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        setError(systemReason(errno));
        return;
    }
#endif
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_temporaryName = temporaryFileName(m_targetName);
        m_file->setFileName(m_temporaryName);
        errno = 0;
        if (m_file->open(openMode | QIODevice::NewOnly)) {
#ifndef Q_OS_WIN
            if (target.exists() && ::fchmod(m_file->handle(), mode_t(permissions)) != 0) {
                setError(systemReason(errno));
                return;
            }
#endif
            return;
        }
        if (errno != EEXIST)
            break;
    }
    const int error = errno;
    m_temporaryName.clear();
    setError(error ? systemReason(error) : m_file->errorString());
}

FileSaver::~FileSaver()
{
    // An unfinished save is dropped with its temporary file.
    if (!m_finalized)
        discard();
}

QIODevice *FileSaver::file() const
{
    return m_file.get();
}

bool FileSaver::isTemporaryFileName(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const int marker = name.lastIndexOf(QLatin1String(temporaryMarker));
    const int markerLength = int(sizeof(temporaryMarker)) - 1;
    if (marker <= 0 || name.size() != marker + markerLength + randomLength)
        return false;
    for (int i = marker + markerLength; i < name.size(); ++i) {
        const ushort ch = name.at(i).unicode();
        if (!((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9')))
            return false;
    }
    return true;
}

void FileSaver::discard()
{
    if (m_file->isOpen())
        m_file->close();
    if (!m_temporaryName.isEmpty()) {
        QFile::remove(m_temporaryName);
        m_temporaryName.clear();
    }
}

void FileSaver::setError(const QString &reason)
{
    if (m_hasError)
        return;
    m_hasError = true;
    m_reason = reason;
    m_errorString = cannotWrite(m_fileName, reason);
    discard();
}

bool FileSaver::write(const QByteArray &bytes)
{
    if (m_hasError || m_finalized)
        return false;
    errno = 0;
    if (m_file->write(bytes) != bytes.size()) {
        setError(failureReason(errno, *m_file));
        return false;
    }
    return true;
}

bool FileSaver::setResult(bool ok)
{
    if (!ok && !m_hasError)
        setError(failureReason(0, *m_file));
    return ok && !m_hasError;
}

bool FileSaver::setResult(QXmlStreamWriter *writer)
{
    return setResult(writer && !writer->hasError());
}

// The flushed data goes to the disk, gets its name (when it has none) and takes the target's
// place. On false *reason says why; the temporary file is still there for discard().
bool FileSaver::commit(QString *reason)
{
    const int fd = m_file->handle();
#ifdef Q_OS_WIN
    if (!FlushFileBuffers(HANDLE(_get_osfhandle(fd)))) {
        *reason = m_file->errorString();
        return false;
    }
#else
    // A file whose data did not reach the disk must not replace one whose data did.
#ifdef Q_OS_LINUX
    const bool synced = ::fdatasync(fd) == 0;
#else
    const bool synced = ::fsync(fd) == 0;
#endif
    if (!synced) {
        *reason = systemReason(errno);
        return false;
    }
#endif
#ifdef Q_OS_LINUX
    if (m_temporaryName.isEmpty()) {
        const QByteArray descriptor = "/proc/self/fd/" + QByteArray::number(fd);
        for (int attempt = 0; attempt < 100 && m_temporaryName.isEmpty(); ++attempt) {
            const QString name = temporaryFileName(m_targetName);
            if (::linkat(AT_FDCWD, descriptor.constData(), AT_FDCWD,
                    QFile::encodeName(name).constData(), AT_SYMLINK_FOLLOW)
                == 0) {
                m_temporaryName = name;
            } else if (errno != EEXIST) {
                *reason = systemReason(errno);
                return false;
            }
        }
        if (m_temporaryName.isEmpty()) {
            *reason = systemReason(EEXIST);
            return false;
        }
    }
#endif
    m_file->close();
#ifdef Q_OS_WIN
    if (!MoveFileExW(reinterpret_cast<const wchar_t *>(
                         QDir::toNativeSeparators(m_temporaryName).utf16()),
            reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(m_targetName).utf16()),
            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        *reason = m_file->errorString();
        return false;
    }
#else
    if (::rename(QFile::encodeName(m_temporaryName).constData(),
            QFile::encodeName(m_targetName).constData())
        != 0) {
        *reason = systemReason(errno);
        return false;
    }
#endif
    m_temporaryName.clear();
    return true;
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
        setError(failureReason(errno, *m_file));
        return false;
    }
    QString reason;
    if (!commit(&reason)) {
        setError(reason);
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
