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

} // namespace Utils
