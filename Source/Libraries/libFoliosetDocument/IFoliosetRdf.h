// The document's response metadata graph, as the page model asks it.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlString.h"

class INotePageController;
class INotePageModel;

class IFoliosetRdf
{
public:
    virtual ~IFoliosetRdf() {}

    // Whether the graph marks the page (by its GUID) as an assessment title
    // page; keptCopy is true for a page copied with its response data.
    virtual bool isTitlePage(const CAtlString& pageGuid, bool keptCopy) = 0;
    // Files a page's metadata resource id under the page's GUID, replacing
    // an entry under that GUID.
    virtual void fillMapWithPageResourceId(const CAtlString& resourceId, const CAtlString& guid) = 0;
    // Files an object's metadata resource id under the object's GUID.
    virtual void fillMapWithAnnotationResourceId(const CAtlString& resourceId, const CAtlString& guid) = 0;

    // The page controller drops a page's response metadata before it changes
    // the page's objects and records it again afterwards, by the page's kind.
    virtual void DeletePageRdf(const boost::shared_ptr<INotePageModel>& /*page*/) {}
    virtual void addPageRdf(const boost::shared_ptr<INotePageModel>& /*page*/,
                            boost::shared_ptr<INotePageController> /*controller*/, bool, bool)
    {
    }
};
