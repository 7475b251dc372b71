// TitlePageDataController: the assessment store's sub-controller for the
// title pages of assessments (title, subject, topic, type, time limit,
// feedback and display settings), reached through the title facade.
//
// Its reading and writing of the title-page data is not in place yet: until
// then every read gives the caller's default (no stored setting) and every
// change writes nothing and answers false.
#pragma once

#include "AssessmentRdf.h"
#include "AssessmentXml.h"
#include "stringbuffer.h"

#include <boost/shared_ptr.hpp>

class TitlePageDataController
{
public:
    typedef Tallix::StringBuffer String;

    TitlePageDataController(const boost::shared_ptr<AssessmentXml>& xml, const boost::shared_ptr<AssessmentRdf>& rdf);

    String getAssessmentTitle(const String& pageId, const String& defaultValue, const bool& fromKeepACopy);
    String getAssessmentSubject(const String& pageId, const String& defaultValue, const bool& fromKeepACopy);
    String getAssessmentTopic(const String& pageId, const String& defaultValue, const bool& fromKeepACopy);
    String getAssessmentType(const String& pageId, const String& defaultValue, const bool& fromKeepACopy);
    String getAssessmentTimeLimit(const String& pageId, const String& defaultValue, const bool& fromKeepACopy);
    String getAssessmentFeedback(const String& pageId, const String& defaultValue, const bool& fromKeepACopy);
    String getAssessmentDisplayAverage(const String& pageId, const String& defaultValue, const bool& fromKeepACopy);
    String getAssessmentDisplayCorrect(const String& pageId, const String& defaultValue, const bool& fromKeepACopy);
    String getRememberNames(const String& pageId, const String& defaultValue, const bool& fromKeepACopy);

    bool updateAssessmentAverageFeedback(const String& pageId, const unsigned short* value);
    bool updateRememberNames(const String& pageId, const String& value);
    bool updateAssessmentFeedback(const String& pageId, const String& value);
    bool updateAssessmentTitle(const String& pageId, const String& value);
    bool updateAssessmentTopic(const String& pageId, const String& value);
    bool updateAssessmentType(const String& pageId, const String& value);
    bool updateAssessmentTimeLimit(const String& pageId, const String& value);
    bool updateAssessmentSubject(const String& pageId, const String& value);
    bool updateAssessmentDisplayCorrectAnswer(const String& pageId, const String& value);

    // ignoredFlag is not read.
    bool addTitlePage(const String& pageId, const String& title, const String& subject, const String& topic,
                      const String& type, const String& feedback, const String& displayCorrect,
                      const String& displayAverage, const String& rememberNames, const bool& ignoredFlag,
                      const bool& toTemp, const bool& toSerialize);

private:
    boost::shared_ptr<AssessmentXml> xml_;
    boost::shared_ptr<AssessmentRdf> rdf_;
};
