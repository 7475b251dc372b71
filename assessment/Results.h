// Results: the results facade of one assessment, made once by each
// assessment facade from the assessment's xml:id and the store. Copies share
// one implementation; every call works on the store's current results
// sub-controller.
#pragma once

#include "stringbuffer.h"

#include <boost/shared_ptr.hpp>

class IDataController;
class ResultsImpl;

namespace Tallix {
class XmlDocument;
}

class Results
{
public:
    typedef boost::shared_ptr<Tallix::XmlDocument> XmlDocumentPtr;

    Results(const Tallix::StringBuffer& xmlId, const boost::shared_ptr<IDataController>& dataController);
    ~Results();

    // Writes each assessment's total points into the given gradebook.
    bool calculateTotalPoints(XmlDocumentPtr& document);
    // Keeps the document as this assessment's imported submissions.
    void importSubmissions(const XmlDocumentPtr& document);
    // Puts every imported submissions document into the gradebook.
    void saveSubmissionXmlMap();
    // Writes each submission's marks.
    void addSubmissionsToAssessmentXml();
    // Writes the class's average marks and score.
    void calculateAverageMarks();
    double getTotalPoints();

private:
    boost::shared_ptr<ResultsImpl> impl_;
};

inline const boost::shared_ptr<Results> NULL_RESULTSPTR;
