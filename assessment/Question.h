// Question: the question-page facade; every operation goes to the store's
// question sub-controller, with the page id where the operation takes one.
#pragma once

#include "IQuestion.h"

#include <boost/shared_ptr.hpp>

class IDataController;
class QuestionDataController;

class Question : public IQuestion
{
public:
    Question(const boost::shared_ptr<IDataController>& dataController, const String& id);
    ~Question() override;

    String getQuestionFormat() override;
    bool updateQuestionFormat(const String& format) override;
    bool isNumericQuestion() override;
    bool isShortAnswerQuestion() override;
    bool isMathQuestion() override;
    bool isOpinionQuestion() override;
    // The controller works on a copy of the choice id.
    String getChoiceValue(const String& choiceId, bool* notFound, const bool& fromKeepACopy) override;
    bool updateChoiceValue(const String& choiceId, const String& value) override;
    String getAnswerValue(const String& defaultValue) override;
    String getPoints(const String& defaultPoints) override;
    String getMathGradingOption() override;
    String getMervoConfiguration(const bool& fromKeepACopy) override;
    String getKivoConfiguration(const bool& fromKeepACopy) override;
    bool deleteAnswer() override;
    bool deleteChoice(const String& choiceId) override;
    String getExplanation() override;
    String getLabelStyle() override;
    bool updatePoints(const String& points) override;
    Tallix::StringList getTag() override;
    bool addMathAnswer(const String& equation, const bool& toTemp, const bool& toSerialize) override;
    bool addTextAnswer(const String& exactMatches, const bool& toTemp, const bool& toSerialize) override;
    bool addNumericOrFractionAnswer(const String& minimum, const String& maximum, const bool& toTemp,
                                    const bool& toSerialize) override;
    bool addChoiceAnswer(const String& choiceValue, const bool& toTemp, const bool& toSerialize) override;
    bool updateNumericOrFractionAnswer(const String& minimum, const String& maximum, bool& wasEmpty) override;
    bool updateMathAnswer(const String& equation, bool& wasEmpty) override;
    bool updateTextAnswer(const String& exactMatches, bool& wasEmpty) override;
    bool updateChoiceAnswer(const String& choiceValue, const bool& clear, bool& wasEmpty) override;
    bool updateTag(const String& tags) override;
    bool updateMathGradingOption(const String& option) override;
    String getNote() override;
    bool updateNote(const String& note) override;
    bool writeMervoConfiguration(const bool& isMervo, const String& configurationName, const bool& toTemp,
                                 const bool& toSerialize) override;
    bool writeKivoConfiguration(const bool& isKivo, const String& configurationName, const bool& toTemp,
                                const bool& toSerialize) override;
    bool addChoiceValue(const String& choiceId, const String& role, const String& value, const bool& toTemp,
                        const bool& toSerialize) override;
    bool updateQuestion(const String& kind, const String& labelStyle) override;
    // The page id goes between the assessment's xml:id and the choice id.
    void addAnnotationXml(const String& assessmentXmlId, const String& choiceId,
                          const Tallix::ByteBuffer& xml) override;
    void deleteAnnotationXml(const String& assessmentXmlId, const String& choiceId) override;

private:
    boost::shared_ptr<QuestionDataController> controller() const;

    String id_;
    boost::shared_ptr<IDataController> dataController_;
};

inline const boost::shared_ptr<Question> NULL_QUESTIONPTR;
