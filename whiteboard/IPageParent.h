// The whiteboard view as its page sees it: the page's parent, which serves
// it dialogs, menus, the editor, scroll bars and the gesture controllers.
// Many of the view's services are empty in this system; the bodies here are
// those empty answers, so a view overrides only what it really offers. The
// parent is also the channel that runs work on the GUI thread for the
// page's layers.
#pragma once

#include <memory>

#include <boost/shared_ptr.hpp>

#include "AnnotationTypes.h"
#include "AtlContainers.h"
#include "AtlGeometry.h"
#include "AtlString.h"
#include "DocumentTypes.h"
#include "ComPtr.h"
#include "IPerformOnMainThread.h"
#include "IRichEditWrapper.h"
#include "WhiteboardTypes.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

class CAnnotationArray;
class CExternalDataConverter;
class IAnnotation4Base;
class IGestureController;
class INotePageModel;
class ISoundPlayer;
class SDImage;
struct PreparedGraphicsContext;
struct stTABLE_CONTEXTMENUSETTING;
struct tagCONTEXT_MENU_SETTINGS;
struct tagDOCCAM_MENUSETTING;
struct tagDOCCAM_MENUTIMELAPSE;

class IPageParent : public IPerformOnMainThread
{
public:
    virtual ~IPageParent() {}

    // The view's gesture controller of that index (the gesture library
    // shares its controllers through the standard shared pointer).
    virtual std::shared_ptr<IGestureController> GetGestureController(int index) = 0;

    // --- Scroll bars, focus and drawing -----------------------------------------
    // Sets the scroll bars from the page rectangle and the visible part, both
    // in document units; horizontal says whether a horizontal bar is shown.
    virtual void OnPageCallbackSetScrollbarsEtc(tagRECT /*page*/, tagRECT /*visible*/, bool /*horizontal*/) {}
    virtual bool IsInDualPageMode() { return false; }
    virtual bool HasFocus() { return false; }
    virtual void SetFocus() {}
    virtual boost::shared_ptr<SDImage> GetScreenCurtainCloseButtonImage() { return {}; }
    virtual boost::shared_ptr<SDImage> GetCircularCloseButtonImage() { return {}; }
    // Fills in a graphics context prepared for the current page.
    virtual bool prepareGraphicsContext(PreparedGraphicsContext& /*context*/) { return false; }

    // --- Dialogs, menus and links ------------------------------------------------
    virtual HRESULT InvokePropertiesDialog(CAnnotationArray& /*objects*/) { return 0; }
    virtual HRESULT InvokeHyperlinkDialog() { return 0; }
    virtual HRESULT InvokeShapeDivisionDialog() { return 0; }
    virtual HRESULT InvokeOnScreenKeyboard() { return 0; }
    virtual HRESULT InvokeSoundDialog() { return 0; }
    // A new player for the sound file; empty when none can be made.
    virtual boost::shared_ptr<ISoundPlayer> CreateSoundPlayer(const COrvelFilePath& /*sound*/) { return {}; }
    virtual void InvokeFormatPropertyUI(enPROPTABITEM /*tab*/) {}
    // 1 and the chosen colour when one was chosen, else 0.
    virtual HRESULT PromptForAColor(bool /*flag*/, unsigned long /*colour*/, unsigned long& /*chosen*/) { return 0; }
    virtual HRESULT ModifyImageToHaveTransparentBackground(const COrvelFilePath& /*image*/, COrvelFilePath* /*result*/)
    {
        return 0;
    }
    virtual HRESULT ShowTableMenu(tagPOINT /*point*/, const stTABLE_CONTEXTMENUSETTING& /*settings*/) { return 0; }
    virtual HRESULT ShowDocCamSettingsMenu(tagPOINT /*point*/, const tagDOCCAM_MENUSETTING& /*settings*/)
    {
        return 0;
    }
    virtual HRESULT ShowDocCamTimeLapseMenu(tagPOINT /*point*/, const tagDOCCAM_MENUTIMELAPSE& /*settings*/)
    {
        return 0;
    }
    virtual HRESULT ShowUnlockMenu(tagPOINT /*point*/, bool /*flag*/) { return 0; }
    virtual HRESULT ShowClonerMenu(tagPOINT /*point*/) { return 0; }
    virtual HRESULT ShowBackgroundContextMenu(tagPOINT /*point*/) { return 0; }
    virtual HRESULT ShowContextMenu(tagCONTEXT_MENU_SETTINGS* /*settings*/, tagPOINT /*point*/,
                                    ANNOTATION_TYPE /*type*/, SELECTION_ID /*selection*/)
    {
        return 0;
    }
    virtual HRESULT ShowUnableToOpenLearningObjectDialog() { return 0; }
    virtual HRESULT ShowThemeInformationDialog() { return 0; }
    virtual HRESULT ShowUnableToRecognizeInkDialog() { return 0; }
    virtual HRESULT ActivateHyperlink(CAtlString& /*link*/) { return 0; }
    // Keeps the link and opens it after the double-click interval.
    virtual HRESULT ActivateHyperlinkOnTimer(const CAtlString& /*link*/) { return 0; }
    virtual HRESULT OnPanelCommand(ANNOTATION_ID /*id*/, const CAtlString& /*command*/) { return 0; }
    virtual HRESULT OnPanelVariableChanged(ANNOTATION_ID /*id*/, const CAtlString& /*name*/,
                                           const CAtlString& /*oldValue*/, const CAtlString& /*newValue*/)
    {
        return 0;
    }
    virtual HRESULT ExitApplication() { return 0; }
    // Milliseconds; the zone of the first active board, 0 without one.
    virtual unsigned GetDoubleClickTime() { return 0; }
    virtual int GetActiveBoardDoubleClickZone() { return 0; }

    // --- Selection, dual pages, equations and spelling --------------------------
    virtual void OnSelectedAnnotationsChanged() {}
    virtual void UpdateDualPageDisplay() {}
    virtual int FinishAnyEquationEditing() { return 0; }
    virtual float GetDualViewScrollbarValue(int /*bar*/) { return 0.0f; }
    virtual void RemoveDualViewScrollbars() {}
    virtual void DoSpellingSuggestions() {}
    virtual void DoToggleContinuousSpellChecking() {}

    // --- Text editing and spelling for the page --------------------------------
    // The in-place editor over the object, its one reference handed to the
    // caller; empty for an empty object or when no editor can be made.
    virtual CComPtr<IRichEditWrapper> StartEditingText(CComPtr<IAnnotation4Base>& /*object*/) { return {}; }
    // Checks the spelling of the listed text objects.
    virtual HRESULT DoSpellingCheck(CAtlArray<ANNOTATION_ID>* /*ids*/) { return 0; }
    virtual HRESULT SetTextAnnotationBeingSpellingChecked(ANNOTATION_ID /*id*/) { return 0; }
    virtual HRESULT GetIDOfTextAnnotationBeingSpellingChecked(ANNOTATION_ID& /*id*/) { return 0; }
    // Spelling is not checked here: no page has text to move on to, and every
    // page answers that it has text.
    virtual HRESULT LoopToNextPageWithText(PAGE_ID /*page*/) { return 0; }
    virtual bool HasNoTextAnnotations(boost::shared_ptr<INotePageModel> const& /*model*/) { return false; }

    // --- Drags between the page and the system for the page -------------------------
    // Runs a system drag of the objects and returns when it has ended.
    virtual DRAGANDDROPACTION InvokeDragAndDrop(CAnnotationArray& /*objects*/, POINTER_ID /*pointer*/)
    {
        return DRAGANDDROPACTION_NONE;
    }
    // Files that stand for the objects outside the program.
    virtual HRESULT ConvertAnnotationsToOrvelFileArray(const CAnnotationArray& /*objects*/, POINTER_ID /*pointer*/,
                                                       COrvelFilePathArray& /*files*/,
                                                       boost::shared_ptr<CExternalDataConverter>& /*converter*/)
    {
        return E_FAIL;
    }
    virtual FSK_DRAG_TYPE GetDragTypeOfAnnotations(const CAnnotationArray& /*objects*/) { return FSK_DRAG_TYPE(0); }
    virtual bool GetDropOnSelf() const { return false; }
    virtual void SetDropOnSelf(bool /*onSelf*/) {}
    // False while a system drag of the view runs; otherwise the view gets
    // ready to carry the pointer's drag from the document point.
    virtual bool CanInitiateDragAndDrop(POINTER_ID /*pointer*/, CPoint /*point*/) { return false; }
    // True when no page, or another page than the given one, lies under the
    // point.
    virtual bool PageWantsDragForPointer(PAGE_ID /*page*/, POINTER_ID /*pointer*/, CPoint /*point*/,
                                         CAtlArray<ANNOTATION_ID>* /*ids*/)
    {
        return false;
    }
};
