/*
 * Shows a magnifier over the page: a region around m_centre is copied from the backing store and
 * drawn enlarged, with a frame, a shadow and lines that join it to its source. At each refresh
 * RefreshOverlay takes the sample, advances the animation and only then asks for the window's
 * rectangle, because m_progress governs its size, its fading and the close button. Region and
 * target sizes are held in window pixels and divided by the raw zoom to get page units. Dragging
 * either moves the window or changes m_targetSize, depending on the part that was hit.
 */
#include "ZoomLayer.h"

#include <algorithm>
#include <cstdlib>

#include "IDocumentUIState.h"
#include "SDBackingStore.h"
#include "SDBitmap.h"
#include "SDGraphicsContext.h"
#include "SDImageAttributes.h"
#include "SDPen.h"

namespace {

const float kEdgeBand = 15.0f;

// Alphas are worked out as 16-bit values of which the low byte is used.
uint32_t AlphaOf(int value)
{
    // A value of 127 gives 0x7F000000. Since only the low byte counts, 256 would wrap to fully
    // transparent, so callers stay within 0 to 255.
    return uint32_t(uint16_t(value) & 0xFFu) << 24;
}

bool Contains(RectF const& rect, tagPOINT point)
{
    // The left and top edges belong to the rectangle, the right and bottom edges do not, so an
    // empty rectangle contains no point.
    return point.x >= rect.X && point.x < rect.X + rect.Width && point.y >= rect.Y && point.y < rect.Y + rect.Height;
}

} // namespace

CZoomLayer::CZoomLayer(boost::shared_ptr<IToolManager> const& tools, IDocumentUIState* uiState,
                       IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next)
    : CPresentationLayer(tools, uiState, host, next)
{
    m_rate = 1.0f;
    m_regionSize = CSize(128, 64);
    // Four times the region on each side, so the initial magnification is 4.
    m_targetSize = CSize(512, 256);
    m_frameColour = Color(0xFF324BFFu);
    m_layerName = L"CZoomLayer";
}

// Up to zoom 1 the open window is 512 by 256 page units, above it 512 by 256
// window pixels, unless twice the region is larger.
void CZoomLayer::Enable(RectF const& region)
{
    const float zoom = RawZoom();
    if (zoom <= 1.0f)
        m_targetSize = CSize(int(512 * zoom), int(256 * zoom));
    else
        m_targetSize = CSize(512, 256);
    CPresentationLayer::Enable(region);
    // At very small zooms a region can round to nothing, and the
    // magnification drag divides by its sides.
    m_regionSize.cx = std::max<LONG>(m_regionSize.cx, 1);
    m_regionSize.cy = std::max<LONG>(m_regionSize.cy, 1);
}

RectF CZoomLayer::GetZoomRect()
{
    // This getter also changes state: it raises the target to at least twice the region, for hit
    // tests as well as for drawing. A drag may leave a smaller target, but the next call corrects
    // it.
    m_targetSize.cx = std::max<LONG>(2 * m_regionSize.cx, m_targetSize.cx);
    m_targetSize.cy = std::max<LONG>(2 * m_regionSize.cy, m_targetSize.cy);
    const float zoom = RawZoom();
    const float p = m_progress;
    // Progress blends the two sizes: with a region of 128, a target of 512, progress 0.5 and zoom
    // 1 the width is 320. At progress 0 the result equals GetSampleRect.
    const float width = ((1 - p) * float(m_regionSize.cx) + p * float(m_targetSize.cx)) / zoom;
    const float height = ((1 - p) * float(m_regionSize.cy) + p * float(m_targetSize.cy)) / zoom;
    return RectF(float(m_centre.x) - width / 2, float(m_centre.y) - height / 2, width, height);
}

RectF CZoomLayer::GetSampleRect()
{
    const float zoom = RawZoom();
    const float width = float(m_regionSize.cx) / zoom;
    const float height = float(m_regionSize.cy) / zoom;
    return RectF(float(m_centre.x) - width / 2, float(m_centre.y) - height / 2, width, height);
}

CPoint CZoomLayer::ConvertFromDocumentToWindowCoordinates(CPoint point)
{
    const float zoom = RawZoom();
    const CRect visible = m_documentUIState ? m_documentUIState->GetVisiblePartOfDocument() : CRect(0, 0, 0, 0);
    // Adding 0.5 before the cut to int rounds positive values to the nearest pixel: at zoom 1.5 an
    // offset of 101 gives 152.
    return CPoint(int(zoom * float(point.x - visible.left) + 0.5f), int(zoom * float(point.y - visible.top) + 0.5f));
}

// --- Input --------------------------------------------------------------------------------

uint32_t CZoomLayer::PointHitPresentation(tagPOINT point)
{
    // The button is tested first because it stands beside the window's corner, where the edge band
    // would otherwise claim the point.
    if (Contains(m_closeButton, point))
        return HitCloseButton;
    const RectF zoomed = GetZoomRect();
    // An eighth is taken off each side, so a window 512 wide has an inner part of 384. The rim
    // around it and the band outside count as the edge.
    const float insetX = zoomed.Width / 8;
    const float insetY = zoomed.Height / 8;
    if (Contains(RectF(zoomed.X + insetX, zoomed.Y + insetY, zoomed.Width - 2 * insetX, zoomed.Height - 2 * insetY),
                 point))
        return HitInner;
    if (Contains(RectF(zoomed.X - kEdgeBand, zoomed.Y - kEdgeBand, zoomed.Width + 2 * kEdgeBand,
                       zoomed.Height + 2 * kEdgeBand),
                 point))
        return HitEdge;
    return HitNothing;
}

// Dragging right or down magnifies more, left or up less; both sides change
// in the region's proportions and never fall below the region.
HRESULT CZoomLayer::OnMouseMove(POINTER_ID, const Context&, unsigned, PointF point)
{
    // E_NOTIMPL tells the caller that this layer did not use the movement.
    if (!m_buttonDown || !m_open)
        return E_NOTIMPL;
    if (m_hitCode == HitNothing || m_hitCode == HitEdge)
        return MoveBy(point);
    if (m_hitCode != HitInner)
        return E_NOTIMPL;
    // The centre stays put during this drag, so the old offset minus the new one is the pointer's
    // movement: with the centre at 100, going from 90 to 95 turns an offset of 10 into 5, and dx
    // is 5.
    const CPoint offset(m_centre.x - int(point.X), m_centre.y - int(point.Y));
    const int dx = m_grabOffset.x - offset.x;
    const int dy = m_grabOffset.y - offset.y;
    // The longer movement decides and the other side follows. For a region of 128 by 64, a dx of
    // 10 adds 10 to the width and 5 to the height.
    if (std::abs(dx) >= std::abs(dy)) {
        m_targetSize.cx += dx;
        m_targetSize.cy += (m_regionSize.cy * dx) / m_regionSize.cx;
    } else {
        m_targetSize.cy += dy;
        m_targetSize.cx += (m_regionSize.cx * dy) / m_regionSize.cy;
    }
    // Storing the offset makes the next event count only the movement since this one.
    m_grabOffset = offset;
    m_targetSize.cx = std::max(m_regionSize.cx, m_targetSize.cx);
    m_targetSize.cy = std::max(m_regionSize.cy, m_targetSize.cy);
    RedrawAll();
    return S_OK;
}

// --- Animation and drawing -------------------------------------------------------------------

void CZoomLayer::Update(double time)
{
    Step(time, true);
}

void CZoomLayer::Sample(SDBackingStore& store)
{
    m_sample.reset(new SDBitmap(m_regionSize.cx, m_regionSize.cy));
    boost::shared_ptr<SDGraphicsContext> context = SDGraphicsContext::FromImage(m_sample);
    const CPoint centre = ConvertFromDocumentToWindowCoordinates(m_centre);
    // The source corner lies half a region left of and above the centre in window pixels, so the
    // sample matches the part outlined by GetSampleRect.
    store.Render(context, 0, 0, float(m_regionSize.cx), float(m_regionSize.cy),
                 float(centre.x - m_regionSize.cx / 2), float(centre.y - m_regionSize.cy / 2), false);
}

void CZoomLayer::RefreshOverlay(SDBackingStore& store, const Context& context, const Context& overlay, double time)
{
    // The base class refreshes first, and does so even when the magnifier is hidden.
    CPageLayer::RefreshOverlay(store, context, overlay, time);
    if (!IsVisible())
        return;
    Sample(store);
    Update(time);
    // The rectangle is taken after Update so that it and the alphas below use the same progress.
    RectF zoomed = GetZoomRect();
    if (overlay) {
        // The costlier interpolation is kept for the fully open window; while it grows or shrinks,
        // bilinear is used.
        overlay->SetInterpolationMode(m_progress >= 1.0f ? SDInterpolationModeHighQualityBicubic
                                                         : SDInterpolationModeBilinear);
        SDImageAttributes attributes;
        overlay->DrawImage(m_sample, zoomed, 0, 0, int(m_regionSize.cx), int(m_regionSize.cy), SDUnitPixel,
                           &attributes);
        SDPen frame(Color((m_frameColour.GetValue() & 0xFFFFFFu) | AlphaOf(int(m_progress * 255))), 2.0f);
        zoomed.X -= 1;
        zoomed.Y -= 1;
        DrawShadowBox(overlay, &frame, zoomed);
        // These lines stay faint: their alpha reaches only 50 of 255 when the window is fully
        // open.
        SDPen lines(Color(0x646464u | AlphaOf(int(m_progress * 50))), 1.0f);
        const RectF sampled = GetSampleRect();
        overlay->DrawRectangle(&lines, sampled);
        const float sampledRight = sampled.X + sampled.Width;
        const float sampledBottom = sampled.Y + sampled.Height;
        const float zoomedRight = zoomed.X + zoomed.Width;
        const float zoomedBottom = zoomed.Y + zoomed.Height;
        overlay->DrawLine(&lines, PointF(sampled.X, sampled.Y), PointF(zoomed.X, zoomed.Y));
        overlay->DrawLine(&lines, PointF(sampledRight, sampled.Y), PointF(zoomedRight, zoomed.Y));
        overlay->DrawLine(&lines, PointF(sampled.X, sampledBottom), PointF(zoomed.X, zoomedBottom));
        overlay->DrawLine(&lines, PointF(sampledRight, sampledBottom), PointF(zoomedRight, zoomedBottom));
    } else {
        // The same shift as in the drawing branch, so the close button gets the same place when
        // there is no overlay to draw on.
        zoomed.X -= 1;
        zoomed.Y -= 1;
    }
    // The button stands right of the window's top-right corner, its bottom
    // level with the window's top.
    if (m_progress == 1.0f)
        PlaceCloseButton(overlay, zoomed, zoomed.Y - 24);
    else
        HideCloseButton();
}

// Five lines along the right and bottom edges, fading outwards.
void CZoomLayer::DrawShadowBox(const Context& context, SDPen const* framePen, RectF const& rect)
{
    // Fully open, step is 200 and the alphas are 0, 40, 80, 120 and 160, while the distance k
    // falls from 5 to 1, so the line nearest the window is the darkest.
    const int step = int(m_progress * 200) & 0xFF;
    for (int i = 0; i < 5; ++i) {
        const float k = float(5 - i);
        SDPen shadow(Color(AlphaOf(i * step / 5)), 1.0f);
        const PointF corner(rect.X + rect.Width + k, rect.Y + rect.Height + k);
        context->DrawLine(&shadow, PointF(rect.X + k, rect.Y + rect.Height + k), corner);
        context->DrawLine(&shadow, corner, PointF(rect.X + rect.Width + k, rect.Y + k));
    }
    // The frame is drawn last so that it lies over the shadow.
    context->DrawRectangle(framePen, rect);
}
