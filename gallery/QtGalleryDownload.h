// The gallery core's two network calls: a blocking file download and a
// blocking report of a download's outcome, each through objects made for
// the call on the calling thread.
#pragma once

#include "AtlString.h"
#include "WinTypes.h"

class CGalleryInstallationMetaObserver;

// Fetches the address into the file with a QtDownloader made for the call;
// its result.
HRESULT QtGalleryDownload(const CAtlString& url, const CAtlString& path, CGalleryInstallationMetaObserver* observer);
// Posts to the address's path (its query dropped) with no body, the two
// numbers travelling in the content type "application/x-www-form-urlencoded;
// r=<r>&l=<l>": S_OK, or E_FAIL when the request failed. An "https" address
// is reached over TLS at its own port, any other over HTTP.
HRESULT QtGalleryDownloadHttpPost(const CAtlString& url, unsigned long r, unsigned long l);
