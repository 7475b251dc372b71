// A page with tables for the table layer: the drag-and-drop layer's page
// (real document, page model, controller, selections and undo manager), a
// grid table whose cells, separators, shades, links and commands are plain
// data the test sets and reads, a working folder that makes the objects of
// dropped files as told, and a host whose table menu sends the chosen
// command back down the chain before it returns.
#pragma once

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "../../libAnnotation/tests/TempFileManagerStub.h"
#include "DragDropTestSupport.h"
#include "IAnnotation4Table.h"
#include "TableContextMenuSetting.h"
#include "TableLayer.h"

// Converts through CAtlStringA, which uses the thread's ANSI code page, so characters outside that
// page are replaced. The result is an owned copy, so it outlives the temporary narrow string.
inline std::string TableText(const CAtlString& text)
{
    return std::string(CAtlStringA(text.GetString()).GetString());
}

// What a table hands out as its layout: only its being there matters here.
class CLayoutSnapshot : public IUnknown
{
public:
    HRESULT QueryInterface(const _GUID&, void** out) override
    {
        *out = nullptr;
        // Refuses each interface, IUnknown included, and clears the out pointer as COM requires of
        // a failed query.
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override
    {
        // The count is copied before the delete, since reading the member afterwards would touch
        // freed memory.
        const ULONG left = --references;
        if (left == 0)
            delete this;
        return left;
    }
    // Starts at one, so whoever receives the pointer from GetTableSnapshot already owns a
    // reference and must release it.
    ULONG references = 1;
};

// Rows of cells 100 wide and 50 high from its top-left corner, numbered row
// by row. Points within 3 units of an inner grid line hit that separator.
class CFakeGrid : public CBox, public IAnnotation4Table
{
public:
    static constexpr float W = 100.0f;
    static constexpr float H = 50.0f;

    // The base is built before rows and columns, so the box size comes from the parameters. A grid
    // of 2 rows and 3 columns at the default origin covers x from 100 to 400 and y from 100 to
    // 200.
    CFakeGrid(int rows_, int columns_, PointF origin = PointF(100, 100), ANNOTATION_TYPE type = ANNOTATION_TYPE(15))
        : CBox(RectF(origin.X, origin.Y, columns_ * W, rows_ * H), type), rows(rows_), columns(columns_)
    {
    }
    HRESULT QueryInterface(const _GUID& riid, void** out) override
    {
        // The cast picks the table base of an object with two bases, whose address may differ from
        // the CBox one. Other interfaces are left to CBox.
        if (riid == UUID_IAnnotation4Table) {
            *out = static_cast<IAnnotation4Table*>(this);
            AddRef();
            return S_OK;
        }
        return CBox::QueryInterface(riid, out);
    }
    // Both bases lead to the count in CBox, so a reference taken through one interface can be
    // released through the other.
    ULONG AddRef() override { return CBox::AddRef(); }
    ULONG Release() override { return CBox::Release(); }
    HRESULT QuerySubAnnotations(IAnnotation4List**) override { return E_NOTIMPL; }
    bool CanBeDroppedIntoTable() const override { return false; }

    // --- Geometry -------------------------------------------------------------------
    int CellAt(PointF p) const
    {
        // The point is taken relative to the box corner, so the cells follow the box when it is
        // moved. The result is -1 for a point outside the grid; the right and bottom edges already
        // count as outside.
        const float x = p.X - m_boundingRect.X;
        const float y = p.Y - m_boundingRect.Y;
        if (x < 0 || y < 0 || x >= columns * W || y >= rows * H)
            return -1;
        // With 3 columns and the default origin, (250, 160) is 150 across and 60 down, which is
        // column 1 of row 1 and so cell 4.
        return int(y / H) * columns + int(x / W);
    }
    PointF Centre(int cell) const
    {
        // The integer division gives the row and the remainder the column: in 3 columns, cell 4
        // has its centre at (250, 175). The index is not checked against the grid.
        return PointF(m_boundingRect.X + (cell % columns) * W + W / 2, m_boundingRect.Y + (cell / columns) * H + H / 2);
    }
    // Works out one code for the point first and applies the mask afterwards. The tolerance
    // parameter is ignored in favour of the fixed 3 units, and the text is left as it came.
    HITTEST HitTestAnnotationAgainstPoint(PointF p, float, unsigned long long mask, CAtlString&) override
    {
        const int cell = CellAt(p);
        if (cell < 0)
            return HITTEST();
        const float x = p.X - m_boundingRect.X;
        const float y = p.Y - m_boundingRect.Y;
        // Signed distance to the nearest grid line: at x = 98 the nearest line is number 1 and the
        // distance is -2, which is within reach of the separator.
        const float nearX = x - std::round(x / W) * W;
        const float nearY = y - std::round(y / H) * H;
        const bool innerX = std::round(x / W) > 0 && std::round(x / W) < columns;
        const bool innerY = std::round(y / H) > 0 && std::round(y / H) < rows;
        // Starts from the cell's code, which a nearby separator replaces. The vertical line is
        // tried first, so a crossing of two lines reports 0x1000 and not 0x800.
        unsigned long long code = IsSelected(cell) ? 0x4000 : 0x2000;
        if (innerX && std::fabs(nearX) <= 3)
            code = 0x1000;
        else if (innerY && std::fabs(nearY) <= 3)
            code = 0x800;
        if (code & mask)
            return HITTEST(code);
        // A selected cell still answers a caller that asks only for 0x2000. Separators have no
        // such fallback: with that mask alone, a point 2 units from an inner line is a miss.
        if (code == 0x4000 && (mask & 0x2000))
            return HITTEST(0x2000);
        // Any point within the grid can still answer as 2 when the mask has that bit.
        return (mask & 2) ? HITTEST(2) : HITTEST();
    }

    // --- Selection --------------------------------------------------------------------
    bool IsSelected(int cell) const { return std::find(selected.begin(), selected.end(), cell) != selected.end(); }
    // Replaces the selection and keeps the given order. Unlike UnselectAll it leaves no entry in
    // calls.
    void SelectCells(const CAtlArray<int>& cells) override
    {
        selected.clear();
        for (size_t i = 0; i < cells.GetCount(); ++i)
            selected.push_back(cells[i]);
    }
    void UnselectAll() override
    {
        selected.clear();
        calls.push_back("unselect all");
    }
    void GetAllSelectCellsIndex(CAtlArray<int>& cells) override
    {
        // Appends to the caller's array without clearing it.
        for (int cell : selected)
            cells.Add(cell);
    }
    int GetSelCount() override { return int(selected.size()); }
    int GetCellCount() const override { return rows * columns; }
    // Compares counts only, so it relies on selected holding no cell twice.
    bool IsAllCellSelected() override { return int(selected.size()) == rows * columns; }
    bool IsPointOnSelection(PointF p) override { return IsSelected(CellAt(p)); }
    // Succeeds even outside the grid, where the cell is -1, so the caller has to look at the index
    // as well as the result.
    HRESULT GetCellFromPoint(PointF p, int* cell) override
    {
        *cell = CellAt(p);
        return S_OK;
    }
    HRESULT GetCells(PointF from, PointF to, CAtlArray<int>& cells) override
    {
        const int a = CellAt(from);
        const int b = CellAt(to);
        if (refuseCells || a < 0 || b < 0)
            return E_FAIL;
        // The two points may be any opposite corners. In 3 columns, going from cell 5 to cell 1
        // covers rows 0 to 1 and columns 1 to 2, which adds cells 1, 2, 4 and 5.
        for (int r = std::min(a / columns, b / columns); r <= std::max(a / columns, b / columns); ++r)
            for (int c = std::min(a % columns, b % columns); c <= std::max(a % columns, b % columns); ++c)
                cells.Add(r * columns + c);
        return S_OK;
    }
    HRESULT CloneSelectedAsTable(IAnnotation4Base** clone) override
    {
        // Counts the attempts, refused ones included.
        ++clones;
        *clone = nullptr;
        if (selected.empty() || refuseClone)
            return E_FAIL;
        if (cloneAs) {
            // A real object, which copies through its XML form as a drag's does.
            *clone = cloneAs;
            // The caller gets a reference of its own, because cloneAs keeps holding the object and
            // may hand it out again.
            cloneAs->AddRef();
            return S_OK;
        }
        // The copy is a single row with one column per selected cell, at the default origin. Three
        // selected cells give a table 300 wide and 50 high.
        CFakeGrid* copy = new CFakeGrid(1, int(selected.size()));
        copy->united = !scattered;
        *clone = copy;
        return S_OK;
    }
    bool IsCellUnited() override { return united; }

    // --- Separators ---------------------------------------------------------------------
    // The segment of the inner line under the point, and the room it has
    // between its neighbours, less 10 on each side.
    HRESULT GetSeperatorLimits(PointF p, PointF& start, PointF& end, PointF& limitStart, PointF& limitEnd) override
    {
        const RectF& b = m_boundingRect;
        // For a point at (201, 130) in a grid at (100, 100), k is 1: the line lies at x = 200 and
        // may travel from 110 to 290. Vertical lines are tried first, as in the hit test, so both
        // agree at a crossing.
        const float k = std::round((p.X - b.X) / W);
        if (std::fabs(p.X - b.X - k * W) <= 3) {
            start = PointF(b.X + k * W, b.Y);
            end = PointF(b.X + k * W, b.Y + b.Height);
            limitStart = PointF(b.X + (k - 1) * W + 10, p.Y);
            limitEnd = PointF(b.X + (k + 1) * W - 10, p.Y);
            return S_OK;
        }
        // Reached for any point not near a vertical line, with no check that a horizontal one is
        // near. A point at (150, 149) gives j = 1, the line y = 150 and limits of 110 and 190.
        const float j = std::round((p.Y - b.Y) / H);
        start = PointF(b.X, b.Y + j * H);
        end = PointF(b.X + b.Width, b.Y + j * H);
        limitStart = PointF(p.X, b.Y + (j - 1) * H + 10);
        limitEnd = PointF(p.X, b.Y + (j + 1) * H - 10);
        return S_OK;
    }
    // Only records the move; the cells keep their sizes, so later hit tests still find the
    // separator in its old place.
    void MoveSeperator(PointF from, PointF to) override { moves.push_back({from, to}); }

    // --- Links, keys ------------------------------------------------------------------------
    HRESULT QueryCellLink(int cell, CAtlString& link_, CAtlString& file_, ANNOTATION_ID& id) const override
    {
        // Recorded before the refusal, so a test sees the question either way. When refused, the
        // out values stay as the caller set them; otherwise each cell gives the same link, file
        // and object.
        queriedCells.push_back(cell);
        if (refuseLink)
            return E_FAIL;
        link_ = link;
        file_ = file;
        id = linkObject;
        return S_OK;
    }
    bool MoveNext() override { return Moved("next"); }
    bool MovePrev() override { return Moved("previous"); }
    bool MoveUp() override { return Moved("up"); }
    bool MoveDown() override { return Moved("down"); }
    bool Moved(const std::string& where)
    {
        // Records the attempt even when movesSucceed makes it fail.
        calls.push_back(where);
        return movesSucceed;
    }

    // --- Shades, menu questions ----------------------------------------------------------------
    bool QuerySelCellsShowState(tagTABLE_SHOW_STATE& state) const override
    {
        // Counts how many of the selected cells are shaded. With cells 0 and 1 selected and only 1
        // shaded, covered is 1 of 2 and the state is mixed.
        size_t covered = 0;
        for (int cell : selected)
            covered += shaded.count(cell);
        // The empty selection must be tested first, since its covered count of 0 would otherwise
        // read as everything showing.
        state = selected.empty()                ? TABLE_SHOW_NONE
                : covered == 0                  ? TABLE_SHOW_ALL
                : covered == selected.size()    ? TABLE_SHOW_HIDDEN
                                                : TABLE_SHOW_MIXED;
        return true;
    }
    bool QueryShowStateAtPoint(PointF p, tagTABLE_SHOW_STATE& state) const override
    {
        const int cell = CellAt(p);
        // Outside the grid the state is left untouched, so the caller must check the answer before
        // reading it.
        if (cell < 0)
            return false;
        state = shaded.count(cell) ? TABLE_SHOW_HIDDEN : TABLE_SHOW_ALL;
        return true;
    }
    // One switch, allows, answers this and the five questions below, whatever cells are passed.
    bool CanMergeCells(const CAtlArray<int>&) const override { return allows; }
    bool CanSplitCells(const CAtlArray<int>&) const override { return allows; }
    bool CanInsertRow(const CAtlArray<int>&) const override { return allows; }
    bool CanInsertColumn(const CAtlArray<int>&) const override { return allows; }
    bool CanDeleteRow(const CAtlArray<int>&) const override { return allows; }
    bool CanDeleteColumn(const CAtlArray<int>&) const override { return allows; }
    bool CanRemoveCells(const CAtlArray<int>&) const override { return allows; }
    bool QuerySelectedCellsFlashContentState(bool& a, bool& b, bool& c) const override
    {
        // The three flags are set even when hasFlash makes the answer false.
        a = b = c = true;
        return hasFlash;
    }
    bool IsAllCellsSameHeight() const override { return sameHeights; }
    bool IsAllCellsSameWidth() const override { return sameWidths; }

    // --- Drops --------------------------------------------------------------------------------
    bool ShowDropFeedback(PointF p) override
    {
        const int cell = CellAt(p);
        // True only when the point has entered another cell or left the grid, so moving about
        // within one cell reports no change. HideDropFeedback resets the cell to -1, and the next
        // point over a cell counts as a change again.
        const bool changed = cell != feedbackCell;
        feedbackCell = cell;
        return changed;
    }
    void HideDropFeedback() override
    {
        feedbackCell = -1;
        ++hides;
    }
    void GetSelectedAnnotationIDs(CAtlArray<ANNOTATION_ID>& ids) override
    {
        for (ANNOTATION_ID id : contentIds)
            ids.Add(id);
    }
    void DropAnnotations(PointF p, CAnnotationArray& objects, CAtlArray<CTableDropUndo>&, CAtlArray<int>* cells) override
    {
        // The list holds references, so the dropped objects stay alive for the test to look at.
        // Each call adds one list to drops, even an empty one, and the undo array is not filled.
        std::vector<CComPtr<IAnnotation4Base>> drop;
        for (size_t i = 0; i < objects.GetCount(); ++i)
            drop.push_back(objects[i]);
        drops.push_back(drop);
        if (cells)
            cells->Add(CellAt(p));
    }
    ANNOTATION_ID SetCellContent(int cell, IAnnotation4Base* object) override
    {
        // Only logs whether an object was given; the grid keeps no content and the answer is -1
        // each time.
        calls.push_back("content " + std::to_string(cell) + (object ? " object" : " empty"));
        return -1;
    }

    // --- Layout commands ------------------------------------------------------------------------
    IUnknown* GetTableSnapshot() override { return new CLayoutSnapshot(); }
    // This and the commands below only log their names and arguments. rows, columns and the cells
    // stay as they were, so a test reads calls to see what was asked, such as "merge 2".
    HRESULT MergeCells(const CAtlArray<int>& cells) override { return Log("merge " + std::to_string(cells.GetCount())); }
    HRESULT SplitCell(int cell, int first, int second) override
    {
        // Splitting cell 4 with 2 and 3 logs "split 4 2x3".
        return Log("split " + std::to_string(cell) + " " + std::to_string(first) + "x" + std::to_string(second));
    }
    HRESULT InsertRow(const CAtlArray<int>&) override { return Log("insert row"); }
    HRESULT InsertColumn(const CAtlArray<int>&) override { return Log("insert column"); }
    HRESULT DeleteRow(const CAtlArray<int>&) override { return Log("delete row"); }
    HRESULT DeleteColumn(const CAtlArray<int>&) override { return Log("delete column"); }
    HRESULT RemoveCells(const CAtlArray<int>&) override { return Log("remove cells"); }
    HRESULT MakeAllCellsSameSize() override { return Log("same size"); }
    HRESULT MakeAllCellsSameHeight() override { return Log("same height"); }
    HRESULT MakeAllCellsSameWidth() override { return Log("same width"); }
    ULONG SetCellFillColor(int cell, ULONG colour) override
    {
        Log("colour " + std::to_string(cell) + " " + std::to_string(colour));
        return 0;
    }
    // Logs the request without touching shaded, so the show state changes only when a test edits
    // that set.
    void SetSelCellsShow(bool show) override { Log(show ? "reveal" : "shade"); }
    void IssueFlashCommand(eFlashCmd command) override { Log("flash " + std::to_string(int(command))); }
    HRESULT Log(const std::string& call)
    {
        calls.push_back(call);
        return S_OK;
    }

    struct Move {
        PointF from;
        PointF to;
    };

    // Set to match the box in the constructor. Changing rows or columns later does not resize the
    // box.
    int rows;
    int columns;
    std::vector<int> selected;
    std::set<int> shaded;
    bool united = true;
    // Read when a clone is made: the clone then reports that its cells are not united, while this
    // table's own united flag stays as it is.
    bool scattered = false;
    bool refuseCells = false;
    bool refuseClone = false;
    // When set, cloning hands out this object in place of a new grid.
    CComPtr<IAnnotation4Base> cloneAs;
    int clones = 0;
    CAtlString link;
    CAtlString file;
    ANNOTATION_ID linkObject = 77;
    bool refuseLink = false;
    mutable std::vector<int> queriedCells;
    bool movesSucceed = true;
    bool allows = true;
    bool hasFlash = true;
    bool sameHeights = true;
    bool sameWidths = true;
    int feedbackCell = -1;
    int hides = 0;
    std::vector<ANNOTATION_ID> contentIds;
    std::vector<std::vector<CComPtr<IAnnotation4Base>>> drops;
    std::vector<Move> moves;
    std::vector<std::string> calls;
};

// A box that a table will not take.
class CUndroppableBox : public CBox
{
public:
    using CBox::CBox;
    bool CanBeDroppedIntoTable() const override { return false; }
};

// Names files as the working folder's names under "/work/folder", and makes
// the objects given for dropped files.
class CTableWorkingFolder : public CTempFileManagerStub
{
public:
    COrvelFilePath GetPathNameForToken(const CAtlString& token) override { return CreateAbsoluteFilePathFromToken(token); }
    HRESULT CopyFileToWorkingSet(const COrvelFilePath&, const CAtlString&, CAtlString&) override { return E_NOTIMPL; }
    COrvelDirectoryPath GetImagesDirectoryPath() override { return COrvelDirectoryPath(CAtlString(L"/work/folder/images")); }
    COrvelFilePath CreateAbsoluteFilePathFromToken(const CAtlString& token) override
    {
        // Joins the token to the folder as text, with no look at the disk: "a.wav" becomes
        // "/work/folder/a.wav".
        return COrvelFilePath(CAtlString(L"/work/folder/") + token);
    }
    HRESULT CreateAnnotationsOnFiles(const COrvelFilePathArray& files, CAnnotationArray& objects) override
    {
        // Adds one entry per call, holding the number of files. The objects come from made
        // whatever the files are, so their number need not match, and a second call gives the same
        // objects again.
        fileCounts.push_back(files.GetCount());
        for (CComPtr<IAnnotation4Base>& object : made)
            objects.Add(object);
        return S_OK;
    }
    std::vector<CComPtr<IAnnotation4Base>> made;
    std::vector<size_t> fileCounts;
};

// Lends the layer a working folder the test can reach. The document holds it by value, so the
// pointer it hands out is good only while the document lives.
class CTableDocument : public CDragDropDocument
{
public:
    ITempFileManager* GetTempFileManager() override { return &folder; }
    CTableWorkingFolder folder;
};

// A pointer's own selection that only records the objects toggled in it.
class CToggleSelection : public INotePageSelection
{
public:
    bool IsSelected(ANNOTATION_ID id) override { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
    HRESULT RemoveSelection(ANNOTATION_ID id, SELECTION_ID) override
    {
        // Drops every entry with this id. The toggle is recorded and the call succeeds even if the
        // id was not there.
        ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
        toggles.push_back("remove " + std::to_string(id));
        return S_OK;
    }
    HRESULT AddSelection(IAnnotation4Base* object, SELECTION_ID) override
    {
        // The id is read through the object's property; -1 stays if the object does not fill it
        // in. Nothing stops the same id from being added twice.
        CLongProp id(PROPID_ANNOTATIONID, -1);
        object->GetProperty(&id);
        ids.push_back(id.m_value);
        toggles.push_back("add " + std::to_string(id.m_value));
        return S_OK;
    }
    std::vector<ANNOTATION_ID> ids;
    std::vector<std::string> toggles;
};

// Plays the view for the table layer: its answers come from fields the test sets, and what the
// layer asks for is kept in lists and counts.
class CTableHost : public CDragDropHost
{
public:
    // Every pointer gets the same selection object, so tests read all toggles from own.
    boost::shared_ptr<INotePageSelection> GetSelPtr(POINTER_ID) override { return own; }
    boost::shared_ptr<INotePageSelection> GetAllUsersSelPtr() override { return controller->GetAllUsersPageSelection(); }
    HRESULT ShowTableMenu(tagPOINT point, const stTABLE_CONTEXTMENUSETTING& settings) override
    {
        // Recorded before the command is sent, so the menu is already on the lists if the command
        // leads to further calls. The command arrives while the layer is still inside its own
        // request for the menu.
        menus.push_back(settings);
        menuPoints.push_back(point);
        // The view's menu sends the chosen entry down the chain before it closes.
        if (menuChoice != 0 && top)
            top->OnTableAction(menuChoice);
        // The answer is set apart from the choice, so a test can pair any result with a command
        // that has already run.
        return menuAnswer;
    }
    HRESULT PromptForAColor(bool, unsigned long, unsigned long& chosen) override
    {
        ++colourPrompts;
        // Without a choice the out colour is left alone. Both 0 and 1 are success codes for an
        // HRESULT, so SUCCEEDED cannot tell the two outcomes apart; the value itself must be
        // compared.
        if (!colourChosen)
            return 0;
        chosen = colour;
        return 1;
    }
    HRESULT InvokePropertiesDialog(CAnnotationArray& objects) override
    {
        propertyDialogs.push_back(objects.GetCount());
        return 0;
    }
    HRESULT ActivateHyperlink(CAtlString& link) override
    {
        opened.push_back("link " + TableText(link));
        return 0;
    }
    void OnSoundClicked(ANNOTATION_ID id, const COrvelFilePath& sound) override
    {
        // Shares one list with the links, so the order of openings is kept. A sound on object 77
        // reads "sound 77 /work/folder/a.wav".
        opened.push_back("sound " + std::to_string(id) + " " + TableText(sound.GetFilePathString()));
    }
    // Hands out the host's own array, not a copy, so changes made through the pointer show up in
    // dragged.
    CAtlArray<ANNOTATION_ID>* GetIDsOfDraggedAnnotations() override { return &dragged; }
    bool GetDropOnSelf() const override { return dropOnSelf; }

    // Zero means that no entry is chosen and the menu simply closes.
    CMD_TABLE menuChoice = CMD_TABLE(0);
    HRESULT menuAnswer = 0;
    std::vector<stTABLE_CONTEXTMENUSETTING> menus;
    std::vector<tagPOINT> menuPoints;
    bool colourChosen = false;
    unsigned long colour = 0x123456;
    int colourPrompts = 0;
    std::vector<size_t> propertyDialogs;
    std::vector<std::string> opened;
    CAtlArray<ANNOTATION_ID> dragged;
    bool dropOnSelf = false;
    boost::shared_ptr<CToggleSelection> own{new CToggleSelection()};
};

// Below the table layer: records what passes through.
class CTableNextLayer : public CPageLayer
{
public:
    CTableNextLayer() : CPageLayer(L"next", nullptr, NULL_PAGE_LAYER) {}
    HRESULT OnKeyUp(unsigned key, unsigned) override { return Record("key " + std::to_string(key)); }
    HRESULT OnRButtonDown(POINTER_ID, unsigned, PointF) override { return Record("right button"); }
    HRESULT SetCursor(POINTER_ID, const boost::shared_ptr<IPlatformServices>&, tagPOINT) override
    {
        return Record("cursor");
    }
    void OnCurrentToolChanged(TOOL, POINTER_ID) override { Record("tool"); }
    bool WantDragStart(tagPOINT, POINTER_ID) override
    {
        // The bool and void handlers drop the result of Record, so the entry in calls is their
        // main trace.
        Record("drag start?");
        return true;
    }
    bool WantGesture(WhiteboardPage::Contact, POINTER_ID) override
    {
        Record("gesture?");
        return true;
    }
    HRESULT OnAnnotationsDragOver(WhiteboardPage::Contact const&, WhiteboardPageLayers::DraggingInfo const&) override
    {
        return Record("drag over");
    }
    HRESULT OnAnnotationsDragDropped(WhiteboardPage::Contact const&, WhiteboardPageLayers::DraggingInfo const&,
                                     DRAGANDDROPACTION&) override
    {
        return Record("dropped");
    }
    HRESULT HandleDropOnContainer(FSK_DRAG_TYPE, tagPOINT, COrvelFilePathArray const&, bool, POINTER_ID) override
    {
        return Record("files");
    }
    bool OnDragOver(FSK_DRAG_TYPE, bool, tagPOINT) override
    {
        // Answers false, unlike the two questions above, so a test can see that this answer was
        // passed up.
        Record("outside drag over");
        return false;
    }
    HRESULT Record(const std::string& call)
    {
        calls.push_back(call);
        // No other fake here returns this value, so finding it as the layer's result shows that
        // the call was passed on and its answer returned unchanged. It is not negative, so it
        // counts as success.
        return 0x12345;
    }
    std::vector<std::string> calls;
};
