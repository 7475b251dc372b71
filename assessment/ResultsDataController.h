// ResultsDataController: the assessment store's sub-controller for the
// results of assessments (submissions, marks and totals). It shares the
// store's two holders; its operations come with the results service.
#pragma once

#include "AssessmentRdf.h"
#include "AssessmentXml.h"

#include <boost/shared_ptr.hpp>

class ResultsDataController
{
public:
    ResultsDataController(const boost::shared_ptr<AssessmentXml>& xml, const boost::shared_ptr<AssessmentRdf>& rdf);

private:
    boost::shared_ptr<AssessmentXml> xml_;
    boost::shared_ptr<AssessmentRdf> rdf_;
};
