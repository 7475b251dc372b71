// ResultsDataController: the assessment store's sub-controller for the
// results of assessments in the gradebook: total points, imported
// submissions, each submission's marks and the class's average marks and
// score. Numbers are read as doubles (empty reads as 0, other text as NaN)
// and written without needless decimals.
#pragma once

#include "AssessmentRdf.h"
#include "AssessmentXml.h"
#include "stringbuffer.h"

#include <boost/shared_ptr.hpp>

class ResultsDataController
{
public:
    typedef boost::shared_ptr<Tallix::XmlDocument> XmlDocumentPtr;

    ResultsDataController(const boost::shared_ptr<AssessmentXml>& xml, const boost::shared_ptr<AssessmentRdf>& rdf);

    // In the given gradebook (not the store's), each assessment's
    // "tallix:points" becomes the sum of its questions' points, those
    // marked unsupported ("false") left out.
    bool calculateTotalPoints(XmlDocumentPtr& document);
    // The submissions map's entry "submissions." + the id becomes the document.
    void importSubmissions(const XmlDocumentPtr& document, const unsigned short* assessmentId);
    // Each assessment of the gradebook with an imported document gets a copy
    // of its root in place of its submissions.
    void saveSubmissionXmlMap();
    // Each submission's "tallix:marks" becomes the sum of its responses'
    // computer marks; the submissions are marked as imported.
    void addSubmissionsToAssessmentXml(const Tallix::StringBuffer& assessmentId);
    // "tallix:averagemarks" = sum of marks / submissions ("NaN" for none);
    // "tallix:score" = sum of marks / total points ("0" for no points).
    void calculateAverageMarks(const Tallix::StringBuffer& assessmentId);
    // The assessment's "tallix:points" in the gradebook; 0 when it is not there.
    double getTotalPoints(const Tallix::StringBuffer& assessmentId);

private:
    xercesc::DOMElement* submissionsOf(const Tallix::StringBuffer& assessmentId) const;

    boost::shared_ptr<AssessmentXml> xml_;
    boost::shared_ptr<AssessmentRdf> rdf_;
};
