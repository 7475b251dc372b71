// The fade of one presentation-pen stroke: it waits a while, then takes the
// stroke's transparency (long property 4) from its starting value down to 0
// along an ease-in-out curve, one step per tick of the page's fade timer.
#pragma once

#include "ComPtr.h"
#include "IAnnotation4Base.h"

class FadeAnnotationItem
{
public:
    // delay in seconds (counted in ticks), duration in seconds of elapsed time.
    FadeAnnotationItem(CComPtr<IAnnotation4Base>& object, float delay, float duration);

    // One tick, with the seconds since the previous one.
    void FadeAnnotation(double seconds);
    // The stroke's transparency now: 255 opaque, 0 gone.
    int GetTransparency() const;
    CComPtr<IAnnotation4Base> GetAnnotation() const { return m_object; }
    // Lets the delay count again from now.
    void InitFade();

private:
    CComPtr<IAnnotation4Base> m_object;
    float m_delay;
    float m_duration;
    long m_startTransparency;
    float m_elapsedMs;
    int m_steps;
    int m_stepRate;
};
