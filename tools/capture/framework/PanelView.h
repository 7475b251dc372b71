// The tool panel of a tool window: one sub-panel per panel of the layout,
// side by side, and the per-level lists of the tool buttons they made,
// which the controller reads through the window. Collapsing hides the
// panels named "collapsing".
#pragma once

#include "AtlContainers.h"

#include <QWidget>

class CBaseController;
class CPanelModel;
class CSubPanelView;
class CToolView;

// One list of tool views per panel level, numbered across all sub-panels.
using ToolViewLists = CAtlArray<CAtlArray<CToolView*>>;

class CPanelView : public QWidget
{
    Q_OBJECT

public:
    explicit CPanelView(QWidget* parent = nullptr);
    ~CPanelView() override;

    // Keeps the earlier controller when given none; builds nothing from a
    // null or empty array.
    void Create(CAtlArray<CPanelModel*>* panels, CBaseController* baseController);
    // Hides (or shows again) the collapsable panels and shrinks (or grows)
    // the parent window's minimum size by what they took.
    void OnCollapseView(bool collapse);
    // Deletes every tool view; the lists stay.
    void RemoveAllButtons();

    ToolViewLists* GetToolViewLists() { return &m_toolViewLists; }
    const CAtlArray<CSubPanelView*>& SubPanels() const { return m_subPanels; }

    // What the controller asks of a panel view; show and hide codes of the
    // window-message vocabulary: 5 and 0.
    virtual void ShowWindow(int) {}
    virtual void ShowToolViews(int) {}
    virtual int ButtonCount() { return 0; }
    virtual void ClearToolSelections() {}

private:
    ToolViewLists m_toolViewLists;
    CBaseController* m_controller = nullptr;
    CAtlArray<CSubPanelView*> m_subPanels;
};
