// The document's response metadata graph, as the page model asks it.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlString.h"
#include "DocumentTypes.h"
#include "rdf.h"
#include "stringbuffer.h"

class CQuestionAttributes;
class INotePageController;
class INotePageModel;
namespace Tallix {
class StringList;
}

class IFoliosetRdf
{
public:
    virtual ~IFoliosetRdf() {}

    // Whether the graph marks the page (by its GUID) as an assessment title
    // page; keptCopy is true for a page copied with its response data.
    virtual bool isTitlePage(const CAtlString& pageGuid, bool keptCopy) = 0;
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
    // The master graph, saved as "metadata.rdf"; empty when none.
    virtual boost::shared_ptr<Tallix::RDF::Graph> GetRdfGraph() { return {}; }
    // The page controller drops a page's response metadata before it changes
    // the page's objects and records it again afterwards, by the page's kind.
    virtual void DeletePageRdf(const boost::shared_ptr<INotePageModel>& /*page*/) {}
    virtual void addPageRdf(const boost::shared_ptr<INotePageModel>& /*page*/,
                            boost::shared_ptr<INotePageController> /*controller*/, bool, bool)
    {
    }
};
