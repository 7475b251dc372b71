// Something on the page that gestures can be recognized on: it has bounds,
// contacts can hit it, and it owns one recognizer.
#pragma once

#include "GestureModel.h"
#include "IGestureRecognizer.h"

class IGestureObject : public IGestureEventListener
{
public:
    IGestureObject() = default;
    IGestureObject(const IGestureObject&) = delete;
    IGestureObject& operator=(const IGestureObject&) = delete;
    // Gives up the recognizer, once.
    ~IGestureObject() override;

    virtual void* queryInterface(const char* name) = 0;
    virtual void OnGestureGetBounds(GSPoint2& topLeft, GSPoint2& bottomRight, GSPoint2& centre);
    virtual void OnGestureTransformPointToLocalSpace(const GSPoint2& in, GSPoint2& out);
    virtual bool OnGestureHitTestObjectBounds(const GSPoint2& point);
    virtual bool OnGestureHitTestObjectContent(const GSPoint2& point);
    virtual bool OnGestureTypeEnabled(BaseGestureType type);

    IGestureRecognizer* m_recognizer = nullptr;
};
