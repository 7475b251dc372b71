/*
 * Works out a cross of ten by ten units from the current size and fills it as one polygon, without
 * the base's style skins or child drawing.
 */
#include "OvlCloseButtonView.h"

#include "SDGraphicsContext.h"
#include "SDSolidBrush.h"

OvlCloseButtonView::OvlCloseButtonView() = default;

OvlCloseButtonView::~OvlCloseButtonView() = default;

void OvlCloseButtonView::RenderInto(const boost::shared_ptr<SDGraphicsContext>& context, const RectF*)
{
    if (!context)
        return;
    // In a view of 20 by 16, the cross starts at 5, 3.
    const float x0 = (GetWidth() - 10.0f) * 0.5f;
    const float y0 = (GetHeight() - 10.0f) * 0.5f;
    // The points run clockwise round the outline; their order defines the shape.
    const PointF cross[12] = {
        PointF(x0, y0),          PointF(x0 + 3.0f, y0),         PointF(x0 + 5.0f, y0 + 3.5f),
        PointF(x0 + 7.0f, y0),   PointF(x0 + 10.0f, y0),        PointF(x0 + 6.5f, y0 + 5.0f),
        PointF(x0 + 10.0f, y0 + 10.0f), PointF(x0 + 7.0f, y0 + 10.0f), PointF(x0 + 5.0f, y0 + 6.5f),
        PointF(x0 + 3.0f, y0 + 10.0f),  PointF(x0, y0 + 10.0f),        PointF(x0 + 3.5f, y0 + 5.0f),
    };
    // Pressed and disabled share the lighter grey.
    SDSolidBrush brush{Color(IsEnabled() && !IsDown() ? 0xFF3F3F3F : 0xFFC8C8C8)};
    context->FillPolygon(&brush, cross, 12, SDFillModeAlternate);
}
