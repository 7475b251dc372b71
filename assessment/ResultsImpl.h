// ResultsImpl: what a Results facade works with, the assessment's xml:id
// and a share of the store.
#pragma once

#include "stringbuffer.h"

#include <boost/shared_ptr.hpp>

class IDataController;

class ResultsImpl
{
public:
    ResultsImpl(const Tallix::StringBuffer& xmlId, const boost::shared_ptr<IDataController>& dataController);

private:
    Tallix::StringBuffer xmlId_;
    boost::shared_ptr<IDataController> dataController_;
};
