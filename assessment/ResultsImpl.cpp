/*
 * Forwards each request about results to the store's results sub-controller, adding the
 * assessment's xml:id where the request concerns a single assessment. Totals, marks and averages
 * are not held here, so a read gives what the sub-controller finds at that moment.
 */
#include "ResultsImpl.h"

#include "IDataController.h"
#include "ResultsDataController.h"

ResultsImpl::ResultsImpl(const Tallix::StringBuffer& xmlId, const boost::shared_ptr<IDataController>& dataController)
    : xmlId_(xmlId), dataController_(dataController)
{
}

boost::shared_ptr<ResultsDataController> ResultsImpl::worker() const
{
    return dataController_->getResultsDataController();
}

// No id is passed, since the totals are worked out for the assessments of the given gradebook.
bool ResultsImpl::calculateTotalPoints(XmlDocumentPtr& document)
{
    return worker()->calculateTotalPoints(document);
}

void ResultsImpl::importSubmissions(const XmlDocumentPtr& document)
{
    worker()->importSubmissions(document, xmlId_);
}

void ResultsImpl::saveSubmissionXmlMap()
{
    worker()->saveSubmissionXmlMap();
}

void ResultsImpl::addSubmissionsToAssessmentXml()
{
    worker()->addSubmissionsToAssessmentXml(xmlId_);
}

void ResultsImpl::calculateAverageMarks()
{
    worker()->calculateAverageMarks(xmlId_);
}

double ResultsImpl::getTotalPoints()
{
    return worker()->getTotalPoints(xmlId_);
}
