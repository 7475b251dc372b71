// DataControllerFactory makes the data controller that owns a document's
// assessment data.
#pragma once

#include <boost/shared_ptr.hpp>

class IDataController;

class DataControllerFactory
{
public:
    // All graphs and documents missing, no recorded elements, an empty
    // submissions map and the six sub-controllers over its holders.
    static boost::shared_ptr<IDataController> createDataController();

private:
    DataControllerFactory() = delete;
};
