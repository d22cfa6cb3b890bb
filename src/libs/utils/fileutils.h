#pragma once

#include "utils_global.h"

#include <QString>

namespace Utils {

class UTILS_EXPORT FileUtils
{
public:
    // Removes the directory and everything below it. Symbolic links are removed as links and
    // never followed, so nothing outside the tree is touched; a path that is itself a link only
    // loses the link. A missing path counts as removed. Stops at the first entry that cannot be
    // removed and names it in errorMessage.
    static bool removeRecursively(const QString &path, QString *errorMessage = nullptr);
};

} // namespace Utils
