// The table commands, the table insert, the table context menu the view
// builds itself and the four context menus the main window fills.
#include "WhiteBoardView.h"

#include <QAction>
#include <QMenu>

#include "AnnotationFactory.h"
#include "AutoUndoCommand.h"
#include "FoliosetTheme.h"
#include "FontInfoProp.h"
#include "IAnnotation4Base.h"
#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "IWhiteboardPage3.h"
#include "NotePageSelection.h"
#include "TableContextMenuSetting.h"

namespace {

const tagUNDOREDOTYPE kInsertTableUndo = tagUNDOREDOTYPE(63);
const PROPERTYID kFont = 28;
const DWORD kThemeFontMembers = 0x6803000F;
// On top of the foreground's lower band.
const unsigned kForegroundBand = 0xFFFFFFFFu;

// Shade states of the table menu's settings.
const int32_t kNoShadeEntries = 0;
const int32_t kShadeCannotBeRemoved = 1;
const int32_t kShadeCannotBeAdded = 2;

} // namespace

// --- Table commands ------------------------------------------------------------------

void CWhiteBoardView::tableAction(CMD_TABLE code)
{
    if (boost::shared_ptr<IWhiteboardPage3> page = currentPage())
        page->OnTableAction(code);
}

void CWhiteBoardView::SlotTableCellMerge() { tableAction(CMD_TABLE_MERGECELLS); }
void CWhiteBoardView::SlotTableDeleteRow() { tableAction(CMD_TABLE_DELETEROW); }
void CWhiteBoardView::SlotTableInsertRow() { tableAction(CMD_TABLE_INSERTROW); }
void CWhiteBoardView::SlotTableDeleteColumn() { tableAction(CMD_TABLE_DELETECOLUMN); }
void CWhiteBoardView::SlotTableInsertColumn() { tableAction(CMD_TABLE_INSERTCOLUMN); }
void CWhiteBoardView::SlotTableCellSplit21() { tableAction(CMD_TABLE_SPLIT2ROWS); }
void CWhiteBoardView::SlotTableCellSplit22() { tableAction(CMD_TABLE_SPLIT2X2); }
void CWhiteBoardView::SlotTableCellSplit12() { tableAction(CMD_TABLE_SPLIT2COLUMNS); }
void CWhiteBoardView::SlotTableCellSplit13() { tableAction(CMD_TABLE_SPLIT3COLUMNS); }
void CWhiteBoardView::SlotTableCellSplit33() { tableAction(CMD_TABLE_SPLIT3X3); }
void CWhiteBoardView::SlotTableCellSplit31() { tableAction(CMD_TABLE_SPLIT3ROWS); }
void CWhiteBoardView::SlotTableCellProperty() { tableAction(CMD_TABLE_PROPERTIES); }
void CWhiteBoardView::SlotTableCellShow() { tableAction(CMD_TABLE_REMOVESHADE); }
void CWhiteBoardView::SlotTableCellHide() { tableAction(CMD_TABLE_ADDSHADE); }
void CWhiteBoardView::SlotTableCellRemove() { tableAction(CMD_TABLE_REMOVECELLS); }
void CWhiteBoardView::SlotSetTableSameHeight() { tableAction(CMD_TABLE_SAMEHEIGHT); }
void CWhiteBoardView::SlotSetTableSameWidth() { tableAction(CMD_TABLE_SAMEWIDTH); }
void CWhiteBoardView::SlotSetTableSameSize() { tableAction(CMD_TABLE_SAMESIZE); }

void CWhiteBoardView::SlotAddTableShade()
{
    if (boost::shared_ptr<CNotePageSelection> all = allUsersSelection())
        all->SetTableShow(false);
}

void CWhiteBoardView::SlotRemoveTableShade()
{
    if (boost::shared_ptr<CNotePageSelection> all = allUsersSelection())
        all->SetTableShow(true);
}

void CWhiteBoardView::SlotInsertTable(int rows, int columns)
{
    if (!m_context || !m_context->m_pDocument || !m_context->m_pPageController || rows <= 0 || columns <= 0)
        return;
    IFoliosetDocument* document = m_context->m_pDocument.get();
    boost::shared_ptr<ITempFileManager> files(document->GetTempFileManager(), [](ITempFileManager*) {});
    CComPtr<IAnnotation4Base> table = CreateTableAnnotation(files, unsigned(rows), unsigned(columns));
    if (!table)
        return;
    table->OffsetBoundingRect(10.0f, 10.0f);
    PlaceAnnotationInPageCenter(table);
    CAutoUndoCommand command(document, kInsertTableUndo, POINTER_ID(-1), 0);
    const ANNOTATION_ID id = m_context->m_pPageController->AddToMasterList(table, true);
    // A page that refuses the table (told) gets nothing selected.
    if (FAILED(m_context->m_pPageController->AddToForeground(id, kForegroundBand, nullptr, POINTER_ID(-1))))
        return;
    if (boost::shared_ptr<INotePageSelection> all = m_context->m_pPageController->GetAllUsersPageSelection())
        all->AddSelection(table, SELECTION_ID(-1));
    // A themed page gives new tables its text style.
    if (m_context->m_pPageModel)
        if (boost::shared_ptr<CFoliosetTheme> theme = m_context->m_pPageModel->GetPageTheme()) {
            CFontInfoProp font(kFont, theme->GetThemeFont());
            font.m_value.m_dwValidFields = kThemeFontMembers;
            table->PutProperty(font);
        }
}

// --- Menus ------------------------------------------------------------------------------

void CWhiteBoardView::execMenu(QMenu* menu, const QPoint& global)
{
    menu->exec(global);
}

HRESULT CWhiteBoardView::ShowTableMenu(tagPOINT point, const stTABLE_CONTEXTMENUSETTING& settings)
{
    const CPoint device = ConvertFromDocumentToDeviceCoordinates(CPoint(point.x, point.y));
    const QPoint global = mapToGlobal(QPoint(device.x, device.y));
    QMenu menu(this);

    // Each showing makes new actions; the earlier ones go with it.
    for (size_t i = 0; i < m_tableMenuActions.GetCount(); ++i)
        delete m_tableMenuActions[i];
    m_tableMenuActions.RemoveAll();
    auto make = [this](const char* text) {
        QAction* action = new QAction(tr(text), this);
        m_tableMenuActions.Add(action);
        return action;
    };
    QAction* merge = make("Merge Cells");
    QAction* deleteRow = make("Delete Row");
    QAction* insertRow = make("Insert Row");
    QAction* deleteColumn = make("Delete Column");
    QAction* insertColumn = make("Insert Column");
    QAction* split = make("Split");
    QAction* split21 = make("Split into 2 Rows");
    QAction* split12 = make("Split into 2 Columns");
    QAction* split22 = make("Split into 2x2");
    QAction* split13 = make("Split into 3 Columns");
    QAction* split31 = make("Split into 3 Rows");
    QAction* split33 = make("Split into 3x3");
    QAction* properties = make("Properties...");
    QAction* removeShade = make("Remove Cell Shade");
    QAction* addShade = make("Add Cell Shade");
    QAction* removeCells = make("Remove Cells");
    QAction* adjust = make("Adjust size");
    QAction* sameHeight = make("Make same height");
    QAction* sameWidth = make("Make same width");
    QAction* sameSize = make("Make same size");

    auto add = [](QMenu& into, QAction* action, bool enabled, QObject* receiver, void (CWhiteBoardView::*slot)()) {
        action->setEnabled(enabled);
        if (slot)
            QObject::connect(action, &QAction::triggered, static_cast<CWhiteBoardView*>(receiver), slot);
        into.addAction(action);
    };
    add(menu, merge, settings.bCanMerge, this, &CWhiteBoardView::SlotTableCellMerge);
    add(menu, insertRow, settings.bCanInsertRow, this, &CWhiteBoardView::SlotTableInsertRow);
    add(menu, deleteRow, settings.bCanDeleteRow, this, &CWhiteBoardView::SlotTableDeleteRow);
    add(menu, insertColumn, settings.bCanInsertColumn, this, &CWhiteBoardView::SlotTableInsertColumn);
    add(menu, deleteColumn, settings.bCanDeleteColumn, this, &CWhiteBoardView::SlotTableDeleteColumn);

    QMenu* splitMenu = new QMenu(&menu);
    split->setMenu(splitMenu);
    add(menu, split, true, this, nullptr);
    add(*splitMenu, split12, settings.bCanSplit, this, &CWhiteBoardView::SlotTableCellSplit12);
    add(*splitMenu, split21, settings.bCanSplit, this, &CWhiteBoardView::SlotTableCellSplit21);
    add(*splitMenu, split22, settings.bCanSplit, this, &CWhiteBoardView::SlotTableCellSplit22);
    add(*splitMenu, split13, settings.bCanSplit, this, &CWhiteBoardView::SlotTableCellSplit13);
    add(*splitMenu, split31, settings.bCanSplit, this, &CWhiteBoardView::SlotTableCellSplit31);
    add(*splitMenu, split33, settings.bCanSplit, this, &CWhiteBoardView::SlotTableCellSplit33);
    add(menu, removeCells, settings.bCanRemoveCells, this, &CWhiteBoardView::SlotTableCellRemove);

    if (settings.nShowState != kNoShadeEntries) {
        const bool anySize = settings.bCanSameHeight || settings.bCanSameWidth;
        menu.addSeparator();
        add(menu, removeShade, settings.nShowState != kShadeCannotBeRemoved, this,
            &CWhiteBoardView::SlotTableCellShow);
        add(menu, addShade, settings.nShowState != kShadeCannotBeAdded, this, &CWhiteBoardView::SlotTableCellHide);
        QMenu* adjustMenu = new QMenu(&menu);
        adjust->setMenu(adjustMenu);
        add(menu, adjust, anySize, this, nullptr);
        add(*adjustMenu, sameHeight, settings.bCanSameHeight, this, &CWhiteBoardView::SlotSetTableSameHeight);
        add(*adjustMenu, sameWidth, settings.bCanSameWidth, this, &CWhiteBoardView::SlotSetTableSameWidth);
        add(*adjustMenu, sameSize, anySize, this, &CWhiteBoardView::SlotSetTableSameSize);
        menu.addSeparator();
    }
    add(menu, properties, true, this, &CWhiteBoardView::SlotTableCellProperty);

    execMenu(&menu, global);
    // The chosen command has run through its slot: the layer is asked for
    // nothing more.
    return 0;
}

void CWhiteBoardView::showPopulatedMenu(tagPOINT point, const std::function<void(QMenu&)>& populate)
{
    const CPoint device = ConvertFromDocumentToDeviceCoordinates(CPoint(point.x, point.y));
    const QPoint global = mapToGlobal(QPoint(device.x, device.y));
    QMenu menu(this);
    populate(menu);
    execMenu(&menu, global);
}

HRESULT CWhiteBoardView::ShowContextMenu(tagCONTEXT_MENU_SETTINGS* settings, tagPOINT point, ANNOTATION_TYPE,
                                         SELECTION_ID)
{
    showPopulatedMenu(point, [this, settings](QMenu& menu) { emit populateSelectionContextMenu(menu, settings); });
    return 0;
}

HRESULT CWhiteBoardView::ShowClonerMenu(tagPOINT point)
{
    showPopulatedMenu(point, [this](QMenu& menu) { emit populateInfiniteClonerContextMenu(menu); });
    return 0;
}

HRESULT CWhiteBoardView::ShowBackgroundContextMenu(tagPOINT point)
{
    showPopulatedMenu(point, [this](QMenu& menu) { emit populateBackgroundContextMenu(menu); });
    return 0;
}

HRESULT CWhiteBoardView::ShowUnlockMenu(tagPOINT point, bool flag)
{
    showPopulatedMenu(point, [this, flag](QMenu& menu) { emit populateUnlockContextMenu(menu, flag); });
    return 0;
}
