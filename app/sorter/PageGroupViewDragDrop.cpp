// The page-group view's drags: pages and groups dragged to new places, the
// drop indicator, the moves through the document's controllers, the group
// commands and the make-room animation.
#include "pagegroupview.h"

#include <cmath>

#include "AutoUndoCommand.h"
#include "FoliosetNotifier.h"
#include "GroupHelper.h"
#include "IFoliosetDocument.h"
#include "IGroupListController.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "IPageListController.h"
#include "PageListController.h"
#include "PageRecords.h"

namespace {

const tagUNDOREDOTYPE kMovePagesUndo = tagUNDOREDOTYPE(32);
const tagUNDOREDOTYPE kNewGroupUndo = tagUNDOREDOTYPE(82);
const tagUNDOREDOTYPE kDeleteGroupUndo = tagUNDOREDOTYPE(84);
const tagUNDOREDOTYPE kMoveGroupUndo = tagUNDOREDOTYPE(85);
// The place after the last page. Being unsigned, it is above every real index, so
// AdjustTargetIndex lowers it too for a page of the same group.
const uint32_t kEndOfGroup = 0xFFFFFFFFu;
const float kDropThreshold = 15;
// Beside an empty place the drop refers to the page to its left.
const float kLookAside = 6;
const float kCentreDistance = 25;

PointF Centre(const RectF& r)
{
    return PointF(r.X + r.Width / 2, r.Y + r.Height / 2);
}

} // namespace

// Title bars are tried before pages. What is dragged is a copy, so moving it leaves the shown item
// in place. A drag that starts on neither returns false.
bool CPageGroupView::OnDragStart(PointF p, int flags)
{
    m_dragFromSelf = false;
    m_lastDragPoint = p;
    if (boost::shared_ptr<GroupItem> group = GroupAtPoint(p)) {
        m_dragActive = true;
        m_draggedGroup.reset(new GroupItem(*group));
        m_dragFromSelf = true;
        m_groupDrag = true;
        m_rubberBand = RectF();
        return true;
    }
    boost::shared_ptr<PageItem> page = PageAtPoint(p);
    if (!page)
        return false;
    m_dragActive = true;
    // A page already selected keeps the whole selection, so several pages can be dragged by any
    // one of them. Otherwise the page is clicked first, and without Ctrl the old selection is
    // dropped before that.
    if (!page->selected) {
        if (flags & kCtrl) {
            HandleClickOnPage(page, true);
        } else {
            DeSelectAll();
            HandleClickOnPage(page, false);
        }
    }
    m_draggedPageItem.reset(ClonePageItem(page));
    m_draggedPageItem->selected = false;
    m_rubberBand = RectF();
    m_dragFromSelf = true;
    return true;
}

// Tries a group of this view, then pages of this view, then a picture from outside. OnDragLeave
// throws away the dragged page but keeps the dragged group and the selection, so a drag that comes
// back builds its page copy anew from the first selected page.
void CPageGroupView::OnDragEnter(const boost::shared_ptr<SDImage>& image, PointF p)
{
    if (m_groupDrag && m_draggedGroup) {
        m_dragActive = true;
        m_draggedGroup->titleBar.Y = p.Y - m_draggedGroup->titleBar.Height / 2;
        m_lastDragPoint = p;
        return;
    }
    if (!m_selection.IsEmpty() && m_dragFromSelf) {
        m_dragActive = true;
        boost::shared_ptr<PageItem> first = m_selection[0];
        m_draggedPageItem.reset(ClonePageItem(first));
        PageItem& dragged = *m_draggedPageItem;
        dragged.selected = false;
        // Taken before the thumbnail moves, so that the name keeps its distance. With a thumbnail
        // at Y 10 and 68 high, the name at 82 and the pointer at 200, they land at 166 and 238.
        const float nameOffset = dragged.name.Y - dragged.thumbnail.Y;
        dragged.thumbnail.X = p.X - dragged.thumbnail.Width / 2;
        dragged.thumbnail.Y = p.Y - dragged.thumbnail.Height / 2;
        dragged.name.X = dragged.thumbnail.X;
        dragged.name.Y = dragged.thumbnail.Y + nameOffset;
        m_lastDragPoint = p;
        return;
    }
    if (image) {
        m_dragImage = image;
        m_dragActive = true;
        m_dragImageRect = RectF(p.X - 44, p.Y - 34, 88, 68);
        m_lastDragPoint = p;
    }
}

void CPageGroupView::OnDragging(PointF p)
{
    // Moving by the pointer's step keeps the grabbed spot under it. Each branch marks the old area
    // before the move and the new one after it; without the first, the old picture would stay on
    // screen.
    const float dx = p.X - m_lastDragPoint.X;
    const float dy = p.Y - m_lastDragPoint.Y;
    IPageGroupView* host = m_host;
    if (m_groupDrag && m_draggedGroup) {
        if (host)
            host->InvalidateArea(m_draggedGroup->titleBar);
        m_draggedGroup->titleBar.X += dx;
        m_draggedGroup->titleBar.Y += dy;
        if (host)
            host->InvalidateArea(m_draggedGroup->titleBar);
    } else if (m_draggedPageItem) {
        if (host) {
            host->InvalidateArea(m_draggedPageItem->ItemRect());
            host->InvalidateArea(m_dropIndicator);
        }
        m_draggedPageItem->thumbnail.X += dx;
        m_draggedPageItem->thumbnail.Y += dy;
        m_draggedPageItem->name.X += dx;
        m_draggedPageItem->name.Y += dy;
        DetermineDropIndicatorPos(p);
        if (host) {
            host->InvalidateArea(m_draggedPageItem->ItemRect());
            host->InvalidateArea(m_dropIndicator);
        }
    } else if (m_dragImage) {
        if (host) {
            host->InvalidateArea(m_dragImageRect);
            host->InvalidateArea(m_dropIndicator);
        }
        m_dragImageRect.X += dx;
        m_dragImageRect.Y += dy;
        DetermineDropIndicatorPos(p);
        if (host) {
            host->InvalidateArea(m_dragImageRect);
            host->InvalidateArea(m_dropIndicator);
        }
    }
    m_lastDragPoint = p;
    // The flag keeps further moves from starting the timer again; HandleDrop and EndDragDrop clear
    // it.
    if (ShouldAutoScroll(p) && !m_autoScrolling && host) {
        host->StartAutoScrollTimer();
        m_autoScrolling = true;
    }
}

// Picks the page the indicator refers to: the one under the pointer, else the one found from a
// point slightly right and below, else the last page of the closest group, or of the first group
// if none is found. With no such page, or a collapsed group, the former indicator stays.
void CPageGroupView::DetermineDropIndicatorPos(const PointF& p)
{
    boost::shared_ptr<PageItem> page = PageAtPoint(p);
    PointF q = p;
    if (!page) {
        page = GetNextItemFromPoint(PointF(p.X + kLookAside, p.Y + kLookAside));
        if (!page) {
            boost::shared_ptr<GroupItem> group = GroupClosestToPoint(p);
            if (!group && !m_groups.IsEmpty())
                group = m_groups[0];
            if (!group || group->collapsed)
                return;
            page = LastPageItemOf(group->group);
            if (!page)
                return;
        }
        const RectF r = page->ItemRect();
        // A point near the page's lower right corner replaces the pointer, so that the result is
        // DropAfter. A page at X 100, 88 wide, gives 180.5, which is 7.5 from the right edge and
        // within the threshold of 15.
        q = PointF(r.X + r.Width - 7.5f, r.Y + r.Height);
    }
    GetDropIndicatorPos(q, page->ItemRect(), kDropThreshold);
}

int CPageGroupView::GetDropIndicatorPos(const PointF& p, const RectF& item, float threshold)
{
    // The side tests look at X alone, and the left one wins on a page too narrow for both. For a
    // page at X 100, 88 wide, X 114 is before, 115 to 173 with Y inside is on, and 174 is after.
    // DropOn draws the same bar as DropBefore, and HandleDrop gives both the same index.
    if (threshold > p.X - item.X) {
        m_dropIndicator = RectF(item.X - 4, item.Y, 3, item.Height);
        m_dropIndicatorKind = DropBefore;
    } else if (threshold > item.X + item.Width - p.X) {
        m_dropIndicator = RectF(item.X + item.Width + 2, item.Y, 3, item.Height);
        m_dropIndicatorKind = DropAfter;
    } else if (RectContains(item, p)) {
        m_dropIndicator = RectF(item.X - 4, item.Y, 3, item.Height);
        m_dropIndicatorKind = DropOn;
    } else {
        m_dropIndicatorKind = DropNone;
    }
    return m_dropIndicatorKind;
}

void CPageGroupView::OnDragLeave()
{
    // Must come first: it needs the dragged page to know which area to repaint.
    RemoveDragFeedback();
    m_draggedPageItem.reset();
    m_dragImage.reset();
}

void CPageGroupView::RemoveDragFeedback()
{
    m_dragActive = false;
    m_lastDragPoint = PointF(0, 0);
    if (!m_host)
        return;
    if (m_groupDrag && m_draggedGroup) {
        m_host->InvalidateArea(m_draggedGroup->titleBar);
        return;
    }
    if (m_draggedPageItem)
        m_host->InvalidateArea(m_draggedPageItem->ItemRect());
    else
        m_host->InvalidateArea(m_dragImageRect);
    m_host->InvalidateArea(m_dropIndicator);
}

bool CPageGroupView::HandleDrop(PointF p)
{
    if (m_host)
        m_host->StopAutoScrollTimer();
    m_autoScrolling = false;
    m_groupDrag = false;
    // A picture dragged in from outside has neither item and is not handled here.
    if (!m_draggedPageItem && !m_draggedGroup)
        return false;
    boost::shared_ptr<GroupItem> target = GroupClosestToPoint(p);
    if (m_draggedGroup) {
        boost::shared_ptr<GroupItem> dragged = m_draggedGroup;
        m_draggedGroup.reset();
        if (target && !(dragged->group == target->group) && m_document && m_groupList) {
            CAutoUndoCommand command(m_document.get(), kMoveGroupUndo, POINTER_ID(-1), 0);
            const unsigned index = m_groupList->GetGroupIndexFromID(target->group);
            if (IGroupListController* groups = m_document->GetGroupListController().get())
                groups->MoveGroup(dragged->group, index);
        }
        return true;
    }

    uint32_t index = kEndOfGroup;
    boost::shared_ptr<PageItem> under = PageAtPoint(p);
    if (!under)
        under = GetNextItemFromPoint(PointF(p.X + kLookAside, p.Y + kLookAside));
    // Counted with the dragged pages still in place: after the page at 2 gives 3. Without a page
    // here, index keeps meaning the end of the group.
    if (under)
        index = CGroupHelper::GetPageDisplayIndex(m_document.get(), under->group, under->page) +
                (m_dropIndicatorKind == DropAfter ? 1 : 0);
    // The items are replaced by the rebuild that the move's events cause.
    CAtlArray<boost::shared_ptr<PageItem>> moving;
    moving.Copy(m_selection);
    if (target && m_document && !moving.IsEmpty()) {
        CAutoUndoCommand command(m_document.get(), kMovePagesUndo, POINTER_ID(-1), 0);
        if (moving.GetCount() == 1) {
            const PageItem& page = *moving[0];
            AdjustTargetIndex(page.group, target->group, page.page, index);
            // The move between groups belongs to the document's own controller.
            if (CPageListController* pages =
                    dynamic_cast<CPageListController*>(m_document->GetPageListController().get()))
                pages->MovePage(page.page, page.group, target->group, index);
        } else {
            MoveSelectedPages(target->group, index);
        }
    }
    m_draggedGroup.reset();
    m_draggedPageItem.reset();
    m_selection.RemoveAll();
    return true;
}

void CPageGroupView::EndDragDrop()
{
    m_dragFromSelf = false;
    if (m_host)
        m_host->StopAutoScrollTimer();
    m_autoScrolling = false;
    StopAnimationTimer();
    for (size_t i = 0; i < m_animatedItems.GetCount(); ++i) {
        m_animatedItems[i]->animating = false;
        if (m_host)
            m_host->InvalidateArea(m_animatedItems[i]->animated);
    }
    m_animatedItems.RemoveAll();
    m_dropIndicator = RectF();
}

bool CPageGroupView::IsDragFromSelf()
{
    return (!m_selection.IsEmpty() && m_dragFromSelf) || m_groupDrag;
}

boost::shared_ptr<IGroupModel> CPageGroupView::GetDragGroupModel()
{
    if (!m_draggedGroup || !m_groupList)
        return boost::shared_ptr<IGroupModel>();
    return m_groupList->GetGroup(m_draggedGroup->group);
}

// The group argument matters only when no page is under the point: its page count is then the
// index after its last page. A page under the point answers with its index in its own group.
unsigned CPageGroupView::GetItemFromPosition(tagGROUPID group, PointF p)
{
    if (boost::shared_ptr<PageItem> page = PageAtPoint(p))
        return CGroupHelper::GetPageDisplayIndex(m_document.get(), page->group, page->page);
    return CGroupHelper::GetNumberOfPages(m_document.get(), group);
}

// The index is counted with the page still in its old place, and taking the page out shifts the
// later ones down by one. In A B C D, dropping A after C gives 3, lowered to 2 for B C A D. A move
// towards the front or to another group needs no change.
void CPageGroupView::AdjustTargetIndex(const tagGROUPID& from, const tagGROUPID& to, const PAGE_ID& page,
                                       uint32_t& index)
{
    // Unsigned on purpose: the end of the group (-1) then becomes -2, which
    // still means the end.
    if (from == to && uint32_t(CGroupHelper::GetPageDisplayIndex(m_document.get(), from, page)) < index)
        index -= 1;
}

void CPageGroupView::MoveSelectedPages(const tagGROUPID& group, uint32_t index)
{
    if (!m_document || !m_document->GetPageListController())
        return;
    CAtlArray<boost::shared_ptr<MoveMultiplePageRecord>> records;
    for (size_t k = 0; k < m_selection.GetCount(); ++k) {
        const PageItem& page = *m_selection[k];
        // Each page goes one place after the one before it. In A B C D E, moving A and B before E
        // starts at 4: A is lowered to 3, then 3 + 1 is lowered to 3 for B. Applied in turn, A to
        // 3 gives B C D A E and B to 3 gives C D A B E. The end value is not raised, as it would
        // wrap to 0.
        if (k > 0 && index != kEndOfGroup)
            index += 1;
        AdjustTargetIndex(page.group, group, page.page, index);
        boost::shared_ptr<MoveMultiplePageRecord> record(new MoveMultiplePageRecord);
        record->sourceGroup = page.group;
        record->destinationGroup = group;
        record->page = page.page;
        record->sourceIndex = 0;
        record->destinationIndex = static_cast<int32_t>(index);
        records.Add(record);
    }
    // Handed over in one call once all records are filled, because the indexes were worked out
    // from the order before any page moved.
    m_document->GetPageListController()->MoveMultiplePages(records);
}

void CPageGroupView::CreateGroupFromSelectedPages(const CAtlString& title)
{
    if (!m_document || !m_document->GetGroupListController())
        return;
    CAutoUndoCommand command(m_document.get(), kNewGroupUndo, POINTER_ID(-1), 0);
    CAtlArray<boost::shared_ptr<PageItem>> chosen;
    chosen.Copy(m_selection);
    // The new group's events rebuild the view, which empties the selection;
    // the copied items still carry their page and group ids.
    const tagGROUPID group = m_document->GetGroupListController()->AddGroup(title, 0);
    m_selection.Copy(chosen);
    MoveSelectedPages(group, kEndOfGroup);
    EditGroupTitle(group);
}

void CPageGroupView::MoveUpGroup(tagGROUPID group)
{
    if (!m_groupList || !m_document)
        return;
    const unsigned i = m_groupList->GetGroupIndexFromID(group);
    // The menu offers Move Up only below the first group.
    if (i == 0 || i >= m_groupList->GetGroupCount())
        return;
    // HandleDrop moves groups through the controller; here the list is changed directly, so the
    // refresh and the notice follow in this method. A group moved up from 2 is reported as 2 and
    // 1.
    m_groupList->MoveGroup(group, i - 1);
    CAutoUndoCommand command(m_document.get(), kMoveGroupUndo, POINTER_ID(-1), 0);
    if (m_document->GetGroupListModel())
        m_document->GetGroupListModel()->RefreshAllGroups();
    if (CFoliosetNotifier* notifier = m_document->GetNotifier())
        notifier->PageGroupReordered(group, int(i), int(i) - 1);
}

void CPageGroupView::MoveDownGroup(tagGROUPID group)
{
    if (!m_groupList || !m_document)
        return;
    const unsigned i = m_groupList->GetGroupIndexFromID(group);
    // The menu offers Move Down only above the last group.
    if (i + 1 >= m_groupList->GetGroupCount())
        return;
    m_groupList->MoveGroup(group, i + 1);
    CAutoUndoCommand command(m_document.get(), kMoveGroupUndo, POINTER_ID(-1), 0);
    if (m_document->GetGroupListModel())
        m_document->GetGroupListModel()->RefreshAllGroups();
    if (CFoliosetNotifier* notifier = m_document->GetNotifier())
        notifier->PageGroupReordered(group, int(i), int(i) + 1);
}

void CPageGroupView::DeleteGroup(tagGROUPID group)
{
    if (!m_document || !m_document->GetGroupListController())
        return;
    CAutoUndoCommand command(m_document.get(), kDeleteGroupUndo, POINTER_ID(-1), 0);
    m_document->GetGroupListController()->DeleteGroup(group);
}

void CPageGroupView::Update(double seconds)
{
    // Pages whose slide has ended stay listed until EndDragDrop, so ReverseAnimation can set them
    // going again without adding them.
    for (size_t i = 0; i < m_animatedItems.GetCount(); ++i) {
        PageItem& item = *m_animatedItems[i];
        if (m_host)
            m_host->InvalidateArea(item.AnimatedRect());
        item.Update(seconds);
        if (m_host)
            m_host->InvalidateArea(item.AnimatedRect());
    }
}

void CPageGroupView::StartAnimationTimer()
{
    if (!m_animationTimerRunning && m_host)
        m_host->StartAnimationTimer();
    m_animationTimerRunning = true;
}

void CPageGroupView::StopAnimationTimer()
{
    m_animationTimerRunning = false;
    if (m_host)
        m_host->StopAnimationTimer();
}

void CPageGroupView::AddAnimated(const boost::shared_ptr<PageItem>& item)
{
    // Listed once, so that each tick advances its slide once.
    for (size_t i = 0; i < m_animatedItems.GetCount(); ++i)
        if (m_animatedItems[i] == item)
            return;
    m_animatedItems.Add(item);
}

// Makes room around the dragged page. The first page whose centre is close enough decides and ends
// the search. If it is not yet displaced, its whole row parts; after that, only the page itself is
// turned round.
void CPageGroupView::UpdateDraggingItemHighlight(PointF)
{
    if (!m_draggedPageItem)
        return;
    const RectF dragged = m_draggedPageItem->ItemRect();
    const PointF draggedCentre = Centre(m_draggedPageItem->thumbnail);
    for (size_t i = 0; i < m_pageItems.GetCount(); ++i) {
        const boost::shared_ptr<PageItem>& item = m_pageItems[i];
        const bool candidate = (!item->animating && RectsOverlap(item->ItemRect(), dragged)) ||
                               IntersectsWith(item->AnimatedRect(), dragged);
        // The original of the dragged page is still in m_pageItems and must not make way for its
        // own copy.
        if (!candidate || item->page == m_draggedPageItem->page)
            continue;
        PointF centre = Centre(item->thumbnail);
        // Once its slide is over, a page is judged by where it now stands; until then its resting
        // place counts. The animated rectangle includes the name, whose height is taken off to
        // come back to the thumbnail.
        if (item->animating && item->finished) {
            const RectF& a = item->animated;
            centre = Centre(RectF(a.X, a.Y, a.Width, a.Height - item->name.Height));
        }
        const float distance = std::hypot(centre.X - draggedCentre.X, centre.Y - draggedCentre.Y);
        if (distance >= kCentreDistance)
            continue;
        if (item->displaced) {
            if (!item->animating) {
                AddAnimated(item);
                item->Animate(centre.X < draggedCentre.X ? PageItem::SlideRight : PageItem::SlideLeft);
                StartAnimationTimer();
            } else if (item->finished) {
                // Only a finished slide is turned; turning one under way on each call would keep
                // the page trembling.
                item->ReverseAnimation();
            }
            return;
        }
        // The row from the candidate to its end slides right, then back to
        // its start slides left, so the candidate itself ends sliding left.
        const float rowY = item->thumbnail.Y;
        // Relies on the pages of a row standing next to each other in m_pageItems with the same Y.
        for (size_t j = i; j < m_pageItems.GetCount() && std::fabs(m_pageItems[j]->thumbnail.Y - rowY) < 0.0001f;
             ++j) {
            m_pageItems[j]->Animate(PageItem::SlideRight);
            m_pageItems[j]->displaced = true;
            AddAnimated(m_pageItems[j]);
        }
        // Testing j-- > 0 takes in the candidate and page 0 without letting the unsigned index run
        // below zero. In a row 0 to 4 with candidate 2, pages 0 to 2 end up sliding left and 3 and
        // 4 right, which widens the gap after page 2 by 94.
        for (size_t j = i + 1; j-- > 0 && std::fabs(m_pageItems[j]->thumbnail.Y - rowY) < 0.0001f;) {
            m_pageItems[j]->Animate(PageItem::SlideLeft);
            m_pageItems[j]->displaced = true;
            AddAnimated(m_pageItems[j]);
        }
        StartAnimationTimer();
        return;
    }
}
