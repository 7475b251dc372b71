// The recognition commands: selected pen strokes that form shapes become
// shape objects, and hand-drawn lines become a table.
#include "WhiteBoardView.h"

#include "AnnProp.h"
#include "AutoUndoCommand.h"
#include "IAnnotation4Base.h"
#include "IAnnotation4List.h"
#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "ITableRecognizer.h"
#include "IWhiteBoardViewServices.h"
#include "NotePageSelection.h"
#include "PageObjectProperties.h"
#include "TableLineStyle.h"
#include "VOInkRecognizer.h"
#include "annotationhelper.h"

namespace {

const tagUNDOREDOTYPE kTableRecognitionUndo = tagUNDOREDOTYPE(28);
const PROPERTYID kObjectId = 7;
// Applies to the width only, in the units of the raw position.
const float kMinimumShapeWidth = 15.0f;

// The ids are copied out first, so the loops below do not depend on the selection while objects
// are being replaced.
CAtlArray<ANNOTATION_ID> SelectedIds(const boost::shared_ptr<CNotePageSelection>& selection)
{
    CAtlArray<ANNOTATION_ID> ids;
    selection->GetSelection(ids);
    return ids;
}

} // namespace

// Each stroke is recognised on its own. One that yields no shape is left as it is, but the
// selection is cleared at the end in any case.
void CWhiteBoardView::SlotOnShapeRecognition()
{
    boost::shared_ptr<CNotePageSelection> all = allUsersSelection();
    if (!all || !m_context->m_pPageModel || !m_context->m_pPageController)
        return;
    // The empty deleter leaves ownership with the document; a plain shared pointer would delete
    // its file manager when this method returns.
    boost::shared_ptr<ITempFileManager> files(m_context->m_pDocument->GetTempFileManager(),
                                              [](ITempFileManager*) {});
    const CAtlArray<ANNOTATION_ID> ids = SelectedIds(all);
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> stroke = m_context->m_pPageModel->FindInMasterList(ids[i]);
        if (!stroke || !CAnnotationManipulator::HasOnlyPenAnnotations(stroke))
            continue;
        CAtlArray<tagPenPointF> points;
        stroke->GetAnnotationAsVectorList(false, points, false);
        CComPtr<IAnnotation4Base> shape = CAnnotationManipulator::DoRecognizeShape(stroke, points, files);
        if (!shape)
            continue;
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        stroke->get_RawPosition(&x1, &y1, &x2, &y2);
        // A nearly upright stroke from x 100 to 106 gives a shape from 100 to 115. The left edge
        // and the height stay as drawn.
        if (x2 - x1 < kMinimumShapeWidth)
            x2 = x1 + kMinimumShapeWidth;
        shape->put_RawPosition(x1, y1, x2, y2, true);
        // The shape takes the stroke's place in the stacking order.
        const int place = m_context->m_pPageModel->GetForegroundAnnotationIndex(stroke);
        // The stroke's index is read before this point, while the stroke is still in the
        // foreground. The swap below needs the id returned here.
        const ANNOTATION_ID shapeId = m_context->m_pPageController->AddToMasterList(shape, true);
        CLongProp strokeId(kObjectId, -1);
        // The value is set to -1 again because a failed read may have altered it.
        if (FAILED(stroke->GetProperty(&strokeId)))
            strokeId.m_value = -1;
        // One change: a page that refuses the shape (told) keeps the stroke.
        CAtlArray<ANNOTATION_ID> leaving;
        leaving.Add(ANNOTATION_ID(strokeId.m_value));
        static_cast<void>(
            m_context->m_pPageController->AddToForegroundInPlaceOf(leaving, shapeId, unsigned(place), POINTER_ID(-1)));
    }
    all->UnselectAll(true);
}

// All lines of the selection go into one recognizer, so a table may be spread over several
// objects, and at most one table results.
void CWhiteBoardView::SlotOnTableRecognition()
{
    if (!m_context || !m_context->m_pDocument)
        return;
    boost::shared_ptr<ITableRecognizer> recognizer =
        m_services->CreateTableRecognizer(m_context->m_pDocument->GetTempFileManager());
    if (!recognizer)
        return;
    boost::shared_ptr<CNotePageSelection> all = allUsersSelection();
    if (!all || !m_context->m_pPageModel)
        return;
    const CAtlArray<ANNOTATION_ID> ids = SelectedIds(all);
    CTableLineStyle style;
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object = m_context->m_pPageModel->FindInMasterList(ids[i]);
        CAnnotationManipulator::ForEachTableOutLine(object, pInkRecognizer_G, [&](IAnnotation4Base* line) {
            CAtlArray<tagPenPointF> points;
            line->GetAnnotationAsVectorList(false, points, false);
            recognizer->AddLine(points);
            // The style sees the same lines, in the same order, as the recognizer.
            style.TakeFrom(line);
        });
    }
    if (!ids.IsEmpty()) {
        CComPtr<IAnnotation4Base> table = recognizer->Recognize();
        // Without a table the drawn lines stay, and no undo command is opened.
        if (table) {
            // Styled before it is placed, so the table reaches the page with its line style
            // already set.
            style.PutOn(table);
            CAutoUndoCommand command(m_context->m_pDocument.get(), kTableRecognitionUndo, POINTER_ID(-1), 0);
            all->DoPlaceRecognizedTable(table, recognizer);
        }
    }
    // Reached with or without a table, so the selection ends up cleared either way.
    all->UnselectAll(true);
}
