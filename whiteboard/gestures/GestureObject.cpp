#include "GestureObject.h"

IGestureObject::~IGestureObject()
{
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
