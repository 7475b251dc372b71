// The controller's side of the contextual toolbars: where the toolbar of
// the current tool goes, showing and hiding it, following the windows and
// refreshing the previews of the tool variants.
#include "MainToolBarController.h"

#include "DrawingTool.h"
#include "FoliosetThemeView.h"
#include "IAnnotation4Base.h"
#include "IMainToolBarWindow.h"
#include "MainToolBar.h"
#include "OVAppInfo.h"
#include "OvlAnnotationView.h"
#include "OvlPanelView.h"
#include "OvlQtWidget.h"
#include "OvlScrollingToolbarView.h"
#include "ToolManager.h"
#include "ToolbarUtils.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace {

// Height in pixels of every contextual toolbar, and also of the strip that an adjusted theme view
// leaves free, so both uses have to change together.
const int kContextualHeight = 36;

bool themeEditing()
{
    OVAppInfo* info = OVAppInfo::applicationInfo();
    return info && info->inThemeMode;
}

// A widget's global rectangle as its first and last pixels.
void globalArea(const QWidget* widget, int& left, int& top, int& right, int& bottom)
{
    const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
    left = origin.x();
    top = origin.y();
    // Both ends are inclusive: a widget starting at 100 and 200 wide has its last pixel at 299.
    right = left + widget->frameGeometry().width() - 1;
    bottom = top + widget->frameGeometry().height() - 1;
}

} // namespace

// Works out the global rectangle in three steps: find the area the toolbar may cover, centre it on
// the anchor, then push or shrink it to fit. Nothing is moved here; callers pass the result to the
// show or reposition methods or keep it in m_current.
void MainToolBarController::determineContextualToolbarPositionAndSize(
    const boost::shared_ptr<OvlScrollingToolbarView>& toolbar, const QWidget* anchor, int& x, int& y, int& width,
    int& height)
{
    const float preferred = toolbar ? toolbar->GetPreferredSize().Width : 0.f;
    IMainToolBarWindow* window = m_pMainToolBar ? m_pMainToolBar->hostWindow() : nullptr;

    int left = 0, top = 0, right = -1, bottom = -1;
    QWidget* area = nullptr;
    // The theme view is used in theme mode alone. If the window has none, area is null again and
    // the whiteboard view takes over.
    if (themeEditing() && window && (area = window->themeView())) {
        globalArea(area, left, top, right, bottom);
        // A theme view that made room for the toolbar left the strip just
        // outside its rectangle: above it, or below it when atBottom.
        bool atBottom = false;
        auto* theme = qobject_cast<FoliosetThemeView*>(area);
        if (theme && theme->isAdjustedForToolbar(atBottom)) {
            if (!atBottom)
                top -= kContextualHeight;
            // Computed from the already shifted top. For a view at 100 with height 400, a strip
            // above gives 64 to 499, because the shift and the added height cancel out at the
            // bottom; a strip below gives 100 to 535.
            bottom = top + area->frameGeometry().height() - 1 + kContextualHeight;
        }
    } else if (window && (area = window->whiteboardView())) {
        globalArea(area, left, top, right, bottom);
    }
    // Visible scroll bars are taken off the area so that the toolbar does not cover them. The cast
    // gives null for a view that is not a scroll area, and also when no view was found.
    if (auto* scroll = qobject_cast<QScrollArea*>(area)) {
        if (scroll->verticalScrollBar() && scroll->verticalScrollBar()->isVisible())
            right -= scroll->verticalScrollBar()->frameGeometry().width();
        if (scroll->horizontalScrollBar() && scroll->horizontalScrollBar()->isVisible())
            bottom -= scroll->horizontalScrollBar()->frameGeometry().height();
    }

    if (anchor) {
        const int ax = anchor->mapToGlobal(QPoint(0, 0)).x();
        const int aw = anchor->frameGeometry().width();
        // Centres the toolbar on the button: a button at 300 that is 40 wide and a toolbar of 200
        // give 300 + 20 - 100 = 220. The left edge of the area is the lower limit.
        x = int(float(ax) + float(aw) * 0.5f - preferred * 0.5f);
        if (x < left)
            x = left;
    } else {
        x = left;
    }
    // The toolbar lies along the edge of the area on the main toolbar's side: at the bottom edge
    // when that one is at the bottom, otherwise at the top.
    y = window && window->isMainToolBarAtBottom() ? bottom - kContextualHeight : top;
    width = int(preferred + 0.5f);
    height = kContextualHeight;
    // With right at 999, a toolbar of 200 at 850 moves to 799. If the area is too narrow, the left
    // edge wins and the width gives way: from 0 to 149, x would be -51, so the toolbar starts at 0
    // with a width of 149.
    if (x + width > right) {
        x = right - width;
        if (x < left) {
            width -= left - x;
            x = left;
        }
    }
}

// Uses the placement stored when the tool changed, without working it out again. Nothing happens
// if the view has since been destroyed, as the record holds it weakly.
void MainToolBarController::ShowCurrentContextualToolbar()
{
    const boost::shared_ptr<OvlScrollingToolbarView> toolbar = m_current.toolbar.lock();
    if (toolbar && m_pMainToolBar)
        m_pMainToolBar->showContextualToolbar(toolbar, m_current.x, m_current.y, m_current.width, m_current.height);
}

// Clears the record even when nothing is showing, so the next tool with a toolbar counts as a
// change in enableAppropriateToolButton. A call to the main toolbar's own hide method skips this.
void MainToolBarController::HideCurrentContextualToolbar()
{
    if (m_pMainToolBar && m_pMainToolBar->isContextualToolbarShowing())
        m_pMainToolBar->hideContextualToolbar();
    m_current.clear();
}

// Redraws the pictures on the variant buttons from the tools' present settings. Buttons are found
// by id, built from the pattern and the tool's index within its toolbar.
void MainToolBarController::updateContextualToolbarPreviewImages(TOOL tool, POINTER_ID pointer)
{
    CToolManager* tools = pGlobalToolManager_G.get();
    if (!tools || !m_pMainToolBar)
        return;
    const char* pattern = nullptr;
    int offset = 0;
    switch (int(tool)) {
    case 1:
        pattern = "Folioset.Toolbar.PensToolbar.PenButton%1";
        break;
    case 3:
        pattern = "Folioset.Toolbar.PensToolbar.PenButton%1";
        // Highlighters continue the pens' numbering: with 5 pens, highlighter 1 is drawn on
        // PenButton6.
        offset = menuToolCount(TOOL_PEN);
        break;
    case 2:
        pattern = "Folioset.Toolbar.CalligraphicToolbar.CalligraphicPenButton%1";
        break;
    case 4:
        pattern = "Folioset.Toolbar.FancyPensToolbar.FancyPenButton%1";
        break;
    case 5:
        pattern = "Folioset.Toolbar.TextToolbar.TextButton%1";
        break;
    case 6:
        pattern = "Folioset.Toolbar.LineToolbar.LineButton%1";
        break;
    case 7:
        pattern = "Folioset.Toolbar.LineToolbar.LineButton%1";
        offset = menuToolCount(TOOL_STRAIGHTLINE);
        break;
    case 8:
        pattern = "Folioset.Toolbar.ShapeToolbar.ShapeButton%1";
        break;
    case 9:
        pattern = "Folioset.Toolbar.RegularPolygonToolbar.RegularPolygonButton%1";
        break;
    case 10:
        pattern = "Folioset.Toolbar.IrregularPolygonToolbar.IrregularPolygonButton%1";
        break;
    default:
        // Erasers and measurement tools show fixed images.
        return;
    }
    const boost::shared_ptr<OvlScrollingToolbarView> bar = m_pMainToolBar->getContextualToolbarForTool(tool);
    if (!bar)
        return;
    CAtlArray<boost::shared_ptr<CDrawingTool>> menuTools;
    tools->GetCopyOfToolsForMenu(tool, menuTools);
    const int count = int(menuTools.GetCount());
    const int idx = int(tools->GetCurrentSelectedToolIndex(tool, tools->GetInputID(pointer)));
    QList<int> indices;
    // Without a selection all variants are redrawn; otherwise the selected one is enough.
    // OnCurrentToolChange relies on this when it steps through the creative pens.
    if (idx == -1)
        for (int i = 0; i < count; ++i)
            indices << i;
    else
        indices << idx;

    for (int i : indices) {
        // The offset belongs in the button id alone. The list of menu tools holds a single kind,
        // so it is indexed with the plain i.
        const CAtlString id(QString::fromLatin1(pattern).arg(i + offset));
        const auto button = boost::dynamic_pointer_cast<OvlPanelView>(bar->GetSubViewWithId(id));
        if (!button)
            continue;
        boost::shared_ptr<OvlAnnotationView> preview;
        // The first annotation view inside the button is its preview; a button without one is
        // skipped below.
        for (const boost::shared_ptr<OvlWidgetView>& child : *button->WidgetViews())
            if ((preview = boost::dynamic_pointer_cast<OvlAnnotationView>(child)))
                break;
        // The selected index comes from the manager and not from the list, so it is checked
        // against the list's length before use.
        if (!preview || i < 0 || i >= count || !menuTools[i])
            continue;
        CComPtr<IAnnotation4Base> prototype = menuTools[i]->CreateToolPrototype(boost::shared_ptr<ITempFileManager>());
        // A tool without a page object keeps the preview it has.
        if (!prototype)
            continue;
        // The prototype is prepared for preview first and handed to the view afterwards, so the
        // view receives the finished annotation.
        ToolbarUtils::GenerateToolPreview(tool, prototype);
        preview->SetAnnotation(prototype, false);
    }
}

// --- Following the windows ---------------------------------------------------------------

void MainToolBarController::slotToolbarMoved()
{
    // After the toolbar's layout has settled.
    QTimer::singleShot(0, this, &MainToolBarController::updateContextualToolbarLocation);
}

// Places the toolbar that is showing, taken from the main toolbar and not from m_current, whose
// stored coordinates stay as they were. The anchor is the current tool's button; without a tool
// manager it is that of kind 0.
void MainToolBarController::updateContextualToolbarLocation()
{
    if (!m_pMainToolBar || !m_pMainToolBar->isContextualToolbarShowing())
        return;
    const boost::shared_ptr<OvlScrollingToolbarView> toolbar = m_pMainToolBar->getCurrentContextualToolbar();
    CToolManager* tools = pGlobalToolManager_G.get();
    const TOOL tool = tools ? tools->GetCurrentTool() : TOOL(0);
    const QWidget* anchor = qobject_cast<QWidget*>(m_pMainToolBar->widgetForTool(tool));
    int x = 0, y = 0, width = 0, height = 0;
    determineContextualToolbarPositionAndSize(toolbar, anchor, x, y, width, height);
    m_pMainToolBar->repositionContextualToolbar(x, y, width, height);
}

void MainToolBarController::mainWindowGeometryChange()
{
    updateContextualToolbarLocation();
}

void MainToolBarController::whiteboardViewGeometryChange()
{
    updateContextualToolbarLocation();
}

void MainToolBarController::mainWindowActivationChange()
{
    if (!m_pMainToolBar || !m_pMainToolBar->isContextualToolbarShowing())
        return;
    IMainToolBarWindow* window = m_pMainToolBar->hostWindow();
    // The toolbar has a window of its own, so its stacking has to follow the main window's
    // activation by hand. With no host window it is lowered.
    if (window && window->isActiveWindow())
        m_pMainToolBar->raiseContextualToolbar();
    else
        m_pMainToolBar->lowerContextualToolbar();
}

// Hides the contextual toolbar along with the main toolbar and brings one back when the main
// toolbar is visible again. It reads isVisible, so it has to be called after the visibility has
// changed.
void MainToolBarController::toolbarVisibilityChanged()
{
    if (!m_pMainToolBar)
        return;
    if (!m_pMainToolBar->isVisible()) {
        if (m_pMainToolBar->isContextualToolbarShowing()) {
            // Set just when a toolbar was really showing, so one that was closed earlier does not
            // reappear with the main toolbar.
            m_reshowPending = true;
            m_pMainToolBar->hideContextualToolbar();
        }
        return;
    }
    CToolManager* tools = pGlobalToolManager_G.get();
    const TOOL tool = tools ? tools->GetCurrentTool() : TOOL(0);
    // Looked up afresh, because the tool may have changed in the meantime: hidden with the pens
    // and shown again with the eraser, the eraser's toolbar appears.
    const boost::shared_ptr<OvlScrollingToolbarView> toolbar = m_pMainToolBar->getContextualToolbarForTool(tool);
    if (m_reshowPending && toolbar && !m_pMainToolBar->isContextualToolbarShowing()) {
        const QWidget* anchor = qobject_cast<QWidget*>(m_pMainToolBar->widgetForTool(tool));
        int x = 0, y = 0, width = 0, height = 0;
        determineContextualToolbarPositionAndSize(toolbar, anchor, x, y, width, height);
        m_pMainToolBar->showContextualToolbar(toolbar, x, y, width, height);
    }
    // Cleared even if nothing could be shown, so a request left over from this round does not open
    // a toolbar later.
    m_reshowPending = false;
}
