// The whiteboard page as its layers see it: the document, the page's model
// and controller, the selections of each pointer and the chain itself.
// Every layer holds the page through this interface, not owning it.
#pragma once

#include <memory>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "AnnotationTypes.h"
#include "AtlContainers.h"
#include "AtlGeometry.h"
#include "AtlString.h"
#include "ComPtr.h"
#include "DocumentTypes.h"
#include "IAnnotation4Base.h"
#include "IPerformOnMainThread.h"
#include "IRichEditWrapper.h"
#include "IWhiteboardPageUtilities.h"
#include "SDTypes.h"
#include "ToolTypes.h"
#include "WhiteboardTypes.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

class CAnnotationArray;
class CBrowserLayer;
class CEquationDataManifest;
class CExternalDataConverter;
class IMathDataSet;
class CDragDropLayer;
class CPageLayer;
class IFoliosetDocument;
class IGestureController;
class INotePageController;
class INotePageModel;
class INotePageSelection;
class IAnnotation4Base;
class SDImage;
struct PreparedGraphicsContext;
struct stTABLE_CONTEXTMENUSETTING;
struct tagCONTEXT_MENU_SETTINGS;
struct tagDOCCAM_MENUSETTING;
struct tagDOCCAM_MENUTIMELAPSE;

// For each pointer, whether it is drawing a selection rectangle now.
typedef CAtlMap<POINTER_ID, bool> MultiUserSelectingMap;

class IWhiteboardPageLayerHost : public IWhiteboardPageUtilities
{
public:
    ~IWhiteboardPageLayerHost() override {}

    virtual boost::shared_ptr<INotePageController> GetNotePageController() = 0;
    virtual boost::shared_ptr<INotePageModel> GetNotePageModel() = 0;
    virtual boost::shared_ptr<IFoliosetDocument> GetDocument() = 0;

    // The selections, each asked of the page controller afresh. Pointer,
    // object, set and input ids are all 32-bit integers, so the object, set
    // and input forms carry their kind in their names.
    virtual boost::shared_ptr<INotePageSelection> GetSelPtr(POINTER_ID pointer) = 0;
    // True, with the ids of the set that holds the object.
    virtual bool GetSelSet(ANNOTATION_ID id, CAtlArray<ANNOTATION_ID>& ids) = 0;
    virtual boost::shared_ptr<INotePageSelection> GetSelPtrForAnnotation(ANNOTATION_ID id) = 0;
    virtual boost::shared_ptr<INotePageSelection> GetSelPtrForSet(SELECTION_ID set) = 0;
    virtual boost::shared_ptr<INotePageSelection> GetInputTypeSelPtrForInput(INPUT_ID input) = 0;
    virtual boost::shared_ptr<INotePageSelection> GetAllUsersSelPtr() = 0;
    virtual boost::shared_ptr<INotePageSelection> GetInputTypeSelPtr(POINTER_ID pointer) = 0;

    // The page's own map, shared, not a copy.
    virtual boost::shared_ptr<MultiUserSelectingMap> getMultiUserIsSelecting() = 0;
    virtual void setMultiUserIsSelecting(POINTER_ID pointer, bool selecting) = 0;
    // True when exactly two users work on the board.
    virtual bool IsInDualWriteMode() = 0;

    virtual POINTER_ID GetMostRecentPointerID() const = 0;
    virtual std::shared_ptr<IGestureController> GetGestureController(PAGE_ID const& page) = 0;

    virtual boost::shared_ptr<CPageLayer> GetTopPageLayer() = 0;
    virtual boost::shared_ptr<CDragDropLayer> DragDropLayer() = 0;
    virtual boost::shared_ptr<CBrowserLayer> GetBrowserLayer() = 0;

    // --- Drawing and invalidation -----------------------------------------------
    // Asks the view to repaint the object with its handles; the page's
    // listeners also hear of the changed area unless a transparent-background
    // redraw lock is held. The locks nest.
    virtual void InvalidateAnnotation(IAnnotation4Base* /*object*/) {}
    virtual void AddTransparentBackgroundRedrawLock() {}
    virtual void RemoveTransparentBackgroundRedrawLock() {}
    virtual bool HasFocus() { return false; }
    virtual void SetFocus() {}
    virtual boost::shared_ptr<SDImage> GetScreenCurtainCloseButtonImage() { return {}; }
    virtual boost::shared_ptr<SDImage> GetCircularCloseButtonImage() { return {}; }
    // False when no view is attached.
    virtual bool prepareGraphicsContext(PreparedGraphicsContext& /*context*/) { return false; }

    // --- The view's services, forwarded --------------------------------------------
    // The bodies are the answers of a page without a view.
    virtual HRESULT InvokePropertiesDialog(CAnnotationArray& /*objects*/) { return 0; }
    virtual HRESULT InvokeHyperlinkDialog() { return 0; }
    virtual HRESULT InvokeShapeDivisionDialog() { return 0; }
    virtual HRESULT InvokeOnScreenKeyboard() { return 0; }
    virtual void InvokeFormatPropertyUI(enPROPTABITEM /*tab*/) {}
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
    virtual HRESULT ActivateHyperlinkOnTimer(const CAtlString& /*link*/) { return 0; }
    virtual HRESULT OnPanelCommand(ANNOTATION_ID /*id*/, const CAtlString& /*command*/) { return 0; }
    virtual HRESULT OnPanelVariableChanged(ANNOTATION_ID /*id*/, const CAtlString& /*name*/,
                                           const CAtlString& /*oldValue*/, const CAtlString& /*newValue*/)
    {
        return 0;
    }
    virtual HRESULT ExitApplication() { return 0; }
    virtual unsigned GetDoubleClickTime() { return 0; }
    virtual int GetActiveBoardDoubleClickZone() { return 0; }
    // Runs the work on the GUI thread through the view; without a view the
    // work is dropped.
    virtual void performOnMainThread(const boost::function<void()>& /*work*/,
                                     IPerformOnMainThread::WaitUntilDoneFlag /*wait*/,
                                     const boost::shared_ptr<IPerformOnMainThreadTarget>& /*target*/)
    {
    }
    virtual HRESULT InvokeSoundDialog() { return 0; }
    virtual void OnSoundClicked(ANNOTATION_ID /*id*/, const COrvelFilePath& /*sound*/) {}
    virtual HRESULT ModifyImageToHaveCompression(const COrvelFilePathArray& /*images*/,
                                                 COrvelFilePathArray& /*compressed*/)
    {
        return 0;
    }
    virtual int GetRestrictedMode() { return 0; }

    // --- Zoom answers the gesture layers ask --------------------------------------
    // The page's zoom for hit tests and drawing; 1 without a page zoom.
    float GetRawZoom() override { return 1.0f; }
    float GetRenderZoom() override { return GetRawZoom(); }
    // A window point in pixels as a point in document units.
    PointF ConvertFromWindowToDocumentCoordinates(const CPoint& window) override
    {
        const float zoom = GetRawZoom();
        return PointF(window.x / zoom, window.y / zoom);
    }
    // The zooms the page-width and entire-page modes would choose now.
    float GetPageWidthZoom() override { return 1.0f; }
    float GetEntirePageZoom() override { return 1.0f; }
    bool IsInDualPageMode() override { return false; }

    // --- Text editing (the text editing layer) -------------------------------
    // Opens the in-place editor over the object and returns it, handing the
    // caller the editor's one reference; empty when no view can edit.
    virtual CComPtr<IRichEditWrapper> StartEditingText(CComPtr<IAnnotation4Base>& /*object*/)
    {
        return CComPtr<IRichEditWrapper>();
    }
    // Puts the replacement in the old object's place, opens the editor over
    // it, tells the text editing layer that the edit started and returns the
    // editor; empty when no view can edit.
    virtual CComPtr<IRichEditWrapper> ReplaceAnnotationAndStartEditing(CComPtr<IAnnotation4Base> const& /*old*/,
                                                                       CComPtr<IAnnotation4Base>& /*replacement*/)
    {
        return CComPtr<IRichEditWrapper>();
    }
    // Ends the open text edit; true when it handed back an edited object.
    virtual bool FinishAnyTextEditing() { return false; }
    virtual bool IsCurrentlyTextEditing() const { return false; }
    // The page has no equation editor: equation editing never starts, and
    // nothing is ever pending.
    virtual bool StartEditingEquation(const CRect& /*box*/, const boost::shared_ptr<CEquationDataManifest>& /*data*/)
    {
        return false;
    }
    virtual bool FinishAnyEquationEditing() { return true; }
    virtual void SetCurrentlyEditingEquation() {}
    virtual void ClearCurrentlyEditingEquation() {}
    virtual bool IsCurrentlyEquationEditing() const { return false; }
    // Spelling, passed to the view.
    virtual HRESULT DoSpellingCheck(CAtlArray<ANNOTATION_ID>* /*ids*/) { return 0; }
    virtual HRESULT SetTextAnnotationBeingSpellingChecked(ANNOTATION_ID /*id*/) { return 0; }
    virtual HRESULT GetIDOfTextAnnotationBeingSpellingChecked(ANNOTATION_ID& /*id*/) { return 0; }
    // Hands the run-time attribute to every object of the page.
    virtual void SetRuntimeAttributeForAnnotations(const AnnotationRuntime::CAttribute& /*attribute*/,
                                                   bool /*redraw*/)
    {
    }
    // Rebuilds a graph's data table from its data set.
    virtual void RegenerateGraphTable(CComPtr<IAnnotation4Base> /*table*/,
                                      const boost::shared_ptr<IMathDataSet>& /*data*/)
    {
    }

    // --- Drag and drop -------------------------------------------------------------
    // A system drag of the objects; returns when it has ended.
    virtual DRAGANDDROPACTION InvokeDragAndDrop(CAnnotationArray& /*objects*/, POINTER_ID /*pointer*/)
    {
        return DRAGANDDROPACTION_NONE;
    }
    virtual HRESULT ConvertAnnotationsToOrvelFileArray(const CAnnotationArray& /*objects*/, POINTER_ID /*pointer*/,
                                                       COrvelFilePathArray& /*files*/,
                                                       boost::shared_ptr<CExternalDataConverter>& /*converter*/)
    {
        return E_FAIL;
    }
    virtual FSK_DRAG_TYPE GetDragTypeOfAnnotations(const CAnnotationArray& /*objects*/) { return FSK_DRAG_TYPE(0); }
    virtual bool GetDropOnSelf() const { return false; }
    virtual void SetDropOnSelf(bool /*onSelf*/) {}
    // Whether a system drag may start for the pointer from the point.
    virtual bool CanInitiateDragAndDrop(POINTER_ID /*pointer*/, CPoint /*point*/) { return false; }
    // Whether a drag at the point has left the given page.
    virtual bool PageWantsDragForPointer(PAGE_ID /*page*/, POINTER_ID /*pointer*/, CPoint /*point*/,
                                         CAtlArray<ANNOTATION_ID>* /*ids*/)
    {
        return false;
    }
    // The ids of the objects being dragged in the page; null without a
    // drag-and-drop layer.
    virtual CAtlArray<ANNOTATION_ID>* GetIDsOfDraggedAnnotations() { return nullptr; }
};
