// The drop-down menus of the toolbar's tool buttons: every variant of a tool
// kind as a picture drawn by the tool, bound to the tool manager's lists;
// choosing one makes it the current tool and updates the contextual toolbar.
#include "WhiteBoardView.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QPixmap>
#include <QStringList>

#include <algorithm>

#include "DrawingTool.h"
#include "INotePageController.h"
#include "IWhiteBoardViewServices.h"
#include "NotePageController.h"
#include "SDGraphicsContext.h"
#include "ToolManager.h"

namespace {

const int kPictureMargin = 31;

typedef CAtlArray<boost::shared_ptr<CDrawingTool>> ToolArray;

ToolArray ToolsForMenu(TOOL kind)
{
    ToolArray tools;
    if (pGlobalToolManager_G)
        pGlobalToolManager_G->GetCopyOfToolsForMenu(kind, tools);
    return tools;
}

// The second kind a menu shows after a separator, or the kind itself.
TOOL SecondKind(TOOL kind)
{
    if (kind == TOOL_PEN)
        return TOOL_HILIGHTER;
    if (kind == TOOL_STRAIGHTLINE)
        return TOOL_CURVELINE;
    return kind;
}

QPixmap createCustomMenuPixmap(const CSize& size, const boost::shared_ptr<CDrawingTool>& tool)
{
    QPixmap picture(size.cx, size.cy);
    picture.fill(QColor(0, 0, 0, 0));
    {
        boost::shared_ptr<SDGraphicsContext> context(new SDGraphicsContext(&picture));
        context->SetSmoothingMode(SDSmoothingModeHighQuality);
        tool->DrawItem(context, CRect(0, 0, size.cx, size.cy), false, false);
    }
    return picture;
}

CSize PictureSize(TOOL kind, const boost::shared_ptr<CDrawingTool>& tool)
{
    CSize size = tool->GetMenuItemSize();
    if (kind != TOOL_ERASER)
        size.cx += kPictureMargin;
    return size;
}

// Adds one picture entry per tool, numbering from a first index.
struct createCustomMenuItems {
    IWhiteBoardViewServices* services;
    CWhiteBoardView* view;
    QMenu* menu;
    QActionGroup* group;
    QAction* action;
    TOOL kind;
    int index;

    void operator()(const boost::shared_ptr<CDrawingTool>& tool)
    {
        // Drawn when the menu first shows it: most menus are never opened
        // in a session, and none before the window shows.
        const CSize size = PictureSize(kind, tool);
        QAction* entry = services->AddToolMenuEntryDrawnWhenShown(
            menu, QSize(size.cx, size.cy), [size, tool] { return createCustomMenuPixmap(size, tool); }, view);
        entry->setActionGroup(group);
        QObject::connect(entry, &QAction::triggered, action, &QAction::trigger);
        entry->setData(QStringList{QString::number(kind), QString::number(index)});
        ++index;
    }
};

// Draws the tools' pictures again into the menu's entries from a position.
struct updateMenuItems {
    IWhiteBoardViewServices* services;
    QList<QAction*> actions;
    TOOL kind;
    int position;

    void operator()(const boost::shared_ptr<CDrawingTool>& tool)
    {
        if (position < actions.size())
            services->SetToolMenuEntryPicture(actions[position], createCustomMenuPixmap(PictureSize(kind, tool), tool));
        ++position;
    }
};

template <typename Function>
Function iterateOverToolsArrayCallingFunc(const ToolArray& tools, Function function)
{
    return std::for_each(tools.GetData(), tools.GetData() + tools.GetCount(), function);
}

} // namespace

// A kind without tools gets an empty menu: the menu is still attached, so
// the button keeps working.
void CWhiteBoardView::AddCustomMenuToAction(TOOL kind, QAction* action)
{
    if (!action)
        return;
    const ToolArray tools = ToolsForMenu(kind);
    QMenu* menu = m_services->NewToolMenu(this);
    connect(action, &QAction::triggered, this, QOverload<bool>::of(&CWhiteBoardView::SlotToolTriggered));
    connect(menu, &QMenu::aboutToShow, this, QOverload<>::of(&CWhiteBoardView::SlotToolTriggered));
    QActionGroup* group = new QActionGroup(this);
    connect(group, &QActionGroup::triggered, this, &CWhiteBoardView::SlotCustomMenuItemSelected);

    createCustomMenuItems add =
        iterateOverToolsArrayCallingFunc(tools, createCustomMenuItems{m_services.get(), this, menu, group, action, kind, 0});
    if (SecondKind(kind) != kind) {
        menu->addSeparator();
        iterateOverToolsArrayCallingFunc(ToolsForMenu(SecondKind(kind)), add);
    }
    action->setMenu(menu);
}

void CWhiteBoardView::SlotCustomMenuItemSelected(QAction* entry)
{
    CToolManager* tools = pGlobalToolManager_G.get();
    if (!entry || !tools)
        return;
    const QStringList data = entry->data().toStringList();
    if (data.size() != 2)
        return;
    TOOL kind = static_cast<TOOL>(data[0].toInt());
    int index = data[1].toInt();
    if (SecondKind(kind) != kind) {
        const int first = static_cast<int>(ToolsForMenu(kind).GetCount());
        if (index >= first) {
            kind = SecondKind(kind);
            index -= first;
        }
    }
    POINTER_ID pointer = -1;
    INPUT_ID input = -1;
    tools->GetLastMouseEventInfo(pointer, input);
    if (((static_cast<uint32_t>(input) >> 8) & 0xFF) == 3 && kind != TOOL_ERASER)
        kind = TOOL_ERASER;

    const void* contextual = m_services->CurrentContextualToolbar();
    boost::shared_ptr<INotePageController> controller = m_context ? m_context->m_pPageController : nullptr;
    if (kind == TOOL_ERASER) {
        if (boost::shared_ptr<CNotePageController> concrete = boost::dynamic_pointer_cast<CNotePageController>(controller))
            concrete->DeselectNonMarqueeingOrManipulatedSets(INPUT_ID(-1));
        tools->OnToolSelectedFromMenu(kind, index);
    } else {
        if (controller) {
            controller->RemoveSelectionByInputType(pointer);
            controller->RemoveSelectionByInputType(POINTER_ID(-1));
        }
        if (kind != TOOL_MEASUREMENT)
            tools->OnToolSelectedFromMenu(kind, index);
    }
    m_services->MainToolBarToolChanged(kind, pointer);
    // A second choice from the same menu closes the toolbar the first opened.
    if (m_services->CurrentContextualToolbar() == contextual && m_services->IsContextualToolbarShowing())
        m_services->HideContextualToolbar();
    else
        m_services->ShowContextualToolbar(kind);
    emit refreshCurrentToolSettings();
}

// The line menu is refreshed like the pen menu: both parts, and the checked
// index moved past the separator.
void CWhiteBoardView::SlotUpdateCustomMenuItems(TOOL kind, int checked, const QMenu* menu)
{
    if (!menu)
        return;
    const QList<QAction*> actions = menu->actions();
    const ToolArray tools = ToolsForMenu(kind);
    iterateOverToolsArrayCallingFunc(tools, updateMenuItems{m_services.get(), actions, kind, 0});
    const int first = static_cast<int>(tools.GetCount());
    if (SecondKind(kind) != kind) {
        iterateOverToolsArrayCallingFunc(ToolsForMenu(SecondKind(kind)),
                                         updateMenuItems{m_services.get(), actions, SecondKind(kind), first + 1});
        if (checked >= first)
            ++checked;
    }
    if (checked >= 0 && checked < actions.size())
        actions[checked]->setChecked(true);
}
