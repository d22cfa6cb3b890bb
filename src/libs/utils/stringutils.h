#pragma once

#include "utils_global.h"

#include <QString>
#include <QStringList>

namespace Utils {

// The longest prefix every string of the list starts with; empty for an empty list.
UTILS_EXPORT QString commonPrefix(const QStringList &strings);

// The path for display, with the user's home directory written as "~" where the platform does
// so (not on Windows). Only whole directory names match: "/home/anna2" stays as it is when the
// home directory is "/home/anna".
UTILS_EXPORT QString withTildeHomePath(const QString &path);

} // namespace Utils
