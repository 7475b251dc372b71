// The document's page list controller: adds, moves, deletes and restores
// pages, and hands out each page's controller.
#pragma once

#include <boost/shared_ptr.hpp>

#include "DocumentTypes.h"

class INotePageController;

class IPageListController
{
public:
    virtual ~IPageListController() {}

    // The page's controller; null for an empty or unknown id.
    virtual boost::shared_ptr<INotePageController> GetPageController(PAGE_ID page) = 0;
};
