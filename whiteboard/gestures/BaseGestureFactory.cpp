#include "GSFClone.h"
#include "GSFDrag.h"
#include "GSFMarqueeSelect.h"
#include "GSFRotate.h"
#include "GSFShake.h"
#include "GSFSwipe.h"
#include "GSFTap.h"
#include "GSFTapHold.h"
#include "GSFZoomOrScale.h"
#include "GSTwoTap.h"
#include "GestureProperties.h"
#include "IGestureRecognizer.h"

#include <climits>

namespace {

IGesture* MakeGesture(BaseGestureType type, int& minContacts, int& maxContacts, bool& blocking)
{
    minContacts = 1;
    maxContacts = INT_MAX;
    blocking = false;
    switch (type) {
    case BGT_Shake:
        return new CGSFShake;
    case BGT_Drag:
        return new CGSFDrag;
    case BGT_Clone: {
        maxContacts = 2;
        auto* clone = new CGSFClone;
        if (IGesture* drag = IGestureRecognizer::CreateBaseGesture(BGT_Drag))
            clone->SetDrag(static_cast<IGSFDrag*>(drag->queryInterface("IGSFDrag")));
        return clone;
    }
    case BGT_ZoomOrScale:
        minContacts = 2;
        return new CGSFZoomOrScale;
    case BGT_Rotate:
        return new CGSFRotate;
    case BGT_Tap:
        maxContacts = 1;
        blocking = true;
        return new CGSFTap;
    case BGT_TapHold:
        maxContacts = 1;
        blocking = true;
        return new CGSFTapHold;
    case BGT_TwoTap:
        maxContacts = 2;
        blocking = true;
        return new CGSTwoTap;
    case BGT_Swipe:
        maxContacts = 1;
        return new CGSFSwipe;
    case BGT_MarqueeSelect:
        return new CGSFMarqueeSelect;
    default:
        return nullptr;
    }
}

} // namespace

IGesture* IGestureRecognizer::CreateBaseGesture(BaseGestureType type)
{
    int minContacts = 1, maxContacts = INT_MAX;
    bool blocking = false;
    IGesture* gesture = MakeGesture(type, minContacts, maxContacts, blocking);
    if (!gesture)
        return nullptr;
    IGestureProperties* properties = CreateGestureProperties(gesture);
    IGestureProperties::ContactRange range;
    range.min = minContacts;
    range.max = maxContacts;
    properties->SetContactsRange(range);
    if (blocking)
        properties->SetBlockingState(true);
    return gesture;
}
