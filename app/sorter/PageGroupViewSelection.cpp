// The page-group view's selection, mouse gestures, arrow keys and scrolling.
#include "pagegroupview.h"

#include <algorithm>
#include <cmath>

#include <QtCore/qnamespace.h>

#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "INotePageModel.h"
#include "IPageListModel.h"

namespace {

// How far the arrow keys step from a thumbnail's middle when they probe for a neighbour.
const float kCell = 94;
const float kRow = 74;
// The first group's collapse button height and the gap below it.
const float kGroupStep = 30;
// Auto-scrolling starts when the pointer is nearer than this to the view's top or bottom edge, and
// moves by kScrollStep each tick.
const float kEdge = 20;
const float kScrollStep = 30;

// All four values must be zero. A band just begun at 40,60 has no size but does have a position,
// so it already counts as a band.
bool IsZero(const RectF& r)
{
    return r.X == 0 && r.Y == 0 && r.Width == 0 && r.Height == 0;
}

} // namespace

// Adds to the selection without clearing it. The first entry is the anchor and is what the
// document gets as its current page, so adding a second page leaves the current page as it was.
// The item's flag and its place in m_selection must change together.
void CPageGroupView::SelectPage(const boost::shared_ptr<PageItem>& item)
{
    if (!item)
        return;
    item->selected = true;
    // Keeps duplicates out of the list; DeSelectPage relies on this when it stops at the first
    // match.
    if (InSelection(item))
        return;
    m_selection.Add(item);
    if (m_document && m_document->GetDocUIState())
        m_document->GetDocUIState()->SetCurrentPage(m_selection[0]->page, true, false);
    if (m_host)
        m_host->InvalidateArea(item->ItemRect());
}

// Makes the page the sole selection. The lookup comes before DeSelectAll, so an id without an item
// leaves the selection untouched.
void CPageGroupView::SelectPage(const PAGE_ID& page)
{
    boost::shared_ptr<PageItem> item = PageItemForID(page);
    if (!item)
        return;
    DeSelectAll();
    SelectPage(item);
}

// The document is not told here. If the first entry goes, the next one becomes the anchor, and the
// document learns of it when SelectPage next adds a page.
void CPageGroupView::DeSelectPage(const boost::shared_ptr<PageItem>& item)
{
    if (!item)
        return;
    for (size_t i = 0; i < m_selection.GetCount(); ++i) {
        if (m_selection[i] == item) {
            m_selection.RemoveAt(i);
            break;
        }
    }
    item->selected = false;
    if (m_host)
        m_host->InvalidateArea(item->ItemRect());
}

// Leaves the document's current page alone, which is what lets OnPaint select that page again when
// nothing else has been.
void CPageGroupView::DeSelectAll()
{
    for (size_t i = 0; i < m_selection.GetCount(); ++i) {
        m_selection[i]->selected = false;
        if (m_host)
            m_host->InvalidateArea(m_selection[i]->ItemRect());
    }
    m_selection.RemoveAll();
}

void CPageGroupView::DeselectAllExceptCurrentPage()
{
    // SelectPage clears the selection itself only when it finds the page. Clearing first makes the
    // selection end empty if the current page has no item.
    DeSelectAll();
    if (m_document && m_document->GetDocUIState())
        SelectPage(m_document->GetDocUIState()->GetCurrentPage());
}

// Without toggle the page is added to what is selected, so a caller that wants a single page must
// call DeSelectAll first. A null item falls through to SelectPage, which ignores it.
void CPageGroupView::HandleClickOnPage(const boost::shared_ptr<PageItem>& item, bool toggle)
{
    if (toggle && item && item->selected)
        DeSelectPage(item);
    else
        SelectPage(item);
}

// Takes item indexes in either order, both ends included: 5 and 2 select 2, 3, 4, 5. An index of
// -1 means no item and selects nothing. The ends are clamped, and with no items the last index is
// -1, so the loop doesn't run.
void CPageGroupView::SelectRange(int a, int b)
{
    if (a == -1 || b == -1)
        return;
    const int last = std::min(std::max(a, b), int(m_pageItems.GetCount()) - 1);
    for (int i = std::max(std::min(a, b), 0); i <= last; ++i)
        SelectPage(m_pageItems[size_t(i)]);
}

void CPageGroupView::SelectUpToPage(const boost::shared_ptr<PageItem>& item)
{
    if (m_selection.IsEmpty()) {
        SelectPage(item);
        return;
    }
    // The anchor stays first, and so stays the current page.
    boost::shared_ptr<PageItem> anchor = m_selection[0];
    const int a = IndexOf(anchor);
    const int c = IndexOf(item);
    // The anchor is held by its own pointer because this empties the list. With the anchor at 5
    // and a click on 2, the selection becomes 5, 2, 3, 4; the range meets 5 again and SelectPage
    // skips it.
    DeSelectAll();
    SelectPage(anchor);
    SelectRange(c, a);
}

// Makes the selection match the band and runs at each mouse move, so a page is dropped again when
// the band shrinks away from it. Pages still covered keep their place in the list, and with it the
// anchor.
void CPageGroupView::SelectionItemsInRect(const RectF& band)
{
    for (size_t i = 0; i < m_pageItems.GetCount(); ++i) {
        const boost::shared_ptr<PageItem>& item = m_pageItems[i];
        if (RectsOverlap(band, item->ItemRect()))
            SelectPage(item);
        else if (item->selected)
            DeSelectPage(item);
    }
}

// Gives the pages in the order they were selected, the anchor first; GetSelectedSortedPageIds
// gives display order instead.
void CPageGroupView::SelectedPages(CAtlArray<PAGE_ID>& out)
{
    out.RemoveAll();
    for (size_t i = 0; i < m_selection.GetCount(); ++i)
        out.Add(m_selection[i]->page);
}

void CPageGroupView::GetSelectedSortedPageIds(std::vector<PAGE_ID>& out)
{
    out.clear();
    boost::shared_ptr<IGroupModel> all = m_groupList ? m_groupList->GetAllGroups() : boost::shared_ptr<IGroupModel>();
    std::vector<std::pair<unsigned, PAGE_ID>> ordered;
    for (size_t i = 0; i < m_selection.GetCount(); ++i) {
        const PAGE_ID& page = m_selection[i]->page;
        // Without a group list the position in the selection serves as the key, so that order is
        // kept.
        ordered.emplace_back(all ? all->GetDisplayIndex(page) : unsigned(i), page);
    }
    // Display order, not the order of the ids' text ("page10" before "page2").
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const std::pair<unsigned, PAGE_ID>& a, const std::pair<unsigned, PAGE_ID>& b) {
                         return a.first < b.first;
                     });
    for (const auto& entry : ordered)
        out.push_back(entry.second);
}

// The array itself is never null but may be empty, which startDrag takes as a sign that a group is
// being dragged.
boost::shared_ptr<CAtlArray<boost::shared_ptr<INotePageModel>>> CPageGroupView::GetSelectedNotePageModels()
{
    boost::shared_ptr<CAtlArray<boost::shared_ptr<INotePageModel>>> models(
        new CAtlArray<boost::shared_ptr<INotePageModel>>);
    for (size_t i = 0; i < m_selection.GetCount(); ++i)
        models->Add(PageModel(m_selection[i]->page));
    return models;
}

// Goes by selection order, not by place on the screen, and passes over items whose rectangles have
// no extent. HandleKeys starts from the result.
boost::shared_ptr<PageItem> CPageGroupView::GetFirstVisibleSelectedItem()
{
    for (size_t i = 0; i < m_selection.GetCount(); ++i) {
        const RectF r = m_selection[i]->ItemRect();
        if (m_selection[i]->thumbnail.Width > kNoExtent && r.Height > kNoExtent)
            return m_selection[i];
    }
    return boost::shared_ptr<PageItem>();
}

bool CPageGroupView::IsRubberBanding() const
{
    return !IsZero(m_rubberBand);
}

// The hit tests run in order: group, empty ground, page. The menu button and the name react only
// on a page that is already selected, so a first click selects and a later one acts.
void CPageGroupView::OnLButtonDown(PointF p, int flags)
{
    if (boost::shared_ptr<GroupItem> group = GroupAtPoint(p)) {
        HandleClickOnGroup(p, group);
        return;
    }
    boost::shared_ptr<PageItem> page = PageAtPoint(p);
    if (!page) {
        // Starts a band of no size at the press; OnMouseMove stretches it from the anchor.
        m_rubberBandAnchor = m_rubberBandPoint = p;
        m_rubberBand = RectF(p.X, p.Y, 0, 0);
        DeSelectAll();
        return;
    }
    if (page->selected) {
        if (RectContains(m_pageMenuButton, p)) {
            if (m_host)
                m_host->InvokePageRightClickMenu(p, page->page);
            return;
        }
        // With several pages selected, a click on a name doesn't edit but goes on to the selection
        // rules below, where a plain click leaves just this page.
        if (RectContains(page->name, p) && m_selection.GetCount() == 1) {
            EditPage(page);
            return;
        }
    }
    if (flags & kCtrl) {
        HandleClickOnPage(page, page->selected);
    } else if (flags & kShift) {
        SelectUpToPage(page);
    } else {
        DeSelectAll();
        SelectPage(page);
    }
}

void CPageGroupView::HandleClickOnGroup(PointF p, const boost::shared_ptr<GroupItem>& group)
{
    if (!group)
        return;
    if (RectContains(group->collapseButton, p)) {
        group->collapsed = !group->collapsed;
        if (m_host) {
            m_host->LayoutChange();
            // The visible area is asked for after the layout, since a shorter content can pull the
            // scroll position back.
            m_host->InvalidateArea(m_host->VisibleDisplayArea());
        }
    }
    if (IfProduceRightClickMenu(p) && m_host)
        m_host->InvokeGroupRightClickMenu(p, group->group);
}

bool CPageGroupView::IfProduceRightClickMenu(PointF p)
{
    if (m_showOnlyAllGroups)
        return false;
    for (size_t i = 0; i < m_groups.GetCount(); ++i)
        if (RectContains(m_groups[i]->menuButton, p))
            return true;
    return false;
}

void CPageGroupView::OnLButtonUp(PointF, int)
{
    // The band's area must be invalidated before the band is reset, or its last outline would have
    // no rectangle left to repaint.
    if (m_host)
        m_host->InvalidateArea(m_rubberBand);
    m_rubberBand = RectF();
    if (m_host)
        m_host->StopAutoScrollTimer();
    m_autoScrolling = false;
}

void CPageGroupView::OnLButtonDblClick(PointF p, int)
{
    if (boost::shared_ptr<GroupItem> group = GroupAtPoint(p)) {
        // Inside the button the first click already toggled the group.
        if (!RectContains(group->collapseButton, p))
            EditGroup(group);
        return;
    }
    boost::shared_ptr<PageItem> page = PageAtPoint(p);
    // The name is left out because a click there is for renaming; elsewhere on the page a double
    // click makes it current and closes the view.
    if (!page || RectContains(page->name, p))
        return;
    if (m_document && m_document->GetDocUIState())
        m_document->GetDocUIState()->SetCurrentPage(page->page, true, false);
    if (m_host)
        m_host->NotifyCloseView();
}

void CPageGroupView::OnRButtonDown(PointF p, int)
{
    if (boost::shared_ptr<GroupItem> group = GroupAtPoint(p)) {
        if (m_host)
            m_host->InvokeGroupRightClickMenu(p, group->group);
        return;
    }
    boost::shared_ptr<PageItem> page = PageAtPoint(p);
    if (!page)
        return;
    // A page outside the selection replaces it before the menu opens. A page inside leaves it
    // whole, so the menu can serve several pages.
    if (!page->selected) {
        DeSelectAll();
        HandleClickOnPage(page, false);
    }
    if (m_host)
        m_host->InvokePageRightClickMenu(p, page->page);
}

void CPageGroupView::OnMouseMove(PointF p, int)
{
    if (!IsRubberBanding())
        return;
    if (m_host)
        m_host->InvalidateArea(m_rubberBand);
    // The smaller corner and the absolute differences keep the size positive whichever way the
    // mouse goes: from 50,80 to 20,100 gives X 20, Y 80, width 30, height 20.
    m_rubberBand = RectF(std::min(m_rubberBandAnchor.X, p.X), std::min(m_rubberBandAnchor.Y, p.Y),
                         std::abs(p.X - m_rubberBandAnchor.X), std::abs(p.Y - m_rubberBandAnchor.Y));
    m_rubberBandPoint = p;
    SelectionItemsInRect(m_rubberBand);
    if (m_host)
        m_host->InvalidateArea(m_rubberBand);
    // The flag stops each move from restarting the timer, which would put off its tick for as long
    // as the mouse keeps moving. OnLButtonUp clears it.
    if (ShouldAutoScroll(p) && !m_autoScrolling && m_host) {
        m_host->StartAutoScrollTimer();
        m_autoScrolling = true;
    }
}

void CPageGroupView::EditGroup(const boost::shared_ptr<GroupItem>& group)
{
    if (group && m_host)
        m_host->StartGroupTitleEditing(group->titleText, group->group);
}

void CPageGroupView::EditPage(const boost::shared_ptr<PageItem>& item)
{
    if (item && m_host)
        m_host->StartPageTitleEditing(RectF(item->name.X, item->name.Y, item->name.Width, item->name.Height + 5),
                                      item->page);
}

void CPageGroupView::EditGroupTitle(const tagGROUPID& group)
{
    EditGroup(GroupItemForID(group));
}

void CPageGroupView::EditPageTitle(const PAGE_ID& page)
{
    EditPage(PageItemForID(page));
}

// Returns whether the key was used up. Left and Right probe a cell to the side; if no page is
// there, the selection stays and the key still counts as used.
bool CPageGroupView::HandleKeys(unsigned int key, unsigned int)
{
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down;
    if (!arrow)
        return false;
    boost::shared_ptr<PageItem> item = GetFirstVisibleSelectedItem();
    if (!item) {
        if (!m_pageItems.IsEmpty())
            SelectPage(m_pageItems[0]);
        return false;
    }
    // Half of a 94 by 74 thumbnail, hence its middle: at X 100 this is 147, and Left then probes
    // at 53.
    const PointF search(item->thumbnail.X + 47, item->thumbnail.Y + 37);
    boost::shared_ptr<PageItem> target;
    if (key == Qt::Key_Left) {
        target = PageAtPoint(PointF(search.X - kCell, search.Y));
    } else if (key == Qt::Key_Right) {
        target = PageAtPoint(PointF(search.X + kCell, search.Y));
    } else {
        const bool up = key == Qt::Key_Up;
        target = GetNextVerticalPageToSelect(search, up ? Up : Down);
        // No page lies further that way, so the view scrolls to its very top or bottom and the
        // selection stays.
        if (!target) {
            if (m_host) {
                if (up)
                    m_host->SetScrollBarPosition(0, 0);
                else
                    m_host->SetScrollBarPosition(0, int(m_host->MaximumScrollPos().Y));
            }
            return true;
        }
    }
    if (target) {
        DeSelectAll();
        SelectPage(target);
        EnsureItemVisible(target);
    }
    return true;
}

// Steps one row, then up to one group step for each group, until a page is found. Going down from
// Y 100 with two groups, it tries 174, 204 and 234. The point is passed by value, so the caller's
// stays put.
boost::shared_ptr<PageItem> CPageGroupView::GetNextVerticalPageToSelect(PointF p, SelectDirection direction)
{
    const float sign = direction == Up ? -1.0f : 1.0f;
    p.Y += sign * kRow;
    boost::shared_ptr<PageItem> target = PageAtPoint(p);
    if (!target)
        target = GetNextItemFromPoint(p);
    for (size_t i = 0; !target && i < m_groups.GetCount(); ++i) {
        p.Y += sign * kGroupStep;
        target = PageAtPoint(p);
        if (!target)
            target = GetNextItemFromPoint(p);
    }
    return target;
}

// Scrolls just far enough and not at all if the span already fits. With a view at 0 that is 300
// high, a bottom of 420 scrolls to 120. The bottom is tested first, so it wins when the span is
// taller than the view.
void CPageGroupView::ScrollIntoView(int top, int bottom)
{
    if (!m_host)
        return;
    const RectF v = m_host->VisibleDisplayArea();
    if (float(bottom) > v.Y + v.Height)
        m_host->SetScrollBarPosition(0, bottom - int(v.Height));
    else if (float(top) < v.Y)
        m_host->SetScrollBarPosition(0, std::max(top, 0));
}

void CPageGroupView::EnsureItemVisible(const boost::shared_ptr<PageItem>& item)
{
    if (item)
        ScrollIntoView(int(item->thumbnail.Y) - 2, int(item->name.Y + item->name.Height) + 8);
}

void CPageGroupView::EnsureGroupVisible(const tagGROUPID& group)
{
    boost::shared_ptr<GroupItem> item = GroupItemForID(group);
    // The first page item's height stands for a row's height below, so there must be at least one.
    if (!item || m_pageItems.IsEmpty())
        return;
    const RectF& button = item->collapseButton;
    ScrollIntoView(int(button.Y) - 1,
                   int(button.Y + button.Height) + int(m_pageItems[0]->ItemRect().Height) + 11);
}

bool CPageGroupView::ShouldAutoScroll(const PointF& p)
{
    if (!m_host)
        return false;
    const RectF v = m_host->VisibleDisplayArea();
    // Also true beyond the edges, where the difference is negative. In a view from 0 to 300, Y 10
    // and 290 scroll and 150 does not.
    return p.Y - v.Y < kEdge || v.Y + v.Height - p.Y < kEdge;
}

// Runs at each timer tick. The remembered point is in content coordinates and a step moves the
// view, not the point: in a view from 0 to 300 a point at 290 brings one step to 30, after which
// it lies 40 from the edge.
void CPageGroupView::DoAutoScroll()
{
    if (!m_host)
        return;
    float y;
    if (m_dragActive)
        y = m_lastDragPoint.Y;
    else if (IsRubberBanding())
        y = m_rubberBandPoint.Y;
    else
        return;
    const PointF m = m_host->MaximumScrollPos();
    const PointF s = m_host->ScrollBarPosition();
    const RectF v = m_host->VisibleDisplayArea();
    if (y - v.Y < kEdge) {
        const int up = int(s.Y - kScrollStep);
        m_inAutoScrollStep = true;
        // Must come before the scroll, because the host maps the area with the scroll position of
        // the moment; afterwards the old place would be missed.
        InvalidateDragged();
        m_host->SetScrollBarPosition(int(s.X), up > 0 ? up : 0);
        m_inAutoScrollStep = false;
    }
    if (v.Y + v.Height - y < kEdge) {
        const int down = int(std::min(m.Y, s.Y + kScrollStep));
        m_inAutoScrollStep = true;
        InvalidateDragged();
        m_host->SetScrollBarPosition(int(s.X), down);
        m_inAutoScrollStep = false;
    }
}

void CPageGroupView::InvalidateDragged()
{
    if (!m_host)
        return;
    if (m_draggedPageItem)
        m_host->InvalidateArea(m_draggedPageItem->ItemRect());
    if (m_draggedGroup)
        m_host->InvalidateArea(m_draggedGroup->titleBar);
}
