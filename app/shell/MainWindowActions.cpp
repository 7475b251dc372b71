// The main window's commands as actions: one action per command, shared by
// the menu bar, the main toolbar and the context menus; the zoom levels.
#include "MainWindow.h"

#include "DragableWidgetAction.h"
#include "FoliosetSettings.h"
#include "GridTableWidget.h"
#include "IDocumentCommandsView.h"
#include "OVAppInfo.h"
#include "OVGalleryTabWidget.h"
#include "OVSidePageDockWidget.h"
#include "OVTableMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QIcon>
#include <QMenu>
#include <QSettings>

namespace {

// The icon of a file, with its larger picture for the toolbar's 24x24
// buttons: "Toolbar_Pen.png" and "Toolbar_Pen_32x32.png".
QIcon iconWithLarge(const QString& file)
{
    QIcon icon = OVAppInfo::getResource<QIcon>(file);
    QString large = file;
    large.insert(large.lastIndexOf(QLatin1String(".png")), QLatin1String("_32x32"));
    icon.addFile(OVAppInfo::pathForResource(large, QString()), QSize(24, 24), QIcon::Normal, QIcon::Off);
    return icon;
}

const int kZoomLevels[] = {50, 75, 100, 125, 150, 200, 300, -2, -1};

} // namespace

void CMainWindow::connectView(void (IDocumentCommandsView::*command)(), QAction* action)
{
    connect(action, &QAction::triggered, this, [this, command] {
        if (m_pDocumentCommandsView)
            (m_pDocumentCommandsView->*command)();
    });
}

QAction* CMainWindow::makeViewAction(const QString& text, void (IDocumentCommandsView::*command)())
{
    auto* action = new QAction(text, this);
    connectView(command, action);
    return action;
}

DragableWidgetAction* CMainWindow::makeToolAction(const QString& icon, const QString& text, const QString& tip,
                                                  const QString& shortcut, TOOL kind)
{
    auto* action = new DragableWidgetAction(iconWithLarge(icon), text, this);
    if (!tip.isEmpty())
        action->setToolTip(tip);
    if (!shortcut.isEmpty())
        action->setShortcut(QKeySequence(shortcut));
    action->setCheckable(true);
    action->setIconVisibleInMenu(true);
    action->setData(int(kind));
    return action;
}

void CMainWindow::createActions()
{
    auto* newAction = new DragableWidgetAction(OVAppInfo::getResource<QIcon>(QStringLiteral("Toolbar_NewDocument.png")),
                                               tr("New"), this);
    m_pNewAction = newAction;
    m_pNewAction->setToolTip(tr("New Document"));
    m_pNewAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    connect(m_pNewAction, &QAction::triggered, this, &CMainWindow::SlotNewDocument);

    m_pOpenAction = new DragableWidgetAction(iconWithLarge(QStringLiteral("Toolbar_OpenDocument.png")), tr("Open..."), this);
    m_pOpenAction->setToolTip(tr("Open File"));
    m_pOpenAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    connect(m_pOpenAction, &QAction::triggered, this, &CMainWindow::SlotOpenDocument);

    m_pSaveAction = new DragableWidgetAction(iconWithLarge(QStringLiteral("Toolbar_SaveDocument.png")), tr("Save"), this);
    m_pSaveAction->setToolTip(tr("Save"));
    m_pSaveAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    connect(m_pSaveAction, &QAction::triggered, this, &CMainWindow::SlotSaveDocument);

    m_pPrintAction = new DragableWidgetAction(OVAppInfo::getResource<QIcon>(QStringLiteral("Toolbar_Print_32x32.png")),
                                              tr("Print..."), this);
    m_pPrintAction->setToolTip(tr("Print"));
    m_pPrintAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    connect(m_pPrintAction, &QAction::triggered, this, &CMainWindow::SlotPrintDocument);

    m_pClearPageAction = new DragableWidgetAction(
        OVAppInfo::getResource<QIcon>(QStringLiteral("Toolbar_ClearPage_32x32.png")), tr("Clear Page"), this);
    m_pClearPageAction->setToolTip(tr("Clear Page"));
    m_pClearPageAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+L")));
    m_pClearPageAction->setShortcutContext(Qt::WidgetShortcut);
    connectView(&IDocumentCommandsView::SlotOnClearPage, m_pClearPageAction);

    m_pClearInkAction = new DragableWidgetAction(
        OVAppInfo::getResource<QIcon>(QStringLiteral("Toolbar_ClearInk_32x32.png")), tr("Clear Ink from Page"), this);
    m_pClearInkAction->setToolTip(tr("Clear Ink from Page"));
    m_pClearInkAction->setShortcutContext(Qt::WidgetShortcut);
    connectView(&IDocumentCommandsView::SlotOnClearInk, m_pClearInkAction);

    m_pClonePageAction = new DragableWidgetAction(
        OVAppInfo::getResource<QIcon>(QStringLiteral("Toolbar_ClonePage_32x32.png")), tr("Clone Page"), this);
    m_pClonePageAction->setToolTip(tr("Clone Page"));
    m_pClonePageAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    m_pClonePageAction->setShortcutContext(Qt::WidgetShortcut);
    connectView(&IDocumentCommandsView::SlotClonePage, m_pClonePageAction);

    // No shortcut: Ctrl+P is printing's. The guides dialog connects with
    // the window's alignment command.
    m_pAlignmentAction = new DragableWidgetAction(
        OVAppInfo::getResource<QIcon>(QStringLiteral("Toolbar_Alignment_32x32.png")), tr("Show/Hide Alignment"), this);
    m_pAlignmentAction->setToolTip(tr("Show/Hide Alignment"));

    m_pExitAction = new DragableWidgetAction(tr("Exit"), this);
    connect(m_pExitAction, &QAction::triggered, this, &CMainWindow::SlotBeforeQuit);

    m_pPasteAction = new DragableWidgetAction(iconWithLarge(QStringLiteral("Toolbar_PasteObject.png")), tr("Paste"), this);
    m_pPasteAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
    m_pPasteAction->setShortcutContext(Qt::WidgetShortcut);
    connectView(&IDocumentCommandsView::SlotOnPaste, m_pPasteAction);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &CMainWindow::SlotClipboardChanged);
    SlotAboutToShowEditMenu();

    m_pUndoAction = new DragableWidgetAction(iconWithLarge(QStringLiteral("Toolbar_Undo.png")), tr("Undo"), this);
    m_pUndoAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    m_pUndoAction->setEnabled(false);
    connect(m_pUndoAction, &QAction::triggered, this, &CMainWindow::slotOnUndo);

    m_pRedoAction = new DragableWidgetAction(iconWithLarge(QStringLiteral("Toolbar_Redo.png")), tr("Redo"), this);
    m_pRedoAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+Y")));
    m_pRedoAction->setEnabled(false);
    connect(m_pRedoAction, &QAction::triggered, this, &CMainWindow::slotOnRedo);

    m_pDeleteToolbarAction =
        new DragableWidgetAction(iconWithLarge(QStringLiteral("Toolbar_DeleteObject.png")), tr("Delete"), this);
    m_pDeleteToolbarAction->setEnabled(false);
    connectView(&IDocumentCommandsView::SlotOnDelete, m_pDeleteToolbarAction);

    m_pPrevPageAction =
        new DragableWidgetAction(iconWithLarge(QStringLiteral("Toolbar_PreviousPage.png")), tr("Previous Page"), this);
    m_pPrevPageAction->setShortcut(QKeySequence(QStringLiteral("PgUp")));
    m_pPrevPageAction->setShortcutContext(Qt::WidgetShortcut);
    m_pPrevPageAction->setEnabled(false);
    connectView(&IDocumentCommandsView::SlotPreviousPage, m_pPrevPageAction);

    m_pNextPageAction =
        new DragableWidgetAction(iconWithLarge(QStringLiteral("Toolbar_NextPage.png")), tr("Next Page"), this);
    m_pNextPageAction->setShortcut(QKeySequence(QStringLiteral("PgDown")));
    m_pNextPageAction->setShortcutContext(Qt::WidgetShortcut);
    m_pNextPageAction->setEnabled(false);
    connectView(&IDocumentCommandsView::SlotNextPage, m_pNextPageAction);

    m_pBlankPageAction =
        new DragableWidgetAction(iconWithLarge(QStringLiteral("Toolbar_AddPage.png")), tr("Blank Page"), this);
    m_pBlankPageAction->setToolTip(tr("Add Page"));
    m_pBlankPageAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+M")));
    connectView(&IDocumentCommandsView::SlotInsertBlankPage, m_pBlankPageAction);

    m_pScreenShadeAction =
        new DragableWidgetAction(iconWithLarge(QStringLiteral("Toolbar_ScreenCurtain.png")), tr("Screen Shade"), this);
    m_pScreenShadeAction->setToolTip(tr("Show/Hide Screen Shade"));
    m_pScreenShadeAction->setCheckable(true);
    connect(m_pScreenShadeAction, &QAction::triggered, this, [this](bool on) {
        if (m_pDocumentCommandsView)
            m_pDocumentCommandsView->SlotSetScreenCurtain(on);
    });

    QIcon fullScreen = OVAppInfo::getResource<QIcon>(QStringLiteral("Toolbar_FullScreen.png"));
    fullScreen.addFile(OVAppInfo::pathForResource(QStringLiteral("Toolbar_FullScreenExit.png"), QString()),
                       QSize(24, 24), QIcon::Normal, QIcon::On);
    fullScreen.addFile(OVAppInfo::pathForResource(QStringLiteral("Toolbar_FullScreen_32x32.png"), QString()),
                       QSize(24, 24), QIcon::Normal, QIcon::Off);
    fullScreen.addFile(OVAppInfo::pathForResource(QStringLiteral("Toolbar_FullScreenExit_32x32.png"), QString()),
                       QSize(24, 24), QIcon::Normal, QIcon::On);
    m_pFullScreenAction = new DragableWidgetAction(fullScreen, tr("Full Screen"), this);
    m_pFullScreenAction->setShortcut(QKeySequence(QStringLiteral("Alt+Return")));
    m_pFullScreenAction->setCheckable(true);
    connect(m_pFullScreenAction, &QAction::toggled, this, &CMainWindow::SlotSetFullScreen);

    m_pScreenSnapperAction = new DragableWidgetAction(iconWithLarge(QStringLiteral("Toolbar_ScreenSnapper.png")),
                                                      tr("Screen Snapper Toolbar"), this);
    m_pScreenSnapperAction->setToolTip(tr("Screen Snapper"));
    m_pScreenSnapperAction->setEnabled(OVAppInfo::applicationInfo()->canLaunchScreenSnapper());
    connectView(&IDocumentCommandsView::SlotLaunchScreenSnapper, m_pScreenSnapperAction);

    m_pSelectAction = makeToolAction(QStringLiteral("Toolbar_Cursor.png"), tr("Select"), tr("Select"),
                                     QStringLiteral("Ctrl+1"), TOOL_SELECTION);
    m_pPenAction = makeToolAction(QStringLiteral("Toolbar_Pen.png"), tr("Pen"), tr("Pens"), QStringLiteral("Ctrl+2"),
                                  TOOL_PEN);
    m_pCalligraphicAction = makeToolAction(QStringLiteral("Toolbar_Calligraphic.png"), tr("Calligraphic Pen"),
                                           tr("Calligraphic Pens"), QString(), TOOL_CALLIGRAPHIC);
    m_pPolygonAction = makeToolAction(QStringLiteral("Toolbar_Polygon.png"), tr("Regular Polygons"),
                                      tr("Regular Polygons"), QString(), TOOL_REGULARPOLYGON);
    m_pMagicPenAction = makeToolAction(QStringLiteral("Toolbar_Presentation.png"), tr("Magic Pen"), tr("Magic Pen"),
                                       QStringLiteral("Ctrl+9"), TOOL_PRESENTATION);
    m_pCreativePenAction = makeToolAction(QStringLiteral("Toolbar_FancyPen.png"), tr("Creative Pen"),
                                          tr("Creative Pens"), QStringLiteral("Ctrl+3"), TOOL_FANCYPEN);
    m_pShapeRecognitionAction = makeToolAction(QStringLiteral("Toolbar_ShapeRecognition.png"),
                                               tr("Shape Recognition Pen"), QString(), QString(), TOOL_SHAPERECOGNITION);
    m_pEraserAction = makeToolAction(QStringLiteral("Toolbar_Eraser.png"), tr("Eraser"), QString(),
                                     QStringLiteral("Ctrl+4"), TOOL_ERASER);
    m_pLineAction = makeToolAction(QStringLiteral("Toolbar_Line.png"), tr("Line"), tr("Lines"),
                                   QStringLiteral("Ctrl+5"), TOOL_STRAIGHTLINE);
    m_pMeasurementAction = makeToolAction(QStringLiteral("Toolbar_MathTools.png"), tr("Measurement Tools"),
                                          tr("Measurement Tools"), QString(), TOOL_MEASUREMENT);
    m_pMeasurementAction->setCheckable(false);
    m_pFillAction = makeToolAction(QStringLiteral("Toolbar_Fill.png"), tr("Fill"), tr("Fill"),
                                   QStringLiteral("Ctrl+7"), TOOL_FILL);
    m_pFillAction->setAutoRaise(true);
    m_pFillAction->setPopupMode(QToolButton::DelayedPopup);
    m_pShapesAction = makeToolAction(QStringLiteral("Toolbar_Shapes.png"), tr("Shapes"), QString(),
                                     QStringLiteral("Ctrl+6"), TOOL_SHAPE);
    m_pTextAction = makeToolAction(QStringLiteral("Toolbar_Text.png"), tr("Text"), QString(),
                                   QStringLiteral("Ctrl+8"), TOOL_TEXT);

    m_pTableAction = new DragableWidgetAction(iconWithLarge(QStringLiteral("Toolbar_Table.png")), tr("Table"), this);
    m_pTableAction->setToolTip(tr("Insert Table"));
    m_pTableAction->setAutoRaise(true);
    m_pTableAction->setPopupMode(QToolButton::InstantPopup);
    m_pTableMenu = new OVTableMenu(this);
    m_pTableAction->setMenu(m_pTableMenu);
    connect(m_pTableMenu->getTableWidget(), &GridTableWidget::insertTable, this, [this](int rows, int columns) {
        if (m_pDocumentCommandsView)
            m_pDocumentCommandsView->SlotInsertTable(rows, columns);
    });
    connect(m_pTableMenu->getTableWidget(), &GridTableWidget::closeWidget, m_pTableMenu, &QMenu::close);

    m_pMoveToolbarAction = new DragableWidgetAction(
        OVAppInfo::getResource<QIcon>(QStringLiteral("Toolbar_ToggleToolbar.png")), tr("Move Toolbar"), this);
    connect(m_pMoveToolbarAction, &QAction::triggered, this, &CMainWindow::slotMoveToolbar);
    // The on-screen keyboard comes with the window's keyboard command.
    m_pKeyboardAction = new DragableWidgetAction(OVAppInfo::getResource<QIcon>(QStringLiteral("Toolbar_Keyboard.png")),
                                                 tr("Orvel Keyboard"), this);
    m_pToolbarOptionsAction = new DragableWidgetAction(
        OVAppInfo::getResource<QIcon>(QStringLiteral("Toolbar_ArrowSideways.png")), tr("Toolbar Options"), this);
    connect(m_pToolbarOptionsAction, &QAction::triggered, this, &CMainWindow::slotMoreButtons);
    m_pCustomizeToolbarAction = new DragableWidgetAction(
        OVAppInfo::getResource<QIcon>(QStringLiteral("Toolbar_Customize.png")), tr("Customize Toolbar..."), this);
    connect(m_pCustomizeToolbarAction, &QAction::triggered, this, &CMainWindow::showToolbarCustomizeDialog);

    OVGalleryTabWidget* tabs = m_pSideDock->getTabWidget();
    connect(tabs, &OVGalleryTabWidget::sideDockDeleteButtonPressed, m_pDeleteToolbarAction, &QAction::trigger);
    connect(tabs, &OVGalleryTabWidget::sideDockPreviousButtonPressed, m_pPrevPageAction, &QAction::trigger);
    connect(tabs, &OVGalleryTabWidget::sideDockNextButtonPressed, m_pNextPageAction, &QAction::trigger);
    connect(tabs, &OVGalleryTabWidget::sideDockNewButtonPressed, m_pBlankPageAction, &QAction::trigger);

    attachToolMenus();
}

void CMainWindow::attachToolMenus()
{
    if (!m_pDocumentCommandsView || !m_pPenAction)
        return;
    const std::pair<TOOL, DragableWidgetAction*> withMenus[] = {
        {TOOL_PEN, m_pPenAction},           {TOOL_CALLIGRAPHIC, m_pCalligraphicAction},
        {TOOL_REGULARPOLYGON, m_pPolygonAction}, {TOOL_FANCYPEN, m_pCreativePenAction},
        {TOOL_ERASER, m_pEraserAction},     {TOOL_STRAIGHTLINE, m_pLineAction},
        {TOOL_MEASUREMENT, m_pMeasurementAction}, {TOOL_SHAPE, m_pShapesAction},
        {TOOL_TEXT, m_pTextAction}};
    for (const auto& entry : withMenus) {
        m_pDocumentCommandsView->AddCustomMenuToAction(entry.first, entry.second);
        entry.second->setShowsMenuInToolbar(false);
    }
}

void CMainWindow::setDocumentCommandsView(IDocumentCommandsView* view)
{
    m_pDocumentCommandsView = view;
    if (!view)
        return;
    // The window is made before the view: the view's part of the actions
    // is hooked up when it arrives.
    attachToolMenus();
    if (QObject* object = view->viewObject())
        connectViewSignals(object);
}

void CMainWindow::connectViewSignals(QObject* view)
{
    // By name: the view's class lies beside the window, not below it; a
    // signal or slot the view does not have yet is left out.
    const QMetaObject* meta = view->metaObject();
    auto has = [meta](const char* signature, bool signal) {
        const QByteArray normal = QMetaObject::normalizedSignature(signature);
        return (signal ? meta->indexOfSignal(normal) : meta->indexOfSlot(normal)) >= 0;
    };
    if (has("SlotDocumentZoomChanged(int)", false))
        connect(this, SIGNAL(DocumentZoomChanged(int)), view, SLOT(SlotDocumentZoomChanged(int)));
    const struct {
        const char* viewSignal;
        QObject* receiver;
        const char* member;
    } links[] = {
        {"setScreenCurtainCheckbox(bool)", m_pSideDock, SIGNAL(setScreenCurtainCheckbox(bool))},
        {"fullScreenFinished()", m_pFullScreenAction, SLOT(trigger())},
        {"TextEditingStarted()", m_pSelectAction, SLOT(trigger())},
        {"TextEditingStarted()", this, SLOT(PauseClearToolAssignments())},
        {"TextEditingFinished()", this, SLOT(SlotTextEditingFinished())},
        {"allowedToCalligraphicInk(bool)", this, SLOT(slotAllowedToCalligraphicInk(bool))},
        {"updateMenuForBoardTool(TOOL)", this, SLOT(SlotUpdateMenuForBoardTool(TOOL))},
        {"updateCustomMenuItems(TOOL,int)", this, SLOT(SlotUpdateCustomMenuItems(TOOL,int))},
        {"populateBackgroundContextMenu(QMenu&)", this, SLOT(SlotPopulateBackgroundContextMenu(QMenu&))},
        {"populateSelectionContextMenu(QMenu&,CONTEXT_MENU_SETTINGS*)", this,
         SLOT(SlotPopulateSelectionContextMenu(QMenu&,CONTEXT_MENU_SETTINGS*))},
        {"populateUnlockContextMenu(QMenu&,bool)", this, SLOT(SlotPopulateUnlockContextMenu(QMenu&,bool))},
        {"populateInfiniteClonerContextMenu(QMenu&)", this, SLOT(SlotPopulateInfiniteClonerContextMenu(QMenu&))},
        {"printDocument()", this, SLOT(SlotPrintDocument())},
    };
    for (const auto& link : links)
        if (has(link.viewSignal, true))
            connect(view, QByteArray("2") + link.viewSignal, link.receiver, link.member);
}

void CMainWindow::CreateZoomActions()
{
    auto* zoom = new DragableWidgetAction(OVAppInfo::getResource<QIcon>(QStringLiteral("Toolbar_Zoom.png")), tr("Zoom"), this);
    zoom->setToolTip(tr("Zoom"));
    zoom->setPopupMode(QToolButton::InstantPopup);
    m_pZoomAction = zoom;
    m_pZoomMenu = new QMenu(tr("Zoom"), this);
    m_pZoomGroup = new QActionGroup(this);

    bool numeric = false;
    const int stored = QSettings().value(FoliosetSettings::ZoomRatioKey).toInt(&numeric);
    m_nZoomRatio = numeric ? stored : 0;
    if (std::find(std::begin(kZoomLevels), std::end(kZoomLevels), m_nZoomRatio) == std::end(kZoomLevels))
        m_nZoomRatio = -1;

    const QString names[] = {tr("50%"),  tr("75%"),  tr("100%"),        tr("125%"),      tr("150%"),
                             tr("200%"), tr("300%"), tr("Entire Page"), tr("Page Width")};
    for (int i = 0; i < 9; ++i) {
        if (kZoomLevels[i] == -2)
            m_pZoomMenu->addSeparator();
        QAction* level = new QAction(names[i], this);
        level->setData(kZoomLevels[i]);
        level->setCheckable(true);
        m_pZoomGroup->addAction(level);
        m_pZoomMenu->addAction(level);
        if (kZoomLevels[i] == m_nZoomRatio)
            level->setChecked(true);
    }
    m_pZoomAction->setMenu(m_pZoomMenu);
    connect(m_pZoomMenu, &QMenu::triggered, this, &CMainWindow::SlotUpdateZoom);
}
