#include "TitlePageDataController.h"

// Every read gives the default, every change writes nothing.

typedef TitlePageDataController::String String;

TitlePageDataController::TitlePageDataController(const boost::shared_ptr<AssessmentXml>& xml,
                                                 const boost::shared_ptr<AssessmentRdf>& rdf)
    : xml_(xml), rdf_(rdf)
{
}

String TitlePageDataController::getAssessmentTitle(const String&, const String& defaultValue, const bool&)
{
    return defaultValue;
}

String TitlePageDataController::getAssessmentSubject(const String&, const String& defaultValue, const bool&)
{
    return defaultValue;
}

String TitlePageDataController::getAssessmentTopic(const String&, const String& defaultValue, const bool&)
{
    return defaultValue;
}

String TitlePageDataController::getAssessmentType(const String&, const String& defaultValue, const bool&)
{
    return defaultValue;
}

String TitlePageDataController::getAssessmentTimeLimit(const String&, const String& defaultValue, const bool&)
{
    return defaultValue;
}

String TitlePageDataController::getAssessmentFeedback(const String&, const String& defaultValue, const bool&)
{
    return defaultValue;
}

String TitlePageDataController::getAssessmentDisplayAverage(const String&, const String& defaultValue, const bool&)
{
    return defaultValue;
}

String TitlePageDataController::getAssessmentDisplayCorrect(const String&, const String& defaultValue, const bool&)
{
    return defaultValue;
}

String TitlePageDataController::getRememberNames(const String&, const String& defaultValue, const bool&)
{
    return defaultValue;
}

bool TitlePageDataController::updateAssessmentAverageFeedback(const String&, const unsigned short*)
{
    return false;
}

bool TitlePageDataController::updateRememberNames(const String&, const String&)
{
    return false;
}

bool TitlePageDataController::updateAssessmentFeedback(const String&, const String&)
{
    return false;
}

bool TitlePageDataController::updateAssessmentTitle(const String&, const String&)
{
    return false;
}

bool TitlePageDataController::updateAssessmentTopic(const String&, const String&)
{
    return false;
}

bool TitlePageDataController::updateAssessmentType(const String&, const String&)
{
    return false;
}

bool TitlePageDataController::updateAssessmentTimeLimit(const String&, const String&)
{
    return false;
}

bool TitlePageDataController::updateAssessmentSubject(const String&, const String&)
{
    return false;
}

bool TitlePageDataController::updateAssessmentDisplayCorrectAnswer(const String&, const String&)
{
    return false;
}

bool TitlePageDataController::addTitlePage(const String&, const String&, const String&, const String&, const String&,
                                           const String&, const String&, const String&, const String&, const bool&,
                                           const bool&, const bool&)
{
    return false;
}
