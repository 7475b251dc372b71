/*
 * Draws the page background in a refresh pass and carries out the command picked from the
 * background's context menu. A pass lets the next layer draw first, then fills the page from the
 * model's brush, then draws the protected patterns. A texture brush survives between passes in
 * m_cachedBrush, with m_cachedFill telling when it must be remade; other brushes live for one
 * pass. Menu commands reach the controller, selection or theme controller through the host, and a
 * missing one turns its part of the command into a no-op.
 */
#include "TemplateLayer.h"

#include <memory>

#include "DrawPageHelper.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "IFoliosetThemeController.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "INotePageSelection.h"
#include "IWhiteboardPageLayerHost.h"
#include "SDBrush.h"
#include "SDGraphicsContext.h"
#include "SDSolidBrush.h"

namespace {

const int kPageWidth = 800;

// These two kinds get the white underlay and the lifted clip in RefreshBackingStore.
bool IsHatchOrTexture(const SDBrushConfigure& fill)
{
    return fill.m_eBrushType == SDBrushTypeHatchFill || fill.m_eBrushType == SDBrushTypeTextureFill;
}

} // namespace

CTemplateLayer::CTemplateLayer(IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next)
    : CPageLayer(L"CTemplateLayer", host, next)
{
}

CTemplateLayer::~CTemplateLayer() = default;

void CTemplateLayer::FillPage(const Context& context, SDBrushConfigure& fill, int height)
{
    // Only a fully opaque fill is painted. At 254 this returns, and a hatch or texture page keeps
    // just the white that RefreshBackingStore laid down.
    if (fill.m_Alpha != 255)
        return;
    if (fill.m_eBrushType == SDBrushTypeTextureFill) {
        // The null test covers the first pass and also a GetBrush that answered null, which is
        // tried again on the next pass.
        if (!m_cachedBrush || !m_cachedFill.IsSame(fill)) {
            m_cachedFill = fill;
            m_cachedBrush.reset(fill.GetBrush(255, context->NeedHandleFlip(), nullptr));
            ++m_texturesMade;
        }
        if (m_cachedBrush)
            context->FillRectangle(m_cachedBrush.get(), -1, -1, kPageWidth + 2, height + 2);
        return;
    }
    // The area reaches one unit past the page on each side: for a height of 600 it runs from -1 to
    // 801 across and from -1 to 601 down.
    const RectF area(-1.0f, -1.0f, float(kPageWidth + 2), float(height + 2));
    std::unique_ptr<SDBrush> brush(fill.GetBrush(255, context->NeedHandleFlip(), &area));
    if (brush)
        context->FillRectangle(brush.get(), -1, -1, kPageWidth + 2, height + 2);
}

void CTemplateLayer::RefreshBackingStore(const Context& context, const tagRECT& invalid)
{
    if (m_nextLayer)
        m_nextLayer->RefreshBackingStore(context, invalid);
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel()
                                                     : boost::shared_ptr<INotePageModel>();
    if (!model || !context)
        return;
    const int height = model->GetPageHeight();
    SDBrushConfigure& fill = model->GetBackgroundBrush();
    // The fill is a reference, so the box is set on the object the model handed out, not on a
    // copy.
    fill.SetBoundingBox(RectF(0.0f, 0.0f, 810.0f, 6010.0f));
    const bool wholePage = IsHatchOrTexture(fill);
    if (wholePage) {
        // Hatches and textures lie on white, over the whole page at every pass.
        context->ResetClip();
        SDSolidBrush white(Color(0xFFFFFFFFu));
        context->FillRectangle(&white, -10, -10, 810, 6010);
    }
    FillPage(context, fill, height);
    if (wholePage) {
        // Puts a clip back after the ResetClip above, before the patterns are drawn. SetClip takes
        // a width and height, so left 100 and right 300 become x 100 and width 200.
        context->SetClip(RectF(float(invalid.left), float(invalid.top), float(invalid.right - invalid.left),
                               float(invalid.bottom - invalid.top)));
    }
    CComPtr<IAnnotation4Base> nonRepeating = model->GetProtectedNonRepeatingPattern();
    CComPtr<IAnnotation4Base> repeating = model->GetProtectedRepeatingPattern();
    if (nonRepeating || repeating) {
        CRect place(0, 0, kPageWidth, height);
        CRect clip(invalid);
        DrawProtectedLayerHelper(context, place, clip, nonRepeating, repeating, false);
    }
}

HRESULT CTemplateLayer::OnRButtonDown(POINTER_ID, unsigned, PointF point)
{
    if (!m_host)
        return S_OK;
    const int code = static_cast<int>(
        m_host->ShowBackgroundContextMenu(tagPOINT{static_cast<LONG>(point.X), static_cast<LONG>(point.Y)}));
    boost::shared_ptr<INotePageController> controller = m_host->GetNotePageController();
    // A code without a case, such as 4, changes nothing.
    switch (code) {
    case 1:
        if (controller)
            controller->ClearAllExceptTemplateAndLocked();
        break;
    case 2:
        if (controller) {
            if (boost::shared_ptr<INotePageSelection> selection = controller->GetAllUsersPageSelection())
                selection->SelectBackground();
            // The background is selected before the property UI opens; the UI opens even when
            // there is no selection object.
            m_host->InvokeFormatPropertyUI(static_cast<enPROPTABITEM>(1));
        }
        break;
    case 3:
        if (boost::shared_ptr<INotePageSelection> selection = m_host->GetAllUsersSelPtr())
            selection->SelectAll();
        break;
    case 5: {
        boost::shared_ptr<IFoliosetDocument> document = m_host->GetDocument();
        boost::shared_ptr<IFoliosetThemeController> themes =
            document ? document->GetThemeController() : boost::shared_ptr<IFoliosetThemeController>();
        // A non-null theme controller implies a non-null document, so only the UI state still
        // needs its test.
        if (themes && document->GetDocUIState())
            themes->RemoveTheme(document->GetDocUIState()->GetCurrentPage(), false);
        break;
    }
    case 6:
        if (controller)
            controller->ClearInk();
        break;
    default:
        break;
    }
    return S_OK;
}
