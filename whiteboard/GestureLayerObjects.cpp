// The gesture layer's object gestures: turning and resizing page objects
// (a selected object's whole set) with two fingers. During the gesture the
// objects follow the fingers directly; at its end they are put back and the
// final state goes through the page controller in one undo command.
#include "GestureLayer.h"

#include <cmath>

#include "AnnProp.h"
#include "AutoUndoCommand.h"
#include "FoliosetNotifier.h"
#include "IAnnotation3D.h"
#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "IWhiteboardPageLayerHost.h"
#include "NotePageController.h"
#include "PageObjectProperties.h"
#include "annotationhelper.h"

namespace {

const ANNOTATION_TYPE kStraightLine = ANNOTATION_TYPE(4);
const ANNOTATION_TYPE k3DObject = ANNOTATION_TYPE(39);
const tagUNDOREDOTYPE kUndoResize = tagUNDOREDOTYPE(29);
const tagUNDOREDOTYPE kUndoRotate = tagUNDOREDOTYPE(30);
const LONG kLockResize = 0x4;
const LONG kLockRotate = 0x8;
const float kMaximumWidth = 1600.0f;

CComPtr<IAnnotation3D> As3D(IAnnotation4Base* object)
{
    if (!object || object->GetAnnotationType() != k3DObject)
        return CComPtr<IAnnotation3D>();
    return PageObjects::Query<IAnnotation3D>(object, UUID_IAnnotation3D);
}

bool ReadGate(IAnnotation4Base* object, PROPERTYID gate, LONG lockBit)
{
    bool allowed = true;
    PageObjects::ReadBool(object, gate, allowed);
    LONG flags = 0;
    PageObjects::ReadLong(object, PROPID_LOCKFLAGS, flags);
    return allowed && (flags & lockBit) == 0;
}

RectF RawPositionOf(IAnnotation4Base* object)
{
    RectF rect;
    object->get_RawPosition(&rect);
    return rect;
}

// The pointer whose selection holds the object; -1 when none does or the
// controller keeps no selections.
POINTER_ID SelectionPointerOf(INotePageController* controller, ANNOTATION_ID id)
{
    auto* editing = dynamic_cast<CNotePageController*>(controller);
    return editing ? editing->FindSelectionPointerID(id) : POINTER_ID(-1);
}

// One undo step for a whole gesture: over the object's selection set when
// it has one, else a command of no pointer.
std::unique_ptr<CAutoUndoCommand> GestureUndoCommand(IFoliosetDocument* document, tagUNDOREDOTYPE type,
                                                     INotePageController* controller,
                                                     CAtlArray<ANNOTATION_ID>& ids, ANNOTATION_ID id)
{
    if (ids.GetCount() == 0)
        return std::unique_ptr<CAutoUndoCommand>(new CAutoUndoCommand(document, type, POINTER_ID(-1), 0));
    return std::unique_ptr<CAutoUndoCommand>(
        new CAutoUndoCommand(document, type, ids, SelectionPointerOf(controller, id), 0));
}

} // namespace

CComPtr<IAnnotation4Base> CGestureLayer::FindObject(ANNOTATION_ID id)
{
    boost::shared_ptr<INotePageModel> model = m_pageHost ? m_pageHost->GetNotePageModel()
                                                         : boost::shared_ptr<INotePageModel>();
    return model ? model->FindInMasterList(id) : CComPtr<IAnnotation4Base>();
}

void CGestureLayer::CollectSet(ANNOTATION_ID id, CAtlArray<ANNOTATION_ID>& ids)
{
    if (m_pageHost)
        m_pageHost->GetSelSet(id, ids);
    if (ids.GetCount() == 0)
        ids.Add(id);
}

bool CGestureLayer::IsGestureRotatable(IAnnotation4Base* object)
{
    return object && ReadGate(object, PROPID_GESTUREROTATE, kLockRotate);
}

bool CGestureLayer::IsGestureScalable(IAnnotation4Base* object)
{
    return object && ReadGate(object, PROPID_GESTURESCALE, kLockResize);
}

HRESULT CGestureLayer::OnAnnotationGestureBegin(const Context&, WhiteBoardGestureType type, IAnnotation4Base* object,
                                                PointF, PointF, PointF)
{
    if (!object || !m_pageHost)
        return E_FAIL;
    if (type == WhiteBoardGestureScale && IsGestureScalable(object))
        BeginScaleGesture(object);
    else if (type == WhiteBoardGestureRotate && IsGestureRotatable(object))
        BeginRotateGesture(object);
    return S_OK;
}

HRESULT CGestureLayer::OnAnnotationGestureEnd(const Context&, WhiteBoardGestureType type, IAnnotation4Base* object,
                                              PointF centre, PointF, PointF, bool degrees)
{
    if (!object || !m_pageHost)
        return E_FAIL;
    if (type == WhiteBoardGestureScale)
        EndScaleGesture(object);
    else if (type == WhiteBoardGestureRotate)
        EndRotateGesture(object, centre, degrees);
    return S_OK;
}

void CGestureLayer::BeginRotateGesture(IAnnotation4Base* object)
{
    const ANNOTATION_ID id = PageObjects::IdOf(object);
    std::vector<AnnotationRotateInfo>& infos = m_rotateInfos[id];
    infos.clear();
    CAtlArray<ANNOTATION_ID> ids;
    CollectSet(id, ids);
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> member = FindObject(ids[i]);
        if (!member || !IsGestureRotatable(member))
            continue;
        float rotation = member->get_Rotation();
        const RectF rect = RawPositionOf(member);
        if (CComPtr<IAnnotation3D> model = As3D(member)) {
            model->OnGestureZAxisRotationStart();
            rotation = model->get_GestureZAxisRotation();
        }
        infos.push_back(AnnotationRotateInfo{ids[i], rotation, rect});
    }
    m_rotateAngles[id] = 0.0f;
}

void CGestureLayer::BeginScaleGesture(IAnnotation4Base* object)
{
    const ANNOTATION_ID id = PageObjects::IdOf(object);
    std::vector<AnnotationScaleInfo>& infos = m_scaleInfos[id];
    infos.clear();
    CAtlArray<ANNOTATION_ID> ids;
    CollectSet(id, ids);
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> member = FindObject(ids[i]);
        if (!member || !IsGestureScalable(member))
            continue;
        if (CComPtr<IAnnotation3D> model = As3D(member))
            model->OnGestureScaleStart();
        infos.push_back(AnnotationScaleInfo{ids[i], RawPositionOf(member)});
    }
}

HRESULT CGestureLayer::OnScaleGestureOverAnnotation(const Context&, IAnnotation4Base* object, PointF centre, PointF,
                                                    PointF, float scaleDelta)
{
    if (!object || !m_pageHost)
        return E_FAIL;
    auto entry = m_scaleInfos.find(PageObjects::IdOf(object));
    if (entry == m_scaleInfos.end())
        return S_OK;
    const size_t count = entry->second.size();
    for (const AnnotationScaleInfo& info : entry->second) {
        CComPtr<IAnnotation4Base> member = FindObject(info.id);
        if (!member || !CanApplyNewScaleOnAnnotation(member, scaleDelta, info.rect))
            continue;
        RectF r = RawPositionOf(member);
        const float gx = (r.Width * (scaleDelta + 1) - r.Width) * 0.5f;
        const float gy = (r.Height * (scaleDelta + 1) - r.Height) * 0.5f;
        if (gx == 0 && gy == 0)
            continue;
        InvalidateAnnotation(member);
        r = RectF(r.X - gx, r.Y - gy, r.Width + 2 * gx, r.Height + 2 * gy);
        if (count < 2) {
            // The point under the fingers stays put while the object grows.
            const PointF c = CAnnotationManipulator::GetAnnotationCenter(member);
            const PointF moved(c.X - (centre.X - c.X) * scaleDelta, c.Y - (centre.Y - c.Y) * scaleDelta);
            r.X = moved.X - r.Width / 2;
            r.Y = moved.Y - r.Height / 2;
        }
        member->put_RawPosition(r);
        InvalidateAnnotation(member);
    }
    return S_OK;
}

bool CGestureLayer::CanApplyNewScaleOnAnnotation(IAnnotation4Base* object, float scaleDelta, RectF const& startRect)
{
    if (!object || !m_pageHost)
        return false;
    const RectF raw = RawPositionOf(object);
    RectF sel = raw;
    object->AdjustBoundingRectToSelectionRect(sel, m_pageHost->GetRenderZoom());
    const float newWidth = sel.Width * (scaleDelta + 1);
    const float newHeight = (scaleDelta + 1) * sel.Height;
    float minWidth = raw.Width <= 0 ? std::min(1.0f, startRect.Width)
                                    : std::min(1.0f, startRect.Width * sel.Width / raw.Width);
    float minHeight = raw.Height <= 0 ? std::min(1.0f, startRect.Height)
                                      : std::min(1.0f, startRect.Height * sel.Height / raw.Height);
    const SizeF minimum = object->GetMinimumSize();
    minWidth = std::max(minWidth, minimum.Width);
    minHeight = std::max(minHeight, minimum.Height);
    const bool widthOk = (newWidth >= minWidth || newWidth >= sel.Width) && newWidth <= kMaximumWidth;
    const bool heightOk = (newHeight >= minHeight || newHeight >= sel.Height) && newHeight <= 2.0f * PageHeight();
    return widthOk && heightOk;
}

float CGestureLayer::ConvertAngleFromRadToDegree(float radians)
{
    float degrees = std::fmod(radians * 57.29578f, 360.0f);
    if (degrees < 0)
        degrees += 360.0f;
    return degrees;
}

HRESULT CGestureLayer::OnRotateGestureOverAnnotation(const Context&, IAnnotation4Base* object, PointF centre, PointF,
                                                     PointF, float angleDelta, bool degrees)
{
    if (!object || !m_pageHost)
        return E_FAIL;
    const ANNOTATION_ID id = PageObjects::IdOf(object);
    auto entry = m_rotateInfos.find(id);
    if (entry == m_rotateInfos.end())
        return S_OK;
    const size_t count = entry->second.size();
    const float accumulated = (m_rotateAngles[id] += angleDelta);
    const float total = degrees ? accumulated : ConvertAngleFromRadToDegree(accumulated);
    const float step = degrees ? angleDelta : ConvertAngleFromRadToDegree(angleDelta);
    for (const AnnotationRotateInfo& info : entry->second) {
        CComPtr<IAnnotation4Base> member = FindObject(info.id);
        if (!member)
            continue;
        InvalidateAnnotation(member);
        if (CComPtr<IAnnotation3D> model = As3D(member)) {
            model->put_GestureZAxisRotation(info.rotation + total);
        } else if (member->GetAnnotationType() == kStraightLine) {
            if (count < 2) {
                member->put_RawPosition(info.rect);
                CAnnotationManipulator::RotateAnnotationAroundPoint(member, centre, total, true);
            } else {
                member->put_Rotation(step, nullptr);
            }
        } else if (count < 2) {
            CAnnotationManipulator::RotateAnnotationAroundPoint(member, centre, step, true);
        } else {
            member->put_Rotation(info.rotation + total, nullptr);
        }
        InvalidateAnnotation(member);
    }
    return S_OK;
}

HRESULT CGestureLayer::OnRotateGestureOverPoint(const Context& context, PointF point, float angle)
{
    if (!m_pageHost)
        return E_FAIL;
    if (!m_objectGestureActive) {
        boost::shared_ptr<INotePageModel> model = m_pageHost->GetNotePageModel();
        CComPtr<IAnnotation4Base> object =
            model ? model->GetForegroundAnnotationByPoint(point, m_pageHost->GetRenderZoom(), 2, nullptr, nullptr)
                  : CComPtr<IAnnotation4Base>();
        if (!object)
            return S_OK;
        m_gestureObject = object;
        OnAnnotationGestureBegin(context, WhiteBoardGestureRotate, object, PointF(), PointF(), PointF());
        m_objectGestureActive = true;
    }
    if (!m_gestureObject)
        return S_OK;
    // Held for the step: the step may make another holder let go.
    CComPtr<IAnnotation4Base> object = m_gestureObject;
    const PointF centre = object->GetCenterPoint();
    return OnRotateGestureOverAnnotation(context, object, centre, point, point, -angle, true);
}

void CGestureLayer::EndRotateGesture(IAnnotation4Base* object, PointF centre, bool degrees)
{
    const ANNOTATION_ID id = PageObjects::IdOf(object);
    auto entry = m_rotateInfos.find(id);
    if (entry == m_rotateInfos.end())
        return;
    const std::vector<AnnotationRotateInfo> infos = entry->second;
    const size_t count = infos.size();
    const float accumulated = m_rotateAngles[id];
    const float total = degrees ? accumulated : ConvertAngleFromRadToDegree(accumulated);
    bool changed3D = false;
    boost::shared_ptr<IFoliosetDocument> document = Document();
    boost::shared_ptr<INotePageController> controller = m_pageHost->GetNotePageController();
    if (!infos.empty() && document && controller) {
        CAtlArray<ANNOTATION_ID> ids;
        m_pageHost->GetSelSet(id, ids);
        const bool none = ids.GetCount() == 0;
        const std::unique_ptr<CAutoUndoCommand> command =
            GestureUndoCommand(document.get(), kUndoRotate, controller.get(), ids, id);
        for (const AnnotationRotateInfo& info : infos) {
            CComPtr<IAnnotation4Base> member = FindObject(info.id);
            if (!member)
                continue;
            const POINTER_ID pointer = none ? POINTER_ID(-1) : SelectionPointerOf(controller.get(), info.id);
            PointF pivot = centre;
            if (CComPtr<IAnnotation3D> model = As3D(member)) {
                const float z = model->get_GestureZAxisRotation();
                if (z != info.rotation) {
                    member->put_RawPosition(info.rect);
                    controller->PutRotation(info.id, z, pointer, &pivot);
                }
                model->OnGestureZAxisRotationEnd();
                changed3D = true;
                continue;
            }
            const bool line = member->GetAnnotationType() == kStraightLine;
            const float finalAngle = line ? total : member->get_Rotation();
            const float startAngle = line ? -total : info.rotation;
            if (finalAngle == startAngle)
                continue;
            if (count < 2) {
                member->put_Rotation(startAngle, &pivot);
                member->put_RawPosition(info.rect);
                controller->PutRotation(info.id, finalAngle, pointer, &pivot);
            } else {
                member->put_Rotation(startAngle, nullptr);
                controller->PutRotation(info.id, finalAngle, pointer, nullptr);
            }
        }
    }
    m_rotateAngles[id] = 0.0f;
    m_rotateInfos.erase(id);
    if (changed3D)
        FireRedraw(CRect(0, 0, 800, 6000));
}

void CGestureLayer::EndScaleGesture(IAnnotation4Base* object)
{
    const ANNOTATION_ID id = PageObjects::IdOf(object);
    auto entry = m_scaleInfos.find(id);
    if (entry == m_scaleInfos.end())
        return;
    const std::vector<AnnotationScaleInfo> infos = entry->second;
    bool changed3D = false;
    boost::shared_ptr<IFoliosetDocument> document = Document();
    boost::shared_ptr<INotePageController> controller = m_pageHost->GetNotePageController();
    if (!infos.empty() && document && controller) {
        CAtlArray<ANNOTATION_ID> ids;
        m_pageHost->GetSelSet(id, ids);
        const bool none = ids.GetCount() == 0;
        const std::unique_ptr<CAutoUndoCommand> command =
            GestureUndoCommand(document.get(), kUndoResize, controller.get(), ids, id);
        for (const AnnotationScaleInfo& info : infos) {
            CComPtr<IAnnotation4Base> member = FindObject(info.id);
            if (!member)
                continue;
            const RectF now = RawPositionOf(member);
            if (now.X == info.rect.X && now.Y == info.rect.Y && now.Width == info.rect.Width &&
                now.Height == info.rect.Height)
                continue;
            const POINTER_ID pointer = none ? POINTER_ID(-1) : SelectionPointerOf(controller.get(), info.id);
            member->put_RawPosition(info.rect);
            controller->PutPosition(info.id, now, pointer);
            if (CComPtr<IAnnotation3D> model = As3D(member)) {
                model->OnGestureScaleEnd();
                changed3D = true;
            }
        }
    }
    m_scaleInfos.erase(id);
    if (changed3D)
        FireRedraw(CRect(0, 0, 800, 6000));
}

void CGestureLayer::InvalidateAnnotation(IAnnotation4Base* object)
{
    if (!object || !m_pageHost)
        return;
    CRect r = object->get_RedrawRect(true, m_pageHost->GetRenderZoom());
    FireRedraw(r);
    boost::shared_ptr<IFoliosetDocument> document = Document();
    if (CFoliosetNotifier* notifier = document ? document->GetNotifier() : nullptr)
        notifier->PageRectInvalidated(PageId(), &r);
}
