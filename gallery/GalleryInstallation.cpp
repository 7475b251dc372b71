#include "GalleryInstallation.h"

#include "Gallery.h"
#include "QtDownloader.h"

HRESULT CGalleryInstallation::Download(const CAtlString& url, const COrvelFilePath& target, const wchar_t*,
                                       CGalleryInstallationMetaObserver* observer, CGalleryInstallationItem*, int,
                                       CAtlArray<CAtlString>&)
{
    QtDownloader downloader;
    return downloader.Download(url, target.GetFilePathString(), observer);
}

CGalleryManifest* CGalleryInstallation::GetDefaultInstallationManifest(const wchar_t*)
{
    return CGallery::GetMyContentManifest();
}
