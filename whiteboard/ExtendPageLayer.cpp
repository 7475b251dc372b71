/*
 * Draws a clickable label near the bottom edge of the page and asks the host for a longer page
 * when it is pressed. The label's box is computed afresh from the zoom, the visible part and the
 * page height whenever it is drawn or hit-tested, so drawing, clicks and the cursor agree on its
 * place. The box is in view pixels while points arrive in page units, so hit tests convert the
 * point and drawing changes the transform. A curtain over the page's bottom stops both the drawing
 * and the click.
 */
#include "ExtendPageLayer.h"

#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "IPlatformServices.h"
#include "IWhiteboardPageLayerHost.h"
#include "SDFont.h"
#include "SDGraphicsContext.h"
#include "SDMatrix.h"
#include "SDSolidBrush.h"
#include "SDStringFormat.h"

namespace {

const HRESULT kNotImplemented = static_cast<HRESULT>(0x80004001);
const int kPageLimit = 6000;
const PFCURSOR kPointingHand = 4;

} // namespace

CExtendPageLayer::CExtendPageLayer(CAtlString label, IWhiteboardPageLayerHost* host,
                                   boost::shared_ptr<CPageLayer> next)
    : CPageLayer(L"CExtendPageLayer", host, next), m_label(label)
{
}

void CExtendPageLayer::SetExtendPageString(CAtlString label)
{
    if (!label.IsEmpty())
        m_label = label;
}

void CExtendPageLayer::ExtendPage()
{
    if (m_host)
        m_host->ExpandPage(200, true);
}

int CExtendPageLayer::PageHeight()
{
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel()
                                                     : boost::shared_ptr<INotePageModel>();
    return model ? model->GetPageHeight() : 0;
}

CRect CExtendPageLayer::VisiblePart()
{
    boost::shared_ptr<IFoliosetDocument> document = m_host ? m_host->GetDocument()
                                                            : boost::shared_ptr<IFoliosetDocument>();
    IDocumentUIState* state = document ? document->GetDocUIState().get() : nullptr;
    const CRect visible = state ? state->GetVisiblePartOfDocument() : CRect(0, 0, 0, 0);
    return m_host ? m_host->GetVisiblePartOfDocument(visible) : visible;
}

bool CExtendPageLayer::IsScreenCurtainCoveringPageBottom()
{
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel()
                                                     : boost::shared_ptr<INotePageModel>();
    if (!model)
        return false;
    CRect curtain(0, 0, 0, 0);
    if (model->GetScreenCurtain(curtain) == 0)
        return false;
    // On a page 1000 high, a curtain ending at 970 leaves the label shown and one ending at 971
    // hides it.
    return curtain.bottom > model->GetPageHeight() - 30;
}

RectF CExtendPageLayer::GetExtendPageRect()
{
    const float zoom = m_host ? m_host->GetRenderZoom() : 1.0f;
    const CRect visible = VisiblePart();
    // With zoom 2, a visible part 400 wide whose top is at 100, and a page 1000 high, x is (800 -
    // 100) / 2 = 350 and y is 2 * 900 - 30 = 1770.
    const float x = (zoom * float(visible.Width()) - 100.0f) * 0.5f;
    const float y = zoom * float(PageHeight() - visible.top) - 30.0f;
    return RectF(x, y, 100.0f, 16.0f);
}

bool CExtendPageLayer::IsOnStrip(PointF point)
{
    const PointF screen = m_host ? m_host->ConvertFromPageToScreenRelativeToTopLeftOfViewOfPage(point) : point;
    const RectF strip = GetExtendPageRect();
    return screen.X >= strip.X && screen.X < strip.X + strip.Width && screen.Y >= strip.Y
           && screen.Y < strip.Y + strip.Height;
}

unsigned CExtendPageLayer::GetTextColor()
{
    if (PageHeight() >= kPageLimit)
        return 0xFFB4B4B4u;
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel()
                                                     : boost::shared_ptr<INotePageModel>();
    const COLORREF background = model ? model->GetBackgroundColor() : 0xFFFFFF;
    // COLORREF keeps blue in its high colour byte, so 0xFF0000 is pure blue, on which the usual
    // blue text would vanish.
    return background == 0 || background == 0xFF0000 ? 0xFFFFFFFFu : 0xFF0000FFu;
}

// Drawn in view pixels, over everything the layers below painted.
void CExtendPageLayer::RefreshBackingStore(const Context& context, const tagRECT& invalid)
{
    if (m_nextLayer)
        m_nextLayer->RefreshBackingStore(context, invalid);
    if (!context || IsScreenCurtainCoveringPageBottom())
        return;
    const CRect visible = VisiblePart();
    const float zoom = m_host ? m_host->GetRenderZoom() : 1.0f;
    // Laying out the label costs more than a pen's segment: skip it when the
    // repainted part of the page lies wholly above or below the label's
    // line (whose text may be wider than its box, but never taller).
    const RectF label = GetExtendPageRect();
    // Back in page units, to compare with the invalid rectangle. At zoom 1 with the view's top at
    // 0 and the label at 970, the band runs from 954 to 1002, so a repaint ending at 900 skips the
    // label.
    const float top = float(visible.top) + (label.Y - label.Height) / zoom;
    const float bottom = float(visible.top) + (label.Y + 2.0f * label.Height) / zoom;
    if (float(invalid.bottom) < top || float(invalid.top) > bottom)
        return;
    boost::shared_ptr<SDMatrix> saved(new SDMatrix());
    context->GetTransform(saved);
    // On top of a page-to-view transform, these two calls make one unit one view pixel from the
    // view's top-left, the space GetExtendPageRect answers in. The saved transform must be put
    // back at the end, or later drawing on this context would be shifted and scaled.
    context->TranslateTransform(float(visible.left), float(visible.top));
    context->ScaleTransform(1.0f / zoom, 1.0f / zoom);
    SDFont font(CAtlString(L"Arial"), 10.5f, SDFontStyleUnderline, SDUnitPixel);
    SDStringFormat format(SDSFTypeGenericTypographic);
    format.SetAlignment(SDStringAlignmentCenter);
    SDSolidBrush brush{Color(GetTextColor())};
    context->DrawString(m_label, m_label.GetLength(), &font, GetExtendPageRect(), &format, &brush);
    context->SetTransform(saved);
}

HRESULT CExtendPageLayer::OnLButtonDown(POINTER_ID, const Context&, unsigned, PointF point, CURSORACTION&)
{
    if (IsScreenCurtainCoveringPageBottom())
        return kNotImplemented;
    if (!IsOnStrip(point))
        return kNotImplemented;
    ExtendPage();
    return S_OK;
}

HRESULT CExtendPageLayer::OnLButtonUp(POINTER_ID, const Context&, unsigned, PointF)
{
    // The page was already lengthened on the press, so nothing waits for the release.
    return kNotImplemented;
}

HRESULT CExtendPageLayer::SetCursor(POINTER_ID pointer, const boost::shared_ptr<IPlatformServices>& services,
                                    tagPOINT point)
{
    if (IsOnStrip(PointF(float(point.x), float(point.y)))) {
        if (services)
            services->SetCursor(kPointingHand);
        return S_OK;
    }
    // Off the strip this method calls the next layer itself, unlike the button handlers, which
    // only return kNotImplemented.
    return m_nextLayer ? m_nextLayer->SetCursor(pointer, services, point) : kNotImplemented;
}
