// The gallery's search results: the node (kind 5) that shows what the last
// search found. What the displays ask of it is here; the search itself
// (its text, worker and suggestions) comes with the search.
#pragma once

#include "AtlContainers.h"
#include "GalleryObject.h"

class CGallerySearchResults : public CGalleryObject
{
public:
    CGallerySearchResults() : CGalleryObject(GOT_SearchResults) {}
    ~CGallerySearchResults() = default;

    // The objects found; not owned.
    CAtlArray<CGalleryObject*>& GetList() { return m_list; }
    // Whether the last search found something.
    bool GetSuccessful() const { return m_list.GetCount() != 0; }

private:
    CAtlArray<CGalleryObject*> m_list;
};
