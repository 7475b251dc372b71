// Editing the parts of a question in place: the height of matching pieces
// and the text inside groups, tables and question parts, which is never
// changed in place but in a new container holding an edited copy.
#include "NotePageController.h"

#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "FoliosetNotifier.h"
#include "IAnnotation4List.h"
#include "IAnnotationMatching.h"
#include "IFoliosetDocument.h"
#include "IToolManager.h"
#include "NotePageModel.h"
#include "PageObjectProperties.h"
#include "annotationhelper.h"

using namespace PageObjects;

namespace {

const PROPERTYID kLink = 9;

RectF RawRect(IAnnotation4Base* object)
{
    RectF r;
    object->get_RawPosition(&r);
    return r;
}

// The fallback of -1 is the pointer id that the other edits here pass when they name no pointer.
POINTER_ID LastPointer()
{
    return pGlobalToolManager ? pGlobalToolManager->GetLastReceivedPointerID() : POINTER_ID(-1);
}

// A type listed here is sent to ReplaceTextInQuestionPart, which expects a list with the editable
// text at index 1. A number added to the switch must belong to a type with that layout, or the
// edit ends in E_FAIL or changes the wrong member.
bool IsTeacherEditedPart(ANNOTATION_TYPE type)
{
    switch (int(type)) {
    case 13: case 14: case 21: case 22: case 24: case 25: case 28:
        return true;
    default:
        return false;
    }
}

} // namespace

// Common frame for setting and restoring the height: the callback changes the piece and returns
// the rectangle to report as its new position. An id whose object is not a matching piece is
// ignored without an event.
void CNotePageController::ResizePuzzle(ANNOTATION_ID id, const std::function<RectF(IAnnotationMatching*)>& resize)
{
    m_bDirty = true;
    CComPtr<IAnnotation4Base> object = m_pModel->FindInMasterList(id);
    CComPtr<IAnnotationMatching> piece = Query<IAnnotationMatching>(object, UUID_IAnnotationMatching);
    if (piece == nullptr)
        return;
    // Redrawn once before and once after the change, so that both the area the piece leaves and
    // the area it takes are covered.
    RedrawAnnotation(id);
    // Must be read before the callback runs, because the callback changes the piece this rectangle
    // describes.
    const RectF old = RawRect(object);
    const RectF now = resize(piece);
    // The moved event lets undo record the change of height.
    m_pDocument->GetNotifier()->AnnotationMoved(GetUniquePageID(), id, old, now, POINTER_ID(-1));
    RedrawAnnotation(id);
}

void CNotePageController::SetPuzzleHeight(ANNOTATION_ID id, RectF rect)
{
    // The event reports the rectangle the caller asked for; it is not read back from the piece.
    ResizePuzzle(id, [rect](IAnnotationMatching* piece) {
        piece->SetPuzzleHeight(rect);
        return rect;
    });
}

void CNotePageController::RestorePuzzleHeight(ANNOTATION_ID id)
{
    // Here the caller has no rectangle to give, so the piece hands back the restored one through
    // the argument.
    ResizePuzzle(id, [](IAnnotationMatching* piece) {
        RectF now;
        piece->RestorePuzzleHeight(now);
        return now;
    });
}

// Chooses the way of replacing by the container's type. S_OK alone does not prove that something
// was replaced: for an answer box newContainer stays -1 and newText is not written, so a caller
// should look at the ids as well.
HRESULT CNotePageController::ReplaceTextAnnotationInsideGroup(ANNOTATION_ID container, ANNOTATION_ID text,
                                                              const CTextPropertiesPtr& properties,
                                                              ANNOTATION_ID* newContainer, ANNOTATION_ID* newText)
{
    m_bDirty = true;
    if (newContainer)
        *newContainer = -1;
    CComPtr<IAnnotation4Base> object = m_pModel->FindInMasterList(container);
    if (object == nullptr)
        return E_UNEXPECTED;
    const ANNOTATION_TYPE type = object->GetAnnotationType();
    if (type == ANNOTATION_COLLECTION || type == ANNOTATION_TABLE)
        return ReplaceTextInCollection(object, text, properties, newContainer, newText);
    if (IsTeacherEditedPart(type))
        return ReplaceTextInQuestionPart(object, container, properties, newContainer, newText);
    // Students write into answer boxes themselves: nothing to replace.
    if (CAnnotationManipulator::IsStudentEditableDecoratedTextAnnotation(object))
        return S_OK;
    return E_UNEXPECTED;
}

// Builds a new group beside the old one and leaves the old one unchanged. Members that are not
// edited go into the new group as the same objects. For members 5, 7, 9 and text 7, the new group
// holds 5, a copy of 7 under a new id, and 9.
HRESULT CNotePageController::ReplaceTextInCollection(IAnnotation4Base* old, ANNOTATION_ID text,
                                                     const CTextPropertiesPtr& properties,
                                                     ANNOTATION_ID* newContainer, ANNOTATION_ID* newText)
{
    CComPtr<IAnnotation4List> source;
    if (old->GetAnnotationType() == ANNOTATION_TABLE)
        CAnnotationManipulator::GetSubAnnotationInTable(old, source);
    else
        source = ListOf(old);
    ITempFileManager* files = m_pDocument->GetTempFileManager();
    CComPtr<IAnnotation4List> group = CreateCollectionObject(files);
    if (group == nullptr)
        return E_FAIL;
    bool replaced = false;
    for (unsigned i = 0; source != nullptr && i < source->GetCount(); ++i) {
        CComPtr<IAnnotation4Base> child = source->GetSubAnnotationByIndex(i);
        if (child == nullptr)
            continue;
        const ANNOTATION_ID childId = IdOf(child);
        // The flag ends the search at the first match; members after it are taken over as they
        // are.
        if (!replaced && childId == text) {
            // The properties go on a clone because the old group still holds the original, which
            // has to keep its old text.
            CComPtr<IAnnotation4Base> copy = CAnnotationManipulator::CloneAnnotation(child, files);
            if (copy == nullptr)
                return E_FAIL;
            const HRESULT hr = copy->PutProperty(properties);
            if (FAILED(hr))
                return hr;
            const ANNOTATION_ID copyId = AddToMasterList(copy, true);
            if (newText)
                *newText = copyId;
            group->InsertAnnotation(copy, int(i));
            // A nested group that holds the text is rebuilt by the same dispatcher, so the copying
            // follows the path down to the text and leaves sibling groups alone. For A, B{text}
            // the inner call makes a new B, and the new outer group holds A and that new B.
            replaced = true;
        } else if (!replaced && child->GetAnnotationType() == ANNOTATION_COLLECTION &&
                   CollectionHasNeededText(childId, text)) {
            ANNOTATION_ID inner = -1;
            const HRESULT hr = ReplaceTextAnnotationInsideGroup(childId, text, properties, &inner, newText);
            if (FAILED(hr))
                return hr;
            // The inner call hands back an id, so the object has to be fetched from the master
            // list, where that call has put it.
            group->InsertAnnotation(m_pModel->FindInMasterList(inner), int(i));
            replaced = true;
        } else {
            group->InsertAnnotation(child, int(i));
        }
    }
    CComPtr<IAnnotation4Base> made = Query<IAnnotation4Base>(group, UUID_IAnnotation4Base);
    CStringProp link(kLink);
    if (SUCCEEDED(old->GetProperty(&link)))
        made->PutProperty(link);
    // The members keep their ids; only the new group draws a fresh one.
    const ANNOTATION_ID madeId = AddToMasterList(made, false);
    const ANNOTATION_ID oldId = IdOf(old);
    // A nested group reached by recursion is normally not in the foreground itself, so it skips
    // this exchange and is placed by the group that contains it.
    if (m_pModel->IsInForegroundList(oldId)) {
        // The new group takes the old one's place, on its side of the tool
        // boundary, as one change.
        const int index = m_pModel->GetForegroundAnnotationIndex(oldId);
        CAtlArray<ANNOTATION_ID> off;
        off.Add(oldId);
        // If the exchange is refused, newContainer keeps the -1 set by the dispatcher, although
        // newText may already hold the id of the copy.
        const HRESULT added = AddToForegroundInPlaceOf(off, madeId, static_cast<unsigned int>(index), POINTER_ID(-1));
        if (FAILED(added))
            return added;
    }
    if (newContainer)
        *newContainer = madeId;
    return S_OK;
}

// Clones the whole part, edits the text at index 1 of the clone and then swaps the clone in for
// the original. A part without a second member gives E_FAIL before anything is added to the master
// list.
HRESULT CNotePageController::ReplaceTextInQuestionPart(IAnnotation4Base* part, ANNOTATION_ID partId,
                                                       const CTextPropertiesPtr& properties,
                                                       ANNOTATION_ID* newContainer, ANNOTATION_ID* newText)
{
    CComPtr<IAnnotation4Base> copy = CAnnotationManipulator::CloneAnnotation(part, m_pDocument->GetTempFileManager());
    CComPtr<IAnnotation4List> parts = ListOf(copy);
    CComPtr<IAnnotation4Base> body = parts ? parts->GetSubAnnotationByIndex(1) : CComPtr<IAnnotation4Base>();
    if (body == nullptr)
        return E_FAIL;
    const HRESULT hr = body->PutProperty(properties);
    if (FAILED(hr))
        return hr;
    // The ids are taken after this call, since adding the copy is what gives it and its members
    // ids of their own.
    const ANNOTATION_ID copyId = AddToMasterList(copy, true);
    if (newContainer)
        *newContainer = copyId;
    if (newText)
        *newText = IdOf(body);
    // Both output ids are already written at this point, so a caller must check the result before
    // using them. Success codes other than S_OK are folded into S_OK.
    const HRESULT replaced = ReplaceAnnotation(partId, copyId, -1, true, LastPointer());
    return FAILED(replaced) ? replaced : S_OK;
}

// Searches depth first and enters nested members of type ANNOTATION_COLLECTION, the same type
// ReplaceTextInCollection recurses into. The two must agree, or a text could be found here that
// the replacement does not reach. The group's own id is not compared, and an id without a list
// gives false.
bool CNotePageController::CollectionHasNeededText(ANNOTATION_ID group, ANNOTATION_ID text)
{
    CComPtr<IAnnotation4List> members = ListOf(m_pModel->FindInMasterList(group));
    for (unsigned i = 0; members != nullptr && i < members->GetCount(); ++i) {
        CComPtr<IAnnotation4Base> member = members->GetSubAnnotationByIndex(i);
        const ANNOTATION_ID id = IdOf(member);
        if (id == text)
            return true;
        if (member != nullptr && member->GetAnnotationType() == ANNOTATION_COLLECTION &&
            CollectionHasNeededText(id, text))
            return true;
    }
    return false;
}
