#include "AssessmentManagerFactory.h"

#include "AssessmentManager.h"

boost::shared_ptr<IAssessmentManager> AssessmentManagerFactory::createAssessmentManager()
{
    return boost::shared_ptr<IAssessmentManager>(new AssessmentManager());
}
