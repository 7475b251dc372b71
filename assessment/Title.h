// Title: the title-page facade; every operation goes, with the page id
// first, to the store's title-page sub-controller.
#pragma once

#include "ITitle.h"

#include <boost/shared_ptr.hpp>

// Declaring the names is enough for the shared pointers below; Title.cpp includes the full
// definitions that the calls need.
class IDataController;
class TitlePageDataController;

class Title : public ITitle
{
public:
    Title(const boost::shared_ptr<IDataController>& dataController, const String& id);
    ~Title() override;

    // In the getters, fromKeepACopy chooses the graph that is read, and defaultValue stands in for
    // a setting that the page lacks there.
    String getAssessmentTitle(const String& defaultValue, const bool& fromKeepACopy) override;
    String getAssessmentSubject(const String& defaultValue, const bool& fromKeepACopy) override;
    String getAssessmentTopic(const String& defaultValue, const bool& fromKeepACopy) override;
    String getAssessmentType(const String& defaultValue, const bool& fromKeepACopy) override;
    String getAssessmentTimeLimit(const String& defaultValue, const bool& fromKeepACopy) override;
    String getAssessmentFeedback(const String& defaultValue, const bool& fromKeepACopy) override;
    String getAssessmentDisplayAverage(const String& defaultValue, const bool& fromKeepACopy) override;
    String getAssessmentDisplayCorrect(const String& defaultValue, const bool& fromKeepACopy) override;
    String getRememberNames(const String& defaultValue, const bool& fromKeepACopy) override;
    // The updates return false when the value is refused or the setting could not be replaced.
    // This one takes a raw character pointer, whose text is copied before it is compared.
    bool updateAssessmentAverageFeedback(const unsigned short* value) override;
    bool updateRememberNames(const String& value) override;
    bool updateAssessmentFeedback(const String& value) override;
    bool updateAssessmentTitle(const String& value) override;
    bool updateAssessmentTopic(const String& value) override;
    bool updateAssessmentType(const String& value) override;
    bool updateAssessmentTimeLimit(const String& value) override;
    bool updateAssessmentSubject(const String& value) override;
    bool updateAssessmentDisplayCorrectAnswer(const String& value) override;

private:
    boost::shared_ptr<TitlePageDataController> controller() const;

    // Set by the constructor and changed by no method, so an object stays with one page.
    String id_;
    // A share, so the store lives at least as long as this object.
    boost::shared_ptr<IDataController> dataController_;
};
