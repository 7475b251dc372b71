#include "QtDownloader.h"

HRESULT QtDownloader::Download(CAtlString, CAtlString, CGalleryInstallationMetaObserver*)
{
    return E_NOTIMPL;
}
