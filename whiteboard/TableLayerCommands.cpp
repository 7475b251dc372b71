// The table commands on the cells of the all-users selection, and the
// right click that selects a cell and asks the view for the table menu.
#include "TableLayer.h"

#include "AnnotationArray.h"
#include "AutoUndoCommand.h"
#include "IFoliosetDocument.h"
#include "INotePageSelection.h"
#include "IWhiteboardPageLayerHost.h"
#include "TableContextMenuSetting.h"
#include "TableLayerSupport.h"

using namespace TableLayerSupport;

namespace {

// The undo records of the commands that name one.
const tagUNDOREDOTYPE UNDO_TABLECELLCOLOR = tagUNDOREDOTYPE(41);
const tagUNDOREDOTYPE UNDO_MERGECELLS = tagUNDOREDOTYPE(64);
const tagUNDOREDOTYPE UNDO_SPLITCELL = tagUNDOREDOTYPE(65);
const tagUNDOREDOTYPE UNDO_DELETECOLUMN = tagUNDOREDOTYPE(66);
const tagUNDOREDOTYPE UNDO_INSERTCOLUMN = tagUNDOREDOTYPE(67);
const tagUNDOREDOTYPE UNDO_DELETEROW = tagUNDOREDOTYPE(68);
const tagUNDOREDOTYPE UNDO_INSERTROW = tagUNDOREDOTYPE(69);
const tagUNDOREDOTYPE UNDO_ADJUSTCELLSSIZE = tagUNDOREDOTYPE(71);
const tagUNDOREDOTYPE UNDO_REMOVECELLS = tagUNDOREDOTYPE(88);

const unsigned long WHITE = 0xFFFFFF;

// Rows and columns of each split command.
struct Split {
    CMD_TABLE command;
    int rows;
    int columns;
};
// Each split command stands here once, so the loop in OnTableAction performs one split per
// command. CMD_TABLE_SPLIT3COLUMNS, for example, yields one row and three columns.
const Split SPLITS[] = {
    {CMD_TABLE_SPLIT2ROWS, 2, 1},    {CMD_TABLE_SPLIT2X2, 2, 2}, {CMD_TABLE_SPLIT2COLUMNS, 1, 2},
    {CMD_TABLE_SPLIT3COLUMNS, 1, 3}, {CMD_TABLE_SPLIT3X3, 3, 3}, {CMD_TABLE_SPLIT3ROWS, 3, 1},
};

} // namespace

// Runs one menu command on whatever the all-users selection holds at the time of the call. The
// answer is S_OK on every path, also when nothing is selected or the command is unknown, so a
// caller cannot learn from it whether the table changed.
HRESULT CTableLayer::OnTableAction(CMD_TABLE command)
{
    // The table can come only from this selection, so once the check below has passed, the cases
    // use it without testing it again.
    boost::shared_ptr<INotePageSelection> all = AllUsers();
    CAtlArray<int> cells;
    CComPtr<IAnnotation4Table> table = all ? all->GetTableSelection(&cells) : CComPtr<IAnnotation4Table>();
    // Without selected cells a command has nothing to act on and records nothing.
    if (!table || cells.IsEmpty())
        return S_OK;
    // The rectangle has to be taken before the command runs, because afterwards the table reports
    // its new extent.
    CComPtr<IAnnotation4Base> object = ObjectOf(table);
    // The area the table gives up when it shrinks.
    const CRect before = object ? object->get_RedrawRect(false, RawZoom()) : CRect();
    IFoliosetDocument* document = Document();
    // The cells belong to the selection for all users, so the undo records are made under -1 and
    // not under the pointer that opened the menu.
    const POINTER_ID everyone = -1;

    switch (command) {
    case CMD_TABLE_CELLCOLOR: {
        unsigned long colour = WHITE;
        // The undo record is opened only after the prompt returns nonzero, so a prompt that
        // returns zero leaves none behind.
        if (m_host && m_host->PromptForAColor(true, WHITE, colour) != 0) {
            CAutoUndoCommand undo(document, UNDO_TABLECELLCOLOR, everyone, 1);
            all->SetTableCellColor(colour);
        }
        break;
    }
    case CMD_TABLE_MERGECELLS: {
        // The undo object lives until the closing brace and so spans the change. The braces are
        // also required by the language, since a later case label may not jump past its
        // initialization.
        CAutoUndoCommand undo(document, UNDO_MERGECELLS, everyone, 1);
        all->MergeTableCells();
        break;
    }
    case CMD_TABLE_DELETEROW: {
        CAutoUndoCommand undo(document, UNDO_DELETEROW, everyone, 1);
        all->DeleteTableRow();
        // Repaints the area measured before the deletion, which includes the strip the smaller
        // table no longer covers.
        FireRefresh(before);
        break;
    }
    case CMD_TABLE_INSERTROW: {
        CAutoUndoCommand undo(document, UNDO_INSERTROW, everyone, 1);
        all->InsertTableRow();
        break;
    }
    case CMD_TABLE_DELETECOLUMN: {
        CAutoUndoCommand undo(document, UNDO_DELETECOLUMN, everyone, 1);
        all->DeleteTableColumn();
        FireRefresh(before);
        break;
    }
    case CMD_TABLE_INSERTCOLUMN: {
        CAutoUndoCommand undo(document, UNDO_INSERTCOLUMN, everyone, 1);
        all->InsertTableColumn();
        break;
    }
    case CMD_TABLE_SPLIT2ROWS:
    case CMD_TABLE_SPLIT2X2:
    case CMD_TABLE_SPLIT2COLUMNS:
    case CMD_TABLE_SPLIT3COLUMNS:
    case CMD_TABLE_SPLIT3X3:
    case CMD_TABLE_SPLIT3ROWS:
        // CMD_TABLE_SPLIT2X2 skips the first entry, matches the second and calls SplitTableCell(2,
        // 2). The undo record is opened only for the matching entry.
        for (const Split& split : SPLITS) {
            if (split.command != command)
                continue;
            CAutoUndoCommand undo(document, UNDO_SPLITCELL, everyone, 1);
            all->SplitTableCell(split.rows, split.columns);
        }
        break;
    case CMD_TABLE_PROPERTIES: {
        CAnnotationArray objects;
        if (object)
            objects.Add(object);
        if (m_host)
            m_host->InvokePropertiesDialog(objects);
        break;
    }
    // The selection records the shade itself.
    case CMD_TABLE_REMOVESHADE:
        // Removing the shade means showing the cells, hence true here and false for adding it.
        all->SetTableSelCellsShow(true);
        break;
    case CMD_TABLE_ADDSHADE:
        all->SetTableSelCellsShow(false);
        break;
    case CMD_TABLE_REMOVECELLS: {
        CAutoUndoCommand undo(document, UNDO_REMOVECELLS, everyone, 1);
        all->RemoveTableCells();
        FireRefresh(before);
        break;
    }
    case CMD_TABLE_FLASHPLAY:
    case CMD_TABLE_FLASHREWIND:
    case CMD_TABLE_FLASHSTEPFORWARD:
    case CMD_TABLE_FLASHSTEPBACK:
    case CMD_TABLE_FLASHLOOP:
        // The offset from CMD_TABLE_FLASHPLAY is added to FLASHCMD_PLAY, so both enumerations must
        // keep the same order without gaps. Play itself has offset 0.
        all->IssueFlashCommand(eFlashCmd(FLASHCMD_PLAY + (command - CMD_TABLE_FLASHPLAY)));
        break;
    case CMD_TABLE_SAMEHEIGHT: {
        CAutoUndoCommand undo(document, UNDO_ADJUSTCELLSSIZE, everyone, 1);
        all->MakeAllCellsSameHeight();
        break;
    }
    case CMD_TABLE_SAMEWIDTH: {
        CAutoUndoCommand undo(document, UNDO_ADJUSTCELLSSIZE, everyone, 1);
        all->MakeAllCellsSameWidth();
        break;
    }
    case CMD_TABLE_SAMESIZE: {
        CAutoUndoCommand undo(document, UNDO_ADJUSTCELLSSIZE, everyone, 1);
        all->MakeAllCellsSameSize();
        break;
    }
    default:
        break;
    }
    return S_OK;
}

// A press on the selected cells keeps them for the menu; a press elsewhere first replaces the
// selection with the cell under the point. A locked selection is refused before anything changes.
HRESULT CTableLayer::OnRButtonDown(POINTER_ID pointer, unsigned flags, PointF point)
{
    boost::shared_ptr<INotePageSelection> all = AllUsers();
    if (all && all->IsLockedSelection(int(LOCK_ANY), false))
        return E_FAIL;
    CAtlArray<int> cells;
    CComPtr<IAnnotation4Table> table = all ? all->GetTableSelection(&cells) : CComPtr<IAnnotation4Table>();
    // Releasing the table and clearing the cells sends the press through the hit test below, as if
    // nothing had been selected.
    if (table && !table->IsPointOnSelection(point)) {
        all->UnselectAll(true);
        table.Release();
        cells.RemoveAll();
    }

    if (!table) {
        unsigned long long hit = HITTEST_NOTHING;
        CComPtr<IAnnotation4Base> object = HitTest(point, HIT_MENU_PARTS, hit);
        const bool onTable = hit == HIT_HORIZONTAL_SEPARATOR || hit == HIT_VERTICAL_SEPARATOR || hit == HIT_CELL ||
                             hit == HIT_SELECTED_CELL;
        table = onTable ? TableOf(object) : CComPtr<IAnnotation4Table>();
        // The earlier selection may already be gone when the base class takes over the press.
        if (!table)
            return CPageLayer::OnRButtonDown(pointer, flags, point);
        // A locked table is selected with -1 in place of a cell index, and no menu opens.
        if (IsLocked(object)) {
            if (all)
                all->SetTableSelection(table, -1);
            return E_FAIL;
        }
        int cell = -1;
        table->GetCellFromPoint(point, &cell);
        if (cell >= 0) {
            if (all)
                all->SetTableSelection(table, cell);
            // Keeps the local list in step with the new selection, because FillMenuSettings judges
            // the cells by this list.
            cells.Add(cell);
        }
    }

    // A press beside the selected cells is swallowed without a menu.
    if (!table->IsPointOnSelection(point))
        return S_OK;
    stTABLE_CONTEXTMENUSETTING settings;
    FillMenuSettings(table, cells, point, settings);
    // Zero stands both for no choice and for no host; another value is the command itself. The
    // casts drop fractions, so 10.7 becomes 10.
    const HRESULT chosen = m_host ? m_host->ShowTableMenu(tagPOINT{LONG(point.X), LONG(point.Y)}, settings) : 0;
    if (chosen != 0)
        OnTableAction(CMD_TABLE(chosen));
    return S_OK;
}

// The flash fields are written only when the query succeeds; otherwise they keep the values the
// settings were constructed with.
void CTableLayer::FillMenuSettings(IAnnotation4Table* table, const CAtlArray<int>& cells, PointF point,
                                   stTABLE_CONTEXTMENUSETTING& settings)
{
    tagTABLE_SHOW_STATE state = TABLE_SHOW_NONE;
    table->QuerySelCellsShowState(state);
    // Structural changes are offered only while all selected cells are shown. Two mergeable cells
    // of which one is hidden give TABLE_SHOW_MIXED, and bCanMerge stays false.
    const bool shown = state == TABLE_SHOW_ALL;
    const bool several = cells.GetCount() > 1;
    unsigned long long hit = HITTEST_NOTHING;
    CComPtr<IAnnotation4Base> under = HitTest(point, HIT_TABLE_PARTS, hit);
    const bool graphTable = under && under->GetAnnotationType() == ANNOTATION_GRAPHTABLE;

    settings.bCanMerge = table->CanMergeCells(cells) && shown;
    settings.bCanDeleteRow = table->CanDeleteRow(cells) && shown;
    settings.bCanDeleteColumn = table->CanDeleteColumn(cells) && shown;
    // One selected cell is enough in a graph's table; elsewhere a row needs at least two. Columns
    // have no such exception.
    settings.bCanInsertRow = table->CanInsertRow(cells) && shown && (several || graphTable);
    settings.bCanInsertColumn = table->CanInsertColumn(cells) && shown && several;
    settings.bCanSplit = table->CanSplitCells(cells) && shown;
    settings.bCanRemoveCells = table->CanRemoveCells(cells) && shown;
    settings.nShowState =
        (state == TABLE_SHOW_ALL || state == TABLE_SHOW_HIDDEN || state == TABLE_SHOW_MIXED) ? int32_t(state) : 0;
    bool playing = false;
    bool paused = false;
    bool looping = false;
    // For hidden cells the query is not even made; a mixed selection still gets its flash state.
    if (state != TABLE_SHOW_HIDDEN && table->QuerySelectedCellsFlashContentState(playing, paused, looping)) {
        settings.bFlashContent1 = playing;
        settings.bFlashContent2 = paused;
        settings.bFlashContent3 = looping;
    }
    const bool everyCell = table->IsAllCellSelected();
    // Offered only when the whole table is selected and its heights still differ, so the command
    // would have something to do.
    settings.bCanSameHeight = everyCell && !table->IsAllCellsSameHeight();
    settings.bCanSameWidth = everyCell && !table->IsAllCellsSameWidth();
}
