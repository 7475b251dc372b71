// Results from the gradebook: the students of the submissions, their answers
// to each question, and the questions' formats and correct answers as the
// response graph holds them.
#include "TallixUtils.h"

#include <algorithm>
#include <vector>

#include <unicode/fmtable.h>

#include "AssessmentVocabulary.h"
#include "DataControllerHelper.h"
#include "QuestionAttributes.h"
#include "StudentRecord.h"
#include "TallixUtilsText.h"
#include "format.h"
#include "namespaces.h"
#include "tags.h"
#include "xmlhelpers.h"
#include "xmllists.h"
#include "xpath.h"

using Tallix::StringBuffer;
using Tallix::U16;
using TallixText::Attribute;

namespace {

typedef Tallix::XmlNodeHelpers Xml;
typedef DataControllerHelper Helper;
typedef Tallix::RDF::Node::Types Types;

StringBuffer Text(const char16_t* text)
{
    return StringBuffer(U16(text));
}

// The objects of (subject, predicate), in the graph's order; none for an
// empty subject, which would match every subject.
Helper::Triples Objects(const boost::shared_ptr<Tallix::RDF::Graph>& graph, const Helper::NodePtr& subject,
                        const StringBuffer& predicate)
{
    return Helper::findTriples(graph, subject, predicate);
}

// GetQuestionAttribute and the value lookups share this. BestByPoints tests the result instead of
// the text, because an answer without a value must stay distinguishable from one whose value is
// empty.
bool FirstObject(const boost::shared_ptr<Tallix::RDF::Graph>& graph, const Helper::NodePtr& subject,
                 const StringBuffer& predicate, StringBuffer& text)
{
    return Helper::findFirstObjectText(graph, subject, predicate, text);
}

Helper::NodePtr Resource(const StringBuffer& uri)
{
    return Helper::makeNode(uri, Types::Uri);
}

// Collects the question's answer nodes, found through its resource id, in the order of the
// triples. Each node is rebuilt with both the value and the type of the object it came from, since
// it becomes the subject of the next lookup. Triples without an object are left out, so callers
// need no null test.
std::vector<Helper::NodePtr> Answers(xercesc::DOMElement* question, const boost::shared_ptr<Tallix::RDF::Graph>& graph)
{
    std::vector<Helper::NodePtr> answers;
    for (const Helper::TriplePtr& triple :
         Objects(graph, Resource(Attribute(question, u"tallix:resourceid")), RDF_PREDICATE_QUESTIONANSWER))
        if (triple && triple->ObjectNode)
            answers.push_back(Helper::makeNode(triple->ObjectNode->Value, triple->ObjectNode->Type));
    return answers;
}

// The value of the answer with the highest points; with needBoth, answers
// without a value do not raise the best points either.
StringBuffer BestByPoints(xercesc::DOMElement* question, const boost::shared_ptr<Tallix::RDF::Graph>& graph,
                          const StringBuffer& valuePredicate, bool needBoth)
{
    // Starting below zero lets an answer worth 0 points win when nothing scores higher. The
    // comparison further down is strict, so the first of several equal answers stays: points 0, 1,
    // 1 give the value of the second answer.
    double best = -1.0;
    StringBuffer result;
    for (const Helper::NodePtr& answer : Answers(question, graph)) {
        StringBuffer points, value;
        const bool hasPoints = FirstObject(graph, answer, RDF_PREDICATE_QUESTIONPOINTS, points);
        const bool hasValue = FirstObject(graph, answer, valuePredicate, value);
        // An answer without points never counts. Take A with 1 point and value "a", B with 2
        // points and no value, and C with 1.5 points and value "c". With needBoth, B is skipped
        // and C's "c" wins. Without it, B raises best to 2, C no longer passes, and the result
        // stays "a".
        if (!hasPoints || (needBoth && !hasValue))
            continue;
        const double number = Tallix::ParseDouble(points);
        if (number > best) {
            best = number;
            if (hasValue)
                result = value;
        }
    }
    return result;
}

// Points play no part here: each answer that has a value replaces the one before, so the last in
// graph order is returned. The result is empty when no answer carries the predicate.
StringBuffer LastValue(xercesc::DOMElement* question, const boost::shared_ptr<Tallix::RDF::Graph>& graph,
                       const StringBuffer& valuePredicate)
{
    StringBuffer result;
    for (const Helper::NodePtr& answer : Answers(question, graph)) {
        StringBuffer value;
        if (FirstObject(graph, answer, valuePredicate, value))
            result = value;
    }
    return result;
}

// Replaces the prefix wherever it occurs in the text, not just at the start, and returns text
// without it unchanged. The text is taken by value, so the caller's string is not altered.
StringBuffer Without(StringBuffer text, const StringBuffer& prefix)
{
    if (prefix.length() > 0)
        text.findAndReplace(prefix, StringBuffer());
    return text;
}

StringBuffer FormatPrefix(const char16_t* kind)
{
    return StringBuffer(Tallix::Namespaces::Uri::Tallix) + Text(kind);
}

// The comparison is exact and case-sensitive, so the names must be spelled as GetQuestionAttribute
// leaves them after cutting the prefix.
bool Is(const CAtlStringA& format, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (format == name)
            return true;
    return false;
}

// Gives the full URI form that GetQuestionAttribute compares with the graph's format text. The
// local part is what remains in the attributes once the same prefix is removed, so the two forms
// have to change together.
StringBuffer QuestionFormat(const char16_t* local)
{
    return StringBuffer(Tallix::Namespaces::Uri::Tallix) + Text(u"questionformat#") + Text(local);
}

} // namespace

// Built from the namespace text alone, which is there before any unit starts.
const StringBuffer QF_ORDERING = QuestionFormat(u"ordering");
const StringBuffer QF_MATCHING = QuestionFormat(u"matching");
const StringBuffer QF_FRACTIONAL = QuestionFormat(u"fractional");
const StringBuffer QF_SHORTANSWER = QuestionFormat(u"short-answer");

// --- Students -------------------------------------------------------------------

bool FindStudent(CAtlArray<boost::shared_ptr<tagSTUDENT>>& students, const StringBuffer& id,
                 boost::shared_ptr<tagSTUDENT>& student)
{
    // The id is converted once, before the loop, and compared exactly. Null rows are passed over,
    // the first match wins, and on a miss the student argument keeps what it held.
    const CAtlString wanted = id.CreateCAtlString();
    for (size_t i = 0; i < students.GetCount(); ++i) {
        if (students[i] && students[i]->id == wanted) {
            student = students[i];
            return true;
        }
    }
    return false;
}

bool CTallixUtils::RetrieveStudentInfo(xercesc::DOMElement* submission,
                                       CAtlArray<boost::shared_ptr<tagSTUDENT>>& students)
{
    const StringBuffer id = Attribute(submission, u"tallix:studentid");
    // Tested before the search, so an absent submission neither adds a row nor touches an existing
    // one. Just the exact text "true" counts as absent.
    if (Attribute(submission, u"tallix:absent") == Text(u"true"))
        return false;
    boost::shared_ptr<tagSTUDENT> found;
    // A student already listed also yields true, but the row is not updated: name, number and flag
    // come from the first submission read that was not absent.
    if (FindStudent(students, id, found))
        return true;
    boost::shared_ptr<tagSTUDENT> row(new tagSTUDENT());
    const StringBuffer given = Attribute(submission, u"vCard:Given");
    const StringBuffer family = Attribute(submission, u"vCard:Family");
    // The number is taken only together with a name. When both name parts are empty, the row keeps
    // the name and number it was constructed with and is identified by its id alone.
    if (given.length() > 0 || family.length() > 0) {
        const icu::Formattable names[] = {icu::Formattable(given), icu::Formattable(family)};
        row->name = Tallix::MessageFormat(U16(u"{0} {1}"), names, 2).CreateCAtlString();
        row->number = Attribute(submission, u"tallix:number").CreateCAtlString();
    }
    const StringBuffer flags = Attribute(submission, u"tallix:assessmentflags");
    // Either of the two flag texts sets the same boolean, so the row does not record which one the
    // submission carried.
    row->flag = flags == Text(u"disconnectedflag") || flags == Text(u"teacherflag");
    row->id = id.CreateCAtlString();
    students.Add(row);
    return true;
}

void CTallixUtils::RetrieveStudentsInfo(xercesc::DOMElement* submissions,
                                        CAtlArray<boost::shared_ptr<tagSTUDENT>>& students)
{
    // Every child element is treated as a submission, whatever its name. A null parent gives no
    // rows. The result for each child is not needed, since absent students simply stay off the
    // list.
    for (xercesc::DOMElement* child = submissions ? Xml::FirstChildElement(submissions) : nullptr; child;
         child = Xml::NextElement(child))
        RetrieveStudentInfo(child, students);
}

// --- Questions ------------------------------------------------------------------

Tallix::StringBuffer RetrieveCorrectAnswerForSingleChoice(xercesc::DOMElement* question,
                                                          const boost::shared_ptr<Tallix::RDF::Graph>& graph)
{
    // Returns the choice's value as the graph stores it, not its position.
    // TranslateChoicevalueForSingleChoice makes the position from it.
    return BestByPoints(question, graph, RDF_PREDICATE_QUESTIONCHOICEVALUE, true);
}

Tallix::StringBuffer RetrieveCorrectAnswerForMultipleChoice(xercesc::DOMElement* question,
                                                            const boost::shared_ptr<Tallix::RDF::Graph>& graph)
{
    // The best answer's value is a single string that may name several choices separated by
    // blanks. TranslateChoicevalueForMultipleChoice splits it and looks up each part.
    return BestByPoints(question, graph, RDF_PREDICATE_QUESTIONCHOICEVALUE, false);
}

Tallix::StringBuffer FindCorrectDecimal(xercesc::DOMElement* question, const boost::shared_ptr<Tallix::RDF::Graph>& graph)
{
    // The minimum value of the best-scored answer stands for the correct number. No upper bound is
    // read, so an accepted range appears by its lower end.
    return BestByPoints(question, graph, RDF_PREDICATE_QUESTIONMINVALUE, false);
}

Tallix::StringBuffer FindCorrectShortAnswer(xercesc::DOMElement* question,
                                            const boost::shared_ptr<Tallix::RDF::Graph>& graph)
{
    return LastValue(question, graph, RDF_PREDICATE_QUESTIONEXACTMATCHES);
}

Tallix::StringBuffer FindCorrectMathAnswer(xercesc::DOMElement* question,
                                           const boost::shared_ptr<Tallix::RDF::Graph>& graph)
{
    return LastValue(question, graph, RDF_PREDICATE_QUESTIONEQUATION);
}

Tallix::StringBuffer TranslateChoicevalueForSingleChoice(xercesc::DOMElement* question,
                                                         const boost::shared_ptr<Tallix::RDF::Graph>& graph,
                                                         const Tallix::StringBuffer& value)
{
    // Positions start at 1 and count every child element, including those without a usable value,
    // so they follow the order of the choices in the question element.
    int position = 0;
    for (xercesc::DOMElement* choice = question ? Xml::FirstChildElement(question) : nullptr; choice;
         choice = Xml::NextElement(choice)) {
        ++position;
        const Helper::Triples values =
            Objects(graph, Resource(Attribute(choice, u"tallix:resourceid")), RDF_PREDICATE_QUESTIONCHOICEVALUE);
        // A choice matches only when it has exactly one value in the graph. For choices with the
        // values "a", "b" and "c", looking up "c" returns "3". A choice with two values is never
        // matched but still takes up its position.
        if (values.size() == 1 && values.front() && values.front()->ObjectNode &&
            values.front()->ObjectNode->Value == value)
            return Tallix::FormatInteger(position, Tallix::FormattingStyles::Default);
    }
    // Marks a value that belongs to no choice. GetStudentsResponses compares with this very text
    // to turn it into an empty answer, so the marker must be the same in both places.
    return Text(u"-1");
}

Tallix::StringBuffer TranslateChoicevalueForMultipleChoice(xercesc::DOMElement* question,
                                                           const boost::shared_ptr<Tallix::RDF::Graph>& graph,
                                                           const Tallix::StringBuffer& values,
                                                           bool keepAnswerOrder)
{
    // Holds one entry per choice, so that index j always means position j + 1. Leaving out a
    // choice without a value would shift the positions of all later ones.
    std::vector<StringBuffer> choiceValues;
    for (xercesc::DOMElement* choice = question ? Xml::FirstChildElement(question) : nullptr; choice;
         choice = Xml::NextElement(choice)) {
        StringBuffer value;
        const bool found = FirstObject(graph, Resource(Attribute(choice, u"tallix:resourceid")),
                                       RDF_PREDICATE_QUESTIONCHOICEVALUE, value);
        // The bogus state sets a choice without any value apart from one whose value is an empty
        // string, and the lookup below skips it.
        choiceValues.push_back(found ? value : StringBuffer());
        if (!found)
            choiceValues.back().setToBogus();
    }
    Tallix::StringList tokens;
    Tallix::Tokenize(values, tokens, U16(u" "));
    std::vector<StringBuffer> positions;
    for (int t = 0; t < tokens.Count; ++t) {
        const StringBuffer token(tokens[t]);
        if (token.length() == 0)
            continue;
        // The loop runs on after a match, so choices sharing a value are all listed, and a token
        // matching none is dropped. With the values "a", "b", "c", the answer "c a" gives
        // positions 3 and 1: "1 3" after sorting, "3 1" when the answer's order is kept.
        for (size_t j = 0; j < choiceValues.size(); ++j)
            if (!choiceValues[j].isBogus() && choiceValues[j] == token)
                positions.push_back(Tallix::FormatInteger(static_cast<int>(j + 1), Tallix::FormattingStyles::Default));
    }
    // A selection is a set, listed in code-unit order (10 comes before 2); in an
    // ordering or matching answer the order is the answer itself.
    if (!keepAnswerOrder)
        std::sort(positions.begin(), positions.end(),
                  [](const StringBuffer& a, const StringBuffer& b) { return a.compare(b) < 0; });
    StringBuffer joined;
    for (size_t i = 0; i < positions.size(); ++i) {
        if (i > 0)
            joined += Text(u" ");
        joined += positions[i];
    }
    return joined;
}

void GetQuestionAttribute(xercesc::DOMElement* question, xercesc::DOMElement* presentations,
                          const boost::shared_ptr<Tallix::RDF::Graph>& graph, CQuestionAttributes& attributes)
{
    const StringBuffer resource = Attribute(question, u"tallix:resourceid");
    const StringBuffer points = Attribute(question, u"tallix:points");
    CAtlString content;
    // The question's text is in the presentation with the same resource id. The id is bound as an
    // XPath variable, so quotes in it cannot change the expression. Without presentations or a
    // match, the content stays empty.
    if (presentations) {
        const Tallix::XPathVariables variables(U16(u"ID"), resource);
        const Tallix::XPathExpression found(presentations,
                                            U16(u"./tallix:presentation[@tallix:resourceid = $ID]/tallix:content"),
                                            variables, Tallix::Namespaces::Defaults);
        xercesc::DOMElement* element = found;
        if (element) {
            // The CDATA arrives as UTF-8 bytes with an explicit length and is converted to UTF-16
            // for the content field.
            const Tallix::ByteBuffer bytes = Xml::GetCDATA(element);
            content = Tallix::UTF8to16(static_cast<const unsigned char*>(bytes), 0, bytes.Length).CreateCAtlString();
        }
    }
    StringBuffer note, format, labelStyle;
    FirstObject(graph, Resource(resource), RDF_PREDICATE_QUESTIONNOTE, note);
    FirstObject(graph, Resource(resource), RDF_PREDICATE_QUESTIONFORMAT, format);
    FirstObject(graph, Resource(resource), RDF_PREDICATE_QUESTIONCHOICELABELSTYLE, labelStyle);

    StringBuffer correct;
    // The format is compared in its full URI form here; the short name is made further down. A
    // format outside these branches leaves the correct answer empty.
    if (format == QF_CHOICE) {
        const StringBuffer value = RetrieveCorrectAnswerForSingleChoice(question, graph);
        // An empty value means no scored answer was found. Translating it would yield the "-1"
        // marker when no choice matches, so it is skipped and the correct answer stays empty.
        if (value.length() > 0)
            correct = TranslateChoicevalueForSingleChoice(question, graph, value);
    } else if (format == QF_SELECTION || format == QF_ORDERING || format == QF_MATCHING) {
        const StringBuffer value = RetrieveCorrectAnswerForMultipleChoice(question, graph);
        if (value.length() > 0)
            correct = TranslateChoicevalueForMultipleChoice(question, graph, value, format != QF_SELECTION);
    } else if (format == QF_DECIMAL || format == QF_FRACTIONAL || format == QF_FRACTION) {
        correct = FindCorrectDecimal(question, graph);
    } else if (format == QF_SHORTANSWER) {
        correct = FindCorrectShortAnswer(question, graph);
    } else if (format == QF_MATH) {
        correct = FindCorrectMathAnswer(question, graph);
    }
    const StringBuffer formatPrefix = FormatPrefix(u"questionformat#");
    // Cutting the prefix turns a URI ending in "questionformat#ordering" into "ordering".
    // GetStudentsResponses tests these short names, so the attributes must have been filled here
    // before answers are read.
    attributes.format = TallixText::Utf8(Without(format, formatPrefix).CreateCAtlString());
    attributes.labelstyle = TallixText::Utf8(Without(labelStyle, FormatPrefix(u"choicelabelstyle#")).CreateCAtlString());
    attributes.correct = correct.CreateCAtlString();
    attributes.points = TallixText::Utf8(points.CreateCAtlString());
    attributes.content = content;
    attributes.explanation = note.CreateCAtlString();
}

void GetStudentsResponses(xercesc::DOMElement* submission, const CQuestionAttributes& attributes,
                          xercesc::DOMElement* question, const boost::shared_ptr<Tallix::RDF::Graph>& graph,
                          CAtlArray<boost::shared_ptr<tagSTUDENT>>& students, const Tallix::StringBuffer& student)
{
    boost::shared_ptr<tagSTUDENT> row;
    // Answers are added to existing rows only. The student list therefore has to be built first,
    // by RetrieveStudentInfo or RetrieveStudentsInfo, and a student without a row, such as an
    // absent one, is skipped.
    if (!FindStudent(students, student, row))
        return;
    // Both stay empty when there is no submission, no matching response or no text in it. The
    // function still goes on to the end, so an unanswered question gets its entries too.
    StringBuffer mark, answer;
    if (submission) {
        // Responses refer to the question by its xml:id, unlike the graph lookups, which go by the
        // resource id.
        const Tallix::XPathVariables variables(U16(u"ID"), Attribute(question, u"xml:id"));
        const Tallix::XPathExpression found(submission, U16(u"./tallix:response[@tallix:questionid = $ID]"),
                                            variables, Tallix::Namespaces::Defaults);
        xercesc::DOMElement* response = found;
        if (response) {
            mark = Attribute(response, u"tallix:correct");
            const unsigned short* text = Xml::GetTextContent(response, nullptr);
            if (text)
                answer = StringBuffer(text);
        }
    }
    const CAtlStringA& format = attributes.format;
    StringBuffer raw, display;
    if (format == "choice") {
        raw = TranslateChoicevalueForSingleChoice(question, graph, answer);
        if (raw == Text(u"-1"))
            raw = StringBuffer();
        // The raw answer keeps the position whatever the label style. Only the three styles below
        // produce a display text; with another style it stays empty. In the two-way styles
        // position 1 is the positive label and any other position the negative one.
        if (raw.length() > 0) {
            const int position = Tallix::ParseInteger(raw);
            const CAtlStringA& style = attributes.labelstyle;
            // Code 64 is the one before "A", so position 1 gives 65, "A", and position 3 gives
            // "C". The letters hold for positions 1 to 26.
            if (style == "upper-alpha")
                display = StringBuffer(icu::UnicodeString(static_cast<UChar>(64 + position)));
            else if (style == "true-false")
                display = Text(position == 1 ? u"True" : u"False");
            else if (style == "yes-no")
                display = Text(position == 1 ? u"Yes" : u"No");
        }
    } else if (Is(format, {"selection", "ordering", "matching"})) {
        raw = TranslateChoicevalueForMultipleChoice(question, graph, answer, format != "selection");
        ConvertNumericToAlpha(raw, display);
    } else if (Is(format, {"decimal", "fractional", "fraction", "short-answer", "math"})) {
        raw = answer;
        display = answer;
    }
    // Each of the three lists gains exactly one entry per call, empty or not. The same index
    // therefore means the same question in all of them, as long as the function is called once per
    // question, in the same order for every student.
    row->fullAnswers.Add(display.CreateCAtlString());
    row->rawAnswers.Add(raw.CreateCAtlString());
    row->furtherTexts.Add(mark.CreateCAtlString());
}
