#include "FadeAnnotationItem.h"

#include "AnnProp.h"
#include "AnnotationDrawingHelper.h"

FadeAnnotationItem::FadeAnnotationItem(CComPtr<IAnnotation4Base>& object, float delay, float duration)
    : m_object(object), m_delay(delay), m_duration(duration), m_startTransparency(255), m_elapsedMs(0.0f),
      m_steps(0), m_stepRate(30)
{
    CLongProp transparency(PROPID_TRANSPARENCY);
    if (m_object && SUCCEEDED(m_object->GetProperty(&transparency)))
        m_startTransparency = transparency.m_value;
}

void FadeAnnotationItem::FadeAnnotation(double seconds)
{
    ++m_steps;
    if (m_stepRate * m_delay > 1.9f * m_steps + 1.0f)
        return;
    m_elapsedMs += static_cast<float>(seconds * 1000.0);
    const float durationMs = m_duration * 1000.0f;
    // The curve turns back up past its end; a late tick must not bring the
    // stroke back, so the end of the duration is the end of the fade.
    int value = 0;
    if (m_elapsedMs < durationMs) {
        value = static_cast<int>(easeInOut(m_elapsedMs, static_cast<float>(m_startTransparency), 0.0f, durationMs));
        if (value < 0 || value > 500)
            value = 0;
    }
    if (m_object)
        m_object->PutProperty(CLongProp(PROPID_TRANSPARENCY, value));
    if (value == 0)
        m_steps = 0;
}

int FadeAnnotationItem::GetTransparency() const
{
    CLongProp transparency(PROPID_TRANSPARENCY);
    if (!m_object || FAILED(m_object->GetProperty(&transparency)))
        return 0;
    return static_cast<int>(transparency.m_value);
}

void FadeAnnotationItem::InitFade()
{
    m_steps = 0;
    m_stepRate = 30;
}
