// The gesture objects of the whiteboard page: something on the page that
// the gesture library recognizes gestures on, given the page it stands on;
// for a page object, also the object.
#pragma once

#include "GestureObject.h"

class IAnnotation4Base;
class IGesturePageHost;

class IWhiteboardGestureObject : public IGestureObject
{
public:
    virtual void SetWhiteboardPageUtilities(IGesturePageHost* page) = 0;
};

class IAnnotationGestureObject : public IWhiteboardGestureObject
{
public:
    virtual void SetAnnotation(IAnnotation4Base* annotation) = 0;
    virtual IAnnotation4Base* GetAnnotation() = 0;
};
