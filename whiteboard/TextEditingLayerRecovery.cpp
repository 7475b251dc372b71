// The open edit as crash recovery sees it: what is typed reaches the page
// only when the edit ends, so the page is written meanwhile with the
// editor's text lent to the edited object for the write and taken back
// after it, leaving the edit, its undo record and the editor untouched.
#include "TextEditingLayer.h"

#include "FoliosetDocument.h"
#include "TextEditingLayerSupport.h"
#include "TextSpansLinux.h"
#include "annotationhelper.h"

using namespace TextEditing;

CFoliosetDocument* CTextEditingLayer::RecoveredDocument() const
{
    return dynamic_cast<CFoliosetDocument*>(Document());
}

void CTextEditingLayer::NoteTextTyped()
{
    if (!m_pRichEdit)
        return;
    m_bEditChanged = true;
    FollowEditedCell();
    if (CFoliosetDocument* document = RecoveredDocument())
        document->NoteOpenTextChanged(PageId());
}

PAGE_ID CTextEditingLayer::EditedPage() const
{
    return m_pRichEdit && m_pEditedAnnotation ? PageId() : PAGE_ID();
}

bool CTextEditingLayer::EditedObjectTakesText() const
{
    IAnnotation4Base* object = m_pEditedAnnotation;
    return object && !m_pEditedTable && !m_pSideLengthShape && !m_pUrlBrowser &&
           !CAnnotationManipulator::IsChoiceOrSelectionAnnotation(object) &&
           !CAnnotationManipulator::IsQuestionTextAnnotation(object) &&
           !CAnnotationManipulator::IsShortAnswerOrNumericInputAnnotation(object);
}

void CTextEditingLayer::WriteWithLiveText(const std::function<void()>& write)
{
    if (!m_pRichEdit || !m_pEditedAnnotation) {
        write();
        return;
    }
    CComPtr<IAnnotation4Base> object = m_pEditedAnnotation;
    // A text object is hidden under the editor while the edit is open.
    const bool hidden = !ShapeOf(object);
    boost::shared_ptr<CTextProperties> live = EditedObjectTakesText() ? m_pRichEdit->CurrentText() : nullptr;
    std::unique_ptr<CTextProperties> held = live ? ReadModel(object) : nullptr;
    if (held)
        object->PutProperty(CTextPropertiesPtr(PROPID_TEXTMODEL, live.get()));
    if (hidden)
        object->PutProperty(CLongProp(PROPID_TRANSPARENCY, m_nSavedAlpha));
    write();
    if (hidden)
        object->PutProperty(CLongProp(PROPID_TRANSPARENCY, 0));
    if (held)
        object->PutProperty(CTextPropertiesPtr(PROPID_TEXTMODEL, held.get()));
}
