// The folder that exists only in memory and lists every theme item of the
// gallery's own content, wherever it is stored.
#pragma once

#include "AtlContainers.h"
#include "GalleryObject.h"

class CGalleryThemeVirtualFolder : public CGalleryObject
{
public:
    CGalleryThemeVirtualFolder() : CGalleryObject(GOT_ThemeVirtualFolder) {}
    ~CGalleryThemeVirtualFolder() = default;

    // Rebuilds the list from the top-level collections' folders.
    void CollectGalleryObjects();
    // Appends the object (null is ignored; no duplicate check).
    void AddNewGalleryObject(CGalleryObject* object);
    // Removes the first entry that is the object.
    void DeleteGalleryObject(CGalleryObject* object);
    // Appends every theme, in list order.
    void GetAllGalleryThemes(CAtlArray<CGalleryObject*>& out) const;

    // Whether the object's format is a theme item's.
    static bool IsThemeItem(const CGalleryObject* object);

private:
    CAtlArray<CGalleryObject*> m_themes;
};
