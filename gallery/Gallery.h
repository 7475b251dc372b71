// The gallery as the rest of the program reaches it: its objects (folders
// and files) and the operations that add and delete them. The gallery store
// registers itself with CGallery::SetInstance; while none is registered the
// static entry points find nothing and fail.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

class SDImage;

// An object of the gallery handed to the user interface.
class CGalleryObject
{
public:
    virtual ~CGalleryObject() {}
};

// A folder of the gallery ("activity").
class CGalleryActivity : public CGalleryObject
{
};

// An item of the gallery with a content file.
class CGalleryFile : public CGalleryObject
{
public:
    // The full path of the content file (a placeholder file when missing).
    virtual COrvelFilePath GetHrefFilePath() = 0;
};

class CGallery
{
public:
    virtual ~CGallery() {}

    // The pictures the gallery's displays draw items with. The displays
    // register them when they are built; until then they are empty.
    struct DisplayResources {
        // Shown for an item whose own thumbnail is not made yet.
        boost::shared_ptr<SDImage> placeholderImage;
    };
    static const DisplayResources& GetDisplayResources();
    static void SetDisplayResources(const DisplayResources& resources);

    // The user's own content ("My Content"); null without a gallery.
    static CGalleryActivity* GetMyContent();
    // Copies each file into the folder as a new gallery file, saves and,
    // with notify, tells the observers; files it does not add are appended
    // to notAdded. E_FAIL without a gallery.
    static HRESULT AddFilePathsToGallery(CGalleryActivity* folder, CAtlArray<COrvelFilePath>& files,
                                         CAtlArray<COrvelFilePath>& notAdded, bool notify);
    // Deletes the objects and their files, saves and notifies. E_FAIL
    // without a gallery.
    static HRESULT DeleteObjectsFromGallery(CAtlArray<CGalleryObject*>& objects);

    // The registered gallery, or null; the caller keeps ownership.
    static CGallery* Instance();
    static void SetInstance(CGallery* gallery);

protected:
    virtual CGalleryActivity* myContent() = 0;
    virtual HRESULT addFilePaths(CGalleryActivity* folder, CAtlArray<COrvelFilePath>& files,
                                 CAtlArray<COrvelFilePath>& notAdded, bool notify) = 0;
    virtual HRESULT deleteObjects(CAtlArray<CGalleryObject*>& objects) = 0;
};
