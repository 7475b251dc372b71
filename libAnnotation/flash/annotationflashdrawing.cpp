// CoAnnotationFlash: the movie's picture, the selection frame and title bar
// around it, hit tests, keeping the player's pixel size in step with the
// object, and the pictures given for thumbnails and captures.
#include "annotationflash.h"

#include <algorithm>

#include "DecoratorGeometry.h"
#include "IAnnotationResource.h"
#include "IFlashInterface.h"
#include "MatrixRestore.h"
#include "OrvelDrawImageHelper.h"
#include "SDBitmap.h"
#include "SDFont.h"
#include "SDGraphicsContext.h"
#include "SDLinearGradientBrush.h"
#include "SDPen.h"
#include "SDSolidBrush.h"
#include "SDStringFormat.h"

namespace {

const float kMaxSide = 2400.0f;
const float kPageScopeRight = 800.0f;
const uint32_t kActiveBarTop = 0xFF4876FF;
const uint32_t kActiveBarBottom = 0xFF7EC0EE;
const uint32_t kInactiveBarTop = 0xFF767676;
const uint32_t kInactiveBarBottom = 0xFFC0C0C0;

bool Inside(const RectF& r, PointF p)
{
    return p.X >= r.X && p.Y >= r.Y && p.X < r.X + r.Width && p.Y < r.Y + r.Height;
}

int ClampPixels(float value)
{
    return static_cast<int>(std::min(kMaxSide, std::max(1.0f, value)));
}

using decorator_geometry::Grown;
using decorator_geometry::Union;

} // namespace

bool CoAnnotationFlash::IsUnlocked() const
{
    return m_bCloner || (m_lockFlags & 2) == 0;
}

// ---------------------------------------------------------------------------
// Drawing

HRESULT CoAnnotationFlash::DrawAnnotation(const SDGraphicsContextPtr& gc, RectF clip, bool thumbnail, float zoom)
{
    if (!gc || m_pFlash == nullptr)
        return E_INVALIDARG;
    const auto clamped = [](float side) { return side > kMaxSide ? kMaxSide : (side <= 0.0f ? 1.0f : side); };
    // Drawing is asked often; the place changes only when a side is out of range.
    if (clamped(m_boundingRect.Height) != m_boundingRect.Height || clamped(m_boundingRect.Width) != m_boundingRect.Width) {
        RectF& place = BoundingRectToChange();
        place.Height = clamped(place.Height);
        place.Width = clamped(place.Width);
    }
    m_pendingRepaint = m_boundingRect;
    if (!thumbnail) {
        const CRect area(static_cast<int>(clip.X), static_cast<int>(clip.Y), static_cast<int>(clip.X + clip.Width),
                         static_cast<int>(clip.Y + clip.Height));
        if (HitTestAnnotationAgainstRedrawRect(area) == HITTEST_NOTHING)
            return S_OK;
        if (zoom != -1.0f && (zoom != m_fDrawingScale || m_pFlash->IsScaleModeSetToNoScale())) {
            m_fDrawingScale = zoom;
            m_pFlash->ResizeInternalFlashControlToScreenPixels(
                CSize(static_cast<int>(zoom * m_boundingRect.Width), static_cast<int>(zoom * m_boundingRect.Height)));
        }
    }
    CMatrixRestore restore(gc);
    ApplyInteriorDrawingMatrix(gc, &clip);
    if (thumbnail) {
        DrawGalleryThumbnail(gc);
    } else {
        m_pFlash->DrawBitmapIntoGraphics(gc, m_boundingRect, m_pendingRepaint, static_cast<int>(m_alpha), false);
        m_pendingRepaint = RectF(0, 0, 1, 1);
    }
    return S_OK;
}

HRESULT CoAnnotationFlash::DrawAnnotationSelectionStuff(const SDGraphicsContextPtr& gc, float zoom,
                                                        unsigned long long mask, bool active, Color)
{
    if (!gc)
        return E_FAIL;
    if (!m_bShowBorder)
        return S_OK;
    DrawAnnotationWithShiftedBorder(gc, zoom, mask, active);
    CMatrixRestore restore(gc);
    RectF everything(0, 0, 10000, 10000);
    ApplyInteriorDrawingMatrix(gc, &everything);
    if (m_bCloner || ((m_lockFlags & 2) == 0 && (mask & HITTEST_CONTEXT_BUTTON) != 0))
        DrawMoveRect(gc, zoom, active);
    if (IsBigEnoughForRecognition(zoom) && (mask & HITTEST_CONTEXT_BUTTON) != 0) {
        PointF button = GetContextButtonLocation(zoom);
        if (IsUnlocked()) {
            button.Y -= m_fBarOffset / zoom;
            if (m_bShowTitleBar)
                button.Y -= 6.5f / zoom;
        }
        DrawButton(gc, zoom, button, false);
    }
    return S_OK;
}

HRESULT CoAnnotationFlash::DrawAnnotationWithShiftedBorder(const SDGraphicsContextPtr& gc, float zoom,
                                                           unsigned long long mask, bool active)
{
    if (!gc)
        return E_FAIL;
    CMatrixRestore restore(gc);
    ApplySelectionDrawingMatrix(gc);
    PointF handle, rotation;
    RectF selection;
    MakeResizeHandles(zoom, handle, selection, rotation);
    if (IsUnlocked()) {
        selection.Y -= m_fBarOffset / zoom;
        selection.Height += m_fBarOffset / zoom;
    }
    const uint32_t alpha = (m_lockFlags != 0 || m_bCloner) ? 0x40000000u : 0xFF000000u;
    const uint32_t rgb = active ? 0x0000FFu : 0x000000u;
    SDPen frame(Color(alpha | rgb), 1.0f / zoom);
    frame.SetDashStyle(SDDashStyleDash);
    gc->DrawRectangle(&frame, selection);
    if ((m_lockFlags & 4) == 0 && (mask & HITTEST_RESIZE) != 0) {
        const float side = 14.0f / zoom;
        const RectF circle(handle.X - side / 2.0f, handle.Y - side / 2.0f, side, side);
        SDSolidBrush white(Color(0xFFFFFFFF));
        SDPen outline(Color(0xFF000000), 1.0f / zoom);
        gc->FillEllipse(&white, circle);
        gc->DrawEllipse(&outline, circle);
    }
    return S_OK;
}

HRESULT CoAnnotationFlash::DrawMoveRect(const SDGraphicsContextPtr& gc, float zoom, bool active)
{
    if (!gc || !m_bShowTitleBar || !IsUnlocked())
        return S_OK;
    RectF bar = CalculateMoveRect(zoom);
    const bool out = IsTitlebarOutOfPageScope(bar);
    const Color top(active ? kActiveBarTop : kInactiveBarTop);
    const Color bottom(active ? kActiveBarBottom : kInactiveBarBottom);
    SDLinearGradientBrush gradient(bar, top, bottom, SDLinearGradientModeVertical);
    gc->FillRectangle(&gradient, bar);
    if (out) {
        RectF alternative = CalculateAltMoveRect(zoom);
        SDLinearGradientBrush below(alternative, top, bottom, SDLinearGradientModeVertical);
        gc->FillRectangle(&below, alternative);
    }
    DrawFlashTitle(gc, zoom, bar);
    m_fBarHeight = bar.Height;
    return S_OK;
}

HRESULT CoAnnotationFlash::DrawFlashTitle(const SDGraphicsContextPtr& gc, float zoom, RectF bar)
{
    if (!gc || m_title.IsEmpty())
        return S_OK;
    SDFont font(CAtlString(L"Arial"), 15.0f / zoom, SDFontStyleBold, SDUnitPixel);
    SDSolidBrush white(Color(0xFFFFFFFF));
    SDStringFormat format(SDSFTypeGenericDefault);
    const RectF text(bar.X + 8.0f / zoom, bar.Y + 4.0f / zoom, bar.Width, bar.Height - 4.0f / zoom);
    return gc->DrawString(m_title, -1, &font, text, &format, &white);
}

// ---------------------------------------------------------------------------
// Title bar geometry

RectF CoAnnotationFlash::CalculateMoveRect(float zoom)
{
    const float m = m_fSelectionMargin;
    RectF bar(m_boundingRect.X - 0.5f / zoom - m, m_boundingRect.Y - 28.0f / zoom + m / zoom - m,
              m_boundingRect.Width + 2.0f * m, 24.0f / zoom);
    if (bar.Y < 0.0f)
        bar.Y = 0.0f;
    return bar;
}

RectF CoAnnotationFlash::CalculateAltMoveRect(float zoom)
{
    const float m = m_fSelectionMargin;
    RectF bar = CalculateMoveRect(zoom);
    bar.Y = m_boundingRect.Y + m_boundingRect.Height + 14.0f / zoom - m / zoom - m;
    if (bar.Y < 0.0f)
        bar.Y = 0.0f;
    return bar;
}

bool CoAnnotationFlash::IsTitlebarOutOfPageScope(RectF bar)
{
    PointF centre(bar.X + bar.Width / 2.0f, bar.Y);
    TransformAroundPoint(centre, GetCenter());
    const CFloatBox corners = Transform2dRectangle(bar);
    const PointF a(corners.x0, corners.y0);
    const PointF b(corners.x1, corners.y1);
    auto onPage = [](PointF p) { return p.X >= 0.0f && p.Y >= 0.0f; };
    if (!onPage(a) && !onPage(b) && !onPage(centre))
        return true;
    auto inScope = [](PointF p) { return p.X <= kPageScopeRight && p.Y >= 0.0f; };
    if (inScope(a) || inScope(b))
        return false;
    return centre.X > kPageScopeRight || centre.Y < 0.0f;
}

// ---------------------------------------------------------------------------
// Hit tests

HITTEST CoAnnotationFlash::HitTestBody(PointF point, float zoom, unsigned long long mask)
{
    if (m_bShowBorder && m_bShowTitleBar && (mask & HITTEST_CONTEXT_BUTTON) != 0 && (mask & HITTEST_BODY) != 0) {
        RectF bar = CalculateMoveRect(zoom);
        if (IsTitlebarOutOfPageScope(bar))
            bar = CalculateAltMoveRect(zoom);
        if (Inside(bar, point))
            return HITTEST_BODY;
    }
    RectF body = m_boundingRect;
    // While selected the bar sits over the movie's top: the hit area moves
    // up with it by the bar's height.
    if (m_bSelectionAnnounced)
        body.Y -= m_fBarHeight;
    if (!Inside(body, point) || IsClickThrough(point))
        return HITTEST_NOTHING;
    if ((mask & 0x400) != 0)
        return 0x400;
    if ((mask & HITTEST_LINK) != 0)
        return HITTEST_BODY;
    return HITTEST_NOTHING;
}

HITTEST CoAnnotationFlash::HitTestContextButton(PointF point, float zoom)
{
    if (!IsBigEnoughForRecognition(zoom))
        return HITTEST_NOTHING;
    PointF centre = GetContextButtonLocation(zoom);
    if (centre.X == ANNOTATION_NO_PLACE && centre.Y == ANNOTATION_NO_PLACE)
        return HITTEST_NOTHING;
    if (IsUnlocked())
        centre.Y -= m_fBarOffset / zoom;
    const float side = (IsBigEnoughForClickFunnel(zoom) ? 32.0f : 16.0f) / zoom;
    const RectF square(centre.X - side / 2.0f, centre.Y - side / 2.0f, side, side);
    return Inside(square, point) ? HITTEST_CONTEXT_BUTTON : HITTEST_NOTHING;
}

HITTEST CoAnnotationFlash::HitTestResizeHandles(PointF point, float zoom, unsigned long long mask)
{
    if (!m_bShowBorder)
        return HITTEST_NOTHING;
    UntransformAroundPoint(point, GetCenterPoint());
    const float side = (IsBigEnoughForClickFunnel(zoom) ? 28.0f : 14.0f) / zoom;
    const RectF square(point.X - side / 2.0f, point.Y - side / 2.0f, side, side);
    PointF handle, rotation;
    RectF selection;
    MakeResizeHandles(zoom, handle, selection, rotation);
    if (Inside(square, handle) && (mask & HITTEST_RESIZE) != 0)
        return HITTEST_RESIZE;
    return HITTEST_NOTHING;
}

bool CoAnnotationFlash::IsPixelTransparent(PointF point)
{
    if (m_pFlash == nullptr)
        return false;
    const PointF movie = ConvertDocPointToFlashCoordinate(point, m_fDrawingScale);
    if (movie.X < 0.0f || movie.Y < 0.0f)
        return false;
    return m_pFlash->IsPixelTransparent(movie);
}

bool CoAnnotationFlash::IsClickThrough(PointF point)
{
    if (m_bClickThrough && IsTransparent())
        return IsPixelTransparent(point);
    return false;
}

// ---------------------------------------------------------------------------
// Repaint and size

CRect CoAnnotationFlash::get_RedrawRect(bool withHandles, float zoom)
{
    CRect rect = CAnnotationBase::get_RedrawRect(withHandles, zoom);
    rect.InflateRect(static_cast<int>(16.0f / zoom), static_cast<int>((m_fBarOffset + 25.0f) / zoom));
    return rect;
}

HRESULT CoAnnotationFlash::AdviseInvalidateRect(const tagRECT* rect, bool)
{
    if (rect != nullptr) {
        const RectF area(float(rect->left), float(rect->top), float(rect->right - rect->left),
                         float(rect->bottom - rect->top));
        const RectF joined = Union(m_pendingRepaint, area);
        const float tiny = 1.0f / 8388608.0f;
        m_pendingRepaint = (joined.Width > tiny && joined.Height > tiny) ? joined : area;
    } else {
        m_pendingRepaint = m_boundingRect;
    }
    if (m_pRedrawAdvise != nullptr)
        m_pRedrawAdvise->RequestRedraw(m_annotationID);
    return S_OK;
}

void CoAnnotationFlash::put_RawPosition(float left, float top, float right, float bottom, bool follow)
{
    float oldLeft = 0, oldTop = 0, oldRight = 0, oldBottom = 0;
    CAnnotationBase::get_RawPosition(&oldLeft, &oldTop, &oldRight, &oldBottom);
    const bool same = left == oldLeft && top == oldTop && right == oldRight && bottom == oldBottom;
    CAnnotationBase::put_RawPosition(left, top, right, bottom, follow);
    if (same)
        return;
    if (m_pFlash != nullptr)
        m_pFlash->ForceInternalInvalidate(RectF(0, 0, m_boundingRect.Width * m_fDrawingScale,
                                                m_boundingRect.Height * m_fDrawingScale));
    if (m_pRedrawAdvise != nullptr)
        m_pRedrawAdvise->RequestRedraw(m_annotationID);
}

void CoAnnotationFlash::put_RawPosition(RectF rect)
{
    put_RawPosition(rect.X, rect.Y, rect.X + rect.Width, rect.Y + rect.Height, true);
}

void CoAnnotationFlash::OffsetBoundingRect(float dx, float dy)
{
    CAnnotationBase::OffsetBoundingRect(dx, dy);
    if (m_pFlash != nullptr)
        m_pFlash->RespondToMove(m_boundingRect);
}

HRESULT CoAnnotationFlash::PositionHandle(HITTEST hit, float zoom, int x, int y, bool proportional, float* distance,
                                          PointF* corner)
{
    if (hit != 32)
        CAnnotationBase::PositionHandle(hit, zoom, x, y, proportional, distance, corner);
    if (m_pFlash != nullptr)
        m_pFlash->RespondToMove(m_boundingRect);
    return S_OK;
}

void CoAnnotationFlash::moveResizeHandleByDistance(PointF& out, PointF distance, float zoom)
{
    CAnnotationBase::moveResizeHandleByDistance(out, distance, zoom);
}

void CoAnnotationFlash::AdjustSelectionRectToBoundingRect(RectF& rect, float)
{
    if (m_pFlash == nullptr)
        return;
    if (m_pFlash->IsScaleModeSetToNoScale())
        rect = Grown(rect, -m_fSelectionMargin);
    m_pFlash->ResizeInternalFlashControlToScreenPixels(
        CSize(static_cast<int>(rect.Width * m_fDrawingScale), static_cast<int>(rect.Height * m_fDrawingScale)));
}

void CoAnnotationFlash::AdjustBoundingRectToSelectionRect(RectF& rect, float)
{
    if (m_pFlash == nullptr)
        return;
    if (m_pFlash->IsScaleModeSetToNoScale())
        rect = Grown(rect, m_fSelectionMargin);
    m_pFlash->ResizeInternalFlashControlToScreenPixels(
        CSize(ClampPixels(rect.Width * m_fDrawingScale), ClampPixels(rect.Height * m_fDrawingScale)));
}

// ---------------------------------------------------------------------------
// Pictures

boost::shared_ptr<SDBitmap> CoAnnotationFlash::GetGenericFlashBMP()
{
    if (!pAnnotationResource_G)
        return boost::shared_ptr<SDBitmap>();
    return boost::dynamic_pointer_cast<SDBitmap>(pAnnotationResource_G->GetFlashBitmap());
}

boost::shared_ptr<SDBitmap> CoAnnotationFlash::GetThumbnail()
{
    if (m_pFlash != nullptr)
        if (boost::shared_ptr<SDBitmap> picture = m_pFlash->GetFlashSnapshotAsSDBitmapPtr(false))
            return picture;
    return GetGenericFlashBMP();
}

HRESULT CoAnnotationFlash::DrawGalleryThumbnail(const boost::shared_ptr<SDGraphicsContext>& gc)
{
    if (!gc || m_pFlash == nullptr)
        return E_INVALIDARG;
    if (!pAnnotationResource_G)
        return S_OK;
    boost::shared_ptr<SDImage> picture = m_pFlash->GetFlashSnapshotAsSDBitmapPtr(false);
    const bool firstOfVideo = m_type == ANNOTATION_VIDEO && m_bFirstThumbnail;
    if (!picture || firstOfVideo) {
        picture = pAnnotationResource_G->GetFlashBitmap();
        if (firstOfVideo)
            m_bFirstThumbnail = false;
    }
    if (!picture)
        return S_OK;
    return gc->DrawImage(picture, m_boundingRect, 0.0f, 0.0f, float(picture->GetWidth()),
                         float(picture->GetHeight()), SDUnitPixel, nullptr);
}

HRESULT CoAnnotationFlash::GetFlashScreenSnapper(RectF area, COrvelFilePath& file, float zoom)
{
    MarkDirty();
    if (m_pFlash == nullptr)
        return E_FAIL;
    boost::shared_ptr<SDBitmap> picture = m_pFlash->GetFlashSnapshotAsSDBitmapPtr(false);
    if (!picture)
        return E_FAIL;
    float fx = zoom, fy = zoom;
    if (!m_pFlash->IsScaleModeSetToNoScale() && m_movieSize.cx > 0 && m_movieSize.cy > 0) {
        fx = zoom * m_boundingRect.Width / float(m_movieSize.cx);
        fy = zoom * m_boundingRect.Height / float(m_movieSize.cy);
    }
    const int width = static_cast<int>(area.Width * fx);
    const int height = static_cast<int>(area.Height * fy);
    if (width <= 0 || height <= 0)
        return E_FAIL;
    boost::shared_ptr<SDBitmap> cut(new SDBitmap(width, height));
    HRESULT drawn = E_FAIL;
    if (boost::shared_ptr<SDGraphicsContext> gc = SDGraphicsContext::FromImage(cut)) {
        gc->SetInterpolationMode(SDInterpolationModeHighQuality);
        drawn = gc->DrawImage(picture, -static_cast<int>(area.X * fx), -static_cast<int>(area.Y * fy));
    }
    if (FAILED(drawn))
        return E_FAIL;
    file = COrvelFilePath::CreateTempFileName(CAtlString(L".png"));
    _GUID encoder;
    if (OrvelDrawImageHelper::GetEncoderClsid(L"image/png", &encoder) < 0)
        return E_FAIL;
    const HRESULT saved = cut->Save(file.GetFilePathString(), &encoder);
    return FAILED(saved) ? saved : S_OK;
}

void CoAnnotationFlash::HideBitmap()
{
    if (m_pFlash != nullptr)
        m_pFlash->HideBitmap();
}

void CoAnnotationFlash::DisplayBitmap(float zoom, bool selected)
{
    if (m_pFlash != nullptr)
        m_pFlash->DisplayBitmap(zoom, selected);
}
