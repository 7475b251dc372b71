// Response-system text builders the page model uses: the histogram of the
// class's answers to one question.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "AtlString.h"
#include "DocumentTypes.h"

class CQuestionAttributes;
class IFoliosetDocument;

// One response of the histogram: the student's id and number, a spare
// text, the page's identifier and the raw answer.
struct RESPONSE {
    CAtlString id;
    CAtlString number;
    CAtlString spare;
    CAtlString page;
    CAtlString answer;
};

// The results table of an assessment is built by the response system; it
// is reached through a maker that the response system installs.
#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "rdf.h"
#include "xmlschema.h"

struct tagSTUDENT;

class CTallixUtils
{
public:
    typedef boost::function<void(xercesc::DOMElement*, const boost::shared_ptr<Tallix::RDF::Graph>&,
                                 xercesc::DOMElement*, CAtlArray<boost::shared_ptr<tagSTUDENT>>&,
                                 CAtlArray<boost::shared_ptr<CQuestionAttributes>>&)>
        ResultsTableMaker;
    // Fills the students and the question attributes of an assessment
    // element from its submissions root; nothing while no maker is set.
    static void MakeResultsTable(xercesc::DOMElement* assessment, const boost::shared_ptr<Tallix::RDF::Graph>& graph,
                                 xercesc::DOMElement* submissions, CAtlArray<boost::shared_ptr<tagSTUDENT>>& students,
                                 CAtlArray<boost::shared_ptr<CQuestionAttributes>>& questions);
    // An empty maker removes the one set.
    static void SetResultsTableMaker(const ResultsTableMaker& maker);

    // A sequence of "bin" elements, each with a "label" attribute and one
    // "response" child per response in it: one bin per distinct answer for
    // numeric, fraction, selection, decimal and short-answer questions (in
    // first-seen order), otherwise one bin per choice (1 .. choiceCount)
    // counting every choice a raw answer names.
    static CAtlString MakeResponseHistogram(const CAtlString& page, unsigned choiceCount,
                                            const CQuestionAttributes& attributes,
                                            const CAtlArray<RESPONSE>& responses);
    // Whether the question of the page already has results (its response
    // panel was saved showing them); false for an unknown page.
    static bool DocumentHasResults(const boost::shared_ptr<IFoliosetDocument>& document, const PAGE_ID& page);
};
