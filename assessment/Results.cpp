#include "Results.h"

#include "ResultsImpl.h"

Results::Results(const Tallix::StringBuffer& xmlId, const boost::shared_ptr<IDataController>& dataController)
    : impl_(new ResultsImpl(xmlId, dataController))
{
}

Results::~Results() = default;
