// QuestionDataController: the assessment store's sub-controller for the
// question pages of an assessment. It writes and reads the triples of a
// question page (format, label style, tags, note, math grading option,
// device configuration), of its answer node (points and correct answer) and
// of its choice objects, and keeps the choice elements and presentations of
// the gradebook in step with the choices of a question.
//
// A page or choice id that holds a colon is already a resource URN; any
// other gets the document URN prefix. Writes with toTemp / toSerialize go to
// the serialize graph, else the temp graph, else the main graph; reads with
// fromKeepACopy come from the keep-a-copy graph. Values are compared as
// exact text. Nothing is kept between calls: every answer comes from the
// graphs as they are.
#pragma once

#include "AssessmentRdf.h"
#include "AssessmentXml.h"
#include "bytebuffer.h"
#include "rdf.h"
#include "stringbuffer.h"
#include "xmllists.h"

#include <boost/shared_ptr.hpp>

// Stands for a question without an answer node.
inline const boost::shared_ptr<Tallix::RDF::Node> NULL_NodePtr;

class QuestionDataController
{
public:
    typedef Tallix::StringBuffer String;
    typedef boost::shared_ptr<Tallix::RDF::Node> NodePtr;

    QuestionDataController(const boost::shared_ptr<AssessmentXml>& xml, const boost::shared_ptr<AssessmentRdf>& rdf);

    // ---- The question page ----
    // Writes the page's type, a new answer node with the points, its tags,
    // note, role, format and, by format, math grading option and label
    // style, in one addition; nothing already there is removed.
    bool addQuestion(const String& pageId, const String& points, const String& tags, const String& note,
                     const String& kind, const String& mathGradingOption, const String& labelStyle,
                     const bool& toTemp, const bool& toSerialize);
    // Replaces format and label style (the label style for every format).
    bool updateQuestion(const String& pageId, const String& kind, const String& labelStyle);
    // Replaces the format by a complete format value.
    bool updateQuestionFormat(const String& pageId, const String& format);
    // Removes the page's statements and those of its answer nodes; true
    // only when the page had an answer node.
    bool deleteQuestionOrTitle(const String& pageId);
    bool isQuestionPage(const String& pageId, const bool& fromKeepACopy);
    // "true-false", "yes-no", "choice", "selection", "fraction", "decimal",
    // "short-answer", "math", "unsupported", or empty.
    String getQuestionFormat(const String& pageId);
    bool isNumericQuestion(const String& pageId);
    bool isShortAnswerQuestion(const String& pageId);
    bool isMathQuestion(const String& pageId);
    // "ResponseKivo" for the one known device edition, empty for none,
    // "unsupported" for any other; the first configuration counts.
    String getKivoConfiguration(const String& pageId, const bool& fromKeepACopy);
    // The same stored value, reported as "MervoEdition".
    String getMervoConfiguration(const String& pageId, const bool& fromKeepACopy);
    // Adds a configuration (the known edition, or the named one); older
    // configurations stay.
    bool writeKivoConfiguration(const String& pageId, const bool& isKivo, const String& configurationName,
                                const bool& toTemp, const bool& toSerialize);
    bool writeMervoConfiguration(const String& pageId, const bool& isMervo, const String& configurationName,
                                 const bool& toTemp, const bool& toSerialize);
    Tallix::StringList getTag(const String& pageId);
    // True when a tag statement was removed or added.
    bool updateTag(const String& pageId, const String& tags);
    // Every note joined; getExplanation gives the first.
    String getNote(const String& pageId);
    String getExplanation(const String& pageId);
    bool updateNote(const String& pageId, const String& note);
    // Without the value prefix ("upper-alpha", "yes-no", ...).
    String getLabelStyle(const String& pageId);
    // "formal", "exact" or "content".
    String getMathGradingOption(const String& pageId);
    // Only "formal", "exact" and "content" are taken.
    bool updateMathGradingOption(const String& pageId, const String& option);
    // The xml:id of the page's question in the single-assessment document.
    String getQuestionGuid(const String& pageId);

    // ---- The answer node: points and correct answer ----
    // The page's answer node in the graph the flags choose; NULL_NodePtr when none.
    NodePtr GetBlankNode(const String& pageId, const bool& toTemp, const bool& toSerialize);
    // Adds (answer node, response namespace + localName, value); earlier
    // values stay. False without an answer node.
    bool addAnswer(const String& pageId, const unsigned short* localName, const String& value, const bool& toTemp,
                   const bool& toSerialize);
    bool addTextAnswer(const String& pageId, const String& exactMatches, const bool& toTemp, const bool& toSerialize);
    bool addMathAnswer(const String& pageId, const String& equation, const bool& toTemp, const bool& toSerialize);
    bool addChoiceAnswer(const String& pageId, const String& choiceValue, const bool& toTemp,
                         const bool& toSerialize);
    bool addNumericOrFractionAnswer(const String& pageId, const String& minimum, const String& maximum,
                                    const bool& toTemp, const bool& toSerialize);
    // The updates replace the value in the main graph. wasEmpty becomes
    // true when the first old value was empty and is left alone otherwise.
    bool updateChoiceAnswer(const String& pageId, const String& choiceValue, const bool& clear, bool& wasEmpty);
    bool updateTextAnswer(const String& pageId, const String& exactMatches, bool& wasEmpty);
    bool updateMathAnswer(const String& pageId, const String& equation, bool& wasEmpty);
    bool updateNumericOrFractionAnswer(const String& pageId, const String& minimum, const String& maximum,
                                       bool& wasEmpty);
    // Removes the answer node's statements and every statement of the page.
    bool deleteAnswer(const String& pageId);
    // The correct answer as the format keeps it: the minimum (else the
    // maximum) of numbers, the exact match, the equation or the choice value.
    String getAnswerValue(const String& pageId, const String& defaultValue);
    bool isOpinionQuestion(const String& pageId);
    // "1" when the page has no answer node and no default is given.
    String getPoints(const String& pageId, const String& defaultPoints);
    bool updatePoints(const String& pageId, const String& points);

    // ---- Choice objects ----
    // The object's type, its role (role predicate + roleFragment) and, when
    // not empty, its value.
    bool addChoiceValue(const String& choiceId, const String& roleFragment, const String& value, const bool& toTemp,
                        const bool& toSerialize);
    // False, adding nothing, when the choice has no value yet.
    bool updateChoiceValue(const String& choiceId, const String& value);
    bool deleteChoice(const String& choiceId);
    // *notFound tells whether the choice has no value.
    String getChoiceValue(String choiceId, bool* notFound, const bool& fromKeepACopy);
    // The ids ("annotation." and an id) of the choice objects that carry the
    // space-separated values, looked up in sorted order; the value itself
    // when it already is an object id.
    Tallix::StringList fromChoiceValueToAnnotationList(const unsigned short* value, const bool& isObjectGuid);

    // ---- The gradebook's choices and presentations ----
    // Adds the choice's element under the question and its presentation
    // (content as CDATA) under the question's presentation, only when both
    // parents exist and neither child does.
    void addAnnotationXml(const String& assessmentXmlId, const String& pageId, const String& choiceId,
                          const Tallix::ByteBuffer& content);
    // Removes the choice's element and then its presentation; nothing when
    // the choice has no element.
    void deleteAnnotationXml(const String& assessmentXmlId, const String& pageId, const String& choiceId);

private:
    AssessmentRdf::GraphPtr mainGraph() const;
    String configuration(const String& pageId, bool fromKeepACopy, const char16_t* knownEdition);
    bool replaceAnswerValues(const String& pageId, const String& predicate, const String& value, bool& wasEmpty);

    boost::shared_ptr<AssessmentXml> xml_;
    boost::shared_ptr<AssessmentRdf> rdf_;
};
