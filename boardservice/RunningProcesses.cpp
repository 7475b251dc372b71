#include "RunningProcesses.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file a link or path leads to, or the path itself when it cannot be
// resolved.
std::string Resolved(const std::string& path)
{
    char buffer[PATH_MAX];
    if (realpath(path.c_str(), buffer))
        return buffer;
    return path;
}

bool IsNumber(const char* name)
{
    if (!*name)
        return false;
    for (; *name; ++name)
        if (!std::isdigit(static_cast<unsigned char>(*name)))
            return false;
    return true;
}

} // namespace

pid_t FindRunningProgram(const std::string& path)
{
    if (path.empty())
        return 0;
    const std::string wanted = Resolved(path);
    std::unique_ptr<DIR, int (*)(DIR*)> proc(opendir("/proc"), closedir);
    if (!proc)
        return 0;
    const uid_t user = getuid();
    while (const dirent* entry = readdir(proc.get())) {
        if (!IsNumber(entry->d_name))
            continue;
        const std::string folder = std::string("/proc/") + entry->d_name;
        struct stat info;
        if (stat(folder.c_str(), &info) != 0 || info.st_uid != user)
            continue;
        char target[PATH_MAX];
        const ssize_t length = readlink((folder + "/exe").c_str(), target, sizeof target - 1);
        if (length <= 0)
            continue;
        target[length] = '\0';
        if (wanted == target)
            return static_cast<pid_t>(std::strtol(entry->d_name, nullptr, 10));
    }
    return 0;
}
