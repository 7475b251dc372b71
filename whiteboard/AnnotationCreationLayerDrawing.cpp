// The object-creation layer's presentation pen, fading ink and drawing pass.
#include <algorithm>
#include <cmath>

#include "Alignment.h"
#include "AnnProp.h"
#include "AnnotationCreationLayer.h"
#include "AnnotationInkBased.h"
#include "AnnotationCreationLayerSupport.h"
#include "FadeAnnotationItem.h"
#include "IDocumentUIState.h"
#include "IWhiteboardPageLayerHost.h"
#include "SDDrawingCache.h"
#include "SpotLayer.h"
#include "ZoomLayer.h"
#include "gesture.h"

using namespace AnnotationCreation;

namespace {

template <class Record>
decltype(Record::m_value) PropertyOf(IAnnotation4Base* object, PROPERTYID id)
{
    Record record(id);
    object->GetProperty(&record);
    return record.m_value;
}

// The stroke maps its points onto its growing box, which moves them by float
// rounding only: far less than a level of any pixel.
bool SamePoint(PointF a, PointF b, float zoom)
{
    const float tolerance = 1e-3f / (zoom > 0.0f ? zoom : 1.0f);
    return std::fabs(a.X - b.X) <= tolerance && std::fabs(a.Y - b.Y) <= tolerance;
}

// The page area the stroke's segments between the two points can paint:
// their box grown by half the widest line drawn (the halo is a device pixel
// wider than the pen), line ends, and a device pixel of smoothing.
RectF SegmentsReach(CAnnotationInkbased* ink, int first, int last, float zoom)
{
    PointF p = ink->GetPoint(first, false, false);
    float left = p.X, top = p.Y, right = p.X, bottom = p.Y;
    for (int i = first + 1; i <= last; ++i) {
        p = ink->GetPoint(i, false, false);
        left = std::min(left, p.X);
        top = std::min(top, p.Y);
        right = std::max(right, p.X);
        bottom = std::max(bottom, p.Y);
    }
    const float pixel = zoom > 0.0f ? 1.0f / zoom : 1.0f;
    const float reach =
        std::max({0.5f * (ink->GetAdjustedPenWidth() + pixel), 0.5f, ink->GetPenInflation()}) + pixel;
    return RectF(left - reach, top - reach, right - left + 2 * reach, bottom - top + 2 * reach);
}

RectF Union(const RectF& a, const RectF& b)
{
    const float left = std::min(a.X, b.X), top = std::min(a.Y, b.Y);
    const float right = std::max(a.X + a.Width, b.X + b.Width);
    const float bottom = std::max(a.Y + a.Height, b.Y + b.Height);
    return RectF(left, top, right - left, bottom - top);
}

// Where the whole stroke can paint: its segments' reach, grown by another
// width for a dot, and what the stroke reports it repaints.
RectF StrokeReach(CAnnotationInkbased* ink, IAnnotation4Base* object, float zoom)
{
    const int points = ink->GetNumberOfPoints();
    RectF reach = object->get_RedrawRectF(true);
    if (points > 0) {
        RectF segments = SegmentsReach(ink, 0, points - 1, zoom);
        const float width = std::max(ink->GetAdjustedPenWidth(), 1.0f);
        segments = RectF(segments.X - width, segments.Y - width, segments.Width + 2 * width,
                         segments.Height + 2 * width);
        reach = Union(reach, segments);
    }
    return reach;
}

} // namespace

bool CAnnotationCreationLayer::InkLook::operator==(const InkLook& other) const
{
    return colour == other.colour && width == other.width && alpha == other.alpha && startCap == other.startCap &&
           endCap == other.endCap && widthRatio == other.widthRatio;
}

void CAnnotationCreationLayer::FinishPresentationStroke(IAnnotation4Base* stroke, POINTER_ID pointer)
{
    CAtlArray<tagPenPointF> points;
    stroke->GetAnnotationAsVectorList(false, points, false);
    const CRect area = stroke->get_RedrawRect(false, 1.0f);
    CShapeRecognizer recognizer(points);
    const unsigned shape = recognizer.Recognize();
    if (shape == SHAPE_RECOGNIZED_CIRCLE || shape == SHAPE_RECOGNIZED_SQUARE) {
        // The spotlight and the magnifier keep the ends of every contact
        // that follows for themselves: a stroke still being drawn would
        // never be finished, so it goes with the presentation stroke.
        DropStrokesOfOtherPointers(pointer);
        const RectF circled = recognizer.GetRawSize();
        if (shape == SHAPE_RECOGNIZED_CIRCLE && m_spotLayer)
            m_spotLayer->Enable(circled);
        if (shape == SHAPE_RECOGNIZED_SQUARE && m_zoomLayer)
            m_zoomLayer->Enable(circled);
    } else {
        CComPtr<IAnnotation4Base> held(stroke);
        m_fadingInk.Add(boost::shared_ptr<FadeAnnotationItem>(new FadeAnnotationItem(held, 6.0f, 4.0f)));
    }
    Invalidate(area);
}

void CAnnotationCreationLayer::DropStrokesOfOtherPointers(POINTER_ID kept)
{
    std::vector<POINTER_ID> others;
    for (POSITION at = m_inProgress.GetStartPosition(); at;) {
        const POINTER_ID pointer = m_inProgress.GetNextKey(at);
        if (pointer != kept)
            others.push_back(pointer);
    }
    for (POINTER_ID pointer : others) {
        CComPtr<IAnnotation4Base> object = GetLocalAnnotationCreation(pointer);
        m_inProgress.RemoveKey(pointer);
        // A measuring tool drawn along ends its share of the stroke, and the
        // pointer's next stroke is free of it.
        auto entry = m_constrainingTools.find(pointer);
        if (entry != m_constrainingTools.end()) {
            PointF end;
            if (entry->second)
                entry->second->ConstrainPointEnd(end);
            m_constrainingTools.erase(entry);
        }
        if (object)
            Invalidate(object->get_RedrawRect(true, RawZoom()));
    }
}

void CAnnotationCreationLayer::UpdateFadingInk(double elapsed)
{
    CRect area(0, 0, 0, 0);
    size_t i = 0;
    while (i < m_fadingInk.GetCount()) {
        boost::shared_ptr<FadeAnnotationItem> item = m_fadingInk[i];
        item->FadeAnnotation(elapsed);
        const int transparency = item->GetTransparency();
        CComPtr<IAnnotation4Base> stroke = item->GetAnnotation();
        const CRect strokeArea = stroke ? stroke->get_RedrawRect(true, RawZoom()) : CRect(0, 0, 0, 0);
        if (transparency == 0) {
            m_fadingInk.RemoveAt(i);
            Widen(area, strokeArea);
            continue;
        }
        if (transparency <= 254)
            Widen(area, strokeArea);
        ++i;
    }
    if (!area.IsRectEmpty())
        Invalidate(area);
}

void CAnnotationCreationLayer::RefreshBackingStore(const Context& context, const tagRECT& rect)
{
    // What this layer paints lies on top of everything behind it; a repaint
    // only the live ink asked for lays it on what they painted before.
    const float zoom = RawZoom();
    if (m_nextLayer && !m_backdrop.Paint(context, rect, zoom)) {
        m_nextLayer->RefreshBackingStore(context, rect);
        m_backdrop.Keep(context, rect);
    }
    m_backdrop.PaintDone();
    const RectF everything(0.0f, 0.0f, 10000.0f, 10000.0f);
    const bool guides = m_documentUIState && m_documentUIState->ShowGuides();
    POSITION position = m_inProgress.GetStartPosition();
    if (m_inProgress.GetCount() != 1)
        ForgetCachedInk();
    while (position) {
        POINTER_ID pointer = 0;
        CComPtr<IAnnotation4Base> object;
        m_inProgress.GetNextAssoc(position, pointer, object);
        if (!object)
            continue;
        if (!DrawInkFromCache(context, pointer, object, zoom))
            object->DrawAnnotation(context, everything, false, zoom);
        if (m_guidesActive) {
            RectF bounds = object->get_RedrawRectF(true);
            DrawAlignmentFeedback(context, m_alignmentPartners, zoom, bounds, guides, guides, PAGE_CENTRE_X,
                                  PageCentreY(), m_documentUIState ? m_documentUIState->GuideColor() : 0);
        }
    }
    for (size_t i = 0; i < m_fadingInk.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> stroke = m_fadingInk[i]->GetAnnotation();
        if (stroke)
            stroke->DrawAnnotation(context, everything, false, zoom);
    }
}

// The picture's memory goes with the stroke: a page keeps none while nothing
// is being written.
void CAnnotationCreationLayer::ForgetCachedInk()
{
    if (!m_cachedInk)
        return;
    m_cachedInk.Release();
    if (m_inkCache)
        m_inkCache->Release();
}

// Pen ink grows by a segment or two per move, while drawing it again costs a
// stroke of everything near the repainted area: the picture of a lone solid
// pen stroke is kept and only its changed parts are drawn into it. Other
// kinds (translucent highlighters, dashes restarting at the clip, strokes a
// ruler holds) are drawn directly.
bool CAnnotationCreationLayer::DrawInkFromCache(const Context& context, POINTER_ID pointer,
                                                IAnnotation4Base* object, float zoom)
{
    CAnnotationInkbased* ink = dynamic_cast<CAnnotationInkbased*>(object);
    const bool fits = context && ink && m_inProgress.GetCount() == 1 &&
                      object->GetAnnotationType() == ANNOTATION_PEN && object->get_Rotation() == 0.0f &&
                      PropertyOf<CDashStyleProp>(object, PROPID_DASHSTYLE) == SDDashStyleSolid &&
                      m_constrainingTools.find(pointer) == m_constrainingTools.end();
    if (!fits) {
        ForgetCachedInk();
        return false;
    }
    InkLook look;
    look.colour = PropertyOf<CColorProp>(object, PROPID_LINECOLOR);
    look.width = PropertyOf<CLongProp>(object, PROPID_LINETHICKNESS);
    look.alpha = PropertyOf<CLongProp>(object, PROPID_TRANSPARENCY);
    look.startCap = long(PropertyOf<CLineCapProp>(object, PROPID_LINESTARTTYPE));
    look.endCap = long(PropertyOf<CLineCapProp>(object, PROPID_LINEENDTYPE));
    look.widthRatio = PropertyOf<CFloatProp>(object, PROPID_WIDTHMULTIPLIER);
    const int points = ink->GetNumberOfPoints();
    if (!m_inkCache)
        m_inkCache.reset(new SDDrawingCache());
    // Up to the second point a dot becomes a line and line ends settle.
    const bool same =
        m_cachedInk == object && look == m_cachedLook && m_cachedPoints >= 2 && points >= m_cachedPoints;
    if (!same || !SamePoint(ink->GetPoint(m_cachedPoints - 1, false, false), m_cachedLastPoint, zoom))
        m_inkCache->Reset();
    else if (points > m_cachedPoints)
        m_inkCache->MarkChanged(SegmentsReach(ink, m_cachedPoints - 1, points - 1, zoom));
    m_cachedInk = object;
    m_cachedLook = look;
    m_cachedPoints = points;
    if (points > 0)
        m_cachedLastPoint = ink->GetPoint(points - 1, false, false);
    const RectF everything(0.0f, 0.0f, 10000.0f, 10000.0f);
    return m_inkCache->Paint(*context, [&] { return StrokeReach(ink, object, zoom); }, [&](const boost::shared_ptr<SDGraphicsContext>& picture) {
        object->DrawAnnotation(picture, everything, false, zoom);
    });
}
