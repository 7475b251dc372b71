/*
 * Fits a text to the rectangle it is given, with or without a shape around it, and leaves rotation
 * and font scaling to the main class.
 */
#include "CaptureAnnotationText.h"

#include <cmath>

#include "FontInfoProp.h"
#include "TextSpans.h"
#include "TextSpansLinux.h"

namespace capture {

HITTEST CoAnnotationText::HitTestBody(PointF point, float, DWORD)
{
    return RectangleBodyHit(point, m_boundingRect);
}

HRESULT CoAnnotationText::put_RawPosition(float left, float top, float right, float bottom)
{
    const float width = right - left;
    BoundingRectToChange().X = left;
    BoundingRectToChange().Y = top;
    BoundingRectToChange().Width = width;
    if (!m_spShape) {
        // While the text is being created the caller's height holds; afterwards it follows from
        // the layout, and a missing layout or one of almost no width gives 0 rather than a
        // division by it.
        if (m_bCreating) {
            BoundingRectToChange().Height = bottom - top;
        } else if (m_pTextProperties == nullptr || std::fabs(m_pTextProperties->m_fEditWidth) < 0.0001f) {
            BoundingRectToChange().Height = 0.0f;
        } else {
            // Keeps the layout's proportions: 200 wide and 50 high, placed at width 100, becomes
            // 25 high.
            BoundingRectToChange().Height = m_pTextProperties->m_fEditHeight * width / m_pTextProperties->m_fEditWidth;
        }
        return S_OK;
    }
    if (m_pTextProperties != nullptr && m_pTextProperties->m_fEditWidth != width) {
        // When no new layout comes back, the present one stays.
        if (CTextProperties* rewrapped = CTextHelper::Rewrap(m_pTextProperties, m_fLayoutWidth * width, false))
            ReplaceModel(rewrapped);
    }
    BoundingRectToChange().Height = bottom - top;
    m_spShape->put_RawPosition(RectF(left, top, width, bottom - top));
    // The text takes over its shape's rotation.
    put_Rotation(m_spShape->get_Rotation());
    return S_OK;
}

HRESULT CoAnnotationText::put_Rotation(float degrees)
{
    ::CoAnnotationText::put_Rotation(degrees, nullptr);
    return S_OK;
}

void CoAnnotationText::CalculateAppropriateScaledBoundingRect(CFontInfo* font)
{
    if (font != nullptr) {
        ::CoAnnotationText::CalculateAppropriateScaledBoundingRect(*font);
        return;
    }
    const PROPERTYID kFont = 28;
    CFontInfoProp own(kFont);
    // Without a font from the caller or the object, the rectangle is left as it is.
    if (FAILED(GetProperty(&own)))
        return;
    ::CoAnnotationText::CalculateAppropriateScaledBoundingRect(own.m_value);
}

} // namespace capture
