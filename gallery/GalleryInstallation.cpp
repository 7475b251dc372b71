#include "GalleryInstallation.h"

#include "Gallery.h"
#include "GalleryExtensionInfo.h"
#include "GalleryManifest.h"
#include "QtDownloader.h"

HRESULT CGalleryInstallation::Download(const CAtlString& url, const COrvelFilePath& target, const wchar_t*,
                                       CGalleryInstallationMetaObserver* observer, CGalleryInstallationItem*, int,
                                       CAtlArray<CAtlString>&)
{
    QtDownloader downloader;
    return downloader.Download(url, target.GetFilePathString(), observer);
}

// A collection from a school's own domain goes into that school's team
// content, when a loaded team-content package has an identifier of that
// domain; everything else into the personal collection.
CGalleryManifest* CGalleryInstallation::GetDefaultInstallationManifest(const wchar_t* identifier)
{
    CGalleryManifestCollection* team = CGallery::GetTeamContentManifests();
    CAtlString domain;
    if (!team || !identifier ||
        FAILED(CGalleryExtensionInfo::GetDomainFromIdentifier(CAtlString(identifier), domain)))
        return CGallery::GetMyContentManifest();
    for (uint32_t i = 0; i < team->GetCount(); ++i) {
        CGalleryManifest* manifest = team->GetAt(i);
        CAtlString own;
        if (manifest && manifest->GetType() == GOT_Manifest &&
            SUCCEEDED(CGalleryExtensionInfo::GetDomainFromIdentifier(CAtlString(manifest->GetIdentifier()), own)) &&
            own.CompareNoCase(domain) == 0)
            return manifest;
    }
    return CGallery::GetMyContentManifest();
}
