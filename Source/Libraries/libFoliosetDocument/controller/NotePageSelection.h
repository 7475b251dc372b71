// One set of selected objects on one page, kept in the page's stacking
// order. Membership changes only through the page's controller, which calls
// back AddOwnSelection and RemoveOwnSelection on every selection concerned.
#pragma once

#include <list>
#include <mutex>
#include <vector>

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/recursive_mutex.hpp>

#include "DocumentTypes.h"
#include "AnnProp.h"
#include "ContextMenuTableShow.h"
#include "INotePageSelection.h"
#include "ToolTypes.h"

class CNotePageController;
class ITempFileManager;

class IAnnotation4Parent;
class CNotePageModel;
class IFoliosetDocument;

class CNotePageSelection : public INotePageSelection, public boost::enable_shared_from_this<CNotePageSelection>
{
public:
    // An inert selection ignores every request to add objects.
    CNotePageSelection(IFoliosetDocument* document, CNotePageController* controller,
                       const boost::shared_ptr<CNotePageModel>& model, POINTER_ID pointer, bool inert = false,
                       bool removeAsSet = false);
    ~CNotePageSelection() override;

    // --- Membership, forwarded to the controller ---------------------------
    HRESULT AddSelection(IAnnotation4Base* object, SELECTION_ID set) override;
    void AddSelection(ANNOTATION_ID id, SELECTION_ID set);
    HRESULT RemoveSelection(ANNOTATION_ID id, SELECTION_ID set) override;
    void AddSelection(const CAtlArray<ANNOTATION_ID>& ids, SELECTION_ID set, bool flag) override;
    // Works on inert selections too.
    void RemoveSelection(IAnnotation4Base* object);
    bool UnselectAll(bool unused = true) override;
    // Every unlocked top-level object of the page; true when the selection
    // changed.
    bool SelectAll() override;
    // Every locked object of the page.
    bool SelectAllLocked();
    // Nothing selected: commands then address the page background.
    void SelectBackground() override;
    // The selection tool is current and neither objects nor cells are
    // selected: commands address the page background.
    bool IsBackgroundSelected();
    SELECTION_ID MarqueeSelectBegin() override;
    void MarqueeSelectEnd(SELECTION_ID set) override;
    bool AreAnnotationsAlreadySelected(const CAtlArray<ANNOTATION_ID>& ids);

    // --- The controller's call-backs -----------------------------------------
    void AddOwnSelection(ANNOTATION_ID id, SELECTION_ID set);
    void RemoveOwnSelection(ANNOTATION_ID id, SELECTION_ID set);

    // --- Indexed access (belonging items only) --------------------------------
    void GetSelection(CAtlArray<ANNOTATION_ID>& ids) override;
    unsigned GetCount() override;
    ANNOTATION_ID GetIDAt(unsigned index) override;
    CComPtr<IAnnotation4Base> GetAt(unsigned index) override;
    bool IsSelected(ANNOTATION_ID id) override;
    POINTER_ID GetSelectedItemSelectorPointerID(unsigned index);
    POINTER_ID GetPointerID() const { return m_pointerId; }
    const POINTER_ID& GetSelectionPointerID() const { return m_pointerId; }

    // --- What the selected objects allow ---------------------------------------
    // -1 when the selected objects already hold the top (bottom) places.
    int IndexOfFirstSelectionNotTopMost();
    int IndexOfFirstSelectionNotBottomMost();
    bool CanMoveForward() override { return GetCount() != 0 && IndexOfFirstSelectionNotTopMost() != -1; }
    bool CanMoveToFront() override { return CanMoveForward(); }
    bool CanMoveBackward() override { return GetCount() != 0 && IndexOfFirstSelectionNotBottomMost() != -1; }
    bool CanMoveToBack() override { return CanMoveBackward(); }
    bool HasGroupedItems();
    bool CanUngroup() override { return HasGroupedItems(); }
    bool HasVideoAnnotations() { return AnyOfType(ANNOTATION_VIDEO); }
    bool HasFlashAnnotationsOrPanel() { return AnyOfType(ANNOTATION_FLASH); }
    bool IsOnlyVideoAnns() { return AllOfType(ANNOTATION_VIDEO); }
    bool IsOnlyFlashAnns() { return AllOfType(ANNOTATION_FLASH); }
    bool Has3DAnnotation() override { return AnyOfType(ANNOTATION_TYPE(39)); }
    bool IsOnly3DAnns() { return AllOfType(ANNOTATION_TYPE(39)); }
    bool IsNo3DAnn();
    bool IsOnlyAnimatable3DAnn();
    bool HasFlashOrVideoAnnotations() override;
    // Only objects whose properties cannot be edited: media, animated
    // pictures, download placeholders, learning objects.
    bool IsOnlyNoPropertyAnns() override;
    bool HasMathToolAnnotation() override;
    bool IsVertexDisplayAllowed();
    bool IsShapeDivisionAllowed();
    bool CanDisguiseSelection();
    bool IsDisguisedSelection();
    bool HasThemeTextAnnotation();
    // Whole connections and at least two groupable unlocked objects.
    bool CanGroup() override;
    // The selected objects' common cloner flag.
    bool IsClonerSelection() override;
    bool HasUnsupportedQuestionPartAnns();
    bool CanDeleteQuestionParts() override { return !HasUnsupportedQuestionPartAnns(); }
    bool CanDuplicateQuestionParts() override;
    bool HasQuestionPartAnns();
    bool HasTableAnnotation() { return AnyOfType(ANNOTATION_TABLE); }
    // Download placeholders ask the user first; everything else may go.
    bool ConfirmDeleteIfNecessary(ANNOTATION_ID id);
    bool HandleDeleteFromGraph(const ANNOTATION_ID&) { return false; }
    // Enters the parent's children in the page's master list with new ids.
    void AddChildrenToMasterList(IAnnotation4Parent* parent);
    bool HasLinkAndObjectLaunchAnns() { return AnyLaunchedByObject(PROPID_LINK, PROPID_LINKLAUNCH); }
    bool HasSoundAndObjectLaunchAnns() { return AnyLaunchedByObject(PROPID_SOUND, PROPID_SOUNDLAUNCH); }
    bool IsAnimatedGif(unsigned index);
    bool IsPolygonShapeSelected(int index) override;
    bool IsLockedSelection(int mask, bool exact) override;
    void GetSelectedAnnotationTypes(CAtlArray<ANNOTATION_TYPE>& types) override;
    // Empties the list, then the selected objects that hold text: texts,
    // questions, choices, groups with text, and tables whatever they hold.
    void GetSelectedTextAnnotations(CAtlArray<ANNOTATION_ID>& ids) override;
    bool HasTextAnnotations();
    bool HasRasterImageAnnotations();
    bool HasDownloadAnns() override;
    bool HasLearningObjectAnns() override;
    CComPtr<IAnnotation4Base> GetFirstSelectedTextAnnotations();
    bool IsSafeToCopy() { return true; }
    void MarkAsFirstSet(bool first) { m_firstSet = first; }
    bool IsFirstSetInSelectionSets() const { return m_firstSet; }

    // --- Notifications and zoom ---------------------------------------------------
    void SetSelectionNotificationsEnabled(bool enabled) override { m_notificationsEnabled = enabled; }
    bool ShouldSendSelectionNotifications() const override { return m_notificationsEnabled; }
    void SendSelectionNotification() override;
    void SetCurrentZoom(float zoom) override;
    float GetCurrentZoom() override;
    // Asks the views to repaint one object at the selection's zoom.
    void InvalidateAnnotation(ANNOTATION_ID id);

    // --- Table cells ----------------------------------------------------------------
    bool IsTableSelection() const override { return m_table != nullptr; }
    // Copies the selected cells when asked; the table, null for none.
    CComPtr<IAnnotation4Table> GetTableSelection(CAtlArray<int>* cells) override;
    void GetTableSelection(CComPtr<IAnnotation4Table>& table, CAtlArray<int>& cells) override;
    // Unselects the objects and selects the table's cells; the same cells in
    // the same order change nothing.
    void SetTableSelection(const CComPtr<IAnnotation4Table>& table, const CAtlArray<int>& cells) override;
    // One cell; a negative cell selects the table without cells.
    void SetTableSelection(IAnnotation4Table* table, int cell) override;
    // Takes the selected cells again from the table.
    void ResetTableSection() override;
    void DeselectTable();
    // A selected table becomes the table-cell selection; each further one
    // toggles it.
    void EnsureTableSelection();

    // The cell commands: each acts on the selected cells of the table and
    // does nothing without a table-cell selection; the controller announces
    // the change.
    void MergeTableCells() override;
    void SplitTableCell(int first, int second) override;
    void InsertTableRow() override;
    void InsertTableColumn() override;
    void DeleteTableRow() override;
    void DeleteTableColumn() override;
    void RemoveTableCells() override;
    void MakeAllCellsSameSize() override;
    void MakeAllCellsSameHeight() override;
    void MakeAllCellsSameWidth() override;
    void SetTableCellColor(unsigned long colour) override;
    // Shading opens its own undo command; show true removes the shade.
    void SetTableShow(bool show);
    void SetTableSelCellsShow(bool show) override;
    void QueryTableShowState(tagCONTEXT_MENU_TABLESHOW_SETTINGS& setting);
    bool QueryTableSelCellsShowState(tagCONTEXT_MENU_TABLESHOW_SETTINGS& setting) const;
    bool QueryTableAdjustableState(bool& heightsDiffer, bool& widthsDiffer) const;
    bool QuerySelectedCellsFlashContentState(bool& playing, bool& paused, bool& looping) const;
    // Some but not all of the table's cells are selected.
    bool IsTableSelectionCopyable();

    // --- Commands on the selected objects (SelectionCommands.cpp) -------------------
    // Copies 30 units right of and below the originals, then selects the copies.
    // The copies come on as one change, or none of them; the page's refusal.
    HRESULT DoClone(const boost::shared_ptr<ITempFileManager>& files);
    HRESULT DoDelete() override;
    HRESULT DoGroup();
    HRESULT DoUngroup();
    // The first selected object becomes a question choice and the choice,
    // under its new id, is what stays selected.
    HRESULT DoConvertToQuestionChoice();
    HRESULT DoMoveToFront();
    HRESULT DoMoveToBack();
    HRESULT DoMoveForward();
    HRESULT DoMoveBackward();
    HRESULT DoVerticalAlignLeft();
    HRESULT DoVerticalAlignRight();
    HRESULT DoVerticalAlignCenter();
    HRESULT DoHorizontalAlignTop();
    HRESULT DoHorizontalAlignCenter();
    HRESULT DoHorizontalAlignBottom();
    HRESULT DoHorizontalDistribution();
    HRESULT DoVerticalDistribution();
    // A pointer of -1 stands for the selection's own.
    HRESULT DoPutSelectedItemsProperty(const CAnnProp& value, const POINTER_ID& pointer);
    HRESULT DoPutSelectedItemsProperties(CAtlArray<CAnnProp*>& values, const POINTER_ID& pointer);
    // One value per text-bearing object; E_INVALIDARG when the counts differ.
    HRESULT DoPutSelectedItemsTextProperties(CAtlArray<CAnnProp*>& values, const POINTER_ID& pointer);
    HRESULT DoPutSelectedItemsLinkProperties(const CAtlString& link, int launch, const POINTER_ID& pointer);
    // 0, 1 (S_FALSE) when the objects differ and value is marked mixed, or
    // an error (see the source).
    HRESULT GetSelectedItemsProperty(CAnnProp* value) override;
    // 0 when read; 1 when the object is missing or did not give it.
    HRESULT GetAnnotationProperty(ANNOTATION_ID id, CAnnProp* value);
    void DoAnnotationDisguise(bool disguise);
    void DoAnnotationChangeDisguise(bool a, bool b);
    HRESULT DoTinyMoveWithArrowKeys(int dx, int dy);
    void IssueFlashCommand(eFlashCmd command) override;
    void DoResetAnimation();
    void DoPlayPauseAnimation();
    void DoAnn3DResetRotation();
    void DoAnn3DRotateAroundVertical() {}
    void DoAnn3DRotateAroundHorizontal() {}
    bool DoAnn3DSceneExplorationBegin() { return true; }
    // Developer actions on a single browser object; only while the
    // extension developer mode is on.
    bool CanDoDeveloperAction(const CAtlString& name) override;
    void DoDeveloperAction(const CAtlString& name);
    // Opens an address in the desktop's web browser (the desktop launcher
    // unless replaced; null restores it).
    typedef void (*BrowserOpener)(const CAtlString& address);
    static void SetBrowserOpener(BrowserOpener opener);

    // --- Connections ------------------------------------------------------------------
    bool CanConnect() override;
    bool CanDisconnect() override;
    bool HasConnectionEndPoint();
    bool HasConnection();
    // Joins the two selected objects; a 2D graph among them is replaced by a
    // copy first.
    void DoConnect();
    // Replaces the selected object by a copy without its connections.
    void DoDisconnect();
    // Selects, into the set, a connection whose two ends are selected.
    void AddOrRemoveConnections(SELECTION_ID set, bool removing);
    // Every selected connected object has all its other ends selected.
    bool WholeConnectionsInSelection();
    // Before a deletion: takes the selected 2D graphs off the page and lists
    // them, then the 2D graphs joined to the selection.
    void HandleConnectedAnnotations(CAtlArray<ANNOTATION_ID>& ids);
    // After a graph table changed: rebuilds the 2D graphs joined to it.
    void CloneConnected(CComPtr<IAnnotation4Base> object);
    void DisconnectGraphFrom(CComPtr<IAnnotation4Base>& graph, CComPtr<IAnnotation4Base>& other);
    long DisconnectGraphFrom(unsigned long graph, const std::list<unsigned long>& others);

    // --- Recognition (Recognition.cpp) -------------------------------------------------
    // Whether the selection is all ink that handwriting recognition may read;
    // true for an empty selection.
    bool CanRecognize() override;
    // Some selected object may be a drawn table's outline.
    bool CanRecognizeTable() override;
    bool CanRecognizeMathInk() override;
    // Exactly one unconnected 2D graph, or one joined to no graph table.
    bool CanGenerateTable() override;
    bool CanGenerateGraph() override { return false; }
    // Math operations are present without effect.
    HRESULT RecognizeMathInk(bool) override { return S_OK; }
    bool CanDoMathAction(int) override { return false; }
    void PerformMathAction(int) override {}
    // Reflection has no effect either.
    void DoReflectShape(Axis) override {}

    // --- Drawn tables and graph tables (TableRecognition.cpp) ---------------------
    bool DoPlaceRecognizedTable(CComPtr<IAnnotation4Base>& table,
                                boost::shared_ptr<ITableRecognizer>& recognizer) override;
    // Some selected ink lies in a cell of the selection's graph table.
    bool CanRecognizeContent2GraphTable() override;
    // Numbers written in the graph table's cells become text.
    HRESULT DoGraphTableContentRecognition() override;
    // The graph table of the one selected 2D graph, and the reverse.
    void DoGenerateTable() override;
    void GenerateTable();
    void DoGenerateGraph() override;

private:
    struct ListItem {
        ANNOTATION_ID id;
        POINTER_ID pointer;
    };
    struct SelectedAnnotationList {
        float zoom = 1.0f;
        std::vector<ListItem> items;
        boost::recursive_mutex lock;
    };
    typedef std::lock_guard<boost::recursive_mutex> Guard;

    // The controller drops a per-pointer set that runs empty, which may be
    // this one in the middle of its own call: hold it until the call ends.
    boost::shared_ptr<CNotePageSelection> KeepAlive();
    bool Belongs(const ListItem& item) const;
    bool AnyOfType(ANNOTATION_TYPE type);
    bool AllOfType(ANNOTATION_TYPE type);
    bool AnyLaunchedByObject(PROPERTYID text, PROPERTYID launch);
    template <class Test>
    bool AnySelected(Test test);
    template <class Test>
    bool AllSelected(Test test);
    // The first and second belonging objects, looked up in the foreground.
    CComPtr<IAnnotation4Base> ForegroundObjectAt(unsigned index);
    // Repaints a connected object's connections and other ends.
    void InvalidateConnectionsOf(IAnnotation4Base* object);
    // Selects the page's foreground objects whose lock flags pass the test.
    bool SelectMatching(bool locked);
    // Position in the item vector of the index-th belonging item, or -1.
    int ItemPosition(unsigned index);
    // The belonging ids, copied under the list lock.
    void CopySelectedIds(CAtlArray<ANNOTATION_ID>& ids);
    POINTER_ID PointerOr(const POINTER_ID& pointer) const { return pointer == -1 ? m_pointerId : pointer; }
    // Puts the values on each object; replacements are selected in place
    // of the objects they replaced. True when any object was replaced.
    bool PutPropertiesOnEach(const CAtlArray<ANNOTATION_ID>& ids, CAtlArray<CAnnProp*>& values, POINTER_ID pointer);
    // The page's answer for a property of its background; S_FALSE for any
    // other property.
    HRESULT PutBackgroundProperty(const CAnnProp& value);
    void AddTableIdOnce(CAtlArray<ANNOTATION_ID>& ids);
    // Replaces the table object of the cell selection by a copy of itself.
    void ReplaceTableByCopy();
    void ShadeTable(bool show, bool selectedOnly);

    boost::shared_ptr<SelectedAnnotationList> m_list;
    CNotePageController* m_pController;
    boost::shared_ptr<CNotePageModel> m_pageModel;
    IFoliosetDocument* m_pDocument;
    POINTER_ID m_pointerId;
    CComPtr<IAnnotation4Table> m_table;
    CAtlArray<int> m_selectedCells;
    bool m_notificationsEnabled = true;
    bool m_inert;
    bool m_firstSet = false;
    bool m_removeAsSet;
};

template <class Test>
bool CNotePageSelection::AnySelected(Test test)
{
    for (unsigned i = 0, count = GetCount(); i < count; ++i) {
        CComPtr<IAnnotation4Base> object = GetAt(i);
        if (object != nullptr && test(object.p))
            return true;
    }
    return false;
}

template <class Test>
bool CNotePageSelection::AllSelected(Test test)
{
    for (unsigned i = 0, count = GetCount(); i < count; ++i) {
        CComPtr<IAnnotation4Base> object = GetAt(i);
        if (object != nullptr && !test(object.p))
            return false;
    }
    return true;
}
