// The 3D model object's engine forwarding, pointer input and hit testing.
#include "Annotation3D.h"

#include <cmath>
#include <cstring>

#include "IAnnotation4Base.h"
#include "IGraphics3DUtil.h"
#include "SDGraphicsContext.h"

namespace {

// Both pointers stay null until the Attach functions set them. Nothing here deletes them or counts
// references, so whoever attaches an object must keep it alive while it is in use.
IObject3DPool* g_pObject3DPool = nullptr;
IGraphics3DUtil* g_pGraphics3DUtil = nullptr;
const double kPi = 3.141592653589793;

} // namespace

IObject3DPool* Object3DPoolOfAnnotation3D();
IGraphics3DUtil* Graphics3DUtilOfAnnotation3D();

void AttachObject3DFactoryToAnnotation3D(IObject3DPool* pool)
{
    g_pObject3DPool = pool;
}

void AttachGraphics3DUtilToAnnotation3D(IGraphics3DUtil* util)
{
    g_pGraphics3DUtil = util;
}

IObject3DPool* Object3DPoolOfAnnotation3D()
{
    return g_pObject3DPool;
}

IGraphics3DUtil* Graphics3DUtilOfAnnotation3D()
{
    return g_pGraphics3DUtil;
}

// Starts without an engine model, so methods have to test m_object3D before using it. The load
// counts as pending from the start, which hit testing relies on.
CoAnnotation3D::CoAnnotation3D(ITempFileManager* manager)
    : CAnnotationBase(manager), m_bLoadPending(true), m_bRestoreRect(false), m_savedRect(0, 0, 0, 0),
      m_referenceRect(0, 0, 0, 0), m_anchorFractionX(0), m_anchorFractionY(0), m_scaleX(1.0f), m_scaleY(1.0f),
      m_bScaleGesture(false), m_bRotationGesture(false), m_bSnapshotToStore(false), m_bFreeToRotate(true),
      m_bDirty(true), m_bFirstDraw(true), m_bRingShown(false), m_bScaleInProgress(false), m_bSmallHandles(false),
      m_lastZoom(0), m_pendingMoveX(0), m_pendingMoveY(0), m_lastInputState(0), m_axisUnderPointer(kNoAxis),
      m_activeAxis(kNoAxis), m_bHasStoredMatrix(false)
{
    std::memset(m_beginMatrix, 0, sizeof(m_beginMatrix));
    std::memset(m_endMatrix, 0, sizeof(m_endMatrix));
    std::memset(m_storedMatrix, 0, sizeof(m_storedMatrix));
}

CoAnnotation3D::~CoAnnotation3D()
{
    m_object3D.reset();
    m_snapshot.reset();
}

HRESULT CoAnnotation3D::QueryInterface(const _GUID& riid, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    // Each cast must name the interface, because base classes can lie at different addresses
    // inside the object. IUnknown and IAnnotation4Base get the same pointer, and each success adds
    // a reference that the caller has to release.
    if (riid == UUID_IAnnotation3D) {
        *out = static_cast<IAnnotation3D*>(this);
        AddRef();
        return S_OK;
    }
    if (riid == IID_IUnknown || riid == UUID_IAnnotation4Base) {
        *out = static_cast<IAnnotation4Base*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

// --- Engine forwarding ---------------------------------------------------

long CoAnnotation3D::OnMixedRealityInput(const double* values, const double*)
{
    if (m_object3D)
        m_object3D->ProcessMixedRealityInput(values);
    return 0;
}

int CoAnnotation3D::OnHitTest3D(const PointF& point, float, IObject3D::HitTestInfo& info)
{
    // Answers 2 for a hit and 1 otherwise, also without a model or with an attached one.
    // HitTestBody turns the number straight into a HITTEST, so these values must stay valid hit
    // codes.
    if (!m_object3D || m_object3D->IsAttachedToManipulative())
        return 1;
    return m_object3D->HitTestModel(point.X, point.Y, info) == 2 ? 2 : 1;
}

bool CoAnnotation3D::GetPathList(std::vector<CAtlString>& folders, std::vector<CAtlString>& files)
{
    return m_object3D && m_object3D->GetPathList(folders, files);
}

void CoAnnotation3D::SetAttachedToManipulative(bool attached)
{
    if (!m_object3D)
        return;
    m_object3D->SetAttachedToManipulative(attached);
    m_bFreeToRotate = !attached;
    if (!attached)
        m_bDirty = true;
}

bool CoAnnotation3D::IsAttachedToManipulative()
{
    return m_object3D && m_object3D->IsAttachedToManipulative();
}

bool CoAnnotation3D::OnRotateReset()
{
    if (!m_object3D || !m_object3D->ResetRotation())
        return false;
    m_bDirty = true;
    return true;
}

float CoAnnotation3D::get_GestureZAxisRotation()
{
    float angle = 0, value = 0;
    if (!m_object3D)
        return 0.0f;
    m_object3D->GetAxisRotation(2, angle, value);
    // The engine works in radians: pi / 2 comes out as 90. put_GestureZAxisRotation does the
    // reverse.
    return float(angle * 180.0 / kPi);
}

long CoAnnotation3D::put_GestureZAxisRotation(float degrees)
{
    if (m_object3D)
        m_object3D->SetAxisRotation(2, float(degrees * kPi / 180.0), 0);
    return 0;
}

// Without a model the start is reported as accepted, though no rotation begins. A running scale
// gesture is ended first, so that the two gestures do not overlap.
bool CoAnnotation3D::OnGestureZAxisRotationStart()
{
    if (!m_object3D)
        return true;
    if (m_bScaleGesture)
        OnGestureScaleEnd();
    if (IsDisguised())
        return false;
    if (!m_object3D->BeginAxisRotation(2))
        return false;
    // Set after the engine has accepted the start, so a refusal does not leave axis 2 marked as
    // active for On2DInput to end.
    m_activeAxis = 2;
    m_object3D->SetAxisRotation(2, 0, 0);
    m_bRotationGesture = true;
    return true;
}

int CoAnnotation3D::OnGestureZAxisRotationEnd()
{
    if (!m_object3D)
        return 1;
    const int result = m_object3D->EndAxisRotation(2, 0, 0);
    m_bDirty = true;
    m_activeAxis = kNoAxis;
    m_bRotationGesture = false;
    return result;
}

bool CoAnnotation3D::OnGestureScaleStart()
{
    if (m_bRotationGesture)
        OnGestureZAxisRotationEnd();
    // The two flags differ in reach: m_bScaleGesture marks the gesture itself, while
    // m_bScaleInProgress is also set by the scale handle and keeps On2DInput from taking the
    // release as a click.
    m_bScaleInProgress = true;
    m_bScaleGesture = true;
    return true;
}

bool CoAnnotation3D::OnGestureScaleEnd()
{
    m_bScaleInProgress = false;
    m_bScaleGesture = false;
    return true;
}

void CoAnnotation3D::CacheBeginingMatrix()
{
    if (m_object3D)
        m_object3D->GetRotationMatrix(m_beginMatrix);
}

void CoAnnotation3D::CacheEndMatrix()
{
    if (m_object3D)
        m_object3D->GetRotationMatrix(m_endMatrix);
}

// This and the forwarding methods down to IsAnimatable answer false when there is no model, since
// && stops before the call.
bool CoAnnotation3D::OnSceneExplorationBegin()
{
    return m_object3D && m_object3D->BeginSceneExploration();
}

bool CoAnnotation3D::OnSceneExplorationEnd()
{
    return m_object3D && m_object3D->EndSceneExploration();
}

bool CoAnnotation3D::IsInSceneExplorationMode()
{
    return m_object3D && m_object3D->IsInSceneExplorationMode();
}

bool CoAnnotation3D::MoveCamera(int direction, bool on)
{
    return m_object3D && m_object3D->MoveCamera(direction, on);
}

bool CoAnnotation3D::OnCameraFreeRotationBegin(int x, int y)
{
    return m_object3D && m_object3D->BeginFreeCameraRotation(x, y);
}

bool CoAnnotation3D::OnCameraFreeRotationMove(int x, int y)
{
    return m_object3D && m_object3D->MoveFreeCameraRotation(x, y);
}

bool CoAnnotation3D::OnPlayPauseAnimation()
{
    return m_object3D && m_object3D->PlayPauseAnimation();
}

bool CoAnnotation3D::OnResetAnimation()
{
    return m_object3D && m_object3D->ResetAnimation();
}

bool CoAnnotation3D::IsAnimatable()
{
    return m_object3D && m_object3D->IsAnimatable();
}

bool CoAnnotation3D::CanDisguise() const
{
    return SDGraphicsContext::GetSharedGPURenderContext() != nullptr;
}

void CoAnnotation3D::SetDisguised(bool hidden)
{
    // Without a model the base is not told either, so the object and its engine model do not
    // disagree about being hidden.
    if (!m_object3D)
        return;
    CAnnotationBase::SetDisguised(hidden);
    m_object3D->SetVisible(!hidden);
    m_object3D->SetDisguised(hidden);
}

// --- Input -----------------------------------------------------------------

void CoAnnotation3D::CancelAllOngoingGesture()
{
    if (m_bRotationGesture)
        OnGestureZAxisRotationEnd();
    if (m_bScaleGesture)
        OnGestureScaleEnd();
}

// A click is a press followed straight by a release, and it toggles the ring: Down, Up does so,
// while Down, Move, Up does not. Without a model, redraw is left as the caller set it.
void CoAnnotation3D::On2DInput(InputState state, const PointF& point, bool& redraw)
{
    if (!m_object3D)
        return;
    redraw = false;
    if (state != InputUp) {
        m_lastInputState = state;
        return;
    }
    if (m_activeAxis != kNoAxis) {
        m_object3D->EndAxisRotation(m_activeAxis, point.X, point.Y);
        m_bDirty = true;
        m_activeAxis = kNoAxis;
        redraw = true;
    }
    // Tested before CancelAllOngoingGesture below, which can clear the same flag; the release that
    // ends a scale would otherwise toggle the ring too.
    if (m_bScaleInProgress) {
        m_bScaleInProgress = false;
    } else if (m_lastInputState == InputDown && !IsDisguised()) {
        m_bRingShown = !m_bRingShown;
        redraw = true;
    }
    CancelAllOngoingGesture();
    m_lastInputState = InputUp;
}

bool CoAnnotation3D::OnRotationHandleBegin(const PointF& point, float, CComPtr<IAnnotation4Base>& leader)
{
    // The cancel must come first, because ending a rotation gesture resets m_activeAxis, which is
    // chosen next.
    CancelAllOngoingGesture();
    // With a leader, this model takes over the leader's active axis, so the leader must have begun
    // its rotation already. Without one, the axis comes from the last HitTestRotationHandles.
    if (leader) {
        CComPtr<IAnnotation3D> other;
        if (SUCCEEDED(leader->QueryInterface(UUID_IAnnotation3D, reinterpret_cast<void**>(&other))) && other) {
            if (CoAnnotation3D* model = dynamic_cast<CoAnnotation3D*>(other.p)) {
                m_axisUnderPointer = model->m_activeAxis;
                m_activeAxis = model->m_activeAxis;
            }
        }
    } else {
        m_activeAxis = m_axisUnderPointer;
    }
    if (m_activeAxis == kNoAxis)
        return true;
    if (IsDisguised())
        return false;
    if (m_object3D)
        m_object3D->BeginAxisDrag(m_activeAxis, point.X, point.Y);
    return true;
}

bool CoAnnotation3D::OnScaleHandleBegin(const PointF&, float, CComPtr<IAnnotation4Base>&)
{
    CancelAllOngoingGesture();
    m_bScaleInProgress = true;
    return true;
}

void CoAnnotation3D::OnMultiSelectionRotation(CComPtr<IAnnotation4Base>& leader)
{
    CancelAllOngoingGesture();
    if (IsDisguised() || !leader || !m_object3D)
        return;
    CComPtr<IAnnotation3D> other;
    if (FAILED(leader->QueryInterface(UUID_IAnnotation3D, reinterpret_cast<void**>(&other))) || !other)
        return;
    boost::shared_ptr<IObject3D> lead = other->GetObject3D();
    if (!lead)
        return;
    // Axes 0 to 2 are turned by an angle and 3 is free rotation; outside that range there is
    // nothing to copy.
    const int axis = lead->GetActiveAxis();
    if (axis < 0 || axis > 3)
        return;
    // Begins the axis if this model is not on it yet, so that repeated calls during one turn need
    // not restart it. The leader's angle is then copied, not added.
    if (m_object3D->GetActiveAxis() != axis) {
        m_activeAxis = axis;
        m_object3D->BeginAxisRotation(axis);
    }
    if (axis < 3) {
        float angle = 0, value = 0;
        if (lead->GetAxisRotation(axis, angle, value))
            m_object3D->SetAxisRotation(axis, angle, value);
    } else {
        float a = 0, b = 0, c = 0, d = 0;
        if (lead->GetFreeRotation(a, b, c, d))
            m_object3D->SetFreeRotation(a, b, c, d);
    }
}

void CoAnnotation3D::OnAnnotationSelected()
{
    CancelAllOngoingGesture();
    m_bRingShown = true;
}

HRESULT CoAnnotation3D::PositionHandle(HITTEST hit, float zoom, int x, int y, bool, float* distance, PointF* out)
{
    // A rotation drag hands the pointer back as the handle's place and leaves distance alone. A
    // resize goes to the base with true in place of the caller's flag. Other hits do nothing and
    // still give S_OK.
    if (hit == HITTEST(HITTEST_ROTATE)) {
        if (m_object3D)
            m_object3D->DragAxis(m_activeAxis, float(x), float(y));
        if (out != nullptr)
            *out = PointF(float(x), float(y));
    } else if (hit == HITTEST(HITTEST_RESIZE)) {
        CAnnotationBase::PositionHandle(hit, zoom, x, y, true, distance, out);
    }
    return S_OK;
}

void CoAnnotation3D::put_RawPosition(float left, float top, float right, float bottom, bool follow)
{
    // The move must be added up before the base call changes m_boundingRect. X going from 10 to 15
    // and then to 12 adds 5 and -3, so 2 is pending. The other overload keeps the same sum.
    m_pendingMoveX += left - m_boundingRect.X;
    m_pendingMoveY += top - m_boundingRect.Y;
    CAnnotationBase::put_RawPosition(left, top, right, bottom, follow);
}

void CoAnnotation3D::put_RawPosition(RectF rect)
{
    m_pendingMoveX += rect.X - m_boundingRect.X;
    m_pendingMoveY += rect.Y - m_boundingRect.Y;
    CAnnotationBase::put_RawPosition(rect);
}

void CoAnnotation3D::OffsetBoundingRect(float dx, float dy)
{
    if (!m_object3D || IsRotating())
        return;
    // Recording a move keeps the release after a drag from counting as a click in On2DInput.
    m_lastInputState = InputMove;
    CAnnotationBase::OffsetBoundingRect(dx, dy);
}

// --- Hit testing -----------------------------------------------------------

HITTEST CoAnnotation3D::HitTestAnnotationAgainstPoint(PointF point, float zoom, unsigned long long flags,
                                                      CAtlString& text)
{
    // Goes from the handles over labels and buttons to the body, because the small targets can lie
    // over the body and would lose to it if it were tried first.
    if (!IsVisible())
        return HITTEST(HITTEST_NOTHING);
    const bool loaded = m_object3D && m_object3D->IsLoaded();
    // A model read from the file but not drawn yet is still selectable.
    const bool pending = m_bLoadPending && !m_strModelToken.IsEmpty();
    if (!loaded && !IsDisguised() && !pending)
        return HITTEST(HITTEST_NOTHING);
    // A zoom of -1 reads as 1. The negated test also turns away NaN, which a plain zoom <= 0 would
    // let through.
    if (zoom == -1.0f)
        zoom = 1.0f;
    else if (!(zoom > 0))
        return HITTEST(HITTEST_NOTHING);
    HITTEST hit = HitTestResizeHandles(point, zoom, flags);
    if (!hit.IsNothing())
        return hit;
    hit = HitTestRotationHandles(point, zoom, flags);
    if (!hit.IsNothing())
        return hit;
    if (flags & 0x2000000000ULL) {
        hit = HitTestLabels(point, zoom, flags);
        if (!hit.IsNothing())
            return hit;
    }
    // Handles and labels were tried before this box test, so they can be hit outside it. The
    // fraction is cut off, so 10.9 tests as 10, and the right and bottom edges lie outside.
    const CRect redraw = get_RedrawRect(true, zoom);
    const int px = int(point.X), py = int(point.Y);
    if (px < redraw.left || px >= redraw.right || py < redraw.top || py >= redraw.bottom)
        return HITTEST(HITTEST_NOTHING);
    if (flags & 0x80) {
        hit = HitTestShortcutButton(flags, point, zoom, text);
        if (!hit.IsNothing())
            return hit;
    }
    if (flags & 0x100) {
        hit = HitTestSoundButton(flags, point, zoom, text);
        if (!hit.IsNothing())
            return hit;
    }
    if (flags & 0x1000000000ULL) {
        hit = HitTestDisguiseButton(flags, point, zoom);
        if (!hit.IsNothing())
            return hit;
    }
    if (flags & 0x40) {
        hit = HitTestMoveButton(point, zoom);
        if (!hit.IsNothing())
            return hit;
        hit = HitTestContextButton(point, zoom);
        if (!hit.IsNothing())
            return hit;
    }
    // Mirroring applies to the body test; the handles and buttons above were tried with the
    // unmirrored point.
    MirrorPointIfNeeded(point);
    hit = HitTestBody(point, zoom, flags);
    // A pending model answers as body even when the body test finds nothing, so it can be selected
    // within the redraw box.
    if (hit.IsNothing())
        return HITTEST(pending ? HITTEST_BODY : HITTEST_NOTHING);
    // A model that launches a link or a sound from its whole area answers
    // that, with what to open.
    if (m_linkLaunch == 1) {
        text = m_strLink;
        return HITTEST(HITTEST_LINK);
    }
    if (m_soundLaunch == 1) {
        text = GetPathToSoundFile().GetFilePathString();
        return HITTEST(HITTEST_SOUND);
    }
    return hit;
}

HITTEST CoAnnotation3D::HitTestBody(PointF point, float zoom, unsigned long long flags)
{
    if (IsAttachedToManipulative())
        return HITTEST(HITTEST_NOTHING);
    const RectF& r = m_boundingRect;
    // Half open: a box at X = 50 with Width = 100 takes 149.9 but not 150. The negation makes NaN
    // coordinates miss.
    if (!(point.X >= r.X && point.X < r.X + r.Width && point.Y >= r.Y && point.Y < r.Y + r.Height))
        return HITTEST(HITTEST_NOTHING);
    // A launch is answered before the disguise and the model are asked, so it works over the whole
    // rectangle.
    if (flags & (0x582ULL | 0x800000000ULL)) {
        const HITTEST launch = LaunchOfBody();
        if (!launch.IsNothing())
            return launch;
    }
    if (flags & 0x800000000ULL) {
        if (IsDisguised())
            return OnHitTestDisguise();
        // A loaded model decides the hit through its engine; one that is not loaded falls through
        // to the base test.
        if (m_object3D && m_object3D->IsLoaded()) {
            IObject3D::HitTestInfo info;
            return HITTEST(static_cast<unsigned long long>(OnHitTest3D(point, zoom, info)));
        }
    }
    return CAnnotationBase::HitTestBody(point, zoom, flags);
}

// The cover of a disguised model hides its whole rectangle, in which the
// point already lies.
HITTEST CoAnnotation3D::OnHitTestDisguise() const
{
    return HITTEST(m_pDisguise ? HITTEST_BODY : HITTEST_NOTHING);
}

HITTEST CoAnnotation3D::HitTestResizeHandles(PointF point, float zoom, unsigned long long flags)
{
    if (!(flags & HITTEST_RESIZE) || !m_object3D || !m_object3D->IsLoaded())
        return HITTEST(HITTEST_NOTHING);
    return CAnnotationBase::HitTestResizeHandles(point, zoom, flags);
}

// Lengths are divided by the zoom t so that handles keep their size on the screen: at t = 2 a
// large handle is 34 / 2 = 17 units wide. The outputs are untouched when the answer is false.
bool CoAnnotation3D::MakeRotationHandles(RectF* handles, PointF& centre, float& radius, float t)
{
    if (IsInSceneExplorationMode() || !(t > 0))
        return false;
    const RectF& r = m_boundingRect;
    const float cx = r.X + r.Width / 2, cy = r.Y + r.Height / 2;
    RectF top(cx - 17 / t, r.Y + 4 / t, 34 / t, 34 / t);
    RectF bottom(cx - 17 / t, r.Y + r.Height - 34 / t - 4 / t, 34 / t, 34 / t);
    RectF left(r.X + 4 / t, cy - 17 / t, 34 / t, 34 / t);
    RectF ring(cx - 12 / t, cy - 12 / t, 24 / t, 24 / t);
    // Growing both boxes by 3 on each side makes a gap under 6 units count as an overlap.
    auto grown = [](const RectF& a) { return RectF(a.X - 3, a.Y - 3, a.Width + 6, a.Height + 6); };
    auto overlap = [&](const RectF& a0, const RectF& b0) {
        const RectF a = grown(a0), b = grown(b0);
        return a.X + a.Width > b.X && b.X + b.Width > a.X && a.Y + a.Height > b.Y && b.Y + b.Height > a.Y;
    };
    // At t = 1 a 100 x 100 box is crowded: the top handle ends at 38 and the ring starts at 38, so
    // the handles shrink to 12 and the radius to 5. In a 200 x 200 box the ring starts at 88, and
    // the large set stays.
    const bool crowded = overlap(ring, top) || overlap(ring, bottom) || overlap(ring, left) || overlap(left, top) ||
                         overlap(left, bottom);
    centre = PointF(cx, cy);
    m_bSmallHandles = crowded;
    if (crowded) {
        top = RectF(cx - 6 / t, r.Y + 4 / t, 12 / t, 12 / t);
        bottom = RectF(cx - 6 / t, r.Y + r.Height - 12 / t - 4 / t, 12 / t, 12 / t);
        left = RectF(r.X + 4 / t, cy - 6 / t, 12 / t, 12 / t);
        radius = 5 / t;
    } else {
        radius = 12 / t;
    }
    // The index is the axis number that HitTestRotationHandles reports, so this order must not
    // change on its own.
    handles[0] = left;
    handles[1] = bottom;
    handles[2] = top;
    return true;
}

HITTEST CoAnnotation3D::HitTestRotationHandles(PointF point, float zoom, unsigned long long flags)
{
    if (!(flags & HITTEST_ROTATE) || !m_object3D || !m_object3D->IsLoaded())
        return HITTEST(HITTEST_NOTHING);
    // Forgets the earlier axis before the lock and disguise tests, so that OnRotationHandleBegin
    // does not start on a stale one.
    m_axisUnderPointer = kNoAxis;
    if ((m_lockFlags & 0x8) || IsDisguised())
        return HITTEST(HITTEST_NOTHING);
    RectF handles[3];
    PointF centre;
    float radius = 0;
    if (!MakeRotationHandles(handles, centre, radius, zoom))
        return HITTEST(HITTEST_NOTHING);
    for (int axis = 0; axis < 3; ++axis) {
        const RectF& h = handles[axis];
        if (point.X >= h.X && point.X < h.X + h.Width && point.Y >= h.Y && point.Y < h.Y + h.Height) {
            m_axisUnderPointer = axis;
            return HITTEST(HITTEST_ROTATE);
        }
    }
    // The ring is a circle, tested by distance, and counts just while shown. With radius 12, a
    // point 3 across and 4 down is 5 from the centre and hits; axis 3 means free rotation.
    if (m_bRingShown && std::hypot(point.X - centre.X, point.Y - centre.Y) < radius) {
        m_axisUnderPointer = 3;
        return HITTEST(HITTEST_ROTATE);
    }
    return HITTEST(HITTEST_NOTHING);
}
