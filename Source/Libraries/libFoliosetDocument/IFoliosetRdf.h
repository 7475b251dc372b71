// The document's response metadata graph, as the page model asks it.
#pragma once

#include "AtlString.h"

class IFoliosetRdf
{
public:
    virtual ~IFoliosetRdf() {}

    // Whether the graph marks the page (by its GUID) as an assessment title
    // page; keptCopy is true for a page copied with its response data.
    virtual bool isTitlePage(const CAtlString& pageGuid, bool keptCopy) = 0;
};
