/*
 * Stores a share of the data controller, keeping it alive with the object.
 */
#include "Content.h"

Content::Content(const boost::shared_ptr<IDataController>& dataController)
    : dataController_(dataController)
{
}

Content::~Content() = default;
