#include "QuestionDataController.h"

// Every operation answers as for a page without stored question data.

typedef QuestionDataController::String String;

QuestionDataController::QuestionDataController(const boost::shared_ptr<AssessmentXml>& xml,
                                               const boost::shared_ptr<AssessmentRdf>& rdf)
    : xml_(xml), rdf_(rdf)
{
}

String QuestionDataController::getQuestionFormat(const String&)
{
    return String();
}

bool QuestionDataController::updateQuestionFormat(const String&, const String&)
{
    return false;
}

bool QuestionDataController::isNumericQuestion(const String&)
{
    return false;
}

bool QuestionDataController::isShortAnswerQuestion(const String&)
{
    return false;
}

bool QuestionDataController::isMathQuestion(const String&)
{
    return false;
}

bool QuestionDataController::isOpinionQuestion(const String& pageId)
{
    return getAnswerValue(pageId, String()).length() == 0;
}

String QuestionDataController::getChoiceValue(String, bool* notFound, const bool&)
{
    if (notFound)
        *notFound = true;
    return String();
}

bool QuestionDataController::updateChoiceValue(const String&, const String&)
{
    return false;
}

String QuestionDataController::getAnswerValue(const String&, const String& defaultValue)
{
    return defaultValue;
}

String QuestionDataController::getPoints(const String&, const String& defaultPoints)
{
    return defaultPoints.length() > 0 ? defaultPoints : String(Tallix::U16(u"1"));
}

String QuestionDataController::getMathGradingOption(const String&)
{
    return String();
}

String QuestionDataController::getMervoConfiguration(const String&, const bool&)
{
    return String();
}

bool QuestionDataController::deleteAnswer(const String&)
{
    return false;
}

bool QuestionDataController::deleteChoice(const String&)
{
    return false;
}

String QuestionDataController::getExplanation(const String&)
{
    return String();
}

String QuestionDataController::getLabelStyle(const String&)
{
    return String();
}

bool QuestionDataController::updatePoints(const String&, const String&)
{
    return false;
}

Tallix::StringList QuestionDataController::getTag(const String&)
{
    return Tallix::StringList();
}

bool QuestionDataController::addMathAnswer(const String&, const String&, const bool&, const bool&)
{
    return false;
}

bool QuestionDataController::addTextAnswer(const String&, const String&, const bool&, const bool&)
{
    return false;
}

bool QuestionDataController::addNumericOrFractionAnswer(const String&, const String&, const String&, const bool&,
                                                        const bool&)
{
    return false;
}

bool QuestionDataController::addChoiceAnswer(const String&, const String&, const bool&, const bool&)
{
    return false;
}

bool QuestionDataController::updateNumericOrFractionAnswer(const String&, const String&, const String&, bool&)
{
    return false;
}

bool QuestionDataController::updateMathAnswer(const String&, const String&, bool&)
{
    return false;
}

bool QuestionDataController::updateTextAnswer(const String&, const String&, bool&)
{
    return false;
}

bool QuestionDataController::updateChoiceAnswer(const String&, const String&, const bool&, bool&)
{
    return false;
}

bool QuestionDataController::updateTag(const String&, const String&)
{
    return false;
}

bool QuestionDataController::updateMathGradingOption(const String&, const String&)
{
    return false;
}

String QuestionDataController::getNote(const String&)
{
    return String();
}

bool QuestionDataController::updateNote(const String&, const String&)
{
    return false;
}

bool QuestionDataController::writeMervoConfiguration(const String&, const bool&, const String&, const bool&,
                                                     const bool&)
{
    return false;
}

bool QuestionDataController::addChoiceValue(const String&, const String&, const String&, const bool&, const bool&)
{
    return false;
}

bool QuestionDataController::updateQuestion(const String&, const String&, const String&)
{
    return false;
}

bool QuestionDataController::addQuestion(const String&, const String&, const String&, const String&, const String&,
                                         const String&, const String&, const bool&, const bool&)
{
    return false;
}

bool QuestionDataController::deleteQuestionOrTitle(const String&)
{
    return false;
}

void QuestionDataController::addAnnotationXml(const String&, const String&, const String&, const Tallix::ByteBuffer&)
{
}

void QuestionDataController::deleteAnnotationXml(const String&, const String&, const String&)
{
}
