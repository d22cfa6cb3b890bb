#pragma once

#include "utils_global.h"

#include <QString>

namespace Utils {

// The one switch between the Windows names a tool or shell has and the names it has on Linux.
// Tests override the host to cover both branches.
class UTILS_EXPORT HostOsInfo
{
public:
    enum HostOs { HostOsWindows, HostOsLinux, HostOsMac, HostOsOther };

    static HostOs hostOs();
    static bool isWindowsHost() { return hostOs() == HostOsWindows; }
    static bool isLinuxHost() { return hostOs() == HostOsLinux; }
    static bool isMacHost() { return hostOs() == HostOsMac; }

    // For tests: pretend to run on another host; resetHostOs() returns to the real one.
    static void setOverrideHostOs(HostOs os);
    static void resetHostOs();

    // "name.exe" on Windows, "name" elsewhere.
    static QString withExecutableSuffix(const QString &name);
    // "name.bat" on Windows, "name" elsewhere (the SDK's scripts).
    static QString withBatchSuffix(const QString &name);
    static Qt::CaseSensitivity fileNameCaseSensitivity();
    static QChar pathListSeparator();
};

} // namespace Utils
