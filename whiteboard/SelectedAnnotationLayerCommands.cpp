// Commands on the selected objects that change or inspect them without
// recognition: pictures, mirroring, shape division and displays, line style,
// spelling, the dialogs, infinite cloners and typed characters.
#include "SelectedAnnotationLayer.h"

#include <vector>

#include "AnnotationArray.h"
#include "AutoUndoCommand.h"
#include "CompressImageCommand.h"
#include "IFileBasedAnnotation.h"
#include "INotePageModel.h"
#include "IToolManager.h"
#include "NotePageController.h"
#include "NotePageSelection.h"
#include "PageObjectProperties.h"
#include "SelectedAnnotationLayerCommandSupport.h"
#include "UndoRedoManager.h"

using namespace SelectedLayerCommands;
using OrvelCompressImage::CCompressImageCommand;

namespace {

// The controller's display toggles act on a list of ids.
typedef void (CNotePageController::*DisplayToggle)(CAtlArray<ANNOTATION_ID>&);

// Opens and finishes an undo record of the undo manager itself, for the
// pointer that last sent input: the picture commands are started from the
// application's commands, not from a contact.
class CLastPointerUndo
{
public:
    // Starts the record at construction, so the object has to be created just before the first
    // change it is to cover. With no document or no undo manager, m_undo is null and both ends do
    // nothing, while the guarded work still runs.
    CLastPointerUndo(IFoliosetDocument* document, tagUNDOREDOTYPE type, CAtlString text = CAtlString())
        : m_undo(document ? document->GetUndoRedoManager() : nullptr),
          m_pointer(pGlobalToolManager ? pGlobalToolManager->GetLastReceivedPointerID() : POINTER_ID(-1)),
          m_status(m_undo ? m_undo->StartCommand(type, m_pointer, 0, text) : 0)
    {
    }
    // Runs when the enclosing scope ends, on early returns too, and hands back the status that
    // StartCommand gave for the same pointer.
    ~CLastPointerUndo()
    {
        if (m_undo)
            m_undo->FinishCommand(m_status, m_pointer);
    }
    // A copy would finish the same record a second time from its own destructor.
    CLastPointerUndo(const CLastPointerUndo&) = delete;
    CLastPointerUndo& operator=(const CLastPointerUndo&) = delete;

private:
    // The order of these fields matters: members are initialised in declaration order, and
    // m_status is computed from m_undo and m_pointer.
    CUndoRedoManager* m_undo;
    POINTER_ID m_pointer;
    int m_status;
};

} // namespace

// --- Pictures -----------------------------------------------------------------------------

void CSelectedAnnotationLayer::ModifyCompressImage()
{
    boost::shared_ptr<INotePageSelection> set = CurrentSelection();
    boost::shared_ptr<INotePageSelection> own = m_host ? m_host->GetSelPtr(m_currentPointerID) : nullptr;
    CNotePageController* controller = Editing();
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
    if (!set || !own || !controller || !model)
        return;
    CAtlArray<ANNOTATION_ID> ids;
    set->GetSelection(ids);
    std::vector<CComPtr<IAnnotation4Base>> pictures;
    COrvelFilePathArray paths;
    CAtlArray<ANNOTATION_ID> reselect;
    // The ids supply only the loop count here; the object at each position comes from the current
    // pointer's own selection, and empty positions are skipped.
    for (unsigned i = 0; i < ids.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object = own->GetAt(i);
        if (!object)
            continue;
        if (IsFileBasedAnnotation(object)) {
            CStringProp path(kPicturePath);
            if (SUCCEEDED(object->GetProperty(&path)) && CCompressImageCommand::ImageIsCompressible(COrvelFilePath(path.m_value))) {
                // Both lists grow together, so one index names the same picture in each. With
                // picture A, text B and picture C selected, both pictures compressible, pictures
                // holds A and C, paths holds their files, and B goes to reselect; compressed[1]
                // then belongs to C.
                pictures.push_back(object);
                paths.Add(COrvelFilePath(path.m_value));
            }
        } else {
            reselect.Add(PageObjects::IdOf(object.p));
        }
    }
    // The host is asked even with nothing to offer; it decides what to say.
    COrvelFilePathArray compressed;
    // Leaving here comes before the undo record and the unselect, so a refusal changes neither the
    // page nor the selection.
    if (!m_host->ModifyImageToHaveCompression(paths, compressed))
        return;
    CLastPointerUndo undo(DocumentOf(m_host), kUndoCompress);
    own->UnselectAll(true);
    // Results are matched to pictures by position, and the double bound keeps the index valid in
    // both lists. With three pictures and two results, the third is not replaced.
    for (size_t i = 0; i < compressed.GetCount() && i < pictures.size(); ++i) {
        const ANNOTATION_ID replaced = controller->ReplaceImageFile(PageObjects::IdOf(pictures[i].p), compressed[i]);
        // ReplaceImageFile yields the id to select from now on, or -1 when there is none. The
        // master list lookup keeps out ids that the page model cannot find.
        if (replaced != -1 && model->FindInMasterList(replaced))
            reselect.Add(replaced);
    }
    if (CNotePageSelection* selection = dynamic_cast<CNotePageSelection*>(own.get()))
        selection->AddSelection(reselect, -1, false);
    // Each pass writes the same map entry, so the set of the last reselected id is the one that
    // stays. If reselect is empty, the entry keeps its earlier value.
    for (size_t i = 0; i < reselect.GetCount(); ++i)
        m_selectionIdByPointer[m_currentPointerID] = controller->FindSelectionSetID(reselect[i]);
}

// False means no suitable picture was found, or the replacement could not be looked up afterwards.
// A failed copy, a refusal by the host and a replacement id of -1 all return true.
bool CSelectedAnnotationLayer::ModifyImageBackgroundTransparency()
{
    CNotePageController* controller = Editing();
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
    if (!controller || !model)
        return false;
    boost::shared_ptr<INotePageSelection> found;
    CComPtr<IAnnotation4Base> object;
    if (!FindSelectionMeetingAnnotationCriteria(&IsFileBasedAnnotation, controller, found, object))
        return false;
    CComPtr<IFileBasedAnnotation> file = PageObjects::Query<IFileBasedAnnotation>(object, UUID_IFileBasedAnnotation);
    if (!file)
        return false;
    // The host is given the path of a copy and reports its result through changed. The object
    // itself is altered only by ReplaceImageFile, once the host has agreed.
    COrvelFilePath copy;
    if (FAILED(file->CreateCopyOfTempFile(&copy)))
        return true;
    COrvelFilePath changed;
    if (!m_host->ModifyImageToHaveTransparentBackground(copy, &changed))
        return true;
    CLastPointerUndo undo(DocumentOf(m_host), kUndoTransparency, CAtlString(L"Transparency"));
    const ANNOTATION_ID replaced = controller->ReplaceImageFile(PageObjects::IdOf(object.p), changed);
    if (replaced == -1)
        return true;
    found->UnselectAll(true);
    CComPtr<IAnnotation4Base> picture = model->FindInMasterList(replaced);
    if (!picture)
        return false;
    found->AddSelection(picture, -1);
    m_selectionIdByPointer[m_currentPointerID] = controller->FindSelectionSetID(replaced);
    return true;
}

// --- Mirroring, shapes and line style ------------------------------------------------------

HRESULT CSelectedAnnotationLayer::MirrorSelectedItems(PROPERTYID axis)
{
    boost::shared_ptr<INotePageSelection> set = CurrentSelection();
    CNotePageController* controller = Editing();
    // An empty selection counts as success and leaves before the undo command is created.
    if (!set || set->GetCount() == 0 || !controller)
        return S_OK;
    CAtlArray<ANNOTATION_ID> ids;
    set->GetSelection(ids);
    // The ids are gathered first because the command takes them. It lives until after the return
    // expression is evaluated, so it spans the whole mirroring call.
    CAutoUndoCommand undo(DocumentOf(m_host), kUndoFlip, ids, m_currentPointerID, 0);
    return controller->MirrorAnnotations(ids, axis, m_currentPointerID);
}

// Neither the number of parts nor an empty selection is checked here; both go to the controller as
// they are.
void CSelectedAnnotationLayer::DoShapeDivision(unsigned parts)
{
    boost::shared_ptr<INotePageSelection> set = CurrentSelection();
    CNotePageController* controller = Editing();
    if (!set || !controller)
        return;
    // The controller records each division it makes.
    CAtlArray<ANNOTATION_ID> ids;
    set->GetSelection(ids);
    controller->DivideShape(ids, parts);
}

bool CSelectedAnnotationLayer::OnShapeDivision()
{
    return m_host && m_host->InvokeShapeDivisionDialog();
}

namespace {

// The toggles change only how objects are shown: no undo record.
void ToggleDisplay(CNotePageController* controller, const boost::shared_ptr<INotePageSelection>& set,
                   DisplayToggle toggle)
{
    if (!set || !controller)
        return;
    CAtlArray<ANNOTATION_ID> ids;
    // The toggles take the array by non-const reference, so they need a named local list. It may
    // be empty.
    set->GetSelection(ids);
    (controller->*toggle)(ids);
}

// A null selection and one of another class both make the cast yield null, which gives E_FAIL.
HRESULT PutOnSelection(const boost::shared_ptr<INotePageSelection>& set, const CAnnProp& value)
{
    CNotePageSelection* selection = dynamic_cast<CNotePageSelection*>(set.get());
    return selection ? selection->DoPutSelectedItemsProperty(value, POINTER_ID(-1)) : E_FAIL;
}

} // namespace

// This toggle and the three after it differ only in the controller method they pass to
// ToggleDisplay.
void CSelectedAnnotationLayer::DoToggleVertexPointDisplay()
{
    ToggleDisplay(Editing(), CurrentSelection(), &CNotePageController::ToggleVertexPointDisplay);
}

void CSelectedAnnotationLayer::DoToggleVertexDisplay()
{
    ToggleDisplay(Editing(), CurrentSelection(), &CNotePageController::ToggleVertexDisplay);
}

void CSelectedAnnotationLayer::DoToggleSideLengthsDisplay()
{
    ToggleDisplay(Editing(), CurrentSelection(), &CNotePageController::ToggleSideLengthsDisplay);
}

void CSelectedAnnotationLayer::DoToggleInteriorAngleDisplay()
{
    ToggleDisplay(Editing(), CurrentSelection(), &CNotePageController::ToggleInteriorAngleDisplay);
}

HRESULT CSelectedAnnotationLayer::SetLineWidth(int width)
{
    return PutOnSelection(CurrentSelection(), CLongProp(kLineWidth, width));
}

HRESULT CSelectedAnnotationLayer::SetDashStyle(eSDDashStyle style)
{
    return PutOnSelection(CurrentSelection(), CDashStyleProp(kDashStyle, style));
}

// --- Spelling and dialogs ---------------------------------------------------------------------

HRESULT CSelectedAnnotationLayer::OnCheckSpelling()
{
    boost::shared_ptr<INotePageSelection> set = CurrentSelection();
    CAtlArray<ANNOTATION_ID> ids;
    if (set) {
        // The text ids must be read before UnselectAll, which would leave nothing to collect. If
        // no text is selected, the selection stays as it was.
        set->GetSelectedTextAnnotations(ids);
        // The checker marks the text it works on; the selection frame would hide it.
        if (!ids.IsEmpty())
            set->UnselectAll(true);
    }
    // The host is called even with an empty list, and its outcome does not affect the S_OK
    // returned.
    if (m_host)
        m_host->DoSpellingCheck(&ids);
    return S_OK;
}

HRESULT CSelectedAnnotationLayer::InvokePropertyDlg()
{
    boost::shared_ptr<INotePageSelection> set = CurrentSelection();
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
    CAnnotationArray objects;
    if (set && model) {
        CAtlArray<ANNOTATION_ID> ids;
        set->GetSelection(ids);
        for (size_t i = 0; i < ids.GetCount(); ++i) {
            // Ids that the model cannot find are skipped, so the dialog may receive fewer objects
            // than are selected, or none.
            if (CComPtr<IAnnotation4Base> object = model->FindInMasterList(ids[i]))
                objects.Add(object);
        }
    }
    return m_host ? m_host->InvokePropertiesDialog(objects) : S_OK;
}

bool CSelectedAnnotationLayer::OnHyperlink()
{
    return m_host && m_host->InvokeHyperlinkDialog();
}

bool CSelectedAnnotationLayer::OnSound()
{
    return m_host && m_host->InvokeSoundDialog();
}

// --- Infinite cloners and typed characters ------------------------------------------------------

void CSelectedAnnotationLayer::DoInfiniteClone()
{
    boost::shared_ptr<INotePageSelection> set = CurrentSelection();
    CNotePageSelection* selection = dynamic_cast<CNotePageSelection*>(set.get());
    if (!selection || selection->GetCount() == 0)
        return;
    CAtlArray<ANNOTATION_ID> ids;
    selection->GetSelection(ids);
    CAutoUndoCommand undo(DocumentOf(m_host), kUndoLocking, ids, m_currentPointerID, 0);
    // A cloner stays where it is: copies are dragged off it. The objects keep
    // the cloner switch as a bool record.
    CBoolProp cloner(kCloner, true);
    CLongProp locked(kLock, kLockedInPlace);
    // The array holds pointers to the two locals above, which therefore have to outlive the call
    // below. Passing both in one call sets the cloner switch and the lock under the same undo
    // command.
    CAtlArray<CAnnProp*> values;
    values.Add(&cloner);
    values.Add(&locked);
    selection->DoPutSelectedItemsProperties(values, m_currentPointerID);
    // This has to follow the property call, which works on whatever is selected at that moment.
    selection->UnselectAll(true);
}

HRESULT CSelectedAnnotationLayer::CreateFromChar(tagPOINT point, unsigned character, unsigned flags)
{
    boost::shared_ptr<INotePageSelection> set = CurrentSelection();
    if (!set)
        return 1;
    // Only a single selected object can take the character, and only if it supports active
    // content, allows interactive editing and accepts it in OnChar. Otherwise, as with two objects
    // selected, the character passes to the next layer, or E_NOTIMPL is returned at the end of the
    // chain.
    if (set->GetCount() == 1) {
        CComPtr<IAnnotation4ActiveContent> active =
            PageObjects::Query<IAnnotation4ActiveContent>(set->GetAt(0), UUID_IAnnotation4ActiveContent);
        if (active && active->CanInteractiveEdit() && active->OnChar(point, character))
            return S_OK;
    }
    return m_nextLayer ? m_nextLayer->CreateFromChar(point, character, flags) : E_NOTIMPL;
}
