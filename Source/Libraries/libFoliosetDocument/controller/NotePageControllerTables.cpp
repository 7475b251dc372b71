// The page controller's side of table cells and of clearing a page: which
// object a cell holds, dropping every cell selection, and taking the page's
// objects off before it is reloaded.
#include "NotePageController.h"

#include "AutoUndoCommand.h"
#include "FoliosetNotifier.h"
#include "IAnnotation4Table.h"
#include "IFoliosetDocument.h"
#include "NotePageModel.h"
#include "NotePageSelection.h"
#include "PageObjectProperties.h"
#include "annotationhelper.h"

using namespace PageObjects;

namespace {

const tagRECT kWholePage = {0, 0, 800, 6000};
const tagUNDOREDOTYPE kClearPageUndo = tagUNDOREDOTYPE(14);

ANNOTATION_ID TableId(IAnnotation4Table* table)
{
    return IdOf(Query<IAnnotation4Base>(table, UUID_IAnnotation4Base));
}

}  // namespace

HRESULT CNotePageController::ReplaceInTable(IAnnotation4Table* table, ANNOTATION_ID oldContent,
                                            ANNOTATION_ID newContent, const POINTER_ID& pointer)
{
    if (table == nullptr || !m_pModel || oldContent == -1)
        return E_INVALIDARG;
    CComPtr<IAnnotation4Base> oldObject = m_pModel->FindInMasterList(oldContent);
    if (oldObject == nullptr)
        return E_INVALIDARG;
    // -1 empties the cell, as deleting the objects of selected cells needs.
    CComPtr<IAnnotation4Base> newObject;
    if (newContent != -1) {
        newObject = m_pModel->FindInMasterList(newContent);
        if (newObject == nullptr)
            return E_INVALIDARG;
    }
    // Asked before anything changes, the old content counted off.
    const HRESULT room =
        m_pModel->CheckReplacement(oldObject, newObject, Query<IAnnotation4Base>(table, UUID_IAnnotation4Base));
    if (FAILED(room))
        return room;
    const int cell = table->ReplaceAnnotation(oldObject, newObject);
    // No cell held the object: an announcement would give undo cell -1.
    if (cell < 0)
        return S_FALSE;
    const ANNOTATION_ID tableId = TableId(table);
    m_pDocument->GetNotifier()->TableAnnotationReplaced(GetUniquePageID(), cell, true, oldContent, newContent,
                                                        tableId, pointer);
    RedrawAnnotation(tableId);
    return S_OK;
}

void CNotePageController::DeselectSelectedTableCells()
{
    // A page without tables has no cells to leave, however full it is.
    const unsigned count =
        m_pModel && m_pModel->HoldsObjectOfKind(ANNOTATION_TABLE) ? m_pModel->GetForegroundAnnotationCount() : 0;
    bool metTable = false;
    for (unsigned i = 0; i < count; ++i) {
        CComPtr<IAnnotation4Base> object = m_pModel->GetForegroundAnnotationByIndex(i);
        if (!CAnnotationManipulator::IsTableAnnotation(object))
            continue;
        CComPtr<IAnnotation4Table> table = Query<IAnnotation4Table>(object, UUID_IAnnotation4Table);
        if (table != nullptr)
            table->UnselectAll();
        metTable = true;
    }
    if (!metTable)
        return;
    m_pAllUsersSelection->DeselectTable();
    CFoliosetNotifier* notifier = m_pDocument->GetNotifier();
    notifier->RefreshScreen(GetUniquePageID(), kWholePage);
    notifier->PageRectInvalidated(GetUniquePageID(), nullptr);
}

void CNotePageController::ClearAllExceptTemplateAndLocked()
{
    // Open writing groups would otherwise take strokes onto objects taken off.
    ClearAllAutoGroups();
    if (!m_pModel || m_pModel->GetForegroundAnnotationCount() == 0)
        return;
    m_bDirty = true;
    CAutoUndoCommand command(m_pDocument, kClearPageUndo, POINTER_ID(-1), 0);
    CFoliosetNotifier* notifier = m_pDocument->GetNotifier();
    const PAGE_ID page = GetUniquePageID();
    notifier->PageRdfDeleted(page);
    const bool keepLocked =
        m_pModel->GetTallixPageAttr() != nullptr && m_pModel->GetTallixPageAttr()->m_nKind != 0;
    CAtlArray<ANNOTATION_ID> removed;
    unsigned index = 0;
    while (index < m_pModel->GetForegroundAnnotationCount()) {
        CComPtr<IAnnotation4Base> object = m_pModel->GetForegroundAnnotationByIndex(index);
        const ANNOTATION_ID id = IdOf(object);
        const bool locked = object != nullptr && m_pModel->IsItemLocked(id);
        if (object == nullptr || (locked && keepLocked)) {
            ++index;
            continue;
        }
        const unsigned before = m_pModel->GetForegroundAnnotationCount();
        RemoveFromForeground(id, POINTER_ID(-1));
        if (!locked)
            removed.Add(id);
        // An entry the removal could not take away is passed over, so the
        // walk always ends.
        if (m_pModel->GetForegroundAnnotationCount() >= before)
            ++index;
    }
    notifier->AnnotationsRemoved(page, removed);
    notifier->PageCleared(page);
}
