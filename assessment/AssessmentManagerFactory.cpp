/*
 * Builds managers and hands them out only as shared pointers to the interface, so callers need
 * neither the concrete class nor a delete.
 */
#include "AssessmentManagerFactory.h"

#include "AssessmentManager.h"

boost::shared_ptr<IAssessmentManager> AssessmentManagerFactory::createAssessmentManager()
{
    return boost::shared_ptr<IAssessmentManager>(new AssessmentManager());
}

boost::shared_ptr<IAssessmentManager>
AssessmentManagerFactory::createAssessmentManager(const boost::shared_ptr<IDataController>& dataController)
{
    return boost::shared_ptr<IAssessmentManager>(new AssessmentManager(dataController));
}
