// The interactive surface of the page the whiteboard view shows. The view
// makes one for each new current page and initialises it once; the page
// builds its chain of 25 layers, owns them, and serves them as their host:
// the document, the page's model and controller, and each pointer's
// selection.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlGeometry.h"
#include "AtlString.h"
#include "IGesturePageHost.h"
#include "IWhiteboardPage3.h"
#include "IWhiteboardPageLayerHost.h"
#include "SoundManager.h"

// Joins two directions of calls. Drag reports and drag starts from the view run to the head of the
// layer chain, m_topLayer, while requests from the layers are answered from a layer the page holds
// or handed on to the view behind m_pageParent. Both directions share m_mostRecentPointer, which
// stands in when a call names no single pointer. Initialize has to come before real use: with no
// chain or no view, the drag methods fall back on neutral answers such as false, null or E_FAIL.
// The layer classes are only declared here, so a source file that calls into one includes its
// header itself.
class CAnnotationCreationLayer;
class CBrowserLayer;
class CDOMEventLayer;
class CDragDropLayer;
class CForegroundLayer;
class CGestureDetectionLayer;
class CGestureLayer;
class CHUDLayer;
class CLensLayer;
class CPageLayer;
class CPointFilterLayer;
class CPolygonCreationLayer;
class CSelectedAnnotationLayer;
class CShowLinksLayer;
class CSpotLayer;
class CTableLayer;
class CTextEditingLayer;
class CVertexManipulationLayer;
class CZoomLayer;
class CFoliosetNotifier;
class IDocumentUIState;
class IMathDataSet;
class IFoliosetDocument;
class SDFont;
class SDImage;

// The texts the view gives the page, translated.
struct tagWBStrings {
    // "Not enough memory to draw the current page. Restart the application
    // and try again."
    CAtlString outOfMemory;
    // "Extend Page"
    CAtlString extendPage;
};

// One object shows a separate interface to each kind of caller, so a method added for the layers
// does not have to appear to the view. The bodies are split by topic over the source files named
// in the section comments, and they share the private members below. Before changing what a member
// means, look for its uses in all of those files, not just the one at hand.
class CWhiteboardPage : public IWhiteboardPage3, public IWhiteboardPageLayerHost, public IGesturePageHost
{
public:
    // Builds no layer: Initialize does.
    CWhiteboardPage(tagWBStrings strings, boost::shared_ptr<IFoliosetDocument> const& document);
    // Drops the page's own layer references in a fixed order; the chain then
    // falls apart from the head.
    ~CWhiteboardPage() override;
    // A copy would share the same layers, model and controller through its shared_ptrs but carry
    // its own sizes, pointer and lock count. Two pages would then drive one chain with differing
    // state, so copying is ruled out at compile time.
    CWhiteboardPage(const CWhiteboardPage&) = delete;
    CWhiteboardPage& operator=(const CWhiteboardPage&) = delete;

    // --- As the view sees it -------------------------------------------------
    // Called once, right after the page is made.
    HRESULT Initialize(IAppWindowInformation* appWindow, const boost::shared_ptr<IPlatformServices>& services,
                       IPageParent* parent, const boost::shared_ptr<IToolManager>& tools,
                       const boost::shared_ptr<INotePageModel>& model,
                       const boost::shared_ptr<INotePageController>& controller, bool layerFlag) override;
    // The answer is a shared_ptr by value, so a caller that stores it keeps the layer alive after
    // the page has dropped its own reference. Hold it for the length of the work only, or the
    // fixed teardown order no longer decides when the layer dies.
    boost::shared_ptr<CAnnotationCreationLayer> GetAnnotationLayer() override;
    boost::shared_ptr<CPolygonCreationLayer> GetPolygonLayer() override;
    boost::shared_ptr<IPointFilterLayer> GetPointFilterLayer() override;

    // --- As the layers see it -------------------------------------------------
    boost::shared_ptr<INotePageController> GetNotePageController() override;
    boost::shared_ptr<INotePageModel> GetNotePageModel() override;
    boost::shared_ptr<IFoliosetDocument> GetDocument() override;

    boost::shared_ptr<INotePageSelection> GetSelPtr(POINTER_ID pointer) override;
    // The caller supplies the array because a CAtlArray cannot be copied and so cannot be returned
    // by value. The ids travel through the reference, which leaves the return value free for a yes
    // or no.
    bool GetSelSet(ANNOTATION_ID id, CAtlArray<ANNOTATION_ID>& ids) override;
    boost::shared_ptr<INotePageSelection> GetSelPtrForAnnotation(ANNOTATION_ID id) override;
    boost::shared_ptr<INotePageSelection> GetSelPtrForSet(SELECTION_ID set) override;
    boost::shared_ptr<INotePageSelection> GetInputTypeSelPtrForInput(INPUT_ID input) override;
    boost::shared_ptr<INotePageSelection> GetAllUsersSelPtr() override;
    boost::shared_ptr<INotePageSelection> GetInputTypeSelPtr(POINTER_ID pointer) override;
    boost::shared_ptr<MultiUserSelectingMap> getMultiUserIsSelecting() override;
    void setMultiUserIsSelecting(POINTER_ID pointer, bool selecting) override;
    bool IsInDualWriteMode() override;

    // Const, so asking never changes which pointer counts as the most recent; that is the work of
    // TrackPointer.
    POINTER_ID GetMostRecentPointerID() const override;
    // The view's controller of index 0, whatever the page; empty without a
    // view.
    std::shared_ptr<IGestureController> GetGestureController(PAGE_ID const& page) override;

    boost::shared_ptr<CPageLayer> GetTopPageLayer() override;
    boost::shared_ptr<CDragDropLayer> DragDropLayer() override;
    boost::shared_ptr<CBrowserLayer> GetBrowserLayer() override;

    // --- Zoom, scrolling and coordinates (WhiteboardPageZoom.cpp) ----------------
    float GetRawZoom() override;
    float GetRenderZoom() override;
    float GetEntirePageZoom() override;
    float GetPageWidthZoom() override;
    void RecalculateScrollBarsAndZoom(bool adjust) override;
    void OnViewWindowResize(int width, int height) override;
    // The ratio is an integer, as in ZoomToPercentage, while GetRawZoom, GetRenderZoom and SetZoom
    // deal in floats. Mind which of the two a value is before passing it on.
    void OnGlobalZoomChanged(int ratio) override;
    void OnVisiblePartOfDocumentChanged(CRect visible) override;
    RectF getCurrentPagePosition() override;
    int PageIndexForPoint(tagPOINT point) override;
    // The wanted page goes in by value; the index and page found come out through the two
    // references, apart from the yes or no of the return value.
    bool GetPageAtPoint(CPoint point, PAGE_ID wanted, int& index, PAGE_ID& page) override;
    PointF ConvertFromWindowToActiveDocumentCoordinates(const PointF& point) override;
    PointF ConvertFromActiveDocumentToWindowCoordinates(const PointF& point) override;
    PointF ConvertFromWindowToDocumentCoordinates(const CPoint& point) override;
    // An overload for a plain POINT, not marked as an override. A CPoint argument matches the
    // version above exactly and a tagPOINT matches this one, so neither call has to build a
    // temporary of the other type. Code that holds only the interface should count on the CPoint
    // version.
    PointF ConvertFromWindowToDocumentCoordinates(tagPOINT point);
    PointF ConvertFromWindowToThisPageDocCoords(const PointF& point) override;
    PointF ConvertFromThisPageDocToWindowCoords(const PointF& point) override;
    bool IsInDualPageMode() override;
    // The scroll-bar extent of the application style.
    int GetScrollBarWidth() const;
    int GetScrollBarHeight() const;

    // --- Drawing and invalidation (WhiteboardPagePaint.cpp) --------------------------
    void DrawPage(const Context& context, CRect update) override;
    void DrawOverlay(SDBackingStore& store, const Context& page, const Context& overlay, double time) override;
    void PrepareGraphicsForDrawingOfAnnotations(const Context& context) override;
    void OnFadeInk(double time) override;
    bool IsOverlayAnimated() override;
    bool IsOverlayVisible() override;
    bool IsInkFading() override;
    HRESULT Animate() override;
    void SetCanAnimate(bool can) override;
    void SetAnimationRect(const CRect& rect) override;
    HRESULT OnShowAllLinks(unsigned long value) override;
    HRESULT ClearShowAllLinks() override;
    int DisplayMessage(CAtlString text, RectF place, const Color& textColour, const Color& shadowColour,
                       float fontSize, const Color& background, float value) override;
    void RemoveMessage(int id) override;
    HRESULT OnPageGetFocus() override;
    HRESULT OnPageLoseFocus() override;
    bool InteractiveAnnotationHasFocus() override;
    HRESULT SetCursor(POINTER_ID pointer, tagPOINT point) override;
    HRESULT OnAppActive(bool active) override;
    void DebugShowSnapTo(const Context& context) override;
    void DebugSaveSnapToPoints(const Context& context) override;
    void InvalidateAnnotation(IAnnotation4Base* object) override;
    // Locks are counted in m_transparentRedrawLockCount rather than flagged, so each call needs
    // its own RemoveTransparentBackgroundRedrawLock. With two callers holding a lock, the first
    // release brings the count from 2 to 1 and the second brings it to 0.
    void AddTransparentBackgroundRedrawLock() override;
    void RemoveTransparentBackgroundRedrawLock() override;
    bool HasFocus() override;
    void SetFocus() override;
    boost::shared_ptr<SDImage> GetScreenCurtainCloseButtonImage() override;
    boost::shared_ptr<SDImage> GetCircularCloseButtonImage() override;
    bool prepareGraphicsContext(PreparedGraphicsContext& context) override;

    // --- Input routing (WhiteboardPageInput.cpp) ---------------------------------------
    HRESULT OnLButtonDown(const Context& context, PointF point, unsigned flags) override;
    HRESULT OnMouseMove(const Context& context, PointF point, unsigned long unused, unsigned flags) override;
    HRESULT OnLButtonUp(const Context& context, PointF point, unsigned flags) override;
    // The list is not const: it goes on to PipeMultiPointContactToLayers, which may change the
    // contacts too. A caller that needs the contacts as they arrived has to copy them first.
    HRESULT OnMultiPointContact(const Context& context, WhiteboardPage::ContactList& contacts) override;
    HRESULT OnWheelMouse(const Context& context, int delta, unsigned flags, CPoint point) override;
    HRESULT OnDoubleClick(tagPOINT point) override;
    HRESULT OnRButtonDown(POINTER_ID pointer, unsigned flags, PointF point) override;
    HRESULT OnSwipeGestureOverPoint(const Context& context, PointF point, float dx, float dy) override;
    HRESULT OnScaleGestureOverPoint(const Context& context, PointF point, float scale) override;
    HRESULT OnRotateGestureOverPoint(const Context& context, PointF point, float angle) override;
    HRESULT OnGestureBegin(const Context& context, WhiteBoardGestureType type) override;
    HRESULT OnGestureEnd(const Context& context, WhiteBoardGestureType type) override;
    HRESULT OnKeyDown(unsigned key, unsigned repeat, unsigned flags, unsigned modifiers) override;
    HRESULT OnChar(unsigned character, unsigned flags) override;
    HRESULT OnKeyUp(unsigned key, unsigned flags) override;
    HRESULT OnInsertChar(tagPOINT point, unsigned character, unsigned flags) override;
    void OnCurrentToolChanged(TOOL tool, POINTER_ID pointer) override;
    // Builds the one-contact list of a mouse event and routes it.
    virtual HRESULT HandleMouseContact(const Context& context, PointF point, WhiteboardPage::ContactState state,
                                       unsigned int flags);
    int HandleContactDown(WhiteboardPage::Contact const& contact);
    // The contact is passed as non-const here, unlike on a press or release, so a move may be
    // altered on its way through. Whatever reads the contact afterwards sees the altered values.
    int HandleContactMove(WhiteboardPage::Contact& contact);
    // A release on a short-answer object double-clicks it first: 1 then.
    int HandleContactUp(WhiteboardPage::Contact const& contact);
    HRESULT PipeMultiPointContactToLayers(const Context& context, WhiteboardPage::ContactList& contacts);
    // Gives back the stored number without counting anything. It is only as fresh as the last
    // update of m_activeContactCount.
    int GetActiveContactCount() const { return m_activeContactCount; }

    // --- Services forwarded for objects and layers (WhiteboardPageServices.cpp) ------
    HRESULT InvokePropertiesDialog(CAnnotationArray& objects) override;
    HRESULT InvokeHyperlinkDialog() override;
    HRESULT InvokeShapeDivisionDialog() override;
    HRESULT InvokeOnScreenKeyboard() override;
    void InvokeFormatPropertyUI(enPROPTABITEM tab) override;
    // The starting colour goes in by value and stays as it was; the user's choice comes back in
    // chosen. Check the HRESULT before reading chosen.
    HRESULT PromptForAColor(bool flag, unsigned long colour, unsigned long& chosen) override;
    HRESULT ModifyImageToHaveTransparentBackground(const COrvelFilePath& image, COrvelFilePath* result) override;
    HRESULT ShowTableMenu(tagPOINT point, const stTABLE_CONTEXTMENUSETTING& settings) override;
    HRESULT ShowDocCamSettingsMenu(tagPOINT point, const tagDOCCAM_MENUSETTING& settings) override;
    HRESULT ShowDocCamTimeLapseMenu(tagPOINT point, const tagDOCCAM_MENUTIMELAPSE& settings) override;
    HRESULT ShowUnlockMenu(tagPOINT point, bool flag) override;
    HRESULT ShowClonerMenu(tagPOINT point) override;
    HRESULT ShowBackgroundContextMenu(tagPOINT point) override;
    HRESULT ShowContextMenu(tagCONTEXT_MENU_SETTINGS* settings, tagPOINT point, ANNOTATION_TYPE type,
                            SELECTION_ID selection) override;
    HRESULT ShowUnableToOpenLearningObjectDialog() override;
    HRESULT ShowThemeInformationDialog() override;
    HRESULT ShowUnableToRecognizeInkDialog() override;
    // The link is a non-const reference, so the caller's string may be changed by the call.
    // ActivateHyperlinkOnTimer takes it as const and leaves it alone.
    HRESULT ActivateHyperlink(CAtlString& link) override;
    HRESULT ActivateHyperlinkOnTimer(const CAtlString& link) override;
    HRESULT OnPanelCommand(ANNOTATION_ID id, const CAtlString& command) override;
    HRESULT OnPanelVariableChanged(ANNOTATION_ID id, const CAtlString& name, const CAtlString& oldValue,
                                   const CAtlString& newValue) override;
    HRESULT ExitApplication() override;
    unsigned GetDoubleClickTime() override;
    int GetActiveBoardDoubleClickZone() override;
    // The work may run after the caller has returned when the flag does not ask to wait. Anything
    // it captures should then be held by value or by shared_ptr, since references to the caller's
    // locals would no longer be valid.
    void performOnMainThread(const boost::function<void()>& work, IPerformOnMainThread::WaitUntilDoneFlag wait,
                             const boost::shared_ptr<IPerformOnMainThreadTarget>& target) override;
    HRESULT InvokeSoundDialog() override;
    void OnSoundClicked(ANNOTATION_ID id, const COrvelFilePath& sound) override;
    HRESULT ModifyImageToHaveCompression(const COrvelFilePathArray& images, COrvelFilePathArray& compressed) override;
    int GetRestrictedMode() override;
    bool OnOverrideUndo() override;
    bool OnOverrideRedo() override;
    bool OnOverrideCanUndo() override;
    bool OnOverrideCanRedo() override;
    HRESULT OnTableAction(CMD_TABLE command) override;
    HRESULT OnDocCamAction(CMD_DOCCAM command) override;
    HRESULT OnModifyPictureBackgroundTransparency() override;
    HRESULT InvokePropertyDlgOnSelectedAnnotations() override;
    void HighlightFontToolbar() override;
    void ReloadStrings(tagWBStrings strings) override;
    CAtlString GetDefaultBrowserUrl() override;
    HRESULT OnActivateDocumentCamera() override;
    HRESULT OnDocCamImageReady(const boost::shared_ptr<SDImage>& image) override;
    void DeactivateAllFlashAnnotations() {}
    // The reference leads into the page itself. It dies with the page, and a change to the member
    // shows through it, so copy the text if it has to last.
    const CAtlString& GetOutOfMemoryText() const { return m_outOfMemoryText; }

    // --- Editing entry points (WhiteboardPageEditing.cpp) ------------------------------
    CComPtr<IRichEditWrapper> StartEditingText(CComPtr<IAnnotation4Base>& object) override;
    // The old annotation's pointer is const and stays as the caller had it, while the
    // replacement's pointer may be reseated. After the call, go on with the replacement as it
    // stands then, not with a copy taken earlier.
    CComPtr<IRichEditWrapper> ReplaceAnnotationAndStartEditing(CComPtr<IAnnotation4Base> const& old,
                                                               CComPtr<IAnnotation4Base>& replacement) override;
    void StartEditingSelectedText() override;
    bool FinishAnyTextEditing() override;
    void NoteTextTyped() override;
    bool IsCurrentlyTextEditing() const override;
    bool StartEditingEquation(const CRect& box, const boost::shared_ptr<CEquationDataManifest>& data) override;
    void FinishEditingEquation(const CRect& box, const boost::shared_ptr<CEquationDataManifest>& data) override;
    // Answers true at once and leaves m_isEditingEquation as it is. A caller that asks for
    // equation editing to finish is therefore never held up here, but must not take the answer as
    // proof that the flag is cleared; ClearCurrentlyEditingEquation is a separate call.
    bool FinishAnyEquationEditing() override { return true; }
    void SetCurrentlyEditingEquation() override;
    void ClearCurrentlyEditingEquation() override;
    bool IsCurrentlyEquationEditing() const override;
    HRESULT OnCheckSpelling() override;
    HRESULT DoSpellingCheck(CAtlArray<ANNOTATION_ID>* ids) override;
    HRESULT OnSpellingSuggestions() override;
    HRESULT OnToggleContinuousSpellChecking() override;
    HRESULT SetTextAnnotationBeingSpellingChecked(ANNOTATION_ID id) override;
    HRESULT GetIDOfTextAnnotationBeingSpellingChecked(ANNOTATION_ID& id) override;
    HRESULT DoRecognize() override;
    HRESULT DoRecognize(unsigned index, const CAtlString& text) override;
    void FinishIrregularPolygonCreation() override;
    void SetRuntimeAttributeForAnnotations(const AnnotationRuntime::CAttribute& attribute, bool redraw) override;
    void RegenerateGraphTable(CComPtr<IAnnotation4Base> table, const boost::shared_ptr<IMathDataSet>& data) override;

    // --- Drag and drop (WhiteboardPageDragDrop.cpp) --------------------------------------
    void OnDragEnter(FSK_DRAG_TYPE type, const boost::shared_ptr<SDImage>& image, bool flag,
                     tagPOINT point) override;
    bool OnDragOver(FSK_DRAG_TYPE type, bool flag, tagPOINT point) override;
    void OnDragLeave() override;
    CPoint RemoveDragDropFeedback(tagPOINT point) override;
    bool IsDropOnContainer(FSK_DRAG_TYPE type, tagPOINT point) override;
    HRESULT HandleDropOnContainer(FSK_DRAG_TYPE type, tagPOINT point, const COrvelFilePathArray& files, bool flag,
                                  POINTER_ID pointer) override;
    bool OnDropMoveMyAnnotations(tagPOINT point) override;
    bool DidFlashOriginateDragAndDrop() override;
    bool WantDragStart(tagPOINT point, POINTER_ID pointer) override;
    HRESULT OnLButtonDragStart(POINTER_ID pointer, const Context& context, unsigned flags, tagPOINT point) override;
    // One undo record of type 38 around the browser layer's drag.
    void StartBrowserDragAndDrop(CAnnotationArray& objects, CPoint point) override;
    void ReplaceFeedbackImage(CPoint point, const boost::shared_ptr<SDImage>& image) override;
    // Hands on the raw pointer that the drag-and-drop layer gives, and null when the page has no
    // such layer. Test it before use, and do not keep it beyond the moment, since nothing in the
    // type keeps the array alive.
    CAtlArray<ANNOTATION_ID>* GetIDsOfDraggedAnnotations() override;
    DRAGANDDROPACTION InvokeDragAndDrop(CAnnotationArray& objects, POINTER_ID pointer) override;
    HRESULT ConvertAnnotationsToOrvelFileArray(const CAnnotationArray& objects, POINTER_ID pointer,
                                               COrvelFilePathArray& files,
                                               boost::shared_ptr<CExternalDataConverter>& converter) override;
    FSK_DRAG_TYPE GetDragTypeOfAnnotations(const CAnnotationArray& objects) override;
    bool GetDropOnSelf() const override;
    void SetDropOnSelf(bool onSelf) override;
    // Not a plain question to the view: a pointer other than the mouse is first checked against a
    // mouse drag already under way.
    bool CanInitiateDragAndDrop(POINTER_ID pointer, CPoint point) override;
    bool PageWantsDragForPointer(PAGE_ID page, POINTER_ID pointer, CPoint point,
                                 CAtlArray<ANNOTATION_ID>* ids) override;
    // False while the drag-and-drop layer drags objects with the mouse.
    bool CanHandleOSDrag();

    // --- Page extension (WhiteboardPageExtension.cpp) ---------------------------------------
    // Grows the page by the amount, to 6000 at most, and scrolls to the new
    // bottom when asked; always 0.
    HRESULT ExpandPage(int amount, bool showBottom) override;
    // The page is below its largest height.
    bool IsBottomExpandButtonEnabled();

private:
    // The document's view state; null without a document or state.
    IDocumentUIState* UIState() const;
    CFoliosetNotifier* Notifier() const;
    PAGE_ID PageId() const;
    // The redraw event (the view repaints the area) and the page-area event.
    void FireRefreshScreen(const tagRECT& rect);
    // (0, 0, 800, 6000): every page height fits in it.
    static tagRECT WholePageArea();
    // Keeps the pointer as the most recent one; -1 is left alone.
    void TrackPointer(POINTER_ID pointer);
    // The list is const, so counting cannot disturb the contacts that are routed to the layers.
    void RecountActiveContacts(const WhiteboardPage::ContactList& contacts);
    void SetZoom(float zoom);
    void SetPageHeight(int height);
    // The page grown or shrunk to the part the window shows at its zoom;
    // a page kept as its file holds it keeps its height, without a word.
    void FitPageHeight(int height);
    // This and the two methods below have the same shape: each leaves its result in width and
    // height, which are references to the caller's variables. Give both a sensible value before
    // the call, so that a path that leaves one alone does no harm.
    void ZoomToEntirePage(IDocumentUIState* state, bool adjust, float& width, float& height);
    void ZoomToPageWidth(bool adjust, float& width, float& height);
    void ZoomToPercentage(int ratio, bool adjust, float& width, float& height);
    // Takes width and height by value, so the sizes the caller holds stay as the zoom step left
    // them. The result is the returned rectangle alone.
    CRect FitVisiblePart(IDocumentUIState* state, float width, float height, int heightAtEntry);

    // Takes three of Initialize's arguments. The others, such as the model, the controller and the
    // parent, have members to live in.
    void BuildLayerChain(IAppWindowInformation* appWindow, const boost::shared_ptr<IToolManager>& tools,
                         bool layerFlag);
    void HookUpLayers();

    // Members in this order: the teardown relies on it.
    boost::shared_ptr<CHUDLayer> m_hudLayer;
    // C++ destroys members in reverse order of declaration, once the destructor's body has run,
    // and also initialises them in declaration order whatever the constructor's list says. Moving
    // a line here therefore changes both the start and the end of a page's life without any other
    // visible edit.
    boost::shared_ptr<CGestureLayer> m_gestureLayer;
    boost::shared_ptr<CLensLayer> m_lensLayer;
    // The head of the chain and the one way in for drags from outside. The drag methods test it on
    // each call, so a page without layers answers false, E_FAIL or the unchanged point instead of
    // crashing.
    boost::shared_ptr<CPageLayer> m_topLayer;
    // Held beside the chain so that the page can reach this layer directly: for the dragged ids,
    // for a new feedback image and to learn whether the mouse is dragging. Reports of outside
    // drags do not use it; they start at m_topLayer.
    boost::shared_ptr<CDragDropLayer> m_dragDropLayer;
    boost::shared_ptr<CTableLayer> m_tableLayer;
    boost::shared_ptr<CForegroundLayer> m_foregroundLayer;
    boost::shared_ptr<CTextEditingLayer> m_textEditingLayer;
    boost::shared_ptr<CShowLinksLayer> m_showLinksLayer;
    boost::shared_ptr<CDOMEventLayer> m_domEventLayer;
    boost::shared_ptr<CSpotLayer> m_spotLayer;
    boost::shared_ptr<CZoomLayer> m_zoomLayer;
    boost::shared_ptr<CAnnotationCreationLayer> m_creationLayer;
    boost::shared_ptr<CPolygonCreationLayer> m_polygonLayer;
    // The pointer to void hides the editor's type, so nothing can be called through it without a
    // cast. Destruction still works: a shared_ptr remembers the deleter of the type it was first
    // made with.
    boost::shared_ptr<void> m_equationEditor;
    boost::shared_ptr<CGestureDetectionLayer> m_gestureDetectionLayer;
    boost::shared_ptr<CPointFilterLayer> m_pointFilterLayer;
    // Has to go up and down in pairs. A missed release leaves it above zero for the rest of the
    // page's life.
    int m_transparentRedrawLockCount;
    // Raw and not owned, unlike the services below. The view has to outlive every call made
    // through it; the drag methods test for null, but a pointer to a destroyed view would pass
    // that test.
    IPageParent* m_pageParent;
    boost::shared_ptr<IPlatformServices> m_platformServices;
    // Like the other plain numbers, flags and raw pointers in this class, it has no initial value
    // here. The constructor has to set each of them, and a new one left out of it would start with
    // an indeterminate value.
    int m_viewWidth;
    int m_viewHeight;
    bool m_horizontalScrollBarShown;
    int m_expandButtonWidth;
    // Stands in for -1 when a drag starts and names the owner of the browser drag's undo record,
    // whose call brings no pointer of its own. If pointer 2 acted last, a drag start with -1 is
    // carried out as pointer 2.
    POINTER_ID m_mostRecentPointer;
    CRect m_animationRect;
    float m_availableHeight;
    float m_availableWidth;
    boost::shared_ptr<MultiUserSelectingMap> m_multiUserSelecting;
    // Held by value, which is why its header is included above and not just a forward declaration.
    // It lives exactly as long as the page.
    CSoundManager m_soundManager;
    // This layer, the next one and the browser layer are declared after the main group. In reverse
    // order they would go before that group if the destructor's body had not already let go of
    // them.
    boost::shared_ptr<CVertexManipulationLayer> m_vertexLayer;
    boost::shared_ptr<CSelectedAnnotationLayer> m_selectedAnnotationLayer;
    boost::shared_ptr<SDFont> m_messageFont;
    bool m_isEditingEquation;
    // Used directly for drags that start in the browser layer, without a pass through the chain.
    boost::shared_ptr<CBrowserLayer> m_browserLayer;
    // Declared before the controller, so the page's reference to the controller is released first
    // and the one to the model after it.
    boost::shared_ptr<INotePageModel> m_pageModel;
    boost::shared_ptr<INotePageController> m_pageController;
    // Tested before the undo manager is asked for: without a document, a browser drag runs with no
    // undo record.
    boost::shared_ptr<IFoliosetDocument> m_document;
    boost::shared_ptr<IToolManager> m_toolManager;
    // This text and the next are the page's own copies of what tagWBStrings carries, so they do
    // not depend on the struct's lifetime.
    CAtlString m_extendPageText;
    CAtlString m_outOfMemoryText;
    int m_activeContactCount;
    bool m_canAnimate;
    bool m_leftButtonDown;
};

// A new page for the document, owned by the pointer it answers.
boost::shared_ptr<CWhiteboardPage> CreateWhiteboardPage(tagWBStrings strings,
                                                        boost::shared_ptr<IFoliosetDocument> const& document);
