/*
 * Deletes a path depth first: files and links directly, a directory once its entries are gone. A
 * failure deep in the tree ends every level above it, and the message keeps naming the innermost
 * path; what was deleted before stays deleted.
 */
#include "fileutils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Utils {

static bool fail(const QString &path, QString *errorMessage)
{
    if (errorMessage) {
        *errorMessage = QCoreApplication::translate("Utils::FileUtils", "Cannot remove \"%1\".")
                            .arg(QDir::toNativeSeparators(path));
    }
    return false;
}

bool FileUtils::removeRecursively(const QString &path, QString *errorMessage)
{
    const QFileInfo info(path);
    // Asked before exists(), which follows links: a link that leads nowhere would count as missing
    // and stay behind.
    if (info.isSymLink())
        return QFile::remove(path) || fail(path, errorMessage);
    if (!info.exists())
        return true;
    if (!info.isDir())
        return QFile::remove(path) || fail(path, errorMessage);

    QDir dir(path);
    // An entry left out of this list, a hidden one for instance, would make the final rmdir()
    // fail.
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        const QString entryPath = path + QLatin1Char('/') + entry.fileName();
        if (entry.isDir() && !entry.isSymLink()) {
            if (!removeRecursively(entryPath, errorMessage))
                return false;
        } else if (!QFile::remove(entryPath)) {
            return fail(entryPath, errorMessage);
        }
    }
    return QDir().rmdir(path) || fail(path, errorMessage);
}

} // namespace Utils
