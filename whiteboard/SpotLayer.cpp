/*
 * Draws the spotlight's cover with its elliptic hole and turns pointer drags into moves or resizes
 * of that hole. GetSpotRect derives the hole from the centre, region size, zoom and opening
 * progress, and both hit testing and painting use it, so the two agree. RefreshOverlay advances
 * the animation before it reads that rectangle. OnMouseMove chooses between moving and resizing by
 * m_hitCode.
 */
#include "SpotLayer.h"

#include <algorithm>
#include <cstdlib>

#include "IDocumentUIState.h"
#include "SDGraphicsContext.h"
#include "SDGraphicsPath.h"
#include "SDPen.h"
#include "SDSolidBrush.h"

namespace {

const float kEdgeBand = 15.0f;
const LONG kSmallestHole = 10;
// The inner outline is inset by 2 on each side, so a hole of 4 or less leaves nothing to draw
// there.
const float kSmallestDrawn = 4.0f;

uint32_t AlphaOf(int value)
{
    // The low byte of the value becomes the alpha byte of a black ARGB colour: 200 gives
    // 0xC8000000. Values must stay within 255, since 256 wraps to 0.
    return uint32_t(uint16_t(value) & 0xFFu) << 24;
}

} // namespace

CSpotLayer::CSpotLayer(boost::shared_ptr<IToolManager> const& tools, IDocumentUIState* uiState,
                       IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next)
    : CPresentationLayer(tools, uiState, host, next)
{
    m_rate = 1.5f;
    m_regionSize = CSize(256, 256);
    m_frameColour = Color(0xFFFFFF00u);
    m_layerName = L"CSpotLayer";
}

void CSpotLayer::Enable(RectF const& region)
{
    CPresentationLayer::Enable(region);
}

RectF CSpotLayer::GetSpotRect()
{
    const float zoom = RawZoom();
    // The region size is in screen pixels, hence the division: 256 at zoom 2 and progress 0.5
    // gives a width of 64 page units.
    const float width = m_progress * (float(m_regionSize.cx) / zoom);
    const float height = m_progress * (float(m_regionSize.cy) / zoom);
    return RectF(float(m_centre.x) - width / 2, float(m_centre.y) - height / 2, width, height);
}

// --- Input --------------------------------------------------------------------------------

// The middle of the hole resizes, the rest of it and a band of 15 units
// around it move.
uint32_t CSpotLayer::PointHitPresentation(tagPOINT point)
{
    // The button is tested first, so that it wins even where the band around a small hole reaches
    // it.
    const RectF& close = m_closeButton;
    if (point.x >= close.X && point.x < close.X + close.Width && point.y >= close.Y &&
        point.y < close.Y + close.Height)
        return HitCloseButton;
    const RectF hole = GetSpotRect();
    const double a = hole.Width / 2 + kEdgeBand;
    const double b = hole.Height / 2 + kEdgeBand;
    const double dx = double(m_centre.x - point.x);
    const double dy = double(m_centre.y - point.y);
    // This is -1 at the centre and 0 on the widened ellipse. For a hole 256 wide, a is 143, and
    // the resizing middle reaches about 45 units sideways (143 times the root of 0.1).
    const double v = dx * dx / (a * a) + dy * dy / (b * b) - 1;
    if (v <= -0.9)
        return HitInner;
    if (v <= 0)
        return HitEdge;
    return HitNothing;
}

// Dragging right or down enlarges the hole, left or up shrinks it, in its
// own proportions and never below 10 by 10 pixels.
HRESULT CSpotLayer::OnMouseMove(POINTER_ID, const Context&, unsigned, PointF point)
{
    if (!m_buttonDown || !m_open)
        return E_NOTIMPL;
    if (m_hitCode == HitNothing || m_hitCode == HitEdge)
        return MoveBy(point);
    if (m_hitCode != HitInner)
        return E_NOTIMPL;
    const CPoint offset(m_centre.x - int(point.X), m_centre.y - int(point.Y));
    // Both offsets are centre minus pointer, so their difference is the pointer's step since the
    // last call: 10 before and 4 now is 6 to the right.
    const int dx = m_grabOffset.x - offset.x;
    const int dy = m_grabOffset.y - offset.y;
    // Clamping before the arithmetic keeps h0, a divisor below, at 10 or more.
    m_regionSize.cx = std::max(m_regionSize.cx, kSmallestHole);
    m_regionSize.cy = std::max(m_regionSize.cy, kSmallestHole);
    const int w0 = m_regionSize.cx;
    const int h0 = m_regionSize.cy;
    // The larger step leads. A hole of 200 by 100 with dy 10 becomes 220 by 110.
    if (std::abs(dx) < std::abs(dy)) {
        m_regionSize.cx = w0 + (w0 * dy) / h0;
        m_regionSize.cy = h0 + dy;
    } else {
        int w1 = w0 + dx;
        if (w1 != 0) {
            m_regionSize.cx = w1;
            if (w1 < 0) {
                m_regionSize.cx = 1;
                w1 = 1;
            }
            m_regionSize.cy = h0 + (h0 * dx) / w1;
        }
    }
    m_grabOffset = offset;
    m_regionSize.cx = std::max(m_regionSize.cx, kSmallestHole);
    m_regionSize.cy = std::max(m_regionSize.cy, kSmallestHole);
    RedrawAll();
    return S_OK;
}

// --- Animation and drawing -------------------------------------------------------------------

void CSpotLayer::Update(double time)
{
    Step(time, false);
}

// Anti-aliasing stays on after the pass, as the cover set it.
void CSpotLayer::RefreshOverlay(SDBackingStore& store, const Context& context, const Context& overlay, double time)
{
    CPageLayer::RefreshOverlay(store, context, overlay, time);
    if (!IsVisible())
        return;
    Update(time);
    const CRect visible = m_documentUIState ? m_documentUIState->GetVisiblePartOfDocument() : CRect(0, 0, 0, 0);
    const RectF hole = GetSpotRect();
    if (hole.Width <= kSmallestDrawn || hole.Height <= kSmallestDrawn)
        return;
    if (overlay) {
        // Clipped to everything but the hole: the ellipse and the bounds
        // together leave the ellipse out.
        RectF bounds;
        overlay->GetVisibleClipBounds(&bounds);
        overlay->SetSmoothingMode(SDSmoothingModeAntiAlias);
        boost::shared_ptr<SDGraphicsPath> outside(new SDGraphicsPath());
        outside->AddEllipse(hole.X, hole.Y, hole.Width, hole.Height);
        outside->AddRectangle(bounds);
        overlay->SetClip(outside);
        SDSolidBrush cover(Color(AlphaOf(int(m_progress * 200))));
        overlay->FillRectangle(&cover, RectF(float(visible.left), float(visible.top), float(visible.Width()),
                                             float(visible.Height())));
        // The clip is lifted before the ring is drawn, because the ring straddles the hole's edge
        // and the clip would cut off its inner half.
        overlay->ResetClip();

        const uint32_t lineAlpha = AlphaOf(int(m_progress * 225));
        // The frame colour's own alpha is masked out, so that the ring fades with the progress.
        SDPen ring(Color((m_frameColour.GetValue() & 0xFFFFFFu) | lineAlpha), 4.0f);
        overlay->DrawEllipse(&ring, hole);
        SDPen outline(Color(lineAlpha), 1.0f);
        overlay->DrawEllipse(&outline, RectF(hole.X + 2, hole.Y + 2, hole.Width - 4, hole.Height - 4));
        overlay->DrawEllipse(&outline, RectF(hole.X - 2, hole.Y - 2, hole.Width + 4, hole.Height + 4));
    }
    // The button stands right of the outer outline, 5 units below its top.
    const RectF outer(hole.X - 2, hole.Y - 2, hole.Width + 4, hole.Height + 4);
    // The button shows only when fully open, not while the hole grows or shrinks.
    if (m_progress == 1.0f)
        PlaceCloseButton(overlay, outer, outer.Y + 5);
    else
        HideCloseButton();
}
