#include "SubPanelView.h"

#include "AnnotToolButton.h"
#include "BaseController.h"
#include "CommandButton.h"
#include "CommandToolModel.h"
#include "DrawToolButton.h"
#include "DrawToolModel.h"
#include "HelpButton.h"
#include "KeyButton.h"
#include "MenuButton.h"
#include "MenuToolModel.h"
#include "PanelLevelModel.h"
#include "PanelModel.h"
#include "PenButton.h"
#include "PointerToolButton.h"
#include "ShapeButton.h"
#include "SpaceModel.h"
#include "StateButton.h"

#include <QBoxLayout>

namespace
{

// The help command and the icon of a menu button.
constexpr int kHelpToolId = 512;
constexpr int kMenuButtonIcon = 105;
// The drawing tool that is pressed from the start.
constexpr unsigned int kDefaultDrawToolId = 106;

CButtonBase* MakeDrawToolButton(CDrawToolModel* draw, CBaseController* baseController)
{
    switch (draw->ToolID)
    {
    case 111:
    case 115:
    case 327:
        return new CPenButton(draw, baseController);
    case 104:
        return new CAnnotToolButton(draw, baseController);
    case kDefaultDrawToolId:
    {
        auto* button = new CAnnotToolButton(draw, baseController);
        if (baseController)
        {
            baseController->SetCurrentTool(button);
            baseController->SetDefaultTool(button);
        }
        button->setDown(true);
        return button;
    }
    case 501:
    case 504:
    case 505:
        return new CShapeButton(draw, baseController);
    default:
        return new CDrawToolButton(draw, baseController);
    }
}

CButtonBase* MakeCommandToolButton(CCommandToolModel* command, CBaseController* baseController)
{
    if (command->kind == TOOL_COMMAND && command->ToolID == kHelpToolId)
        return new CHelpButton(command, baseController);
    return new CCommandButton(command, baseController);
}

QBoxLayout* NewBoxLayout(QBoxLayout::Direction direction)
{
    auto* box = new QBoxLayout(direction);
    box->setSpacing(0);
    box->setContentsMargins(0, 0, 0, 0);
    return box;
}

} // namespace

CSubPanelView::CSubPanelView(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
}

CSubPanelView::CSubPanelView(CPanelModel* panelModel, int panelIndex, CBaseController* baseController,
                             ToolViewLists& lists, QWidget* parent)
    : QWidget(parent), m_index(panelIndex)
{
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    Create(panelModel, panelIndex, baseController, lists);
}

CSubPanelView::~CSubPanelView() = default;

bool CSubPanelView::IsCollapsable() const
{
    return m_panelModel && m_panelModel->name == CAtlString(L"collapsing");
}

QWidget* CSubPanelView::MakeToolWidget(CToolModel* tool, const CPanelLevelModel& level,
                                       CBaseController* baseController, QBoxLayout* line, CToolView** view)
{
    *view = nullptr;
    CButtonBase* button = nullptr;
    switch (tool->kind)
    {
    case TOOL_DRAW:
        button = MakeDrawToolButton(static_cast<CDrawToolModel*>(tool), baseController);
        break;
    case TOOL_COMMAND:
    case TOOL_APPLICATION:
        button = MakeCommandToolButton(static_cast<CCommandToolModel*>(tool), baseController);
        break;
    case TOOL_POINTER:
        button = new CPointerToolButton(static_cast<CPointerToolModel*>(tool), baseController);
        break;
    case TOOL_STATE:
        button = new CStateButton(static_cast<CStateToolModel*>(tool), baseController);
        break;
    case TOOL_KEY:
        button = new CKeyButton(static_cast<CKeyToolModel*>(tool), baseController, level.Size);
        break;
    case TOOL_SPACE:
        line->addSpacing(tool->Size);
        return nullptr;
    case TOOL_MENU:
        button = new CMenuButton(static_cast<CMenuToolModel*>(tool), baseController, kMenuButtonIcon);
        break;
    default:
        // Radio keys and unknown kinds have no button of their own yet.
        return new QPushButton(QStringLiteral("hey"));
    }
    *view = button;
    return button;
}

void CSubPanelView::Create(CPanelModel* panelModel, int panelIndex, CBaseController* baseController,
                           ToolViewLists& lists)
{
    if (!panelModel)
        return;
    m_panelModel = panelModel;
    const bool row = panelModel->direction == ROW;
    QBoxLayout* outer = NewBoxLayout(row ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    setLayout(outer);

    const size_t levelCount = panelModel->levels ? panelModel->levels->GetCount() : 0;
    const size_t firstList = lists.GetCount();
    lists.SetCount(firstList + levelCount);
    for (size_t j = 0; j < levelCount; ++j)
    {
        const CPanelLevelModel& level = *(*panelModel->levels)[j];
        // The first panel may open with an empty level: it takes no room.
        if (level.tools.IsEmpty() && j == 0 && panelIndex == 0)
            continue;
        QBoxLayout* line = NewBoxLayout(row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        for (size_t t = 0; t < level.tools.GetCount(); ++t)
        {
            CToolView* view = nullptr;
            QWidget* widget = MakeToolWidget(level.tools[t], level, baseController, line, &view);
            if (widget)
                line->addWidget(widget);
            if (view)
                lists[firstList + j].Add(view);
        }
        line->addStretch();
        if (line->count() <= 1)
        {
            auto* placeholder = new QPushButton(QString());
            placeholder->setFlat(true);
            placeholder->setEnabled(false);
            placeholder->setMinimumSize(level.Size, level.Size);
            placeholder->setMaximumSize(level.Size, level.Size);
            placeholder->setFixedSize(level.Size, level.Size);
            line->addWidget(placeholder);
        }
        outer->addLayout(line);
        outer->addStretch();
    }
}
