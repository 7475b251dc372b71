// Resizing the object a pointer holds by its resize handle (or a widget
// window by its grip): when a step is taken, whether the aspect ratio stays,
// how far a step may go, and snapping of the dragged edges to other objects
// or to the points of a parent object.
#include "SelectedAnnotationLayer.h"

#include <algorithm>
#include <cmath>

#include "Alignment.h"
#include "FoliosetNotifier.h"
#include "IAnnotation4Parent.h"
#include "IDocumentUIState.h"
#include "INotePageModel.h"
#include "IWhiteboardPageLayerHost.h"
#include "NotePageController.h"
#include "PageObjectProperties.h"
#include "annotationhelper.h"

namespace {

const unsigned long long kResize = 0x10;
// The largest step of a widget window or a plain text box, per direction.
const float kMaxStep = 10.0f;
// Screen pixels the dragged corner keeps from the view's right edge.
const float kRightMargin = 6.0f;
// Screen pixels beyond which a resize is no longer held proportional.
const float kFarDeviation = 100.0f;
const float kPageCentreX = 400.0f;
// The shape a text object sits in; none for a plain text box.
const PROPERTYID kTextShape = 26;

float Clamp(float value)
{
    return std::max(-kMaxStep, std::min(kMaxStep, value));
}

CComPtr<IAnnotation4Parent> ParentOf(IAnnotation4Base* parent)
{
    return PageObjects::Query<IAnnotation4Parent>(parent, UUID_IAnnotation4Parent);
}

bool IsPlainTextBox(IAnnotation4Base* object)
{
    if (object->GetAnnotationType() != ANNOTATION_TEXT)
        return false;
    CTextShape shape(kTextShape);
    object->GetProperty(&shape);
    return !shape.m_object;
}

} // namespace

void CSelectedAnnotationLayer::OnResizeMouseMove(PointF point, bool shift, POINTER_ID pointer)
{
    if (!m_host)
        return;
    if (pointer == -1)
        pointer = m_currentPointerID;
    const float rawZoom = m_host->GetRawZoom();
    // At these zooms the page's edges are not reachable by a resize.
    if ((rawZoom == 0.5f || rawZoom == 0.75f) && (point.X >= 799.0f || point.X <= 0.0f))
        return;
    if (m_documentUIState) {
        const CRect visible = m_documentUIState->GetVisiblePartOfDocument();
        if (point.X * rawZoom >= float(visible.right) * rawZoom - kRightMargin)
            return;
    }
    CNotePageController* controller = Editing();
    CComPtr<IAnnotation4Base> object = controller ? controller->PointerIDIsManipulating(pointer) : nullptr;
    if (!object)
        return;
    if (point.X == m_manipulationStartPoint.X && point.Y == m_manipulationStartPoint.Y)
        return;
    const float renderZoom = m_host->GetRenderZoom();

    const bool plainText = IsPlainTextBox(object);
    if (m_widgetResizing || plainText) {
        const PointF step(Clamp(point.X - m_manipulationStartPoint.X), Clamp(point.Y - m_manipulationStartPoint.Y));
        PointF corner;
        if (plainText)
            object->moveResizeHandleByDistanceWhenNeeded(corner, step, point, renderZoom);
        else
            object->moveResizeHandleByDistance(corner, step, renderZoom);
        m_manipulationStartPoint = point;
        point = corner;
    } else {
        m_manipulationStartPoint = point;
    }

    bool keep;
    if (object->GetAnnotationType() == ANNOTATION_STRAIGHTLINE)
        keep = shift;
    else if (!m_resizeMovedFar)
        keep = true;
    else
        keep = shift || object->IsResizeAlwayConstrained();

    const ANNOTATION_ID id = PageObjects::IdOf(object);
    InvalidateAnnotation(object);
    const bool connected = CAnnotationManipulator::IsConnected(object);
    if (connected) {
        boost::shared_ptr<INotePageSelection> selection = m_host->GetSelPtr(pointer);
        if (selection && selection->IsSelected(id)) {
            CAnnotationArray connections;
            CAnnotationManipulator::GetConnections(object, connections);
            for (size_t i = 0; i < connections.GetCount(); ++i)
                InvalidateAnnotation(connections[i]);
        }
    }

    RectF raw;
    object->get_RawPosition(&raw);
    PointF corner(raw.X + raw.Width, raw.Y + raw.Height);
    float deviation = 0.0f;
    object->PositionHandle(HITTEST(kResize), renderZoom, int(point.X), int(point.Y), keep, &deviation, &corner);

    CFoliosetNotifier* notifier = Notifier();
    const PAGE_ID page = PageId();
    if (!object->HasAnnotationParent()) {
        if (m_documentUIState && m_documentUIState->ShowGuides()) {
            if (m_alignmentGuidesShown && notifier)
                notifier->RefreshScreen(page, m_alignmentClipRect);
            RectF bounds = object->get_RedrawRectF(true);
            float l = 0, t = 0, r = 0, b = 0;
            object->get_RawPosition(&l, &t, &r, &b);
            float dx = 0.0f, dy = 0.0f;
            SnapAnnotation(bounds, std::fabs(object->get_Rotation()) < 0.0001f, true, true, dx, dy, corner.X == r,
                           corner.Y == b);
            if (dx != 0.0f || dy != 0.0f) {
                if (keep) {
                    const float w = bounds.Width;
                    const float h = bounds.Height;
                    // A flat or thin object has no ratio to keep: its
                    // offset stays as it is rather than become infinite.
                    if (dx == 0.0f || (dy != 0.0f && dy <= dx)) {
                        if (h != 0.0f)
                            dx = w * (h + dy) / h - w;
                    } else if (w != 0.0f) {
                        dy = h * (dx + w) / w - h;
                    }
                }
                (corner.X == r ? r : l) += dx;
                (corner.Y == b ? b : t) += dy;
                object->put_RawPosition(l, t, r, b, true);
            }
            if (m_alignmentSnapped) {
                boost::shared_ptr<INotePageModel> model = m_host->GetNotePageModel();
                const float pageHeight = model ? float(model->GetPageHeight()) : 0.0f;
                RectF now = object->get_RedrawRectF(true);
                GetAlignmentClippingRect(m_alignmentTargets, now, true, true, kPageCentreX, pageHeight * 0.5f,
                                         m_alignmentClipRect);
                if (notifier)
                    notifier->RefreshScreen(page, m_alignmentClipRect);
                m_alignmentGuidesShown = true;
            } else {
                m_alignmentGuidesShown = false;
            }
        }
    } else {
        CComPtr<IAnnotation4Base> parentObject = object->GetAnnotationParent();
        CComPtr<IAnnotation4Parent> parent = ParentOf(parentObject);
        if (parent && parent->SupportsSnapTo() && parent->EnclosesAnnotation(object)) {
            float dx = 0.0f, dy = 0.0f;
            SnapAnnotation(pointer, object, parent, dx, dy, point);
            if (dx != 0.0f || dy != 0.0f) {
                float l = 0, t = 0, r = 0, b = 0;
                object->get_RawPosition(&l, &t, &r, &b);
                float& x = corner.X == r ? r : l;
                float& y = corner.Y == b ? b : t;
                x += dx;
                y += dy;
                object->put_RawPosition(l, t, r, b, true);
                parent->highlightSnapLine(true);
                parent->setHighlightSnapPoint(PointF(x, y));
            } else {
                parent->highlightSnapLine(false);
            }
            InvalidateAnnotation(parentObject);
        }
    }

    InvalidateAnnotation(object);
    if (!m_keepAspectRatio && deviation * rawZoom > kFarDeviation)
        m_resizeMovedFar = true;
    float l = 0, t = 0, r = 0, b = 0;
    object->get_RawPosition(&l, &t, &r, &b);
    if (notifier)
        notifier->AnnotationResizing(page, id, r - l, b - t);
}

void CSelectedAnnotationLayer::SnapAnnotation(RectF& bounds, bool unrotated, bool, bool, float& dx, float& dy,
                                              bool snapRight, bool snapBottom)
{
    if (!m_documentUIState || !m_host)
        return;
    boost::shared_ptr<INotePageModel> model = m_host->GetNotePageModel();
    const float pageHeight = model ? float(model->GetPageHeight()) : 0.0f;
    const bool snap = m_documentUIState->Snap();
    const bool guides = m_documentUIState->ShowGuides();
    const float left = bounds.X;
    const float top = bounds.Y;
    SnapToAnnotations(m_alignmentTargets, m_snapCandidates, true, snapRight, snapBottom, unrotated,
                      m_alignmentSnapped, left, top, left + bounds.Width, top + bounds.Height,
                      left + bounds.Width * 0.5f, top + bounds.Height * 0.5f, dx, dy, snap, guides, guides,
                      kPageCentreX, pageHeight * 0.5f);
}

void CSelectedAnnotationLayer::SnapAnnotation(POINTER_ID pointer, CComPtr<IAnnotation4Base> const&,
                                              CComPtr<IAnnotation4Parent> const& parent, float& dx, float& dy,
                                              PointF const& point)
{
    if (!parent || !m_host)
        return;
    CAtlArray<PointF> points;
    parent->GetSnapPointsForPoint(point, points, false);
    CNotePageController* controller = Editing();
    CComPtr<IAnnotation4Base> object = controller ? controller->PointerIDIsManipulating(pointer) : nullptr;
    if (!object)
        return;
    bool proportional = false;
    if (object->GetAnnotationType() != ANNOTATION_STRAIGHTLINE)
        proportional = !m_resizeMovedFar || object->IsResizeAlwayConstrained();
    RectF raw;
    object->get_RawPosition(&raw);
    PointF corner(raw.X + raw.Width, raw.Y + raw.Height);
    float deviation = 0.0f;
    object->PositionHandle(HITTEST(kResize), m_host->GetRenderZoom(), int(point.X), int(point.Y), proportional,
                           &deviation, &corner);
    float l = 0, t = 0, r = 0, b = 0;
    object->get_RawPosition(&l, &t, &r, &b);
    SnapAnnotationToPoints(object, points, dx, dy, corner.X == r, corner.Y == b);
}
