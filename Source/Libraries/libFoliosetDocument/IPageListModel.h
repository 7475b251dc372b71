// The document's ordered page list with each page's model.
#pragma once

#include <boost/shared_ptr.hpp>

#include "DocumentTypes.h"

class INotePageModel;

class IPageListModel
{
public:
    virtual ~IPageListModel() {}

    // The page's model; null for an id the list does not hold.
    virtual boost::shared_ptr<INotePageModel> GetPageModel(PAGE_ID page) = 0;
};
