// The object-creation layer while the contact moves and at its end: growing
// the object, snapping shapes, finishing the object and adding it to the page.
#include <cmath>

#include "Alignment.h"
#include "AnnotationCreationLayer.h"
#include "AnnotationCreationLayerSupport.h"
#include "AnnotationShape.h"
#include "AutoUndoCommand.h"
#include "FoliosetNotifier.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "IToolManager.h"
#include "IWhiteboardPageLayerHost.h"
#include "LiveInkRefresh.h"
#include "UndoRedoManager.h"
#include "annotationhelper.h"
#include "gesture.h"

using namespace AnnotationCreation;

namespace {

// Contact move and contact up both gate snapping on this test, so a tool that joins it gets the
// guides while drawing and the held end point at the finish.
bool IsShapeTool(TOOL tool)
{
    return tool == 8 || tool == 9;
}

} // namespace

// --- Contact move ----------------------------------------------------------------

HRESULT CAnnotationCreationLayer::OnMouseMove(POINTER_ID pointer, const Context& /*context*/, unsigned flags,
                                              PointF point)
{
    // E_NOTIMPL tells the caller that this pointer has nothing in progress in this layer.
    CComPtr<IAnnotation4Base> object = GetLocalAnnotationCreation(pointer);
    if (!object)
        return E_NOTIMPL;
    bool constrained = false;
    auto entry = m_constrainingTools.find(pointer);
    if (entry != m_constrainingTools.end() && entry->second) {
        // The flag stays true for the whole of this move even if the entry is erased just below,
        // so a stroke let go by its tool reports no inking until the next move.
        constrained = true;
        if (!entry->second->ConstrainPoint(point))
            m_constrainingTools.erase(entry);
    }
    // Starts empty and is filled by the object with the area it changed. If it stays empty, the
    // page only hears that a creation moved and nothing is asked to repaint for it.
    tagRECT changed = {0, 0, 0, 0};
    object->OnCreateMouseMove(Context(), point.X, point.Y, flags, RawZoom(), &changed);
    const TOOL tool = m_toolManager ? m_toolManager->GetCurrentTool(pointer) : TOOL(0);
    IFoliosetDocument* document = Document();
    CFoliosetNotifier* notifier = document ? document->GetNotifier() : nullptr;
    // Strokes drawn with tool 14 and strokes that follow a measurement tool are not reported as
    // inking.
    if (tool != 14 && !constrained && notifier) {
        CStringProp guid(PROPID_GUID);
        object->GetProperty(&guid);
        notifier->Inking(PageId(), point.X, point.Y, guid.m_value);
    }
    if (m_documentUIState && m_documentUIState->ShowGuides() && IsShapeTool(tool)) {
        // The stroke and its guides are this layer's own: the page's
        // objects stay as they were.
        CLiveInkRefresh live;
        // Runs after the object has taken the new point, because snapping corrects the edges that
        // the point has just produced.
        SnapShapeWhileMoving(object, flags, point);
    }
    if (!notifier)
        return S_OK;
    CRect area(changed);
    if (!area.IsRectEmpty()) {
        // Marks the repaint as live ink for the length of this scope, so both notifications have
        // to stay inside it. The kept backdrop can then stand in for painting the layers beneath
        // again.
        CLiveInkRefresh live;
        notifier->RefreshScreen(PageId(), changed);
        notifier->PageRectInvalidated(PageId(), &area);
    } else {
        notifier->CreationMoveOnPage(PageId());
    }
    return S_OK;
}

void CAnnotationCreationLayer::SnapShapeWhileMoving(IAnnotation4Base* object, unsigned flags, PointF point)
{
    // The guides of the previous move are wiped first, because m_guideArea is overwritten further
    // down and their old place would then be lost.
    if (m_guidesDrawn)
        Invalidate(m_guideArea);
    // The flag forces proportions for this move only. Without it the object's own property
    // decides, and since this is worked out on each move, a change of the flag takes effect at the
    // next one.
    if (flags & 0x4) {
        m_keepProportions = true;
    } else {
        CBoolProp keep(PROPID_SHAPE_CONSTRAIN);
        object->GetProperty(&keep);
        m_keepProportions = keep.m_value;
    }
    // Both pairs take the pointer's point, not the snapped edge. Snap compares m_currentX and
    // m_currentY with the start to find the dragged edges, and contact up measures its last
    // movement from m_lastX and m_lastY.
    m_lastX = m_currentX = point.X;
    m_lastY = m_currentY = point.Y;
    SnapObjectEdges(object);
    // SnapObjectEdges hands m_guidesActive to the snapping, so this test is only meaningful after
    // that call.
    if (m_guidesActive) {
        RectF bounds = object->get_RedrawRectF(true);
        GetAlignmentClippingRect(m_alignmentPartners, bounds, true, true, PAGE_CENTRE_X, PageCentreY(), m_guideArea);
        Invalidate(m_guideArea);
        m_guidesDrawn = true;
    } else {
        // Keeps the next move and the contact up from repainting an area where no guides stand.
        m_guidesDrawn = false;
    }
}

void CAnnotationCreationLayer::SnapObjectEdges(IAnnotation4Base* object)
{
    // The offset is measured on the redraw rectangle but applied to the raw position below, so the
    // two rectangles need not be equal.
    RectF rect = object->get_RedrawRectF(false);
    float dx = 0.0f, dy = 0.0f;
    // A pointer level with the start counts as dragging right or down. Snap uses the same
    // comparison, so both always pick the same edges.
    SnapAnnotation(rect, true, m_currentX >= m_startX, m_currentY >= m_startY, dx, dy);
    // With no offset the object is left untouched, which spares it a needless change of position.
    if (dx == 0.0f && dy == 0.0f)
        return;
    float left, top, right, bottom;
    object->get_RawPosition(&left, &top, &right, &bottom);
    Snap(dx, dy, left, top, right, bottom);
    object->put_RawPosition(left, top, right, bottom, true);
}

void CAnnotationCreationLayer::SnapAnnotation(RectF& rect, bool snapSecondEdges, bool draggingRight,
                                              bool draggingDown, float& dx, float& dy)
{
    // The rectangle is only read; the shift to apply comes back in dx and dy.
    const float left = rect.X, right = rect.X + rect.Width;
    const float top = rect.Y, bottom = rect.Y + rect.Height;
    // Point 1 is the corner where the drag began and point 2 the one that follows the pointer. For
    // a rectangle from 100 to 150 dragged leftwards, x1 is 150 and x2 is 100.
    const float x1 = draggingRight ? left : right, x2 = draggingRight ? right : left;
    const float y1 = draggingDown ? top : bottom, y2 = draggingDown ? bottom : top;
    // Showing guides and snapping are separate settings, passed on separately; without a UI state
    // both count as off.
    const bool guides = m_documentUIState && m_documentUIState->ShowGuides();
    const bool snapping = m_documentUIState && m_documentUIState->Snap();
    SnapToAnnotations(m_alignmentPartners, m_snapCandidates, true, true, true, snapSecondEdges, m_guidesActive, x1, y1,
                      x2, y2, rect.X + rect.Width * 0.5f, rect.Y + rect.Height * 0.5f, dx, dy, snapping, guides,
                      guides, PAGE_CENTRE_X, PageCentreY());
}

void CAnnotationCreationLayer::Snap(float dx, float dy, float& left, float& top, float& right, float& bottom)
{
    const bool right_ = m_currentX >= m_startX;
    const bool down = m_currentY >= m_startY;
    // These refer to the caller's own values, so adding to them moves the dragged edges directly
    // while the two opposite edges stay where they are.
    float& xEdge = right_ ? right : left;
    float& yEdge = down ? bottom : top;
    if (!m_keepProportions) {
        xEdge += dx;
        yEdge += dy;
        return;
    }
    // One offset serves both axes: the smaller one, or the only one.
    const bool fromX = dy == 0.0f ? false : (dx == 0.0f ? false : std::fabs(dy) > std::fabs(dx));
    // With equal non-zero offsets neither test picks x, so dy is used. With both zero, x is picked
    // and nothing moves.
    const bool onlyX = dy == 0.0f;
    const bool useX = onlyX || fromX;
    const float d = useX ? dx : dy;
    // Makes width and height change by the same amount. With dx 4 and dy -6, x wins: dragging
    // right and down moves right and bottom by +4, while dragging right and up moves right by +4
    // and top by -4, so both sides grow by 4.
    const float sign = (right_ == down) ? 1.0f : -1.0f;
    if (useX) {
        xEdge += d;
        yEdge += sign * d;
    } else {
        yEdge += d;
        xEdge += sign * d;
    }
}

bool CAnnotationCreationLayer::IsCircleOrEllipseOrConstrained(CComPtr<IAnnotation4Base> const& object)
{
    // Only kind 3 can qualify. Contact up neither holds the end point nor snaps the edges of an
    // object that passes this test.
    if (!object || object->GetAnnotationType() != 3)
        return false;
    CLongProp name(PROPID_SHAPE_NAME);
    if (SUCCEEDED(object->GetProperty(&name)) && (name.m_value == 0 || name.m_value == 2))
        return true;
    // A shape of form 1 counts only while it keeps its proportions. A property that cannot be read
    // does not qualify the shape.
    CLongProp form(PROPID_SHAPE_FORM);
    if (SUCCEEDED(object->GetProperty(&form)) && form.m_value == 1) {
        CBoolProp keep(PROPID_SHAPE_CONSTRAIN);
        object->GetProperty(&keep);
        return keep.m_value;
    }
    return false;
}

tagUNDOREDOTYPE CAnnotationCreationLayer::UndoTypeForKind(ANNOTATION_TYPE kind)
{
    // Kinds that match none of these tests get record type 0.
    if (IsInkKind(kind))
        return tagUNDOREDOTYPE(19);
    if (kind == 3)
        return tagUNDOREDOTYPE(20);
    if (kind == 4 || kind == 36)
        return tagUNDOREDOTYPE(21);
    return tagUNDOREDOTYPE(0);
}

// --- Contact up --------------------------------------------------------------------

HRESULT CAnnotationCreationLayer::OnLButtonUp(POINTER_ID pointer, const Context& /*context*/, unsigned /*flags*/,
                                              PointF point)
{
    CComPtr<IAnnotation4Base> object = GetLocalAnnotationCreation(pointer);
    if (!object)
        return E_NOTIMPL;
    auto entry = m_constrainingTools.find(pointer);
    if (entry != m_constrainingTools.end() && entry->second) {
        entry->second->ConstrainPointEnd(point);
        // While a tool is being rotated its entry must outlive this block: AddAnnotation reads it
        // to turn the rotation into an undoable change, and erases it there.
        if (m_interactionType != INTERACTION_TYPE_ROTATE)
            m_constrainingTools.erase(entry);
    }
    const TOOL tool = m_toolManager ? m_toolManager->GetCurrentTool(pointer) : TOOL(0);
    const bool snapping = m_documentUIState && m_documentUIState->ShowGuides() && IsShapeTool(tool);
    const bool unsnappable = IsCircleOrEllipseOrConstrained(object);
    // A small last movement of the pen does not undo a snap.
    PointF end = point;
    const bool moved = m_lastX != point.X || m_lastY != point.Y;
    // The distance is the sum of both axes. After a last move at (200, 100), lifting at (201, 101)
    // gives 2 and keeps the old point, while lifting at (202, 101) gives 3 and is taken as meant.
    if (snapping && moved && !unsnappable && std::fabs(point.X - m_lastX) + std::fabs(point.Y - m_lastY) < 3.0f)
        end = PointF(m_lastX, m_lastY);
    object->OnCreateButtonUp(Context(), end.X, end.Y, RawZoom());
    // The end point has just set the edges anew, so the snap is applied once more, with the drag
    // direction and proportions of the last move.
    if (snapping && !unsnappable)
        SnapObjectEdges(object);
    // From here the drawing pass no longer shows the object as in progress; the local pointer
    // keeps it alive until it is added, fades or is dropped.
    m_inProgress.RemoveKey(pointer);

    float left, top, right, bottom;
    object->get_RawPosition(&left, &top, &right, &bottom);
    const ANNOTATION_TYPE kind = object->GetAnnotationType();
    // Ink of any size stays, so a tap leaves a dot.
    const bool stays = std::fabs(left - right) > 2.0f || std::fabs(top - bottom) > 2.0f || IsInkKind(kind);
    if (stays) {
        const tagUNDOREDOTYPE type = UndoTypeForKind(kind);
        bool highlighterLine = false;
        // Ink of kind 9 goes to recognition only if it reads as a line, whereas kind 2 drawn with
        // tool 13 goes there whatever its form.
        if (kind == 9) {
            CAtlArray<tagPenPointF> points;
            object->GetAnnotationAsVectorList(false, points, false);
            highlighterLine = CShapeRecognizer(points).Recognize() == SHAPE_RECOGNIZED_LINE;
        }
        if ((tool == 13 && kind == 2) || highlighterLine)
            RecogniseAndAdd(object, type, pointer);
        else if (tool == 14)
            FinishPresentationStroke(object, pointer);
        else
            AddAnnotation(type, object, pointer);
    }

    m_snapCandidates.RemoveAll();
    if (m_guidesActive) {
        // Cleared before the repaint is requested, so that the repaint draws no guides.
        m_guidesActive = false;
        if (m_guidesDrawn)
            Invalidate(m_guideArea);
        m_guidesDrawn = false;
    }
    return S_OK;
}

void CAnnotationCreationLayer::RecogniseAndAdd(IAnnotation4Base* ink, tagUNDOREDOTYPE type, POINTER_ID pointer)
{
    CAtlArray<tagPenPointF> points;
    ink->GetAnnotationAsVectorList(false, points, false);
    // Taken from the ink itself, because the shape that replaces it may not cover all the places
    // where the ink was showing.
    const CRect area = ink->get_RedrawRect(false, 1.0f);
    boost::shared_ptr<ITempFileManager> folder = WorkingFolder();
    CComPtr<IAnnotation4Base> replacement = CAnnotationManipulator::DoRecognizeShape(ink, points, folder);
    boost::shared_ptr<INotePageController> controller = m_host ? m_host->GetNotePageController() : nullptr;
    if (!replacement || !controller) {
        AddAnnotation(type, ink, pointer);
    } else {
        // The ink's listeners (add-ons and scripts among them) hear it come
        // onto the page, made, taken away and gone, found in the page's
        // master list; it never stands on the page, so a page with room for
        // the shape and none for the ink refuses nothing. Nothing changed
        // on the page: there is nothing to undo.
        const ANNOTATION_ID id = controller->AddToMasterList(ink, true);
        IFoliosetDocument* document = Document();
        if (CFoliosetNotifier* notifier = document ? document->GetNotifier() : nullptr) {
            const ULONG atToolBoundary = 0xFFFFFFFFu;
            notifier->AnnotationAdded(PageId(), id, atToolBoundary, false, pointer, false);
            notifier->UserAnnotationCreated(PageId(), id);
            notifier->UserAnnotationDeleted(PageId(), id);
            notifier->AnnotationDeleted(PageId(), id, atToolBoundary, false, pointer, true);
        }
        // The shape is recorded under the undo type chosen for the ink's kind, not the one for its
        // own kind.
        AddAnnotation(type, replacement, pointer);
    }
    Invalidate(area);
}

HRESULT CAnnotationCreationLayer::AddAnnotation(tagUNDOREDOTYPE type, IAnnotation4Base* object, POINTER_ID pointer)
{
    boost::shared_ptr<INotePageController> controller = m_host ? m_host->GetNotePageController() : nullptr;
    IFoliosetDocument* document = Document();
    // Fails before anything is registered, so the master list gains no object that could not be
    // placed.
    if (!object || !controller || !document)
        return E_FAIL;
    const ANNOTATION_TYPE kind = object->GetAnnotationType();
    // The page calls and notifications below name the object by this id, so registering comes
    // first.
    const ANNOTATION_ID id = controller->AddToMasterList(object, true);

    // A measurement tool that the stroke turned: its turn becomes an undoable change.
    auto entry = m_constrainingTools.find(pointer);
    if (entry != m_constrainingTools.end()) {
        // This copy keeps the tool alive once its entry is gone from the map.
        CComPtr<IAnnotation4Constraining> tool = entry->second;
        m_constrainingTools.erase(entry);
        if (tool && m_interactionType == INTERACTION_TYPE_ROTATE) {
            void* raw = nullptr;
            CComPtr<IAnnotation4Base> base;
            // QueryInterface has already added a reference, and Attach takes it over without
            // adding another.
            if (SUCCEEDED(tool->QueryInterface(UUID_IAnnotation4Base, &raw)) && raw)
                base.Attach(static_cast<IAnnotation4Base*>(raw));
            if (base) {
                const float turned = base->get_Rotation();
                if (turned != m_savedRotation) {
                    // The stroke has already turned the tool, so the old angle is put back and the
                    // new one set through the controller inside a command. With 0 saved and 30
                    // reached, the recorded change runs from 0 to 30. The command's scope ends
                    // before the one for the stroke begins.
                    CAutoUndoCommand undo(document, tagUNDOREDOTYPE(30), pointer, 0);
                    base->put_Rotation(m_savedRotation, nullptr);
                    controller->PutRotation(IdOf(base), turned, pointer, nullptr);
                }
            }
            m_interactionType = INTERACTION_TYPE_NONE;
        }
    }

    const TOOL current = m_toolManager ? m_toolManager->GetCurrentTool() : TOOL(0);
    CFoliosetNotifier* notifier = document->GetNotifier();
    if (notifier)
        notifier->UserAnnotationCreated(PageId(), -1);
    // What the page refuses (told) leaves it as it was, and nothing of the
    // page repaints where the object showed while drawn: this layer does.
    const auto refused = [&](HRESULT answer) {
        Invalidate(object->get_RedrawRect(true, RawZoom()));
        return answer;
    };
    if (IsInkKind(kind) || current == 14) {
        CUndoRedoManager* undo = document->GetUndoRedoManager();
        const int command = undo ? undo->StartCommand(type, pointer, 0, CAtlString(L"")) : -1;
        // The result is checked only after FinishCommand, so a refusal does not leave the command
        // open. The other branch gets this from its scoped command, which also closes on the early
        // return.
        const HRESULT written = controller->AddGroupableWritingToPage(id, pointer);
        if (undo)
            undo->FinishCommand(command, pointer);
        if (FAILED(written))
            return refused(written);
    } else {
        CAutoUndoCommand undo(document, type, pointer, 0);
        // A page that refuses the object (told) has nothing new to announce.
        const HRESULT added = controller->AddToForeground(id, 0xFFFFFFFFu, nullptr, pointer);
        if (FAILED(added))
            return refused(added);
        if (notifier)
            notifier->UserAnnotationCreated(PageId(), id);
    }
    return S_OK;
}
