// StudentDataController writes students into the multi-assessment gradebook:
// a submission element per student under an assessment's submissions, and a
// response element per answer inside a submission.
#pragma once

#include "AssessmentRdf.h"
#include "AssessmentXml.h"
#include "stringbuffer.h"

#include <boost/shared_ptr.hpp>
#include <xercesc/dom/DOMElement.hpp>

class StudentDataController
{
public:
    StudentDataController(const boost::shared_ptr<AssessmentXml>& xml, const boost::shared_ptr<AssessmentRdf>& rdf);

    // Appends a submission to the submissions of the assessment with that
    // xml:id; null when the gradebook has no such submissions element.
    // Adding the same student twice gives two submissions.
    xercesc::DOMElement* addStudentSubmission(const Tallix::StringBuffer& assessmentXmlId,
                                              const Tallix::StringBuffer& studentId,
                                              const Tallix::StringBuffer& number,
                                              const Tallix::StringBuffer& familyName,
                                              const Tallix::StringBuffer& givenName, const bool& absent);
    // Appends one response to the submission; nothing for a null submission.
    // A response is "incorrect" when its computer marks are zero as a number
    // (empty counts as zero), "skipped" when skipped, else "correct".
    void addOldResponseToSubmission(xercesc::DOMElement* const& submission, const Tallix::StringBuffer& questionId,
                                    const Tallix::StringBuffer& computerMarks, const Tallix::StringBuffer& responseText,
                                    const bool& skipped);

private:
    boost::shared_ptr<AssessmentXml> xml_;
    boost::shared_ptr<AssessmentRdf> rdf_;
};
