// Downloads and installations of gallery content, as the gallery core
// calls them.
#pragma once

#include "AtlContainers.h"
#include "AtlString.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

class CGalleryInstallationItem;
class CGalleryInstallationMetaObserver;
class CGalleryManifest;

class CGalleryInstallation
{
public:
    // Downloads the address into the file and returns when the download
    // has ended; negative on failure.
    static HRESULT Download(const CAtlString& url, const COrvelFilePath& target, const wchar_t* name,
                            CGalleryInstallationMetaObserver* observer, CGalleryInstallationItem* item, int flags,
                            CAtlArray<CAtlString>& messages);
    // The manifest a collection with that identifier installs into: the
    // first loaded team-content manifest whose own identifier has the
    // collection identifier's domain, else the personal manifest.
    static CGalleryManifest* GetDefaultInstallationManifest(const wchar_t* identifier);
};
