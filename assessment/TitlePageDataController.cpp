/*
 * Keeps the settings of title pages and assessments as RDF triples, with the page or assessment as
 * subject and a literal for each setting. addTitlePage writes a page's settings, getSetting reads
 * them, and the replace methods change them. addAssessment clears the earlier assessment triples
 * and then copies a page's settings onto a new assessment subject, in both the main and the temp
 * graph. replaceAssessment copies assessments from the keep-a-copy graph into the main graph under
 * new ids.
 */
#include "TitlePageDataController.h"

#include "AssessmentVocabulary.h"
#include "DataControllerHelper.h"
#include "tags.h"

#include <algorithm>
#include <set>

using Tallix::StringBuffer;
using Tallix::U16;

typedef TitlePageDataController::String String;
typedef DataControllerHelper Helper;
typedef Helper::GraphPtr GraphPtr;
typedef Helper::NodePtr NodePtr;
typedef Helper::TriplePtr TriplePtr;
typedef Tallix::RDF::Node::Types Types;

namespace {

String Text(const char16_t* text)
{
    return String(U16(text));
}

// The comparison is with the whole text, so a value with an extra space is not accepted.
bool IsFeedbackValue(const String& value)
{
    for (const String* accepted : {&FB_AFTERASSESSMENT, &FB_NEVER, &FB_AFTERSTUDENT, &FB_AFTERRESPONSE,
                                   &FB_NEVERANDNOSAVE}) {
        if (value == *accepted)
            return true;
    }
    return false;
}

// The text may stand anywhere in the subject: "urn:x:assessment.5" matches, "urn:x:page.5" does
// not. A missing triple or subject counts as no match, so callers need not test for null.
bool IsAssessmentSubject(const TriplePtr& triple)
{
    return triple && triple->SubjectNode && triple->SubjectNode->Value.indexOf(Text(u":assessment.")) >= 0;
}

// A copy of the node, kind, language and datatype kept.
NodePtr CopyOf(const NodePtr& node)
{
    // makeNode takes just a text and a kind, which is enough for URIs and plain literals. A
    // literal with a language or datatype would lose it there and is built below.
    if (node->Type != Types::Literal || (node->Language.length() == 0 && node->Datatype.length() == 0))
        return Helper::makeNode(node->Value, node->Type);
    // The datatype wins when both are set, since the node's constructor takes a single qualifier.
    const String& qualifier = node->Datatype.length() > 0 ? node->Datatype : node->Language;
    return NodePtr(new Tallix::RDF::Node(node->Value, qualifier));
}

} // namespace

TitlePageDataController::TitlePageDataController(const boost::shared_ptr<AssessmentXml>& xml,
                                                 const boost::shared_ptr<AssessmentRdf>& rdf)
    : xml_(xml), rdf_(rdf)
{
}

// ---- Settings ---------------------------------------------------------------

String TitlePageDataController::getSetting(const String& pageId, const String& predicate,
                                           const String& defaultValue, bool fromKeepACopy) const
{
    const GraphPtr graph = Helper::getQueryGraph(*rdf_, fromKeepACopy);
    // An absent graph gives empty text, not the default. A caller that sees its default back thus
    // knows that a graph was searched.
    if (!graph)
        return String();
    String value;
    // The choice rests on whether the search succeeded, not on the length of the text. Should
    // there be several values, the first one found is returned.
    return Helper::findFirstObjectText(graph, Helper::makeResource(pageId), predicate, value) ? value : defaultValue;
}

String TitlePageDataController::getAssessmentTitle(const String& pageId, const String& defaultValue,
                                                   const bool& fromKeepACopy)
{
    return getSetting(pageId, RDF_PREDICATE_ASSESSMENTTITLE, defaultValue, fromKeepACopy);
}

String TitlePageDataController::getAssessmentSubject(const String& pageId, const String& defaultValue,
                                                     const bool& fromKeepACopy)
{
    return getSetting(pageId, RDF_PREDICATE_ASSESSMENTSUBJECT, defaultValue, fromKeepACopy);
}

String TitlePageDataController::getAssessmentTopic(const String& pageId, const String& defaultValue,
                                                   const bool& fromKeepACopy)
{
    return getSetting(pageId, RDF_PREDICATE_ASSESSMENTTOPIC, defaultValue, fromKeepACopy);
}

String TitlePageDataController::getAssessmentType(const String& pageId, const String& defaultValue,
                                                  const bool& fromKeepACopy)
{
    return getSetting(pageId, RDF_PREDICATE_ASSESSMENTTYPE, defaultValue, fromKeepACopy);
}

String TitlePageDataController::getAssessmentTimeLimit(const String& pageId, const String& defaultValue,
                                                       const bool& fromKeepACopy)
{
    return getSetting(pageId, RDF_PREDICATE_ASSESSMENTTIMELIMIT, defaultValue, fromKeepACopy);
}

String TitlePageDataController::getAssessmentFeedback(const String& pageId, const String& defaultValue,
                                                      const bool& fromKeepACopy)
{
    return getSetting(pageId, RDF_PREDICATE_ASSESSMENTFEEDBACK, defaultValue, fromKeepACopy);
}

String TitlePageDataController::getAssessmentDisplayAverage(const String& pageId, const String& defaultValue,
                                                            const bool& fromKeepACopy)
{
    return getSetting(pageId, RDF_PREDICATE_ASSESSMENTDISPLAYAVERAGE, defaultValue, fromKeepACopy);
}

String TitlePageDataController::getAssessmentDisplayCorrect(const String& pageId, const String& defaultValue,
                                                            const bool& fromKeepACopy)
{
    return getSetting(pageId, RDF_PREDICATE_ASSESSMENTDISPLAYCORRECT, defaultValue, fromKeepACopy);
}

String TitlePageDataController::getRememberNames(const String& pageId, const String& defaultValue,
                                                 const bool& fromKeepACopy)
{
    return getSetting(pageId, RDF_PREDICATE_ASSESSMENTREMEMBERNAMES, defaultValue, fromKeepACopy);
}

// Works on the main graph alone; the temp graph keeps what it had. replaceDisplaySetting is the
// variant that changes both.
bool TitlePageDataController::replaceSetting(const String& pageId, const String& predicate, const String& value)
{
    return Helper::replaceLiteral(rdf_->getGraph(), Helper::makeResource(pageId), predicate, value);
}

// Every old value goes from both graphs, so that a page never keeps two
// values of which a read could give either.
bool TitlePageDataController::replaceDisplaySetting(const String& pageId, const String& predicate,
                                                    const String& value)
{
    const NodePtr page = Helper::makeResource(pageId);
    // The main graph goes first and decides the result: when it cannot be changed, the temp graph
    // is left as it was.
    if (!Helper::replaceLiteral(rdf_->getGraph(), page, predicate, value))
        return false;
    // Without a temp graph the main graph alone is kept.
    Helper::replaceLiteral(rdf_->getTempGraph(), page, predicate, value);
    return true;
}

bool TitlePageDataController::updateAssessmentTitle(const String& pageId, const String& value)
{
    return replaceSetting(pageId, RDF_PREDICATE_ASSESSMENTTITLE, value);
}

bool TitlePageDataController::updateAssessmentSubject(const String& pageId, const String& value)
{
    return replaceSetting(pageId, RDF_PREDICATE_ASSESSMENTSUBJECT, value);
}

bool TitlePageDataController::updateAssessmentTopic(const String& pageId, const String& value)
{
    return replaceSetting(pageId, RDF_PREDICATE_ASSESSMENTTOPIC, value);
}

bool TitlePageDataController::updateAssessmentType(const String& pageId, const String& value)
{
    return replaceSetting(pageId, RDF_PREDICATE_ASSESSMENTTYPE, value);
}

bool TitlePageDataController::updateAssessmentTimeLimit(const String& pageId, const String& value)
{
    return replaceSetting(pageId, RDF_PREDICATE_ASSESSMENTTIMELIMIT, value);
}

bool TitlePageDataController::updateRememberNames(const String& pageId, const String& value)
{
    return replaceSetting(pageId, RDF_PREDICATE_ASSESSMENTREMEMBERNAMES, value);
}

bool TitlePageDataController::updateAssessmentFeedback(const String& pageId, const String& value)
{
    // This compares with the four-letter text "null", not with a null pointer. Both tests come
    // before the write, so a refused call leaves the old setting in place.
    if (pageId == Text(u"null") || !IsFeedbackValue(value))
        return false;
    return replaceSetting(pageId, RDF_PREDICATE_ASSESSMENTFEEDBACK, value);
}

bool TitlePageDataController::updateAssessmentDisplayCorrectAnswer(const String& pageId, const String& value)
{
    // Checked before either graph is touched, so a refused value leaves both as they were.
    if (value != DC_NEVER && value != DC_SHOW)
        return false;
    return replaceDisplaySetting(pageId, RDF_PREDICATE_ASSESSMENTDISPLAYCORRECT, value);
}

bool TitlePageDataController::updateAssessmentAverageFeedback(const String& pageId, const unsigned short* value)
{
    // Copied into a String so that the comparisons below are between texts, not between pointers.
    const String text(value);
    if (text != CAFB_SHOW && text != CAFB_NEVER)
        return false;
    return replaceDisplaySetting(pageId, RDF_PREDICATE_ASSESSMENTDISPLAYAVERAGE, text);
}

// ---- Title pages and assessments -------------------------------------------

bool TitlePageDataController::isTitlePage(const String& pageId, const bool& fromKeepACopy)
{
    const GraphPtr graph = Helper::getQueryGraph(*rdf_, fromKeepACopy);
    const NodePtr page = Helper::makeNode(FOLIOSET_URN + pageId, Types::Uri);
    // A subject can carry more than one role, so the search goes on until AR_FRONTMATTER turns up
    // or the roles run out.
    for (const TriplePtr& role : Helper::findTriples(graph, page, RDF_PREDICATE_ASSESSMENTROLE)) {
        if (role->ObjectNode && role->ObjectNode->Value == AR_FRONTMATTER)
            return true;
    }
    return false;
}

// Writes the page's type, its settings and its front-matter role in one Add. The values go in as
// given, empty ones included; the value checks of the update methods are not applied here. The
// unnamed flag has no effect, while toTemp and toSerialize choose the graph.
bool TitlePageDataController::addTitlePage(const String& pageId, const String& title, const String& subject,
                                           const String& topic, const String& type, const String& feedback,
                                           const String& displayCorrect, const String& displayAverage,
                                           const String& rememberNames, const bool&, const bool& toTemp,
                                           const bool& toSerialize)
{
    const GraphPtr graph = Helper::getTargetGraph(*rdf_, toTemp, toSerialize);
    if (!graph)
        return false;
    const NodePtr page = Helper::makeResource(pageId);
    graph->Add(Helper::Triples{
        Helper::makeTriple(page, RDF_PREDICATE_TYPE, Helper::makeNode(RDF_TYPE_PAGE, Types::Uri)),
        Helper::makeLiteralTriple(page, RDF_PREDICATE_ASSESSMENTFEEDBACK, feedback),
        Helper::makeLiteralTriple(page, RDF_PREDICATE_ASSESSMENTDISPLAYAVERAGE, displayAverage),
        Helper::makeLiteralTriple(page, RDF_PREDICATE_ASSESSMENTDISPLAYCORRECT, displayCorrect),
        Helper::makeLiteralTriple(page, RDF_PREDICATE_ASSESSMENTREMEMBERNAMES, rememberNames),
        Helper::makeLiteralTriple(page, RDF_PREDICATE_ASSESSMENTTITLE, title),
        Helper::makeLiteralTriple(page, RDF_PREDICATE_ASSESSMENTSUBJECT, subject),
        Helper::makeLiteralTriple(page, RDF_PREDICATE_ASSESSMENTTYPE, type),
        Helper::makeLiteralTriple(page, RDF_PREDICATE_ASSESSMENTTOPIC, topic),
        Helper::makeLiteralTriple(page, RDF_PREDICATE_ASSESSMENTROLE, AR_FRONTMATTER)});
    return true;
}

bool TitlePageDataController::addAssessment(const String& assessmentId, const String& titlePageId)
{
    const GraphPtr main = rdf_->getGraph();
    const GraphPtr temp = rdf_->getTempGraph();
    // Both graphs are needed, and this is tested before anything is removed, so a failed call
    // keeps the previous assessment.
    if (!main || !temp)
        return false;
    // This must come before the additions: it clears assessment subjects in general, so run later
    // it would also take the new assessment's settings. Title-page subjects without ":assessment."
    // are left alone, and their settings can still be read below.
    removePreviousAssessment();

    const NodePtr assessment = Helper::makeNode(Helper::getTallixUrn(assessmentId), Types::Uri);
    const Helper::Triples type{
        Helper::makeTriple(assessment, RDF_PREDICATE_TYPE, Helper::makeNode(RDF_TYPE_ASSESSMENT, Types::Uri))};
    temp->Add(type);
    main->Add(type);

    Helper::Triples settings;
    // An empty value is left out unless evenWhenEmpty is set. For a page with neither topic nor
    // feedback, the assessment gets no topic triple, but does get the feedback FB_AFTERASSESSMENT.
    const auto copy = [&](const String& predicate, const String& value, bool evenWhenEmpty) {
        if (evenWhenEmpty || value.length() > 0)
            settings.push_back(Helper::makeLiteralTriple(assessment, predicate, value));
    };
    // The title page's settings as the main graph holds them.
    const bool fromKeepACopy = false;
    copy(RDF_PREDICATE_ASSESSMENTTYPE, getAssessmentType(titlePageId, String(), fromKeepACopy), false);
    copy(RDF_PREDICATE_ASSESSMENTTITLE, getAssessmentTitle(titlePageId, String(), fromKeepACopy), false);
    // Written in every case, which replaceAssessment relies on: it finds the assessments to copy
    // by their feedback triples. The two display settings likewise fall back to their "never"
    // values.
    copy(RDF_PREDICATE_ASSESSMENTFEEDBACK, getAssessmentFeedback(titlePageId, FB_AFTERASSESSMENT, fromKeepACopy), true);
    copy(RDF_PREDICATE_ASSESSMENTDISPLAYCORRECT, getAssessmentDisplayCorrect(titlePageId, DC_NEVER, fromKeepACopy), true);
    copy(RDF_PREDICATE_ASSESSMENTDISPLAYAVERAGE, getAssessmentDisplayAverage(titlePageId, CAFB_NEVER, fromKeepACopy), true);
    copy(RDF_PREDICATE_ASSESSMENTSUBJECT, getAssessmentSubject(titlePageId, String(), fromKeepACopy), false);
    copy(RDF_PREDICATE_ASSESSMENTTOPIC, getAssessmentTopic(titlePageId, String(), fromKeepACopy), false);
    // The role is not copied from the page: the page is front matter, while the new subject is the
    // assessment itself.
    copy(RDF_PREDICATE_ASSESSMENTROLE, AR_ASSESSMENT, true);
    temp->Add(settings);
    main->Add(settings);
    return true;
}

// Goes through the patterns in both graphs and removes the matching triples whose subject is an
// assessment. No id is asked for, so it is not limited to one assessment.
void TitlePageDataController::removePreviousAssessment()
{
    struct Pattern {
        const String* predicate;
        const String* object;
    };
    // The role is matched together with its value, so that other roles are not taken. The
    // remaining patterns name no object, because a setting has to go whatever its value is.
    const Pattern patterns[] = {{&RDF_PREDICATE_ASSESSMENTROLE, &AR_ASSESSMENT},
                                {&RDF_PREDICATE_ASSESSMENTTOPIC, nullptr},
                                {&RDF_PREDICATE_ASSESSMENTSUBJECT, nullptr},
                                {&RDF_PREDICATE_ASSESSMENTDISPLAYAVERAGE, nullptr},
                                {&RDF_PREDICATE_ASSESSMENTDISPLAYCORRECT, nullptr},
                                {&RDF_PREDICATE_ASSESSMENTFEEDBACK, nullptr},
                                {&RDF_PREDICATE_ASSESSMENTTITLE, nullptr},
                                {&RDF_PREDICATE_ASSESSMENTTYPE, nullptr},
                                {&RDF_PREDICATE_TYPE, nullptr}};
    for (const Pattern& pattern : patterns) {
        for (const GraphPtr& graph : {rdf_->getGraph(), rdf_->getTempGraph()}) {
            // Either graph may be absent; the other one is still cleared.
            if (!graph)
                continue;
            Triples found;
            // The search names no subject, so title pages, which use the same predicates, are
            // found as well.
            graph->FindTriples(found, nullptr, Types::Uri, *pattern.predicate,
                               pattern.object ? static_cast<const unsigned short*>(*pattern.object) : nullptr,
                               Types::Literal);
            // Without this filter the Remove below would also delete the title pages' own
            // settings, which addAssessment reads next.
            getOnlyAssessmentTriples(found);
            graph->Remove(found);
        }
    }
}

// Shortens the list in place and keeps the order of what remains; the graph itself is not changed
// here.
void TitlePageDataController::getOnlyAssessmentTriples(Triples& triples)
{
    triples.erase(std::remove_if(triples.begin(), triples.end(),
                                 [](const TriplePtr& triple) { return !IsAssessmentSubject(triple); }),
                  triples.end());
}

// Copies each assessment found in the keep-a-copy graph to a new subject in the main graph;
// nothing is removed from either graph. The two lists are appended to in step, so if both start
// equally long, an old id and its new id share an index.
void TitlePageDataController::replaceAssessment(Tallix::StringList& oldIds, Tallix::StringList& newIds)
{
    const GraphPtr kept = rdf_->getKeepACopyGraph();
    const GraphPtr main = rdf_->getGraph();
    // Ids of copies that could not be made would name nothing.
    if (!kept || !main)
        return;
    Triples withFeedback;
    // The feedback triples serve as the list of assessments, so a subject without a feedback
    // literal is not copied.
    kept->FindTriples(withFeedback, nullptr, Types::Uri, RDF_PREDICATE_ASSESSMENTFEEDBACK, nullptr, Types::Literal);

    const String assessmentPrefix = TALLIX_URN + Text(u"assessment");
    std::set<String> copied;
    Helper::Triples collected;
    for (const TriplePtr& feedback : withFeedback) {
        const String oldSubject = feedback->SubjectNode ? feedback->SubjectNode->Value : String();
        const int dot = oldSubject.lastIndexOf(u'.');
        // What stands before the last dot must be exactly the prefix. TALLIX_URN + "assessment.12"
        // passes; TALLIX_URN + "assessment.1.2" does not, as "assessment.1" is left, and neither
        // does a title page with another prefix.
        if (dot < 0 || String(oldSubject.tempSubString(0, dot)) != assessmentPrefix)
            continue;
        // An assessment with two feedback values is copied once.
        if (!copied.insert(oldSubject).second)
            continue;
        // A fresh id keeps the copy apart from assessments that the main graph already holds.
        const String newSubject = TALLIX_URN + Tallix::NewId(U16(u"assessment."));
        const NodePtr subject = Helper::makeNode(newSubject, Types::Uri);
        // The empty predicate asks for the subject's triples whatever their predicate, so the copy
        // is not limited to the settings known here. Only the subject changes; predicates and
        // objects keep their values.
        for (const TriplePtr& triple : Helper::findTriples(kept, feedback->SubjectNode, String())) {
            if (triple->PredicateNode && triple->ObjectNode)
                collected.push_back(Helper::makeTriple(subject, triple->PredicateNode->Value,
                                                       CopyOf(triple->ObjectNode)));
        }
        // The ids are handed back without the TALLIX_URN prefix: TALLIX_URN + "assessment.12" is
        // listed as "assessment.12".
        oldIds.Add(String(oldSubject.tempSubString(TALLIX_URN.length())));
        newIds.Add(String(newSubject.tempSubString(TALLIX_URN.length())));
    }
    // Added in one go after the loop, so the main graph is untouched while the copies are being
    // gathered, and not called at all when there is nothing to add.
    if (!collected.empty())
        main->Add(collected);
}
