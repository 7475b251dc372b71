// A shared library opened with the system's dynamic loader on demand, and
// the functions it exports.
#pragma once

#include "AtlString.h"
#include "orvelfileutils.h"

class OVLibraryPrivate;

class OVLibrary
{
public:
    explicit OVLibrary(const COrvelFilePath& path);
    // Unloads the library.
    ~OVLibrary();
    OVLibrary(const OVLibrary&) = delete;
    OVLibrary& operator=(const OVLibrary&) = delete;

    // Opens the library; false when the loader refused it.
    bool load();
    bool isLoaded() const;
    // The exported symbol of that name, loading the library first when it
    // is not open; null when either fails.
    void* resolve(const char* name);
    CAtlString filePath() const;

private:
    OVLibraryPrivate* d;
};
