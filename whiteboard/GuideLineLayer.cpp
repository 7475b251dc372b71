#include "GuideLineLayer.h"

#include <cmath>

#include "DragDropLayer.h"
#include "FoliosetNotifier.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "IPlatformServices.h"
#include "IWhiteboardPageLayerHost.h"
#include "SDGraphicsContext.h"
#include "SDMatrix.h"
#include "SDPen.h"
#include "SDSolidBrush.h"

namespace {

const HRESULT PASS_ON = E_NOTIMPL;
const float SLIDER_LENGTH = 16.0f;  // screen pixels
const float SLIDER_HALF_WIDTH = 4.0f;
const float LINE_END = 2000.0f;
const PFCURSOR VERTICAL_GUIDE_CURSOR = 5;
const PFCURSOR HORIZONTAL_GUIDE_CURSOR = 1;
const tagRECT WHOLE_PAGE = {0, 0, 800, 6000};

struct StudentScreen {
    int width;
    int height;
    double ratio;
    double factor;
};

const StudentScreen STUDENT_SCREENS[] = {
    {800, 480, 1.6667, 1.3931},  {800, 600, 1.3333, 1.063},   {1024, 600, 1.7067, 1.4693},
    {1024, 768, 1.3333, 1.1448}, {1152, 864, 1.3333, 1.1704}, {1280, 600, 2.1333, 1.9279},
    {1280, 720, 1.7778, 1.5852}, {1280, 768, 1.6667, 1.4799}, {1280, 800, 1.6, 1.4441},
    {1280, 960, 1.3333, 1.1694}, {1280, 1024, 1.25, 1.093},
};
const double SQUARE_SCREEN_FACTOR = 1.2121212;

} // namespace

CGuideLineLayer::CGuideLineLayer(boost::shared_ptr<IToolManager> const& /*tools*/, IDocumentUIState* uiState,
                                 IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next)
    : CPageLayer(L"CPageLayer", host, next), m_uiState(uiState), m_dragging(false), m_dragVertical(true),
      m_dragIndex(0)
{
}

float CGuideLineLayer::RawZoom()
{
    const float zoom = m_host ? m_host->GetRawZoom() : 1.0f;
    return zoom > 0.0f ? zoom : 1.0f;
}

void CGuideLineLayer::RefreshWholePage()
{
    boost::shared_ptr<IFoliosetDocument> document = m_host ? m_host->GetDocument() : nullptr;
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
    if (document && document->GetNotifier())
        document->GetNotifier()->RefreshScreen(model ? model->GetUniquePageID() : PAGE_ID(), WHOLE_PAGE);
}

// --- Sliders ----------------------------------------------------------------------

int CGuideLineLayer::PointHitSlider(PointF point, bool& vertical)
{
    const float zoom = RawZoom();
    const float strip = SLIDER_LENGTH / zoom;
    const float reach = SLIDER_HALF_WIDTH / zoom;
    const bool inTop = point.Y <= strip, inLeft = point.X <= strip;
    if (!inTop && !inLeft)
        return NO_SLIDER;
    if (inTop && inLeft) {
        if (point.X <= reach) {
            vertical = true;
            return NEW_GUIDE_SLIDER;
        }
        if (point.Y <= reach) {
            vertical = false;
            return NEW_GUIDE_SLIDER;
        }
        return NO_SLIDER;
    }
    // The guide made last lies on top.
    const CAtlArray<int>& guides = inTop ? m_verticalGuides : m_horizontalGuides;
    const float along = inTop ? point.X : point.Y;
    for (size_t i = guides.GetCount(); i-- > 0;) {
        if (guides[i] - reach <= along && along <= guides[i] + reach) {
            vertical = inTop;
            return static_cast<int>(i);
        }
    }
    return NO_SLIDER;
}

HRESULT CGuideLineLayer::OnLButtonDown(POINTER_ID /*pointer*/, const Context& /*context*/, unsigned /*flags*/,
                                       PointF point, CURSORACTION& action)
{
    if (!m_uiState || !m_uiState->AreAlignmentGuidesShown())
        return PASS_ON;
    const int x = static_cast<int>(point.X), y = static_cast<int>(point.Y);
    bool vertical = true;
    const int hit = PointHitSlider(PointF(static_cast<float>(x), static_cast<float>(y)), vertical);
    if (hit == NO_SLIDER)
        return PASS_ON;
    if (m_host) {
        m_host->FinishAnyTextEditing();
        m_host->FinishAnyEquationEditing();
    }
    m_dragging = true;
    m_dragVertical = vertical;
    if (hit == NEW_GUIDE_SLIDER) {
        CAtlArray<int>& guides = vertical ? m_verticalGuides : m_horizontalGuides;
        guides.Add(vertical ? x : y);
        m_dragIndex = static_cast<int>(guides.GetCount()) - 1;
    } else {
        m_dragIndex = hit;
    }
    action = 1;
    return PASS_ON;
}

HRESULT CGuideLineLayer::OnMouseMove(POINTER_ID /*pointer*/, const Context& /*context*/, unsigned /*flags*/,
                                     PointF point)
{
    if (!m_uiState || !m_uiState->AreAlignmentGuidesShown() || !m_dragging)
        return PASS_ON;
    CAtlArray<int>& guides = m_dragVertical ? m_verticalGuides : m_horizontalGuides;
    if (m_dragIndex >= 0 && static_cast<size_t>(m_dragIndex) < guides.GetCount()) {
        const float along = m_dragVertical ? point.X : point.Y;
        guides[m_dragIndex] = static_cast<int>(along < 0.0f ? 0.0f : along);
    }
    RefreshWholePage();
    return PASS_ON;
}

HRESULT CGuideLineLayer::OnLButtonUp(POINTER_ID /*pointer*/, const Context& /*context*/, unsigned /*flags*/,
                                     PointF point)
{
    if (!m_uiState || !m_uiState->AreAlignmentGuidesShown() || !m_dragging)
        return PASS_ON;
    m_dragging = false;
    // Dragged back onto its strip, a guide goes away.
    const float strip = SLIDER_LENGTH / RawZoom();
    CAtlArray<int>& guides = m_dragVertical ? m_verticalGuides : m_horizontalGuides;
    const float along = m_dragVertical ? point.X : point.Y;
    if (along < strip && m_dragIndex >= 0 && static_cast<size_t>(m_dragIndex) < guides.GetCount())
        guides.RemoveAt(static_cast<size_t>(m_dragIndex));
    RefreshWholePage();
    return PASS_ON;
}

HRESULT CGuideLineLayer::SetCursor(POINTER_ID pointer, const boost::shared_ptr<IPlatformServices>& services,
                                   tagPOINT point)
{
    if (!m_uiState || !m_uiState->AreAlignmentGuidesShown())
        return CPageLayer::SetCursor(pointer, services, point);
    bool vertical = m_dragVertical;
    if (!m_dragging) {
        const PointF at(static_cast<float>(point.x), static_cast<float>(point.y));
        if (PointHitSlider(at, vertical) == NO_SLIDER)
            return CPageLayer::SetCursor(pointer, services, point);
    }
    if (services)
        services->SetCursor(vertical ? VERTICAL_GUIDE_CURSOR : HORIZONTAL_GUIDE_CURSOR);
    return S_OK;
}

bool CGuideLineLayer::WantDragStart(tagPOINT point, POINTER_ID pointer)
{
    if (pointer == -1 && m_host)
        pointer = m_host->GetMostRecentPointerID();
    return m_nextLayer ? m_nextLayer->WantDragStart(point, pointer) : false;
}

// --- Drawing ------------------------------------------------------------------------

float CGuideLineLayer::StudentBorderY(int width, int height)
{
    double factor = 0.0;
    for (const StudentScreen& screen : STUDENT_SCREENS) {
        if (screen.width == width && screen.height == height) {
            factor = screen.factor;
            break;
        }
    }
    if (factor == 0.0) {
        const double ratio = static_cast<double>(width) / height;
        if (ratio <= 1.25) {
            factor = SQUARE_SCREEN_FACTOR;
        } else {
            double nearest = -1.0;
            for (const StudentScreen& screen : STUDENT_SCREENS) {
                const double distance = std::fabs(screen.ratio - ratio);
                if (nearest < 0.0 || distance < nearest) {
                    nearest = distance;
                    factor = screen.factor;
                }
            }
        }
    }
    return static_cast<float>(800.0 / factor);
}

void CGuideLineLayer::DrawHSlider(const Context& context, bool newGuide)
{
    const float zoom = RawZoom();
    const float w = SLIDER_HALF_WIDTH / zoom, l = SLIDER_LENGTH / zoom, tip = 12.0f / zoom;
    const SDPen outline(Color(0xFF000000u), 1.0f);
    if (!newGuide) {
        const SDPen line(Color(0xFF0000FFu), 1.0f);
        context->DrawLine(&line, 0.0f, l, 0.0f, LINE_END);
    }
    const PointF slider[5] = {PointF(-w, 0.0f), PointF(-w, tip), PointF(0.0f, l), PointF(w, tip), PointF(w, 0.0f)};
    const SDSolidBrush fill(Color(newGuide ? 0xFF808080u : 0xFFA0A0A0u));
    context->FillPolygon(&fill, slider, 5);
    context->DrawPolygon(&outline, slider, 5);
}

void CGuideLineLayer::DrawGuides(const Context& context)
{
    boost::shared_ptr<SDMatrix> base(new SDMatrix());
    context->GetTransform(base);
    DrawHSlider(context, true);
    boost::shared_ptr<SDMatrix> frame(new SDMatrix(*base));
    frame->Rotate(-90.0f);
    context->SetTransform(frame);
    DrawHSlider(context, true);
    for (size_t i = 0; i < m_verticalGuides.GetCount(); ++i) {
        frame.reset(new SDMatrix(*base));
        frame->Translate(static_cast<float>(m_verticalGuides[i]), 0.0f);
        context->SetTransform(frame);
        DrawHSlider(context, false);
    }
    for (size_t i = 0; i < m_horizontalGuides.GetCount(); ++i) {
        frame.reset(new SDMatrix(*base));
        frame->Rotate(-90.0f);
        frame->Translate(-static_cast<float>(m_horizontalGuides[i]), 0.0f);
        context->SetTransform(frame);
        DrawHSlider(context, false);
    }
    context->SetTransform(base);
}

void CGuideLineLayer::RefreshBackingStore(const Context& context, const tagRECT& rect)
{
    CPageLayer::RefreshBackingStore(context, rect);
    boost::shared_ptr<CDragDropLayer> dragDrop = m_host ? m_host->DragDropLayer() : nullptr;
    if (!context || !m_uiState) {
        if (dragDrop && context)
            dragDrop->RefreshDragDropBackingStore(context, rect);
        return;
    }
    if (m_uiState->ShowStudentPageBorder()) {
        const int width = m_uiState->StudentPageWidth(), height = m_uiState->StudentPageHeight();
        if (width >= 800 && height >= 480) {
            const float y = StudentBorderY(width, height);
            const SDPen border(Color(0xFF0000C0u), 1.0f);
            context->DrawLine(&border, 0.0f, y, 800.0f, y);
        }
    }
    const bool vertical = m_uiState->ShowCenterVertGuide(), horizontal = m_uiState->ShowCenterHorzGuide();
    if (!vertical && !horizontal) {
        if (dragDrop)
            dragDrop->RefreshDragDropBackingStore(context, rect);
        return;
    }
    context->SaveContext();
    RectF visible;
    if (SUCCEEDED(context->GetVisibleClipBounds(&visible)))
        context->SetClip(visible);
    if (m_uiState->AreAlignmentGuidesShown())
        DrawGuides(context);
    const SDPen centre(Color(0xFFC0C0C0u), 0.0f);
    const eSDSmoothingMode smoothing = context->GetSmoothingMode();
    context->SetSmoothingMode(SDSmoothingModeNone);
    if (vertical)
        context->DrawLine(&centre, 400.0f, 0.0f, 400.0f, LINE_END);
    if (horizontal) {
        boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
        const float middle = model ? model->GetPageHeight() * 0.5f : 0.0f;
        context->DrawLine(&centre, 0.0f, middle, 800.0f, middle);
    }
    context->SetSmoothingMode(smoothing);
    context->RestoreContext();
    if (dragDrop)
        dragDrop->RefreshDragDropBackingStore(context, rect);
}
