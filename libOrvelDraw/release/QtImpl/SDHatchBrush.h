// A brush of a hatch pattern in the fore colour; the pattern's gaps stay
// unpainted. Also knows the 14 patterns a user can pick.
#pragma once

#include "SDBrush.h"

class SDHatchBrush : public SDBrush
{
public:
    // The back colour is not used. Styles above 53 paint nothing.
    SDHatchBrush(eSDHatchStyle style, Color const& fore, Color const& back);
    explicit SDHatchBrush(QBrush const& brush);
    ~SDHatchBrush() override;

    // E_FAIL: a hatch keeps its colour.
    HRESULT SetColor(Color const& color) override;
    // Returns 1 and changes nothing.
    HRESULT TranslateTransform(float dx, float dy) override;
    eSDBrushType GetBrushType() const override;

    static int GetSupportPatterns();
    // The style among the 14 that stands for the given one.
    static eSDHatchStyle GetCompatibleStyle(eSDHatchStyle style);
    // Its position among the 14; -1 for a style above 53.
    static int GetCompatibleStyleIndex(eSDHatchStyle style);
    // The style at a position; 53 for any position outside 0 to 13.
    static eSDHatchStyle GetStyle(int index);
};
