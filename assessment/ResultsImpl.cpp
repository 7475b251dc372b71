#include "ResultsImpl.h"

ResultsImpl::ResultsImpl(const Tallix::StringBuffer& xmlId, const boost::shared_ptr<IDataController>& dataController)
    : xmlId_(xmlId), dataController_(dataController)
{
}
