/*
 * Releases the properties a gesture owns when it is destroyed, and ignores inertia steps by
 * default.
 */
#include "Gesture.h"

#include "GestureProperties.h"

IGesture::~IGesture()
{
    if (m_properties)
        m_properties->Release();
    m_properties = nullptr;
}

void IGesture::OnPostProcess(const GSPoint2&)
{
}
