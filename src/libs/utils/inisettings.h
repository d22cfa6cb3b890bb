#pragma once

#include "utils_global.h"

#include <QSettings>
#include <QString>

QT_BEGIN_NAMESPACE
class QObject;
QT_END_NAMESPACE

namespace Utils {

// The user settings file in the INI format of QSettings::IniFormat (stored files and other
// programs rely on it), written so that the file on disk is always either the old or the new
// complete file. QSettings' own INI writer commits whatever reached the disk: on a nearly full
// disk it replaces the file by an empty or cut one and sync() still reports no error. This
// format checks every byte of a save; a save that cannot complete keeps the old file and leaves
// QSettings::AccessError in status(), with the reason in writeError().
class UTILS_EXPORT IniSettings
{
public:
    // The registered format (registered on the first call; any thread).
    static QSettings::Format format();
    // A settings object on fileName in this format.
    static QSettings *create(const QString &fileName, QObject *parent = nullptr);

    static QByteArray serialize(const QSettings::SettingsMap &map);
    // Reads what QSettings::IniFormat and serialize() write. Lines that are no setting are
    // passed over, as QSettings does.
    static QSettings::SettingsMap parse(const QByteArray &data);

    // Why the last save of fileName failed, or an empty string when it did not. When the save
    // did not even get to write (the directory is missing, a file, or read-only), or wrote
    // everything but could not put the new file in place, the reason is found by trying; the
    // file stays as it is.
    static QString writeError(const QString &fileName);

    // Removes the lock file QSettings keeps beside fileName while it saves. A process killed
    // during a save can leave it empty, and QSettings then waits half a minute for it in every
    // later save. A link there is removed itself, wherever it leads. Only call this when no
    // other process uses the file.
    static bool removeStaleLock(const QString &fileName);

    // Why a save of fileName would wait for good on that lock file: it is a directory, or it is
    // there in a folder that cannot be written, so it can neither be taken nor removed. A link
    // is judged as itself, never by what it leads to (a link to nothing, or to itself, is
    // removable as any stale lock). Empty when the lock can be used. Nothing is changed on disk.
    static QString lockError(const QString &fileName);
    // A settings object that reads fileName as create() does but never writes it, nor its lock:
    // every save fails with reason (see writeError()), the values set stay in memory.
    static QSettings *createReadOnly(
        const QString &fileName, const QString &reason, QObject *parent = nullptr);
    // The file a settings object of this format stands for; a read-only one reads a private
    // copy, and its fileName() names that copy.
    static QString fileName(const QSettings *settings);
};

} // namespace Utils
