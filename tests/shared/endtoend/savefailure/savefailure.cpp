// Disk failures for the real program, loaded into it with LD_PRELOAD by a test: failures that
// root meets too, each only for the files a test names; the rest goes to the C library.
//
//   VX_FAILING_SYNC_DIR=DIR    a data sync (fdatasync, fsync) of a file in DIR fails with EIO,
//                              as on a disk that lost the data.
//   VX_KILLING_RENAME_DIR=DIR  the process is killed (SIGKILL) as it is about to rename a file
//                              onto a name in DIR: a save cut short at its last step.

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Whether path lies in the folder the variable names (directly).
static bool inFolder(const char *variable, const char *path)
{
    const char *dir = getenv(variable);
    size_t length;
    const char *slash;
    if (!dir || !*dir || !path)
        return false;
    length = strlen(dir);
    while (length > 1 && dir[length - 1] == '/')
        --length;
    slash = strrchr(path, '/');
    return slash && size_t(slash - path) == length && strncmp(path, dir, length) == 0;
}

static bool syncFails(int fd)
{
    char link[64];
    char path[PATH_MAX];
    ssize_t n;
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    n = readlink(link, path, sizeof path - 1);
    if (n <= 0)
        return false;
    path[n] = 0;
    return inFolder("VX_FAILING_SYNC_DIR", path);
}

extern "C" int fdatasync(int fd)
{
    static int (*real)(int);
    if (syncFails(fd)) {
        errno = EIO;
        return -1;
    }
    if (!real)
        real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fdatasync"));
    return real(fd);
}

extern "C" int fsync(int fd)
{
    static int (*real)(int);
    if (syncFails(fd)) {
        errno = EIO;
        return -1;
    }
    if (!real)
        real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    return real(fd);
}

extern "C" int rename(const char *from, const char *to)
{
    static int (*real)(const char *, const char *);
    if (inFolder("VX_KILLING_RENAME_DIR", to))
        raise(SIGKILL);
    if (!real)
        real = reinterpret_cast<int (*)(const char *, const char *)>(dlsym(RTLD_NEXT, "rename"));
    return real(from, to);
}
