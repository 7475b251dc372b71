/*
 * Adds a student's submission to the gradebook on construction and keeps the element for the
 * responses that follow. The element is a raw pointer into the gradebook's DOM, so it is held
 * together with a share of that document.
 */
#include "StudentImpl.h"

#include "IDataController.h"
#include "StudentDataController.h"

StudentImpl::StudentImpl(const Tallix::StringBuffer& assessmentXmlId, const Tallix::StringBuffer& studentId,
                         const Tallix::StringBuffer& number, const Tallix::StringBuffer& familyName,
                         const Tallix::StringBuffer& givenName, bool absent,
                         const boost::shared_ptr<IDataController>& dataController)
    : assessmentXmlId_(assessmentXmlId), studentId_(studentId), number_(number), familyName_(familyName),
      givenName_(givenName), absent_(absent), submission_(nullptr), dataController_(dataController)
{
    // The gradebook that the submission is about to be written into.
    gradebook_ = dataController_->getMultiAssessmentXmlDocument();
    submission_ = dataController_->getStudentDataController()->addStudentSubmission(
        assessmentXmlId_, studentId_, number_, familyName_, givenName_, absent_);
    // Without a submission there is no element to keep alive, and the share would only hold on to
    // a gradebook that the store may have replaced.
    if (!submission_)
        gradebook_.reset();
}

StudentImpl::StudentImpl(const boost::shared_ptr<IDataController>& dataController)
    : absent_(false), submission_(nullptr), dataController_(dataController)
{
}

// submission_ may be null here; the sub-controller tests for that and then writes nothing.
void StudentImpl::addOldResponseToSubmission(const Tallix::StringBuffer& questionId,
                                             const Tallix::StringBuffer& computerMarks,
                                             const Tallix::StringBuffer& responseText, bool skipped)
{
    dataController_->getStudentDataController()->addOldResponseToSubmission(submission_, questionId, computerMarks,
                                                                            responseText, skipped);
}
