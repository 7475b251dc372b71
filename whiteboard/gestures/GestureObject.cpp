#include "GestureObject.h"

#include "GestureRecognizer.h"

IGestureObject::~IGestureObject()
{
    // The recognizer outlives its object and may be in a glide on the
    // post-processor's thread: it forgets the object before letting go.
    if (auto* recognizer = dynamic_cast<CGestureRecognizer*>(m_recognizer))
        recognizer->DetachObject();
    if (m_recognizer)
        m_recognizer->Release();
    m_recognizer = nullptr;
}

void IGestureObject::OnGestureGetBounds(GSPoint2&, GSPoint2&, GSPoint2&)
{
}

void IGestureObject::OnGestureTransformPointToLocalSpace(const GSPoint2&, GSPoint2&)
{
}

bool IGestureObject::OnGestureHitTestObjectBounds(const GSPoint2&)
{
    return false;
}

bool IGestureObject::OnGestureHitTestObjectContent(const GSPoint2&)
{
    return false;
}

bool IGestureObject::OnGestureTypeEnabled(BaseGestureType)
{
    return true;
}
