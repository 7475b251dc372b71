#include "QuestionDataController.h"

#include "AssessmentVocabulary.h"
#include "DataControllerHelper.h"
#include "GradebookXml.h"
#include "namespaces.h"
#include "tags.h"
#include "xpath.h"

using Tallix::StringBuffer;
using Tallix::U16;
using xercesc::DOMElement;

typedef QuestionDataController::String String;
typedef QuestionDataController::NodePtr NodePtr;
typedef DataControllerHelper Helper;
typedef Helper::GraphPtr GraphPtr;
typedef Helper::Triples Triples;
typedef Tallix::RDF::Node::Types Types;

namespace {

String Text(const char16_t* text)
{
    return String(U16(text));
}

// The format value of a format word.
String FormatValue(const String& kind)
{
    if (kind == Text(u"choice") || kind == Text(u"yesorno") || kind == Text(u"trueorfalse"))
        return QF_CHOICE;
    if (kind == Text(u"numeric"))
        return QF_DECIMAL;
    return QF_EMPTY + kind;
}

// The label-style value of a label-style word.
String LabelStyleValue(const String& labelStyle)
{
    if (labelStyle == Text(u"true/false"))
        return CL_TRUEFALSE;
    if (labelStyle == Text(u"yes/no"))
        return CL_YESNO;
    return CL_EMPTY + labelStyle;
}

// Formats whose answers are numbers, texts or expressions carry no label style.
bool TakesLabelStyle(const String& kind)
{
    return kind != Text(u"numeric") && kind != Text(u"fraction") && kind != Text(u"short-answer") &&
           kind != Text(u"math");
}

bool IsMathGradingOption(const String& option)
{
    return option == Text(u"formal") || option == Text(u"exact") || option == Text(u"content");
}

String Without(String value, const String& prefix)
{
    value.findAndReplace(prefix, icu::UnicodeString());
    return value;
}

String First(const GraphPtr& graph, const NodePtr& subject, const String& predicate)
{
    String text;
    Helper::findFirstObjectText(graph, subject, predicate, text);
    return text;
}

bool HasValue(const GraphPtr& graph, const NodePtr& subject, const String& predicate, const String& value)
{
    for (const Helper::TriplePtr& triple : Helper::findTriples(graph, subject, predicate)) {
        if (triple->ObjectNode && triple->ObjectNode->Value == value)
            return true;
    }
    return false;
}

// The answer node of the page in that graph; null when none.
NodePtr AnswerNode(const GraphPtr& graph, const String& pageId)
{
    const Triples answers = Helper::findTriples(graph, Helper::makeResource(pageId), RDF_PREDICATE_QUESTIONANSWER);
    if (answers.empty() || !answers.front()->ObjectNode)
        return NULL_NodePtr;
    const NodePtr& found = answers.front()->ObjectNode;
    return Helper::makeNode(found->Value, found->Type);
}

// The text of a statement's subject after its last ":", when the subject is
// a choice object's resource ("annotation." and an id).
bool ChoiceObjectId(const Helper::TriplePtr& triple, String& id)
{
    if (!triple->SubjectNode)
        return false;
    const String& subject = triple->SubjectNode->Value;
    const int dot = subject.lastIndexOf(u'.');
    if (dot < 0 || String(subject.tempSubString(0, dot)) != FOLIOSET_URN + Text(u"annotation"))
        return false;
    id = String(subject.tempSubString(subject.lastIndexOf(u':') + 1));
    return true;
}

// The gradebook's question and choice elements and their presentations, by
// the assessment's xml:id and the page and choice resources.
const char16_t kQuestion[] = u"/tallix:gradebook/tallix:assessment[@xml:id = $xmlid]/tallix:questions/"
                             u"tallix:question[@tallix:resourceid = $q_resourceid]";
const char16_t kChoice[] = u"/tallix:gradebook/tallix:assessment[@xml:id = $xmlid]/tallix:questions/"
                           u"tallix:question[@tallix:resourceid = $q_resourceid]/"
                           u"tallix:choice[@tallix:resourceid = $c_resourceid]";
const char16_t kQuestionPresentation[] = u"/tallix:gradebook/tallix:assessment[@xml:id = $xmlid]/"
                                         u"tallix:presentations/tallix:presentation[@tallix:resourceid = $q_resourceid]";
const char16_t kChoicePresentation[] = u"/tallix:gradebook/tallix:assessment[@xml:id = $xmlid]/"
                                       u"tallix:presentations/tallix:presentation[@tallix:resourceid = $q_resourceid]/"
                                       u"tallix:presentation[@tallix:resourceid = $c_resourceid]";

Tallix::XPathVariables ChoiceVariables(const String& assessmentXmlId, const String& pageId, const String& choiceId)
{
    return Tallix::XPathVariables(U16(u"xmlid"), assessmentXmlId, U16(u"q_resourceid"), Helper::getUrn(pageId),
                                  U16(u"c_resourceid"), Helper::getUrn(choiceId));
}

} // namespace

QuestionDataController::QuestionDataController(const boost::shared_ptr<AssessmentXml>& xml,
                                               const boost::shared_ptr<AssessmentRdf>& rdf)
    : xml_(xml), rdf_(rdf)
{
}

AssessmentRdf::GraphPtr QuestionDataController::mainGraph() const
{
    return rdf_->getGraph();
}

// ---- The question page ------------------------------------------------------

bool QuestionDataController::addQuestion(const String& pageId, const String& points, const String& tags,
                                         const String& note, const String& kind, const String& mathGradingOption,
                                         const String& labelStyle, const bool& toTemp, const bool& toSerialize)
{
    const GraphPtr graph = Helper::getTargetGraph(*rdf_, toTemp, toSerialize);
    if (!graph)
        return false;
    const NodePtr page = Helper::makeResource(pageId);
    const NodePtr answer = Helper::makeNode(Tallix::NewId(U16(u"blank.")), Types::Blank);

    Triples triples;
    triples.push_back(Helper::makeTriple(page, RDF_PREDICATE_TYPE, Helper::makeNode(RDF_TYPE_PAGE, Types::Uri)));
    triples.push_back(Helper::makeTriple(page, RDF_PREDICATE_QUESTIONANSWER, answer));
    triples.push_back(Helper::makeLiteralTriple(answer, RDF_PREDICATE_QUESTIONPOINTS, points));
    Tallix::StringList tagList;
    Tallix::Tags::SplitBetweenTags(tags, tagList);
    for (int i = 0; i < tagList.Count; ++i)
        triples.push_back(Helper::makeLiteralTriple(page, RDF_PREDICATE_QUESTIONTAG, tagList[i]));
    triples.push_back(Helper::makeLiteralTriple(page, RDF_PREDICATE_QUESTIONNOTE, note));
    triples.push_back(Helper::makeLiteralTriple(page, RDF_PREDICATE_ASSESSMENTROLE, AR_QUESTION));
    triples.push_back(Helper::makeLiteralTriple(page, RDF_PREDICATE_QUESTIONFORMAT, FormatValue(kind)));
    if (kind == Text(u"math"))
        triples.push_back(
            Helper::makeLiteralTriple(page, RDF_PREDICATE_QUESTIONMATHGRADING, MGO_EMPTY + mathGradingOption));
    if (TakesLabelStyle(kind))
        triples.push_back(
            Helper::makeLiteralTriple(page, RDF_PREDICATE_QUESTIONCHOICELABELSTYLE, LabelStyleValue(labelStyle)));
    graph->Add(triples);
    return true;
}

bool QuestionDataController::updateQuestion(const String& pageId, const String& kind, const String& labelStyle)
{
    const GraphPtr graph = mainGraph();
    const NodePtr page = Helper::makeResource(pageId);
    return Helper::replaceLiteral(graph, page, RDF_PREDICATE_QUESTIONFORMAT, FormatValue(kind)) &&
           Helper::replaceLiteral(graph, page, RDF_PREDICATE_QUESTIONCHOICELABELSTYLE, LabelStyleValue(labelStyle));
}

bool QuestionDataController::updateQuestionFormat(const String& pageId, const String& format)
{
    return Helper::replaceLiteral(mainGraph(), Helper::makeResource(pageId), RDF_PREDICATE_QUESTIONFORMAT, format);
}

bool QuestionDataController::deleteQuestionOrTitle(const String& pageId)
{
    const GraphPtr graph = mainGraph();
    if (!graph)
        return false;
    const NodePtr page = Helper::makeResource(pageId);
    const Triples answers = Helper::findTriples(graph, page, RDF_PREDICATE_QUESTIONANSWER);
    for (const Helper::TriplePtr& answer : answers) {
        if (const NodePtr& node = answer->ObjectNode)
            Helper::removeTriples(graph, Helper::makeNode(node->Value, node->Type), String());
    }
    // The answer links go with the page's own statements.
    Helper::removeTriples(graph, page, String());
    return !answers.empty();
}

bool QuestionDataController::isQuestionPage(const String& pageId, const bool& fromKeepACopy)
{
    return HasValue(Helper::getQueryGraph(*rdf_, fromKeepACopy), Helper::makeResource(pageId), RDF_PREDICATE_ASSESSMENTROLE,
                    AR_QUESTION);
}

String QuestionDataController::getQuestionFormat(const String& pageId)
{
    const GraphPtr graph = mainGraph();
    const NodePtr page = Helper::makeResource(pageId);
    String format;
    if (!Helper::findFirstObjectText(graph, page, RDF_PREDICATE_QUESTIONFORMAT, format))
        return String();
    if (format == QF_CHOICE) {
        String labelStyle;
        if (!Helper::findFirstObjectText(graph, page, RDF_PREDICATE_QUESTIONCHOICELABELSTYLE, labelStyle))
            return String();
        if (labelStyle == CL_TRUEFALSE)
            return Text(u"true-false");
        if (labelStyle == CL_YESNO)
            return Text(u"yes-no");
        return Text(u"choice");
    }
    if (format == QF_SELECTION)
        return Text(u"selection");
    if (format == QF_FRACTION)
        return Text(u"fraction");
    if (format == QF_DECIMAL)
        return Text(u"decimal");
    if (format == QF_TEXT)
        return Text(u"short-answer");
    if (format == QF_MATH)
        return Text(u"math");
    return Text(u"unsupported");
}

bool QuestionDataController::isNumericQuestion(const String& pageId)
{
    const String format = getQuestionFormat(pageId);
    return format == Text(u"decimal") || format == Text(u"fraction");
}

bool QuestionDataController::isShortAnswerQuestion(const String& pageId)
{
    return getQuestionFormat(pageId) == Text(u"short-answer");
}

bool QuestionDataController::isMathQuestion(const String& pageId)
{
    return getQuestionFormat(pageId) == Text(u"math");
}

String QuestionDataController::configuration(const String& pageId, bool fromKeepACopy, const char16_t* knownEdition)
{
    String value;
    if (!Helper::findFirstObjectText(Helper::getQueryGraph(*rdf_, fromKeepACopy), Helper::makeResource(pageId),
                                     RDF_PREDICATE_QUESTIONCONFIGURATION, value))
        return String();
    if (value == QCONFIG_KIVO)
        return Text(knownEdition);
    if (value == QCONFIG_EMPTY)
        return String();
    return Text(u"unsupported");
}

String QuestionDataController::getKivoConfiguration(const String& pageId, const bool& fromKeepACopy)
{
    return configuration(pageId, fromKeepACopy, u"ResponseKivo");
}

String QuestionDataController::getMervoConfiguration(const String& pageId, const bool& fromKeepACopy)
{
    return configuration(pageId, fromKeepACopy, u"MervoEdition");
}

bool QuestionDataController::writeKivoConfiguration(const String& pageId, const bool& isKivo,
                                                    const String& configurationName, const bool& toTemp,
                                                    const bool& toSerialize)
{
    const GraphPtr graph = Helper::getTargetGraph(*rdf_, toTemp, toSerialize);
    if (!graph)
        return false;
    graph->Add(Triples{Helper::makeLiteralTriple(Helper::makeResource(pageId), RDF_PREDICATE_QUESTIONCONFIGURATION,
                                                 isKivo ? QCONFIG_KIVO : QCONFIG_EMPTY + configurationName)});
    return true;
}

bool QuestionDataController::writeMervoConfiguration(const String& pageId, const bool& isMervo,
                                                     const String& configurationName, const bool& toTemp,
                                                     const bool& toSerialize)
{
    return writeKivoConfiguration(pageId, isMervo, configurationName, toTemp, toSerialize);
}

Tallix::StringList QuestionDataController::getTag(const String& pageId)
{
    Tallix::StringList tags;
    for (const Helper::TriplePtr& triple : Helper::findTriples(mainGraph(), Helper::makeResource(pageId), RDF_PREDICATE_QUESTIONTAG))
        tags.Add(triple->ObjectNode ? triple->ObjectNode->Value : String());
    return tags;
}

bool QuestionDataController::updateTag(const String& pageId, const String& tags)
{
    const GraphPtr graph = mainGraph();
    if (!graph)
        return false;
    const NodePtr page = Helper::makeResource(pageId);
    const int removed = Helper::removeTriples(graph, page, RDF_PREDICATE_QUESTIONTAG);
    Tallix::StringList tagList;
    Tallix::Tags::SplitBetweenTags(tags, tagList);
    Triples triples;
    for (int i = 0; i < tagList.Count; ++i)
        triples.push_back(Helper::makeLiteralTriple(page, RDF_PREDICATE_QUESTIONTAG, tagList[i]));
    const int added = graph->Add(triples);
    return removed > 0 || added > 0;
}

String QuestionDataController::getNote(const String& pageId)
{
    String note;
    for (const Helper::TriplePtr& triple : Helper::findTriples(mainGraph(), Helper::makeResource(pageId), RDF_PREDICATE_QUESTIONNOTE)) {
        if (triple->ObjectNode)
            note = note + triple->ObjectNode->Value;
    }
    return note;
}

String QuestionDataController::getExplanation(const String& pageId)
{
    return First(mainGraph(), Helper::makeResource(pageId), RDF_PREDICATE_QUESTIONNOTE);
}

bool QuestionDataController::updateNote(const String& pageId, const String& note)
{
    return Helper::replaceLiteral(mainGraph(), Helper::makeResource(pageId), RDF_PREDICATE_QUESTIONNOTE, note);
}

String QuestionDataController::getLabelStyle(const String& pageId)
{
    return Without(First(mainGraph(), Helper::makeResource(pageId), RDF_PREDICATE_QUESTIONCHOICELABELSTYLE), CL_EMPTY);
}

String QuestionDataController::getMathGradingOption(const String& pageId)
{
    return Without(First(mainGraph(), Helper::makeResource(pageId), RDF_PREDICATE_QUESTIONMATHGRADING), MGO_EMPTY);
}

bool QuestionDataController::updateMathGradingOption(const String& pageId, const String& option)
{
    if (!IsMathGradingOption(option))
        return false;
    return Helper::replaceLiteral(mainGraph(), Helper::makeResource(pageId), RDF_PREDICATE_QUESTIONMATHGRADING,
                                  MGO_EMPTY + option);
}

String QuestionDataController::getQuestionGuid(const String& pageId)
{
    const Tallix::XPathVariables variables(U16(u"resourceid"), Helper::getUrn(pageId));
    const Tallix::XPathExpression found(
        xml_->getAssessmentElement(),
        U16(u"/tallix:assessment/tallix:questions/tallix:question[@tallix:resource=$resourceid]"), variables,
        Tallix::Namespaces::Defaults);
    return GradebookXml::GetAttribute(found, u"xml:id");
}

// ---- The answer node --------------------------------------------------------

NodePtr QuestionDataController::GetBlankNode(const String& pageId, const bool& toTemp, const bool& toSerialize)
{
    return AnswerNode(Helper::getTargetGraph(*rdf_, toTemp, toSerialize), pageId);
}

bool QuestionDataController::addAnswer(const String& pageId, const unsigned short* localName, const String& value,
                                       const bool& toTemp, const bool& toSerialize)
{
    const GraphPtr graph = Helper::getTargetGraph(*rdf_, toTemp, toSerialize);
    const NodePtr answer = AnswerNode(graph, pageId);
    if (!answer)
        return false;
    const String predicate = String(Tallix::Namespaces::Uri::Tallix) + String(localName);
    graph->Add(Triples{Helper::makeLiteralTriple(answer, predicate, value)});
    return true;
}

bool QuestionDataController::addTextAnswer(const String& pageId, const String& exactMatches, const bool& toTemp,
                                           const bool& toSerialize)
{
    return addAnswer(pageId, U16(u"exactmatches"), exactMatches, toTemp, toSerialize);
}

bool QuestionDataController::addMathAnswer(const String& pageId, const String& equation, const bool& toTemp,
                                           const bool& toSerialize)
{
    return addAnswer(pageId, U16(u"equation"), equation, toTemp, toSerialize);
}

bool QuestionDataController::addChoiceAnswer(const String& pageId, const String& choiceValue, const bool& toTemp,
                                             const bool& toSerialize)
{
    return addAnswer(pageId, U16(u"choicevalue"), choiceValue, toTemp, toSerialize);
}

bool QuestionDataController::addNumericOrFractionAnswer(const String& pageId, const String& minimum,
                                                        const String& maximum, const bool& toTemp,
                                                        const bool& toSerialize)
{
    const bool addedMinimum = addAnswer(pageId, U16(u"minimumvalue"), minimum, toTemp, toSerialize);
    const bool addedMaximum = addAnswer(pageId, U16(u"maximumvalue"), maximum, toTemp, toSerialize);
    return addedMinimum && addedMaximum;
}

bool QuestionDataController::replaceAnswerValues(const String& pageId, const String& predicate, const String& value,
                                                 bool& wasEmpty)
{
    const GraphPtr graph = mainGraph();
    const NodePtr answer = AnswerNode(graph, pageId);
    if (!answer)
        return false;
    const Triples old = Helper::findTriples(graph, answer, predicate);
    if (!old.empty() && old.front()->ObjectNode && old.front()->ObjectNode->Value.length() == 0)
        wasEmpty = true;
    graph->Remove(old);
    graph->Add(Triples{Helper::makeLiteralTriple(answer, predicate, value)});
    return true;
}

bool QuestionDataController::updateChoiceAnswer(const String& pageId, const String& choiceValue, const bool& clear,
                                                bool& wasEmpty)
{
    return replaceAnswerValues(pageId, RDF_PREDICATE_QUESTIONCHOICEVALUE, clear ? String() : choiceValue, wasEmpty);
}

bool QuestionDataController::updateTextAnswer(const String& pageId, const String& exactMatches, bool& wasEmpty)
{
    return replaceAnswerValues(pageId, RDF_PREDICATE_QUESTIONEXACTMATCHES, exactMatches, wasEmpty);
}

bool QuestionDataController::updateMathAnswer(const String& pageId, const String& equation, bool& wasEmpty)
{
    return replaceAnswerValues(pageId, RDF_PREDICATE_QUESTIONEQUATION, equation, wasEmpty);
}

bool QuestionDataController::updateNumericOrFractionAnswer(const String& pageId, const String& minimum,
                                                           const String& maximum, bool& wasEmpty)
{
    const GraphPtr graph = mainGraph();
    const NodePtr answer = AnswerNode(graph, pageId);
    if (!answer)
        return false;
    const Triples oldMaxima = Helper::findTriples(graph, answer, RDF_PREDICATE_QUESTIONMAXVALUE);
    const Triples oldMinima = Helper::findTriples(graph, answer, RDF_PREDICATE_QUESTIONMINVALUE);
    if (!oldMaxima.empty() && oldMaxima.front()->ObjectNode && oldMaxima.front()->ObjectNode->Value.length() == 0)
        wasEmpty = true;
    graph->Remove(oldMaxima);
    graph->Remove(oldMinima);
    graph->Add(Triples{Helper::makeLiteralTriple(answer, RDF_PREDICATE_QUESTIONMAXVALUE, maximum),
                       Helper::makeLiteralTriple(answer, RDF_PREDICATE_QUESTIONMINVALUE, minimum)});
    return true;
}

bool QuestionDataController::deleteAnswer(const String& pageId)
{
    const GraphPtr graph = mainGraph();
    const NodePtr answer = AnswerNode(graph, pageId);
    if (!answer)
        return false;
    Helper::removeTriples(graph, answer, String());
    // The page's type, role, format, tags, note and answer link go too.
    Helper::removeTriples(graph, Helper::makeResource(pageId), String());
    return true;
}

String QuestionDataController::getAnswerValue(const String& pageId, const String& defaultValue)
{
    const GraphPtr graph = mainGraph();
    if (!graph)
        return String();
    const String format = getQuestionFormat(pageId);
    const NodePtr answer = AnswerNode(graph, pageId);
    if (!answer)
        return defaultValue;
    String value;
    if (format == Text(u"decimal") || format == Text(u"fraction")) {
        if (Helper::findFirstObjectText(graph, answer, RDF_PREDICATE_QUESTIONMINVALUE, value) ||
            Helper::findFirstObjectText(graph, answer, RDF_PREDICATE_QUESTIONMAXVALUE, value))
            return value;
        return defaultValue;
    }
    const String& predicate = format == Text(u"short-answer") ? RDF_PREDICATE_QUESTIONEXACTMATCHES
                              : format == Text(u"math")       ? RDF_PREDICATE_QUESTIONEQUATION
                                                              : RDF_PREDICATE_QUESTIONCHOICEVALUE;
    return Helper::findFirstObjectText(graph, answer, predicate, value) ? value : defaultValue;
}

bool QuestionDataController::isOpinionQuestion(const String& pageId)
{
    return getAnswerValue(pageId, String()).length() == 0;
}

String QuestionDataController::getPoints(const String& pageId, const String& defaultPoints)
{
    const GraphPtr graph = mainGraph();
    const NodePtr answer = AnswerNode(graph, pageId);
    if (!answer)
        return defaultPoints.length() > 0 ? defaultPoints : Text(u"1");
    String points;
    return Helper::findFirstObjectText(graph, answer, RDF_PREDICATE_QUESTIONPOINTS, points) ? points : defaultPoints;
}

bool QuestionDataController::updatePoints(const String& pageId, const String& points)
{
    const GraphPtr graph = mainGraph();
    const NodePtr answer = AnswerNode(graph, pageId);
    return answer && Helper::replaceLiteral(graph, answer, RDF_PREDICATE_QUESTIONPOINTS, points);
}

// ---- Choice objects ---------------------------------------------------------

bool QuestionDataController::addChoiceValue(const String& choiceId, const String& roleFragment, const String& value,
                                            const bool& toTemp, const bool& toSerialize)
{
    const GraphPtr graph = Helper::getTargetGraph(*rdf_, toTemp, toSerialize);
    if (!graph)
        return false;
    const NodePtr choice = Helper::makeResource(choiceId);
    Triples triples{
        Helper::makeTriple(choice, RDF_PREDICATE_TYPE, Helper::makeNode(RDF_TYPE_ANNOTATION, Types::Uri)),
        Helper::makeLiteralTriple(choice, RDF_PREDICATE_ASSESSMENTROLE, RDF_PREDICATE_ASSESSMENTROLE + roleFragment)};
    if (value.length() > 0)
        triples.push_back(Helper::makeLiteralTriple(choice, RDF_PREDICATE_QUESTIONCHOICEVALUE, value));
    graph->Add(triples);
    return true;
}

bool QuestionDataController::updateChoiceValue(const String& choiceId, const String& value)
{
    const GraphPtr graph = mainGraph();
    const NodePtr choice = Helper::makeResource(choiceId);
    const Triples old = Helper::findTriples(graph, choice, RDF_PREDICATE_QUESTIONCHOICEVALUE);
    if (old.empty())
        return false;
    graph->Remove(old);
    graph->Add(Triples{Helper::makeLiteralTriple(choice, RDF_PREDICATE_QUESTIONCHOICEVALUE, value)});
    return true;
}

bool QuestionDataController::deleteChoice(const String& choiceId)
{
    const GraphPtr graph = mainGraph();
    if (!graph)
        return false;
    Helper::removeTriples(graph, Helper::makeResource(choiceId), String());
    return true;
}

String QuestionDataController::getChoiceValue(String choiceId, bool* notFound, const bool& fromKeepACopy)
{
    if (notFound)
        *notFound = true;
    String value;
    if (!Helper::findFirstObjectText(Helper::getQueryGraph(*rdf_, fromKeepACopy), Helper::makeResource(choiceId),
                                     RDF_PREDICATE_QUESTIONCHOICEVALUE, value))
        return String();
    if (notFound)
        *notFound = false;
    return value;
}

Tallix::StringList QuestionDataController::fromChoiceValueToAnnotationList(const unsigned short* value,
                                                                           const bool& isObjectGuid)
{
    Tallix::StringList ids;
    if (isObjectGuid) {
        if (!Tallix::IsEmptyString(value))
            ids.Add(value);
        return ids;
    }
    const GraphPtr graph = mainGraph();
    if (!graph)
        return ids;
    Tallix::StringList parts;
    Helper::splitString(value, parts, U16(u" "));
    for (int i = 0; i < parts.Count; ++i) {
        Triples carriers;
        graph->FindTriples(carriers, nullptr, Types::Uri, RDF_PREDICATE_QUESTIONCHOICEVALUE, parts[i],
                           Types::Literal);
        for (const Helper::TriplePtr& carrier : carriers) {
            String id;
            if (ChoiceObjectId(carrier, id))
                ids.Add(id);
        }
    }
    return ids;
}

// ---- The gradebook's choices and presentations -----------------------------

void QuestionDataController::addAnnotationXml(const String& assessmentXmlId, const String& pageId,
                                              const String& choiceId, const Tallix::ByteBuffer& content)
{
    const Tallix::XmlDocumentPtr gradebook = xml_->getMultiAssessmentXmlDocument();
    if (!gradebook)
        return;
    const Tallix::XPathVariables variables = ChoiceVariables(assessmentXmlId, pageId, choiceId);
    DOMElement* question = GradebookXml::FirstMatch(gradebook, kQuestion, variables);
    if (!question || GradebookXml::FirstMatch(gradebook, kChoice, variables))
        return;
    DOMElement* presentation = GradebookXml::FirstMatch(gradebook, kQuestionPresentation, variables);
    if (!presentation || GradebookXml::FirstMatch(gradebook, kChoicePresentation, variables))
        return;

    const String choiceUrn = Helper::getUrn(choiceId);
    DOMElement* choice = GradebookXml::AppendElement(question, u"tallix:choice");
    GradebookXml::SetAttribute(choice, u"tallix:resourceid", choiceUrn);
    GradebookXml::SetAttribute(choice, u"xml:id", Tallix::NewId(U16(u"choice.")));

    DOMElement* choicePresentation = GradebookXml::AppendElement(presentation, u"tallix:presentation");
    GradebookXml::SetAttribute(choicePresentation, u"tallix:resourceid", choiceUrn);
    Tallix::XmlSchema::SetCDATA(GradebookXml::AppendElement(choicePresentation, u"tallix:content"),
                                static_cast<const unsigned char*>(content), content.Length);
}

void QuestionDataController::deleteAnnotationXml(const String& assessmentXmlId, const String& pageId,
                                                 const String& choiceId)
{
    const Tallix::XmlDocumentPtr gradebook = xml_->getMultiAssessmentXmlDocument();
    if (!gradebook)
        return;
    const Tallix::XPathVariables variables = ChoiceVariables(assessmentXmlId, pageId, choiceId);
    DOMElement* choice = GradebookXml::FirstMatch(gradebook, kChoice, variables);
    if (!choice)
        return;
    Tallix::XmlSchema::RemoveChild(choice);
    // Looked up afresh: the removal changed the tree.
    if (DOMElement* presentation = GradebookXml::FirstMatch(gradebook, kChoicePresentation, variables))
        Tallix::XmlSchema::RemoveChild(presentation);
}
