// QuestionDataController: the assessment store's sub-controller for the
// question pages of an assessment (format, answers, points, choices, tags,
// notes and the choice presentations of the gradebook), reached through the
// question facade.
//
// Its reading and writing of the question data is not in place yet: until
// then it answers every call as for a page without stored question data
// (empty texts, defaults, false) and changes nothing.
#pragma once

#include "AssessmentRdf.h"
#include "AssessmentXml.h"
#include "bytebuffer.h"
#include "stringbuffer.h"
#include "xmllists.h"

#include <boost/shared_ptr.hpp>

class QuestionDataController
{
public:
    typedef Tallix::StringBuffer String;

    QuestionDataController(const boost::shared_ptr<AssessmentXml>& xml, const boost::shared_ptr<AssessmentRdf>& rdf);

    String getQuestionFormat(const String& pageId);
    bool updateQuestionFormat(const String& pageId, const String& format);
    bool isNumericQuestion(const String& pageId);
    bool isShortAnswerQuestion(const String& pageId);
    bool isMathQuestion(const String& pageId);
    bool isOpinionQuestion(const String& pageId);
    // *notFound tells whether the choice has no value.
    String getChoiceValue(String choiceId, bool* notFound, const bool& fromKeepACopy);
    bool updateChoiceValue(const String& choiceId, const String& value);
    String getAnswerValue(const String& pageId, const String& defaultValue);
    String getPoints(const String& pageId, const String& defaultPoints);
    String getMathGradingOption(const String& pageId);
    String getMervoConfiguration(const String& pageId, const bool& fromKeepACopy);
    bool deleteAnswer(const String& pageId);
    bool deleteChoice(const String& choiceId);
    String getExplanation(const String& pageId);
    String getLabelStyle(const String& pageId);
    bool updatePoints(const String& pageId, const String& points);
    Tallix::StringList getTag(const String& pageId);
    bool addMathAnswer(const String& pageId, const String& equation, const bool& toTemp, const bool& toSerialize);
    bool addTextAnswer(const String& pageId, const String& exactMatches, const bool& toTemp, const bool& toSerialize);
    bool addNumericOrFractionAnswer(const String& pageId, const String& minimum, const String& maximum,
                                    const bool& toTemp, const bool& toSerialize);
    bool addChoiceAnswer(const String& pageId, const String& choiceValue, const bool& toTemp,
                         const bool& toSerialize);
    bool updateNumericOrFractionAnswer(const String& pageId, const String& minimum, const String& maximum,
                                       bool& wasEmpty);
    bool updateMathAnswer(const String& pageId, const String& equation, bool& wasEmpty);
    bool updateTextAnswer(const String& pageId, const String& exactMatches, bool& wasEmpty);
    bool updateChoiceAnswer(const String& pageId, const String& choiceValue, const bool& clear, bool& wasEmpty);
    bool updateTag(const String& pageId, const String& tags);
    bool updateMathGradingOption(const String& pageId, const String& option);
    String getNote(const String& pageId);
    bool updateNote(const String& pageId, const String& note);
    bool writeMervoConfiguration(const String& pageId, const bool& isMervo, const String& configurationName,
                                 const bool& toTemp, const bool& toSerialize);
    bool addChoiceValue(const String& choiceId, const String& role, const String& value, const bool& toTemp,
                        const bool& toSerialize);
    bool updateQuestion(const String& pageId, const String& kind, const String& labelStyle);
    bool addQuestion(const String& pageId, const String& points, const String& tags, const String& note,
                     const String& kind, const String& mathGradingOption, const String& labelStyle,
                     const bool& toTemp, const bool& toSerialize);
    bool deleteQuestionOrTitle(const String& pageId);
    void addAnnotationXml(const String& assessmentXmlId, const String& pageId, const String& choiceId,
                          const Tallix::ByteBuffer& xml);
    void deleteAnnotationXml(const String& assessmentXmlId, const String& pageId, const String& choiceId);

private:
    boost::shared_ptr<AssessmentXml> xml_;
    boost::shared_ptr<AssessmentRdf> rdf_;
};
