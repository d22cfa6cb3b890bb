/*
 * Works out the host system and derives executable suffixes, file name case and the path list
 * separator from it. The derived answers all go through hostOs(), so one override changes them
 * together.
 */
#include "hostosinfo.h"

#include <atomic>

namespace Utils {

// -1 means no override; the enumerators start at 0, so a stored host is not negative.
static std::atomic<int> s_overrideHostOs { -1 };

static HostOsInfo::HostOs realHostOs()
{
#if defined(Q_OS_WIN)
    return HostOsInfo::HostOsWindows;
#elif defined(Q_OS_LINUX)
    return HostOsInfo::HostOsLinux;
#elif defined(Q_OS_MACOS)
    return HostOsInfo::HostOsMac;
#else
    return HostOsInfo::HostOsOther;
#endif
}

HostOsInfo::HostOs HostOsInfo::hostOs()
{
    // Loaded once, so the test and the cast see the same value even when another thread resets it
    // in between.
    const int o = s_overrideHostOs.load();
    return o < 0 ? realHostOs() : HostOs(o);
}

void HostOsInfo::setOverrideHostOs(HostOs os)
{
    s_overrideHostOs.store(int(os));
}

void HostOsInfo::resetHostOs()
{
    s_overrideHostOs.store(-1);
}

QString HostOsInfo::withExecutableSuffix(const QString &name)
{
    return isWindowsHost() ? name + QLatin1String(".exe") : name;
}

QString HostOsInfo::withBatchSuffix(const QString &name)
{
    return isWindowsHost() ? name + QLatin1String(".bat") : name;
}

Qt::CaseSensitivity HostOsInfo::fileNameCaseSensitivity()
{
    return isWindowsHost() || isMacHost() ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

QChar HostOsInfo::pathListSeparator()
{
    return isWindowsHost() ? QLatin1Char(';') : QLatin1Char(':');
}

} // namespace Utils
