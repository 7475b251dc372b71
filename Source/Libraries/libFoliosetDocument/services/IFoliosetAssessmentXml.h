// The document's assessment XML: the gradebook of all assessments and the
// documents of their submissions elements, as pages and the undo history
// read and change it.
#pragma once

#include <map>
#include <string>

#include <boost/shared_ptr.hpp>

#include "AnnotationTypes.h"
#include "AtlString.h"
#include "DocumentTypes.h"
#include "SubmissionsMap.h"
#include "WinTypes.h"

class IFoliosetDocument;
class ILoadSaveProgressNotify;
class INotePageModel;

namespace Tallix {
class XmlDocument;
}

class IFoliosetAssessmentXml
{
public:
    virtual ~IFoliosetAssessmentXml() {}
    // Root "tallix:gradebook", one "tallix:assessment" (with "xml:id") each;
    // null when there is none.
    virtual boost::shared_ptr<Tallix::XmlDocument> getMultiAssessmentXmlDoc() = 0;
    // Changed in place by its callers; null when there is none.
    virtual SubmissionsMap* GetSubmissionsMap() = 0;
    // Writes the gradebook to the file when it holds recorded answers;
    // 0 on success, and when there is nothing to write.
    virtual HRESULT serializeXmlToFile(const CAtlString& /*path*/) { return E_NOTIMPL; }
    // Reads the gradebook of earlier runs from the file; false when it
    // could not be read.
    virtual bool loadXmlFromFile(const CAtlString& /*path*/) { return false; }
    // Keeps the assessment of pages taken from another file, for those
    // pages to be matched against.
    virtual void keepACopyOfThisAssessment(const boost::shared_ptr<Tallix::XmlDocument>& /*assessment*/) {}

    // Builds into xml the assessment that holds the page (recording each of
    // its pages in the document's assessment map) and gives the
    // assessment's last page; the page itself when there is nothing to build.
    virtual PAGE_ID CreateAssessmentXml(IFoliosetDocument* /*document*/,
                                        boost::shared_ptr<Tallix::XmlDocument>& /*xml*/, const PAGE_ID& page,
                                        bool /*fresh*/, const CAtlString& /*text*/)
    {
        return page;
    }
    // Adds a built assessment to the gradebook: with first, as the template
    // assessment's; with skip, nothing.
    virtual void appendAssessment(IFoliosetDocument* /*document*/,
                                  const boost::shared_ptr<Tallix::XmlDocument>& /*xml*/, bool /*first*/,
                                  bool /*skip*/)
    {
    }
    // Turns the results an older page file holds into submissions of the
    // assessment.
    virtual void translateOldResult(IFoliosetDocument* /*document*/, const CAtlString& /*assessmentGuid*/,
                                    const CAtlString& /*pageFile*/, ILoadSaveProgressNotify* /*progress*/)
    {
    }
    // The changed-since-written flag, set when the document's assessment
    // data changes and read and cleared by the crash-recovery writer.
    virtual void setDirty() {}
    virtual void clearDirty() {}
    virtual bool isDirty() { return false; }
    // Forgets an object taken off the page (its question data and answers).
    virtual void deleteAnnotation(ANNOTATION_ID /*id*/, const boost::shared_ptr<INotePageModel>& /*page*/,
                                  IFoliosetDocument* /*document*/)
    {
    }
};
