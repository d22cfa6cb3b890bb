#pragma once

#include "utils_global.h"

#include <QString>
#include <QStringList>

namespace Utils {

// The longest prefix every string of the list starts with; empty for an empty list.
UTILS_EXPORT QString commonPrefix(const QStringList &strings);

// The longest folder that holds every file of the list, without a trailing separator; only
// whole folder names count ("/a/bc" and "/a/bd" share "/a"). For a single file, its folder.
// Empty when the files share no folder or the list is empty.
UTILS_EXPORT QString commonPath(const QStringList &files);

// The path for display, with the user's home directory written as "~" where the platform does
// so (not on Windows). Only whole directory names match: "/home/anna2" stays as it is when the
// home directory is "/home/anna".
UTILS_EXPORT QString withTildeHomePath(const QString &path);

// Splits a command line into words as a POSIX shell splits them, without running one: blanks
// (space, tab, newline) outside quotes separate words; a backslash outside quotes takes the next
// character literally (and joins lines before a newline; at the very end it stands for itself);
// single quotes keep everything up to the next single quote; inside double quotes a backslash
// escapes only $, `, ", \ and a newline. Quoted and unquoted parts next to each other form one
// word, and "" or '' is an empty word. Nothing is expanded or interpreted: $, `, ~, * and the
// shell's operators (; | & < > ( )) are characters of the words like any other. False, with the
// reason in errorString, when a quote is left open; words is then empty.
UTILS_EXPORT bool splitShellWords(
    const QString &text, QStringList *words, QString *errorString = nullptr);

} // namespace Utils
