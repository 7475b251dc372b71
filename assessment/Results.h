// Results: the results facade of one assessment, made once by each
// assessment facade from the assessment's xml:id and the store.
#pragma once

#include "stringbuffer.h"

#include <boost/shared_ptr.hpp>

#include <memory>

class IDataController;
class ResultsImpl;

class Results
{
public:
    Results(const Tallix::StringBuffer& xmlId, const boost::shared_ptr<IDataController>& dataController);
    ~Results();

    Results(const Results&) = delete;
    Results& operator=(const Results&) = delete;

private:
    std::unique_ptr<ResultsImpl> impl_;
};

inline const boost::shared_ptr<Results> NULL_RESULTSPTR;
