/*
 * Turns a press, moves and a release into a selection of page objects and paints the translucent
 * boxes that show it. The press opens a selection set in the page controller and notes what
 * everyone has selected. A move stores the new rectangle, then runs over the foreground objects of
 * the page; the release makes a last pass, or handles a click, and closes the set. Rectangle,
 * anchor, set and click flag are kept per pointer, while the mode and the snapshot are shared by
 * the layer and set by the latest press. Whether a pointer is selecting is kept in the host.
 */
#include "RectangleSelectionLayer.h"

#include <algorithm>

#include "FoliosetNotifier.h"
#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "IPlatformServices.h"
#include "IToolManager.h"
#include "IWhiteboardPageLayerHost.h"
#include "NotePageController.h"
#include "NotePageSelection.h"
#include "PageObjectProperties.h"
#include "SDGraphicsContext.h"
#include "SDPen.h"
#include "SDSolidBrush.h"
#include "annotationhelper.h"

namespace {

const unsigned kLeftButton = 0x1;
const unsigned kShiftKey = 0x4;
const unsigned kCtrlKey = 0x8;
const unsigned kKeepsSelecting = 0x80;
// Each side of a changing marquee is repainted this far out.
const int kMargin = 10;
// A marquee this small selects nothing yet.
const int kSmallest = 4;
const unsigned long long kClickParts = (0x10ULL << 32) | 0x186;

// Gives null for an empty pointer and for another implementation, so callers test the result. It
// shares no ownership: the pointer is good only while something else holds the selection.
CNotePageSelection* Concrete(const boost::shared_ptr<INotePageSelection>& selection)
{
    return dynamic_cast<CNotePageSelection*>(selection.get());
}

int TypeOfInput(INPUT_ID input)
{
    // The kind sits in the second lowest byte: an input of 0x0203 gives 2, and an input of -1
    // gives 255, which matches no known kind.
    return (static_cast<uint32_t>(input) >> 8) & 0xFFu;
}

// Which counter numbers an input's marquees: finger, pen, mouse, other.
int CounterOf(INPUT_ID input)
{
    switch (TypeOfInput(input)) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 0:
        return 2;
    default:
        return 3;
    }
}

} // namespace

CRectangleSelectionLayer::CRectangleSelectionLayer(boost::shared_ptr<IToolManager> const& tools,
                                                   IDocumentUIState* uiState, IWhiteboardPageLayerHost* host,
                                                   bool studentMode, boost::shared_ptr<CPageLayer> const& next)
    : CPageLayer(L"CRectangleSelectionLayer", host, next), m_toolManager(tools), m_documentUIState(uiState),
      m_studentMode(studentMode), m_currentPointer(-1), m_mode(kPlain)
{
}

CRectangleSelectionLayer::~CRectangleSelectionLayer() = default;

// --- Helpers ----------------------------------------------------------------------

CNotePageController* CRectangleSelectionLayer::Editing() const
{
    // Null without a host, without a controller, or with a controller of another class. A result
    // that is not null therefore also proves that m_host is set, which several callers rely on.
    boost::shared_ptr<INotePageController> controller = m_host ? m_host->GetNotePageController() : nullptr;
    return dynamic_cast<CNotePageController*>(controller.get());
}

bool CRectangleSelectionLayer::IsSelecting(POINTER_ID pointer)
{
    boost::shared_ptr<MultiUserSelectingMap> selecting = m_host ? m_host->getMultiUserIsSelecting() : nullptr;
    bool value = false;
    // A pointer without an entry counts as not selecting, just like one whose entry is false.
    return selecting && selecting->Lookup(pointer, value) && value;
}

TOOL CRectangleSelectionLayer::ToolOf(POINTER_ID pointer) const
{
    // Without a tool manager the selection tool is assumed, so the layer still works.
    return m_toolManager ? m_toolManager->GetCurrentTool(pointer) : TOOL_SELECTION;
}

void CRectangleSelectionLayer::FireRefresh(const CRect& area)
{
    boost::shared_ptr<IFoliosetDocument> document = m_host ? m_host->GetDocument() : nullptr;
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
    if (document && document->GetNotifier())
        document->GetNotifier()->RefreshScreen(model ? model->GetUniquePageID() : PAGE_ID(), area);
}

CRect CRectangleSelectionLayer::GetRect(POINTER_ID pointer) const
{
    CRect rect(0, 0, 0, 0);
    // A failed lookup leaves the rectangle untouched, so an unknown pointer gets the zeros set
    // above.
    m_rectByPointer.Lookup(pointer, rect);
    return rect;
}

// Fills in only what is missing and leaves existing entries as they are. A press gets fresh zeros
// because it cleans the maps first.
void CRectangleSelectionLayer::InitValuesForPointer(POINTER_ID pointer)
{
    if (pointer != -1)
        m_currentPointer = pointer;
    if (!m_rectByPointer.Lookup(pointer))
        m_rectByPointer.SetAt(pointer, CRect(0, 0, 0, 0));
    if (!m_anchorByPointer.Lookup(pointer))
        m_anchorByPointer.SetAt(pointer, CPoint(0, 0));
    boost::shared_ptr<MultiUserSelectingMap> selecting = m_host ? m_host->getMultiUserIsSelecting() : nullptr;
    if (selecting && !selecting->Lookup(pointer))
        m_host->setMultiUserIsSelecting(pointer, false);
}

bool CRectangleSelectionLayer::HasValidValuesForPointer(POINTER_ID pointer)
{
    // Drawing needs the rectangle, the anchor and the host's selecting flag together; an entry
    // missing from one of them keeps the pointer's box off the screen.
    boost::shared_ptr<MultiUserSelectingMap> selecting = m_host ? m_host->getMultiUserIsSelecting() : nullptr;
    return m_rectByPointer.Lookup(pointer) && m_anchorByPointer.Lookup(pointer) && selecting &&
           selecting->Lookup(pointer);
}

void CRectangleSelectionLayer::CleanUpMapsForPointerID(POINTER_ID pointer)
{
    // The host's selecting flag is not touched here, so a caller that wants it off must set it
    // itself.
    m_rectByPointer.RemoveKey(pointer);
    m_anchorByPointer.RemoveKey(pointer);
    m_marqueeSelectionByPointer.RemoveKey(pointer);
    m_noMoveYetByPointer.RemoveKey(pointer);
}

bool CRectangleSelectionLayer::SelectedAtDown(ANNOTATION_ID id) const
{
    return m_selectedAtDown.Find(id) != -1;
}

void CRectangleSelectionLayer::ForgetSelectedAtDown(ANNOTATION_ID id)
{
    m_selectedAtDown.Remove(id);
}

// --- Press, move, release ----------------------------------------------------------

HRESULT CRectangleSelectionLayer::OnLButtonDown(POINTER_ID pointer, const Context&, unsigned flags, PointF point,
                                                CURSORACTION& action)
{
    // Runs before the tool is checked, so a refused press also drops the pointer's old marquee.
    // The release that follows then finds no set and returns S_FALSE.
    CleanUpMapsForPointerID(pointer);
    m_currentPointer = pointer;
    CNotePageController* controller = Editing();
    if (ToolOf(pointer) != TOOL_SELECTION || !controller)
        return E_NOTIMPL;
    // The changes made while dragging are tagged with this set, which lets Release tell the
    // marquee's own objects from those selected earlier. EndMarquee closes it.
    m_marqueeSelectionByPointer.SetAt(pointer, controller->MarqueeSelectBegin());

    // The press itself announces no selection change.
    CNotePageSelection* own = Concrete(m_host->GetSelPtr(pointer));
    // The earlier setting is remembered and put back at the end, so notifications that were
    // already off stay off.
    const bool notify = own ? own->ShouldSendSelectionNotifications() : true;
    if (own)
        own->SetSelectionNotificationsEnabled(false);

    // Stays true until a move is accepted; the release reads it to tell a click from a drag.
    m_noMoveYetByPointer.SetAt(pointer, true);
    action = 2;
    // Ctrl wins when both keys are held: flags of 0xC give kCtrl. The keys are read only here, so
    // letting go of one during the drag changes nothing.
    m_mode = (flags & kCtrlKey) ? kCtrl : (flags & kShiftKey) ? kShift : kPlain;
    m_selectedAtDown.RemoveAll();
    // The snapshot covers the selections of all users. Ctrl and Shift compare against it during
    // the drag, to put back what the marquee only passed over.
    if (boost::shared_ptr<INotePageSelection> everyone = m_host->GetAllUsersSelPtr()) {
        CAtlArray<ANNOTATION_ID> ids;
        everyone->GetSelection(ids);
        for (size_t i = 0; i < ids.GetCount(); ++i)
            m_selectedAtDown.Add(ids[i]);
    }
    InitValuesForPointer(pointer);
    m_host->setMultiUserIsSelecting(pointer, true);
    m_anchorByPointer.SetAt(pointer, CPoint(static_cast<int>(point.X), static_cast<int>(point.Y)));
    // An all-zero rectangle means that no outline has been shown yet; ChangeSelectionRectangle
    // tests for it.
    m_rectByPointer.SetAt(pointer, CRect(0, 0, 0, 0));
    FireRefresh(CRect(0, 0, 0, 0));
    if (own)
        own->SetSelectionNotificationsEnabled(notify);
    return S_OK;
}

HRESULT CRectangleSelectionLayer::OnMouseMove(POINTER_ID pointer, const Context&, unsigned flags, PointF point)
{
    m_currentPointer = pointer;
    // With neither bit set the drag is taken to be over, even if no release arrived. Flags of 0x4,
    // Shift alone, switch selecting off, and the check below then refuses the move.
    if ((flags & (kLeftButton | kKeepsSelecting)) == 0 && m_host)
        m_host->setMultiUserIsSelecting(pointer, false);
    if (!IsSelecting(pointer) || ToolOf(pointer) != TOOL_SELECTION)
        return E_NOTIMPL;
    // There is no minimum distance: a single accepted move, however short, makes the release a
    // drag and not a click.
    m_noMoveYetByPointer.SetAt(pointer, false);
    SelectAnnotationsInRectangle(CPoint(static_cast<int>(point.X), static_cast<int>(point.Y)), pointer);
    return S_OK;
}

HRESULT CRectangleSelectionLayer::OnLButtonUp(POINTER_ID pointer, const Context&, unsigned, PointF point)
{
    m_currentPointer = pointer;
    SELECTION_ID marquee = -1;
    // The set is looked up first, so a second release, or one whose press was refused, ends here
    // without touching the host.
    if (!m_marqueeSelectionByPointer.Lookup(pointer, marquee))
        return S_FALSE;
    if (!IsSelecting(pointer) || ToolOf(pointer) != TOOL_SELECTION)
        return E_NOTIMPL;

    CPoint end(static_cast<int>(point.X), static_cast<int>(point.Y));
    bool noMove = false;
    m_noMoveYetByPointer.Lookup(pointer, noMove);
    boost::shared_ptr<INotePageSelection> own = m_host->GetSelPtr(pointer);
    if (noMove) {
        if (m_mode == kShift && own && own->GetCount() != 0) {
            // Shift-click: span from the last selected object to the click.
            CComPtr<IAnnotation4Base> last = own->GetAt(own->GetCount() - 1);
            // Without a last object the rectangle shrinks to the click point, and anchor and end
            // both fall on the click.
            const CRect r = last ? last->get_RedrawRect(true, m_host->GetRawZoom()) : CRect(end.x, end.y, end.x, end.y);
            // Anchor and end become the corners of the area around both the object and the click.
            // An object at (100,100)-(200,150) and a click at (50,120) give the anchor (50,100)
            // and the end (200,150). The anchor comes first because it needs the click point that
            // the next line overwrites.
            m_anchorByPointer.SetAt(pointer, CPoint(std::min<int>(r.left, end.x), std::min<int>(r.top, end.y)));
            end = CPoint(std::max<int>(end.x, r.right), std::max<int>(end.y, r.bottom));
            // With the snapshot empty, objects selected before the click are treated like any
            // others: those outside the span are offered to Release.
            m_selectedAtDown.RemoveAll();
        } else {
            // A click selects only a locked object under it.
            boost::shared_ptr<INotePageModel> model = m_host->GetNotePageModel();
            // Also reached by a Shift-click while the pointer has nothing selected. The mode test
            // further down then keeps such a click from selecting anything.
            HITTEST hit;
            CComPtr<IAnnotation4Base> object =
                model ? model->GetForegroundAnnotationByPoint(point, m_host->GetRawZoom(), kClickParts, &hit, nullptr)
                      : CComPtr<IAnnotation4Base>();
            // In dual-write mode pointer 0 does not select Flash or video objects by a click, even
            // when they are locked.
            const bool exempt = CAnnotationManipulator::IsFlashOrVideoAnnotation(object) &&
                                m_host->IsInDualWriteMode() && pointer == 0;
            if (object && CAnnotationManipulator::IsLockedAnnotation(object, 30) && m_mode == kPlain && !exempt &&
                own) {
                // The old selection is emptied first, so the locked object ends up as the only
                // one. The marquee pass skips locked objects, which makes this click the way to
                // reach them in this layer.
                own->UnselectAll(true);
                own->AddSelection(object, marquee);
            }
            m_mode = kPlain;
            return EndMarquee(pointer, marquee);
        }
    }
    // Drags and Shift-clicks meet here; the pass at the release point picks up motion that no move
    // reported.
    SelectAnnotationsInRectangle(end, pointer);
    // Looked up again because Add may have swapped the pointer's set for an existing one during
    // the pass. Ending the old number would leave the new set open.
    m_marqueeSelectionByPointer.Lookup(pointer, marquee);
    m_selectedAtDown.RemoveAll();
    m_mode = kPlain;
    // The marquee disappears.
    FireRefresh(GetRect(pointer));
    return EndMarquee(pointer, marquee);
}

HRESULT CRectangleSelectionLayer::EndMarquee(POINTER_ID pointer, SELECTION_ID marquee)
{
    // The selection is announced once for the whole gesture, before the selecting flag and the set
    // are taken down.
    if (CNotePageSelection* own = Concrete(m_host->GetSelPtr(pointer)))
        own->SendSelectionNotification();
    // Takes the box out of later drawing. The rectangle itself stays in its map until the
    // pointer's next press.
    m_host->setMultiUserIsSelecting(pointer, false);
    if (CNotePageController* controller = Editing())
        controller->MarqueeSelectEnd(marquee);
    m_marqueeSelectionByPointer.RemoveKey(pointer);
    return S_OK;
}

// --- The marquee ---------------------------------------------------------------------

void CRectangleSelectionLayer::ChangeSelectionRectangle(CPoint point, POINTER_ID pointer)
{
    CPoint anchor(0, 0);
    m_anchorByPointer.Lookup(pointer, anchor);
    CRect now(anchor.x, anchor.y, point.x, point.y);
    // The drag may run in any direction: anchor (100,100) and point (60,140) become
    // (60,100)-(100,140).
    now.NormalizeRect();
    CRect grown = now;
    grown.InflateRect(kMargin, kMargin);
    CRect old = GetRect(pointer);
    // Nothing was shown before, so the new outline and its margin are all there is to paint.
    if (old.left == 0 && old.top == 0 && old.right == 0 && old.bottom == 0) {
        FireRefresh(grown);
    } else {
        // A side that shrank repaints where the old outline was.
        if (now.left > old.left)
            old.left -= kMargin;
        else
            grown.left -= kMargin;
        if (now.top > old.top)
            old.top -= kMargin;
        else
            grown.top -= kMargin;
        if (now.right < old.right)
            old.right += kMargin;
        else
            grown.right += kMargin;
        if (now.bottom < old.bottom)
            old.bottom += kMargin;
        else
            grown.bottom += kMargin;
        // The repaint covers the old and the new outline in one rectangle. From
        // (100,100)-(200,200) to (100,100)-(180,220), the right side shrank and reaches 200 + 10 =
        // 210, while the other sides take the margin twice: 80, 80 and 220 + 20 = 240. The result
        // is (80,80)-(210,240).
        CRect both;
        both.left = std::min(grown.left, old.left);
        both.top = std::min(grown.top, old.top);
        both.right = std::max(grown.right, old.right);
        both.bottom = std::max(grown.bottom, old.bottom);
        FireRefresh(both);
    }
    // Stored last, since the comparison above needs the previous rectangle.
    m_rectByPointer.SetAt(pointer, now);
}

void CRectangleSelectionLayer::SelectAnnotationsInRectangle(CPoint point, POINTER_ID pointer)
{
    // The outline follows the pointer even when the pass stops below, and the size test needs the
    // rectangle stored here.
    ChangeSelectionRectangle(point, pointer);
    const CRect marqueeRect = GetRect(pointer);
    // Both sides must be small: 4 by 4 stops here, but a flat marquee of 40 by 3 selects. A
    // marquee pulled back to this size keeps what it had selected, because the loop that would
    // release it is not reached.
    if (marqueeRect.Width() <= kSmallest && marqueeRect.Height() <= kSmallest)
        return;
    SELECTION_ID marquee = -1;
    if (!m_marqueeSelectionByPointer.Lookup(pointer, marquee))
        return;
    CNotePageController* controller = Editing();
    boost::shared_ptr<INotePageModel> model = m_host->GetNotePageModel();
    if (!controller || !model)
        return;

    const INPUT_ID input = controller->GetInputId(pointer);
    CAtlArray<POINTER_ID> owners;
    controller->GetPerPointerSelectionBinPointerIDs(owners);
    CAtlArray<ANNOTATION_ID>* dragged = m_host->GetIDsOfDraggedAnnotations();
    boost::shared_ptr<INotePageSelection> everyone = m_host->GetAllUsersSelPtr();

    for (unsigned i = 0; i < model->GetForegroundAnnotationCount(); ++i) {
        CComPtr<IAnnotation4Base> object = model->GetForegroundAnnotationByIndex(i);
        if (!object)
            continue;
        const ANNOTATION_ID id = PageObjects::IdOf(object);
        const SELECTION_ID holder = controller->FindSelectionSetID(id);
        // Objects in use, objects in a set that is in use, locked objects and children of another
        // object keep their state, whatever the mode.
        if (controller->AnnotationIsBeingManipulated(object) ||
            (holder != -1 && controller->SelectionIsBeingManipulated(holder)) ||
            CAnnotationManipulator::IsLockedAnnotation(object, 30) || object->HasAnnotationParent())
            continue;

        // The first pointer whose selection holds the object counts as its owner; -1 means that
        // nobody has it selected.
        POINTER_ID owner = -1;
        for (size_t o = 0; o < owners.GetCount() && owner == -1; ++o) {
            boost::shared_ptr<INotePageSelection> theirs = m_host->GetSelPtr(owners[o]);
            if (theirs && theirs->IsSelected(id))
                owner = owners[o];
        }
        const bool selected = owner != -1;
        const INPUT_ID ownerInput = selected ? controller->FindSelectionInputID(id) : INPUT_ID(-1);
        // The result must be exactly 0x2; one with further bits set does not count as inside.
        const bool inside = object->HitTestAnnotationAgainstBoundingRect(marqueeRect).Bits() == 0x2;
        const bool atDown = SelectedAtDown(id);

        // Without a key the selection follows the marquee: objects inside are taken, and those
        // that fall outside again are offered to Release.
        if (m_mode == kPlain) {
            if (inside && selected) {
                // An object already selected by the same input stays where it is, so repeated
                // passes do not add it again.
                if (ownerInput != input) {
                    // Another input's object changes hands to this marquee.
                    if (everyone)
                        everyone->RemoveSelection(id, marquee);
                    if (boost::shared_ptr<INotePageSelection> own = m_host->GetSelPtr(pointer))
                        own->AddSelection(object, marquee);
                }
            } else if (inside) {
                // An unselected object that is just being dragged is left to that drag.
                bool beingDragged = false;
                for (size_t d = 0; dragged && d < dragged->GetCount(); ++d)
                    beingDragged = beingDragged || (*dragged)[d] == id;
                if (!beingDragged) {
                    if (boost::shared_ptr<INotePageSelection> own = m_host->GetSelPtr(pointer))
                        own->AddSelection(object, marquee);
                }
            } else if (selected && !CAnnotationManipulator::IsConnectionAnnotation(object)) {
                Release(id, owner, ownerInput, pointer, marquee);
            }
            continue;
        }
        if (atDown) {
            // Ctrl inverts the snapshot while an object is covered: a selected one is deselected
            // inside the marquee and selected again as soon as the marquee leaves it.
            if (m_mode == kCtrl) {
                if (!inside && !selected)
                    Add(id, pointer, marquee);
                else if (inside && selected)
                    if (boost::shared_ptr<INotePageSelection> theirs = m_host->GetSelPtr(owner))
                        theirs->RemoveSelection(id, marquee);
            } else if (inside) {
                // Once covered, the object loses its place in the snapshot. Later passes treat it
                // as newly taken, so Release may let it go when the marquee withdraws.
                ForgetSelectedAtDown(id);
                if (!selected)
                    Add(id, pointer, marquee);
            } else if (!selected) {
                Add(id, pointer, marquee);
            }
        } else if (!inside && selected) {
            // Objects that were free at the press behave alike for Ctrl and Shift: in when
            // covered, out when uncovered.
            Release(id, owner, ownerInput, pointer, marquee);
        } else if (inside && !selected) {
            Add(id, pointer, marquee);
        }
    }
}

void CRectangleSelectionLayer::Add(ANNOTATION_ID id, POINTER_ID pointer, SELECTION_ID& marquee)
{
    CNotePageController* controller = Editing();
    if (!controller)
        return;
    // The controller may name a set that the pointer can extend; -1 means there is none, and the
    // object goes into the marquee's own set.
    SELECTION_ID best = controller->FindBestPossibleSelectionId(pointer);
    if (best == -1) {
        if (CNotePageSelection* own = Concrete(m_host->GetSelPtr(pointer)))
            own->AddSelection(id, marquee);
        return;
    }
    controller->AddToExistingSelectionSet(best, pointer, id);
    // The marquee's own set is given up for the existing one: end it now,
    // or it would count as selecting for good.
    if (best != marquee && controller->IsMarqueeSelecting(marquee))
        controller->MarqueeSelectEnd(marquee);
    // Both the caller's variable and the map must change, so that the rest of the pass and the
    // release use the same set. With marquee 7 and best 3, set 7 is ended once and everything
    // after that works on 3.
    marquee = best;
    m_marqueeSelectionByPointer.SetAt(pointer, best);
}

void CRectangleSelectionLayer::Release(ANNOTATION_ID id, POINTER_ID owner, INPUT_ID ownerInput, POINTER_ID pointer,
                                       SELECTION_ID marquee)
{
    CNotePageController* controller = Editing();
    // One input cannot undo what another one selected.
    if (!controller || ownerInput != controller->GetInputId(pointer))
        return;
    const SELECTION_ID holder = controller->FindSelectionSetID(id);
    // Only objects in this marquee's own set are let go. With marquee 7, an object held by set 3
    // stays selected.
    if (!controller->IsMarqueeSelecting(holder) || holder != marquee)
        return;
    if (boost::shared_ptr<INotePageSelection> theirs = m_host->GetSelPtr(owner))
        theirs->RemoveSelection(id, marquee);
}

// --- Drawing and the cursor -------------------------------------------------------------

uint32_t CRectangleSelectionLayer::GetSelectionBoxColor(INPUT_ID input, const selectionSetIndex& index, bool single)
{
    // The first byte is the opacity, falling from 0x1E over 0x14 to 0x0A as the count of earlier
    // marquees of that kind rises.
    static const uint32_t finger[3] = {0x1E233CE1u, 0x140064FFu, 0x0A0096FFu};
    static const uint32_t pen[3] = {0x1E006937u, 0x1400AA46u, 0x0A00DC00u};
    const int type = TypeOfInput(input);
    if (single || (type != 1 && type != 2))
        return 0x190000FFu;
    const uint32_t counter = index.counters[type == 1 ? 0 : 1];
    // Counts past the table use its last, faintest entry, so a counter of 5 reads entry 2.
    return (type == 1 ? finger : pen)[counter < 2 ? counter : 2];
}

unsigned CRectangleSelectionLayer::GetNumOfBoxes()
{
    boost::shared_ptr<MultiUserSelectingMap> selecting = m_host ? m_host->getMultiUserIsSelecting() : nullptr;
    unsigned boxes = 0;
    for (POSITION pos = selecting ? selecting->GetStartPosition() : nullptr; pos != nullptr;) {
        const POINTER_ID pointer = selecting->GetNextKey(pos);
        // A press without motion still has an empty rectangle and does not count as a box.
        if (HasValidValuesForPointer(pointer) && IsSelecting(pointer) && !GetRect(pointer).IsRectEmpty())
            ++boxes;
    }
    return boxes;
}

void CRectangleSelectionLayer::DrawBackingStoreOnTop(const Context& context, const tagRECT&)
{
    // Counting starts afresh with each drawing, so a shade depends on the order of pointers in the
    // host's map and not on earlier drawings.
    m_boxCounters = selectionSetIndex();
    boost::shared_ptr<MultiUserSelectingMap> selecting = m_host ? m_host->getMultiUserIsSelecting() : nullptr;
    CNotePageController* controller = Editing();
    if (!context || !selecting || !controller)
        return;
    const float zoom = m_host->GetRawZoom();
    // A zoom of 2 gives a line of 0.5 page units; a zoom of zero or less would spoil the division
    // and falls back to 1.
    const float hairline = zoom > 0.0f ? 1.0f / zoom : 1.0f;
    for (POSITION pos = selecting->GetStartPosition(); pos != nullptr;) {
        const POINTER_ID pointer = selecting->GetNextKey(pos);
        if (!HasValidValuesForPointer(pointer))
            continue;
        // Counted anew for each pointer, because the loop below raises it from this pointer's
        // point of view.
        unsigned boxes = GetNumOfBoxes();
        if (boxes == 1) {
            // A lone marquee beside selections of other users is not alone.
            CAtlArray<SELECTION_ID> sets;
            controller->GetPerSelectionSetBinSelectionIDs(sets);
            for (size_t s = 0; s < sets.GetCount(); ++s) {
                boost::shared_ptr<INotePageSelection> set = m_host->GetSelPtrForSet(sets[s]);
                CAtlArray<ANNOTATION_ID> ids;
                if (set)
                    set->GetSelection(ids);
                // The owner of a set is judged by its first object alone, and empty sets do not
                // count.
                if (!ids.IsEmpty() && controller->FindSelectionPointerID(ids[0]) != pointer)
                    ++boxes;
            }
        }
        const CRect r = GetRect(pointer);
        if (!IsSelecting(pointer) || r.IsRectEmpty())
            continue;
        const INPUT_ID input = controller->GetInputId(pointer);
        const uint32_t colour = GetSelectionBoxColor(input, m_boxCounters, boxes == 1);
        SDSolidBrush brush{Color(colour)};
        context->FillRectangle(&brush, float(r.left), float(r.top), float(r.Width()), float(r.Height()));
        // The outline uses the fill's colour with full opacity, so even the faintest box has a
        // clear edge.
        SDPen pen(Color(colour | 0xFF000000u), hairline);
        // The frame starts one line width outside at the left and top but ends on the rectangle's
        // right and bottom: 10 to 50 with a line of 0.5 is framed from 9.5 to 50.
        context->DrawRectangle(&pen, r.left - hairline, r.top - hairline, r.Width() + hairline, r.Height() + hairline);
        uint32_t& counter = m_boxCounters.counters[CounterOf(input)];
        // Raised only after drawing, so the first marquee of a kind uses entry 0. The count wraps
        // after three, and the fourth gets the first shade again.
        counter = (counter + 1) % 3;
    }
}

HRESULT CRectangleSelectionLayer::SetCursor(POINTER_ID, const boost::shared_ptr<IPlatformServices>& services,
                                            tagPOINT)
{
    // The global tool manager is preferred, and the layer's own serves only when there is no
    // global one.
    IToolManager* tools = pGlobalToolManager ? pGlobalToolManager.get() : m_toolManager.get();
    if (!tools || !services)
        return S_OK;
    // Tools without a case below keep -1, and the cursor on screen is then left as it is.
    PFCURSOR cursor = -1;
    switch (tools->GetCurrentTool(tools->GetLastMouseEventInputID())) {
    case TOOL_SELECTION:
        cursor = 0;
        break;
    case TOOL_PEN:
    case TOOL_CALLIGRAPHIC:
        cursor = 11;
        break;
    case TOOL_HILIGHTER:
    case TOOL_SHAPERECOGNITION:
        cursor = 10;
        break;
    case TOOL_FANCYPEN:
        cursor = 9;
        break;
    case TOOL_TEXT:
    case TOOL_EQUATION:
        cursor = 13;
        break;
    case TOOL_STRAIGHTLINE:
        cursor = 7;
        break;
    case TOOL_CURVELINE:
        cursor = 22;
        break;
    case TOOL_SHAPE:
    case TOOL_REGULARPOLYGON:
    case TOOL_IRREGULARPOLYGON:
        cursor = 12;
        break;
    case TOOL_ERASER:
        cursor = 8;
        break;
    case TOOL_FILL:
        cursor = 20;
        break;
    case TOOL_PRESENTATION:
        cursor = 21;
        break;
    default:
        break;
    }
    if (cursor >= 0)
        services->SetCursor(cursor);
    return S_OK;
}
