// The table layer: lets a pointer work inside table objects without
// selecting the table as a whole. Presses on cells select blocks of cells,
// presses on separator lines drag them within their limits, a second tap on
// a single selected cell opens its link or sound, keys move the cell
// selection. It also runs the table commands and the table context menu
// (TableLayerCommands.cpp) and the drags of cells and the drops of objects
// and files into cells (TableLayerDragDrop.cpp).
#pragma once

#include <map>
#include <set>

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "ComPtr.h"
#include "DocumentTypes.h"
#include "IAnnotation4Table.h"
#include "PageLayer.h"
#include "TableCellLinkSetting.h"

class CFoliosetNotifier;
class IFoliosetDocument;
class INotePageController;
class INotePageModel;
class INotePageSelection;
class IToolManager;
struct stTABLE_CONTEXTMENUSETTING;

class CTableLayer : public CPageLayer
{
public:
    typedef WhiteboardPage::Contact Contact;
    typedef WhiteboardPageLayers::DraggingInfo DraggingInfo;

    CTableLayer(boost::shared_ptr<IToolManager> const& tools, IWhiteboardPageLayerHost* host,
                boost::shared_ptr<CPageLayer> const& next);
    ~CTableLayer() override;

    // --- Drags of cells (TableLayerDragDrop.cpp) ---------------------------------
    bool WantDragStart(tagPOINT point, POINTER_ID pointer) override;
    HRESULT OnLButtonDragStart(POINTER_ID pointer, const Context& context, unsigned flags, tagPOINT point) override;

    // --- Cells, separators, links (TableLayer.cpp) --------------------------------
    void RefreshBackingStore(const Context& context, const tagRECT& rect) override;
    // These three end here: the contacts reach this layer through the
    // single-contact handlers only.
    HRESULT OnLButtonDown(POINTER_ID pointer, const Context& context, unsigned flags, PointF point,
                          CURSORACTION& action) override;
    HRESULT OnMouseMove(POINTER_ID pointer, const Context& context, unsigned flags, PointF point) override;
    HRESULT OnLButtonUp(POINTER_ID pointer, const Context& context, unsigned flags, PointF point) override;
    // Notes which pointers the list lifts before it passes the list on.
    HRESULT OnMultiPointContact(const Context& context, WhiteboardPage::ContactList& contacts) override;
    HRESULT OnSingleContactDown(const Context& context, Contact const& contact) override;
    HRESULT OnSingleContactMove(const Context& context, Contact const& contact) override;
    HRESULT OnSingleContactUp(const Context& context, Contact const& contact) override;
    // Forgets an armed cell link; the notice goes no further.
    void OnCurrentToolChanged(TOOL tool, POINTER_ID pointer) override;
    HRESULT SetCursor(POINTER_ID pointer, const boost::shared_ptr<IPlatformServices>& services,
                      tagPOINT point) override;
    HRESULT OnKeyUp(unsigned key, unsigned flags) override;
    bool WantGesture(Contact contact, POINTER_ID pointer) override;

    // --- Commands and the context menu (TableLayerCommands.cpp) -----------------
    HRESULT OnRButtonDown(POINTER_ID pointer, unsigned flags, PointF point) override;
    // Always 0.
    HRESULT OnTableAction(CMD_TABLE command) override;

    // --- Drops into cells (TableLayerDragDrop.cpp) ------------------------------
    void OnDragEnter(FSK_DRAG_TYPE type, const boost::shared_ptr<SDImage>& image, bool flag, tagPOINT point,
                     bool flag2) override;
    HRESULT HandleDropOnContainer(FSK_DRAG_TYPE type, tagPOINT point, COrvelFilePathArray const& files, bool flag,
                                  POINTER_ID pointer) override;
    bool IsDropOnContainer(FSK_DRAG_TYPE type, tagPOINT point) override;
    void OnDragLeave(bool flag) override;
    bool OnDragOver(FSK_DRAG_TYPE type, bool flag, tagPOINT point) override;
    HRESULT OnAnnotationsDragOver(Contact const& contact, DraggingInfo const& info) override;
    HRESULT OnAnnotationsDragDropped(Contact const& contact, DraggingInfo const& info,
                                     DRAGANDDROPACTION& action) override;

    // --- Own operations ------------------------------------------------------------
    // The rectangle spanned by the start and the current point.
    RectF GetTableSelectionRect() const;
    // The point of the separator's limit segment nearest to the point.
    PointF ConstrainToLimits(PointF point) const;
    // Extends the cell selection to the point; false when the table cannot
    // tell its cells there.
    bool SelectInTable(PointF point);
    void ClearDragMapsForPointer(POINTER_ID pointer);
    // The first tap on a single selected cell arms its link, the next opens it.
    void HandleCellLinkAtPoint(CComPtr<IAnnotation4Table>& table);
    void SetDropDestination(IAnnotation4Base* object);
    // Whether a drop at the point would land in a table cell; keeps the
    // destination and its feedback current.
    bool SetDropDestinationForPoint(tagPOINT point, FSK_DRAG_TYPE type);
    void AddMathControllerIfRequired(IAnnotation4Base* object);

    // What the layer holds, for its page and its tests.
    const CTableCellLinkSetting& GetCellLinkSetting() const { return m_CellLinkSetting; }
    IAnnotation4Table* GetSeparatorTable() const { return m_pSeparatorTable; }
    IAnnotation4Table* GetSelectingTable() const { return m_pSelectingTable; }
    // The pointer's drag of cells: its source table (null when it drags
    // none), whether more than one cell travels, and the cells it took.
    IAnnotation4Table* GetDragSourceTable(POINTER_ID pointer) const;
    bool IsMultiCellDrag(POINTER_ID pointer) const;
    const CAtlArray<int>& GetDraggedCells(POINTER_ID pointer) const;
    IAnnotation4Base* GetDropDestination() const { return m_pDropDestination; }
    bool IsCellDragPending() const { return m_bCellDragPending; }
    bool HasPressedTable(POINTER_ID pointer) const;
    bool IsCellDragArmed(POINTER_ID pointer) const;
    static bool IsDragInPage() { return m_bIsDragInPage; }

private:
    // --- Services of the host ------------------------------------------------------
    IFoliosetDocument* Document() const;
    boost::shared_ptr<INotePageModel> Model() const;
    boost::shared_ptr<INotePageController> Controller() const;
    boost::shared_ptr<INotePageSelection> AllUsers() const;
    CFoliosetNotifier* Notifier() const;
    PAGE_ID PageId() const;
    float RawZoom() const;
    // The page object at the point and the part hit; null when none.
    CComPtr<IAnnotation4Base> HitTest(PointF point, unsigned long long flags, unsigned long long& hit,
                                      const CAtlArray<ANNOTATION_ID>* exclude = nullptr) const;
    // Notifier event 0 for the area, and event 96 (null: the whole page).
    void FireRefresh(const CRect& area);
    void FirePageInvalidated(CRect* area);

    // --- Cell links ------------------------------------------------------------------
    // Plays the cell's sound when it names a file inside the working folder.
    void PlayCellSound(ANNOTATION_ID id, const CAtlString& file);

    // --- Drags -------------------------------------------------------------------------
    // One pointer's drag of a table's cells, from its start to its drop:
    // each pointer's drag is its own, whatever other pointers drag or drop.
    struct CellDrag {
        // The table the cells come from, and the cells the drag took.
        CComPtr<IAnnotation4Table> source;
        CAtlArray<int> cells;
        // More than one cell travels, or they were dropped back onto the
        // source table from outside.
        bool multi = false;
        // Its contact is down, or the system drag it was handed to runs:
        // another pointer's press leaves it be.
        bool live = false;
        // The id of what the single cell held when the drag took it. A table
        // laid out again (an undo of a change of its rows) holds it as a new
        // object of that id; an edit or a drop puts another id in the cell.
        ANNOTATION_ID content = -1;
        // Where that content is: still in its cell, taken out by this drag,
        // or put out by another pointer's drop into the cell, which leaves
        // the drag's copy all there is of it.
        enum class Content { InCell, TakenOut, PutOut } where = Content::InCell;
        // Notes what the single cell holds now, as the drag takes it.
        void NoteContent();
        // Whether the single cell holds what the drag took, not being edited,
        // and the drag has not taken it out.
        bool StillHoldsContent() const;
        // Whether the content is out of its cell: taken out by the drag, or
        // put out by a drop and not come back (an undo of that drop).
        bool ContentIsOut() const;
        bool CellHoldsContent() const;
    };
    CellDrag* DragOf(POINTER_ID pointer);
    const CellDrag* DragOf(POINTER_ID pointer) const;
    // The drag out of the table, the pointer's own first; null for none.
    CellDrag* DragFrom(IAnnotation4Table* table, POINTER_ID pointer);
    // Whether another pointer's drag holds one of the table's selected
    // cells: what one pointer moves is not taken up by another.
    bool SelectionDraggedByAnother(IAnnotation4Table* table, POINTER_ID pointer) const;
    // Every drop of this layer into a table's cells, the cells that took it
    // in cells: another pointer's drag whose cell it fills finds its content
    // put out of it.
    HRESULT DropIntoCells(IAnnotation4Table* table, PointF point, CAnnotationArray& dropped, CAtlArray<int>& cells,
                          POINTER_ID pointer, IAnnotation4Table* from = nullptr, int fromCell = -1);
    // Whether the pointer's drop follows its release: a drag handed to the
    // system drag, or gone off the page, brings none.
    bool DropFollows(POINTER_ID pointer) const;
    bool SetDropDestinationForPoint(tagPOINT point, FSK_DRAG_TYPE type, const CAtlArray<ANNOTATION_ID>* dragged,
                                    const CellDrag* drag, bool anyDrag);
    // The rest of a contact up that neither selected cells nor moved a separator.
    void EndCellDrag(Contact const& contact, CellDrag& drag);
    // The one place a dragged cell is emptied: of what the drag took, once,
    // while the cell still holds it. True when the content is out of its
    // cell, now or before; false when the cell keeps what it holds: the page
    // refuses (told), or another content stands there (an edit of it
    // committed meanwhile), which the drag does not move.
    bool EmptyDraggedSourceCell(CellDrag& drag, POINTER_ID pointer);
    // Forgets the dragged cell, its content gone, and the source table's selection.
    void ForgetDraggedSourceCell(CellDrag& drag);
    // Whether the drag's single cell, not copied, holds another content than
    // the drag took, put there otherwise than by a drop, or holds it while it
    // is being edited: its drop moves nothing.
    static bool DropMovesNothing(const CellDrag* drag, bool copying);
    // A single cell's content dropped on the page leaves its cell; the copy
    // that stood for it while dragged comes onto the page in its place.
    void MoveOutOfCell(CellDrag* drag, DraggingInfo const& info, bool copying, POINTER_ID pointer);
    // Puts each content of the table's selected cells back into its own cell
    // when there are several; changes nothing for one or none.
    void ReplaceSelectedContentInTable(IAnnotation4Table* table, POINTER_ID pointer);
    // The cell whose content a drop of the drag's cells into a table moves
    // out of it: the one cell dragged, unless copied, while it holds what
    // the drag took. Null and -1 for none.
    static IAnnotation4Table* CellTheDropMoves(const CellDrag* drag, bool copying, int& cell);
    // Whether the pointer's contact drags cells.
    bool IsCellDragContact(POINTER_ID pointer) const;

    // --- The context menu ---------------------------------------------------------------
    void FillMenuSettings(IAnnotation4Table* table, const CAtlArray<int>& cells, PointF point,
                          stTABLE_CONTEXTMENUSETTING& settings);

    CComPtr<IAnnotation4Table> m_pSeparatorTable;
    CComPtr<IAnnotation4Table> m_pSelectingTable;
    CComPtr<IAnnotation4Base> m_pDropDestination;
    std::map<POINTER_ID, CellDrag> m_cellDrags;
    // The pointers lifted by the contact list going through the layers: the
    // drops of their drags come below this layer, after every press of the
    // same list.
    std::set<POINTER_ID> m_liftedNow;
    PointF m_ptStart;
    PointF m_ptCurrent;
    PointF m_ptSeparatorStart;
    PointF m_ptSeparatorEnd;
    PointF m_ptLimitStart;
    PointF m_ptLimitEnd;
    boost::shared_ptr<IToolManager> m_pToolManager;
    CTableCellLinkSetting m_CellLinkSetting;
    CAtlMap<POINTER_ID, bool> m_mapCellDragArmed;
    CAtlMap<POINTER_ID, CComPtr<IAnnotation4Table>> m_mapPressedTable;
    // Where each pointer pressed a selected cell: a cell drag it starts
    // carries the copy from there.
    CAtlMap<POINTER_ID, PointF> m_mapPressPoint;
    bool m_bCellDragPending;

    // An outside drag (files, gallery items, another window's data) is over
    // the page.
    static bool m_bIsDragInPage;
};
