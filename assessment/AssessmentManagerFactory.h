// AssessmentManagerFactory makes the assessment store of a document.
#pragma once

#include <boost/shared_ptr.hpp>

class IAssessmentManager;
class IDataController;

class AssessmentManagerFactory
{
public:
    // A new manager over a new, empty store.
    static boost::shared_ptr<IAssessmentManager> createAssessmentManager();
    // A manager over the given store (a new one when it is empty), so that
    // the document's gradebook and response metadata see the same data.
    static boost::shared_ptr<IAssessmentManager>
    createAssessmentManager(const boost::shared_ptr<IDataController>& dataController);

private:
    AssessmentManagerFactory() = delete;
};
