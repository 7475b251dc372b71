/*
 * Lays out one sub-panel per panel model from left to right and owns both the sub-panels and the
 * tool views they make. Create passes the same view lists to each sub-panel in turn, so the levels
 * are collected in panel order. OnCollapseView later hides or shows some sub-panels and adjusts
 * the parent window to match.
 */
#include "PanelView.h"

#include "SubPanelView.h"
#include "ToolView.h"

#include <QBoxLayout>

CPanelView::CPanelView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelView"));
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
}

CPanelView::~CPanelView()
{
    // The tool views go first, while the pointers in the lists are still good: a Qt widget deletes
    // its children along with itself.
    RemoveAllButtons();
    for (size_t i = 0; i < m_subPanels.GetCount(); ++i)
        delete m_subPanels[i];
}

void CPanelView::Create(CAtlArray<CPanelModel*>* panels, CBaseController* baseController)
{
    if (baseController)
        m_controller = baseController;
    if (!panels || panels->IsEmpty())
        return;
    auto* row = new QBoxLayout(QBoxLayout::LeftToRight);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    const size_t count = panels->GetCount();
    m_subPanels.SetCount(count);
    for (size_t i = 0; i < count; ++i)
    {
        m_subPanels[i] = new CSubPanelView((*panels)[i], static_cast<int>(i), m_controller, m_toolViewLists, this);
        row->addWidget(m_subPanels[i]);
    }
    delete layout();
    setLayout(row);
}

void CPanelView::RemoveAllButtons()
{
    for (size_t list = 0; list < m_toolViewLists.GetCount(); ++list)
    {
        CAtlArray<CToolView*>& views = m_toolViewLists[list];
        for (size_t i = 0; i < views.GetCount(); ++i)
        {
            delete views[i];
            // Cleared pointers make a second call harmless.
            views[i] = nullptr;
        }
    }
}

void CPanelView::OnCollapseView(bool collapse)
{
    QWidget* window = parentWidget();
    if (!window)
        return;
    QRect all;
    QRect kept;
    // The areas are measured before any panel is hidden or shown, because that changes the layout.
    for (size_t i = 0; i < m_subPanels.GetCount(); ++i)
    {
        CSubPanelView* panel = m_subPanels[i];
        const QRect taken(panel->pos(), panel->sizeHint());
        all = all.united(taken);
        if (!panel->IsCollapsable())
            kept = kept.united(taken);
    }
    for (size_t i = 0; i < m_subPanels.GetCount(); ++i)
        if (m_subPanels[i]->IsCollapsable())
            m_subPanels[i]->setVisible(!collapse);
    // With a kept panel 100 wide beside a collapsable one 40 wide, dw is 140 - 100 = 40.
    // Collapsing takes that off the window's width and expanding adds it.
    const int dw = all.width() - kept.width();
    const int dh = all.height() - kept.height();
    const int sign = collapse ? -1 : 1;
    window->setMinimumSize(window->width() + sign * dw, window->height() + sign * dh);
    // The layout brings the window back up to its minimum size.
    window->resize(1, 1);
}
