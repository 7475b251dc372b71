// A document's gradebook for tests: the assessments and their submissions
// documents, set directly.
#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

#include "IFoliosetAssessmentXml.h"
#include "stringbuffer.h"
#include "xmlschema.h"

inline boost::shared_ptr<Tallix::XmlDocument> GradebookDoc(const std::u16string& text)
{
    return Tallix::XmlSchema::NewDoc(Tallix::U16(text.c_str()));
}

class CGradebookXml : public IFoliosetAssessmentXml
{
public:
    boost::shared_ptr<Tallix::XmlDocument> getMultiAssessmentXmlDoc() override { return gradebook; }
    SubmissionsMap* GetSubmissionsMap() override { return &submissions; }

    boost::shared_ptr<Tallix::XmlDocument> gradebook;
    SubmissionsMap submissions;
};
