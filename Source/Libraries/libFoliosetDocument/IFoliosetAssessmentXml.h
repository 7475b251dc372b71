// The document's assessment XML as the undo history uses it: the gradebook
// of all assessments and the documents of their submissions elements.
#pragma once

#include <map>

#include <boost/shared_ptr.hpp>

#include "AtlString.h"

namespace Tallix {
class XmlDocument;
}

// Submissions element "xml:id" to a document holding that element.
typedef std::map<CAtlString, boost::shared_ptr<Tallix::XmlDocument>> SubmissionsMap;

class IFoliosetAssessmentXml
{
public:
    virtual ~IFoliosetAssessmentXml() {}
    // Root "tallix:gradebook", one "tallix:assessment" (with "xml:id") each.
    virtual boost::shared_ptr<Tallix::XmlDocument> getMultiAssessmentXmlDoc() = 0;
    // Changed in place by its callers.
    virtual SubmissionsMap* GetSubmissionsMap() = 0;
};
