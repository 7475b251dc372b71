// Recognition of selected ink: handwriting becomes text, strokes become
// shapes, drawn lines become a table. The ink is replaced on the page through
// the page controller, so each command undoes as one step.
#include "SelectedAnnotationLayer.h"

#include <vector>

#include "AutoUndoCommand.h"
#include "FontInfoProp.h"
#include "FoliosetNotifier.h"
#include "IAnnotation4List.h"
#include "INotePageModel.h"
#include "IORVELInkRecognizer.h"
#include "ITableRecognizer.h"
#include "IToolManager.h"
#include "NotePageController.h"
#include "NotePageSelection.h"
#include "PageObjectProperties.h"
#include "SelectedAnnotationLayerCommandSupport.h"
#include "TableLineStyle.h"
#include "TextSpansLinux.h"
#include "VOInkRecognizer.h"
#include "annotationhelper.h"

using namespace SelectedLayerCommands;

namespace {

// A recognized object is never narrower than this, so a short word or a dot
// still gives a text one can touch.
const float kNarrowestResult = 15.0f;
const ULONG kNoColour = 0xFFFFFFFEu;
// "The operation was cancelled by the user": nothing was replaced.
const HRESULT kNothingReplaced = 1223;

// Gives the replacement the old object's place, at least the narrowest width.
void TakePosition(IAnnotation4Base* old, IAnnotation4Base* replacement)
{
    float left = 0, top = 0, right = 0, bottom = 0;
    old->get_RawPosition(&left, &top, &right, &bottom);
    if (right - left < kNarrowestResult)
        right = left + kNarrowestResult;
    replacement->put_RawPosition(left, top, right, bottom, true);
}

// Copies a string property and, when that was there, its launch type.
void CopyAction(IAnnotation4Base* from, IAnnotation4Base* to, PROPERTYID action, PROPERTYID launch)
{
    CStringProp value(action);
    if (FAILED(from->GetProperty(&value)) || value.m_value.IsEmpty())
        return;
    to->PutProperty(value);
    CLongProp type(launch);
    if (SUCCEEDED(from->GetProperty(&type)))
        to->PutProperty(type);
}

// The colour and transparency of ink; a group speaks through its first member.
void ReadInkLook(IAnnotation4Base* ink, ULONG& colour, LONG& transparency)
{
    IAnnotation4Base* source = ink;
    CComPtr<IAnnotation4Base> first;
    if (CAnnotationManipulator::IsCollectionAnnotation(ink)) {
        CComPtr<IAnnotation4List> list = PageObjects::Query<IAnnotation4List>(ink, UUID_IAnnotation4List);
        if (!list || list->GetCount() == 0)
            return;
        first = list->GetSubAnnotationByIndex(0);
        if (!first)
            return;
        source = first;
    }
    CColorProp readColour(kColour, colour);
    if (SUCCEEDED(source->GetProperty(&readColour)))
        colour = readColour.m_value;
    CLongProp readTransparency(kTransparency, transparency);
    if (SUCCEEDED(source->GetProperty(&readTransparency)))
        transparency = readTransparency.m_value;
}


} // namespace

CComPtr<IAnnotation4Base> CSelectedAnnotationLayer::ConvertToRecognized(CComPtr<IAnnotation4Base> const& ink,
                                                                       CAtlString const& text)
{
    if (!ink)
        return ink;
    CNotePageController* controller = Editing();
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
    if (!controller || !model)
        return CComPtr<IAnnotation4Base>();
    boost::shared_ptr<ITempFileManager> folder = WorkingFolderOf(m_host);

    CFontInfo font;
    CComPtr<IAnnotation4Base> prototype;
    if (m_toolManager)
        prototype = m_toolManager->CreateTextPrototype(folder);
    if (prototype) {
        CFontInfoProp prototypeFont(kFont);
        if (SUCCEEDED(prototype->GetProperty(&prototypeFont)))
            font = prototypeFont.m_value;
    }
    ULONG colour = kNoColour;
    LONG transparency = 0;
    ReadInkLook(ink, colour, transparency);
    // Ink of no colour of its own is black.
    font.m_crColor = colour == kNoColour ? 0 : colour;
    font.m_dwValidFields |= CFM_COLOR;

    CComPtr<IAnnotation4Base> result = CTextHelper::CreateTextAnnotation(text, &font, folder.get(), 800, 400, true);
    if (!result)
        return result;
    result->put_Rotation(ink->get_Rotation(), nullptr);
    result->PutProperty(CLongProp(kTransparency, transparency));
    CopyAction(ink, result, kLink, kLinkLaunch);
    CopyAction(ink, result, kSound, kSoundLaunch);
    TakePosition(ink, result);

    const int index = model->GetForegroundAnnotationIndex(ink.p);
    const ANNOTATION_ID id = controller->AddToMasterList(result, true);
    // The text takes the ink's place as one change; a refusal (told) leaves
    // the ink.
    CAtlArray<ANNOTATION_ID> leaving;
    leaving.Add(PageObjects::IdOf(ink.p));
    if (FAILED(controller->AddToForegroundInPlaceOf(leaving, id, static_cast<unsigned>(index), m_currentPointerID)))
        return CComPtr<IAnnotation4Base>();
    TellGuidChange(m_host, ink, result);
    return result;
}

HRESULT CSelectedAnnotationLayer::DoRecognize(unsigned index, const CAtlString& text)
{
    boost::shared_ptr<INotePageSelection> set = CurrentSelection();
    CComPtr<IAnnotation4Base> object = set ? set->GetAt(index) : CComPtr<IAnnotation4Base>();
    CAutoUndoCommand undo(DocumentOf(m_host), kUndoRecognize, m_currentPointerID, 0);
    CComPtr<IAnnotation4Base> result = ConvertToRecognized(object, text);
    if (!result)
        return kNothingReplaced;
    set->UnselectAll(true);
    AddSelection(result, m_currentPointerID);
    if (CNotePageController* controller = Editing())
        m_selectionIdByPointer[m_currentPointerID] = controller->FindSelectionSetID(PageObjects::IdOf(result.p));
    return S_OK;
}

HRESULT CSelectedAnnotationLayer::DoRecognize()
{
    boost::shared_ptr<INotePageSelection> set = CurrentSelection();
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
    if (!set || !model)
        return S_OK;
    CAtlArray<ANNOTATION_ID> ids;
    set->GetSelection(ids);
    CAutoUndoCommand undo(DocumentOf(m_host), kUndoRecognize, m_currentPointerID, 0);
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object = model->FindInMasterList(ids[i]);
        if (!object || !CAnnotationManipulator::HasOnlyPenAnnotations(object))
            continue;
        // Without a recognition engine the helper fails and the ink stays.
        CAtlArray<CAtlString> candidates;
        if (SUCCEEDED(CAnnotationManipulator::DoTextRecognitionOnAnnotation(object, pInkRecognizer_G, candidates)) &&
            candidates.GetCount() > 0)
            ConvertToRecognized(object, candidates[0]);
    }
    set->UnselectAll(true);
    return S_OK;
}

HRESULT CSelectedAnnotationLayer::DoShapeRecognition()
{
    boost::shared_ptr<INotePageSelection> set = CurrentSelection();
    if (!set || set->GetCount() == 0)
        return S_OK;
    CAtlArray<ANNOTATION_ID> ids;
    set->GetSelection(ids);
    // Taken before any replacement: a replaced stroke leaves the selection
    // and would shift the ones after it.
    std::vector<CComPtr<IAnnotation4Base>> objects;
    for (unsigned i = 0, count = set->GetCount(); i < count; ++i)
        objects.push_back(set->GetAt(i));
    boost::shared_ptr<ITempFileManager> folder = WorkingFolderOf(m_host);
    // The replacements are recorded for all pointers (ReplaceShape); a
    // record of the same pointer takes them in, so the whole command is one
    // step, not one step per stroke.
    CAutoUndoCommand undo(DocumentOf(m_host), kUndoRecognize, ids, POINTER_ID(-1), 0);
    for (CComPtr<IAnnotation4Base>& object : objects) {
        if (!object || !CAnnotationManipulator::HasOnlyPenAnnotations(object))
            continue;
        CAtlArray<tagPenPointF> points;
        object->GetAnnotationAsVectorList(false, points, false);
        CComPtr<IAnnotation4Base> shape = CAnnotationManipulator::DoRecognizeShape(object, points, folder);
        if (!shape)
            continue;
        // A shape keeps the stroke's link; it has no sound to play.
        CopyAction(object, shape, kLink, kLinkLaunch);
        if (SUCCEEDED(ReplaceShape(object, shape)))
            TellGuidChange(m_host, object, shape);
    }
    set->UnselectAll(true);
    return S_OK;
}

HRESULT CSelectedAnnotationLayer::ReplaceShape(IAnnotation4Base* old, IAnnotation4Base* replacement)
{
    CNotePageController* controller = Editing();
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
    if (!old || !replacement || !controller || !model)
        return S_OK;
    TakePosition(old, replacement);
    const int index = model->GetForegroundAnnotationIndex(old);
    const ANNOTATION_ID newId = controller->AddToMasterList(replacement, true);
    const ANNOTATION_ID oldId = PageObjects::IdOf(old);
    CAutoUndoCommand undo(DocumentOf(m_host), kUndoWriting, POINTER_ID(-1), 0);
    // The shape takes the stroke's place as one change; a refusal (told)
    // leaves the stroke.
    CAtlArray<ANNOTATION_ID> leaving;
    leaving.Add(oldId);
    const HRESULT replaced =
        controller->AddToForegroundInPlaceOf(leaving, newId, static_cast<unsigned>(index), POINTER_ID(-1));
    if (FAILED(replaced))
        return replaced;
    if (CFoliosetNotifier* notifier = Notifier()) {
        const PAGE_ID page = model->GetUniquePageID();
        notifier->UserAnnotationCreated(page, newId);
        notifier->UserAnnotationDeleted(page, oldId);
    }
    return S_OK;
}

HRESULT CSelectedAnnotationLayer::DoTableRecognition()
{
    boost::shared_ptr<ITempFileManager> folder = WorkingFolderOf(m_host);
    boost::shared_ptr<ITableRecognizer> recognizer(CAnnotationManipulator::CreateTableRecognizer(folder.get()));
    if (!recognizer)
        return E_FAIL;
    boost::shared_ptr<INotePageSelection> set = CurrentSelection();
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
    if (!set || !model)
        return S_OK;
    CAtlArray<ANNOTATION_ID> ids;
    set->GetSelection(ids);

    CTableLineStyle style;
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object = model->FindInMasterList(ids[i]);
        CAnnotationManipulator::ForEachTableOutLine(object, pInkRecognizer_G, [&](IAnnotation4Base* line) {
            CAtlArray<tagPenPointF> points;
            line->GetAnnotationAsVectorList(false, points, false);
            recognizer->AddLine(points);
            style.TakeFrom(line);
        });
    }
    CComPtr<IAnnotation4Base> table = recognizer->Recognize();
    if (!table)
        return S_OK;
    style.PutOn(table);
    CAutoUndoCommand undo(DocumentOf(m_host), kUndoRecognize, POINTER_ID(-1), 0);
    set->DoPlaceRecognizedTable(table, recognizer);
    return S_OK;
}

HRESULT CSelectedAnnotationLayer::DoGraphTableContentRecognition()
{
    boost::shared_ptr<INotePageSelection> set = CurrentSelection();
    CAutoUndoCommand undo(DocumentOf(m_host), kUndoRecognize, m_currentPointerID, 0);
    return set ? set->DoGraphTableContentRecognition() : E_FAIL;
}
