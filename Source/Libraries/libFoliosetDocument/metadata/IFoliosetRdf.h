// The document's response metadata graph, as the page model asks it.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "AtlString.h"
#include "ComPtr.h"
#include "DocumentTypes.h"
#include "rdf.h"
#include "stringbuffer.h"

class CQuestionAttributes;
class IAnnotation4Base;
class INotePageController;
class INotePageModel;
namespace Tallix {
class StringList;
}

class INotePageController;
class INotePageModel;

class IFoliosetRdf
{
public:
    virtual ~IFoliosetRdf() {}

    // Whether the graph marks the page (by its GUID) as an assessment title
    // page; keptCopy is true for a page copied with its response data.
    virtual bool isTitlePage(const CAtlString& pageGuid, bool keptCopy) = 0;
    // Whether the graph marks the page as a question page.
    virtual bool isQuestionPage(const CAtlString& /*pageGuid*/, bool /*keptCopy*/) { return false; }
    // One assessment attribute of the page (0 title, 1 topic, 2 type, 4
    // subject); the default text when the page URN is empty or unknown.
    virtual CAtlString getAssessmentInfoFromMasterGraph(int /*attribute*/, const CAtlString& /*pageUrn*/,
                                                        const CAtlString& defaultText, bool /*keptCopy*/)
    {
        return defaultText;
    }
    // Enters a cover page or a question page into the response graph.
    virtual int addPageRdf(const boost::shared_ptr<INotePageModel>& /*page*/,
                           boost::shared_ptr<INotePageController> /*controller*/, bool /*copied*/, bool /*kept*/)
    {
        return 1;
    }
    // Writes one page's response metadata to a file; false when it could
    // not be written.
    virtual bool serializePageRdfToFile(const boost::shared_ptr<INotePageModel>& /*page*/,
                                        const boost::shared_ptr<INotePageController>& /*controller*/,
                                        const CAtlString& /*path*/)
    {
        return true;
    }
    // Files a page's metadata resource id under the page's GUID, replacing
    // an entry under that GUID.
    virtual void fillMapWithPageResourceId(const CAtlString& resourceId, const CAtlString& guid) = 0;
    // Files an object's metadata resource id under the object's GUID.
    virtual void fillMapWithAnnotationResourceId(const CAtlString& resourceId, const CAtlString& guid) = 0;

    // Used by the undo history. The neutral answers stand until the
    // response metadata implements them.
    // The page's own statements (a title page's or its question's) as
    // RDF/XML text; a text without statements for other pages.
    virtual Tallix::StringBuffer serializePageRdfToString(const boost::shared_ptr<INotePageModel>& /*page*/,
                                                          boost::shared_ptr<INotePageController>& /*controller*/)
    {
        return Tallix::StringBuffer();
    }
    // Writes the question's answer choice values and announces them
    // (FSRdfUpdated, kind 1).
    virtual void updateAnswerChoiceValue(const unsigned short* /*pageGuid*/, boost::shared_ptr<INotePageModel>,
                                         boost::shared_ptr<INotePageController>,
                                         boost::shared_ptr<CQuestionAttributes>, ANNOTATION_ID /*question*/,
                                         const Tallix::StringList& /*values*/, bool)
    {
    }
    virtual void setFrontMatterUrn(const CAtlString& /*urn*/) {}
    // Drops the temporary graph that copied objects fill.
    virtual void resetTempGraph() {}
    // The master graph, saved as "metadata.rdf"; empty when none.
    virtual boost::shared_ptr<Tallix::RDF::Graph> GetRdfGraph() { return {}; }
    // Writes the master graph as RDF/XML; false when it was not written.
    virtual bool serializeRdfToFile(const CAtlString& /*path*/) { return false; }
    // Whether the master graph changed since the crash-recovery writer last
    // wrote it; that writer clears the flag.
    virtual bool isDirty() { return false; }
    virtual void clearDirty() {}
    // The "metadata.rdf" of pages taken from another file: added to the
    // master graph, or kept (added to what was kept when append is set) as
    // the copy that the taken pages' queries read.
    virtual bool add(const CAtlString& /*path*/) { return false; }
    virtual void keepACopyOfThisRdf(const CAtlString& /*path*/, bool /*append*/) {}
    // The question data of a resource (a page's URN). A graph that holds no
    // questions keeps these answers: an empty format means no question.
    virtual CAtlString getQuestionFormat(const CAtlString& urn)
    {
        (void)urn;
        return CAtlString();
    }
    virtual CAtlString getQuestionConfiguration(const CAtlString& urn, bool flag)
    {
        (void)urn;
        (void)flag;
        return CAtlString();
    }
    virtual int getNumberOfAnswers(const CAtlString& urn)
    {
        (void)urn;
        return 0;
    }
    virtual CAtlString getAnswerValueFromMasterGraph(const CAtlString& urn, const CAtlString& fallback)
    {
        (void)urn;
        return fallback;
    }
    // The prefix of every URN of this document.
    virtual CAtlString getDocumentUrnPrefix() { return CAtlString(); }
    // A choice's value from the main graph, or from the graph of a page
    // copied with its response data; empty when there is none.
    virtual CAtlString getChoiceValueFromMasterGraph(const CAtlString& urn, IAnnotation4Base* part,
                                                     const CAtlString& fallback)
    {
        (void)urn;
        (void)part;
        return fallback;
    }
    virtual CAtlString getChoiceValueFromKeepACopyGraph(const CAtlString& id, IAnnotation4Base* part)
    {
        (void)id;
        (void)part;
        return CAtlString();
    }

    // The assessment being built or run: its GUID, and its URN (a title or
    // first question page's URN) as the regeneration of older data sets it.
    virtual CAtlString getAssessmentGuid() { return CAtlString(); }
    virtual void setAssessmentUrn(const CAtlString& /*urn*/) {}
    // Gives the current assessment a new identifier, writes it into the
    // temp graph and answers that graph as RDF/XML.
    virtual Tallix::StringBuffer rdfForAssessmentActivation() { return Tallix::StringBuffer(); }
    // Removes the page's own question or title triples and those of the
    // given objects of the page.
    virtual void deletePageRdf(const CAtlArray<CComPtr<IAnnotation4Base>>& /*objects*/,
                               const boost::shared_ptr<INotePageModel>& /*page*/)
    {
    }
    // Brings the page's question metadata up to date with the master graph.
    virtual void updateQuestionFromMasterGraph(const boost::shared_ptr<INotePageModel>& /*page*/) {}
};
