// The services the page forwards: its layers' requests to the view, and the
// view's commands to the chain or to one layer.
#include "WhiteboardPage.h"

#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "AutoUndoCommand.h"
#include "ExtendPageLayer.h"
#include "FoliosetNotifier.h"
#include "IAnnotation4Base.h"
#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "INotePageSelection.h"
#include "IPageParent.h"
#include "PageLayer.h"
#include "Preference.h"
#include "SelectedAnnotationLayer.h"
#include "TextEditingLayer.h"

namespace {

const ANNOTATION_TYPE kDocumentCamera = ANNOTATION_TYPE(18);
const unsigned kForegroundEnd = 0xFFFFFFFFu;
const wchar_t kBrowserKey[] = L"Software\\Orvel Technologies\\Folioset Software\\Browser";
// No address outside the machine unless the settings name one.
const wchar_t kDefaultBrowserUrl[] = L"about:blank";

} // namespace

// Without a parent the answer is 0, which is S_OK, so a caller that tests only for failure goes on
// as if the dialog had been shown, and objects stays as it was passed. The other dialog and menu
// requests below answer in the same way.
HRESULT CWhiteboardPage::InvokePropertiesDialog(CAnnotationArray& objects)
{
    return m_pageParent ? m_pageParent->InvokePropertiesDialog(objects) : 0;
}

HRESULT CWhiteboardPage::InvokeHyperlinkDialog()
{
    return m_pageParent ? m_pageParent->InvokeHyperlinkDialog() : 0;
}

HRESULT CWhiteboardPage::InvokeShapeDivisionDialog()
{
    return m_pageParent ? m_pageParent->InvokeShapeDivisionDialog() : 0;
}

HRESULT CWhiteboardPage::InvokeOnScreenKeyboard()
{
    return m_pageParent ? m_pageParent->InvokeOnScreenKeyboard() : 0;
}

void CWhiteboardPage::InvokeFormatPropertyUI(enPROPTABITEM tab)
{
    if (m_pageParent)
        m_pageParent->InvokeFormatPropertyUI(tab);
}

// This method does not write chosen itself. With no parent it still returns 0, so a caller should
// give chosen a usable value beforehand and not take a successful result as proof that a colour
// was picked.
HRESULT CWhiteboardPage::PromptForAColor(bool flag, unsigned long colour, unsigned long& chosen)
{
    return m_pageParent ? m_pageParent->PromptForAColor(flag, colour, chosen) : 0;
}

// The result pointer goes on without a null check; with no parent nothing is written through it
// although 0 is returned.
HRESULT CWhiteboardPage::ModifyImageToHaveTransparentBackground(const COrvelFilePath& image, COrvelFilePath* result)
{
    return m_pageParent ? m_pageParent->ModifyImageToHaveTransparentBackground(image, result) : 0;
}

HRESULT CWhiteboardPage::ShowTableMenu(tagPOINT point, const stTABLE_CONTEXTMENUSETTING& settings)
{
    return m_pageParent ? m_pageParent->ShowTableMenu(point, settings) : 0;
}

HRESULT CWhiteboardPage::ShowDocCamSettingsMenu(tagPOINT point, const tagDOCCAM_MENUSETTING& settings)
{
    return m_pageParent ? m_pageParent->ShowDocCamSettingsMenu(point, settings) : 0;
}

HRESULT CWhiteboardPage::ShowDocCamTimeLapseMenu(tagPOINT point, const tagDOCCAM_MENUTIMELAPSE& settings)
{
    return m_pageParent ? m_pageParent->ShowDocCamTimeLapseMenu(point, settings) : 0;
}

HRESULT CWhiteboardPage::ShowUnlockMenu(tagPOINT point, bool flag)
{
    return m_pageParent ? m_pageParent->ShowUnlockMenu(point, flag) : 0;
}

HRESULT CWhiteboardPage::ShowClonerMenu(tagPOINT point)
{
    return m_pageParent ? m_pageParent->ShowClonerMenu(point) : 0;
}

HRESULT CWhiteboardPage::ShowBackgroundContextMenu(tagPOINT point)
{
    return m_pageParent ? m_pageParent->ShowBackgroundContextMenu(point) : 0;
}

HRESULT CWhiteboardPage::ShowContextMenu(tagCONTEXT_MENU_SETTINGS* settings, tagPOINT point, ANNOTATION_TYPE type,
                                         SELECTION_ID selection)
{
    return m_pageParent ? m_pageParent->ShowContextMenu(settings, point, type, selection) : 0;
}

HRESULT CWhiteboardPage::ShowUnableToOpenLearningObjectDialog()
{
    return m_pageParent ? m_pageParent->ShowUnableToOpenLearningObjectDialog() : 0;
}

HRESULT CWhiteboardPage::ShowThemeInformationDialog()
{
    return m_pageParent ? m_pageParent->ShowThemeInformationDialog() : 0;
}

HRESULT CWhiteboardPage::ShowUnableToRecognizeInkDialog()
{
    return m_pageParent ? m_pageParent->ShowUnableToRecognizeInkDialog() : 0;
}

// The link is passed as a reference that can be changed, so the parent is able to rewrite the
// caller's string. The timer variant below takes it as const.
HRESULT CWhiteboardPage::ActivateHyperlink(CAtlString& link)
{
    return m_pageParent ? m_pageParent->ActivateHyperlink(link) : 0;
}

HRESULT CWhiteboardPage::ActivateHyperlinkOnTimer(const CAtlString& link)
{
    return m_pageParent ? m_pageParent->ActivateHyperlinkOnTimer(link) : 0;
}

HRESULT CWhiteboardPage::OnPanelCommand(ANNOTATION_ID id, const CAtlString& command)
{
    return m_pageParent ? m_pageParent->OnPanelCommand(id, command) : 0;
}

HRESULT CWhiteboardPage::OnPanelVariableChanged(ANNOTATION_ID id, const CAtlString& name, const CAtlString& oldValue,
                                                const CAtlString& newValue)
{
    return m_pageParent ? m_pageParent->OnPanelVariableChanged(id, name, oldValue, newValue) : 0;
}

HRESULT CWhiteboardPage::ExitApplication()
{
    return m_pageParent ? m_pageParent->ExitApplication() : 0;
}

// Here 0 is a plain value and not a status: without a parent the interval is zero, and so is the
// zone that GetActiveBoardDoubleClickZone reports.
unsigned CWhiteboardPage::GetDoubleClickTime()
{
    return m_pageParent ? m_pageParent->GetDoubleClickTime() : 0;
}

int CWhiteboardPage::GetActiveBoardDoubleClickZone()
{
    return m_pageParent ? m_pageParent->GetActiveBoardDoubleClickZone() : 0;
}

// The view is the channel; a parent that is not one drops the work, as no
// parent does.
void CWhiteboardPage::performOnMainThread(const boost::function<void()>& work,
                                          IPerformOnMainThread::WaitUntilDoneFlag wait,
                                          const boost::shared_ptr<IPerformOnMainThreadTarget>& target)
{
    // A dynamic_cast of a null pointer gives null, so this single test covers a missing parent as
    // well as one of another kind. In both cases the method returns at once whatever wait says, so
    // a caller that asked to wait cannot conclude from the return that the work has run.
    if (IPerformOnMainThread* channel = dynamic_cast<IPerformOnMainThread*>(m_pageParent))
        channel->performOnMainThread(work, wait, target);
}

// Only the first selected object's sound stops.
HRESULT CWhiteboardPage::InvokeSoundDialog()
{
    // The sound is dealt with before the dialog is requested, and independently of it: an empty
    // selection or an object without a readable id skips the stop, but the dialog is still asked
    // for.
    boost::shared_ptr<INotePageSelection> all = GetAllUsersSelPtr();
    if (all && all->GetCount() != 0) {
        CComPtr<IAnnotation4Base> first = all->GetAt(0);
        CLongProp id(PROPID_ANNOTATIONID);
        // The property object carries the id of the property to fetch and receives its value, so
        // id.m_value may be used only after GetProperty has succeeded.
        if (first != nullptr && SUCCEEDED(first->GetProperty(&id)))
            m_soundManager.StopSound(ANNOTATION_ID(id.m_value));
    }
    return m_pageParent ? m_pageParent->InvokeSoundDialog() : 0;
}

void CWhiteboardPage::OnSoundClicked(ANNOTATION_ID id, const COrvelFilePath& sound)
{
    // The parent is handed over as it is, without the null test of the forwards above, so the
    // sound manager can receive a null pointer here.
    m_soundManager.OnSoundClicked(m_pageParent, id, sound);
}

// The page compresses no pictures: the selection's compress command then
// leaves them as they are.
HRESULT CWhiteboardPage::ModifyImageToHaveCompression(const COrvelFilePathArray&, COrvelFilePathArray&)
{
    // The result is 0 and the output array is untouched, so a caller learns from the array, not
    // from the result, that no new files exist.
    return 0;
}

int CWhiteboardPage::GetRestrictedMode()
{
    return 0;
}

bool CWhiteboardPage::OnOverrideUndo()
{
    // The request enters the chain at its top layer. The && guards the null pointer and also turns
    // a missing chain into false, meaning that nothing overrides the page's own undo; the three
    // methods below work alike.
    return m_topLayer && m_topLayer->OnOverrideUndo();
}

bool CWhiteboardPage::OnOverrideRedo()
{
    return m_topLayer && m_topLayer->OnOverrideRedo();
}

bool CWhiteboardPage::OnOverrideCanUndo()
{
    return m_topLayer && m_topLayer->OnOverrideCanUndo();
}

bool CWhiteboardPage::OnOverrideCanRedo()
{
    return m_topLayer && m_topLayer->OnOverrideCanRedo();
}

HRESULT CWhiteboardPage::OnTableAction(CMD_TABLE command)
{
    // A command that finds no layer is a failure, unlike the view requests above, which answer 0
    // when there is no parent.
    return m_topLayer ? m_topLayer->OnTableAction(command) : E_FAIL;
}

HRESULT CWhiteboardPage::OnDocCamAction(CMD_DOCCAM command)
{
    return m_topLayer ? m_topLayer->OnDocCamAction(command) : E_FAIL;
}

HRESULT CWhiteboardPage::OnModifyPictureBackgroundTransparency()
{
    // This goes straight to the selection's layer and not through the chain, so the layers above
    // it get no chance to take the command first.
    return m_selectedAnnotationLayer ? m_selectedAnnotationLayer->ModifyImageBackgroundTransparency() : E_FAIL;
}

HRESULT CWhiteboardPage::InvokePropertyDlgOnSelectedAnnotations()
{
    return m_selectedAnnotationLayer ? m_selectedAnnotationLayer->InvokePropertyDlg() : E_FAIL;
}

void CWhiteboardPage::HighlightFontToolbar()
{
    if (m_textEditingLayer)
        m_textEditingLayer->HighlightFontToolbar();
}

void CWhiteboardPage::ReloadStrings(tagWBStrings strings)
{
    // The texts are stored before the layer is looked for, so they are kept even when no such
    // layer is in place at this moment.
    m_extendPageText = strings.extendPage;
    m_outOfMemoryText = strings.outOfMemory;
    // Only the top of the chain is examined. The cast gives null for an empty chain or another
    // kind of top layer, and then just the stored copies change.
    if (CExtendPageLayer* extendPage = dynamic_cast<CExtendPageLayer*>(m_topLayer.get()))
        extendPage->SetExtendPageString(CAtlString(m_extendPageText));
}

// Per user first; the system-wide value when the user has none.
CAtlString CWhiteboardPage::GetDefaultBrowserUrl()
{
    unsigned long status = 0;
    const CAtlString user =
        GetPreferenceString(PREFERENCE_SCOPE_USER, kBrowserKey, L"DefaultUrl", kDefaultBrowserUrl, &status);
    // A status of 0 means that the user's value was read. Any other status leads to the system
    // scope, whose status is not examined: whatever that call returns, the default included, is
    // the answer.
    if (status == 0)
        return user;
    return GetPreferenceString(PREFERENCE_SCOPE_SYSTEM, kBrowserKey, L"DefaultUrl", kDefaultBrowserUrl, &status);
}

// One undo step, closed by the guard also when a step throws.
HRESULT CWhiteboardPage::OnActivateDocumentCamera()
{
    // All three are checked before the undo command is opened, so a refused request leaves no undo
    // step behind.
    if (!m_document || !m_pageController || !m_document->GetUndoRedoManager())
        return E_FAIL;
    // The guard lives until the method returns, so the early returns below close the step as well.
    // It is opened before the first change, which puts the list entry and the placement into one
    // step.
    CAutoUndoCommand command(m_document.get(), tagUNDOREDOTYPE(0), POINTER_ID(-1), 0);
    CComPtr<IAnnotation4Base> camera = CreateAnnotationObject(kDocumentCamera, m_document->GetTempFileManager());
    if (camera == nullptr)
        return E_FAIL;
    // The order matters: adding to the master list yields the id, and the foreground is then given
    // that id, not the object.
    const ANNOTATION_ID id = m_pageController->AddToMasterList(camera, true);
    const HRESULT added = m_pageController->AddToForeground(id, kForegroundEnd, nullptr, POINTER_ID(-1));
    if (FAILED(added))
        return added;
    // The thumbnail is invalidated only after the camera has been placed; a missing notifier does
    // not make the command fail.
    if (CFoliosetNotifier* notifier = Notifier())
        notifier->InvalidateThumbnail(PageId());
    return S_OK;
}

HRESULT CWhiteboardPage::OnDocCamImageReady(const boost::shared_ptr<SDImage>& image)
{
    // An image that arrives when there is no chain is dropped with S_OK, whereas OnDocCamAction
    // reports E_FAIL in that situation.
    return m_topLayer ? m_topLayer->OnDocCamImageReady(image) : S_OK;
}
