// Cell contents of the table model: putting objects into cells and dropping
// them there, editing a cell's text, work on the selected cells, stepping
// the selection up and down, and keeping live contents (animations, Flash,
// video) reporting to the table and playing in the application's window.
#include "tabledata.h"

#include <cmath>
#include <memory>

#include "AnnProp.h"
#include "AnnotationArray.h"
#include "CellTextLayout.h"
#include "FontInfoProp.h"
#include "IAnnotation4ActiveContent.h"
#include "IAnnotation4List.h"
#include "IFlashAnnotation.h"
#include "annotationhelper.h"
#include "createorvelxmlwriter.h"
#include "xmlannotation.h"

namespace {

const PROPERTYID kPropFont = 28;
const PROPERTYID kPropFlashPlaying = 43;
const PROPERTYID kPropFlashLooping = 44;

typedef CComQIPtr<IAnnotation4ActiveContent, &UUID_IAnnotation4ActiveContent> ActiveContentPtr;
typedef CComQIPtr<IFlashAnnotation, &UUID_IFlashAnnotation> FlashPtr;

// -1 stands for an empty cell, for an object that does not give its id, and for the start value of
// the property, so a caller cannot tell these cases apart.
ANNOTATION_ID ContentId(IAnnotation4Base* object)
{
    CLongProp id(PROPID_ANNOTATIONID, -1);
    if (object == nullptr || FAILED(object->GetProperty(&id)))
        return -1;
    return ANNOTATION_ID(id.m_value);
}

// Null gives -1 instead of a failure, so callers compare the type of a cell's content without
// testing for an empty cell first. IssueFlashCommand and the Flash state query rely on this before
// they use the content.
int TypeCode(IAnnotation4Base* object)
{
    return object != nullptr ? int(object->GetAnnotationType()) : -1;
}

bool IsTableType(int type)
{
    return type == ANNOTATION_TABLE || type == ANNOTATION_GRAPHTABLE;
}

// One object: the sink for a live content, the window too for Flash and
// video.
void AttachOne(IAnnotation4Base* object, IRedrawAdvise* sink, IAppWindowInformation* info)
{
    // The two interfaces are asked for independently: an object may offer the redraw interface,
    // the Flash one, both or neither, and whatever it does not offer is passed over silently.
    if (ActiveContentPtr active = ActiveContentPtr(object))
        active->RegisterAppRequest(sink);
    if (CAnnotationManipulator::IsFlashOrVideoAnnotation(object)) {
        if (FlashPtr flash = FlashPtr(object))
            flash->HookUpControls(info);
    }
}

// Undoes both halves of AttachOne. A null sink is what ends the reports, so this has to run while
// the caller still holds the object.
void DetachOne(IAnnotation4Base* object)
{
    if (ActiveContentPtr active = ActiveContentPtr(object))
        active->RegisterAppRequest(nullptr);
    if (CAnnotationManipulator::IsFlashOrVideoAnnotation(object)) {
        if (FlashPtr flash = FlashPtr(object))
            flash->UnhookControls();
    }
}

// The object itself when it is a live content, else each child of a group
// (one level).
template <class Visit>
void ForLiveParts(IAnnotation4Base* object, Visit visit)
{
    if (object == nullptr)
        return;
    // A live object is visited as a whole and its children are not looked at, even if it could
    // also be listed. Only an object that is not live itself is opened as a group, and an object
    // that gives no list is left alone.
    if (ActiveContentPtr(object) || CAnnotationManipulator::IsFlashOrVideoAnnotation(object)) {
        visit(object);
        return;
    }
    if (CComPtr<IAnnotation4List> list = CAnnotationManipulator::MakeList(object)) {
        for (unsigned i = 0; i < list->GetCount(); ++i) {
            if (CComPtr<IAnnotation4Base> child = list->GetSubAnnotationByIndex(i))
                visit(child.p);
        }
    }
}

// Attach and Detach walk the object in the same way through ForLiveParts, so whatever one of them
// reached the other reaches again as long as a group keeps its children. Change the walk there,
// not in one of the two.
void Attach(IAnnotation4Base* object, IRedrawAdvise* sink, IAppWindowInformation* info)
{
    ForLiveParts(object, [&](IAnnotation4Base* part) { AttachOne(part, sink, info); });
}

void Detach(IAnnotation4Base* object)
{
    ForLiveParts(object, [](IAnnotation4Base* part) { DetachOne(part); });
}

// The children of a group, one level; empty for other objects.
template <class Visit>
void ForGroupChildren(IAnnotation4Base* object, Visit visit)
{
    // Unlike ForLiveParts this goes by the type code alone and does not visit the object itself. A
    // null object has the type -1 and ends here too.
    if (TypeCode(object) != ANNOTATION_COLLECTION)
        return;
    if (CComPtr<IAnnotation4List> list = CAnnotationManipulator::MakeList(object)) {
        for (unsigned i = 0; i < list->GetCount(); ++i) {
            if (CComPtr<IAnnotation4Base> child = list->GetSubAnnotationByIndex(i))
                visit(child.p);
        }
    }
}

// The cell's format takes the text's font.
void TakeTextFont(CTableCell& cell, IAnnotation4Base* text)
{
    // If the text does not give its font, the cell keeps the format it had.
    CFontInfoProp font(kPropFont);
    if (FAILED(text->GetProperty(&font)))
        return;
    // The format is copied, changed in one field and put back whole, so the cell's other format
    // values survive the change of font.
    CBasicCellProperty format(*cell.GetProperty());
    format.SetFont(font.m_value);
    cell.PutProperty(&format, false);
}

// The candidate among the cells whose centre x lies closest to x; the first
// wins a tie; -1 for none.
template <class Accept>
int ClosestByCentreX(const CTableData& table, const CAtlArray<int>& candidates, float x, Accept accept)
{
    // The first accepted candidate is taken whatever its distance, because best is still negative;
    // after that only a strictly smaller distance replaces it. With x = 50 and centres at 40 and
    // 60 both distances are 10, so the cell at 40 stays if it comes first.
    int best = -1;
    float distance = 0.0f;
    for (size_t i = 0; i < candidates.GetCount(); ++i) {
        const int cell = candidates[i];
        if (!accept(cell))
            continue;
        const float d = std::fabs(table.GetCell(cell)->GetBoundingBoxCenter().X - x);
        if (best < 0 || d < distance) {
            best = cell;
            distance = d;
        }
    }
    return best;
}

// The cell one step down (up) from a valid index: the cell across its bottom
// (top) line whose centre lies closest across; with none there, a cell
// beside it that reaches further down (up) at both ends, left side first.
int StepAcrossRows(const CTableData& table, int index, bool down)
{
    const PointF centre = table.GetCell(index)->GetBoundingBoxCenter();
    const RectF box = table.GetCellRect(index);
    CAtlArray<int> found;
    // When the query finds neighbours across the line, the answer is settled here and every one of
    // them is acceptable. The cells at the sides are looked at only if it finds none.
    if (down ? table.QueryLowerNeighbors(index, found) : table.QueryUpperNeighbors(index, found))
        return ClosestByCentreX(table, found, centre.X, [](int) { return true; });
    // All three tests are strict, so a neighbour in the same row does not count as a step. Going
    // down from a cell spanning y 0 to 20, one spanning 10 to 40 is accepted (centre 25 > 10, top
    // 10 > 0, bottom 40 > 20), while one spanning 0 to 20 is refused.
    const auto reachesFurther = [&](int cell) {
        const RectF r = table.GetCellRect(cell);
        const float y = table.GetCell(cell)->GetBoundingBoxCenter().Y;
        if (down)
            return y > centre.Y && r.Y > box.Y && r.Y + r.Height > box.Y + box.Height;
        return y < centre.Y && r.Y < box.Y && r.Y + r.Height < box.Y + box.Height;
    };
    // The list is emptied before each new query so that candidates of the previous side cannot be
    // judged again with the next one.
    found.RemoveAll();
    if (table.QueryLeftNeighbors(index, found)) {
        const int cell = ClosestByCentreX(table, found, centre.X, reachesFurther);
        if (cell >= 0)
            return cell;
    }
    found.RemoveAll();
    if (table.QueryRightNeighbors(index, found))
        return ClosestByCentreX(table, found, centre.X, reachesFurther);
    return -1;
}

} // namespace

// ---------------------------------------------------------------------------
// Contents

ANNOTATION_ID CTableData::SetCellContent(int index, IAnnotation4Base* object, IRedrawAdvise* sink,
                                         IAppWindowInformation* info)
{
    // A result of -1 means a bad index as well as a cell that had no content, so it is no proof
    // that the object was placed.
    if (!IsValidIndex(index))
        return -1;
    CTableCell& cell = *m_cells[size_t(index)];
    ANNOTATION_ID previous = -1;
    // The old content's id is read and its link to the table cut while this reference still holds
    // it; after SetContent the cell no longer does. A null object simply empties the cell, and
    // none of the layout steps below run.
    if (const CComPtr<IAnnotation4Base> old = cell.GetContent()) {
        previous = ContentId(old);
        Detach(old);
    }
    cell.SetContent(nullptr);
    cell.SetContent(object);
    if (object != nullptr) {
        Attach(object, sink, info);
        // Every text object here also offers the live-content interface, so
        // the font goes by the type alone.
        if (TypeCode(object) == ANNOTATION_TEXT)
            TakeTextFont(cell, object);
        cell.AdjustContentPosition();
        cell.SetContentProperty(false);
        RewrapCellContent(index);
        UpdateCachedBrush(index);
        UpdateCachedBrush(index);
    }
    return previous;
}

void CTableData::DropAnnotations(PointF point, CAnnotationArray& objects, CAtlArray<CTableDropUndo>& records,
                                 CAtlArray<int>* changed, IRedrawAdvise* sink, IAppWindowInformation* info)
{
    if (objects.IsEmpty())
        return;
    // The point only chooses the cell; the drop itself is DropAnnotationsAt, which callers that
    // already know the index can use directly. A point on no cell leaves the cells, the records
    // and the changed list as they were.
    const int index = FindCell(point);
    if (index < 0)
        return;
    DropAnnotationsAt(index, objects, records, changed, sink, info);
    if (objects[0] && TypeCode(objects[0]) == ANNOTATION_TEXT) {
        // The dropped text may have grown its row: the cells after it moved.
        for (size_t i = 0; i < m_cells.GetCount(); ++i) {
            // The target cell was already wrapped and placed by the drop, and empty cells have
            // nothing to wrap, so both are passed over.
            if (int(i) == index || !m_cells[i]->GetContent())
                continue;
            RewrapCellContent(int(i));
            m_cells[i]->AdjustContentPosition();
        }
    }
}

void CTableData::DropAnnotationsAt(int index, CAnnotationArray& objects, CAtlArray<CTableDropUndo>& records,
                                   CAtlArray<int>* changed, IRedrawAdvise* sink, IAppWindowInformation* info)
{
    // The interface is the door for add-ons and undo: an empty list or an
    // index on no cell changes nothing.
    if (!IsValidIndex(index) || objects.IsEmpty() || !objects[0])
        return;
    if (changed != nullptr)
        changed->Add(index);
    // Only the first object of the list goes into the cell; any further ones are not looked at.
    IAnnotation4Base* dropped = objects[0];
    const int type = TypeCode(dropped);
    // A table is not taken as the content of a cell: the old content stays and no undo record is
    // written.
    if (IsTableType(type))
        return;
    CTableCell& cell = *m_cells[size_t(index)];
    const CComPtr<IAnnotation4Base> old = cell.GetContent();
    // The record is filled before the cell changes, as it needs the ids of both objects. A cell
    // that was empty is recorded with -1 as its old id, and the last field tells whether the
    // dropped object is a text.
    const CTableDropUndo record = {index, ContentId(old), ContentId(dropped), type == ANNOTATION_TEXT};
    records.Add(record);
    // The undo record keeps the old content alive, perhaps beyond the table:
    // it must not keep reporting to the table.
    if (old)
        Detach(old);
    cell.SetContent(dropped);
    if (type == ANNOTATION_TEXT) {
        // A dropped text loses any rotation it had, and this comes before it is placed and wrapped
        // in the cell.
        dropped->put_Rotation(0.0f, nullptr);
        cell.AdjustContentPosition();
        RewrapCellContent(index);
        TakeTextFont(cell, dropped);
    } else {
        cell.AdjustContentPosition();
        Attach(dropped, sink, info);
    }
    UpdateCachedBrush(index);
}

CComPtr<IAnnotation4Base> CTableData::StartEditingText(RectF* rect, int* index)
{
    // With several cells selected, the first one is edited. The index is written even if nothing
    // is selected, while rect is then left as it was. An empty selected cell gives a null result
    // too, so the index is what tells the two cases apart.
    const int selected = GetSelItemIndex(0);
    if (index != nullptr)
        *index = selected;
    if (selected < 0)
        return CComPtr<IAnnotation4Base>();
    const RectF box = GetCellRect(selected);
    // The editing rectangle leaves the layout's side margin free on both sides: a cell of width
    // 100 with a margin of m gives a rectangle that starts m further right and is 100 - 2m wide.
    // The height is the full cell.
    if (rect != nullptr)
        *rect = RectF(box.X + CCellTextLayout::kSideMargin, box.Y, box.Width - 2.0f * CCellTextLayout::kSideMargin,
                      box.Height);
    return m_cells[size_t(selected)]->GetContent();
}

// ---------------------------------------------------------------------------
// Selected cells

void CTableData::SelectCells(const CAtlArray<int>& cells)
{
    // The new list replaces the old selection instead of adding to it. Indices that name no cell
    // are skipped one by one, so an empty or wholly invalid list just clears the selection.
    UnselectAll();
    for (size_t i = 0; i < cells.GetCount(); ++i) {
        if (IsValidIndex(cells[i]))
            m_cells[size_t(cells[i])]->SetSelected(true);
    }
}

void CTableData::GetSelectedAnnotationIDs(CAtlArray<ANNOTATION_ID>& ids) const
{
    // Ids are appended without emptying the list first. Selected cells without content add
    // nothing, so the number of ids can be smaller than the number of selected cells.
    for (size_t i = 0; i < m_cells.GetCount(); ++i) {
        if (m_cells[i]->IsSelected() && m_cells[i]->GetContent())
            ids.Add(ContentId(m_cells[i]->GetContent()));
    }
}

HRESULT CTableData::GetSelectedItemsProperty(CAnnProp* property)
{
    if (property == nullptr)
        return E_POINTER;
    // Without a selection the question goes to the table itself instead of to its cells.
    if (GetSelCount() == 0)
        return GetProperty(property);
    bool any = false;
    for (size_t i = 0; i < m_cells.GetCount(); ++i) {
        const CComPtr<IAnnotation4Base>& content = m_cells[i]->GetContent();
        if (!m_cells[i]->IsSelected() || !content)
            continue;
        // Each content answers into its own clone, so the caller's property keeps the first value
        // found and can be compared with the later ones.
        std::unique_ptr<CAnnProp> value(property->Clone());
        // A content that does not know the property is left out of the comparison; it does not
        // make the result mixed.
        if (FAILED(content->GetProperty(value.get())))
            continue;
        if (!any) {
            property->CopyFrom(*value);
            any = true;
        } else if (!property->IsEqual(*value)) {
            // One differing value is enough to end the search. If three contents answer 5, fail
            // and answer 7, the property becomes invalid and S_FALSE comes back. SUCCEEDED accepts
            // S_FALSE, so a caller that needs the common value must test for S_OK.
            property->SetInvalidValue();
            return S_FALSE;
        }
    }
    // E_NOTIMPL means that cells are selected but none of their contents gave a value.
    return any ? S_OK : E_NOTIMPL;
}

bool CTableData::QuerySelCellsShowState(tagTABLE_SHOW_STATE& state) const
{
    // Two flags are enough for the four answers: one shown and one hidden cell set both and give
    // TABLE_SHOW_MIXED, and no selected cell sets neither and gives TABLE_SHOW_NONE. The return
    // value is true in every case.
    bool shown = false, hidden = false;
    for (size_t i = 0; i < m_cells.GetCount(); ++i) {
        if (m_cells[i]->IsSelected())
            (m_cells[i]->GetShow() ? shown : hidden) = true;
    }
    if (!shown && !hidden)
        state = TABLE_SHOW_NONE;
    else
        state = shown && hidden ? TABLE_SHOW_MIXED : (shown ? TABLE_SHOW_ALL : TABLE_SHOW_HIDDEN);
    return true;
}

void CTableData::SetSelCellsShow(bool show)
{
    for (size_t i = 0; i < m_cells.GetCount(); ++i) {
        if (m_cells[i]->IsSelected())
            m_cells[i]->SetShow(show);
    }
}

HRESULT CTableData::CloneSelectedAsTable(IAnnotation4Base** out, ITempFileManager* manager)
{
    if (out == nullptr)
        return E_POINTER;
    const int selected = GetSelCount();
    // S_OK does not promise an object: with nothing selected, or with one empty cell selected, out
    // is not written. Callers have to set it to null beforehand and test it afterwards.
    if (selected == 0)
        return S_OK;
    if (selected == 1) {
        if (const CComPtr<IAnnotation4Base>& content = GetSelItem(0)->GetContent()) {
            *out = content.p;
            // For a single cell the caller gets the content object itself, not a copy, so changes
            // to it show in the table. The added reference belongs to the caller, who has to
            // release it.
            content->AddRef();
        }
        return S_OK;
    }
    CComPtr<IORVELXMLWriter> writer;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    if (!writer)
        return E_FAIL;
    // Two or more cells go through text: they are saved as a table of their own, and a new object
    // is created from that XML.
    SaveSelectedCellsToXMLAsTable(XSAVE_NORMAL, writer);
    return CXMLAnnotationHelper::CreateAnnotationFromXMLText(writer->get_output().GetString(), manager, out, true);
}

// ---------------------------------------------------------------------------
// Navigation

int CTableData::GetMoveDownCell(int index) const
{
    return IsValidIndex(index) ? StepAcrossRows(*this, index, true) : -1;
}

int CTableData::GetMoveUpCell(int index) const
{
    return IsValidIndex(index) ? StepAcrossRows(*this, index, false) : -1;
}

bool CTableData::MoveDown()
{
    const int selected = GetSelCount();
    if (selected == 0)
        return false;
    // Going down starts from the last selected cell and going up from the first, so a selection of
    // several cells is left on the side of the movement.
    const int target = GetMoveDownCell(GetSelItemIndex(selected - 1));
    if (target < 0)
        return false;
    // The selection is cleared only once a target is known, so a step that fails leaves it as it
    // was.
    UnselectAll();
    m_cells[size_t(target)]->SetSelected(true);
    return true;
}

bool CTableData::MoveUp()
{
    const int first = GetSelItemIndex(0);
    // This covers two cases at once: a negative index means that nothing is selected, and cell 0
    // is the first in the sorted order, with no cell above it.
    if (first <= 0)
        return false;
    const int target = GetMoveUpCell(first);
    if (target < 0)
        return false;
    UnselectAll();
    m_cells[size_t(target)]->SetSelected(true);
    return true;
}

// ---------------------------------------------------------------------------
// Live contents and Flash

HRESULT CTableData::RegisterAppRequest(IRedrawAdvise* sink)
{
    for (size_t i = 0; i < m_cells.GetCount(); ++i) {
        IAnnotation4Base* content = m_cells[i]->GetContent();
        if (content == nullptr)
            continue;
        // For a group the sink goes to the children one level down and not to the group itself.
        // Only the redraw sink is set here; the window for Flash and video comes from
        // HookUpControls.
        if (TypeCode(content) == ANNOTATION_COLLECTION && CAnnotationManipulator::MakeList(content)) {
            ForGroupChildren(content, [sink](IAnnotation4Base* child) {
                if (ActiveContentPtr active = ActiveContentPtr(child))
                    active->RegisterAppRequest(sink);
            });
        } else if (ActiveContentPtr active = ActiveContentPtr(content)) {
            active->RegisterAppRequest(sink);
        }
    }
    return S_OK;
}

namespace {

// Flash and video contents of the cells, and those one group level down.
template <class Visit>
void ForFlashContents(const CAtlArray<boost::shared_ptr<CTableCell>>& cells, Visit visit)
{
    for (size_t i = 0; i < cells.GetCount(); ++i) {
        IAnnotation4Base* content = cells[i]->GetContent();
        if (content == nullptr)
            continue;
        // A narrower walk than ForLiveParts: animations and other live contents that are neither
        // Flash nor video are passed over here.
        if (CAnnotationManipulator::IsFlashOrVideoAnnotation(content)) {
            visit(content);
            continue;
        }
        ForGroupChildren(content, [&](IAnnotation4Base* child) {
            if (CAnnotationManipulator::IsFlashOrVideoAnnotation(child))
                visit(child);
        });
    }
}

} // namespace

void CTableData::HookUpControls(IAppWindowInformation* info)
{
    ForFlashContents(m_cells, [info](IAnnotation4Base* object) {
        if (FlashPtr flash = FlashPtr(object))
            flash->HookUpControls(info);
    });
}

void CTableData::UnhookControls()
{
    // DetachOne also takes the redraw sink away from objects that have one. HookUpControls gives
    // back only the window, so these objects report to the table again only after
    // RegisterAppRequest as well.
    ForFlashContents(m_cells, [](IAnnotation4Base* object) { DetachOne(object); });
}

void CTableData::IssueFlashCommand(eFlashCmd command)
{
    // With a selection the command goes to the selected cells, without one to the whole table.
    // Hidden cells are left out either way, and the type test is on the content itself, so Flash
    // inside a group and video do not get the command.
    const bool selection = GetSelCount() > 0;
    for (size_t i = 0; i < m_cells.GetCount(); ++i) {
        const CTableCell& cell = *m_cells[i];
        if ((selection && !cell.IsSelected()) || !cell.GetShow() || TypeCode(cell.GetContent()) != ANNOTATION_FLASH)
            continue;
        if (FlashPtr flash = FlashPtr(cell.GetContent().p))
            flash->IssueFlashCommand(command);
    }
}

bool CTableData::QuerySelectedCellsFlashContentState(bool& hasFlash, bool& playing, bool& looping) const
{
    const bool selection = GetSelCount() > 0;
    for (size_t i = 0; i < m_cells.GetCount(); ++i) {
        const CTableCell& cell = *m_cells[i];
        if ((selection && !cell.IsSelected()) || !cell.GetShow() || TypeCode(cell.GetContent()) != ANNOTATION_FLASH)
            continue;
        // The first matching cell in index order answers for all; later ones are not asked. The
        // three results are written only when there is something to report, so callers must give
        // them starting values.
        hasFlash = true;
        CBoolProp play(kPropFlashPlaying);
        if (SUCCEEDED(cell.GetContent()->GetProperty(&play)))
            playing = play.m_value;
        CBoolProp loop(kPropFlashLooping);
        if (SUCCEEDED(cell.GetContent()->GetProperty(&loop)))
            looping = loop.m_value;
        return true;
    }
    return false;
}
