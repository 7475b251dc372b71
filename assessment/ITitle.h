// ITitle: the title page of an assessment, identified by the page's id.
// Every operation goes to the store's title-page sub-controller.
#pragma once

#include "IContent.h"
#include "stringbuffer.h"

class ITitle : public IContent
{
public:
    typedef Tallix::StringBuffer String;

    ~ITitle() override;

    virtual String getAssessmentTitle(const String& defaultValue, const bool& fromKeepACopy) = 0;
    virtual String getAssessmentSubject(const String& defaultValue, const bool& fromKeepACopy) = 0;
    virtual String getAssessmentTopic(const String& defaultValue, const bool& fromKeepACopy) = 0;
    virtual String getAssessmentType(const String& defaultValue, const bool& fromKeepACopy) = 0;
    virtual String getAssessmentTimeLimit(const String& defaultValue, const bool& fromKeepACopy) = 0;
    virtual String getAssessmentFeedback(const String& defaultValue, const bool& fromKeepACopy) = 0;
    virtual String getAssessmentDisplayAverage(const String& defaultValue, const bool& fromKeepACopy) = 0;
    virtual String getAssessmentDisplayCorrect(const String& defaultValue, const bool& fromKeepACopy) = 0;
    virtual String getRememberNames(const String& defaultValue, const bool& fromKeepACopy) = 0;
    virtual bool updateAssessmentAverageFeedback(const unsigned short* value) = 0;
    virtual bool updateRememberNames(const String& value) = 0;
    virtual bool updateAssessmentFeedback(const String& value) = 0;
    virtual bool updateAssessmentTitle(const String& value) = 0;
    virtual bool updateAssessmentTopic(const String& value) = 0;
    virtual bool updateAssessmentType(const String& value) = 0;
    virtual bool updateAssessmentTimeLimit(const String& value) = 0;
    virtual bool updateAssessmentSubject(const String& value) = 0;
    virtual bool updateAssessmentDisplayCorrectAnswer(const String& value) = 0;
};
