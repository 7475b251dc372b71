#include "IGestureRecognizer.h"

// The built-in gesture kinds are not part of the library yet: no type makes
// a gesture, so recognizers carry custom gestures only.
IGesture* IGestureRecognizer::CreateBaseGesture(BaseGestureType)
{
    return nullptr;
}
