#include "Gallery.h"

namespace {

CGallery* s_gallery = nullptr;

CGallery::DisplayResources& Resources()
{
    static CGallery::DisplayResources resources;
    return resources;
}

} // namespace

CGalleryActivity* CGallery::GetMyContent()
{
    return s_gallery ? s_gallery->myContent() : nullptr;
}

HRESULT CGallery::AddFilePathsToGallery(CGalleryActivity* folder, CAtlArray<COrvelFilePath>& files,
                                        CAtlArray<COrvelFilePath>& notAdded, bool notify)
{
    return s_gallery ? s_gallery->addFilePaths(folder, files, notAdded, notify) : E_FAIL;
}

HRESULT CGallery::DeleteObjectsFromGallery(CAtlArray<CGalleryObject*>& objects)
{
    return s_gallery ? s_gallery->deleteObjects(objects) : E_FAIL;
}

CGallery* CGallery::Instance()
{
    return s_gallery;
}

void CGallery::SetInstance(CGallery* gallery)
{
    s_gallery = gallery;
}

const CGallery::DisplayResources& CGallery::GetDisplayResources()
{
    return Resources();
}

void CGallery::SetDisplayResources(const DisplayResources& resources)
{
    Resources() = resources;
}
