/*
 * Makes an Assessment for the given store and id, returned through its IAssessment interface.
 */
#include "AssessmentFactory.h"

#include "Assessment.h"

boost::shared_ptr<IAssessment> AssessmentFactory::createAssessment(
    const boost::shared_ptr<IDataController>& dataController, const Tallix::StringBuffer& xmlId)
{
    return boost::shared_ptr<IAssessment>(new Assessment(dataController, xmlId));
}
