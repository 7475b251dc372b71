// Ending an edit: the editor's text goes back into the edited object or the
// place the edit started from, an emptied object leaves the page, the object
// is placed where the edit box was and the edit's undo record closes.
#include "TextEditingLayer.h"

#include <cmath>

#include "AnnotationArray.h"
#include "FoliosetDocument.h"
#include "FoliosetNotifier.h"
#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "IWhiteboardPageLayerHost.h"
#include "TextEditingLayerSupport.h"
#include "TextSpansLinux.h"
#include "annotationhelper.h"

using namespace TextEditing;

namespace {

const float PAGE_RIGHT_LIMIT = 790.0f;
const float MARGIN = 10.0f;
// Moves shorter than this keep the old position.
const float SMALL_MOVE = 3.0f;

bool KeepsTextInSubObject(IAnnotation4Base* object)
{
    return CAnnotationManipulator::IsChoiceOrSelectionAnnotation(object) ||
           CAnnotationManipulator::IsQuestionTextAnnotation(object) ||
           CAnnotationManipulator::IsShortAnswerOrNumericInputAnnotation(object);
}

} // namespace

CComPtr<IAnnotation4Base> CTextEditingLayer::FinishEditingText()
{
    if (m_pEditedAnnotation) {
        m_pEditedAnnotation->PutProperty(CLongProp(PROPID_TRANSPARENCY, m_nSavedAlpha));
        m_pEditedAnnotation->PutProperty(CBoolProp(PROPID_BEINGEDITED, false));
    }
    if (m_pEditedCellContent) {
        m_pEditedCellContent->PutProperty(CBoolProp(PROPID_BEINGEDITED, false));
        m_pEditedCellContent.Release();
    }
    if (!m_pRichEdit)
        return CComPtr<IAnnotation4Base>();

    CRect box(0, 0, 0, 0);
    float scale = 1.0f;
    boost::shared_ptr<CTextProperties> text = m_pRichEdit->FinishEditingText(&box, &scale);
    CComPtr<IAnnotation4Base> object = m_pEditedAnnotation;
    if (CAnnotationManipulator::IsNumericInputAnnotation(object) ||
        CAnnotationManipulator::IsShortAnswerOrNumericInputAnnotation(object) ||
        (!text && (CAnnotationManipulator::IsChoiceOrSelectionAnnotation(object) ||
                   CAnnotationManipulator::IsQuestionTextAnnotation(object)))) {
        m_pRichEdit->MakeNonEmpty();
        scale = 1.0f;
        text = m_pRichEdit->FinishEditingText(&box, &scale);
    }
    // From here on no edit is open; the editor goes with the last reference.
    m_pRichEdit.Release();
    if (CFoliosetDocument* document = RecoveredDocument())
        document->OpenTextEditEnded(this);
    if (CFoliosetNotifier* notifier = Notifier())
        notifier->TextEditingEnded();

    // An edit left as it was changes nothing: no text is written, what its
    // start put on the page goes, and no step is left to undo.
    const bool changed = m_bEditChanged || !EditMayBeGivenBack();
    CComPtr<IAnnotation4Base> result = changed ? WriteBack(object, text.get(), scale, box) : LeaveAsItWas(object);

    if (object && changed)
        AdjustPosition(object);
    ForgetEditedObject();
    if (changed) {
        CloseEditCommand();
    } else {
        m_fRotatedWidth = 0.0f;
        GiveBackEditCommand();
    }
    if (CFoliosetNotifier* notifier = Notifier()) {
        CRect whole(-5000, 0, 5000, 6000);
        notifier->RefreshScreen(PageId(), whole);
        notifier->PageRectInvalidated(PageId(), nullptr);
        notifier->TextEditingFinished(PageId(), result);
    }
    return result;
}

CComPtr<IAnnotation4Base> CTextEditingLayer::WriteBack(IAnnotation4Base* object, CTextProperties* text, float scale,
                                                       const CRect& box)
{
    if (!object)
        return CComPtr<IAnnotation4Base>();
    CTextPropertiesPtr value(PROPID_TEXTMODEL, text);
    if (!text) {
        // Answers, question texts and choices keep their object with an empty
        // text: this editor cannot make them non-empty, and taking a question
        // or choice off would drop the question's settings or leave its
        // correct answer naming a choice that is gone.
        if (!KeepsTextInSubObject(object)) {
            EmptyEditedTextObject();
            return CComPtr<IAnnotation4Base>();
        }
        value = m_NoTextProperties;
    }
    const bool rightJustified = text && text->IsRightJustified();
    const bool rightToLeft = text && text->m_bVertical;

    if (KeepsTextInSubObject(object)) {
        WriteIntoSubObject(object, value, scale, box, rightJustified, rightToLeft);
        return CComPtr<IAnnotation4Base>();
    }
    if (m_pSideLengthShape && m_pSideLengthProp) {
        if (m_pSideLengthProp->m_object)
            m_pSideLengthProp->m_object->PutProperty(value);
        // The shape takes its new side length from the label's text.
        m_pSideLengthShape->PutProperty(*m_pSideLengthProp);
        return CComPtr<IAnnotation4Base>();
    }
    if (m_pUrlBrowser && m_pUrlBrowser->GetAnnotationType() == ANNOTATION_TYPE(41)) {
        m_pUrlBrowser->PutProperty(CStringProp(PROPID_BROWSERADDRESS, text->GetPlainText()));
        EmptyEditedTextObject();
        return CComPtr<IAnnotation4Base>();
    }

    object->PutProperty(value);
    const bool empty = IsEmptyText(text);
    if (m_pEditedTable)
        return WriteIntoCell(object, empty);
    if (empty) {
        EmptyEditedTextObject();
        return CComPtr<IAnnotation4Base>();
    }
    PositionAnnotationFromEditRect(object, scale, box, rightJustified, rightToLeft);
    CComPtr<IAnnotation4Base> result = CAnnotationManipulator::CloneAnnotation(object, WorkingFolder().get());
    if (CFoliosetNotifier* notifier = Notifier())
        notifier->UserAnnotationCreated(PageId(), IdOf(object));
    return result;
}

CComPtr<IAnnotation4Base> CTextEditingLayer::LeaveAsItWas(IAnnotation4Base* object)
{
    if (!object || KeepsTextInSubObject(object) || m_pSideLengthShape || m_pUrlBrowser)
        return CComPtr<IAnnotation4Base>();
    const std::unique_ptr<CTextProperties> text = ReadModel(object);
    if (IsEmptyText(text.get()))
        return CComPtr<IAnnotation4Base>();
    return CAnnotationManipulator::CloneAnnotation(object, WorkingFolder().get());
}

// Question choices, question texts and answers keep their text in their
// sub-object 1.
void CTextEditingLayer::WriteIntoSubObject(IAnnotation4Base* object, CTextPropertiesPtr& text, float scale,
                                           const CRect& box, bool rightJustified, bool rightToLeft)
{
    CComPtr<IAnnotation4List> list = ListOf(object);
    CComPtr<IAnnotation4Base> child = list ? list->GetSubAnnotationByIndex(1) : CComPtr<IAnnotation4Base>();
    if (!child)
        return;
    child->PutProperty(text);
    PositionAnnotationFromEditRect(child, scale, box, rightJustified, rightToLeft);
    // Put back in its place, so the holder lays itself out again; taken out
    // first, so it is not held twice.
    list->RemoveAnnotation(child);
    list->InsertAnnotation(child, 1);
}

CComPtr<IAnnotation4Base> CTextEditingLayer::WriteIntoCell(IAnnotation4Base* object, bool empty)
{
    CComPtr<IAnnotation4Table> table = m_pEditedTable;
    CComPtr<IAnnotation4Base> tableObject = BaseOf(table);
    boost::shared_ptr<INotePageController> controller = Controller();
    m_pEditedTable.Release();
    if (!tableObject || !controller)
        return CComPtr<IAnnotation4Base>();
    // An emptied text replaces only plain text; other content stays.
    if (empty && !(table->IsTextContent(m_nEditedCell) && !table->IsTextInShapeContent(m_nEditedCell)))
        return CComPtr<IAnnotation4Base>();
    if (CAnnotationManipulator::IsConnected(tableObject))
        RefreshTableConnections(tableObject);
    const ANNOTATION_ID id = controller->AddToMasterList(object, true);
    // A cell the page refuses the text (told) keeps what it held.
    if (FAILED(controller->ReplaceTableContent(IdOf(tableObject), id, m_nEditedCell, true, POINTER_ID(-1))))
        return CComPtr<IAnnotation4Base>();
    return CAnnotationManipulator::CloneAnnotation(object, WorkingFolder().get());
}

void CTextEditingLayer::RefreshTableConnections(IAnnotation4Base* table)
{
    boost::shared_ptr<INotePageController> controller = Controller();
    CAnnotationArray ends;
    CAnnotationManipulator::GetEndPoints(table, ends, false);
    for (size_t i = 0; i < ends.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> copy = CAnnotationManipulator::CloneAnnotation(ends[i], WorkingFolder().get());
        if (!copy)
            continue;
        const ANNOTATION_ID id = controller->AddToMasterList(copy, true);
        // A copy holds what its original held: only a page kept as stored
        // refuses it, and then every one.
        if (FAILED(controller->ReplaceAnnotation(IdOf(ends[i]), id, -1, true, POINTER_ID(-1))))
            return;
    }
}

void CTextEditingLayer::EmptyEditedTextObject()
{
    CComPtr<IAnnotation4Base> object = m_pEditedAnnotation;
    if (!object)
        return;
    boost::shared_ptr<INotePageController> controller = Controller();
    boost::shared_ptr<INotePageModel> model = Model();
    const POINTER_ID allPointers = -1;
    const ANNOTATION_ID id = IdOf(object);
    CComPtr<IAnnotation4Base> shape = ShapeOf(object);
    if (shape) {
        // The shape comes back in the text's place, as one change; a page
        // that refuses it (told) keeps the text.
        const int index = model ? model->GetForegroundAnnotationIndex(id) : -1;
        CComPtr<IAnnotation4Base> copy = CAnnotationManipulator::CloneAnnotation(shape, WorkingFolder().get());
        if (copy && controller) {
            const ANNOTATION_ID newId = controller->AddToMasterList(copy, true);
            CAtlArray<ANNOTATION_ID> leaving;
            leaving.Add(id);
            if (FAILED(controller->AddToForegroundInPlaceOf(leaving, newId, static_cast<unsigned>(index),
                                                            allPointers)))
                return;
        } else if (controller) {
            controller->RemoveFromForeground(id, allPointers);
        }
        CFoliosetDocument* document = dynamic_cast<CFoliosetDocument*>(Document());
        if (document && copy)
            document->NotifyAnnotationGuidChange(object, copy);
        return;
    }
    if (id != -1) {
        if (controller)
            controller->RemoveFromForeground(id, allPointers);
        if (CFoliosetNotifier* notifier = Notifier())
            notifier->UserAnnotationDeleted(PageId(), id);
    }
    CComPtr<IAnnotation4Base> tableObject = BaseOf(m_pEditedTable);
    // Emptying a cell takes no room: only a page kept as stored refuses it (told).
    if (tableObject && controller)
        static_cast<void>(controller->ReplaceTableContent(IdOf(tableObject), -1, m_nEditedCell, true, allPointers));
}

void CTextEditingLayer::PositionAnnotationFromEditRect(IAnnotation4Base* object, float scale, CRect editBox,
                                                       bool rightJustified, bool rightToLeft)
{
    if (!object)
        return;
    CTextShape inShape(PROPID_TEXTSHAPE);
    const bool hasShape = SUCCEEDED(object->GetProperty(&inShape)) && inShape.m_object;
    float left = 0, top = 0, right = 0, bottom = 0;
    object->get_RawPosition(&left, &top, &right, &bottom);

    float newLeft, newTop, width, height;
    if (hasShape) {
        const RectF edit(static_cast<float>(editBox.left), static_cast<float>(editBox.top),
                         static_cast<float>(editBox.Width()), static_cast<float>(editBox.Height()));
        const RectF bounds = CTextHelper::EditRectToBoundingRect(edit, LayoutOf(inShape));
        newLeft = bounds.X;
        newTop = bounds.Y;
        width = bounds.Width;
        height = bounds.Height;
    } else {
        width = (right - left) * scale;
        height = (bottom - top) * scale;
        newLeft = rightJustified ? editBox.right - width : static_cast<float>(editBox.left);
        newTop = rightJustified && rightToLeft ? editBox.bottom - height : static_cast<float>(editBox.top);
    }
    if (std::fabs(newLeft - left) < SMALL_MOVE)
        newLeft = left;
    if (std::fabs(newTop - top) < SMALL_MOVE)
        newTop = top;
    if (CAnnotationManipulator::IsChoiceOrSelectionAnnotation(object)) {
        CComPtr<IAnnotation4List> list = ListOf(object);
        CComPtr<IAnnotation4Base> child = list ? list->GetSubAnnotationByIndex(1) : CComPtr<IAnnotation4Base>();
        if (child) {
            RectF childRaw;
            child->get_RawPosition(&childRaw);
            newLeft -= childRaw.X - left;
        }
    }
    object->put_RawPosition(newLeft, newTop, newLeft + width, newTop + height, false);
    if (m_fRotatedWidth != 0.0f) {
        RectF now;
        object->get_RawPosition(&now);
        object->OffsetBoundingRect((m_fRotatedWidth - now.Width) * 0.5f, 0.0f);
        m_fRotatedWidth = 0.0f;
    }
    if (object->get_Rotation() != 0.0f)
        AdjustPosition(object);
}

void CTextEditingLayer::AdjustPosition(IAnnotation4Base* object)
{
    if (!object)
        return;
    const RectF area = object->get_RedrawRectF(true);
    float dx = 0.0f;
    if (area.X + area.Width < MARGIN)
        dx = MARGIN - (area.X + area.Width);
    else if (area.X > PAGE_RIGHT_LIMIT)
        dx = PAGE_RIGHT_LIMIT - area.X;
    float dy = 0.0f;
    if (area.Y + area.Height < MARGIN)
        dy = MARGIN - (area.Y + area.Height);
    const float pageHeight = PageHeight();
    if (area.Y > pageHeight - MARGIN)
        dy = (pageHeight - MARGIN) - area.Y;
    object->OffsetBoundingRect(dx, dy);
}
