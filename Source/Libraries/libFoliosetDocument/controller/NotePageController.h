// The editing controller of one page: objects enter and leave the page
// through it, receive their ids, are replaced and redrawn, and every change
// is announced through the document's notifier.
#pragma once

#include "PagePointBudget.h"

#include <boost/enable_shared_from_this.hpp>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <boost/thread/recursive_mutex.hpp>

#include "AtlContainers.h"
#include "AnnProp.h"
#include "ComPtr.h"
#include "EraseReachIndex.h"
#include "IAnnotation4List.h"
#include "INotePageController.h"
#include "SelectionSets.h"

class CNotePageModel;
class CNotePageSelection;
class IAnnotation3D;
class CAnnotationArray;
class COrvelFilePath;
class CStringProp;
class IAnnotation4Parent;
class IAnnotation4Table;
class SDBrushConfigure;
class SDRegion;
class IFoliosetDocument;
class CFontInfo;
class CQuestionChoice;
class IAnnotationMatching;
class IAnnotationOrdering;
class TiXmlElement;
struct SQuestionObjectSpec;

class CNotePageController : public INotePageController,
                            public boost::enable_shared_from_this<CNotePageController>
{
public:
    CNotePageController(IFoliosetDocument* document, const boost::shared_ptr<CNotePageModel>& model);
    ~CNotePageController() override;

    CNotePageController(const CNotePageController&) = delete;
    CNotePageController& operator=(const CNotePageController&) = delete;

    // --- Objects entering and leaving the page -----------------------------
    ANNOTATION_ID AddToMasterList(IAnnotation4Base* object, bool assignNewId) override;
    [[nodiscard]] HRESULT AddToForeground(ANNOTATION_ID id, unsigned int index, const CStringProp* property,
                                          const POINTER_ID& pointer);
    [[nodiscard]] HRESULT AddToForegroundInPlaceOf(const CAtlArray<ANNOTATION_ID>& leaving, ANNOTATION_ID id,
                                                   unsigned int index, const POINTER_ID& pointer);
    void RemoveFromForeground(ANNOTATION_ID id, const POINTER_ID& pointer) override;
    // Removal on behalf of no particular pointer.
    HRESULT RemoveFromForeground(ANNOTATION_ID id, bool allPointers) override;
    [[nodiscard]] HRESULT ReplaceAnnotation(ANNOTATION_ID oldId, ANNOTATION_ID newId, ANNOTATION_ID parentId,
                                            bool propagateConnections, const POINTER_ID& pointer);
    [[nodiscard]] HRESULT SubstituteAnnotation(ANNOTATION_ID id, const CComPtr<IAnnotation4Base>& object);

    void RemoveChildrenFromForeground(IAnnotation4Parent* parent);

    // --- Notifications and redrawing -----------------------------------------
    void NotifyAnnotationAdding(IAnnotation4Base* object);
    void NotifyAnnotationAdded(IAnnotation4Base* object, unsigned long index, bool undoable,
                               const POINTER_ID& pointer);
    void NotifyDeleted(IAnnotation4Base* object, unsigned long index, bool undoable, const POINTER_ID& pointer);
    void RedrawAnnotation(ANNOTATION_ID id);
    void redrawAnnotations();
    bool RedrawThumbnail();

    // Carries the common display properties over to a replacing object.
    static void PreserveAnnotationPropertiesAfterReplacement(CComPtr<IAnnotation4Base> from,
                                                             CComPtr<IAnnotation4Base> to);

    // --- Dirty flag --------------------------------------------------------------
    bool IsDirty() const override { return m_bDirty; }
    void ClearDirty() override { m_bDirty = false; }
    void SetDirty(bool dirty) override { m_bDirty = dirty; }

    // --- Forwarders to the model -------------------------------------------------
    PAGE_ID GetUniquePageID() override;
    CAtlString GetXmlId() override;
    void MergeForegroundAnnotations(const CAtlArray<ANNOTATION_ID>& ids, CAtlArray<ANNOTATION_ID>& order) override;
    COLORREF GetBackgroundColor() override;
    CAtlString GetPageScript();
    boost::shared_ptr<CNotePageModel> GetModel() const { return m_pModel; }

    boost::shared_ptr<INotePageSelection> GetAllUsersPageSelection() override;

    // --- Selection ownership ---------------------------------------------------
    // Selects the object for the pointer in the set (-1 draws a new set)
    // unless some pointer already has it; only foreground objects.
    void AddSelection(ANNOTATION_ID id, POINTER_ID pointer, SELECTION_ID set, bool first);
    void AddSelection(const CAtlArray<ANNOTATION_ID>& ids, POINTER_ID pointer, SELECTION_ID set, bool first);
    void RemoveSelection(ANNOTATION_ID id, SELECTION_ID set) override;
    void RemoveSelectionInTheSameSet(const CAtlArray<ANNOTATION_ID>& ids);
    void RemoveSelectionByInputType(POINTER_ID pointer) override;
    // Unselects every set that no pointer is manipulating or rectangle
    // selecting; for an input other than -1 only the sets of that input.
    void DeselectNonMarqueeingOrManipulatedSets(INPUT_ID input);
    // Hands the set of the object over to the pointer; the moved objects
    // come back in the list.
    bool SwitchSelectionOwner(CAtlArray<ANNOTATION_ID>& objects, POINTER_ID pointer,
                              const CComPtr<IAnnotation4Base>& object);
    // Adds the object to the set, first handing the set over to the pointer
    // when another pointer or input owns it.
    void AddToExistingSelectionSet(SELECTION_ID& set, POINTER_ID pointer, ANNOTATION_ID object);
    // The objects of the object's set; false when it has none.
    bool GetSelSet(ANNOTATION_ID id, CAtlArray<ANNOTATION_ID>& objects) override;

    // --- Which pointer manipulates which set and object ----------------------------
    void SetSelectionBeingManipulated(SELECTION_ID set, POINTER_ID pointer);
    void ClearSelectionBeingManipulated(SELECTION_ID set);
    void ClearSelectionBeingManipulatedBy(POINTER_ID pointer);
    bool SelectionIsBeingManipulated(SELECTION_ID set) const;
    SELECTION_ID GetSelectionIDManipulatedBy(POINTER_ID pointer) const;
    POINTER_ID GetPointerIDManipulating(SELECTION_ID set) const;
    void ResetManipulationMaps();
    void SetAnnotationIsBeingManipulated(POINTER_ID pointer, CComPtr<IAnnotation4Base> object);
    void ClearAnnotationBeingManipulated(POINTER_ID pointer);
    void ClearAnnotationBeingManipulated(CComPtr<IAnnotation4Base> object);
    bool AnnotationIsBeingManipulated(CComPtr<IAnnotation4Base> object) const;
    POINTER_ID GetPointerManipulatingAnnotation(CComPtr<IAnnotation4Base> object) const;
    CComPtr<IAnnotation4Base> PointerIDIsManipulating(POINTER_ID pointer) const;
    // Each pointer's manipulated object.
    const std::map<POINTER_ID, CComPtr<IAnnotation4Base>>& GetAnnotationsBeingManipulatedMap() const
    {
        return m_ManipulatedObject;
    }

    // --- Rectangle selections: set ids share the registry's counter -------------
    SELECTION_ID MarqueeSelectBegin();
    void MarqueeSelectEnd(SELECTION_ID set);
    bool IsMarqueeSelecting(SELECTION_ID set) const;
    unsigned GetMarqueeCount() const;
    SELECTION_ID GetMarqueeSelectionIDAt(unsigned index) const;

    // --- Queries -------------------------------------------------------------------
    // -1: the all-users set; else the pointer's set, made and kept.
    boost::shared_ptr<INotePageSelection> GetPageSelection(POINTER_ID pointer) override;
    // The object's set; a new inert set, not kept, when it has none.
    boost::shared_ptr<CNotePageSelection> GetPageSelectionOfAnnotation(ANNOTATION_ID id);
    // The registered set; a new inert set, not kept, for an unknown id.
    boost::shared_ptr<CNotePageSelection> GetPageSelectionOfSet(SELECTION_ID set);
    boost::shared_ptr<CNotePageSelection> GetPageSelectionByInputType(POINTER_ID pointer);
    // The same four through the controller's interface.
    boost::shared_ptr<INotePageSelection> GetPageSelectionForAnnotation(ANNOTATION_ID id) override;
    boost::shared_ptr<INotePageSelection> GetPageSelectionForSet(SELECTION_ID set) override;
    boost::shared_ptr<INotePageSelection> GetPageSelectionForInputType(POINTER_ID pointer) override;
    boost::shared_ptr<INotePageSelection> GetPageSelectionForInput(INPUT_ID input) override;
    POINTER_ID FindSelectionPointerID(ANNOTATION_ID id) const;
    POINTER_ID FindSelectionPointerIDOfSet(SELECTION_ID set) const;
    INPUT_ID FindSelectionInputID(ANNOTATION_ID id) const;
    INPUT_ID FindSelectionInputIDOfSet(SELECTION_ID set) const;
    SELECTION_ID FindSelectionSetID(ANNOTATION_ID id) const;
    INPUT_ID GetInputId(POINTER_ID pointer) const;
    unsigned GetPerPointerSelectionBinCount() const;
    unsigned GetPerInputSelectionBinCount() const;
    unsigned GetPerSelectionSetBinCount() const;
    void GetPerSelectionSetBinSelectionIDs(CAtlArray<SELECTION_ID>& ids) const;
    SELECTION_ID FindBestPossibleSelectionId(POINTER_ID pointer) const;
    const boost::shared_ptr<CSelectionSets>& GetSelectionSets() const { return m_pSelectionSets; }

    // The registry's id set of the input; empty when it has none.
    CSelectionSets::IdSet FindSelectionSets(INPUT_ID input) const;
    // The first input whose sets share a set with the pointer's; -1.
    INPUT_ID FindSelectionInputIDOfPointer(POINTER_ID pointer) const;
    // The input's set, made as an inert set and kept when missing.
    boost::shared_ptr<CNotePageSelection> GetPageSelectionOfInput(INPUT_ID input);
    // The n-th per-input set in key order, the n-th registered set in id
    // order; a new inert set, not kept, out of range.
    boost::shared_ptr<CNotePageSelection> GetInputSelectionAt(unsigned index);
    boost::shared_ptr<CNotePageSelection> GetSelectionSetAt(unsigned index);
    void GetPerPointerSelectionBinPointerIDs(CAtlArray<POINTER_ID>& ids) const;
    void GetPerInputSelectionBinInputIDs(CAtlArray<INPUT_ID>& ids) const;

    // --- Tables ------------------------------------------------------------------
    // Puts the new object into the cell that holds the old one.
    [[nodiscard]] HRESULT ReplaceInTable(IAnnotation4Table* table, ANNOTATION_ID oldContent,
                                         ANNOTATION_ID newContent, const POINTER_ID& pointer);
    // Clears every table-cell selection of the page.
    void DeselectSelectedTableCells();
    // Layout changes (TableLayout.cpp): each asks the table, announces the
    // layout before and after (event 28), grows the page under the table and
    // repaints it. None sets the dirty flag or opens an undo command.
    void MergeTableCells(IAnnotation4Table* table, CAtlArray<int>& cells);
    void DeleteTableRow(IAnnotation4Table* table, CAtlArray<int>& cells);
    void DeleteTableColumn(IAnnotation4Table* table, CAtlArray<int>& cells);
    void InsertTableColumn(IAnnotation4Table* table, CAtlArray<int>& cells);
    void RemoveTableCells(IAnnotation4Table* table, CAtlArray<int>& cells);
    // Without keepObject the table object is then replaced by a copy.
    void InsertTableRow(IAnnotation4Table* table, CAtlArray<int>& cells, bool keepObject);
    void SplitTableCell(IAnnotation4Table* table, int cell, int first, int second);
    void MakeAllCellsSameSize(IAnnotation4Table* table);
    void MakeAllCellsSameWidth(IAnnotation4Table* table);
    void MakeAllCellsSameHeight(IAnnotation4Table* table, const POINTER_ID& pointer) override;
    // The separator under the first page point moves to the second.
    void MoveTableSeperator(IAnnotation4Table* table, PointF from, PointF to) override;
    // Undo and redo of the three table events.
    void RestoreTableLayout(ANNOTATION_ID table, IUnknown* snapshot) override;
    void SetCellFillColor(ANNOTATION_ID table, int cell, ULONG colour) override;
    [[nodiscard]] HRESULT ReplaceTableContent(ANNOTATION_ID table, ANNOTATION_ID newContent, int cell, bool flag,
                                              const POINTER_ID& pointer);
    // Drops the objects into the cell under the point; cells receives it.
    // What the cell `fromCell` of `from` holds, if given, leaves it in the
    // same change.
    [[nodiscard]] HRESULT DropOnTable(IAnnotation4Table* table, PointF point, CAnnotationArray& objects,
                                      CAtlArray<int>* cells, const POINTER_ID& pointer,
                                      IAnnotation4Table* from = nullptr, int fromCell = -1);

    // Takes the page's objects off, keeping the locked ones of a page whose
    // response kind is not a title page.
    void ClearAllExceptTemplateAndLocked() override;
    SDBrushConfigure& GetBackgroundBrush();

    // --- Erasing (Eraser.cpp) -------------------------------------------------------
    // Hand the erased area to every unlocked foreground object it may reach
    // (the page's model says which); each records what it lost and stays
    // one object until the clean-up.
    HRESULT DoEraseCircleInForegroundList(PointF centre, float radius);
    HRESULT DoErasePolygonInForegroundList(const PointF* polygon);
    HRESULT DoEraseRegionInForegroundList(SDRegion& region);
    // Replaces erased objects by their fragments and rebuilds groups, in one
    // objects-erased event: it visits, in the page's order, the objects the
    // erase operations handed an area since the last clean-up, the others
    // holding nothing erased. The zoom takes no part.
    void CleanupEraserMess(float zoom);
    bool GetOrderBeforeErase(CAtlArray<ANNOTATION_ID>& order) override;
    bool GetToolBoundariesOfShuffle(int& before, int& after) override;
    // Each object stands on its side of the tool boundary, as the page
    // model's ApplyAnnotationIDArrayKeepingSides puts it.
    [[nodiscard]] HRESULT PutAnnotationsErased(const CAtlArray<ANNOTATION_ID>& order,
                              const CAtlArray<tagErasedAnnotationInfo>& infos);
    // Takes every unlocked all-ink object off, as one undo command.
    void ClearInk() override;
    // The shift of the foreground index: fragments - 1.
    int CleanUpSingleAnnotationEraserMess(CComPtr<IAnnotation4Base>& object, bool& changed,
                                          CAtlArray<ANNOTATION_ID>& added);
    // The number of children of the new group; 0 when nothing changed
    // (started false) or everything was erased (started true).
    int CleanupCompoundAnnotationEraserMess(CComPtr<IAnnotation4Base>& group, CComPtr<IAnnotation4List>& newGroup,
                                            bool& started);
    void GetAnnotationInfo(CAtlArray<tagErasedAnnotationInfo>& infos, const CComPtr<IAnnotation4List>& list);
    bool IsAllInk(CComPtr<IAnnotation4Base> object) const;

    // --- Groupable writing -------------------------------------------------------
    HRESULT AddGroupableWritingToPage(ANNOTATION_ID stroke, POINTER_ID pointer) override;
    // Ends every open group of the page, whatever the pointer.
    void ForceGroupableWritingFinish(POINTER_ID pointer) override;
    void ClearAllAutoGroups();
    // The clock of the groups (GetTickCount unless replaced; null restores).
    typedef DWORD (*TickSource)();
    static void SetTickSource(TickSource source);

    // --- Position, rotation, alignment and snapping (Geometry.cpp) -------------
    void PutPosition(ANNOTATION_ID id, RectF rect, const POINTER_ID& pointer) override;
    void OffsetAnnotation(ANNOTATION_ID id, float dx, float dy, float zoom, const POINTER_ID& pointer) override;
    void PutRotation(ANNOTATION_ID id, float angle, const POINTER_ID& pointer, PointF* centre) override;
    void DeltaRotation(ANNOTATION_ID id, float delta, const POINTER_ID& pointer) override;
    // Opens its own undo command.
    void MoveRotationPoint(ANNOTATION_ID id, PointF point, const POINTER_ID& pointer);
    HRESULT MirrorAnnotations(CAtlArray<ANNOTATION_ID>& ids, int32_t property, const POINTER_ID& pointer) override;
    // Without a reference: within the objects' common bounds.
    HRESULT DoVerticalAlignLeft(CAtlArray<ANNOTATION_ID>& ids);
    HRESULT DoVerticalAlignRight(CAtlArray<ANNOTATION_ID>& ids);
    HRESULT DoVerticalAlignCenter(CAtlArray<ANNOTATION_ID>& ids);
    HRESULT DoHorizontalAlignTop(CAtlArray<ANNOTATION_ID>& ids);
    HRESULT DoHorizontalAlignCenter(CAtlArray<ANNOTATION_ID>& ids);
    HRESULT DoHorizontalAlignBottom(CAtlArray<ANNOTATION_ID>& ids);
    HRESULT DoHorizontalDistribution(CAtlArray<ANNOTATION_ID>& ids);
    HRESULT DoVerticalDistribution(CAtlArray<ANNOTATION_ID>& ids);
    HRESULT DoVerticalAlignLeft(RectF reference, CAtlArray<ANNOTATION_ID>& ids);
    HRESULT DoVerticalAlignRight(RectF reference, CAtlArray<ANNOTATION_ID>& ids);
    HRESULT DoVerticalAlignCenter(RectF reference, CAtlArray<ANNOTATION_ID>& ids);
    HRESULT DoHorizontalAlignTop(RectF reference, CAtlArray<ANNOTATION_ID>& ids);
    HRESULT DoHorizontalAlignCenter(RectF reference, CAtlArray<ANNOTATION_ID>& ids);
    HRESULT DoHorizontalAlignBottom(RectF reference, CAtlArray<ANNOTATION_ID>& ids);
    HRESULT DoHorizontalDistribution(RectF reference, CAtlArray<ANNOTATION_ID>& ids);
    HRESULT DoVerticalDistribution(RectF reference, CAtlArray<ANNOTATION_ID>& ids);
    RectF GetSelectionBounds(CAtlArray<ANNOTATION_ID>& ids);
    void SnapObjectsIntoPlace(CAtlArray<ANNOTATION_ID>& ids);
    bool PositionObjectsAtEndOfMove(PointF point, CAtlArray<ANNOTATION_ID>& ids) override;
    bool PageHasConnectionCandidateFor(CComPtr<IAnnotation4Base>& object);

    // --- Stacking order and grouping (Order.cpp) --------------------------------
    HRESULT DoMoveToFront(CAtlArray<ANNOTATION_ID>& ids) override;
    HRESULT DoMoveToBack(CAtlArray<ANNOTATION_ID>& ids) override;
    HRESULT DoMoveForward(CAtlArray<ANNOTATION_ID>& ids, int start) override;
    HRESULT DoMoveBackward(CAtlArray<ANNOTATION_ID>& ids, int start) override;
    // Each object stays on its side of the tool boundary, as in
    // PutAnnotationsErased; one that `stood` lists stands on the side it
    // stood on there, the first `below` of it under the boundary.
    [[nodiscard]] HRESULT PutAnnotationOrder(const CAtlArray<ANNOTATION_ID>& order,
                                             const CAtlArray<ANNOTATION_ID>& stood = CAtlArray<ANNOTATION_ID>(),
                                             int below = 0);
    // With keepSides, each object stays on its side of the tool boundary
    // (the page model's ApplyAnnotationIDArrayKeepingSides), or takes the
    // side it stood on in `stood`.
    [[nodiscard]] HRESULT ShuffleAnnotations(const CAtlArray<ANNOTATION_ID>& order, CAtlArray<ANNOTATION_ID>& before,
                            CAtlArray<ANNOTATION_ID>& after, CAtlArray<ANNOTATION_ID>& added,
                            CAtlArray<ANNOTATION_ID>& removed, bool keepSides = false,
                            const CAtlArray<ANNOTATION_ID>& stood = CAtlArray<ANNOTATION_ID>(), int below = 0);
    [[nodiscard]] HRESULT DoGroup(CAtlArray<ANNOTATION_ID>& ids, CAtlArray<ANNOTATION_ID>& notGrouped,
                                  const POINTER_ID& pointer, ANNOTATION_ID& group);
    [[nodiscard]] HRESULT UngroupForegroundAnnotation(ANNOTATION_ID group, CAtlArray<ANNOTATION_ID>& members,
                                        const POINTER_ID& pointer);

    // --- Object properties (Properties.cpp) -------------------------------------
    HRESULT PutAnnotationProperty(ANNOTATION_ID id, const CAnnProp& value, ANNOTATION_ID* replacement,
                                  const POINTER_ID& pointer) override;
    HRESULT PutAnnotationProperties(ANNOTATION_ID id, CAtlArray<CAnnProp*>& values, ANNOTATION_ID* replacement,
                                    const POINTER_ID& pointer) override;
    HRESULT PutAnnotationPropertyInTable(IAnnotation4Table* table, ANNOTATION_ID id, const CAnnProp& value,
                                         ANNOTATION_ID* replacement, const POINTER_ID& pointer);
    HRESULT PutAnnotationPropertiesInTable(IAnnotation4Table* table, ANNOTATION_ID id, CAtlArray<CAnnProp*>& values,
                                           ANNOTATION_ID* replacement, const POINTER_ID& pointer);
    HRESULT PutAnnotationPropertiesInternal(IAnnotation4Table* table, ANNOTATION_ID id, CAtlArray<CAnnProp*>& values,
                                            ANNOTATION_ID* replacement, ANNOTATION_ID parentId,
                                            const POINTER_ID& pointer);
    void ChangePropertyIfNeeded(IAnnotation4Base* object, CAnnProp* value, const POINTER_ID& pointer);
    CComPtr<IAnnotation4Base> CloneAnnotationAndApplyNonReversableProperties(CComPtr<IAnnotation4Base> object,
                                                                             CAtlArray<CAnnProp*>& values);
    bool FindAnnotationsWithProperty(const CAnnProp& property, CAtlArray<ANNOTATION_ID>& ids) override;
    void ToggleInteriorAngleDisplay(CAtlArray<ANNOTATION_ID>& ids);
    void ToggleSideLengthsDisplay(CAtlArray<ANNOTATION_ID>& ids);
    void ToggleVertexDisplay(CAtlArray<ANNOTATION_ID>& ids);
    void ToggleVertexPointDisplay(CAtlArray<ANNOTATION_ID>& ids);
    // Each divided shape is one undo step of its own.
    void DivideShape(CAtlArray<ANNOTATION_ID>& ids, unsigned count);
    void SetDisplayLabel(IAnnotation4Base* choice, const CAtlString& text);

    // --- Page attributes and page loading (Page.cpp) ------------------------------
    [[nodiscard]] HRESULT SetPageName(const CAtlString& name);
    [[nodiscard]] HRESULT SetPageHeight(int height);
    void AddPageHeightByObjectHeightChange(CComPtr<IAnnotation4Base>& object);
    [[nodiscard]] HRESULT SetBackgroundColor(ULONG colour);
    [[nodiscard]] HRESULT SetBackgroundBrush(const SDBrushConfigure& brush);
    [[nodiscard]] HRESULT SetScreenCurtain(CRect rect, ULONG type, bool endOfDrag);
    [[nodiscard]] HRESULT SetPageScript(CAtlString script);
    [[nodiscard]] HRESULT SetProtectedRepeatingPattern(CComPtr<IAnnotation4Base> pattern);
    [[nodiscard]] HRESULT SetProtectedNonRepeatingPattern(CComPtr<IAnnotation4Base> pattern);
    // The new picture's id; -1 when none could be made.
    ANNOTATION_ID ReplaceImageFile(ANNOTATION_ID id, const COrvelFilePath& path);
    HRESULT ReadPageFromXML(TiXmlElement* element);
    HRESULT ReadPageFrom_QVK_or_FSK_File(TiXmlElement* element);
    HRESULT LoadPageFromTemplateInfo(boost::shared_ptr<CTemplateInfo> form) override;
    HRESULT PutPageFormOnPage(boost::shared_ptr<CTemplateInfo> form) override;
    void Put3DRotation(ANNOTATION_ID id, const CAtlStringA& rotation) override;
    void Replace3DObjectLabel(ANNOTATION_ID id, ANNOTATION_ID labelId, int index, bool unused);
    long DropLabelOn3DObject(IAnnotation3D* object, CAnnotationArray& objects, const PointF& point);
    // Hooks that have nothing to do in this program.
    void RemoveAnnotationFromParentIfOnGraph(CComPtr<IAnnotation4Base>&, CComPtr<IAnnotation4Base>&) override {}
    void InsertAnnotationToParentIfOnGraph(CComPtr<IAnnotation4Base>&, CComPtr<IAnnotation4Base>&) override {}
    void AddMathControllerIfRequired(IAnnotation4Base*) {}
    void HookupInteractionComponents() {}
    int AddFeedbackPanelToPage() { return 0; }
    void PrintSelectionMaps() {}
    void OutputSelectionMap(const char*) {}

    // --- Response question (Questions.cpp) ---------------------------------------
    // Builds the question of the XML fragment on the page; the page becomes a
    // question page once the question stands. A null font is Arial 28 bold.
    HRESULT CreateQuestion(const CAtlStringA& xml, const CFontInfo& font, bool junior) override;
    HRESULT CreateQuestion(const CAtlStringA& xml, const CFontInfo* font, bool junior);
    void SetQuestionAttributes(ANNOTATION_ID id,
                               const boost::shared_ptr<const CQuestionAttributes>& attributes) override;
    // Brings the page's response metadata in line with its question; with
    // remove the question leaves the page.
    void FixQuestion(bool remove);
    void LockAssessmentPageAnnotations();
    HRESULT InvokeClearResultsDialog(bool flag) override;
    HRESULT ClearResults(const CAtlString& results);
    HRESULT ClearPageResults(const PAGE_ID& page);
    bool IsResponseInstalled() override;

    // --- Question parts edited in place (QuestionParts.cpp) --------------------
    // Resize a matching piece, as one undoable move.
    void SetPuzzleHeight(ANNOTATION_ID id, RectF rect);
    void RestorePuzzleHeight(ANNOTATION_ID id);
    // Replaces the text inside a group, table or question part by an edited
    // copy held in a new container; both new ids come back.
    HRESULT ReplaceTextAnnotationInsideGroup(ANNOTATION_ID container, ANNOTATION_ID text,
                                             const CTextPropertiesPtr& properties, ANNOTATION_ID* newContainer,
                                             ANNOTATION_ID* newText);
    // Whether the group holds the object at any depth.
    bool CollectionHasNeededText(ANNOTATION_ID group, ANNOTATION_ID text);

    // --- Choices, pairs and numbering (QuestionChoices.cpp) --------------------
    // The new choice's id; -1 without a question on the page.
    ANNOTATION_ID AddQuestionChoice(const CFontInfo* font, const CAtlString& text, bool junior);
    // The object, ready to serve as a choice; null when it or the question is
    // missing.
    CComPtr<IAnnotation4Base> ConvertToQuestionChoice(ANNOTATION_ID id, boost::shared_ptr<CQuestionChoice> choice);
    // The object re-entered as a choice under a new id at its old place; -1.
    ANNOTATION_ID DoConvertToQuestionChoice(ANNOTATION_ID id);
    ANNOTATION_ID DoConvertSavedAnnotationToQuestionChoice(const CAtlString& guid,
                                                           boost::shared_ptr<CQuestionChoice> choice, bool setCorrectness,
                                                           E_CORRECTNESS correctness, CAtlString text, int number);
    void SetMatchingPair(ANNOTATION_ID first, ANNOTATION_ID second);
    // The right item dragged onto the left item; the items between shift.
    void SetOrderingPair(ANNOTATION_ID left, ANNOTATION_ID right);
    void MoveAndSetOrderingPair(CComPtr<IAnnotationOrdering> left, CComPtr<IAnnotationOrdering> right);
    ANNOTATION_ID AddCorrespondingLeftOrderingAnnotation(CComPtr<IAnnotation4Base> right,
                                                         boost::shared_ptr<CQuestionAttributes> attributes, int number);
    void addShortAnswer();
    void removeShortAnswerDecorator();
    // Numbers the choices 1 to n; false when their count is outside the
    // response devices' limits (tooMany tells which).
    bool RenumberQuestionLabels(bool& relabelled, bool& tooMany) override;
    void RenumberQuestions(const CAtlString& label) override;
    // The generator of the offsets of a displaced matching piece (rand
    // unless replaced; null restores it).
    typedef int (*RandomSource)();
    static void SetRandomSource(RandomSource source);

private:
    // The interface's doors are these.
    HRESULT DoorAddToForegroundInPlaceOf(const CAtlArray<ANNOTATION_ID>& leaving, ANNOTATION_ID id, unsigned int index,
                                         const POINTER_ID& pointer) override
    {
        return AddToForegroundInPlaceOf(leaving, id, index, pointer);
    }
    HRESULT DoorSubstituteAnnotation(ANNOTATION_ID id, const CComPtr<IAnnotation4Base>& object) override
    {
        return SubstituteAnnotation(id, object);
    }
    HRESULT DoorAddToForeground(ANNOTATION_ID id, unsigned int index, const CStringProp* property,
                                const POINTER_ID& pointer) override
    {
        return AddToForeground(id, index, property, pointer);
    }
    HRESULT DoorReplaceAnnotation(ANNOTATION_ID oldId, ANNOTATION_ID newId, ANNOTATION_ID parentId,
                                  bool propagateConnections, const POINTER_ID& pointer) override
    {
        return ReplaceAnnotation(oldId, newId, parentId, propagateConnections, pointer);
    }
    HRESULT DoorPutAnnotationOrder(const CAtlArray<ANNOTATION_ID>& order, const CAtlArray<ANNOTATION_ID>& stood,
                                   int below) override
    {
        return PutAnnotationOrder(order, stood, below);
    }
    HRESULT DoorPutAnnotationsErased(const CAtlArray<ANNOTATION_ID>& order,
                                     const CAtlArray<tagErasedAnnotationInfo>& infos) override
    {
        return PutAnnotationsErased(order, infos);
    }
    HRESULT DoorReplaceTableContent(ANNOTATION_ID table, ANNOTATION_ID newContent, int cell, bool flag,
                                    const POINTER_ID& pointer) override
    {
        return ReplaceTableContent(table, newContent, cell, flag, pointer);
    }
    HRESULT DoorSetProtectedRepeatingPattern(CComPtr<IAnnotation4Base> pattern) override
    {
        return SetProtectedRepeatingPattern(pattern);
    }
    HRESULT DoorSetPageName(const CAtlString& name) override { return SetPageName(name); }
    HRESULT DoorSetScreenCurtain(CRect rect, ULONG type, bool endOfDrag) override
    {
        return SetScreenCurtain(rect, type, endOfDrag);
    }
    HRESULT DoorSetBackgroundColor(ULONG colour) override { return SetBackgroundColor(colour); }
    HRESULT DoorSetBackgroundBrush(const SDBrushConfigure& brush) override { return SetBackgroundBrush(brush); }
    HRESULT DoorSetPageScript(CAtlString script) override { return SetPageScript(script); }
    HRESULT DoorDoGroup(CAtlArray<ANNOTATION_ID>& ids, CAtlArray<ANNOTATION_ID>& notGrouped, const POINTER_ID& pointer,
                        ANNOTATION_ID& group) override
    {
        return DoGroup(ids, notGrouped, pointer, group);
    }
    HRESULT DoorUngroupForegroundAnnotation(ANNOTATION_ID group, CAtlArray<ANNOTATION_ID>& members,
                                            const POINTER_ID& pointer) override
    {
        return UngroupForegroundAnnotation(group, members, pointer);
    }
    HRESULT DoorSetPageHeight(int height) override { return SetPageHeight(height); }
    HRESULT DoorSetProtectedNonRepeatingPattern(CComPtr<IAnnotation4Base> pattern) override
    {
        return SetProtectedNonRepeatingPattern(pattern);
    }
    HRESULT DoorReplaceInTable(IAnnotation4Table* table, ANNOTATION_ID oldContent, ANNOTATION_ID newContent,
                               const POINTER_ID& pointer) override
    {
        return ReplaceInTable(table, oldContent, newContent, pointer);
    }
    HRESULT DoorDropOnTable(IAnnotation4Table* table, PointF point, CAnnotationArray& objects, CAtlArray<int>* cells,
                            const POINTER_ID& pointer, IAnnotation4Table* from, int fromCell) override
    {
        return DropOnTable(table, point, objects, cells, pointer, from, fromCell);
    }

private:
    void ResizePuzzle(ANNOTATION_ID id, const std::function<RectF(IAnnotationMatching*)>& resize);
    HRESULT ReplaceTextInCollection(IAnnotation4Base* old, ANNOTATION_ID text, const CTextPropertiesPtr& properties,
                                    ANNOTATION_ID* newContainer, ANNOTATION_ID* newText);
    HRESULT ReplaceTextInQuestionPart(IAnnotation4Base* part, ANNOTATION_ID partId,
                                      const CTextPropertiesPtr& properties, ANNOTATION_ID* newContainer,
                                      ANNOTATION_ID* newText);
    // Brings the format in line with the choices; the force bits.
    int FitFormatToChoices(CQuestionAttributes& attributes, unsigned count, bool& settled);
    void RewriteCorrectAnswer(CQuestionAttributes& attributes, const std::vector<int>& numbers,
                              IAnnotation4Base* question);

private:
    // Spreads the objects along one axis of the reference.
    HRESULT Distribute(RectF reference, CAtlArray<ANNOTATION_ID>& ids, bool horizontal);
    void InsertQuestionBody(IAnnotation4Base* question, TiXmlElement* annotation);
    // The part's id on the page; -1 when the page refused it.
    ANNOTATION_ID PutQuestionPartOnPage(IAnnotation4Base* part);
    // The parts of a new question, placed, appended to `parts`.
    void MakeAnswerBox(bool numeric, float top, float height, bool rightToLeft, CAnnotationArray& parts);
    void MakeChoices(const std::vector<TiXmlElement*>& choices, const SQuestionObjectSpec& outline,
                     const CFontInfo& font, bool junior, float questionBottom, bool rightToLeft,
                     CAnnotationArray& parts);

private:
    // The pattern of the layout changes, around the table's own call.
    void ChangeTableLayout(IAnnotation4Table* table, const POINTER_ID& pointer,
                           const std::function<void(IAnnotation4Table*)>& change);
    // What the table's cells hold, and their members, become the objects
    // the page knows by their ids and GUIDs: selecting, deleting, moving
    // and undoing in the cells reach those objects.
    void ListCellContents(IAnnotation4Table* table);
    void FireWholePageRefresh();
    void FireRefresh(const tagRECT& rect);
    // The foreground list with an event 20 for the change since before,
    // of which `below` objects stood below the tool boundary.
    void AnnounceShuffle(const CAtlArray<ANNOTATION_ID>& before, int below, const CAtlArray<ANNOTATION_ID>& given,
                         const POINTER_ID& pointer);
    // Event 20, the tool boundary of the order before (`below`) and of the
    // page's order now told to those who ask while it is heard.
    void FireShuffled(const CAtlArray<ANNOTATION_ID>& before, int below, const CAtlArray<ANNOTATION_ID>& after,
                      const CAtlArray<ANNOTATION_ID>& removed, const CAtlArray<ANNOTATION_ID>& added,
                      const CAtlArray<ANNOTATION_ID>& given, const POINTER_ID& pointer);
    void ToggleDisplay(CAtlArray<ANNOTATION_ID>& ids, void (IAnnotation4Base::*toggle)());
    // The document's response metadata of this page, dropped before a
    // change of its objects and recorded again afterwards.
    void DeletePageRdf();
    void AddPageRdf();
    // Takes the connections of a removed object off the page, or passes an
    // empty data set on when a removed connection fed a graph.
    void RemoveConnectionsOf(IAnnotation4Base* object, const POINTER_ID& pointer);
    // The object comes on at the index in the place of those leaving, as one
    // change (AddToForegroundInPlaceOf); `redraw` false leaves its area
    // to the caller to repaint.
    HRESULT PutInForeground(const CAtlArray<ANNOTATION_ID>& leaving, ANNOTATION_ID id, unsigned int index,
                            const CStringProp* property, const POINTER_ID& pointer, bool redraw = true);
    // What an object's kind asks once it stands on the page, or has left it.
    void CameOnForeground(IAnnotation4Base* object);
    void LeftForeground(IAnnotation4Base* object);
    // An object that left (its connections gone before it) is announced
    // with the place that puts it back; `redraw` false leaves its area to
    // the caller to repaint.
    void AnnounceLeft(ANNOTATION_ID id, unsigned int place, const POINTER_ID& pointer, bool redraw = true);
    // RemoveFromForeground, the area left repainted or not.
    void TakeOffForeground(ANNOTATION_ID id, const POINTER_ID& pointer, bool redraw);
    HRESULT ReplaceInGraph(IAnnotation4Base* graph, IAnnotation4Base* oldObject, ANNOTATION_ID oldId,
                           ANNOTATION_ID newId, ANNOTATION_ID parentId, const POINTER_ID& pointer);
    // Whether the page takes the replacement, asked before anything changes.
    HRESULT CheckReplacement(IAnnotation4Base* oldObject, ANNOTATION_ID oldId, IAnnotation4Base* newObject,
                             ANNOTATION_ID newId, ANNOTATION_ID parentId, bool textCase);
    HRESULT ReplaceInForeground(IAnnotation4Base* oldObject, ANNOTATION_ID oldId, IAnnotation4Base* newObject,
                                ANNOTATION_ID newId, bool textCase, const POINTER_ID& pointer);
    HRESULT ReplaceInHolder(IAnnotation4Base* oldObject, ANNOTATION_ID oldId, IAnnotation4Base* newObject,
                            ANNOTATION_ID newId, ANNOTATION_ID parentId, const POINTER_ID& pointer);
    void FireChildEvents(IAnnotation4Base* object, int kind, unsigned long index, const POINTER_ID& pointer);

    IFoliosetDocument* m_pDocument;
    boost::shared_ptr<CNotePageModel> m_pModel;
    boost::shared_ptr<CNotePageSelection> m_pAllUsersSelection;
    boost::shared_ptr<CNotePageSelection> PointerSelection(POINTER_ID pointer);
    void AssertGuiThread() const;

    boost::shared_ptr<CNotePageSelection> NewSelection(POINTER_ID pointer, bool inert, bool removeAsSet);
    void AddToViews(ANNOTATION_ID id, POINTER_ID pointer);
    void RemoveFromBin(std::map<int32_t, boost::shared_ptr<CNotePageSelection>, UnsignedOrder>& bins, int32_t key,
                       ANNOTATION_ID id, SELECTION_ID set);
    void AnnounceSelectionChange();

    // Which pointer manipulates which set and which object, one to one.
    std::map<SELECTION_ID, POINTER_ID> m_SetManipulator;
    std::map<POINTER_ID, SELECTION_ID> m_ManipulatedSet;
    boost::recursive_mutex m_SelectionLock;
    std::map<int32_t, boost::shared_ptr<CNotePageSelection>, UnsignedOrder> m_PointerSelections;
    std::map<POINTER_ID, CComPtr<IAnnotation4Base>> m_ManipulatedObject;
    boost::shared_ptr<CSelectionSets> m_pSelectionSets;
    std::map<int32_t, boost::shared_ptr<CNotePageSelection>, UnsignedOrder> m_InputSelections;
    bool m_bDirty;
    // The page's order as the eraser's clean-up under way found it, while
    // the clean-up announces its change.
    const CAtlArray<ANNOTATION_ID>* m_pOrderBeforeErase = nullptr;
    // How many objects stood below the tool boundary before and after the
    // new order being announced, while it is.
    const std::pair<int, int>* m_pShuffleBoundaries = nullptr;
    // The objects the erase operations handed an area since the last
    // clean-up, each with whether one of them reported a change; and those
    // that reported one and were off the page when it ran.
    std::map<ANNOTATION_ID, bool> m_Erasing;
    // Hands the area to the unlocked objects it may reach and notes them for
    // the clean-up; `erase` answers whether the object reported a change.
    void HandToReachable(const CEraseReachIndex::CArea& area, const std::function<bool(IAnnotation4Base*)>& erase);
    // The foreground objects the clean-up visits, in the page's order (the
    // foreground as it stands): each object noted, or the object on the page
    // that holds it now.
    std::vector<ANNOTATION_ID> TakeObjectsToCleanUp(const CAtlArray<ANNOTATION_ID>& order);

    // A group still open for more writing of one pointer and input.
    struct AutoGroup {
        DWORD lastUse;
        int32_t pointerByte;
        INPUT_ID input;
        CComPtr<IAnnotation4List> group;
    };
    // The group the stroke may join, or the table's end.
    std::map<int32_t, AutoGroup>::iterator FindGroupToJoin(IAnnotation4Base* stroke, POINTER_ID pointer,
                                                           INPUT_ID input);
    // Both answer the page's refusal of the stroke.
    HRESULT JoinGroup(AutoGroup& record, ANNOTATION_ID stroke, IAnnotation4Base* object, POINTER_ID pointer);
    HRESULT StartGroup(ANNOTATION_ID stroke, IAnnotation4Base* object, POINTER_ID pointer, INPUT_ID input);
    std::map<int32_t, AutoGroup> m_AutoGroups;
};

// Whether putting the property (or any of the values) on the object has to
// replace it by a changed clone.
bool PropertyChangeRequiresCloning(IAnnotation4Base* object, unsigned int property);
bool PropertyChangeRequiresCloning(IAnnotation4Base* object, CAtlArray<CAnnProp*>& values);

// Inserts the source's first count children (the same objects) into the
// target at positions 0 to count - 1; true.
bool CreatePartialCollection(IAnnotation4List* target, IAnnotation4List* source, unsigned count);

// The object's id (property 7); -1 for a null object or none.
ANNOTATION_ID GetAnnotationIDForAnn(IAnnotation4Base* object);
// The object's id, then those of its cells' or children's objects, parents
// first, recursively.
void RecursiveAddAllIds(IAnnotation4Base* object, CAtlArray<ANNOTATION_ID>& out);
// The same for every id of the list that the master list holds.
void RecursiveAddAllIds(CNotePageModel* model, const CAtlArray<ANNOTATION_ID>& ids, CAtlArray<ANNOTATION_ID>& out);
// Appends, in the order of the expanded before list, every id missing from
// the expanded after list.
void ListRemovedIDs(CNotePageModel* model, const CAtlArray<ANNOTATION_ID>& before,
                    const CAtlArray<ANNOTATION_ID>& after, CAtlArray<ANNOTATION_ID>& removed);
// Both directions at once, each list expanded once: the ids that left
// (before's missing from after) and those that came (after's missing from
// before).
void ListRemovedAndAddedIDs(CNotePageModel* model, const CAtlArray<ANNOTATION_ID>& before,
                            const CAtlArray<ANNOTATION_ID>& after, CAtlArray<ANNOTATION_ID>& removed,
                            CAtlArray<ANNOTATION_ID>& added);
