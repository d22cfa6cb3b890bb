#pragma once

#include <utils/filename.h>

#include <QString>

namespace Buildora {
class Target;
}

namespace Android {
namespace Internal {

// Static operations over a project's Android directory; they keep no state, every call reads
// the files anew.
class AndroidManager
{
public:
    // The project directory joined with "android".
    static Utils::FileName androidDirectory(const Buildora::Target *target);
    // The "target=" platform of the directory's "project.properties"; the installed platform
    // closest to "android-8" when the file or the line is missing.
    static QString targetSDK(const Buildora::Target *target);
};

} // namespace Internal
} // namespace Android
