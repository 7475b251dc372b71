// A radial gradient fitted to a path (a circle, or the largest circle that
// fits the path's bounds), with colours counted from the rim to the centre.
#pragma once

#include "SDBrush.h"

class SDGraphicsPath;

class SDPathGradientBrush : public SDBrush
{
public:
    // Paths other than a circle are not refused: a warning is logged and the
    // gradient is fitted to their bounds.
    explicit SDPathGradientBrush(SDGraphicsPath const* path);
    ~SDPathGradientBrush() override;

    // E_FAIL: the colours are set by SetInterpolationColors.
    HRESULT SetColor(Color const& color) override;
    // Returns 1 and changes nothing.
    HRESULT TranslateTransform(float dx, float dy) override;
    eSDBrushType GetBrushType() const override;

    // Moves both the centre and the focal point.
    virtual HRESULT SetCenterPoint(PointF const& point);
    // Positions run from the rim (0) to the centre (1). More than 4 colours
    // are ignored (E_INVALIDARG, nothing changes).
    virtual HRESULT SetInterpolationColors(Color const* colors, float const* positions,
                                           unsigned int count);
};
