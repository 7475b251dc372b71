/*
 * Translates between positions of buttons on the contextual toolbars and tool indices in the tool
 * manager, in both directions. OnTrigger turns a pressed button's command into its position and
 * selects the tool there, while OnCurrentToolChange goes the other way: it refreshes previews,
 * then checks the matching button, then the matching menu entry. Toolbars that serve two kinds
 * list the second kind's buttons after the first's, so menuToolCount of the first kind is
 * subtracted on the way in and added on the way out. The record m_current remembers which toolbar
 * belongs to the tool and where it goes, even while nothing is showing.
 */
#include "MainToolBarController.h"

#include "DrawingTool.h"
#include "IMainToolBarWindow.h"
#include "MainToolBar.h"
#include "MainWindow.h"
#include "OVAppInfo.h"
#include "OvlCommonStrings.h"
#include "OvlPanelView.h"
#include "OvlScrollingToolbarView.h"
#include "OvlToggleButtonView.h"
#include "OvlTrigger.h"
#include "SDImage.h"
#include "ToolManager.h"
#include "ToolbarConstants.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QToolButton>

using namespace ToolbarConstants;

MainToolBarController::CurrentContextualToolbarInfo::~CurrentContextualToolbarInfo()
{
    toolbar.reset();
}

// A cleared record locks to a null pointer, which enableAppropriateToolButton finds equal to the
// empty view of a tool without a toolbar.
void MainToolBarController::CurrentContextualToolbarInfo::clear()
{
    toolbar.reset();
    x = y = width = height = 0;
}

// The window pointer is null when parent is not a CMainWindow. The toolbar is a plain pointer and
// may also be null, which is why the methods test it before use.
MainToolBarController::MainToolBarController(MainToolBar* toolbar, QWidget* parent)
    : QObject(nullptr)
    , m_pMainToolBar(toolbar)
    , m_pMainWindow(qobject_cast<CMainWindow*>(parent))
{
    m_current.clear();
    m_reshowPending = false;
    initializeResourceMap();
    if (m_pMainToolBar)
        connect(m_pMainToolBar, &MainToolBar::toolbarMoved, this, &MainToolBarController::slotToolbarMoved);
    m_firstCreativePenChange = true;
    m_ignoreCount = 0;
}

MainToolBarController::~MainToolBarController()
{
    // The disconnect works on the plain pointer, so the toolbar object has to exist still when its
    // controller is destroyed.
    if (m_pMainToolBar)
        disconnect(m_pMainToolBar, &MainToolBar::toolbarMoved, this, &MainToolBarController::slotToolbarMoved);
    m_pMainToolBar = nullptr;
    m_pMainWindow = nullptr;
    m_current.toolbar.reset();
    m_images.RemoveAll();
}

// Holds bare file names; GetImageResource resolves them to a path when an image is asked for. An
// id that is not listed here has no image.
void MainToolBarController::initializeResourceMap()
{
    m_images.SetAt(IMAGE_RESOURCE_ID_TB_ERASERTOOLTHIN, CAtlString(L"Toolbar_EraserMenuThinLine.png"));
    m_images.SetAt(IMAGE_RESOURCE_ID_TB_ERASERTOOLMEDIUM, CAtlString(L"Toolbar_EraserMenuMedLine.png"));
    m_images.SetAt(IMAGE_RESOURCE_ID_TB_ERASERTOOLTHICK, CAtlString(L"Toolbar_EraserMenuThickLine.png"));
    m_images.SetAt(IMAGE_RESOURCE_ID_TB_RULER, CAtlString(L"Toolbar_Ruler.png"));
    m_images.SetAt(IMAGE_RESOURCE_ID_TB_PROTRACTOR, CAtlString(L"Toolbar_Protractor.png"));
    m_images.SetAt(IMAGE_RESOURCE_ID_TB_GEODREIECK, CAtlString(L"Toolbar_Geodreieck.png"));
    m_images.SetAt(IMAGE_RESOURCE_ID_TB_COMPASS, CAtlString(L"Toolbar_Compass.png"));
}

// Counts by copying the manager's menu list for the kind. Without a tool manager the count is 0,
// so an offset taken from it shifts nothing.
int MainToolBarController::menuToolCount(TOOL kind)
{
    CToolManager* tools = pGlobalToolManager_G.get();
    if (!tools)
        return 0;
    CAtlArray<boost::shared_ptr<CDrawingTool>> list;
    tools->GetCopyOfToolsForMenu(kind, list);
    return int(list.GetCount());
}

// --- Triggers ---------------------------------------------------------------------------

void MainToolBarController::OnTrigger(OvlWidgetView* source, const boost::shared_ptr<OvlTrigger>& trigger,
                                      const boost::shared_ptr<OvlEvent>& event)
{
    // The base class sees each trigger first, even a null one or one that this class goes on to
    // handle.
    OvlController::OnTrigger(source, trigger, event);
    if (!trigger || !m_pMainToolBar)
        return;
    if (trigger->CompareCommand(OvlCommand::csCloseToolbar)) {
        m_pMainToolBar->hideContextualToolbar();
        return;
    }
    const CAtlString command = trigger->GetCommand();

    // Each contextual toolbar's labels, in the order they are searched; a
    // second kind continues the first's buttons.
    struct Row {
        const CAtlString* toolbarId;
        TOOL first;
        bool hasSecond;
        TOOL second;
    };
    const Row rows[] = {{&ID_PENS_TOOLBAR, TOOL_PEN, true, TOOL_HILIGHTER},
                        {&ID_CALLIGRAPHIC_TOOLBAR, TOOL_CALLIGRAPHIC, false, TOOL_CALLIGRAPHIC},
                        {&ID_FANCYPENS_TOOLBAR, TOOL_FANCYPEN, false, TOOL_FANCYPEN},
                        {&ID_ERASER_TOOLBAR, TOOL_ERASER, false, TOOL_ERASER},
                        {&ID_LINE_TOOLBAR, TOOL_STRAIGHTLINE, true, TOOL_CURVELINE},
                        {&ID_SHAPE_TOOLBAR, TOOL_SHAPE, false, TOOL_SHAPE},
                        {&ID_REGULAR_POLYGON_TOOLBAR, TOOL_REGULARPOLYGON, false, TOOL_REGULARPOLYGON},
                        {&ID_TEXT_TOOLBAR, TOOL_TEXT, false, TOOL_TEXT},
                        {&ID_IRREGULAR_POLYGON_TOOLBAR, TOOL_IRREGULARPOLYGON, false, TOOL_IRREGULARPOLYGON},
                        {&ID_MATHTOOLS_TOOLBAR, TOOL_MEASUREMENT, false, TOOL_MEASUREMENT}};
    // The first toolbar whose command list holds the command decides, and the search ends there.
    // Toolbars without a list are passed over, and a command found in none has no effect here.
    for (const Row& row : rows) {
        const CAtlArray<CAtlString>* commands = m_pMainToolBar->contextualCommands(*row.toolbarId);
        if (!commands)
            continue;
        // The position in the command list is what identifies the tool; -1 means that the command
        // is not on this toolbar.
        int i = -1;
        for (size_t k = 0; k < commands->GetCount(); ++k)
            if ((*commands)[k].Compare(command) == 0) {
                i = int(k);
                break;
            }
        if (i < 0)
            continue;
        // Measurement tools are inserted by the window instead of being selected in the tool
        // manager. Positions 0 to 3 are passed on as they are; later ones are swallowed.
        if (row.first == TOOL_MEASUREMENT) {
            if (i < 4)
                if (IMainToolBarWindow* window = m_pMainToolBar->hostWindow())
                    window->insertMeasurementTool(i);
            return;
        }
        CToolManager* tools = pGlobalToolManager_G.get();
        if (!tools)
            return;
        // The stored toolbar may hold more buttons than the kinds have
        // tools: a position past them chooses nothing.
        const int n = menuToolCount(row.first);
        // With 5 pens and 3 highlighters, position 3 selects pen 3 and position 6 selects
        // highlighter 1, since 6 - 5 = 1. Position 8 would be highlighter 3, which is out of
        // range, so nothing is selected.
        if (i < n)
            tools->OnToolSelectedFromMenu(row.first, i);
        else if (row.hasSecond && i - n < menuToolCount(row.second))
            tools->OnToolSelectedFromMenu(row.second, i - n);
        return;
    }
}

// An unknown id is entered with an empty file name, so the table grows by one and later requests
// find that entry. Both cases return an empty pointer. The loaded image is not stored here, just
// its name.
boost::shared_ptr<SDImage> MainToolBarController::GetImageResource(const CAtlString& imageId)
{
    CAtlString file;
    if (!m_images.Lookup(imageId, file)) {
        file.Empty();
        m_images.SetAt(imageId, file);
    }
    if (file.IsEmpty())
        return boost::shared_ptr<SDImage>();
    const QString path = OVAppInfo::pathForResource(QString(file), QString());
    return SDImage::FromFile(CAtlString(path));
}

// Unlike GetImageResource, this leaves the table as it is when the id is unknown.
CAtlString MainToolBarController::imageFileName(const CAtlString& imageId) const
{
    CAtlString file;
    return m_images.Lookup(imageId, file) ? file : CAtlString();
}

// The alias itself is the source text of the translation, so where no translation is installed the
// alias comes back unchanged.
CAtlString MainToolBarController::GetStringForAlias(const CAtlString& alias)
{
    const QByteArray text = QString(alias).toUtf8();
    return CAtlString(QCoreApplication::translate("MainToolBarController", text.constData()));
}

void MainToolBarController::slotToolButtonClicked(bool)
{
}

// --- Tool changes -------------------------------------------------------------------------

bool MainToolBarController::toolHasContextualToolbar(TOOL tool)
{
    // True for kinds 1 to 9, 11 and 16; OnCurrentToolChange hides the showing toolbar for the
    // others.
    const int kind = int(tool);
    return (kind >= 1 && kind <= 9) || kind == 11 || kind == 16;
}

void MainToolBarController::OnCurrentToolChange(TOOL tool, POINTER_ID pointer)
{
    if (!m_pMainToolBar)
        return;
    if (!toolHasContextualToolbar(tool)) {
        // Hides the view but keeps m_current, so the record still names the toolbar of the last
        // tool that had one.
        if (m_pMainToolBar->isContextualToolbarShowing())
            m_pMainToolBar->hideContextualToolbar();
        return;
    }
    CToolManager* tools = pGlobalToolManager_G.get();
    if (tool == TOOL_FANCYPEN && m_firstCreativePenChange && tools) {
        const INPUT_ID input = tools->GetInputID(pointer);
        const unsigned idx = tools->GetCurrentSelectedToolIndex(TOOL_FANCYPEN, input);
        const CAtlArray<CAtlString>* ids = m_pMainToolBar->contextualIds(ID_FANCYPENS_TOOLBAR);
        const unsigned n = ids ? unsigned(ids->GetCount()) : 0;
        // The index is unsigned, so "none selected" (-1) becomes a huge number and takes the else
        // branch, where the preview method redraws all variants by itself. The flag then stays
        // set, and the full pass is tried again at the next change.
        if (idx < n) {
            // Every creative-pen button gets its preview once.
            for (unsigned k = 0; k < n; ++k) {
                // The preview method redraws just the selected variant, so each one is selected in
                // turn and the real choice restored afterwards. With 4 buttons and index 2 the
                // selection runs 0, 1, 2, 3 and ends at 2.
                tools->UpdateCurrentSelectedToolIndex(TOOL_FANCYPEN, k);
                updateContextualToolbarPreviewImages(TOOL_FANCYPEN, pointer);
            }
            tools->UpdateCurrentSelectedToolIndex(TOOL_FANCYPEN, idx);
            m_firstCreativePenChange = false;
        } else {
            updateContextualToolbarPreviewImages(TOOL_FANCYPEN, pointer);
        }
    } else {
        updateContextualToolbarPreviewImages(tool, pointer);
    }
    // Ignored tool changes stop this call from doing anything, while the previews above and the
    // menu below are still updated.
    enableAppropriateToolButton(tool);
    updateToolButtonMenu(tool, pointer);
}

void MainToolBarController::enableAppropriateToolButton(TOOL tool)
{
    if (m_ignoreCount > 0 || !m_pMainToolBar)
        return;
    const boost::shared_ptr<OvlScrollingToolbarView> bar = m_pMainToolBar->getContextualToolbarForTool(tool);
    CToolManager* tools = pGlobalToolManager_G.get();
    int idx = -1;
    // Takes the selection of the input that was last received, whereas updateToolButtonMenu uses
    // the pointer it is given. Without a manager the index stays -1 and no button ends up checked.
    if (tools)
        idx = int(tools->GetCurrentSelectedToolIndex(tool, tools->GetLastReceivedInputID()));

    const CAtlString* toolbarId = nullptr;
    switch (int(tool)) {
    case 1:
        toolbarId = &ID_PENS_TOOLBAR;
        break;
    case 3:
        toolbarId = &ID_PENS_TOOLBAR;
        // Highlighter buttons follow the pens: with 5 pens, highlighter 1 is button 6. An index of
        // -1 must stay as it is, as adding 5 would give 4 and check the last pen.
        if (idx != -1)
            idx += menuToolCount(TOOL_PEN);
        break;
    case 2:
        toolbarId = &ID_CALLIGRAPHIC_TOOLBAR;
        break;
    case 4:
        toolbarId = &ID_FANCYPENS_TOOLBAR;
        break;
    case 5:
        toolbarId = &ID_TEXT_TOOLBAR;
        break;
    case 6:
        toolbarId = &ID_LINE_TOOLBAR;
        break;
    case 7:
        toolbarId = &ID_LINE_TOOLBAR;
        if (idx != -1)
            idx += menuToolCount(TOOL_STRAIGHTLINE);
        break;
    case 8:
        toolbarId = &ID_SHAPE_TOOLBAR;
        break;
    case 9:
        toolbarId = &ID_REGULAR_POLYGON_TOOLBAR;
        break;
    case 10:
        toolbarId = &ID_IRREGULAR_POLYGON_TOOLBAR;
        break;
    case 11:
        toolbarId = &ID_ERASER_TOOLBAR;
        break;
    case 16:
        toolbarId = &ID_MATHTOOLS_TOOLBAR;
        break;
    default:
        HideCurrentContextualToolbar();
        return;
    }

    const CAtlArray<CAtlString>* ids = m_pMainToolBar->contextualIds(*toolbarId);
    // Sets every toggle button, not just the chosen one, so the previous check mark goes away.
    // Sub-views that are not toggle buttons are skipped but still count as positions.
    for (size_t k = 0; bar && ids && k < ids->GetCount(); ++k) {
        auto* toggle = dynamic_cast<OvlToggleButtonView*>(bar->GetSubViewWithId((*ids)[k]).get());
        if (toggle)
            toggle->SetChecked(int(k) == idx);
    }

    const boost::shared_ptr<OvlScrollingToolbarView> current = m_current.toolbar.lock();
    // A change within one toolbar, such as from pen to highlighter, needs no more than the new
    // check mark; neither placement nor visibility changes.
    if (bar == current)
        return;
    // Has to be read before the hide below, which would make it false.
    const bool wasShowing = m_pMainToolBar->isContextualToolbarShowing();
    HideCurrentContextualToolbar();
    const QWidget* anchor = qobject_cast<QWidget*>(m_pMainToolBar->widgetForTool(tool));
    m_current.clear();
    m_current.toolbar = bar;
    if (bar)
        determineContextualToolbarPositionAndSize(bar, anchor, m_current.x, m_current.y, m_current.width,
                                                  m_current.height);
    // One toolbar replaces another on screen, but a tool change does not open one when none was
    // showing. In that case the record just holds the placement for a later
    // ShowCurrentContextualToolbar.
    if (wasShowing && bar)
        ShowCurrentContextualToolbar();
}

void MainToolBarController::updateToolButtonMenu(TOOL tool, POINTER_ID pointer)
{
    if (!m_pMainToolBar)
        return;
    auto* button = qobject_cast<QToolButton*>(m_pMainToolBar->widgetForTool(tool));
    if (!button || !button->defaultAction() || !button->defaultAction()->menu())
        return;
    CToolManager* tools = pGlobalToolManager_G.get();
    if (!tools)
        return;
    int idx = int(tools->GetCurrentSelectedToolIndex(tool, tools->GetInputID(pointer)));
    if (idx != -1 && tool == TOOL_HILIGHTER)
        idx += menuToolCount(TOOL_PEN);
    else if (idx != -1 && tool == TOOL_CURVELINE)
        idx += menuToolCount(TOOL_STRAIGHTLINE);
    // The second string of an entry's data is its number, counted across both kinds like the
    // toolbar positions. Entries with fewer strings or without a valid number keep their check
    // state.
    for (QAction* entry : button->defaultAction()->menu()->actions()) {
        const QStringList data = entry->data().toStringList();
        if (data.size() < 2)
            continue;
        bool ok = false;
        const unsigned number = data[1].toUInt(&ok);
        if (ok)
            entry->setChecked(number == unsigned(idx));
    }
}

// Calls nest and have to be paired with EndIgnoreToolChanges; enableAppropriateToolButton does
// nothing while the count is above 0.
void MainToolBarController::BeginIgnoreToolChanges()
{
    ++m_ignoreCount;
}

bool MainToolBarController::EndIgnoreToolChanges()
{
    // After two Begin calls the first End returns false and the second true. Changes skipped
    // meanwhile are not replayed here; the result tells the caller that updates work again.
    --m_ignoreCount;
    return m_ignoreCount == 0;
}
