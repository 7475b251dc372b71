// The object-creation layer's presentation pen, fading ink and drawing pass.
#include "Alignment.h"
#include "AnnotationCreationLayer.h"
#include "AnnotationCreationLayerSupport.h"
#include "FadeAnnotationItem.h"
#include "IDocumentUIState.h"
#include "IWhiteboardPageLayerHost.h"
#include "SpotLayer.h"
#include "ZoomLayer.h"
#include "gesture.h"

using namespace AnnotationCreation;

void CAnnotationCreationLayer::FinishPresentationStroke(IAnnotation4Base* stroke, POINTER_ID /*pointer*/)
{
    CAtlArray<tagPenPointF> points;
    stroke->GetAnnotationAsVectorList(false, points, false);
    const CRect area = stroke->get_RedrawRect(false, 1.0f);
    CShapeRecognizer recognizer(points);
    const unsigned shape = recognizer.Recognize();
    if (shape == SHAPE_RECOGNIZED_CIRCLE || shape == SHAPE_RECOGNIZED_SQUARE) {
        // Only the presentation stroke goes; other pointers keep drawing.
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
    // What this layer paints lies on top of everything behind it.
    if (m_nextLayer)
        m_nextLayer->RefreshBackingStore(context, rect);
    const float zoom = RawZoom();
    const RectF everything(0.0f, 0.0f, 10000.0f, 10000.0f);
    const bool guides = m_documentUIState && m_documentUIState->ShowGuides();
    POSITION position = m_inProgress.GetStartPosition();
    while (position) {
        CComPtr<IAnnotation4Base> object = m_inProgress.GetNextValue(position);
        if (!object)
            continue;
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
