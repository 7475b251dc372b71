// The whiteboard page as the whiteboard view sees it: made for the current
// page, initialised once, then handed every input, paint and command.
// Everything but Initialize expects the page to be initialised.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "AtlGeometry.h"
#include "AtlString.h"
#include "ContactList.h"
#include "DocumentTypes.h"
#include "SDTypes.h"
#include "ToolTypes.h"
#include "WhiteboardTypes.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

class CAnnotationArray;
class CEquationDataManifest;
class CAnnotationCreationLayer;
class CBrowserLayer;
class CPolygonCreationLayer;
class IAppWindowInformation;
class INotePageController;
class INotePageModel;
class INotePageSelection;
class IPageParent;
class IPlatformServices;
class IPointFilterLayer;
class IToolManager;
class SDBackingStore;
class SDGraphicsContext;
class SDImage;
struct tagWBStrings;

class IWhiteboardPage3
{
public:
    typedef boost::shared_ptr<SDGraphicsContext> Context;

    virtual ~IWhiteboardPage3() {}

    // Builds the page's layer chain for the page's model and controller.
    virtual HRESULT Initialize(IAppWindowInformation* appWindow, const boost::shared_ptr<IPlatformServices>& services,
                               IPageParent* parent, const boost::shared_ptr<IToolManager>& tools,
                               const boost::shared_ptr<INotePageModel>& model,
                               const boost::shared_ptr<INotePageController>& controller, bool layerFlag) = 0;
    virtual boost::shared_ptr<INotePageSelection> GetSelPtr(POINTER_ID pointer) = 0;
    virtual boost::shared_ptr<INotePageSelection> GetAllUsersSelPtr() = 0;
    // Pages shown side by side are not made this way: always fails.
    virtual HRESULT InitializeMultiplePages(IAppWindowInformation*, const boost::shared_ptr<IPlatformServices>&,
                                            IPageParent*, const boost::shared_ptr<IToolManager>&,
                                            const boost::shared_ptr<INotePageModel>&,
                                            const boost::shared_ptr<INotePageController>&, bool)
    {
        return E_FAIL;
    }
    virtual void SetPinPageAndIcon(bool, const boost::shared_ptr<SDImage>&) {}
    virtual boost::shared_ptr<CAnnotationCreationLayer> GetAnnotationLayer() = 0;
    virtual boost::shared_ptr<CPolygonCreationLayer> GetPolygonLayer() = 0;
    virtual boost::shared_ptr<IPointFilterLayer> GetPointFilterLayer() = 0;
    virtual boost::shared_ptr<CBrowserLayer> GetBrowserLayer() = 0;

    // --- Zoom, scrolling and coordinates ------------------------------------------
    // Window pixels per document unit.
    virtual float GetRawZoom() = 0;
    virtual float GetRenderZoom() = 0;
    // Sets the zoom, the visible part and the scroll bars from the window
    // size and the global zoom ratio; adjust lets the page shrink to its
    // content.
    virtual void RecalculateScrollBarsAndZoom(bool adjust) = 0;
    // Pixels; a zero width or height is ignored.
    virtual void OnViewWindowResize(int width, int height) = 0;
    virtual void OnGlobalZoomChanged(int ratio) = 0;
    virtual void OnVisiblePartOfDocumentChanged(CRect visible) = 0;
    // The whole page in window pixels.
    virtual RectF getCurrentPagePosition() = 0;
    virtual void SetCurrentPagePosition(int) {}
    // 0 when the window point shows part of the document, -1 otherwise.
    virtual int PageIndexForPoint(tagPOINT point) = 0;
    // The point is in document units; index and page are always written.
    virtual bool GetPageAtPoint(CPoint point, PAGE_ID wanted, int& index, PAGE_ID& page) = 0;
    virtual PointF ConvertFromWindowToActiveDocumentCoordinates(const PointF& point) = 0;
    virtual PointF ConvertFromActiveDocumentToWindowCoordinates(const PointF& point) = 0;
    virtual int GetActivePageIndex() { return 0; }
    virtual void AdjustRenderToVisibleArea(PAGE_ID, tagRECT&) {}
    virtual RectF TransformDocumentRectToWindowCoordinatesForPageID(RectF rect, PAGE_ID) { return rect; }

    // --- Drawing ------------------------------------------------------------------------
    // The page content for one update rectangle in document units.
    virtual void DrawPage(const Context& context, CRect update) = 0;
    // The animated overlays; time is the view's frame time in seconds.
    virtual void DrawOverlay(SDBackingStore& store, const Context& page, const Context& overlay, double time) = 0;
    // Document units to window pixels on the context; not restored.
    virtual void PrepareGraphicsForDrawingOfAnnotations(const Context& context) = 0;
    virtual void OnFadeInk(double time) = 0;
    // True while ink or an indicator is still fading: the view keeps its
    // frame timer running until nothing fades or moves any more.
    virtual bool IsInkFading() = 0;
    virtual bool IsOverlayAnimated() = 0;
    virtual bool IsOverlayVisible() = 0;
    virtual HRESULT Animate() = 0;
    virtual void SetCanAnimate(bool can) = 0;
    virtual void SetAnimationRect(const CRect& rect) = 0;
    virtual HRESULT OnShowAllLinks(unsigned long value) = 0;
    virtual HRESULT ClearShowAllLinks() = 0;
    // The message's id, -1 without a heads-up display.
    virtual int DisplayMessage(CAtlString text, RectF place, const Color& textColour, const Color& shadowColour,
                               float fontSize, const Color& background, float value) = 0;
    virtual void RemoveMessage(int id) = 0;
    virtual HRESULT OnPageGetFocus() = 0;
    virtual HRESULT OnPageLoseFocus() = 0;
    virtual bool InteractiveAnnotationHasFocus() = 0;
    virtual HRESULT SetCursor(POINTER_ID pointer, tagPOINT point) = 0;
    virtual HRESULT OnAppActive(bool active) = 0;
    virtual void DebugShowSnapTo(const Context& context) = 0;
    virtual void DebugSaveSnapToPoints(const Context& context) = 0;

    // --- Input ------------------------------------------------------------------------------
    // Positions in window pixels.
    virtual HRESULT OnLButtonDown(const Context& context, PointF point, unsigned flags) = 0;
    virtual HRESULT OnMouseMove(const Context& context, PointF point, unsigned long unused, unsigned flags) = 0;
    virtual HRESULT OnLButtonUp(const Context& context, PointF point, unsigned flags) = 0;
    // Contacts the chain does not consume stay in the list.
    virtual HRESULT OnMultiPointContact(const Context& context, WhiteboardPage::ContactList& contacts) = 0;
    virtual HRESULT OnWheelMouse(const Context& context, int delta, unsigned flags, CPoint point) = 0;
    virtual HRESULT OnDoubleClick(tagPOINT point) = 0;
    virtual HRESULT OnRButtonDown(POINTER_ID pointer, unsigned flags, PointF point) = 0;
    virtual HRESULT OnSwipeGestureOverPoint(const Context& context, PointF point, float dx, float dy) = 0;
    virtual HRESULT OnScaleGestureOverPoint(const Context& context, PointF point, float scale) = 0;
    virtual HRESULT OnRotateGestureOverPoint(const Context& context, PointF point, float angle) = 0;
    virtual HRESULT OnGestureBegin(const Context& context, WhiteBoardGestureType type) = 0;
    virtual HRESULT OnGestureEnd(const Context& context, WhiteBoardGestureType type) = 0;
    // Qt key codes; characters as character codes.
    virtual HRESULT OnKeyDown(unsigned key, unsigned repeat, unsigned flags, unsigned modifiers) = 0;
    virtual HRESULT OnChar(unsigned character, unsigned flags) = 0;
    virtual HRESULT OnKeyUp(unsigned key, unsigned flags) = 0;
    virtual HRESULT OnInsertChar(tagPOINT point, unsigned character, unsigned flags) = 0;
    virtual void OnCurrentToolChanged(TOOL tool, POINTER_ID pointer) = 0;
    virtual void OnBecameCurrentPage() {}

    // --- Commands for the chain or one layer ---------------------------------------
    virtual bool OnOverrideUndo() = 0;
    virtual bool OnOverrideRedo() = 0;
    virtual bool OnOverrideCanUndo() = 0;
    virtual bool OnOverrideCanRedo() = 0;
    virtual HRESULT OnTableAction(CMD_TABLE command) = 0;
    virtual HRESULT OnDocCamAction(CMD_DOCCAM command) = 0;
    virtual HRESULT OnModifyPictureBackgroundTransparency() = 0;
    virtual HRESULT InvokePropertyDlgOnSelectedAnnotations() = 0;
    virtual void HighlightFontToolbar() = 0;
    virtual void ReloadStrings(tagWBStrings strings) = 0;
    // The address a new browser object opens.
    virtual CAtlString GetDefaultBrowserUrl() = 0;
    // Places a document-camera object on the page as one undo step.
    virtual HRESULT OnActivateDocumentCamera() = 0;
    virtual HRESULT OnDocCamImageReady(const boost::shared_ptr<SDImage>& image) = 0;

    // Starts a system drag of the objects from a browser object's page.
    virtual void StartBrowserDragAndDrop(CAnnotationArray& /*objects*/, CPoint /*point*/) {}

    // --- Editing commands ------------------------------------------------------------
    // Edits the one selected text object in place.
    virtual void StartEditingSelectedText() {}
    virtual bool FinishAnyTextEditing() { return false; }
    // The open edit's text changed: crash recovery writes it soon.
    virtual void NoteTextTyped() {}
    virtual bool IsCurrentlyTextEditing() const { return false; }
    virtual void FinishEditingEquation(const CRect& /*box*/, const boost::shared_ptr<CEquationDataManifest>& /*data*/)
    {
    }
    virtual bool FinishAnyEquationEditing() { return true; }
    virtual void SetCurrentlyEditingEquation() {}
    virtual void ClearCurrentlyEditingEquation() {}
    virtual bool IsCurrentlyEquationEditing() const { return false; }
    virtual HRESULT OnCheckSpelling() { return 0; }
    virtual HRESULT OnSpellingSuggestions() { return 0; }
    virtual HRESULT OnToggleContinuousSpellChecking() { return 0; }
    // Recognises the selected ink; or puts the recognition result at that
    // index of the selection in place of its ink.
    virtual HRESULT DoRecognize() { return 0; }
    virtual HRESULT DoRecognize(unsigned /*index*/, const CAtlString& /*text*/) { return 0; }
    virtual void FinishIrregularPolygonCreation() {}

    // --- Drags from outside and system drags -----------------------------------------------
    // Each report of an outside drag goes down the whole layer chain.
    virtual void OnDragEnter(FSK_DRAG_TYPE /*type*/, const boost::shared_ptr<SDImage>& /*image*/, bool /*flag*/,
                             tagPOINT /*point*/)
    {
    }
    virtual bool OnDragOver(FSK_DRAG_TYPE /*type*/, bool /*flag*/, tagPOINT /*point*/) { return false; }
    virtual void OnDragLeave() {}
    virtual CPoint RemoveDragDropFeedback(tagPOINT point) { return CPoint(point.x, point.y); }
    virtual bool IsDropOnContainer(FSK_DRAG_TYPE /*type*/, tagPOINT /*point*/) { return false; }
    virtual HRESULT HandleDropOnContainer(FSK_DRAG_TYPE /*type*/, tagPOINT /*point*/,
                                          const COrvelFilePathArray& /*files*/, bool /*flag*/,
                                          POINTER_ID /*pointer*/)
    {
        return E_FAIL;
    }
    virtual bool OnDropMoveMyAnnotations(tagPOINT /*point*/) { return false; }
    virtual bool DidFlashOriginateDragAndDrop() { return false; }
    // Whether a drag may start at the window point; tells the document's
    // view state that the page was pressed there.
    virtual bool WantDragStart(tagPOINT /*point*/, POINTER_ID /*pointer*/) { return false; }
    virtual HRESULT OnLButtonDragStart(POINTER_ID /*pointer*/, const Context& /*context*/, unsigned /*flags*/,
                                       tagPOINT /*point*/)
    {
        return E_FAIL;
    }
    // The image becomes the mouse drag's feedback image at the point.
    virtual void ReplaceFeedbackImage(CPoint /*point*/, const boost::shared_ptr<SDImage>& /*image*/) {}
    virtual CAtlArray<ANNOTATION_ID>* GetIDsOfDraggedAnnotations() { return nullptr; }
    virtual bool GetDropOnSelf() const { return false; }
    virtual void SetDropOnSelf(bool /*onSelf*/) {}
};
