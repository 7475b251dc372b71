#include "CaptureAnnotationBase.h"

#include <cmath>
#include <type_traits>

#include "AnnotationRasterImage.h"
#include "AnnotationShape.h"
#include "AnnotationText.h"
#include "Annotationcollection.h"
#include "MatrixRestore.h"
#include "SDBrush.h"
#include "SDGraphicsContext.h"
#include "SDMatrix.h"
#include "SDPen.h"
#include "SDSolidBrush.h"
#include "annotationquestion.h"
#include "annotationstraightline.h"
#include "annotationtable.h"
#include "pagesnap.h"

namespace capture {

namespace {

const float kMinimumRotation = 0.0001f;
// The mask bits that ask for the body.
const DWORD kBodyGroup = 0x6582;

// Left and top edges in, right and bottom edges out.
bool InRect(PointF p, const RectF& r)
{
    return p.X >= r.X && p.X < r.X + r.Width && p.Y >= r.Y && p.Y < r.Y + r.Height;
}

bool StrictlyInRect(PointF p, const RectF& r)
{
    return p.X > r.X && p.X < r.X + r.Width && p.Y > r.Y && p.Y < r.Y + r.Height;
}

RectF Square(PointF centre, float side)
{
    return RectF(centre.X - side / 2.0f, centre.Y - side / 2.0f, side, side);
}

void DrawDisc(const boost::shared_ptr<SDGraphicsContext>& gc, PointF centre, float diameter, Color fill,
              const SDPen& outline)
{
    SDSolidBrush brush(fill);
    const RectF disc = Square(centre, diameter);
    gc->FillEllipse(&brush, disc.X, disc.Y, disc.Width, disc.Height);
    gc->DrawEllipse(&outline, disc.X, disc.Y, disc.Width, disc.Height);
}

} // namespace

template <class Kind>
void CAnnotationForms<Kind>::SetDualLaunch(bool dualLaunch)
{
    this->m_bLinkEverywhere = dualLaunch;
}

template <class Kind>
void CAnnotationForms<Kind>::Transform2DCoordinate(PointF& point)
{
    if (std::fabs(this->m_fRotation) < kMinimumRotation)
        return;
    this->m_pMatrix->RotateAt(this->m_fRotation, this->GetCenter());
    this->m_pMatrix->TransformPoints(&point, 1);
    this->m_pMatrix->Reset();
}

template <class Kind>
void CAnnotationForms<Kind>::Untransform2DCoordinate(PointF& point)
{
    if (std::fabs(this->m_fRotation) < kMinimumRotation)
        return;
    this->m_pMatrix->RotateAt(-this->m_fRotation, this->GetCenter());
    this->m_pMatrix->TransformPoints(&point, 1);
    this->m_pMatrix->Reset();
}

template <class Kind>
HRESULT CAnnotationForms<Kind>::put_RawPosition(float left, float top, float right, float bottom)
{
    if constexpr (std::is_same<Kind, ::CAnnotationBase>::value)
        this->SetBoundingRect(RectF(left, top, right - left, bottom - top));
    else
        Kind::put_RawPosition(left, top, right, bottom, false);
    return S_OK;
}

template <class Kind>
RectF CAnnotationForms<Kind>::ButtonSquare(float zoom)
{
    RectF selection = this->m_boundingRect;
    this->AdjustBoundingRectToSelectionRect(selection, zoom);
    const float side = 18.0f / zoom;
    return RectF(selection.X, selection.Y + selection.Height - side, side, side);
}

template <class Kind>
HITTEST CAnnotationForms<Kind>::HitTestAnnotationAgainstPoint(tagPOINT point, float zoom, DWORD mask,
                                                       CAtlString& text)
{
    if (zoom == -1.0f)
        zoom = 1.0f;
    if (!(zoom > 0.0f))
        return HITTEST_NOTHING;
    if (!this->get_RedrawRect(true, zoom).PtInRect(point))
        return HITTEST_NOTHING;
    PointF local{float(point.x), float(point.y)};
    Untransform2DCoordinate(local);

    HITTEST hit = HITTEST_NOTHING;
    if ((mask & HITTEST_SOUND) && (hit = HitTestSoundButton(mask, local, zoom, text)) != HITTEST_NOTHING)
        return hit;
    if ((mask & HITTEST_LEARNING_OBJECT) &&
        (hit = HitTestLearningObjectButton(mask, local, zoom, text)) != HITTEST_NOTHING)
        return hit;
    if ((mask & HITTEST_INFORMATION) && (hit = HitTestInformationButton(mask, local, zoom)) != HITTEST_NOTHING)
        return hit;
    if ((hit = HitTestResizeHandles(local, zoom, mask)) != HITTEST_NOTHING)
        return hit;
    if (mask & HITTEST_BUTTONS) {
        if ((hit = HITTEST(this->HitTestMoveButton(local, zoom).Bits())) != HITTEST_NOTHING)
            return hit;
        if ((hit = HITTEST(this->HitTestContextButton(local, zoom).Bits())) != HITTEST_NOTHING)
            return hit;
    }
    if ((mask & HITTEST_LINK) && (hit = HitTestShortcutButton(mask, local, zoom, text)) != HITTEST_NOTHING)
        return hit;
    if (!(mask & kBodyGroup))
        return HITTEST_NOTHING;

    this->MirrorPointIfNeeded(local);
    hit = HitTestBody(local, zoom, mask);
    if (hit == HITTEST_NOTHING)
        return HITTEST_NOTHING;
    if (this->m_linkLaunch == 1) {
        text = this->m_strLink;
        return HITTEST_LINK;
    }
    if (this->m_soundLaunch == 1) {
        text = this->GetPathToSoundFile().GetFilePathString();
        return HITTEST_SOUND;
    }
    return hit;
}

template <class Kind>
::HITTEST CAnnotationForms<Kind>::HitTestAnnotationAgainstPoint(PointF point, float zoom, unsigned long long mask,
                                                                CAtlString& text)
{
    tagPOINT whole;
    whole.x = long(point.X);
    whole.y = long(point.Y);
    return ::HITTEST(HitTestAnnotationAgainstPoint(whole, zoom, DWORD(mask), text));
}

template <class Kind>
HITTEST CAnnotationForms<Kind>::HitTestResizeHandles(PointF point, float zoom, DWORD mask)
{
    const bool resizable = this->AllowResize();
    const bool rotationLocked = (this->m_lockFlags & ANNOTATION_LOCK_ROTATE) != 0;
    if (!resizable && rotationLocked)
        return HITTEST_NOTHING;
    PointF resizePoint, rotatePoint;
    RectF selection;
    this->MakeResizeHandles(zoom, resizePoint, selection, rotatePoint);

    RectF box = Square(point, 14.0f / zoom);
    if (resizable) {
        if (this->IsBigEnoughForClickFunnel(zoom))
            box = Square(point, 28.0f / zoom);
        if (InRect(resizePoint, box) && (mask & HITTEST_RESIZE))
            return HITTEST_RESIZE;
    }
    if (this->AllowRotate() && (resizable || !rotationLocked)) {
        // Widened in page units, not screen pixels.
        box = RectF(box.X - 1.0f, box.Y - 1.0f, box.Width + 2.0f, box.Height + 2.0f);
        if (InRect(rotatePoint, box) && (mask & HITTEST_ROTATE))
            return HITTEST_ROTATE;
    }
    return HITTEST_NOTHING;
}

template <class Kind>
HITTEST CAnnotationForms<Kind>::HitTestBody(PointF point, float, DWORD mask)
{
    if (!(mask & HITTEST_BODY))
        return HITTEST_NOTHING;
    RectF selection = this->m_boundingRect;
    this->AdjustBoundingRectToSelectionRect(selection, 0.0f);
    if (!InRect(point, selection))
        return HITTEST_NOTHING;
    if (this->m_soundLaunch == 1 && (this->m_strLink.IsEmpty() || this->m_linkLaunch == 0))
        return HITTEST_SOUND;
    if (this->m_linkLaunch == 1)
        return HITTEST_LINK;
    if (this->m_bThemeText)
        return HITTEST_INFORMATION;
    return HITTEST_BODY;
}

template <class Kind>
HITTEST CAnnotationForms<Kind>::HitTestShortcutButton(DWORD, PointF point, float zoom, CAtlString& text)
{
    if (this->m_strLink.IsEmpty() || (this->m_linkLaunch == 1 && !this->m_bLinkEverywhere))
        return HITTEST_NOTHING;
    if (!StrictlyInRect(point, ButtonSquare(zoom)) && !this->m_bLinkEverywhere)
        return HITTEST_NOTHING;
    text = this->m_strLink;
    return HITTEST_LINK;
}

template <class Kind>
HITTEST CAnnotationForms<Kind>::HitTestSoundButton(DWORD, PointF point, float zoom, CAtlString& text)
{
    const bool linkTakesObject = !this->m_strLink.IsEmpty() && this->m_linkLaunch == 1;
    if (this->m_strSoundToken.IsEmpty() || (this->m_soundLaunch == 1 && !linkTakesObject))
        return HITTEST_NOTHING;
    RectF square = ButtonSquare(zoom);
    // The link button takes the corner.
    if (!this->m_strLink.IsEmpty() && this->m_linkLaunch == 0)
        square.X += square.Width;
    if (!StrictlyInRect(point, square))
        return HITTEST_NOTHING;
    text = this->GetPathToSoundFile().GetFilePathString();
    return HITTEST_SOUND;
}

template <class Kind>
HITTEST CAnnotationForms<Kind>::HitTestLearningObjectButton(DWORD, PointF point, float zoom, CAtlString& text)
{
    if (this->m_strLearningObjectID.IsEmpty() || !StrictlyInRect(point, ButtonSquare(zoom)))
        return HITTEST_NOTHING;
    text = this->m_strLearningObjectID;
    return HITTEST_LEARNING_OBJECT;
}

template <class Kind>
HITTEST CAnnotationForms<Kind>::HitTestInformationButton(DWORD, PointF point, float zoom)
{
    if (!this->m_bThemeText || !StrictlyInRect(point, ButtonSquare(zoom)))
        return HITTEST_NOTHING;
    return HITTEST_INFORMATION;
}

template <class Kind>
HRESULT CAnnotationForms<Kind>::PositionHandle(HITTEST hit, float zoom, int x, int y, bool proportional, float* distance)
{
    if (hit == HITTEST_ROTATE) {
        const PointF centre = this->GetCenter();
        const float dx = float(x) - centre.X, dy = float(y) - centre.Y;
        const float length = std::sqrt(dx * dx + dy * dy);
        // At the centre itself there is no direction to turn to.
        if (length == 0.0f)
            return S_OK;
        float angle = std::asin(dx / length) * 180.0f / 3.14159265f;
        if (dy > 0.0f)
            angle = 180.0f - angle;
        this->put_Rotation(SnapAngle(angle), nullptr);
        return S_OK;
    }
    if (hit == HITTEST_RESIZE) {
        RectF rect;
        if (!DraggedRectangle(zoom, x, y, proportional, distance, rect))
            return S_OK;
        return put_RawPosition(rect.X, rect.Y, rect.X + rect.Width, rect.Y + rect.Height);
    }
    return E_INVALIDARG;
}

template <class Kind>
bool CAnnotationForms<Kind>::DraggedRectangle(float zoom, int x, int y, bool proportional, float* distance,
                                              RectF& rect)
{
    PointF point{float(x), float(y)};
    Untransform2DCoordinate(point);
    rect = this->PositionMoveHandle(zoom, point, proportional, distance);
    const SizeF minimum = this->GetMinimumSize();
    return !(minimum.Width > rect.Width || minimum.Height > rect.Height);
}

template <class Kind>
HRESULT CAnnotationForms<Kind>::PositionHandle(::HITTEST hit, float zoom, int x, int y, bool proportional,
                                               float* distance, PointF*)
{
    return PositionHandle(HITTEST(hit.low), zoom, x, y, proportional, distance);
}

template <class Kind>
HRESULT CAnnotationForms<Kind>::DrawAnnotationSelectionStuff(const boost::shared_ptr<SDGraphicsContext>& gc, float zoom,
                                                      DWORD mask, bool highlighted)
{
    if (!gc)
        return S_OK;
    CMatrixRestore restore(gc);
    this->ApplySelectionDrawingMatrix(gc);
    PointF resizePoint, rotatePoint;
    RectF selection;
    this->MakeResizeHandles(zoom, resizePoint, selection, rotatePoint);

    // Locked objects and cloners show a faint frame.
    const uint32_t base = (this->m_lockFlags != 0 || this->m_bCloner) ? 0x40000000u : 0xFF000000u;
    uint32_t frame = highlighted ? base | 0xFFu : base;
    if (this->m_bThemeText)
        frame = highlighted ? base + 0xFF0000u : base;
    SDPen framePen(Color(frame), 1.0f / zoom);
    framePen.SetDashStyle(SDDashStyleDash);
    SDPen outline(Color(0xFF000000u), 1.0f / zoom);

    gc->DrawRectangle(&framePen, selection);
    if (this->AllowResize() && (mask & HITTEST_RESIZE))
        DrawDisc(gc, resizePoint, 14.0f / zoom, Color(0xFFFFFFFFu), outline);
    if (this->AllowRotate() && !(this->m_lockFlags & ANNOTATION_LOCK_ROTATE) && (mask & HITTEST_ROTATE) &&
        this->GetAnnotationType() != ANNOTATION_TABLE) {
        gc->DrawLine(&framePen, rotatePoint.X, rotatePoint.Y, selection.X + selection.Width / 2.0f, selection.Y);
        DrawDisc(gc, rotatePoint, 16.0f / zoom, Color(highlighted ? 0xFF008000u : 0xFFD3D3D3u), outline);
    }
    if (this->IsBigEnoughForRecognition(zoom) && (mask & HITTEST_BUTTONS))
        this->DrawButton(gc, zoom, this->GetContextButtonLocation(zoom), false);
    if (this->HasMoveHandle())
        this->DrawButton(gc, zoom, this->GetMoveButtonLocation(zoom), true);
    return S_OK;
}

// The main kinds the capture tool has forms of.
template class CAnnotationForms<::CAnnotationBase>;
template class CAnnotationForms<::CoAnnotationShape>;
template class CAnnotationForms<::CoAnnotationStraightLine>;
template class CAnnotationForms<::CoAnnotationRasterImage>;
template class CAnnotationForms<::CoAnnotationText>;
template class CAnnotationForms<::CoAnnotationTable>;
template class CAnnotationForms<::CoAnnotationCollection>;
template class CAnnotationForms<::CoAnnotationQuestion>;

} // namespace capture
