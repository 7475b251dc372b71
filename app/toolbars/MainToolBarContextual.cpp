// The main toolbar's side of the contextual toolbars: building them from
// the toolbar document, finding the toolbar and the main-toolbar button of
// a tool, and showing, hiding and moving the one host window.
#include "MainToolBar.h"

#include "IMainToolBarWindow.h"
#include "MainToolBarController.h"
#include "OVAppInfo.h"
#include "OvlDocumentModel.h"
#include "OvlQtWidget.h"
#include "OvlScrollingToolbarModel.h"
#include "OvlScrollingToolbarView.h"
#include "OvlToolbarModel.h"
#include "ToolbarConstants.h"

#include <QAction>

using namespace ToolbarConstants;

namespace {

// In theme mode the show, hide and move methods below also notify the main window; without
// application info the mode counts as off.
bool themeEditing()
{
    OVAppInfo* info = OVAppInfo::applicationInfo();
    return info && info->inThemeMode;
}

} // namespace

// Returns an empty pointer when the document is null or yields no scrolling toolbar model for this
// id, so the result has to be tested. The id and command arrays are filled from the same model the
// view is built on, and the view is handed back unshown.
boost::shared_ptr<OvlScrollingToolbarView> MainToolBar::CreateScrollingToolbarFromDocument(
    const boost::shared_ptr<OvlDocumentModel>& document, const CAtlString& toolbarId,
    const boost::shared_ptr<OvlController>& controller, OvlWidgetView* parentView)
{
    const boost::shared_ptr<OvlScrollingToolbarModel> model =
        document ? boost::dynamic_pointer_cast<OvlScrollingToolbarModel>(document->GetWidgetWithId(toolbarId))
                 : boost::shared_ptr<OvlScrollingToolbarModel>();
    if (!model)
        return boost::shared_ptr<OvlScrollingToolbarView>();
    // Every contextual toolbar has its close button, whatever the file says.
    model->SetClosable(true);
    InitializeIdAndCommandArrays(toolbarId, model->GetToolbar());
    boost::shared_ptr<OvlScrollingToolbarView> view(new OvlScrollingToolbarView());
    view->Initialize(model, controller, parentView);
    return view;
}

// Pen and highlighter share one view, as do straight and curved line, so the second kind of each
// pair is looked up under the first. A kind without an entry gets an empty one stored and an empty
// pointer returned; no toolbar is built here.
boost::shared_ptr<OvlScrollingToolbarView> MainToolBar::getContextualToolbarForTool(TOOL tool)
{
    TOOL key = tool;
    if (tool == TOOL_HILIGHTER)
        key = TOOL_PEN;
    else if (tool == TOOL_CURVELINE)
        key = TOOL_STRAIGHTLINE;
    boost::shared_ptr<OvlScrollingToolbarView> view;
    if (!m_contextualToolbars.Lookup(key, view))
        m_contextualToolbars.SetAt(key, view);
    return view;
}

// An unknown id becomes kind 0 in convertIdToTool, so it gives the same result as the id of the
// select button.
boost::shared_ptr<OvlScrollingToolbarView> MainToolBar::getContextualToolbarForToolId(const CAtlString& id)
{
    return getContextualToolbarForTool(convertIdToTool(id));
}

// Kinds 1 and 3 share the pen button, 6 and 7 the line button. Kinds without a case, such as 10
// and 15, give an empty id, which widgetForTool takes to mean that there is no button.
CAtlString MainToolBar::convertToolToId(TOOL tool)
{
    switch (int(tool)) {
    case 0:
        return ID_SELECTTOOL_BUTTON;
    case 1:
    case 3:
        return ID_PENTOOL_BUTTON;
    case 2:
        return ID_CALLIGRAPHICTOOL_BUTTON;
    case 4:
        return ID_FANCYPENTOOL_BUTTON;
    case 5:
        return ID_TEXTTOOL_BUTTON;
    case 6:
    case 7:
        return ID_LINETOOL_BUTTON;
    case 8:
        return ID_SHAPETOOL_BUTTON;
    case 9:
        return ID_REGULARPOLYGON_BUTTON;
    case 11:
        return ID_ERASERTOOL_BUTTON;
    case 12:
        return ID_FILLTOOL_BUTTON;
    case 13:
        return ID_SHAPERECOGNITIONTOOL_BUTTON;
    case 14:
        return ID_PRESENTATIONTOOL_BUTTON;
    case 16:
        return ID_MATHTOOLS_BUTTON;
    default:
        return CAtlString();
    }
}

// Inverts convertToolToId except where kinds share a button: 3 comes back as 1, and 7 as 6. An id
// outside the table gives 0, which the caller can't tell from the select button.
TOOL MainToolBar::convertIdToTool(const CAtlString& id)
{
    const std::pair<const CAtlString*, int> table[] = {
        {&ID_SELECTTOOL_BUTTON, 0},           {&ID_PENTOOL_BUTTON, 1},      {&ID_FANCYPENTOOL_BUTTON, 4},
        {&ID_CALLIGRAPHICTOOL_BUTTON, 2},     {&ID_ERASERTOOL_BUTTON, 11},  {&ID_LINETOOL_BUTTON, 6},
        {&ID_SHAPETOOL_BUTTON, 8},            {&ID_MATHTOOLS_BUTTON, 16},   {&ID_SHAPERECOGNITIONTOOL_BUTTON, 13},
        {&ID_PRESENTATIONTOOL_BUTTON, 14},    {&ID_FILLTOOL_BUTTON, 12},    {&ID_TEXTTOOL_BUTTON, 5},
        {&ID_REGULARPOLYGON_BUTTON, 9}};
    for (const auto& entry : table)
        if (id.Compare(*entry.first) == 0)
            return TOOL(entry.second);
    return TOOL(0);
}

QObject* MainToolBar::widgetForTool(TOOL tool)
{
    const CAtlString id = convertToolToId(tool);
    if (id.IsEmpty())
        return nullptr;
    QObject* object = nullptr;
    if (!m_objects.Lookup(id, object))
        m_objects.SetAt(id, nullptr);
    if (!object)
        return nullptr;
    // The map may hold an action or a widget. An action is exchanged for its widget, because
    // callers cast the result to QWidget and use it as the anchor for placement.
    if (auto* action = qobject_cast<QAction*>(object))
        return widgetForAction(action, true);
    return qobject_cast<QWidget*>(object);
}

void MainToolBar::showContextualToolbar(const boost::shared_ptr<OvlScrollingToolbarView>& toolbar, int x, int y,
                                        int width, int height)
{
    // The toolbar that is already current is left where it is, even if the coordinates differ;
    // repositionContextualToolbar is the way to move it.
    if (toolbar == m_currentContextual || !contextualHost())
        return;
    m_currentContextual = toolbar;
    contextualHost()->Initialize(boost::static_pointer_cast<OvlWidgetView>(toolbar));
    contextualHost()->setGeometry(x, y, width, height);
    if (contextualHost()->isVisible())
        contextualHost()->update();
    else
        contextualHost()->setVisible(true);
    if (themeEditing() && m_window)
        m_window->contextualToolbarUpdated();
}

void MainToolBar::showContextualToolbar(TOOL tool)
{
    const boost::shared_ptr<OvlScrollingToolbarView> toolbar = getContextualToolbarForTool(tool);
    if (!toolbar || !m_controller)
        return;
    // A null anchor is allowed: the toolbar then starts at the left edge of the area instead of
    // being centred on a button.
    const QWidget* anchor = qobject_cast<QWidget*>(widgetForTool(tool));
    int x = 0, y = 0, width = 0, height = 0;
    m_controller->determineContextualToolbarPositionAndSize(toolbar, anchor, x, y, width, height);
    showContextualToolbar(toolbar, x, y, width, height);
}

// Brings back a host that was hidden while its toolbar stayed current. After hideContextualToolbar
// there is no current toolbar, so this does nothing.
void MainToolBar::showContextualToolbar()
{
    if (m_currentContextual && contextualHost() && contextualHost()->isHidden())
        contextualHost()->show();
}

void MainToolBar::hideContextualToolbar()
{
    if (!m_currentContextual)
        return;
    // Dropped first, so isContextualToolbarShowing is already false while the host is hidden and
    // then emptied. The controller's own record stays untouched; its HideCurrentContextualToolbar
    // clears that as well.
    m_currentContextual.reset();
    if (contextualHost()) {
        contextualHost()->setVisible(false);
        contextualHost()->Initialize(boost::shared_ptr<OvlWidgetView>());
    }
    if (themeEditing() && m_window)
        m_window->contextualToolbarUpdated();
}

void MainToolBar::repositionContextualToolbar(int x, int y, int width, int height)
{
    if (!m_currentContextual || !contextualHost())
        return;
    contextualHost()->setGeometry(x, y, width, height);
    if (themeEditing() && m_window)
        m_window->contextualToolbarUpdated();
}

void MainToolBar::raiseContextualToolbar()
{
    if (contextualHost())
        contextualHost()->raise();
}

void MainToolBar::lowerContextualToolbar()
{
    if (contextualHost())
        contextualHost()->lower();
}

bool MainToolBar::isContextualToolbarShowing() const
{
    return m_currentContextual && contextualHost() && contextualHost()->isVisible();
}

// Returns 1 when the touch falls on the visible contextual toolbar, which then stays open. A touch
// elsewhere closes it and returns 0, as do all cases where there is nothing to close.
int MainToolBar::OnWhiteboardActivated(int x, int y)
{
    if (!m_window || !m_window->isAutoHideContextualToolbarOn() || !m_currentContextual || !contextualHost() ||
        !contextualHost()->isVisible())
        return 0;
    QWidget* view = m_window->whiteboardView();
    // The host's geometry is compared in global pixels, so view coordinates are mapped first: with
    // the view's origin at (100, 50), a touch at (10, 20) is tested as (110, 70).
    const QPoint touched = view ? view->mapToGlobal(QPoint(x, y)) : QPoint(x, y);
    if (contextualHost()->geometry().contains(touched))
        return 1;
    hideContextualToolbar();
    return 0;
}
