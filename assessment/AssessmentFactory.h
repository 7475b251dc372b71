// AssessmentFactory makes assessment facades; nothing is looked up or kept.
#pragma once

#include "stringbuffer.h"

#include <boost/shared_ptr.hpp>

class IAssessment;
class IDataController;

class AssessmentFactory
{
public:
    static boost::shared_ptr<IAssessment> createAssessment(const boost::shared_ptr<IDataController>& dataController,
                                                           const Tallix::StringBuffer& xmlId);

private:
    AssessmentFactory() = delete;
};
