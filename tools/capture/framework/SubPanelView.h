// One panel of a tool window: its levels stacked (row panel) or side by
// side (column panel), each level a line of tool buttons made by the tools'
// kinds, registered in the panel view's tool-view lists.
#pragma once

#include "PanelView.h"

class QBoxLayout;
class CPanelLevelModel;
class CToolModel;

class CSubPanelView : public QWidget
{
    Q_OBJECT

public:
    explicit CSubPanelView(QWidget* parent = nullptr);
    CSubPanelView(CPanelModel* panelModel, int panelIndex, CBaseController* baseController,
                  ToolViewLists& lists, QWidget* parent);
    ~CSubPanelView() override;

    // A null model builds nothing.
    void Create(CPanelModel* panelModel, int panelIndex, CBaseController* baseController, ToolViewLists& lists);
    // Only the panel named exactly "collapsing".
    bool IsCollapsable() const;

    int Index() const { return m_index; }
    CPanelModel* Model() const { return m_panelModel; }

    // The widget a tool of a level becomes, or null for a tool that only
    // takes room (then added to the line) or is not listed. Listed widgets
    // are the button of a tool view and go into *view.
    static QWidget* MakeToolWidget(CToolModel* tool, const CPanelLevelModel& level,
                                   CBaseController* baseController, QBoxLayout* line, CToolView** view);

private:
    int m_index = -1;
    CPanelModel* m_panelModel = nullptr;
};
