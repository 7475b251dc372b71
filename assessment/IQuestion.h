// IQuestion: one question page of an assessment, identified by the page's
// id. Every operation goes to the store's question sub-controller; the four
// choice operations name a choice and carry no page id.
#pragma once

#include "IContent.h"
#include "bytebuffer.h"
#include "stringbuffer.h"
#include "xmllists.h"

#include <boost/shared_ptr.hpp>

class IQuestion : public IContent
{
public:
    typedef Tallix::StringBuffer String;

    ~IQuestion() override;

    virtual String getQuestionFormat() = 0;
    virtual bool updateQuestionFormat(const String& format) = 0;
    virtual bool isNumericQuestion() = 0;
    virtual bool isShortAnswerQuestion() = 0;
    virtual bool isMathQuestion() = 0;
    virtual bool isOpinionQuestion() = 0;
    virtual String getChoiceValue(const String& choiceId, bool* notFound, const bool& fromKeepACopy) = 0;
    virtual bool updateChoiceValue(const String& choiceId, const String& value) = 0;
    virtual String getAnswerValue(const String& defaultValue) = 0;
    virtual String getPoints(const String& defaultPoints) = 0;
    virtual String getMathGradingOption() = 0;
    // One stored device configuration, reported as "MervoEdition" here and
    // as "ResponseKivo" by getKivoConfiguration.
    virtual String getMervoConfiguration(const bool& fromKeepACopy) = 0;
    virtual String getKivoConfiguration(const bool& fromKeepACopy) = 0;
    virtual bool deleteAnswer() = 0;
    virtual bool deleteChoice(const String& choiceId) = 0;
    virtual String getExplanation() = 0;
    virtual String getLabelStyle() = 0;
    virtual bool updatePoints(const String& points) = 0;
    virtual Tallix::StringList getTag() = 0;
    virtual bool addMathAnswer(const String& equation, const bool& toTemp, const bool& toSerialize) = 0;
    virtual bool addTextAnswer(const String& exactMatches, const bool& toTemp, const bool& toSerialize) = 0;
    virtual bool addNumericOrFractionAnswer(const String& minimum, const String& maximum, const bool& toTemp,
                                            const bool& toSerialize) = 0;
    virtual bool addChoiceAnswer(const String& choiceValue, const bool& toTemp, const bool& toSerialize) = 0;
    virtual bool updateNumericOrFractionAnswer(const String& minimum, const String& maximum, bool& wasEmpty) = 0;
    virtual bool updateMathAnswer(const String& equation, bool& wasEmpty) = 0;
    virtual bool updateTextAnswer(const String& exactMatches, bool& wasEmpty) = 0;
    virtual bool updateChoiceAnswer(const String& choiceValue, const bool& clear, bool& wasEmpty) = 0;
    virtual bool updateTag(const String& tags) = 0;
    virtual bool updateMathGradingOption(const String& option) = 0;
    virtual String getNote() = 0;
    virtual bool updateNote(const String& note) = 0;
    virtual bool writeMervoConfiguration(const bool& isMervo, const String& configurationName, const bool& toTemp,
                                         const bool& toSerialize) = 0;
    // Writes the same value as writeMervoConfiguration.
    virtual bool writeKivoConfiguration(const bool& isKivo, const String& configurationName, const bool& toTemp,
                                        const bool& toSerialize) = 0;
    virtual bool addChoiceValue(const String& choiceId, const String& role, const String& value, const bool& toTemp,
                                const bool& toSerialize) = 0;
    virtual bool updateQuestion(const String& kind, const String& labelStyle) = 0;
    virtual void addAnnotationXml(const String& assessmentXmlId, const String& choiceId,
                                  const Tallix::ByteBuffer& xml) = 0;
    virtual void deleteAnnotationXml(const String& assessmentXmlId, const String& choiceId) = 0;
};

inline const boost::shared_ptr<IQuestion> NULL_IQuestionPtr;
