// The start shared by the harnesses that open lessons, pages and their files:
// the object harness start over a temporary folder on a memory file system
// where there is one (/dev/shm), so that unpacking and saving lessons costs
// no disk; the folder goes when the run ends. OpenSSL runs without the
// machine's settings.
#pragma once

#include "ObjectFuzz.h"

#include <openssl/crypto.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace FuzzSupport {

inline std::string StartLessonHarness(const char* stem)
{
    // Lessons hash what they hold, and OpenSSL reads the machine's settings
    // at its first use (files outside the harness's folders, and settings
    // that differ from machine to machine): it starts here without them.
    OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CONFIG, nullptr);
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
