// Fetches an address into a file for the gallery's downloads and
// installations, reporting progress to an installation observer.
#pragma once

#include "AtlString.h"
#include "WinTypes.h"

class CGalleryInstallationMetaObserver;

class QtDownloader
{
public:
    QtDownloader() = default;
    virtual ~QtDownloader() {}

    // Returns when the transfer has ended; negative on failure. The
    // network transfer is not built in yet: E_NOTIMPL.
    virtual HRESULT Download(CAtlString url, CAtlString targetPath, CGalleryInstallationMetaObserver* observer);
};
