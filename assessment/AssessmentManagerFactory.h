// AssessmentManagerFactory makes the assessment store of a document.
#pragma once

#include <boost/shared_ptr.hpp>

class IAssessmentManager;

class AssessmentManagerFactory
{
public:
    // A new manager over a new, empty store.
    static boost::shared_ptr<IAssessmentManager> createAssessmentManager();

private:
    AssessmentManagerFactory() = delete;
};
