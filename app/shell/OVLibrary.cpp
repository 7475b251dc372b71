/*
 * Wraps dlopen, dlsym and dlclose around one handle. Resolving a symbol opens the library on first
 * need, and the destructor closes it, so pointers from resolve must not be used after the object
 * is gone.
 */
#include "OVLibrary.h"

#include "UnixWinEmul.h"

#include <QString>

#include <dlfcn.h>

class OVLibraryPrivate
{
public:
    explicit OVLibraryPrivate(const COrvelFilePath& file) : path(file) {}

    bool unload()
    {
        if (handle) {
            dlclose(handle);
            handle = nullptr;
        }
        return true;
    }

    COrvelFilePath path;
    void* lastSymbol = nullptr;
    void* handle = nullptr;
    bool loaded = false;
};

OVLibrary::OVLibrary(const COrvelFilePath& path) : d(new OVLibraryPrivate(path))
{
}

OVLibrary::~OVLibrary()
{
    d->unload();
    delete d;
}

bool OVLibrary::load()
{
    d->loaded = true;
    // Held in a local so that the bytes stay valid for both dlopen and the trace.
    const QByteArray path = QString(d->path.GetFilePathString()).toUtf8();
    d->handle = dlopen(path.constData(), RTLD_LAZY);
    if (!d->handle) {
        d->loaded = false;
        ATLTRACE("Failed to load %s library %s\n", path.constData(), dlerror());
    }
    return d->handle != nullptr;
}

bool OVLibrary::isLoaded() const
{
    return d->loaded;
}

void* OVLibrary::resolve(const char* name)
{
    // A failed load leaves the handle null, so the next resolve tries again.
    if (!d->handle && !load())
        return nullptr;
    d->lastSymbol = dlsym(d->handle, name);
    if (!d->lastSymbol)
        ATLTRACE("Failed to find %s function\n", name);
    return d->lastSymbol;
}

CAtlString OVLibrary::filePath() const
{
    return d->path.GetFilePathString();
}
