// A repository: a folder of collections shown as one gallery node (kind 8),
// possibly inside another repository. What the displays ask of it is here;
// reading its folder and registering it come with the repositories.
#pragma once

#include "GalleryObject.h"

class CGalleryRepository : public CGalleryObject
{
public:
    CGalleryRepository() : CGalleryObject(GOT_Repository) {}
    ~CGalleryRepository() = default;

    // The repository that holds this one; null for a top-level repository.
    CGalleryRepository* GetContainer() const { return m_pContainer; }
    void SetContainer(CGalleryRepository* container) { m_pContainer = container; }

private:
    CGalleryRepository* m_pContainer = nullptr;
};
