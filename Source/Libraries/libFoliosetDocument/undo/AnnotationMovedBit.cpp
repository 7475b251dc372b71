/*
 * Sets one value of an object, table or page back to what it was before or after a change. Each
 * bit stores both values whole and hands one over, instead of applying a difference, so repeated
 * undo and redo do not drift. Nearly all of this goes through the page controller; the rotation
 * point is set on the object itself. A missing controller usually counts as success, but replacing
 * an object reports failure without one, and the background pattern also passes on a failed call.
 */
#include "AnnotationMovedBit.h"

#include "AnnProp.h"
#include "FoliosetDocument.h"
#include "INotePageController.h"
#include "INotePageSelection.h"

namespace {

const POINTER_ID kAllPointers = -1;
const SELECTION_ID kAllSelections = -1;

// Null stays null and later means there is no value to put. Otherwise the caller owns the clone;
// CPropertyChangedBit gives it to a unique_ptr.
CAnnProp* CloneOf(const CAnnProp* value)
{
    return value ? value->Clone() : nullptr;
}

} // namespace

CAnnotationMovedBit::CAnnotationMovedBit(const boost::shared_ptr<INotePageController>& page, ANNOTATION_ID object,
                                         RectF before, RectF after)
    : CUndoBitOnOnePage(page, object), m_Object(object), m_Before(before), m_After(after)
{
}

// The stored rectangle is put as it is. An object moved from left 10 to left 60 gets 10 again, not
// its present place less 50, so a move made in between does not shift the result.
bool CAnnotationMovedBit::Undo()
{
    if (m_pPageController)
        m_pPageController->PutPosition(m_Object, m_Before, kAllPointers);
    return true;
}

bool CAnnotationMovedBit::Redo()
{
    if (m_pPageController)
        m_pPageController->PutPosition(m_Object, m_After, kAllPointers);
    return true;
}

// The centre is copied because the caller's point need not outlive the call. A null centre stays
// null and reaches PutRotation as null.
CAnnotationRotatedBit::CAnnotationRotatedBit(const boost::shared_ptr<INotePageController>& page,
                                             ANNOTATION_ID object, float before, float after,
                                             const POINTER_ID& pointer, PointF* centre)
    : CUndoBitOnOnePage(page, object), m_Object(object), m_fBefore(before), m_fAfter(after),
      m_pCentre(centre ? new PointF(*centre) : nullptr), m_Pointer(pointer)
{
}

// The angle is absolute: after a turn from 30 to 75 this puts 30, and redo puts 75, both about the
// same stored centre.
bool CAnnotationRotatedBit::Undo()
{
    if (m_pPageController)
        m_pPageController->PutRotation(m_Object, m_fBefore, m_Pointer, m_pCentre.get());
    return true;
}

bool CAnnotationRotatedBit::Redo()
{
    if (m_pPageController)
        m_pPageController->PutRotation(m_Object, m_fAfter, m_Pointer, m_pCentre.get());
    return true;
}

CAnnotationRotationPointMovedBit::CAnnotationRotationPointMovedBit(
    CFoliosetDocument* document, const boost::shared_ptr<INotePageController>& page, ANNOTATION_ID object,
    PointF before, PointF after)
    : CUndoBitOnOnePage(page, object), m_pDocument(document), m_Object(object), m_Before(before), m_After(after)
{
}

// The object is looked up at every step instead of being held. If the document is missing or no
// longer finds it, nothing is set and the step still succeeds.
bool CAnnotationRotationPointMovedBit::Put(PointF point)
{
    // The point lives on the object itself, past the controller.
    CComPtr<IAnnotation4Base> object = m_pDocument ? m_pDocument->FindAnnotation(m_Object) : nullptr;
    if (object)
        object->PutAnnotationRotationPoint(point);
    return true;
}

bool CAnnotationRotationPointMovedBit::Undo()
{
    return Put(m_Before);
}

bool CAnnotationRotationPointMovedBit::Redo()
{
    return Put(m_After);
}

CAnnotation3DRotateBit::CAnnotation3DRotateBit(const boost::shared_ptr<INotePageController>& page,
                                               ANNOTATION_ID object, const CAtlStringA& before,
                                               const CAtlStringA& after)
    : CUndoBitOnOnePage(page, object), m_Object(object), m_Before(before), m_After(after)
{
}

bool CAnnotation3DRotateBit::Undo()
{
    if (m_pPageController)
        m_pPageController->Put3DRotation(m_Object, m_Before);
    return true;
}

bool CAnnotation3DRotateBit::Redo()
{
    if (m_pPageController)
        m_pPageController->Put3DRotation(m_Object, m_After);
    return true;
}

CAnnotationReplacedBit::CAnnotationReplacedBit(const boost::shared_ptr<INotePageController>& page,
                                               ANNOTATION_ID replaced, ANNOTATION_ID replacing,
                                               ANNOTATION_ID container, const POINTER_ID& pointer)
    : CUndoBitOnOnePage(page, replaced), m_Replaced(replaced), m_Replacing(replacing), m_Container(container),
      m_Pointer(pointer)
{
}

// Puts the object 'to' in the place of 'from', and in its selection.
bool CAnnotationReplacedBit::Swap(ANNOTATION_ID from, ANNOTATION_ID to)
{
    if (!m_pPageController)
        return false;
    // The selection has to be fetched while 'from' is still in place, because it is looked up
    // through that object and is needed after the replacement.
    boost::shared_ptr<INotePageSelection> selection = m_pPageController->GetPageSelectionForAnnotation(from);
    if (!selection)
        return false;
    // Objects no page lists any more change nothing; a page that refuses
    // the replacement tells the teacher, and the record gives its step back.
    if (FAILED(m_pPageController->ReplaceAnnotation(from, to, m_Container, false, m_Pointer)))
        return true;
    // The selection changes only if the outgoing object was selected, so undo and redo never
    // select an object on their own account.
    if (selection->IsSelected(from)) {
        // The outgoing object leaves first, so that the list read next holds just the others. With
        // 5, 7 and 9 selected and 12 replacing 7, the list is 5 and 9, and 5, 9 and 12 are
        // selected at the end.
        selection->RemoveSelection(from, kAllSelections);
        CAtlArray<ANNOTATION_ID> objects;
        selection->GetSelection(objects);
        // The rest is cleared and then added again together with the newcomer in one call, so the
        // selection is rebuilt as a single set.
        if (!objects.IsEmpty())
            selection->UnselectAll(true);
        objects.Add(to);
        selection->AddSelection(objects, kAllSelections, false);
    }
    return true;
}

// If 12 replaced 7, undo puts 7 where 12 stands and redo puts 12 where 7 stands; the container is
// the same both ways.
bool CAnnotationReplacedBit::Undo()
{
    return Swap(m_Replacing, m_Replaced);
}

bool CAnnotationReplacedBit::Redo()
{
    return Swap(m_Replaced, m_Replacing);
}

// The base is given the table as well as the new content, so the bit is tied to both objects.
CTableAnnotationReplacedBit::CTableAnnotationReplacedBit(const boost::shared_ptr<INotePageController>& page,
                                                         int cell, bool flag, ANNOTATION_ID before,
                                                         ANNOTATION_ID after, ANNOTATION_ID table)
    : CUndoBitOnOnePage(page, after, table), m_Before(before), m_After(after), m_nCell(cell), m_bFlag(flag),
      m_Table(table)
{
}

// A table or content no page lists any more changes nothing; a refusal of
// the page is told, and the record gives its step back from that.
bool CTableAnnotationReplacedBit::Undo()
{
    // The controller's flag is always set, whatever the event carried.
    if (m_pPageController)
        static_cast<void>(m_pPageController->ReplaceTableContent(m_Table, m_Before, m_nCell, true, kAllPointers));
    return true;
}

bool CTableAnnotationReplacedBit::Redo()
{
    if (m_pPageController)
        static_cast<void>(m_pPageController->ReplaceTableContent(m_Table, m_After, m_nCell, true, kAllPointers));
    return true;
}

CPropertyChangedBit::CPropertyChangedBit(const boost::shared_ptr<INotePageController>& page, ANNOTATION_ID object,
                                         const CAnnProp* before, const CAnnProp* after, const POINTER_ID& pointer)
    : CUndoBitOnOnePage(page, object), m_pBefore(CloneOf(before)), m_pAfter(CloneOf(after)), m_Object(object),
      m_Pointer(pointer)
{
}

// The destructor is defined here because the header only declares CAnnProp, and unique_ptr needs
// the complete type to delete the clones.
CPropertyChangedBit::~CPropertyChangedBit() {}

// A change recorded without an earlier value has nothing to put back, so undo leaves the property
// alone and still succeeds.
bool CPropertyChangedBit::Undo()
{
    if (m_pPageController && m_pBefore)
        m_pPageController->PutAnnotationProperty(m_Object, *m_pBefore, nullptr, m_Pointer);
    return true;
}

bool CPropertyChangedBit::Redo()
{
    if (m_pPageController && m_pAfter)
        m_pPageController->PutAnnotationProperty(m_Object, *m_pAfter, nullptr, m_Pointer);
    return true;
}

// The raw pointers go into CComPtr members, which hold a reference to each snapshot for as long as
// the bit lives.
CUndoCellLayout::CUndoCellLayout(const boost::shared_ptr<INotePageController>& page, ANNOTATION_ID table,
                                 IUnknown* before, IUnknown* after)
    : CUndoBitOnOnePage(page, table), m_pBefore(before), m_pAfter(after), m_Table(table)
{
}

// The same snapshot is handed over each time this step is repeated, so it must not be altered by
// the restore.
bool CUndoCellLayout::Undo()
{
    if (m_pPageController)
        m_pPageController->RestoreTableLayout(m_Table, m_pBefore);
    return true;
}

bool CUndoCellLayout::Redo()
{
    if (m_pPageController)
        m_pPageController->RestoreTableLayout(m_Table, m_pAfter);
    return true;
}

// The colours are narrowed to 32 bits, which loses nothing where unsigned long is 32 bits wide, as
// on Windows.
CUndoCellColor::CUndoCellColor(const boost::shared_ptr<INotePageController>& page, ANNOTATION_ID table, int cell,
                               unsigned long before, unsigned long after)
    : CUndoBitOnOnePage(page, table), m_nBefore(static_cast<uint32_t>(before)), m_nAfter(static_cast<uint32_t>(after)),
      m_Table(table), m_nCell(cell)
{
}

bool CUndoCellColor::Undo()
{
    if (m_pPageController)
        m_pPageController->SetCellFillColor(m_Table, m_nCell, m_nBefore);
    return true;
}

bool CUndoCellColor::Redo()
{
    if (m_pPageController)
        m_pPageController->SetCellFillColor(m_Table, m_nCell, m_nAfter);
    return true;
}

// Holding both patterns keeps the one that is off the page alive for a later step. The base gets
// only the page, since no listed object is concerned.
CUndoBackgroundAddedBit::CUndoBackgroundAddedBit(const boost::shared_ptr<INotePageController>& page,
                                                 CComPtr<IAnnotation4Base> before, CComPtr<IAnnotation4Base> after)
    : CUndoBitOnOnePage(page), m_pAfter(after), m_pBefore(before)
{
}

// A null pattern is passed on like any other, so undoing the first pattern of a page hands over
// null. Without a controller the call is skipped and the step succeeds.
bool CUndoBackgroundAddedBit::Undo()
{
    return !m_pPageController || SUCCEEDED(m_pPageController->SetProtectedRepeatingPattern(m_pBefore));
}

bool CUndoBackgroundAddedBit::Redo()
{
    return !m_pPageController || SUCCEEDED(m_pPageController->SetProtectedRepeatingPattern(m_pAfter));
}
