/*
 * Forwards each results call unchanged to the shared ResultsImpl, so no rule or state of its own
 * lives here.
 */
#include "Results.h"

#include "ResultsImpl.h"

// The shared pointer takes its deleter here, where ResultsImpl is a complete type; the header only
// declares it.
Results::Results(const Tallix::StringBuffer& xmlId, const boost::shared_ptr<IDataController>& dataController)
    : impl_(new ResultsImpl(xmlId, dataController))
{
}

Results::~Results() = default;

bool Results::calculateTotalPoints(XmlDocumentPtr& document)
{
    return impl_->calculateTotalPoints(document);
}

void Results::importSubmissions(const XmlDocumentPtr& document)
{
    impl_->importSubmissions(document);
}

void Results::saveSubmissionXmlMap()
{
    impl_->saveSubmissionXmlMap();
}

void Results::addSubmissionsToAssessmentXml()
{
    impl_->addSubmissionsToAssessmentXml();
}

void Results::calculateAverageMarks()
{
    impl_->calculateAverageMarks();
}

double Results::getTotalPoints()
{
    return impl_->getTotalPoints();
}
