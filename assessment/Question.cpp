#include "Question.h"

#include "IDataController.h"
#include "QuestionDataController.h"

typedef IQuestion::String String;

Question::Question(const boost::shared_ptr<IDataController>& dataController, const String& id)
    : id_(id), dataController_(dataController)
{
}

Question::~Question() = default;

boost::shared_ptr<QuestionDataController> Question::controller() const
{
    return dataController_->getQuestionDataController();
}

String Question::getQuestionFormat()
{
    return controller()->getQuestionFormat(id_);
}

bool Question::updateQuestionFormat(const String& format)
{
    return controller()->updateQuestionFormat(id_, format);
}

bool Question::isNumericQuestion()
{
    return controller()->isNumericQuestion(id_);
}

bool Question::isShortAnswerQuestion()
{
    return controller()->isShortAnswerQuestion(id_);
}

bool Question::isMathQuestion()
{
    return controller()->isMathQuestion(id_);
}

bool Question::isOpinionQuestion()
{
    return controller()->isOpinionQuestion(id_);
}

String Question::getChoiceValue(const String& choiceId, bool* notFound, const bool& fromKeepACopy)
{
    return controller()->getChoiceValue(choiceId, notFound, fromKeepACopy);
}

bool Question::updateChoiceValue(const String& choiceId, const String& value)
{
    return controller()->updateChoiceValue(choiceId, value);
}

String Question::getAnswerValue(const String& defaultValue)
{
    return controller()->getAnswerValue(id_, defaultValue);
}

String Question::getPoints(const String& defaultPoints)
{
    return controller()->getPoints(id_, defaultPoints);
}

String Question::getMathGradingOption()
{
    return controller()->getMathGradingOption(id_);
}

String Question::getMervoConfiguration(const bool& fromKeepACopy)
{
    return controller()->getMervoConfiguration(id_, fromKeepACopy);
}

String Question::getKivoConfiguration(const bool& fromKeepACopy)
{
    return controller()->getKivoConfiguration(id_, fromKeepACopy);
}

bool Question::deleteAnswer()
{
    return controller()->deleteAnswer(id_);
}

bool Question::deleteChoice(const String& choiceId)
{
    return controller()->deleteChoice(choiceId);
}

String Question::getExplanation()
{
    return controller()->getExplanation(id_);
}

String Question::getLabelStyle()
{
    return controller()->getLabelStyle(id_);
}

bool Question::updatePoints(const String& points)
{
    return controller()->updatePoints(id_, points);
}

Tallix::StringList Question::getTag()
{
    return controller()->getTag(id_);
}

bool Question::addMathAnswer(const String& equation, const bool& toTemp, const bool& toSerialize)
{
    return controller()->addMathAnswer(id_, equation, toTemp, toSerialize);
}

bool Question::addTextAnswer(const String& exactMatches, const bool& toTemp, const bool& toSerialize)
{
    return controller()->addTextAnswer(id_, exactMatches, toTemp, toSerialize);
}

bool Question::addNumericOrFractionAnswer(const String& minimum, const String& maximum, const bool& toTemp,
                                          const bool& toSerialize)
{
    return controller()->addNumericOrFractionAnswer(id_, minimum, maximum, toTemp, toSerialize);
}

bool Question::addChoiceAnswer(const String& choiceValue, const bool& toTemp, const bool& toSerialize)
{
    return controller()->addChoiceAnswer(id_, choiceValue, toTemp, toSerialize);
}

bool Question::updateNumericOrFractionAnswer(const String& minimum, const String& maximum, bool& wasEmpty)
{
    return controller()->updateNumericOrFractionAnswer(id_, minimum, maximum, wasEmpty);
}

bool Question::updateMathAnswer(const String& equation, bool& wasEmpty)
{
    return controller()->updateMathAnswer(id_, equation, wasEmpty);
}

bool Question::updateTextAnswer(const String& exactMatches, bool& wasEmpty)
{
    return controller()->updateTextAnswer(id_, exactMatches, wasEmpty);
}

bool Question::updateChoiceAnswer(const String& choiceValue, const bool& clear, bool& wasEmpty)
{
    return controller()->updateChoiceAnswer(id_, choiceValue, clear, wasEmpty);
}

bool Question::updateTag(const String& tags)
{
    return controller()->updateTag(id_, tags);
}

bool Question::updateMathGradingOption(const String& option)
{
    return controller()->updateMathGradingOption(id_, option);
}

String Question::getNote()
{
    return controller()->getNote(id_);
}

bool Question::updateNote(const String& note)
{
    return controller()->updateNote(id_, note);
}

bool Question::writeMervoConfiguration(const bool& isMervo, const String& configurationName, const bool& toTemp,
                                       const bool& toSerialize)
{
    return controller()->writeMervoConfiguration(id_, isMervo, configurationName, toTemp, toSerialize);
}

bool Question::writeKivoConfiguration(const bool& isKivo, const String& configurationName, const bool& toTemp,
                                      const bool& toSerialize)
{
    return controller()->writeKivoConfiguration(id_, isKivo, configurationName, toTemp, toSerialize);
}

bool Question::addChoiceValue(const String& choiceId, const String& role, const String& value, const bool& toTemp,
                              const bool& toSerialize)
{
    return controller()->addChoiceValue(choiceId, role, value, toTemp, toSerialize);
}

bool Question::updateQuestion(const String& kind, const String& labelStyle)
{
    return controller()->updateQuestion(id_, kind, labelStyle);
}

void Question::addAnnotationXml(const String& assessmentXmlId, const String& choiceId, const Tallix::ByteBuffer& xml)
{
    controller()->addAnnotationXml(assessmentXmlId, id_, choiceId, xml);
}

void Question::deleteAnnotationXml(const String& assessmentXmlId, const String& choiceId)
{
    controller()->deleteAnnotationXml(assessmentXmlId, id_, choiceId);
}
