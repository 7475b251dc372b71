// The window's side of the main toolbar: the tool action group, the map
// from button identifiers to actions, the toolbar's context menu, the
// customisation dialog and the button style.
#include "MainWindow.h"

#include "DragableToolButton.h"
#include "DragableWidgetAction.h"
#include "IDocumentCommandsView.h"
#include "MainToolBar.h"
#include "AnnProp.h"
#include "BrushProperties.h"
#include "ConvertUtils.h"
#include "DrawingTool.h"
#include "OVColorMenu.h"
#include "OVCustomizeToolbarDialog.h"
#include "OVFillToolButton.h"
#include "OVMenuColorPicker.h"
#include "ToolbarConstants.h"
#include "WhiteBoardView.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QToolButton>

// The order matters here. The actions put in the group and in the map must exist before this runs,
// the map is filled and handed over before the toolbar builds its contents, and the select action
// fires last, once the connections that answer it are made.
void CMainWindow::createToolBar()
{
    m_pMainToolBar = new MainToolBar(this);
    // QMainWindow's saveState and restoreState know a toolbar by its object name, so a changed
    // name loses the place saved for it.
    m_pMainToolBar->setObjectName(QStringLiteral("Main ToolBar"));
    // With this policy a right click emits customContextMenuRequested, which is connected below.
    m_pMainToolBar->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pMainToolBar->setIconSize(QSize(24, 24));
    m_pMainToolBar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);

    // An action group is exclusive by default, so checking one tool unchecks the previous one. A
    // tool left out of this list would not take part in that, nor reach the two slots connected to
    // the group below. The casts give the braced list a single element type.
    m_pToolGroup = new QActionGroup(this);
    for (QAction* tool : {static_cast<QAction*>(m_pSelectAction), static_cast<QAction*>(m_pPenAction),
                          static_cast<QAction*>(m_pMagicPenAction), static_cast<QAction*>(m_pCalligraphicAction),
                          static_cast<QAction*>(m_pCreativePenAction), static_cast<QAction*>(m_pEraserAction),
                          static_cast<QAction*>(m_pShapeRecognitionAction), static_cast<QAction*>(m_pLineAction),
                          static_cast<QAction*>(m_pFillAction), static_cast<QAction*>(m_pShapesAction),
                          static_cast<QAction*>(m_pTextAction), static_cast<QAction*>(m_pMeasurementAction),
                          static_cast<QAction*>(m_pPolygonAction)})
        m_pToolGroup->addAction(tool);

    connect(m_pMainToolBar, &QWidget::customContextMenuRequested, this, &CMainWindow::slotToolBarContextMenu);
    // Select has this handler besides the group's slots. The view is tested at each trigger
    // because there may be none yet.
    connect(m_pSelectAction, &QAction::triggered, this, [this] {
        if (m_pDocumentCommandsView)
            m_pDocumentCommandsView->SlotSetSelectionTool();
    });
    connect(m_pToolGroup, &QActionGroup::triggered, this, &CMainWindow::SlotToolBarItemSelected);
    connect(m_pToolGroup, &QActionGroup::triggered, this, &CMainWindow::SlotEnableSetToolBarItems);

    fillToolbarObjectMap();
    m_pMainToolBar->setToolbarObjectMap(m_toolbarObjects);
    m_pMainToolBar->initFromDefaultFileOrDefaultModel();
    addToolBar(Qt::TopToolBarArea, m_pMainToolBar);

    // Starts with the selection tool by the path a click takes, so the group's slots run as well
    // as the handler above.
    m_pSelectAction->activate(QAction::Trigger);
}

// Reads the action members at the moment of the call, so an action has to be made before this runs
// to be found under its identifier.
void CMainWindow::fillToolbarObjectMap()
{
    using namespace ToolbarConstants;
    // The pairs point at the identifiers, which spares copying the strings. Some names differ
    // between the two sides: FANCYPENTOOL is the creative pen, PRESENTATIONTOOL the magic pen and
    // MATHTOOLS the measurement action.
    const std::pair<const CAtlString*, QObject*> entries[] = {
        {&ID_PREVPAGE_BUTTON, m_pPrevPageAction},
        {&ID_NEXTPAGE_BUTTON, m_pNextPageAction},
        {&ID_ADDPAGE_BUTTON, m_pBlankPageAction},
        {&ID_OPENDOC_BUTTON, m_pOpenAction},
        {&ID_SAVEDOC_BUTTON, m_pSaveAction},
        {&ID_PASTE_BUTTON, m_pPasteAction},
        {&ID_UNDO_BUTTON, m_pUndoAction},
        {&ID_REDO_BUTTON, m_pRedoAction},
        {&ID_DELETE_BUTTON, m_pDeleteToolbarAction},
        {&ID_SCREENCURTAIN_BUTTON, m_pScreenShadeAction},
        {&ID_FULLSCREEN_BUTTON, m_pFullScreenAction},
        {&ID_SCREENSNAPPER_BUTTON, m_pScreenSnapperAction},
        {&ID_TABLE_BUTTON, m_pTableAction},
        {&ID_SELECTTOOL_BUTTON, m_pSelectAction},
        {&ID_PENTOOL_BUTTON, m_pPenAction},
        {&ID_CALLIGRAPHICTOOL_BUTTON, m_pCalligraphicAction},
        {&ID_FANCYPENTOOL_BUTTON, m_pCreativePenAction},
        {&ID_ERASERTOOL_BUTTON, m_pEraserAction},
        {&ID_LINETOOL_BUTTON, m_pLineAction},
        {&ID_SHAPETOOL_BUTTON, m_pShapesAction},
        {&ID_REGULARPOLYGON_BUTTON, m_pPolygonAction},
        {&ID_SHAPERECOGNITIONTOOL_BUTTON, m_pShapeRecognitionAction},
        {&ID_PRESENTATIONTOOL_BUTTON, m_pMagicPenAction},
        {&ID_FILLTOOL_BUTTON, m_pFillAction},
        {&ID_TEXTTOOL_BUTTON, m_pTextAction},
        {&ID_PROPERTIES_BUTTON, m_pPropertiesTabAction},
        {&ID_TOGGLETOOLBARPOSITION_BUTTON, m_pMoveToolbarAction},
        {&ID_ZOOM_BUTTON, m_pZoomAction},
        {&ID_SHOWLINKS_BUTTON, m_pShowAllLinksAction},
        {&ID_KEYBOARD_BUTTON, m_pKeyboardAction},
        {&ID_CUSTOMIZETOOLBAR_BUTTON, m_pCustomizeToolbarAction},
        {&ID_PRINT_BUTTON, m_pPrintAction},
        {&ID_ALIGNMENT_BUTTON, m_pAlignmentAction},
        {&ID_CLEARPAGE_BUTTON, m_pClearPageAction},
        {&ID_CLEARINK_BUTTON, m_pClearInkAction},
        {&ID_CLONEPAGE_BUTTON, m_pClonePageAction},
        {&ID_MATHTOOLS_BUTTON, m_pMeasurementAction}};
    // SetAt replaces the value of a key already present, so a second call renews the entries and
    // does not double them.
    for (const auto& entry : entries)
        m_toolbarObjects.SetAt(*entry.first, entry.second);
}

void CMainWindow::slotToolBarContextMenu(const QPoint& pos)
{
    // The menu can live on the stack because exec returns only when it has closed. It does not own
    // the added action, which outlives it.
    QMenu menu(m_pMainToolBar);
    menu.addAction(m_pCustomizeToolbarAction);
    // The position arrives in the toolbar's own coordinates, while exec wants screen coordinates.
    menu.exec(m_pMainToolBar->mapToGlobal(pos));
}

// Opens at most one dialog. The toolbar is customisable and the action disabled until the dialog
// finishes; show returns at once, so undoing both is left to the finished slot.
void CMainWindow::showToolbarCustomizeDialog()
{
    if (m_pCustomizeToolbarDialog)
        return;
    m_pCustomizeToolbarAction->setEnabled(false);
    m_pMainToolBar->setCustomizable(true);
    auto* dialog = new OVCustomizeToolbarDialog(this, m_pMainToolBar);
    m_pCustomizeToolbarDialog = dialog;
    connect(dialog, &QDialog::finished, this, &CMainWindow::slotToolbarCustomizeDialogFinished);
    dialog->show();
}

// Runs however the dialog was ended, since the result code is ignored.
void CMainWindow::slotToolbarCustomizeDialogFinished(int)
{
    m_pCustomizeToolbarAction->setEnabled(true);
    m_pMainToolBar->setCustomizable(false);
    // The dialog is still emitting its signal here, so it is deleted later from the event loop.
    // Clearing the pointer now lets a new dialog open before the old one is gone.
    if (m_pCustomizeToolbarDialog)
        m_pCustomizeToolbarDialog->deleteLater();
    m_pCustomizeToolbarDialog = nullptr;
}

void CMainWindow::deleteToolbarCustomizeDialog()
{
    // Deletes at once, without waiting for the event loop; with no dialog this does nothing.
    delete m_pCustomizeToolbarDialog;
    m_pCustomizeToolbarDialog = nullptr;
}

void CMainWindow::changeToolbarButtonStyle(Qt::ToolButtonStyle style)
{
    setToolButtonStyle(style);
    m_pMainToolBar->setToolButtonStyle(style);
    // The tool buttons sit in the toolbar's columns.
    for (DragableToolButton* button : m_pMainToolBar->findChildren<DragableToolButton*>())
        button->setToolButtonStyle(style);
}

void CMainWindow::toolbarIconOnly()
{
    changeToolbarButtonStyle(Qt::ToolButtonIconOnly);
}

void CMainWindow::toolbarTextOnly()
{
    changeToolbarButtonStyle(Qt::ToolButtonTextOnly);
}

void CMainWindow::toolbarIconAndText()
{
    changeToolbarButtonStyle(Qt::ToolButtonTextUnderIcon);
}

// The fill action shows on the toolbar as a paint bucket whose menu chooses
// the fill tool's colour; the menus keep a plain entry, made before this.
void CMainWindow::createFillToolButton()
{
    auto* button = new OVFillToolButton(this);
    m_pFillToolButton = button;
    // The button is also the connection's context object, so the connection ends with it and the
    // captured pointer is not used afterwards.
    connect(button->colorPicker(), &OVMenuColorPicker::outlineColorChanged, button,
            [button](const QColor& color) { button->updateColor(color); });
    connect(button, &OVFillToolButton::fillColorSelected, this, &CMainWindow::slotFillColorSelected);
    m_pFillAction->setDefaultWidget(button);
    showFillToolColourOnButton();
}

// Leaves the button as it is when there is no button yet, the view is not a whiteboard view or the
// view cannot give its fill colour.
void CMainWindow::showFillToolColourOnButton()
{
    CColorProp current(PROPID_FILLCOLOR);
    auto* view = qobject_cast<CWhiteBoardView*>(m_pView);
    if (m_pFillToolButton && view && SUCCEEDED(view->GetFillItemProperties(&current))) {
        unsigned long packed = current.m_value;
        m_pFillToolButton->setFillColor(ConvertUtils::convertRGBToQColor(packed), false);
    }
}

void CMainWindow::slotFillColorSelected(const QColor& color)
{
    auto* view = qobject_cast<CWhiteBoardView*>(m_pView);
    if (!view || !color.isValid())
        return;
    CColorProp fill(PROPID_FILLCOLOR);
    // Red goes in the lowest byte, then green, then blue: (255, 128, 0) becomes 255 + 128 * 256 =
    // 33023, or 0x0080FF.
    fill.m_value = ULONG(color.red()) | (ULONG(color.green()) << 8) | (ULONG(color.blue()) << 16);
    view->SetFillItemProperties(fill);
    // The bucket pours what it shows: a plain fill of the colour.
    SDBrushConfigure brush;
    brush.m_eBrushType = SDBrushTypeSolidColor;
    // Alpha comes first and is fixed at 255, so any transparency in the chosen colour is dropped.
    brush.m_SolidBrush.m_Color = Color(255, BYTE(color.red()), BYTE(color.green()), BYTE(color.blue()));
    view->SetFillItemProperties(CBrushProperties(TOOLPROP_BRUSH, brush));
    // Choosing a colour also takes up the fill tool. The test keeps the tool's handlers from
    // running again when it is already in use.
    if (!m_pFillAction->isChecked())
        m_pFillAction->trigger();
}
