// The document's assessment XML as its pages read it: the combined
// gradebook and each assessment's submissions.
#pragma once

#include <map>
#include <string>

#include <boost/shared_ptr.hpp>

namespace Tallix {
class XmlDocument;
}

class IFoliosetAssessmentXml
{
public:
    virtual ~IFoliosetAssessmentXml() {}

    // The combined assessment (gradebook) document; null when there is none.
    virtual boost::shared_ptr<Tallix::XmlDocument> getMultiAssessmentXmlDoc() = 0;
    // "submissions." and an assessment's identifier to that assessment's
    // submissions document.
    virtual std::map<std::wstring, boost::shared_ptr<Tallix::XmlDocument>> GetSubmissionsMap() = 0;
    // Writes the assessment XML to a file; false when it could not.
    virtual bool serializeXmlToFile(const std::wstring& path) = 0;
};
