// The model of a table object: the table-wide format, the grid as two sorted
// arrays of segments, the cells those segments bound, and a per-cell cache
// of fill brushes. It answers every lookup on the grid (cells at points and
// in rectangles, neighbours, grid rows and columns), rescales and moves the
// whole grid, grows rows to fit their text, keeps the selection, show flags
// and drop feedback, draws the table and reads and changes its look through
// property values. Everything is in table coordinates; GUI thread only.
//
// The arrays own the segments; cells and segments only point at them. Cell
// indices are positions in the sorted cell array.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "AnnotationTypes.h"
#include "AtlContainers.h"
#include "AtlString.h"
#include "BasicTableProperty.h"
#include "IAnnotation4Table.h"
#include "SDTypes.h"
#include "brushconfig.h"
#include "tablecell.h"
#include "tableseperators.h"

class CAnnProp;
class CAnnotationArray;
class CTableBasicProperties;
class IAppWindowInformation;
class IRedrawAdvise;
class CTableSnapshot;
class IAnnotation4Base;
class IORVELXMLWriter;
class ITempFileManager;
class SDBrush;
class SDGraphicsContext;
class TiXmlElement;

// One edge of a cell while the grid is rebuilt from cell rectangles: the
// coordinate of its line (x of a vertical edge, y of a horizontal one) and
// where it runs along the line.
struct SEPCOORDV {
    float position;
    float from;
    float to;
};
struct SEPCOORDH {
    float position;
    float from;
    float to;
};
// Ascending by coordinate, then start, then end.
struct SEPCOORDVLESS {
    bool operator()(const SEPCOORDV& a, const SEPCOORDV& b) const;
};
struct SEPCOORDHLESS {
    bool operator()(const SEPCOORDH& a, const SEPCOORDH& b) const;
};

class CTableData;

// What a tool does its own way in a table model: the rewrap of a cell's
// text (then without a word on the row's need) and the copy of a cell for
// undo (snapshots then hold no fill cache or brushes, and are restored with
// the same copier). Empty members keep the model's own.
struct TableModelRules {
    std::function<void(CTableData& model, int cell)> rewrapCell;
    std::function<boost::shared_ptr<CTableCell>(const CTableCell& cell)> copyCell;
};

class CTableData
{
public:
    // A rows x columns grid of width / columns by height / rows cells
    // (truncated) with its top-left corner at the origin; no grid at all
    // when rows or columns is 0.
    CTableData(ITempFileManager* manager, int width, int height, int rows, int columns);
    CTableData(const CTableData&) = delete;
    CTableData& operator=(const CTableData&) = delete;
    virtual ~CTableData();

    // --- Lookups ------------------------------------------------------------
    // Distinct y (x) coordinates of the segments less one; -1 without any.
    virtual int GetRawRows();
    virtual int GetRawColumns();
    // False for an index outside the cells.
    virtual bool GetCellBoundingBox(int index, float& x, float& y, float& width, float& height) const;
    // One slot of the grid of distinct coordinates; false outside it.
    virtual bool GetGridBoundingBox(int row, int column, float& x, float& y, float& width, float& height);
    // The content without a reference added; false for an invalid index or
    // an empty cell.
    virtual bool GetCellContent(int index, IAnnotation4Base** content) const;

    unsigned GetCellCount() const { return unsigned(m_cells.GetCount()); }
    // The index must be valid.
    RectF GetCellRect(int index) const;
    boost::shared_ptr<CTableCell> GetCell(int index) const;
    // The first cell whose box, right and bottom edges excluded, holds the
    // point; -1 when none does.
    int FindCell(PointF point) const;
    // False when the one selected cell is the cell at the point.
    bool GetCellFromPoint(PointF point, int& index) const;
    // Appends the cells the rectangle (at least 1 x 1) overlaps; true when
    // selecting exactly them would change the selection.
    bool GetCells(RectF rect, CAtlArray<int>& cells) const;
    // The segment under the point, vertical ones first; empty when none.
    boost::shared_ptr<CSeperator> HitTest(PointF point) const;
    // Append the cells across the shared segment on that side; false when
    // there are none or the index is invalid.
    bool QueryRightNeighbors(int index, CAtlArray<int>& cells) const;
    bool QueryLeftNeighbors(int index, CAtlArray<int>& cells) const;
    bool QueryLowerNeighbors(int index, CAtlArray<int>& cells) const;
    bool QueryUpperNeighbors(int index, CAtlArray<int>& cells) const;
    // Positions of the cell's segments in the sorted arrays.
    bool GetCellLeftTopSeparatorIndex(int cell, int& vertical, int& horizontal) const;
    bool GetCellRightBottomSeparatorIndex(int cell, int& vertical, int& horizontal) const;
    // The first cell spanning (covering) those segment positions; -1 if none.
    int CheckLeftTopPointInCell(int vertical, int horizontal) const;
    // The first cell whose left and top segments sit at those positions.
    int FindCellBySeparatorIndex(int vertical, int horizontal) const;
    // From the smallest to the largest segment coordinates.
    RectF GetBoundingRect() const;

    // --- Whole-grid changes ---------------------------------------------------
    // Rescales the grid onto the rectangle of those edges; nothing for a
    // grid without width or height.
    void SetBoundingRect(float left, float top, float right, float bottom);
    void OffsetAllParts(float dx, float dy);
    // Moves the segment and every segment after it in its array.
    void ShiftRight(const boost::shared_ptr<CVerticalSeperator>& separator, float dx);
    void ShiftDown(const boost::shared_ptr<CHorizontalSeperator>& separator, float dy);
    void SetVerticalLineSameDistance(float distance, bool adjust);
    void SetHorizontalLineSameDistance(float distance, bool adjust);
    bool IsAllCellsSameWidth() const;
    bool IsAllCellsSameHeight() const;
    void MakeAllCellsSameWidth();
    void MakeAllCellsSameHeight();
    void MakeAllCellsSameSize();
    // Segments by position, cells by top then left.
    void Sort();
    void AdjustCellContent();
    void AdjustCells();

    // --- Content ------------------------------------------------------------
    int GetCellContentType(int index) const;
    bool IsTextContent(int index) const;
    bool IsTextInShapeContent(int index) const;
    bool QueryCellLink(int index, CAtlString& link, CAtlString& sound, ANNOTATION_ID& id) const;
    // The first cell holding the old object takes the new one; its index,
    // -1 when no cell holds the old one.
    int ReplaceAnnotation(IAnnotation4Base* oldContent, IAnnotation4Base* newContent);
    void GoingOutOfScope();
    // The most room any plain text of the cell's row needs.
    bool GetMaxRowHeightByTextContent(int index, float& height) const;
    // Lays plain text out again at the cell's width and grows the row when
    // the text needs more room; changed is set when the row's need differs
    // from its height.
    void RewrapCellContent(int index, bool* changed = nullptr);
    void MoveCellContents();
    void SetRules(const TableModelRules& rules) { m_rules = rules; }

    // --- Selection, show flags, drop feedback ---------------------------------
    int GetSelCount() const;
    boost::shared_ptr<CTableCell> GetSelItem(int n) const;
    int GetSelItemIndex(int n) const;
    bool IsSelectedCell(int index) const;
    bool IsAllCellSelected() const;
    void UnselectAll();
    void GetAllSelectCellsIndex(CAtlArray<int>& cells) const;
    bool CanSplit() const;
    // Move the selection one cell back or on, wrapping; false with none.
    bool MovePrev();
    bool MoveNext();
    void SetShow(bool show);
    void SetShowAtPoint(PointF point);
    void QueryShowState(tagTABLE_SHOW_STATE& state) const;
    bool QueryShowStateAtPoint(PointF point, tagTABLE_SHOW_STATE& state) const;
    // True when the marked cell changed.
    bool ShowDropFeedback(PointF point);
    void HideDropFeedback() { m_dropFeedbackCell = -1; }
    int GetDropFeedbackCell() const { return m_dropFeedbackCell; }

    // --- Snapshots, brushes, segment replacement ------------------------------
    // A copy of the grid that the caller owns (one reference).
    CTableSnapshot* GetTableSnapshot() const;
    // Makes the cached fill and brush at the index match the cell's fill.
    void UpdateCachedBrush(int index);
    // The cells and segments that end on the old segment take the new one;
    // the old one stays in its array.
    void ReplaceHorizontalLine(const boost::shared_ptr<CHorizontalSeperator>& oldLine,
                               const boost::shared_ptr<CHorizontalSeperator>& newLine);
    void ReplaceVerticalLine(const boost::shared_ptr<CVerticalSeperator>& oldLine,
                             const boost::shared_ptr<CVerticalSeperator>& newLine);

    // --- Page-file element ----------------------------------------------------
    // The cell elements in index order; 0.
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer);
    // The table format onto the open element; 0.
    HRESULT SavePropertyToXML(IORVELXMLWriter* writer);
    // The definitions of the pattern fills of the default format and of
    // every cell, each once per save; 0.
    HRESULT SaveBrushToXML(IORVELXMLWriter* writer);
    // A table element of the selected cells only; 0.
    HRESULT SaveSelectedCellsToXMLAsTable(XSAVE mode, IORVELXMLWriter* writer);
    void LoadPropertyFromXML(TiXmlElement* element);
    // Reads the cells of a table element and rebuilds the grid from their
    // rectangles. On failure the model is left empty.
    HRESULT LoadFromXML(TiXmlElement* element, ITempFileManager* manager);

    // --- Clipboard HTML ---------------------------------------------------------
    // Cells sorted and contents placed, then the clipboard text.
    CAtlStringA GetHTMLString();
    // The header of byte offsets and the document around the table markup.
    CAtlStringA CreateHTMLClipboardString();
    // The table markup alone; empty without cells.
    CAtlStringA CreateHTMLBody();
    // Slots are the spaces between distinct line positions. The cell whose
    // top-left corner is the slot's (starting) or that covers the slot; -1
    // when none does.
    int FindCellAtSlot(unsigned column, unsigned row, bool starting) const;
    // The "style" of a grid slot that no cell covers; its sides that face no
    // cell are hidden.
    void WriteBlankAreaAttribute(unsigned column, unsigned row, IORVELXMLWriter* writer);

    // --- Structure edits --------------------------------------------------------
    // Lists are of cell indices; a list naming no cell is refused: the tests
    // answer false and the edits change nothing.
    //
    // The segments bounding the selected cells; the number of selected cells.
    int FindSelectionBounds(boost::shared_ptr<CVerticalSeperator>* left, boost::shared_ptr<CHorizontalSeperator>* top,
                            boost::shared_ptr<CVerticalSeperator>* right,
                            boost::shared_ptr<CHorizontalSeperator>* bottom) const;
    // The same over the listed cells; false for an empty list.
    bool FindCellBounds(const CAtlArray<int>& cells, boost::shared_ptr<CVerticalSeperator>* left,
                        boost::shared_ptr<CHorizontalSeperator>* top, boost::shared_ptr<CVerticalSeperator>* right,
                        boost::shared_ptr<CHorizontalSeperator>* bottom) const;
    // The selection fills a rectangle of the grid that holds exactly the
    // listed cells.
    bool IsRectangularArea(const CAtlArray<int>& cells) const;
    // Every listed cell is reachable from the first through neighbours.
    bool IsSingleBlock(const CAtlArray<int>& cells) const;
    bool CanMergeCells(const CAtlArray<int>& cells) const;
    bool IsCellUnited() const;
    // At least one cell stays and the remaining cells stay one block.
    bool CanRemoveCells(const CAtlArray<int>& cells) const;
    // The selected cells (which the list must name) become the first of
    // them; the contents of the others go.
    void MergeCells(const CAtlArray<int>& cells);
    // rows x columns equal cells, all selected; the content stays in the
    // top-left one.
    void SplitCell(int index, int rows, int columns);
    // The list must be ascending; the grid is rebuilt from the cells left.
    void RemoveCells(const CAtlArray<int>& cells);
    // At the cell's place by top, then left.
    void InsertNewCell(const boost::shared_ptr<CTableCell>& cell);
    void DeleteEverything();

    // --- Cell contents, drops, selection and navigation ---------------------
    // The cell takes the object (null empties it); the old content is let go
    // of the sink and window. The id the cell held, -1 when it was empty or
    // the index names no cell.
    ANNOTATION_ID SetCellContent(int index, IAnnotation4Base* object, IRedrawAdvise* sink,
                                 IAppWindowInformation* info);
    // Only the first object goes into the cell at the point (at the index);
    // one record per filled cell, the cell appended to changed. Tables are
    // not taken. Nothing for an empty list or a point (index) on no cell.
    void DropAnnotations(PointF point, CAnnotationArray& objects, CAtlArray<CTableDropUndo>& records,
                         CAtlArray<int>* changed, IRedrawAdvise* sink, IAppWindowInformation* info);
    void DropAnnotationsAt(int index, CAnnotationArray& objects, CAtlArray<CTableDropUndo>& records,
                           CAtlArray<int>* changed, IRedrawAdvise* sink, IAppWindowInformation* info);
    // The first selected cell's content (a reference added), its text area
    // and index; index -1 and rect untouched without a selection.
    CComPtr<IAnnotation4Base> StartEditingText(RectF* rect, int* index);
    // Exactly the listed cells (indices naming no cell are skipped).
    void SelectCells(const CAtlArray<int>& cells);
    // Appended: the ids of the selected cells' contents.
    void GetSelectedAnnotationIDs(CAtlArray<ANNOTATION_ID>& ids) const;
    // The property common to the selected contents: 0 all equal, 1 they
    // differ (the value left invalid), E_NOTIMPL none answered. Without a
    // selection the table's own property.
    HRESULT GetSelectedItemsProperty(CAnnProp* property);
    bool QuerySelCellsShowState(tagTABLE_SHOW_STATE& state) const;
    void SetSelCellsShow(bool show);
    // One selected cell: its content; several: a new table of them.
    HRESULT CloneSelectedAsTable(IAnnotation4Base** out, ITempFileManager* manager);
    // The cell one step down (up); -1 when none or for an invalid index.
    int GetMoveDownCell(int index) const;
    int GetMoveUpCell(int index) const;
    bool MoveDown();
    bool MoveUp();
    // Live contents (and those one group level down) report to the sink and
    // play in the window.
    HRESULT RegisterAppRequest(IRedrawAdvise* sink);
    void HookUpControls(IAppWindowInformation* info);
    void UnhookControls();
    // To the Flash contents of the shown (selected) cells.
    void IssueFlashCommand(eFlashCmd command);
    bool QuerySelectedCellsFlashContentState(bool& hasFlash, bool& playing, bool& looping) const;

    // --- Rows and columns -----------------------------------------------------
    // The listed cells tile one band from border to border.
    bool IsRow(const CAtlArray<int>& cells) const;
    bool IsColumn(const CAtlArray<int>& cells) const;
    bool CanInsertRow(const CAtlArray<int>& cells) const;
    bool CanInsertColumn(const CAtlArray<int>& cells) const;
    // A band of the listed cells' height below them (width, to their right).
    void InsertRow(const CAtlArray<int>& cells);
    void InsertColumn(const CAtlArray<int>& cells);
    void DoubleCellHeight(int index);
    void DoubleCellWidth(int index);
    bool CanDeleteRow(const CAtlArray<int>& cells) const;
    bool CanDeleteColumn(const CAtlArray<int>& cells) const;
    // The row above (column left) takes the space; the first row's space
    // goes to the next row, the first column's to nobody.
    void DeleteRow(const CAtlArray<int>& cells);
    void DeleteColumn(const CAtlArray<int>& cells);

    // --- Separator moves and upkeep -------------------------------------------
    // The ends of the segment under the point and how far it may be dragged;
    // E_INVALIDARG when no segment lies there.
    HRESULT GetSeperatorLimits(PointF point, PointF& from, PointF& to, PointF& lower, PointF& upper);
    // The segment under the first point moves to pass through the second.
    void MoveSeperator(PointF from, PointF to);
    // Refits the rows of the text cells beside a moved column line.
    void RecalculateCellHeightsAfterSeperatorMove(const boost::shared_ptr<CVerticalSeperator>& separator);
    // After the segments of the same or a smaller position.
    void InsertNewSeperator(const boost::shared_ptr<CVerticalSeperator>& separator);
    void InsertNewSeperator(const boost::shared_ptr<CHorizontalSeperator>& separator);
    void RemoveSeperator(const boost::shared_ptr<CVerticalSeperator>& separator);
    void RemoveSeperator(const boost::shared_ptr<CHorizontalSeperator>& separator);
    // Joins segments that continue each other on nearly the same line.
    void CombineRelatedSeperators();
    // Puts the snapshot's grid back on copies of its segments, so that later
    // edits leave the snapshot as it was.
    void RestoreTableSnapshot(CTableSnapshot* snapshot);

    // --- Drawing --------------------------------------------------------------
    // Fills, contents (cut at their cells), hidden-cell marks, selection and
    // drop feedback, then the grid lines. The flag goes to the contents and
    // leaves the grid lines without their custom ends.
    void Draw(const boost::shared_ptr<SDGraphicsContext>& gc, bool flag, float zoom);

    // --- Format properties ----------------------------------------------------
    // Border properties concern the table; fill and font ones the selected
    // shown cells or, without a selection, the default format and every
    // shown cell.
    HRESULT GetProperty(CAnnProp* property);
    HRESULT PutProperty(const CAnnProp& property, bool applyFont);
    // A solid fill of the colour (0x00BBGGRR) for the cell, shown or not;
    // the colour it had (its solid colour or its pattern's main one), the
    // given colour when the index names no cell.
    unsigned long SetCellFillColor(int index, unsigned long colour);
    void FillBasicPropertyInformation(CTableBasicProperties* formats) const;
    void SetBasicPropertyInformation(const CTableBasicProperties* formats);
    void ApplyDefaultLineProperty();
    void ApplyDefaultProperty();

    const CBasicTableProperty& GetTableProperty() const { return m_tableProperty; }
    const CAtlArray<boost::shared_ptr<CVerticalSeperator>>& GetVerticalSeperators() const
    {
        return m_verticalSeperators;
    }
    const CAtlArray<boost::shared_ptr<CHorizontalSeperator>>& GetHorizontalSeperators() const
    {
        return m_horizontalSeperators;
    }
    ITempFileManager* GetTempFileManager() const { return m_pTempFileManager; }

private:
    bool IsValidIndex(int index) const { return index >= 0 && size_t(index) < m_cells.GetCount(); }
    bool AreValidIndices(const CAtlArray<int>& cells) const;
    // New segments from the cell edges, their ends linked, and the cells
    // attached to them.
    void RebuildSeperators(std::vector<SEPCOORDV>& verticalEdges, std::vector<SEPCOORDH>& horizontalEdges);
    void AttachCells();
    // Takes the cell out with its cached fill and brush.
    void RemoveCellAt(size_t index);
    void AppendCachedBrush(const SDBrushConfigure& fill);
    // The cells a fill or font change applies to, with the default format
    // changed first when nothing is selected.
    void TargetCells(CAtlArray<int>& cells) const;
    const CBasicCellProperty* FirstSelectedFormat() const;
    // Changes a copy of each target cell's format and writes it back.
    void ChangeCellFormats(const std::function<void(CBasicCellProperty&)>& change, bool applyFont,
                           bool refreshBrushes);
    void DrawCell(const boost::shared_ptr<SDGraphicsContext>& gc, int index, bool flag, float zoom);
    void DrawGridLines(const boost::shared_ptr<SDGraphicsContext>& gc, bool flag);
    HRESULT PutLineProperty(const CAnnProp& property);
    HRESULT PutFillColor(const CAnnProp& property);
    HRESULT PutTransparency(const CAnnProp& property);
    HRESULT PutFont(const CAnnProp& property, bool applyFont);
    HRESULT PutFill(const CAnnProp& property);

    CBasicTableProperty m_tableProperty;
    CAtlArray<boost::shared_ptr<CVerticalSeperator>> m_verticalSeperators;
    CAtlArray<boost::shared_ptr<CHorizontalSeperator>> m_horizontalSeperators;
    CAtlArray<boost::shared_ptr<CTableCell>> m_cells;
    ITempFileManager* m_pTempFileManager;
    CAtlArray<SDBrushConfigure> m_cellBrushConfigs;
    CAtlArray<boost::shared_ptr<SDBrush>> m_cellBrushes;
    int32_t m_dropFeedbackCell;
    TableModelRules m_rules;
};
