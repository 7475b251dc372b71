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

class CTallixUtils
{
public:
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
