// The selected-object layer: what a pointer does to objects that are already
// selected. It finds the handle or part of a selected object under a contact
// and chooses move, resize, rotate, the object menu or input into the object,
// draws the selection frames and handles in the colour of each user and
// chooses the cursor over them. Every interaction is kept per pointer, so
// several pens and fingers work on different selections at once.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "AnnProp.h"
#include "AnnotationArray.h"
#include "AtlContainers.h"
#include "ComPtr.h"
#include "Contact.h"
#include "DocumentTypes.h"
#include "IAnnotation4ActiveContent.h"
#include "IAnnotation4Table.h"
#include "PageLayer.h"

class CDragDropLayer;
class CFoliosetNotifier;
struct tagCONTEXT_MENU_SETTINGS;
class CNotePageController;
class CNotePageSelection;
class CRectangleSelectionLayer;
class IDocumentUIState;
class IAnnotation4Parent;
class IFlashAnnotation;
class INotePageController;
class INotePageSelection;
class IToolManager;

class CSelectedAnnotationLayer : public CPageLayer
{
public:
    // The protractor a pointer works in and where its contact went down.
    struct stAnnState {
        PointF point;
        ANNOTATION_ID id;
    };
    // Numbers the selection sets of each input kind while frames are drawn:
    // the first counter serves input type 1, the second type 2, the third
    // type 0 and the fourth every other type.
    struct selectionSetIndex {
        uint32_t counters[4] = {0, 0, 0, 0};
    };

    CSelectedAnnotationLayer(boost::shared_ptr<CRectangleSelectionLayer> const& rectangleSelection,
                             boost::shared_ptr<IToolManager> const& tools, IDocumentUIState* uiState,
                             IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next,
                             bool studentMode);
    // Takes the layer's listeners off the Flash bridge.
    ~CSelectedAnnotationLayer() override;

    // Keeps a plain pointer to the chain's drag-and-drop layer.
    void SetDragDropLayer(CDragDropLayer* layer);
    CDragDropLayer* GetDragDropLayer() const { return m_dragDropLayer; }

    // Register the layer with the Flash bridge's window-control and
    // drag-and-drop components, where they are registered; the page calls
    // them once its chain stands. What the widgets ask for through them is
    // carried out with the widget window controls.
    void addWindowControlListeners();
    void addDndListeners();
    void removeWindowControlListeners();
    int GetListenerCount() const { return m_listenerCount; }
    int GetDndListenerId() const { return m_dndListenerId; }

    // The picture-transparency and properties commands of the selection
    // (SelectedAnnotationLayerCommands.cpp): false when no selected object
    // is file based; the properties dialog's answer.
    virtual bool ModifyImageBackgroundTransparency();
    virtual HRESULT InvokePropertyDlg();
    // Every selected ink object becomes the text of its best candidate (0);
    // the object at the index becomes a text holding the text (0, or 1223
    // when nothing was replaced). SelectedAnnotationLayerRecognition.cpp.
    virtual HRESULT DoRecognize();
    virtual HRESULT DoRecognize(unsigned index, const CAtlString& text);

    // --- Selections (SelectedAnnotationLayer.cpp) -----------------------------
    // The selection of the current pointer.
    boost::shared_ptr<INotePageSelection> GetSelPtr();
    // The set the pointer works on; -1 when none.
    SELECTION_ID GetSelectionID(POINTER_ID pointer) const;
    void AddSelection(IAnnotation4Base* object, POINTER_ID pointer);
    // -1 clears the all-users selection, any other pointer its own.
    void UnselectAllSelections(POINTER_ID pointer);
    // Marks the set as moved by the pointer; nothing when either is -1.
    void RecordManipulatingSelectionSet(SELECTION_ID set, POINTER_ID pointer);
    void ClearManipulatingSelectionSet(SELECTION_ID set);
    // Ends the pointer's previous interaction; run at its every contact down.
    void CleanUpMapsForPointerID(POINTER_ID pointer);
    // ARGB of a frame: one hue per input type, three shades for the first
    // three sets of one type; 0xFF0000FF for the only set of the page.
    static uint32_t GetSelectionBoxColor(INPUT_ID input, const selectionSetIndex& index, bool single);
    // Questions, answers and response panels in the current pointer's set.
    bool SelectionContainsQuestionAnnotations();

    // --- The chain ------------------------------------------------------------
    void OnCurrentToolChanged(TOOL tool, POINTER_ID pointer) override;
    bool OnOverrideUndo() override;
    bool OnOverrideRedo() override;

    // --- Contact down and hit testing (SelectedAnnotationLayerHitTest.cpp) ----
    // The selected object at the point (null with code 1 when none) and the
    // ids of its set; with takeOver it may hand another input's selection to
    // the pointer and records the pointer's set.
    CComPtr<IAnnotation4Base> CheckForHitOnSelectedAnnotations(PointF point, HITTEST& hit, POINTER_ID pointer,
                                                               CAtlArray<ANNOTATION_ID>& ids, bool takeOver);
    HRESULT OnSingleContactDown(const Context& context, WhiteboardPage::Contact const& contact) override;
    // Ends what the pointer's contact did (SelectedAnnotationLayerContactUp.cpp):
    // click selection, the undo record of a resize or rotation, the object menu.
    HRESULT OnSingleContactUp(const Context& context, WhiteboardPage::Contact const& contact) override;
    bool WantGesture(WhiteboardPage::Contact contact, POINTER_ID pointer) override;
    bool WantDragStartThisLayerOnly(tagPOINT point, POINTER_ID pointer);
    bool WantDragStart(tagPOINT point, POINTER_ID pointer) override;
    HRESULT OnLButtonDragStart(POINTER_ID pointer, const Context& context, unsigned flags, tagPOINT point) override;
    // Starts a drag of a selected table pressed on its fully selected cells
    // or its body; true when it did.
    virtual bool DragAndDropSelfSelectedTable(tagPOINT point, POINTER_ID pointer);

    // --- Interactive objects (SelectedAnnotationLayerInteractive.cpp) ---------
    // Selects the object for the contact's pointer and hands it the contact;
    // 1 when the pointer has no selection, otherwise 0.
    HRESULT PassToInteractiveAnnotation(const Context& context, WhiteboardPage::Contact const& contact,
                                        CURSORACTION& cursor, CComPtr<IAnnotation4Base> object);

    // --- Frames and cursor (SelectedAnnotationLayerDrawing.cpp) ---------------
    void RefreshBackingStore(const Context& context, const tagRECT& update) override;
    void InvalidateAnnotation(IAnnotation4Base* object);
    HRESULT SetCursor(POINTER_ID pointer, const boost::shared_ptr<IPlatformServices>& services,
                      tagPOINT point) override;

    // --- State, read by the handlers of moves and contact up --------------------
    // What the pointer's contact hit; 1 (nothing) when it has no entry.
    unsigned long long GetHitTest(POINTER_ID pointer) const;
    bool IsDragPending(POINTER_ID pointer) const;
    bool IsTapPending(POINTER_ID pointer) const;
    tagINTERACTION_TYPE GetInteractionType(POINTER_ID pointer) const;
    POINTER_ID GetCurrentPointerID() const { return m_currentPointerID; }
    PointF GetManipulationStartPoint() const { return m_manipulationStartPoint; }
    IFlashAnnotation* GetFlashInputTarget() const { return m_flashInputTarget.p; }

    // --- Object menus, recognition, object commands and Flash playback ----------
    // (SelectedAnnotationLayerMenus.cpp, ...Recognition.cpp, ...Commands.cpp, ...Flash.cpp)
    // Opens the menu fitting the selection under the right button; 0 when handled.
    HRESULT OnRButtonDown(POINTER_ID pointer, unsigned flags, PointF point) override;
    // The menus of the current pointer's selection. The host shows them and
    // answers 0 when its own actions did the work, or a command number
    // that the layer carries out.
    void InvokeRightClickMenu(CPoint point);
    void InvokeUnlockMenu(CPoint point);
    HRESULT InvokeInfiniteClonerMenu(CPoint point);
    // Recognition of the selected ink. The ink is replaced through the page
    // controller, so each command is one undo step.
    CComPtr<IAnnotation4Base> ConvertToRecognized(CComPtr<IAnnotation4Base> const& ink, CAtlString const& text);
    HRESULT DoShapeRecognition();
    HRESULT ReplaceShape(IAnnotation4Base* old, IAnnotation4Base* replacement);
    // E_FAIL when no table recognizer can be made.
    HRESULT DoTableRecognition();
    HRESULT DoGraphTableContentRecognition();
    // Commands on the selected objects.
    void ModifyCompressImage();
    // Axis 50 flips left to right, 51 top to bottom.
    HRESULT MirrorSelectedItems(PROPERTYID axis);
    void DoShapeDivision(unsigned parts);
    bool OnShapeDivision();
    void DoToggleVertexPointDisplay();
    void DoToggleVertexDisplay();
    void DoToggleSideLengthsDisplay();
    void DoToggleInteriorAngleDisplay();
    HRESULT SetLineWidth(int width);
    HRESULT SetDashStyle(eSDDashStyle style);
    HRESULT OnCheckSpelling();
    bool OnHyperlink();
    bool OnSound();
    void DoInfiniteClone();
    // A typed character goes into the one selected interactive object that
    // takes it, or on down the chain.
    HRESULT CreateFromChar(tagPOINT point, unsigned character, unsigned flags) override;
    // Flash playback of every selected Flash object and of the Flash content
    // of selected tables, and the questions the object menu asks of a
    // selection of one Flash object.
    void DoFlashPlay();
    void DoFlashRewind();
    void DoFlashStepForward();
    void DoFlashStepBack();
    void DoFlashLoop();
    bool FlashPlaying();
    bool FlashLooping();
    bool FlashHasAbout();
    bool FlashHasHelp();
    void ShowFlashAbout();
    void ShowFlashHelp();

protected:
    // The selection the menus and commands act on: the current pointer's set,
    // or everyone's when the pointer has none.
    boost::shared_ptr<INotePageSelection> CurrentSelection() const;
    void FillContextMenuSettings(tagCONTEXT_MENU_SETTINGS& settings, boost::shared_ptr<INotePageSelection> const& set);
    void CarryOutContextCommand(HRESULT command, tagCONTEXT_MENU_SETTINGS& settings, CPoint point,
                                boost::shared_ptr<INotePageSelection> const& set);
    // Sets the lock bits of the selected objects that lack the value.
    void PutLockValue(LONG value, POINTER_ID propertyPointer);
    void SelectQuestionParts(CNotePageSelection* selection);
    void ChangeDisguise(HRESULT command, tagCONTEXT_MENU_SETTINGS& settings, CNotePageSelection* selection);
    void IssueFlashCommand(eFlashCmd command);
    bool SingleFlashBoolProperty(PROPERTYID property);
    bool SingleFlashFileProperty(PROPERTYID property);

protected:
    CNotePageController* Editing() const;
    CFoliosetNotifier* Notifier() const;
    PAGE_ID PageId() const;
    // A selection set through the host; -1 is the all-users selection.
    boost::shared_ptr<INotePageSelection> SetOf(SELECTION_ID set) const;

    // Parts of the contact down.
    HRESULT TakeSelectionForDrag(const Context& context, WhiteboardPage::Contact const& contact, PointF point,
                                 CComPtr<IAnnotation4Base> const& object,
                                 boost::shared_ptr<INotePageSelection> const& set);
    void StartResize(POINTER_ID pointer, PointF point, CComPtr<IAnnotation4Base> object,
                     CAtlArray<ANNOTATION_ID>& ids);
    void StartRotation(POINTER_ID pointer, PointF point, CComPtr<IAnnotation4Base> object,
                       CAtlArray<ANNOTATION_ID>& ids);
    void StartFlashInput(WhiteboardPage::Contact const& contact, PointF point, IAnnotation4Base* object);
    void HandleConnection(CComPtr<IAnnotation4Base> object, boost::shared_ptr<INotePageSelection> const& set);
    HRESULT DefaultHandling(const Context& context, WhiteboardPage::Contact const& contact, PointF point,
                            unsigned long long hit, boost::shared_ptr<INotePageSelection> const& set);
    // The selected-object form of input into an interactive object.
    void PassToSelectedInteractiveAnnotation(const Context& context, WhiteboardPage::Contact const& contact,
                                             CComPtr<IAnnotation4Base> object, CAtlArray<ANNOTATION_ID>& ids);
    // What the layer records for the interaction the object chose.
    void RecordInteraction(const Context& context, POINTER_ID pointer, IAnnotation4Base* object,
                           tagINTERACTION_TYPE type, CAtlArray<ANNOTATION_ID> const* hitIds, bool selectedVariant);
    // Makes the object's own flip of the property one undo step.
    void RecordFlippedProperty(POINTER_ID pointer, IAnnotation4Base* object, PROPERTYID property,
                               bool setDocumentMetric);
    void InjectNewAnnotation(const Context& context, IAnnotation4Base* object, bool selectedVariant);

    boost::shared_ptr<CRectangleSelectionLayer> m_rectangleSelectionLayer;
    LONG m_savedLineEndDirection;
    IDocumentUIState* m_documentUIState;
    boost::shared_ptr<IToolManager> m_toolManager;
    CComPtr<IFlashAnnotation> m_flashInputTarget;
    CDragDropLayer* m_dragDropLayer;
    CAtlMap<POINTER_ID, unsigned long long> m_hitTestByPointer;
    PointF m_manipulationStartPoint;
    float m_resizeAspectRatio;
    CAtlMap<POINTER_ID, RectF> m_startBoundsByPointer;
    CAtlMap<POINTER_ID, float> m_startRotationByPointer;
    CAtlMap<POINTER_ID, boost::shared_ptr<CAtlArray<float>>> m_selectionRotationsByPointer;
    CAtlMap<POINTER_ID, boost::shared_ptr<CAtlArray<PointF>>> m_selectionPositionsByPointer;
    CAtlMap<ANNOTATION_ID, RectF> m_startBoundsByAnnotation;
    CAtlMap<POINTER_ID, bool> m_dragPendingByPointer;
    // Where each pointer's contact went down: a drag it starts carries the
    // objects from there.
    CAtlMap<POINTER_ID, PointF> m_pressPointByPointer;
    bool m_resizeMovedFar;
    bool m_keepAspectRatio;
    CAtlMap<POINTER_ID, tagINTERACTION_TYPE> m_interactionTypeByPointer;
    // Property values have no empty form, so these are standard maps.
    std::map<POINTER_ID, CLongProp> m_savedPropertyByPointer;
    std::map<POINTER_ID, CLongProp> m_savedSecondPropertyByPointer;
    std::map<POINTER_ID, SELECTION_ID> m_selectionIdByPointer;
    bool m_widgetResizing;
    tagPOINT m_flashDownPoint;
    int m_widgetDragTarget;
    bool m_widgetDragging;
    PointF m_lastDownPoint;
    int m_windowControlListenerIds[6];
    int m_dndListenerId;
    bool m_alignmentSnapped;
    bool m_rightClickHitTest;
    CRect m_alignmentClipRect;
    bool m_alignmentGuidesShown;
    CAnnotationArray m_alignmentTargets;
    CAnnotationArray m_snapCandidates;
    std::map<POINTER_ID, boost::shared_ptr<stAnnState>> m_protractorStateByPointer;
    bool m_studentMode;
    POINTER_ID m_currentPointerID;
    POINTER_ID m_lastUpPointerID;
    selectionSetIndex m_selectionSetIndex;
    WhiteboardPage::Contact m_flashInputContact;
    CAtlMap<POINTER_ID, bool> m_tapPendingByPointer;
    std::map<POINTER_ID, std::vector<ANNOTATION_ID>> m_cloneIdsByPointer;
    int m_listenerCount;

    // --- Moving, resizing, rotating, contact up, keys and widget windows ----------
public:
    HRESULT OnSingleContactMove(const Context& context, WhiteboardPage::Contact const& contact) override;
    HRESULT OnKeyDown(unsigned key, unsigned repeat, unsigned flags, unsigned modifiers) override;
    HRESULT OnKeyUp(unsigned key, unsigned flags) override;
    // One step of a resize or a rotation of the object the pointer holds;
    // pointer -1 is the current pointer.
    void OnResizeMouseMove(PointF point, bool shift, POINTER_ID pointer);
    void OnRotateMouseMove(PointF point, POINTER_ID pointer);
    void OnRotatePointMouseMove(POINTER_ID pointer, PointF point);
    // Offsets that align a resized rectangle with the other objects, or the
    // dragged corner of an object inside a parent with the parent's points.
    void SnapAnnotation(RectF& bounds, bool unrotated, bool, bool, float& dx, float& dy, bool snapRight,
                        bool snapBottom);
    void SnapAnnotation(POINTER_ID pointer, CComPtr<IAnnotation4Base> const& object,
                        CComPtr<IAnnotation4Parent> const& parent, float& dx, float& dy, PointF const& point);
    // What a widget movie reports through the bridge; each acts only on the
    // reporting movie's own object.
    void OnWndDragStart(int target);
    void OnWndDragStop(int target);
    void OnWndDragResizeStart(int target);
    void OnWndDragResizeStop(int target);
    HRESULT OnWndClose(int target);
    void OnWndProtected(int target, int x, int y, int width, int height, bool protect);
    void doDragDrop(int target, CAtlString first, CAtlString second);
    // Turns a title-bar drag into a drag-and-drop of the pointer's set,
    // picked up where the pointer pressed the movie; true when it started one.
    bool DoFlashDragDrop(POINTER_ID pointer, PointF point);
    CComPtr<IAnnotation4Base> GetFlashAnnotationByTarget(int target);
    void SelectTargetAnnotation(int target);
    bool IsWidgetDragging() const { return m_widgetDragging; }
    bool IsWidgetResizing() const { return m_widgetResizing; }
    float GetResizeAspectRatio() const { return m_resizeAspectRatio; }
    const std::vector<ANNOTATION_ID>& GetCloneIds(POINTER_ID pointer);

protected:
    HRESULT StartSelectionDrag(const Context& context, WhiteboardPage::Contact const& contact,
                               CComPtr<IAnnotation4Base> const& object);
    void MoveFlashInput(const Context& context, WhiteboardPage::Contact const& contact, PointF point);
    HRESULT EndResize(POINTER_ID pointer, PointF point, unsigned flags, CComPtr<IAnnotation4Base> const& object,
                      CAtlArray<ANNOTATION_ID> const& ids);
    void EndRotation(POINTER_ID pointer, PointF point, CComPtr<IAnnotation4Base> const& object,
                     CAtlArray<ANNOTATION_ID> const& ids);
    HRESULT EndInteraction(POINTER_ID pointer, PointF point, unsigned flags, CComPtr<IAnnotation4Base> const& object,
                           CAtlArray<ANNOTATION_ID> const& ids);
    void EndPropertyInteraction(POINTER_ID pointer, IAnnotation4Base* object, PROPERTYID property,
                                std::map<POINTER_ID, CLongProp> const& saved, tagUNDOREDOTYPE type);
    void TapOnBody(POINTER_ID pointer, PointF point, unsigned flags, CComPtr<IAnnotation4Base> const& object);
    void SelectCopies(POINTER_ID pointer, std::vector<ANNOTATION_ID> copies);
    // Where the object's start angle and position stand in the pointer's
    // recorded arrays; false when the contact down recorded none for it.
    bool RecordedIndex(POINTER_ID pointer, ANNOTATION_ID id, size_t& index) const;
    void RecordRotationIds(POINTER_ID pointer, std::vector<ANNOTATION_ID> ids);
    // The id of the object of the movie; -1 when it has none.
    static int TargetOf(IAnnotation4Base* object);

    // The ids, in order, whose angles and positions the pointer's rotation
    // recorded, so that each is found again whatever the set does meanwhile.
    std::map<POINTER_ID, std::vector<ANNOTATION_ID>> m_rotationIdsByPointer;
};

// The first object of the selection, in index order, that meets the
// criterion; the out object holds the last one tried.
typedef boost::function<bool(IAnnotation4Base*)> AnnotationCriterion;
bool FindAnnotationInSelectionSetMeetingCriteria(const AnnotationCriterion& criterion,
                                                 const boost::shared_ptr<INotePageSelection>& selection,
                                                 CComPtr<IAnnotation4Base>& object);
// Looks through the sets of the latest mouse event's input, then through the
// all-users selection; empties both outputs when nothing matches.
bool FindSelectionMeetingAnnotationCriteria(const AnnotationCriterion& criterion, INotePageController* controller,
                                            boost::shared_ptr<INotePageSelection>& selection,
                                            CComPtr<IAnnotation4Base>& object);
// The object answers the file-backed interface (images and the like).
bool IsFileBasedAnnotation(IAnnotation4Base* object);
