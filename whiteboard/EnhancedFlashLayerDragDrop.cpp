// Drag and drop between the page and its movies: drags over and drops on
// movies that accept them, files a movie declined, and drags that movies
// start of their own content.
#include "EnhancedFlashLayer.h"

#include "AnnProp.h"
#include "AnnotationArray.h"
#include "DragDropLayer.h"
#include "ExternalDataConverter.h"
#include "FileManipulator.h"
#include "FoliosetNotifier.h"
#include "IDropTargetAnnotation.h"
#include "IFlashAnnotation.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "INotePageSelection.h"
#include "IWhiteboardPageLayerHost.h"

using WhiteboardPage::Contact;
using WhiteboardPageLayers::DraggingInfo;

namespace {

const ANNOTATION_TYPE kFlashMovie = ANNOTATION_FLASH;
const ANNOTATION_TYPE kFlashVideo = ANNOTATION_VIDEO;
const unsigned long long kMovieMask = (0x10ULL << 32) | 0x484;
const DWORD kInsideMovie = 0x400;

CComPtr<IFlashAnnotation> MovieOf(IAnnotation4Base* object)
{
    CComPtr<IFlashAnnotation> movie;
    if (object)
        object->QueryInterface(UUID_IFlashAnnotation, reinterpret_cast<void**>(&movie.p));
    return movie;
}

bool Holds(const CAtlArray<ANNOTATION_ID>* ids, ANNOTATION_ID id)
{
    if (!ids)
        return false;
    for (size_t i = 0; i < ids->GetCount(); ++i) {
        if ((*ids)[i] == id)
            return true;
    }
    return false;
}

tagPOINT Truncated(Contact const& contact)
{
    tagPOINT point;
    point.x = static_cast<LONG>(contact.x);
    point.y = static_cast<LONG>(contact.y);
    return point;
}

} // namespace

tagPOINT CEnhancedFlashLayer::GetLastDropPoint() const
{
    tagPOINT point;
    point.x = m_lastDropX;
    point.y = m_lastDropY;
    return point;
}

// --- Finding the movie under a drag --------------------------------------------------------

CComPtr<IDropTargetAnnotation> CEnhancedFlashLayer::DropTargetAt(PointF point, const CAtlArray<ANNOTATION_ID>* dragged,
                                                                 bool skipDraggedIndexes, const FSK_DRAG_TYPE* type)
{
    INotePageModel* model = Model();
    if (!model)
        return CComPtr<IDropTargetAnnotation>();
    for (unsigned i = 0;; ++i) {
        CComPtr<IAnnotation4Base> object = model->GetForegroundAnnotationByIndex(i);
        if (!object)
            break;
        bool draggedHere = false;
        for (size_t d = 0; skipDraggedIndexes && dragged && d < dragged->GetCount(); ++d)
            draggedHere = draggedHere || model->GetForegroundAnnotationIndex((*dragged)[d]) == static_cast<int>(i);
        if (draggedHere)
            continue;
        CAtlString unused;
        const HITTEST hit = object->HitTestAnnotationAgainstPoint(point, RawZoom() / 2, kMovieMask, unused);
        if (hit.low != kInsideMovie || hit.high != 0)
            continue;
        const ANNOTATION_TYPE kind = object->GetAnnotationType();
        if (kind != kFlashMovie && kind != kFlashVideo)
            continue;
        // A dragged movie is never its own drop target.
        CLongProp id(PROPID_ANNOTATIONID);
        id.m_value = -1;
        object->GetProperty(&id);
        if (Holds(dragged, id.m_value))
            continue;
        CComPtr<IDropTargetAnnotation> target;
        object->QueryInterface(UUID_IDropTargetAnnotation, reinterpret_cast<void**>(&target.p));
        if (!target || !target->IsDragAndDropAware())
            continue;
        if (type && !target->SupportsDnDType(*type))
            continue;
        return target;
    }
    return CComPtr<IDropTargetAnnotation>();
}

CComPtr<IDropTargetAnnotation> CEnhancedFlashLayer::findDropTargetAtPoint(tagPOINT point)
{
    const CAtlArray<ANNOTATION_ID>* dragged = m_dragDropLayer ? m_dragDropLayer->GetIDsOfDraggedAnnotations() : nullptr;
    return DropTargetAt(PointF(static_cast<float>(point.x), static_cast<float>(point.y)), dragged, true, nullptr);
}

CComPtr<IDropTargetAnnotation> CEnhancedFlashLayer::CheckForDropTarget(Contact const& contact, DraggingInfo const& info)
{
    return DropTargetAt(PointF(contact.x, contact.y), &info.ids, false, &info.dragType);
}

// --- Drags from outside the page -------------------------------------------------------------

bool CEnhancedFlashLayer::OnDragOver(FSK_DRAG_TYPE type, bool flag, tagPOINT point)
{
    SetDirty();
    CComPtr<IDropTargetAnnotation> previous = m_dropTarget;
    m_dropTarget = findDropTargetAtPoint(point);
    if (m_dropTarget && m_dropTarget->SupportsDnDType(type)) {
        const bool isNew = !previous || previous.p != m_dropTarget.p;
        if (previous && isNew)
            previous->OnDragLeave();
        if (isNew)
            m_dropTarget->OnDragEnter(type, point, RawZoom());
        m_dropTarget->OnDragOver(point, RawZoom());
    } else if (m_dropTarget) {
        m_dropTarget->OnDragLeave();
        m_dropTarget.Release();
    } else if (previous) {
        previous->OnDragLeave();
    }
    return CPageLayer::OnDragOver(type, flag, point);
}

bool CEnhancedFlashLayer::IsDropOnContainer(FSK_DRAG_TYPE type, tagPOINT point)
{
    m_dropTarget = findDropTargetAtPoint(point);
    if (m_dropTarget && m_dropTarget->SupportsDnDType(type))
        return true;
    return CPageLayer::IsDropOnContainer(type, point);
}

HRESULT CEnhancedFlashLayer::HandleDropOnContainer(FSK_DRAG_TYPE type, tagPOINT point,
                                                   COrvelFilePathArray const& files, bool flag, POINTER_ID pointer)
{
    SetDirty();
    m_lastDropX = point.x;
    m_lastDropY = point.y;
    m_dropTarget = findDropTargetAtPoint(point);
    if (m_dropTarget && m_dropTarget->SupportsDnDType(type)) {
        if (m_dragDropLayer)
            m_dragDropLayer->DeleteFeedbackImage();
        const HRESULT hr = m_dropTarget->OnDragDrop(type, files, point, RawZoom());
        m_dropTarget.Release();
        if (SUCCEEDED(hr))
            return hr;
    }
    return CPageLayer::HandleDropOnContainer(type, point, files, flag, pointer);
}

// --- Page objects dragged onto a movie -----------------------------------------------------------

HRESULT CEnhancedFlashLayer::OnAnnotationsDragOver(Contact const& contact, DraggingInfo const& info)
{
    SetDirty();
    CComPtr<IDropTargetAnnotation> target = CheckForDropTarget(contact, info);
    CComPtr<IDropTargetAnnotation> previous = m_dropTarget;
    m_dropTarget = target;
    const tagPOINT point = Truncated(contact);
    if (target.p != previous.p) {
        if (previous)
            previous->OnDragLeave();
        if (target)
            target->OnDragEnter(info.dragType, point, RawZoom());
    }
    if (!target)
        return CPageLayer::OnAnnotationsDragOver(contact, info);
    target->OnDragOver(point, RawZoom());
    return S_OK;
}

HRESULT CEnhancedFlashLayer::OnAnnotationsDragDropped(Contact const& contact, DraggingInfo const& info,
                                                      DRAGANDDROPACTION& action)
{
    CComPtr<IDropTargetAnnotation> target = CheckForDropTarget(contact, info);
    if (!target)
        return CPageLayer::OnAnnotationsDragDropped(contact, info, action);
    if (!m_host)
        return E_FAIL;
    COrvelFilePathArray files;
    boost::shared_ptr<CExternalDataConverter> converter;
    const HRESULT converted =
        m_host->ConvertAnnotationsToOrvelFileArray(info.annotations, contact.pointerId, files, converter);
    if (FAILED(converted))
        return converted;
    if (files.GetCount() == 0)
        return E_FAIL;
    SetDirty();
    const tagPOINT point = Truncated(contact);
    m_lastDropX = point.x;
    m_lastDropY = point.y;
    const HRESULT hr = target->OnDragDrop(info.dragType, files, point, RawZoom());
    m_dropTarget.Release();
    action = DRAGANDDROPACTION_TAKEN;
    return hr;
}

// --- The drag-and-drop component's messages -------------------------------------------------------

void CEnhancedFlashLayer::DnDSupportedType(int playerId, CAtlString type)
{
    CComPtr<IFlashAnnotation> movie = MovieOf(GetFlashAnnotationByTarget(playerId));
    if (!movie)
        return;
    COrvelFilePathArray declined;
    if (!movie->isFlashAreaWaitingForDrop(type, declined))
        return;
    // The files of a drop the movie did not take land on the page instead.
    for (size_t i = 0; i < declined.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object;
        if (FAILED(CreateAnnotationFromFile(declined[i], &object.p)) || !object)
            break;
        RectF bounds;
        object->get_RawPosition(&bounds);
        const float left = static_cast<float>(m_lastDropX);
        const float top = static_cast<float>(m_lastDropY);
        object->put_RawPosition(left, top, left + bounds.Width, top + bounds.Height, true);
        AddOnTop(object);
    }
}

void CEnhancedFlashLayer::doDragDrop(int playerId, CAtlString data, CAtlString type)
{
    // Without a pen down there is nothing to drag with: the content goes to
    // the movie's origin.
    if (!m_contactDown) {
        InjectXML(playerId, 0, 0, type, data);
        return;
    }
    CComPtr<IAnnotation4Base> object;
    if (type.CompareNoCase(L"svg") == 0) {
        CreateAnnotationFromSVG(data, &object.p, playerId);
    } else if (type.CompareNoCase(L"file") == 0) {
        const COrvelFilePath path = MovieFileFromURL(playerId, data);
        if (!path.IsEmptyPath())
            CreateAnnotationFromFile(path, &object.p);
    } else if (type.CompareNoCase(L"text") == 0) {
        CreateTextAnnotation(data, object);
    }
    if (!object || !m_contactContext)
        return;

    m_movieDrag = true;
    RectF bounds;
    object->get_RawPosition(&bounds);
    object->put_RawPosition(RectF(m_lastContact.x - bounds.Width / 2, m_lastContact.y - bounds.Height / 2,
                                  bounds.Width, bounds.Height));
    if (CFoliosetNotifier* notifier = Notifier())
        notifier->RefreshScreen(PageId(), object->get_RedrawRect(false, RawZoom()));
    boost::shared_ptr<CDragDropLayer> dragDrop = m_host ? m_host->DragDropLayer() : nullptr;
    if (!dragDrop)
        return;
    CAnnotationArray objects;
    objects.Add(object);
    dragDrop->StartDragWithNewAnnotations(m_contactContext, m_lastContact, objects);
}

void CEnhancedFlashLayer::doDragScreenSnapper(int playerId, tagRECT area)
{
    CComPtr<IAnnotation4Base> movieObject = GetFlashAnnotationByTarget(playerId);
    CComPtr<IFlashAnnotation> movie = MovieOf(movieObject);
    RectF stage;
    if (!movie || !m_host || !CaptureAreaWithinMovie(movieObject, movie, area, stage))
        return;
    const float zoom = RawZoom();
    COrvelFilePath capture;
    if (FAILED(movie->GetFlashScreenSnapper(stage, capture, zoom)))
        return;
    CComPtr<IAnnotation4Base> object;
    const HRESULT hr = CreateAnnotationFromFile(capture, &object.p);
    // The import keeps its own copy; the capture is ours to remove either way.
    if (!capture.IsEmptyPath())
        CFileManipulator::DeleteFile(capture);
    if (FAILED(hr) || !object)
        return;
    RectF bounds;
    object->get_RawPosition(&bounds);
    if (zoom != 0.0f)
        object->put_RawPosition(RectF(bounds.X, bounds.Y, bounds.Width / zoom, bounds.Height / zoom));
    m_movieDrag = true;
    CAnnotationArray objects;
    objects.Add(object);
    m_host->InvokeDragAndDrop(objects, POINTER_ID(0));
}

bool CEnhancedFlashLayer::DidFlashOriginateDragAndDrop()
{
    INotePageController* controller = Controller();
    boost::shared_ptr<INotePageSelection> all = controller ? controller->GetAllUsersPageSelection() : nullptr;
    if (all && all->HasFlashOrVideoAnnotations() && m_movieDrag) {
        m_movieDrag = false;
        return true;
    }
    return false;
}
