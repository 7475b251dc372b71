// The start shared by the harnesses that open lessons, pages and their files:
// the object harness start over a temporary folder on a memory file system
// where there is one (/dev/shm), so that unpacking and saving lessons costs
// no disk; the folder goes when the run ends.
#pragma once

#include "ObjectFuzz.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace FuzzSupport {

inline std::string StartLessonHarness(const char* stem)
{
    static std::string folder;
    const char* shm = "/dev/shm";
    struct stat info;
    if (stat(shm, &info) == 0 && S_ISDIR(info.st_mode) && access(shm, W_OK) == 0)
        setenv("TMPDIR", shm, 1);
    folder = StartObjectHarness(stem);
    atexit([] { RemoveTree(folder); });
    return folder;
}

} // namespace FuzzSupport
