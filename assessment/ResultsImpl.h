// ResultsImpl: what a Results facade works with, the assessment's xml:id
// and a share of the store. Each call asks the store for its results
// sub-controller anew, so that it follows the store when that is reloaded.
#pragma once

#include "stringbuffer.h"

#include <boost/shared_ptr.hpp>

class IDataController;
class ResultsDataController;

namespace Tallix {
class XmlDocument;
}

class ResultsImpl
{
public:
    typedef boost::shared_ptr<Tallix::XmlDocument> XmlDocumentPtr;

    ResultsImpl(const Tallix::StringBuffer& xmlId, const boost::shared_ptr<IDataController>& dataController);

    bool calculateTotalPoints(XmlDocumentPtr& document);
    void importSubmissions(const XmlDocumentPtr& document);
    void saveSubmissionXmlMap();
    void addSubmissionsToAssessmentXml();
    void calculateAverageMarks();
    double getTotalPoints();

private:
    boost::shared_ptr<ResultsDataController> worker() const;

    Tallix::StringBuffer xmlId_;
    boost::shared_ptr<IDataController> dataController_;
};
