// The document's page list controller: adds, moves, deletes and restores
// pages, and hands out each page's controller.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "DocumentTypes.h"

class INotePageController;
struct PageDeleteRecord;

class IPageListController
{
public:
    virtual ~IPageListController() {}

    // The page's controller; null for an empty or unknown id.
    virtual boost::shared_ptr<INotePageController> GetPageController(PAGE_ID page) = 0;
    // Takes each record's page out of the page order and its group, writing
    // the page's place in the group into the record.
    virtual void DeleteMultiplePages(CAtlArray<boost::shared_ptr<PageDeleteRecord>>& records) = 0;
};
