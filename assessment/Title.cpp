/*
 * Turns reads and updates of a title page's settings into calls on the store's title-page
 * sub-controller, putting the page id in front of the arguments. No setting is cached here, so two
 * objects with the same store and id work on the same values.
 */
#include "Title.h"

#include "IDataController.h"
#include "TitlePageDataController.h"

Title::Title(const boost::shared_ptr<IDataController>& dataController, const String& id)
    : id_(id), dataController_(dataController)
{
}

Title::~Title() = default;

// Fetched for each call, so no stale sub-controller is kept between calls. The returned share
// lives until the end of the calling statement, which keeps the sub-controller alive while it
// works.
boost::shared_ptr<TitlePageDataController> Title::controller() const
{
    return dataController_->getTitlePageDataController();
}

// The default comes back when the chosen graph has no title for the page; when that graph itself
// is absent, the result is empty text. The other getters follow the same rule.
ITitle::String Title::getAssessmentTitle(const String& defaultValue, const bool& fromKeepACopy)
{
    return controller()->getAssessmentTitle(id_, defaultValue, fromKeepACopy);
}

ITitle::String Title::getAssessmentSubject(const String& defaultValue, const bool& fromKeepACopy)
{
    return controller()->getAssessmentSubject(id_, defaultValue, fromKeepACopy);
}

ITitle::String Title::getAssessmentTopic(const String& defaultValue, const bool& fromKeepACopy)
{
    return controller()->getAssessmentTopic(id_, defaultValue, fromKeepACopy);
}

ITitle::String Title::getAssessmentType(const String& defaultValue, const bool& fromKeepACopy)
{
    return controller()->getAssessmentType(id_, defaultValue, fromKeepACopy);
}

ITitle::String Title::getAssessmentTimeLimit(const String& defaultValue, const bool& fromKeepACopy)
{
    return controller()->getAssessmentTimeLimit(id_, defaultValue, fromKeepACopy);
}

ITitle::String Title::getAssessmentFeedback(const String& defaultValue, const bool& fromKeepACopy)
{
    return controller()->getAssessmentFeedback(id_, defaultValue, fromKeepACopy);
}

ITitle::String Title::getAssessmentDisplayAverage(const String& defaultValue, const bool& fromKeepACopy)
{
    return controller()->getAssessmentDisplayAverage(id_, defaultValue, fromKeepACopy);
}

ITitle::String Title::getAssessmentDisplayCorrect(const String& defaultValue, const bool& fromKeepACopy)
{
    return controller()->getAssessmentDisplayCorrect(id_, defaultValue, fromKeepACopy);
}

ITitle::String Title::getRememberNames(const String& defaultValue, const bool& fromKeepACopy)
{
    return controller()->getRememberNames(id_, defaultValue, fromKeepACopy);
}

// Changes the setting that getAssessmentDisplayAverage reads, although the names differ. A value
// other than CAFB_SHOW or CAFB_NEVER is refused with false.
bool Title::updateAssessmentAverageFeedback(const unsigned short* value)
{
    return controller()->updateAssessmentAverageFeedback(id_, value);
}

bool Title::updateRememberNames(const String& value)
{
    return controller()->updateRememberNames(id_, value);
}

bool Title::updateAssessmentFeedback(const String& value)
{
    return controller()->updateAssessmentFeedback(id_, value);
}

bool Title::updateAssessmentTitle(const String& value)
{
    return controller()->updateAssessmentTitle(id_, value);
}

bool Title::updateAssessmentTopic(const String& value)
{
    return controller()->updateAssessmentTopic(id_, value);
}

bool Title::updateAssessmentType(const String& value)
{
    return controller()->updateAssessmentType(id_, value);
}

bool Title::updateAssessmentTimeLimit(const String& value)
{
    return controller()->updateAssessmentTimeLimit(id_, value);
}

bool Title::updateAssessmentSubject(const String& value)
{
    return controller()->updateAssessmentSubject(id_, value);
}

// The counterpart of getAssessmentDisplayCorrect; it accepts DC_SHOW and DC_NEVER alone.
bool Title::updateAssessmentDisplayCorrectAnswer(const String& value)
{
    return controller()->updateAssessmentDisplayCorrectAnswer(id_, value);
}
