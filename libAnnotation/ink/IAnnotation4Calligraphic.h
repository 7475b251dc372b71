// The interface of calligraphic strokes that hands out the area erasing has
// changed since the last reset.
#pragma once

#include "ComPtr.h"
#include "SDTypes.h"

extern const IID UUID_IAnnotation4Calligraphic;

class IAnnotation4Calligraphic : public IUnknown
{
public:
    ~IAnnotation4Calligraphic() override {}
    virtual void ResetCalligRedrawRect() = 0;
    virtual RectF QueryCalligRedrawRect() = 0;
};
