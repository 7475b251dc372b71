// The gesture-detection layer's handling of what the recognizers report:
// gesture operations down the chain, synthetic contacts, and flicks.
#include "GestureDetectionLayer.h"

#include <cmath>
#include <vector>

#include "AnnotationGestureObject.h"
#include "GSFDrag.h"
#include "GSFMarqueeSelect.h"
#include "GSFRotate.h"
#include "GSFSwipe.h"
#include "GSFTap.h"
#include "GSFTapHold.h"
#include "GSFZoomOrScale.h"
#include "GSTwoTap.h"
#include "Gesture.h"
#include "GestureOutputStream.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "IWhiteboardPageLayerHost.h"
#include "PageObjectProperties.h"
#include "PreparedGraphicsContext.h"

using WhiteboardPage::Contact;
using WhiteboardPage::ContactList;
using WhiteboardPage::ContactState;

namespace {

// Right edge of the page in document units. FlickStepOfDrag turns a flick back there; the bottom
// edge comes from the page model's height instead.
const float kPageWidth = 800.0f;
// The annotation type that does not glide: FlickStepOfDrag stops the after-run as soon as the
// dragged annotation has this type.
const ANNOTATION_TYPE kTable = ANNOTATION_TYPE(15);

// Looks up the gesture of one type in the output and asks it for the named interface. The
// static_cast checks nothing at run time, so name must be the interface name that belongs to Kind.
// An output without that gesture gives nullptr, which callers read as "not recognized".
template <class Kind>
Kind* KindIn(IGestureOutputStream const& output, BaseGestureType type, const char* name)
{
    IGesture* gesture = output[type];
    return gesture ? static_cast<Kind*>(gesture->queryInterface(name)) : nullptr;
}

PointF ToPointF(const GSPoint2& point)
{
    return PointF(point.x, point.y);
}

// A gesture can open in either of two states. Zoom and rotate test both through here, and the drag
// handler lists the same two as cases of its switch, so a change here has to be matched there.
bool IsBegin(IGestureRecognizer::GSID state)
{
    return state == IGestureRecognizer::GSID_Begin || state == IGestureRecognizer::GSID_Selected;
}

} // namespace

// Feeds the input to the recognizer once, then offers the one resulting output to each handler in
// turn. A handler returns false when its gesture is not in the output, so most outputs pass
// through several handlers untouched.
bool CGestureDetectionLayer::TriggerGestureRecognition(Context const& context, IGestureInputStream& input,
                                                       IGestureRecognizer* recognizer, bool isPage)
{
    if (!HaveHostAndController() || !recognizer)
        return false;
    IGestureOutputStream& output = recognizer->UpdateState(input);
    bool handled = false;
    // The |= does not short-circuit as || would: a handler that returns true does not keep the
    // later ones from running. One output can therefore scale, rotate and drag in the same update.
    handled |= HandleZoomOrScaleIfRecognized(context, output, isPage);
    handled |= HandleRotateIfRecognized(context, output, isPage);
    handled |= HandlePanOrDragIfRecognized(context, output, isPage);
    handled |= HandleTapNHoldIfRecognized(context, output, isPage);
    handled |= HandleTapIfRecognized(context, output, isPage);
    handled |= HandleTwoTapIfRecognized(context, output, isPage);
    handled |= HandleMarqueeSelectionIfRecognized(context, output, isPage);
    handled |= HandlePageSwipeIfRecognized(context, output, isPage);
    return handled;
}

// --- Zoom or scale, rotate ---------------------------------------------------------

bool CGestureDetectionLayer::HandleZoomOrScaleIfRecognized(Context const& context, IGestureOutputStream const& output,
                                                           bool isPage)
{
    IGesture* gesture = output[BGT_ZoomOrScale];
    IGSFZoomOrScale* zoom = gesture ? static_cast<IGSFZoomOrScale*>(gesture->queryInterface("IGSFZoomOrScale"))
                                    : nullptr;
    if (!zoom)
        return false;
    const int id = zoom->GetPointerId();
    const PointF centre = ToPointF(output.GetAvgCenter());
    const PointF first = ToPointF(zoom->GetPoint1());
    const PointF second = ToPointF(zoom->GetPoint2());
    // The change since the last report sits in the x of the data; without properties it counts as
    // no change, so the sum stays as it was.
    const double data = gesture->GetProperties() ? gesture->GetProperties()->GetData().x : 0.0;
    const IGestureRecognizer::GSID state = output.GetStateID();
    if (IsBegin(state)) {
        if (isPage)
            OnGestureBeginWithPoints(context, WhiteBoardGestureZoom, centre, first, second);
        else
            OnAnnotationGestureBegin(context, WhiteBoardGestureScale, GetAnnotationInStream(output), centre, first,
                                     second);
        // Stores the first change instead of sending it. The entry must exist before the first
        // move, because AccumulateZoomScaleOffset reports false for a pointer it does not know
        // yet.
        SetZoomScaleDragOffset(id, data);
    } else if (state == IGestureRecognizer::GSID_Move) {
        double total = 0.0;
        if (AccumulateZoomScaleOffset(id, data, total)) {
            if (isPage)
                OnScaleGestureOverPoint(context, centre, static_cast<float>(total));
            else
                OnScaleGestureOverAnnotation(context, GetAnnotationInStream(output), centre, first, second,
                                             static_cast<float>(total));
            // Cleared after a step has gone out, and not when it was held back; otherwise slow
            // changes below the threshold would never add up.
            SetZoomScaleDragOffset(id, 0.0);
        }
    } else if (state == IGestureRecognizer::GSID_End) {
        if (isPage)
            OnGestureEnd(context, WhiteBoardGestureZoom);
        else
            OnAnnotationGestureEnd(context, WhiteBoardGestureScale, GetAnnotationInStream(output), centre, first,
                                   second, false);
        // Whatever remained below the threshold is dropped with the entry, so the next gesture of
        // this pointer starts from its own seed.
        RemoveZoomScaleOffset(id);
    }
    // True even when the step was held back: the gesture is present, and the caller should count
    // it as handled.
    return true;
}

// Same scheme of seed, add up, send and clear as the zoom handler, with its own map and threshold.
// The page flag is ignored: rotation goes to the annotation handlers whether or not the recognizer
// belongs to the page.
bool CGestureDetectionLayer::HandleRotateIfRecognized(Context const& context, IGestureOutputStream const& output, bool)
{
    IGesture* gesture = output[BGT_Rotate];
    IGSFRotate* rotate = gesture ? static_cast<IGSFRotate*>(gesture->queryInterface("IGSFRotate")) : nullptr;
    if (!rotate)
        return false;
    const int id = rotate->GetPointerId();
    const PointF centre = ToPointF(output.GetAvgCenter());
    const PointF first = ToPointF(rotate->GetPoint1());
    const PointF second = ToPointF(rotate->GetPoint2());
    const double data = gesture->GetProperties() ? gesture->GetProperties()->GetData().x : 0.0;
    const IGestureRecognizer::GSID state = output.GetStateID();
    if (IsBegin(state)) {
        SetRotateDragOffset(id, data);
        OnAnnotationGestureBegin(context, WhiteBoardGestureRotate, GetAnnotationInStream(output), centre, first,
                                 second);
    } else if (state == IGestureRecognizer::GSID_Move) {
        double total = 0.0;
        if (AccumulateRotateOffset(id, data, total)) {
            OnRotateGestureOverAnnotation(context, GetAnnotationInStream(output), centre, first, second,
                                          static_cast<float>(total), false);
            SetRotateDragOffset(id, 0.0);
        }
    } else if (state == IGestureRecognizer::GSID_End) {
        OnAnnotationGestureEnd(context, WhiteBoardGestureRotate, GetAnnotationInStream(output), centre, first, second,
                               false);
        RemoveRotateOffset(id);
    }
    return true;
}

// --- Drag, pan and flick -----------------------------------------------------------

bool CGestureDetectionLayer::AskPanDecision(IGestureOutputStream const&, IGSFDrag* drag, int id, ContactState state)
{
    const Contact first(drag->GetPoint1().x, drag->GetPoint1().y, -1, 0, 0, state);
    const Contact second(drag->GetPoint2().x, drag->GetPoint2().y, -1, 0, 0, state);
    return WantsPanGestureOnContact(first, second, id);
}

// Sends one synthetic contact down the chain as a list of its own. The next layer is looked at on
// each call, because handling a contact may end the chain between, say, the down and the up of a
// tap.
void CGestureDetectionLayer::SendContact(Context const& context, float x, float y, int pointer, ContactState state)
{
    if (!m_nextLayer)
        return;
    ContactList list;
    list.Add(Contact(x, y, pointer, GetKeyboardModifiersFor(pointer), 0, state));
    m_nextLayer->OnMultiPointContact(context, list);
}

// Runs a drag through its whole life. It goes down in one of three forms: a page pan, an
// annotation pan gesture, or contacts that look like a pointer going down, moving and lifting.
// When the recognizer has an after-run, the end is postponed: GSID_End records a pending up,
// GSID_PostProcess moves on, and GSID_PostProcessDone, or a stop from elsewhere, delivers the up.
bool CGestureDetectionLayer::HandlePanOrDragIfRecognized(Context const& context, IGestureOutputStream const& output,
                                                         bool isPage)
{
    IGesture* gesture = output[BGT_Shake];
    IGSFDrag* drag = gesture ? static_cast<IGSFDrag*>(gesture->queryInterface("IGSFDrag")) : nullptr;
    if (!drag || !m_host || !m_nextLayer)
        return false;
    const int id = drag->GetPointerId();
    const PointF centre = ToPointF(output.GetAvgCenter());
    const PointF first = ToPointF(drag->GetPoint1());
    const PointF second = ToPointF(drag->GetPoint2());
    const GSPoint2 point = drag->GetDragPoint();
    IGestureProperties* properties = gesture->GetProperties();

    switch (output.GetStateID()) {
    case IGestureRecognizer::GSID_Begin:
    case IGestureRecognizer::GSID_Selected: {
        const GSPoint2 initial = drag->GetInitialPoint();
        bool asContacts = false;
        if (isPage) {
            OnGestureBegin(context, WhiteBoardGesturePan);
        } else if (AskPanDecision(output, drag, id, WhiteboardPage::ContactDown)) {
            // An earlier flick of the same pointer may still owe its up. Stopping it first puts
            // that up ahead of this begin, so the layers below do not see a second start inside an
            // unfinished drag.
            StopPostProcessingWithPointerId(id);
            OnAnnotationGestureBegin(context, WhiteBoardGesturePan, GetAnnotationInStream(output), centre, first,
                                     second);
        } else {
            StopPostProcessingWithPointerId(id);
            // The down goes where the pointer was pressed, not where the drag was recognized, so
            // that what lies under the press is hit.
            SendContact(context, initial.x, initial.y, id, WhiteboardPage::ContactDown);
            asContacts = true;
        }
        // Seeds the sum with the distance from press to current point. Pressed at (100, 100) and
        // recognized at (112, 100), it starts as (12, 0).
        SetPanDragOffset(id, point.x - initial.x, point.y - initial.y);
        // The way covered before the drag was told from the other gestures
        // is the drag's own: it goes below now, as far as the step threshold
        // lets it, not with a next move that a quick drag never makes.
        double totalX = 0.0;
        double totalY = 0.0;
        // Adding zero leaves the sum alone and just tests it against the threshold. With (12, 0)
        // and a threshold of 10 the move goes out now and the sum is cleared; with a threshold of
        // 20 it waits, and a next move of 8 completes it.
        if (asContacts && (point.x != initial.x || point.y != initial.y) &&
            AccumulatePanDragOffset(id, 0.0, 0.0, totalX, totalY)) {
            SendContact(context, point.x, point.y, id, WhiteboardPage::ContactMove);
            SetPanDragOffset(id, 0.0, 0.0);
        }
        break;
    }
    case IGestureRecognizer::GSID_Move:
        MoveStepOfDrag(context, output, drag, id, isPage, 0.0f, 0.0f);
        break;
    case IGestureRecognizer::GSID_End:
        // With an after-run to come, lifting the pointer is not yet the end for the layers below.
        // The offset entry is kept too, as the after-run steps go on adding to it.
        if (properties && properties->IsPostProcessEnable()) {
            IGestureObject* object = output.GetObject();
            const auto pan = m_wantsPanGesture.find(static_cast<uint32_t>(id));
            // Keeps what the up will need later: the last point, the pan decision as it stands
            // now, and the annotation. SendPendingUp works from this record alone, without the
            // drag or its output.
            m_pendingUps[id] = PendingUp{point, pan != m_wantsPanGesture.end() && pan->second,
                                         GetAnnotationInStream(output)};
            // A null recognizer is still listed. StopPostProcessingWithPointerId then skips the
            // reset but does deliver the pending up.
            AddRecognizerToPostProcessList(id, object ? object->m_recognizer : nullptr);
            break;
        }
        if (isPage)
            OnGestureEnd(context, WhiteBoardGesturePan);
        else if (AskPanDecision(output, drag, id, WhiteboardPage::ContactUp))
            OnAnnotationGestureEnd(context, WhiteBoardGesturePan, GetAnnotationInStream(output), centre, first,
                                   second, false);
        else
            SendContact(context, point.x, point.y, id, WhiteboardPage::ContactUp);
        RemovePanDragOffset(id);
        break;
    case IGestureRecognizer::GSID_PostProcess: {
        const auto pending = m_pendingUps.find(id);
        // A pan gesture glides on without the bounce at the page edges; a drag sent as contacts
        // goes through FlickStepOfDrag first.
        if (AskPanDecision(output, drag, id, WhiteboardPage::ContactMove)) {
            if (pending != m_pendingUps.end())
                pending->second.point = point;
            MoveStepOfDrag(context, output, drag, id, isPage, 0.0f, 0.0f);
        } else {
            float correctionX = 0.0f;
            float correctionY = 0.0f;
            // False means the flick was stopped in there, which may already have sent the pending
            // up and erased its entry. The iterator found above must then not be used, and no move
            // may follow the up, so nothing is done in that case.
            if (FlickStepOfDrag(context, output, drag, id, correctionX, correctionY)) {
                if (pending != m_pendingUps.end())
                    pending->second.point = point;
                MoveStepOfDrag(context, output, drag, id, isPage, correctionX, correctionY);
            }
        }
        break;
    }
    case IGestureRecognizer::GSID_PostProcessDone: {
        // The library moves the drag point by its first after-run step
        // before it reports it; a drag stopped there (the mouse, a table)
        // never moved what it drags that far, and the step's length goes by
        // the clock: its up goes where the pointer let go.
        const auto pending = m_pendingUps.find(id);
        const GSPoint2 upPoint = pending != m_pendingUps.end() ? pending->second.point : point;
        // Taken out before the up is sent, so that a stop of this pointer during the sending finds
        // nothing pending and does not lift it a second time.
        if (pending != m_pendingUps.end())
            m_pendingUps.erase(pending);
        if (AskPanDecision(output, drag, id, WhiteboardPage::ContactUp))
            OnAnnotationGestureEnd(context, WhiteBoardGesturePan, GetAnnotationInStream(output), centre, first,
                                   second, false);
        else
            SendContact(context, upPoint.x, upPoint.y, id, WhiteboardPage::ContactUp);
        RemoveRecognizerFromPostProcessList(id);
        RemovePanDragOffset(id);
        break;
    }
    default:
        break;
    }
    return true;
}

// Sends one step of a drag or after-run if the summed way has reached the threshold. The two pan
// forms receive the summed distance. The contact form receives the drag's current position, which
// already contains the steps held back. The corrections matter to the contact form alone.
void CGestureDetectionLayer::MoveStepOfDrag(Context const& context, IGestureOutputStream const& output,
                                            IGSFDrag* drag, int id, bool isPage, float correctionX,
                                            float correctionY)
{
    const GSPoint2 data = drag->GetProperties() ? drag->GetProperties()->GetData() : GSPoint2();
    double totalX = 0.0;
    double totalY = 0.0;
    // Below the threshold nothing is sent and the sum stays, to be completed by later steps.
    if (!AccumulatePanDragOffset(id, data.x, data.y, totalX, totalY))
        return;
    const GSPoint2 centre = output.GetAvgCenter();
    if (isPage) {
        tagPOINT point;
        // The cast cuts off the fraction: 12.9 becomes 12.
        point.x = static_cast<LONG>(centre.x);
        point.y = static_cast<LONG>(centre.y);
        OnPanGestureOverPoint(context, point, static_cast<float>(totalX), static_cast<float>(totalY));
    } else if (AskPanDecision(output, drag, id, WhiteboardPage::ContactMove)) {
        OnPanGestureOverAnnotation(context, GetAnnotationInStream(output), ToPointF(centre),
                                   ToPointF(drag->GetPoint1()), ToPointF(drag->GetPoint2()),
                                   static_cast<float>(totalX), static_cast<float>(totalY));
    } else {
        const GSPoint2& point = drag->GetDragPoint();
        SendContact(context, point.x + correctionX, point.y + correctionY, id, WhiteboardPage::ContactMove);
    }
    SetPanDragOffset(id, 0.0, 0.0);
}

// Subtracts the visible part's corner and scales by the zoom. With a zoom of 2 and the visible
// part starting at (100, 50), document point (300, 200) becomes (400, 300). Without a host the
// zoom is 1; without a UI state the corner is (0, 0).
PointF CGestureDetectionLayer::WindowFromDocument(PointF document)
{
    IDocumentUIState* state = m_documentUIState;
    // Holds the state fetched from the document until the function returns; the raw pointer used
    // below would otherwise outlive its owner.
    boost::shared_ptr<IDocumentUIState> held;
    if (!state && m_host && m_host->GetDocument()) {
        held = m_host->GetDocument()->GetDocUIState();
        state = held.get();
    }
    const float zoom = m_host ? m_host->GetRawZoom() : 1.0f;
    const CRect visible = state ? state->GetVisiblePartOfDocument() : CRect();
    return PointF((document.X - visible.left) * zoom, (document.Y - visible.top) * zoom);
}

// Prepares one after-run step of a drag sent as contacts. Returns false if the flick must not go
// on, having stopped it, and true if the caller should move. On a bounce it turns the recognizer's
// velocity round and returns how far the contact must be shifted to land on the edge.
bool CGestureDetectionLayer::FlickStepOfDrag(Context const&, IGestureOutputStream const& output, IGSFDrag* drag,
                                             int id, float& correctionX, float& correctionY)
{
    correctionX = 0.0f;
    correctionY = 0.0f;
    // Pointer 0 does not flick: the first after-run step stops it, and the pending up goes to the
    // point where the pointer let go.
    if (id == 0) {
        StopPostProcessingWithPointerId(0);
        return false;
    }
    IAnnotation4Base* annotation = GetAnnotationInStream(output);
    if (annotation && annotation->GetAnnotationType() == kTable) {
        StopPostProcessingWithPointerId(id);
        return false;
    }
    GSPoint2 minimum;
    GSPoint2 maximum;
    GSPoint2 centre;
    // A selection of several annotations bounces as one block. For a single one, or when the union
    // cannot be built, the gesture object supplies its own bounds.
    if (!GetUnionBounds(output, minimum, maximum, centre)) {
        if (IGestureObject* object = output.GetObject())
            object->OnGestureGetBounds(minimum, maximum, centre);
    }
    // Set once the flick has passed both stops above, so ut_dragWasReallyFlick does not take a
    // drag that was stopped at once for a flick.
    m_flickingPointers[id] = true;

    IGestureProperties* properties = drag->GetProperties();
    // Without properties there is no velocity to turn; the step goes on with zero corrections.
    if (!properties)
        return true;
    GSPoint2 velocity = properties->GetPostProcessVelocityDir();
    const GSPoint2 step = properties->GetData();
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : boost::shared_ptr<INotePageModel>();
    const float pageHeight = model ? static_cast<float>(model->GetPageHeight()) : 0.0f;

    // The bounds are in document units and the drag in window pixels (this
    // layer stands above the lens layer): compare them in window pixels, so
    // the bounce happens at the page's edge at any zoom and scroll.
    const PointF low = WindowFromDocument(PointF(minimum.x, minimum.y));
    const PointF high = WindowFromDocument(PointF(maximum.x, maximum.y));
    const PointF edgeLow = WindowFromDocument(PointF(0.0f, 0.0f));
    const PointF edgeHigh = WindowFromDocument(PointF(kPageWidth, pageHeight));

    // Looks one step ahead. With the edge at 0, the left side at 5 and a step of -12, the object
    // would reach -7: the velocity turns positive and the correction is 7, which puts it exactly
    // on the edge. The sign test lets an object that is already outside but on its way back
    // continue; without it the velocity would flip at each step and the object would jitter there.
    if (velocity.x < 0 && low.X + step.x < edgeLow.X) {
        velocity.x = -velocity.x;
        correctionX = edgeLow.X - (low.X + step.x);
    } else if (velocity.x > 0 && high.X + step.x > edgeHigh.X) {
        velocity.x = -velocity.x;
        correctionX = edgeHigh.X - (high.X + step.x);
    }
    // The vertical axis is judged on its own, so a flick into a corner can turn on both axes in
    // the same step.
    if (velocity.y < 0 && low.Y + step.y < edgeLow.Y) {
        velocity.y = -velocity.y;
        correctionY = edgeLow.Y - (low.Y + step.y);
    } else if (velocity.y > 0 && high.Y + step.y > edgeHigh.Y) {
        velocity.y = -velocity.y;
        correctionY = edgeHigh.Y - (high.Y + step.y);
    }
    // Hands the turned direction back to the recognizer, whose next steps follow it. The
    // correction repairs just the current step.
    properties->SetPostProcessVelocityDir(velocity);
    return true;
}

// Goes from the output to its gesture object and from there to the annotation it wraps. The result
// is null for an output without an object or with one that wraps no annotation, so callers have to
// allow for null.
IAnnotation4Base* CGestureDetectionLayer::GetAnnotationInStream(IGestureOutputStream const& output)
{
    IGestureObject* object = output.GetObject();
    if (!object)
        return nullptr;
    auto* wrapper = static_cast<IAnnotationGestureObject*>(object->queryInterface("IAnnotationGestureObject"));
    return wrapper ? wrapper->GetAnnotation() : nullptr;
}

// Joins the redraw rectangles of the selection the annotation belongs to. Rectangles at (10, 10)
// sized 20 by 20 and at (50, 0) sized 10 by 10 give minimum (10, 0), maximum (60, 30) and centre
// (35, 15). Each false return comes before the first write, so the caller's points are then
// unchanged.
bool CGestureDetectionLayer::GetUnionBounds(IGestureOutputStream const& output, GSPoint2& minimum, GSPoint2& maximum,
                                            GSPoint2& centre)
{
    IAnnotation4Base* annotation = GetAnnotationInStream(output);
    if (!annotation || !m_host)
        return false;
    CAtlArray<ANNOTATION_ID> ids;
    m_host->GetSelSet(PageObjects::IdOf(annotation), ids);
    // One annotation needs no union; the caller falls back to the object's own bounds.
    if (ids.GetCount() < 2)
        return false;
    boost::shared_ptr<INotePageModel> model = m_host->GetNotePageModel();
    if (!model)
        return false;
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> member = model->FindInMasterList(ids[i]);
        if (!member) {
            // The first member seeds minimum and maximum, so there is no union without it. A later
            // member that is not found is left out.
            if (i == 0)
                return false;
            continue;
        }
        const RectF r = member->get_RedrawRectF(true);
        if (i == 0) {
            minimum.x = r.X;
            minimum.y = r.Y;
            maximum.x = r.X + r.Width;
            maximum.y = r.Y + r.Height;
        } else {
            minimum.x = std::min(minimum.x, r.X);
            minimum.y = std::min(minimum.y, r.Y);
            maximum.x = std::max(maximum.x, r.X + r.Width);
            maximum.y = std::max(maximum.y, r.Y + r.Height);
        }
    }
    centre.x = minimum.x + (maximum.x - minimum.x) * 0.5f;
    centre.y = minimum.y + (maximum.y - minimum.y) * 0.5f;
    return true;
}

// --- Taps, marquee, swipe ----------------------------------------------------------

bool CGestureDetectionLayer::HandleTapNHoldIfRecognized(Context const&, IGestureOutputStream const& output, bool)
{
    IGesture* gesture = output[BGT_TapHold];
    IGSFTapHold* hold = gesture ? static_cast<IGSFTapHold*>(gesture->queryInterface("IGSFTapHold")) : nullptr;
    if (!hold)
        return false;
    if (!gesture->GetProperties() || gesture->GetProperties()->GetRecognizedState() != IGestureRecognizer::GSID_Begin)
        return false;
    const int pointer = hold->GetPointerId();
    // A hold of pointer 0 is consumed without a right click.
    if (pointer == 0)
        return true;
    OnRButtonDown(pointer, 0x80, ToPointF(output.GetAvgCenter()));
    return true;
}

// A two-finger tap gives the same right-button press as a hold, but with no state to check and no
// exception for pointer 0.
bool CGestureDetectionLayer::HandleTwoTapIfRecognized(Context const&, IGestureOutputStream const& output, bool)
{
    IGSTwoTap* twoTap = KindIn<IGSTwoTap>(output, BGT_TwoTap, "IGSTwoTap");
    if (!twoTap || !m_nextLayer)
        return false;
    OnRButtonDown(twoTap->GetPointerId(), 0x80, ToPointF(output.GetAvgCenter()));
    return true;
}

// A single tap becomes a down and an up at the same point; a detected W tap becomes a double
// click. For pointer 0 the W tap is consumed without one.
bool CGestureDetectionLayer::HandleTapIfRecognized(Context const& context, IGestureOutputStream const& output, bool)
{
    IGSFTap* tap = KindIn<IGSFTap>(output, BGT_Tap, "IGSFTap");
    if (!tap || !m_nextLayer)
        return false;
    const int pointer = tap->GetPointerId();
    const GSPoint2 centre = output.GetAvgCenter();
    if (!tap->IsWTapDetected()) {
        // Ends a flick this pointer may still have running, so its owed up comes before the tap's
        // down and not between down and up.
        StopPostProcessingWithPointerId(pointer);
        SendContact(context, centre.x, centre.y, pointer, WhiteboardPage::ContactDown);
        SendContact(context, centre.x, centre.y, pointer, WhiteboardPage::ContactUp);
    } else if (pointer != 0) {
        tagPOINT point;
        point.x = static_cast<LONG>(centre.x);
        point.y = static_cast<LONG>(centre.y);
        OnDoubleClick(point);
    }
    return true;
}

// Turns the marquee's points into contact lists, one contact per pointer. m_marqueePoints
// remembers where each pointer was last sent, which is how begin and end find out whether an extra
// move is needed. Without properties the state is idle: nothing is sent, yet the gesture counts as
// handled.
bool CGestureDetectionLayer::HandleMarqueeSelectionIfRecognized(Context const& context,
                                                                IGestureOutputStream const& output, bool)
{
    IGesture* gesture = output[BGT_MarqueeSelect];
    IGSMarqueeSelect* marquee =
        gesture ? static_cast<IGSMarqueeSelect*>(gesture->queryInterface("IGSMarqueeSelect")) : nullptr;
    if (!marquee || !m_nextLayer)
        return false;
    const IGestureRecognizer::GSID state =
        gesture->GetProperties() ? gesture->GetProperties()->GetRecognizedState() : IGestureRecognizer::GSID_Idle;
    std::vector<IGSMarqueeSelect::PointWithID> points;
    ContactList list;
    // Moves handed on after the list.
    ContactList following;
    auto add = [&](const IGSMarqueeSelect::PointWithID& p, ContactState contactState) {
        list.Add(Contact(p.point.x, p.point.y, p.id, GetKeyboardModifiersFor(p.id), 0, contactState));
    };
    if (state == IGestureRecognizer::GSID_Begin) {
        marquee->GetOnBeginPoints(points);
        for (const auto& p : points) {
            // Must come before the lists go down: an up still owed by an earlier flick of this
            // pointer is sent directly, ahead of the new down.
            StopPostProcessingWithPointerId(p.id);
            add(p, WhiteboardPage::ContactDown);
            m_marqueePoints[p.id] = p.point;
        }
        // A frame begins where it was pressed and reaches at once where the
        // pointer is now: that may be the last move of a burst, after
        // which nothing else comes while the button is held.
        std::vector<IGSMarqueeSelect::PointWithID> now;
        marquee->GetOnBeginCurrentPoints(now);
        for (const auto& p : now) {
            const auto pressed = m_marqueePoints.find(p.id);
            // Pressed at (10, 10) and now at (40, 25), the pointer gets a down at the first point
            // and a move to the second. The move sits in its own list because the downs must be
            // handled first.
            if (pressed != m_marqueePoints.end() && (pressed->second.x != p.point.x || pressed->second.y != p.point.y)) {
                following.Add(Contact(p.point.x, p.point.y, p.id, GetKeyboardModifiersFor(p.id), 0,
                                      WhiteboardPage::ContactMove));
                // Without this an end at the same place would look like a further way and send the
                // move again.
                pressed->second = p.point;
            }
        }
    } else if (state == IGestureRecognizer::GSID_Move) {
        marquee->GetOnMovePoints(points);
        for (const auto& p : points) {
            add(p, WhiteboardPage::ContactMove);
            m_marqueePoints[p.id] = p.point;
        }
    } else if (state == IGestureRecognizer::GSID_End) {
        marquee->GetOnEndPoints(points);
        // A contact that ends away from where its last move went (its moves
        // came in one burst) goes there before it lifts.
        ContactList moves;
        for (const auto& p : points) {
            const auto last = m_marqueePoints.find(p.id);
            if (last != m_marqueePoints.end() && (last->second.x != p.point.x || last->second.y != p.point.y))
                moves.Add(Contact(p.point.x, p.point.y, p.id, GetKeyboardModifiersFor(p.id), 0,
                                  WhiteboardPage::ContactMove));
            m_marqueePoints.erase(p.id);
        }
        // Sent as a separate list before the ups, so the frame has its final size when the
        // contacts lift.
        if (moves.GetCount() > 0)
            m_nextLayer->OnMultiPointContact(context, moves);
        for (const auto& p : points) {
            add(p, WhiteboardPage::ContactUp);
            // Tells the recognizer that this end has been dealt with. The loop runs over the local
            // vector, not over the recognizer's map.
            marquee->RemovePointFromOnEndMap(p.id);
        }
    }
    if (list.GetCount() > 0)
        m_nextLayer->OnMultiPointContact(context, list);
    // The list may have ended the chain: ask again.
    if (following.GetCount() > 0 && m_nextLayer)
        m_nextLayer->OnMultiPointContact(context, following);
    return true;
}

// Passes a left or right swipe to the next layer with its start and end points. Other swipe states
// send nothing but still count as handled, as does a swipe of pointer 0.
bool CGestureDetectionLayer::HandlePageSwipeIfRecognized(Context const&, IGestureOutputStream const& output, bool)
{
    IGSFSwipe* swipe = KindIn<IGSFSwipe>(output, BGT_Swipe, "IGSFSwipe");
    if (!swipe || !m_documentUIState)
        return false;
    if (swipe->GetPointerId() == 0)
        return true;
    if (!m_nextLayer)
        return false;
    // Resets the running flicks before the swipe is passed on, so objects do not keep gliding
    // while the layers below react to it.
    StopAllCurrentPostProcessing();
    const PointF start = ToPointF(swipe->GetStartPoint());
    const PointF end = ToPointF(swipe->GetEndPoint());
    if (swipe->GetState() == IGSFSwipe::State_Left)
        m_nextLayer->OnSwipeGestureLeft(start, end);
    else if (swipe->GetState() == IGSFSwipe::State_Right)
        m_nextLayer->OnSwipeGestureRight(start, end);
    return true;
}

// --- Accumulated changes -----------------------------------------------------------

bool CGestureDetectionLayer::AccumulateZoomScaleOffset(int id, double delta, double& total)
{
    auto found = m_zoomScaleOffsets.find(id);
    // An unknown pointer gets its entry but no step, however large the change: its sum starts
    // here.
    if (found == m_zoomScaleOffsets.end()) {
        m_zoomScaleOffsets[id] = delta;
        total = delta;
        return false;
    }
    found->second += delta;
    total = found->second;
    return std::fabs(found->second) >= m_zoomScaleTriggerThreshold;
}

bool CGestureDetectionLayer::AccumulateRotateOffset(int id, double delta, double& total)
{
    auto found = m_rotateOffsets.find(id);
    if (found == m_rotateOffsets.end()) {
        m_rotateOffsets[id] = delta;
        total = delta;
        return false;
    }
    found->second += delta;
    total = found->second;
    return std::fabs(found->second) >= m_rotateTriggerThreshold;
}

// Each axis is tested by itself, not the length of the way. With a threshold of 10, a sum of (8,
// 8) is held back although it is over 11 long, while (10, 0) goes out. Both totals are then sent,
// including the axis that is below the threshold.
bool CGestureDetectionLayer::AccumulatePanDragOffset(int id, double dx, double dy, double& totalX, double& totalY)
{
    auto found = m_panDragOffsets.find(id);
    if (found == m_panDragOffsets.end()) {
        m_panDragOffsets[id] = PanDragOffset{dx, dy};
        totalX = dx;
        totalY = dy;
        return false;
    }
    found->second.x += dx;
    found->second.y += dy;
    totalX = found->second.x;
    totalY = found->second.y;
    return std::fabs(totalX) >= m_panDragTriggerThreshold || std::fabs(totalY) >= m_panDragTriggerThreshold;
}

void CGestureDetectionLayer::SetZoomScaleDragOffset(int id, double value)
{
    m_zoomScaleOffsets[id] = value;
}

void CGestureDetectionLayer::SetRotateDragOffset(int id, double value)
{
    m_rotateOffsets[id] = value;
}

void CGestureDetectionLayer::SetPanDragOffset(int id, double x, double y)
{
    m_panDragOffsets[id] = PanDragOffset{x, y};
}

void CGestureDetectionLayer::RemoveZoomScaleOffset(int id)
{
    m_zoomScaleOffsets.erase(id);
}

void CGestureDetectionLayer::RemoveRotateOffset(int id)
{
    m_rotateOffsets.erase(id);
}

void CGestureDetectionLayer::RemovePanDragOffset(int id)
{
    m_panDragOffsets.erase(id);
}

// --- Flicking recognizers ----------------------------------------------------------

void CGestureDetectionLayer::AddRecognizerToPostProcessList(int id, IGestureRecognizer* recognizer)
{
    std::lock_guard<std::recursive_mutex> lock(m_postProcessLock);
    m_postProcessRecognizers[id] = recognizer;
}

void CGestureDetectionLayer::RemoveRecognizerFromPostProcessList(int id)
{
    std::lock_guard<std::recursive_mutex> lock(m_postProcessLock);
    m_postProcessRecognizers.erase(id);
    m_flickingPointers.erase(id);
}

// Ends one pointer's after-run early: takes the recognizer off the list, resets it and delivers
// the up it still owes. A pointer that is not listed loses its flick mark and nothing more
// happens, so callers may use this before each new down without checking.
void CGestureDetectionLayer::StopPostProcessingWithPointerId(int id)
{
    IGestureRecognizer* recognizer = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(m_postProcessLock);
        m_flickingPointers.erase(id);
        auto found = m_postProcessRecognizers.find(id);
        if (found == m_postProcessRecognizers.end())
            return;
        recognizer = found->second;
        // Erased before the reset, so a nested stop for the same pointer during the reset finds
        // nothing and returns.
        m_postProcessRecognizers.erase(found);
    }
    // Outside the lock: the recognizer may report back while it resets.
    if (recognizer)
        recognizer->Reset();
    // Comes after the reset. If the reset itself reported the end of the after-run, that path has
    // already taken the pending entry and this call does nothing.
    SendPendingUp(id);
}

// Delivers the postponed end of a drag from its record, as a gesture end or as a contact up
// according to the decision noted at GSID_End.
void CGestureDetectionLayer::SendPendingUp(int id)
{
    const auto pending = m_pendingUps.find(id);
    if (pending == m_pendingUps.end())
        return;
    // Copied and erased before anything is sent: the calls below may come back here, and the up
    // must go out once.
    const PendingUp up = pending->second;
    m_pendingUps.erase(pending);
    RemovePanDragOffset(id);
    // The stop may come from where no drawing context is at hand, so one is prepared here. If that
    // fails, the record is already gone and no up is sent.
    PreparedGraphicsContext prepared;
    if (!m_host || !m_host->prepareGraphicsContext(prepared) || !prepared.context)
        return;
    if (up.pan) {
        // This path does not ask AskPanDecision with an up, so the stored decision is removed
        // here; it must not carry over to the pointer's next drag.
        m_wantsPanGesture.erase(static_cast<uint32_t>(id));
        OnAnnotationGestureEnd(prepared.context, WhiteBoardGesturePan, up.object, ToPointF(up.point),
                               ToPointF(up.point), ToPointF(up.point), false);
    } else {
        SendContact(prepared.context, up.point.x, up.point.y, id, WhiteboardPage::ContactUp);
    }
}

// Clears each flick mark under the lock, then resets the recognizers outside it. The copy is
// needed because a recognizer that reports its end during the reset changes the map, which would
// break a loop running over it.
void CGestureDetectionLayer::StopAllCurrentPostProcessing()
{
    std::map<int, IGestureRecognizer*> copy;
    {
        std::lock_guard<std::recursive_mutex> lock(m_postProcessLock);
        for (auto& entry : m_flickingPointers)
            entry.second = false;
        copy = m_postProcessRecognizers;
    }
    for (auto& entry : copy) {
        if (entry.second)
            entry.second->Reset();
    }
}

// True if the pointer's drag went on as a flick and has been neither stopped nor finished; a
// pointer with no entry gives false.
bool CGestureDetectionLayer::ut_dragWasReallyFlick(int id)
{
    std::lock_guard<std::recursive_mutex> lock(m_postProcessLock);
    auto found = m_flickingPointers.find(id);
    return found != m_flickingPointers.end() && found->second;
}
