#pragma once

#include "core_global.h"

#include <QString>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace Core {

// Acts on files on the user's behalf: shows them in the desktop's file browser, opens a terminal
// beside them, removes and renames them with the version control's consent.
class CORE_EXPORT FileUtils
{
public:
    // parent is the parent of the message box shown when no file browser can be found.
    static void showInGraphicalShell(QWidget *parent, const QString &path);
    // In the directory path, or in the directory of the file path.
    static void openTerminal(const QString &path);
    static void removeFile(const QString &filePath, bool deleteFromFileSystem);
    // Whether the file now has the new name; open documents follow it.
    static bool renameFile(const QString &from, const QString &to);
    static QString msgGraphicalShellAction();
    static QString msgTerminalAction();

private:
    FileUtils() = delete;
};

} // namespace Core
