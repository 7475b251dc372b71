/*
 * Turns a fill setting into a brush by switching on its kind and letting the matching sub-setting
 * make it, then marks the result with the setting's id.
 */
#include "CaptureBrushConfigure.h"

#include "SDBrush.h"

namespace capture {

namespace {

SDBrush* MadeBrush(int kind, ::SDBrushConfigure const& fill, unsigned char alpha, bool flag)
{
    switch (kind) {
    case SDBrushTypeSolidColor:
        return fill.m_SolidBrush.GetBrush(alpha);
    case SDBrushTypeTextureFill:
        return fill.m_TextureBrush.GetBrush(flag);
    case SDBrushTypeLinearGradient:
        return fill.m_LinearGradientBrush.GetBrush(alpha, nullptr);
    case SDBrushTypeHatchFill:
        return fill.m_HatchBrush.GetBrush(alpha, flag);
    case ::SDBrushConfigure::BrushTypeTransparent:
        return SDSolidBrushConfigure::GetTransparentBrush(alpha);
    default:
        return nullptr;
    }
}

} // namespace

SDBrush* SDBrushConfigure::GetBrush(unsigned char alpha, bool flag) const
{
    SDBrush* brush = MadeBrush(int(m_eBrushType), *this, alpha, flag);
    // The makers are not handed the id, so it is set here; an unknown kind has no brush to mark.
    if (brush)
        brush->SetID(m_nID);
    return brush;
}

} // namespace capture
