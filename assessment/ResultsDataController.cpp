#include "ResultsDataController.h"

ResultsDataController::ResultsDataController(const boost::shared_ptr<AssessmentXml>& xml,
                                             const boost::shared_ptr<AssessmentRdf>& rdf)
    : xml_(xml), rdf_(rdf)
{
}
