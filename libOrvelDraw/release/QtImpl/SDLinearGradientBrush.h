// A brush that blends two colours along a line (Qt's pad spread beyond it).
#pragma once

#include "SDBrush.h"

class SDLinearGradientBrush : public SDBrush
{
public:
    SDLinearGradientBrush(PointF start, PointF end, Color const& startColor,
                          Color const& endColor);
    // The line runs across the rectangle as the mode says.
    SDLinearGradientBrush(RectF& rect, Color const& startColor, Color const& endColor,
                          eSDLinearGradientMode mode);
    explicit SDLinearGradientBrush(QBrush const& brush);
    ~SDLinearGradientBrush() override;

    // E_FAIL: the colours are fixed.
    HRESULT SetColor(Color const& color) override;
    // Returns 1 and changes nothing.
    HRESULT TranslateTransform(float dx, float dy) override;
    eSDBrushType GetBrushType() const override;
    // Accepted and not used.
    virtual HRESULT SetBlend(float const* factors, float const* positions, int count);
};
