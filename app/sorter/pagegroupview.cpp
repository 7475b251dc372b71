// The page-group view's items: building them from the document, laying them
// out and finding them by point or id.
#include "pagegroupview.h"

#include <algorithm>
#include <cassert>

#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "INotePageModel.h"
#include "IPageListModel.h"
#include "SDFont.h"
#include "SDGraphicsContext.h"
#include "SDImage.h"

const uint32_t CPageGroupView::TitleBorderColor = 0xFFD7D7D7;
const uint32_t CPageGroupView::TitleBackgroundColor = 0xFFAAAAAA;

namespace {

const float kPageWidth = 88;
const float kPageHeight = 68;
// A page's cell: the thumbnail and the gap to the next.
const int kCellWidth = 94;
// Added to the label's height to get from one row to the next: 68 for the thumbnail, with the
// label directly below it, and 6 left free under the label.
const float kRowGap = 74;
const float kMinTitleHeight = 24;

} // namespace

CPageGroupView::CPageGroupView(const boost::shared_ptr<IFoliosetDocument>& document,
                               const boost::shared_ptr<IGroupListModel>& groups, IPageGroupView* host,
                               const boost::shared_ptr<ImageResources>& images, bool showOnlyAllGroups)
    : m_titleFont(new SDFont(CAtlString(L"Arial"), 12, SDFontStyleRegular, SDUnitPoint)),
      m_pageFont(new SDFont(CAtlString(L"Verdana"), 11, SDFontStyleRegular, SDUnitPoint)),
      m_selectionFill(0x3C4E89E6), m_selectionBorder(0xFF4E89F5), m_collapseBorder(0xFFD7D7D7),
      m_collapseFill(0xFFF3F3F3), m_groupList(groups), m_host(host), m_document(document),
      m_showOnlyAllGroups(showOnlyAllGroups), m_images(images)
{
    // Must come last, since it reads the group list and the all-groups flag set above.
    initView();
}

// The view owns both fonts through plain pointers.
CPageGroupView::~CPageGroupView()
{
    delete m_titleFont;
    delete m_pageFont;
}

// Rebuilds all items from the model, and must run again whenever groups or pages have changed. The
// old group items are stored by id first, then empty lists are filled, and finally stored items
// take the place of new ones with the same id. Without a group list the view is left empty.
void CPageGroupView::initView()
{
    // Collapse states outlive the rebuild for as long as the view lives.
    for (size_t i = 0; i < m_groups.GetCount(); ++i)
        m_savedGroups.SetAt(m_groups[i]->group, m_groups[i]);
    m_groups.RemoveAll();
    m_pageItems.RemoveAll();
    // The selection holds pointers to page items, and those have just been dropped, so it cannot
    // outlive them.
    m_selection.RemoveAll();
    if (!m_groupList)
        return;
    if (m_showOnlyAllGroups) {
        AddGroupToList(m_groupList->GetAllGroups(), tagGROUPID());
    } else {
        CAtlArray<tagGROUPID> ids;
        m_groupList->GetGroupIDs(ids);
        for (size_t i = 0; i < ids.GetCount(); ++i)
            AddGroupToList(m_groupList->GetGroup(ids[i]), ids[i]);
    }
    // The saved object itself is put back, which carries its collapsed flag over. Its rectangles
    // are those of the earlier layout until LayoutItems runs again.
    for (size_t i = 0; i < m_groups.GetCount(); ++i) {
        boost::shared_ptr<GroupItem> saved;
        if (m_savedGroups.Lookup(m_groups[i]->group, saved) && saved)
            m_groups[i] = saved;
    }
}

void CPageGroupView::AddGroupToList(const boost::shared_ptr<IGroupModel>& group, const tagGROUPID& id)
{
    // A group the model cannot give still takes its place, so that layout
    // meets one item per listed id.
    boost::shared_ptr<GroupItem> item(new GroupItem);
    // The model's own id wins over the one passed in; in all-groups mode the caller has only a
    // default id to give.
    item->group = group ? group->GetUniqueGroupID() : id;
    m_groups.Add(item);
    if (!group)
        return;
    CAtlArray<PAGE_ID> pages;
    group->GetPageIDs(pages);
    // Only the number of items is settled here. Page ids, group ids and rectangles are filled in
    // by LayoutPages, so looking up a page by id or point needs a layout first.
    for (size_t i = 0; i < pages.GetCount(); ++i)
        m_pageItems.Add(boost::shared_ptr<PageItem>(new PageItem));
}

boost::shared_ptr<IGroupModel> CPageGroupView::ModelOf(const GroupItem& item)
{
    if (!m_groupList)
        return boost::shared_ptr<IGroupModel>();
    return m_showOnlyAllGroups ? m_groupList->GetAllGroups() : m_groupList->GetGroup(item.group);
}

boost::shared_ptr<INotePageModel> CPageGroupView::PageModel(const PAGE_ID& page)
{
    if (!m_document || !m_document->GetPageListModel())
        return boost::shared_ptr<INotePageModel>();
    return m_document->GetPageListModel()->GetPageModel(page);
}

// Stacks the groups from top to bottom. y and pageIndex are passed by reference through
// LayoutGroup and LayoutPages: y is the next free height, and pageIndex the next unused entry of
// m_pageItems, which runs on across all groups. Of size only the height is set.
void CPageGroupView::LayoutItems(const boost::shared_ptr<SDGraphicsContext>& gc, const RectF& client, SizeF& size)
{
    float y = 0;
    size_t pageIndex = 0;
    if (m_groupList && m_showOnlyAllGroups) {
        assert(m_groups.GetCount() >= 1 && "initView runs on the model before layout");
        if (m_groups.GetCount() >= 1)
            LayoutGroup(gc, client, m_groupList->GetAllGroups(), *m_groups[0], 0, y, pageIndex);
    } else if (m_groupList) {
        CAtlArray<tagGROUPID> ids;
        m_groupList->GetGroupIDs(ids);
        // The items were made by initView for this model; a model that has
        // changed since must be rebuilt before it is laid out.
        assert(ids.GetCount() <= m_groups.GetCount() && "initView runs on the model before layout");
        // The second bound still holds where asserts are compiled out, so groups without an item
        // are left out of the layout.
        for (size_t i = 0; i < ids.GetCount() && i < m_groups.GetCount(); ++i)
            LayoutGroup(gc, client, m_groupList->GetGroup(ids[i]), *m_groups[i], 0, y, pageIndex);
    }
    size.Height = y + 3;
}

void CPageGroupView::LayoutGroup(const boost::shared_ptr<SDGraphicsContext>& gc, const RectF& client,
                                 const boost::shared_ptr<IGroupModel>& group, GroupItem& item, float left, float& y,
                                 size_t& pageIndex)
{
    // Without a graphics context nothing is measured: the title stays at its starting point and
    // takes the minimum height.
    const CAtlString title = group ? group->GetTitle() : CAtlString();
    RectF measured(left + 22, y + 3, 0, 0);
    if (gc)
        gc->MeasureString(title, -1, m_titleFont, PointF(left + 22, y + 3), &measured);
    const float height = std::max(measured.Height, kMinTitleHeight);
    const float x = measured.X;
    const float top = measured.Y;
    item.collapseButton = RectF(left + 3, top, 16, 24);
    // With a client width of 400 and the title at x 22, the bar runs from 22 to 384, the menu
    // button fills 360 to 384 at its right end, and the text stops at 360, where the button
    // begins.
    item.titleBar = RectF(x, top, client.Width - 38, height);
    item.menuButton = RectF(x + client.Width - 62, top, 24, 24);
    item.titleText = RectF(x, top, client.Width - 62, height);
    if (group)
        item.group = group->GetUniqueGroupID();
    // The height is cut to a whole number before the gap is added: a title measured at 19.5 is
    // raised to 24, so the pages start 32 below the old y.
    y += float(int(height)) + 8;
    LayoutPages(gc, group, item, int(client.Width), left, y, pageIndex);
}

void CPageGroupView::LayoutPages(const boost::shared_ptr<SDGraphicsContext>& gc,
                                 const boost::shared_ptr<IGroupModel>& group, const GroupItem& item, int width,
                                 float left, float& y, size_t& pageIndex)
{
    // Whole cells only: a width of 300 gives 3 columns, and a width under 94 gives none.
    const int columns = width / kCellWidth;
    CAtlArray<PAGE_ID> pages;
    if (group)
        group->GetPageIDs(pages);
    // An empty group still takes up one row's space. Leaving here also keeps a column count of
    // zero away from the remainders taken below.
    if (pages.GetCount() == 0 || columns == 0) {
        y += kRowGap;
        return;
    }
    float x = left + 3;
    float lastHeight = 0;
    for (size_t k = 1; k <= pages.GetCount(); ++k) {
        // Pages added to the model since initView have no item, so they are passed over instead of
        // reading beyond the list.
        if (pageIndex >= m_pageItems.GetCount())
            continue;
        PageItem& page = *m_pageItems[pageIndex++];
        page.page = pages[k - 1];
        page.group = item.group;
        // A collapsed page still uses up its item and gets its ids, so that the next group starts
        // at its own items. It takes no space, as y stays where it is.
        if (item.collapsed) {
            page.thumbnail = RectF();
            continue;
        }
        page.thumbnail = RectF(x, y, kPageWidth, kPageHeight);
        boost::shared_ptr<INotePageModel> model = PageModel(page.page);
        CAtlString label = model ? model->GetPageName() : CAtlString();
        if (label.IsEmpty())
            label = L"A";
        RectF measured(x, y + kPageHeight, 0, 0);
        if (gc)
            gc->MeasureString(label, -1, m_pageFont, PointF(x, y + kPageHeight), &measured);
        page.name = RectF(measured.X, measured.Y, kPageWidth, measured.Height);
        lastHeight = measured.Height;
        // The last column closes the row: a label height of 13.6 moves y by 13 + 74 = 87, and x
        // returns to the left edge.
        if (k % size_t(columns) == 0) {
            y += float(int(measured.Height)) + kRowGap;
            x = left + 3;
        } else {
            x += kCellWidth;
        }
    }
    // Closes a row that was only partly filled. Seven pages in 3 columns need this for the
    // seventh; six do not, since the loop has already closed their second row.
    if (!item.collapsed && pages.GetCount() % size_t(columns) != 0)
        y += float(int(lastHeight)) + kRowGap;
}

void CPageGroupView::UpdatePage(const PAGE_ID& page)
{
    boost::shared_ptr<PageItem> item = PageItemForID(page);
    if (item && m_host)
        m_host->InvalidateArea(item->ItemRect());
}

bool CPageGroupView::IsPageInked(const PAGE_ID& page)
{
    boost::shared_ptr<INotePageModel> model = PageModel(page);
    return model && model->IsInked();
}

// A page without a model counts as empty, whereas IsPageInked and IsScreenCurtainVisible answer
// false for it.
bool CPageGroupView::IsPageEmpty(const PAGE_ID& page)
{
    boost::shared_ptr<INotePageModel> model = PageModel(page);
    return !model || model->IsEmpty(true, true, true);
}

bool CPageGroupView::IsScreenCurtainVisible(const PAGE_ID& page)
{
    boost::shared_ptr<INotePageModel> model = PageModel(page);
    CRect shade;
    return model && model->GetScreenCurtain(shade) != 0;
}

boost::shared_ptr<PageItem> CPageGroupView::PageItemForID(const PAGE_ID& page)
{
    for (size_t i = 0; i < m_pageItems.GetCount(); ++i)
        if (m_pageItems[i]->page == page)
            return m_pageItems[i];
    return boost::shared_ptr<PageItem>();
}

boost::shared_ptr<GroupItem> CPageGroupView::GroupItemForID(const tagGROUPID& group)
{
    for (size_t i = 0; i < m_groups.GetCount(); ++i)
        if (m_groups[i]->group == group)
            return m_groups[i];
    return boost::shared_ptr<GroupItem>();
}

boost::shared_ptr<PageItem> CPageGroupView::PageAtPoint(PointF p)
{
    for (size_t i = 0; i < m_pageItems.GetCount(); ++i) {
        // The item rectangle spans the thumbnail's x range.
        if (RectContains(m_pageItems[i]->ItemRect(), p))
            return m_pageItems[i];
    }
    return boost::shared_ptr<PageItem>();
}

PAGE_ID CPageGroupView::PageAtPosition(PointF p)
{
    boost::shared_ptr<PageItem> item = PageAtPoint(p);
    return item ? item->page : PAGE_ID();
}

// Hits only the header and the menu button; a point among a group's pages finds nothing here, and
// GroupClosestToPoint is the one that covers it.
boost::shared_ptr<GroupItem> CPageGroupView::GroupAtPoint(PointF p)
{
    for (size_t i = 0; i < m_groups.GetCount(); ++i)
        if (RectContains(m_groups[i]->HeaderRect(), p) || RectContains(m_groups[i]->menuButton, p))
            return m_groups[i];
    return boost::shared_ptr<GroupItem>();
}

// Takes the last group whose header starts above the point, relying on the groups lying in order
// from top to bottom. With headers at 3, 200 and 400, a point at 250 gives the second, and one at
// 900 the third. The result is empty only when there are no groups.
boost::shared_ptr<GroupItem> CPageGroupView::GroupClosestToPoint(PointF p)
{
    if (m_groups.IsEmpty())
        return boost::shared_ptr<GroupItem>();
    if (p.Y <= m_groups[0]->collapseButton.Y)
        return m_groups[0];
    boost::shared_ptr<GroupItem> closest = m_groups[0];
    for (size_t i = 0; i < m_groups.GetCount(); ++i)
        if (m_groups[i]->collapseButton.Y < p.Y)
            closest = m_groups[i];
    return closest;
}

tagGROUPID CPageGroupView::GroupAtPosition(PointF p)
{
    boost::shared_ptr<GroupItem> group = GroupClosestToPoint(p);
    return group ? group->group : tagGROUPID();
}

// Probes leftwards one cell at a time, so a point in the free space right of a short row finds
// that row's last page. The point itself is not tested. A visible width of 400 allows 4 probes;
// without a host there are none.
boost::shared_ptr<PageItem> CPageGroupView::GetNextItemFromPoint(PointF p)
{
    const int steps = m_host ? int(m_host->VisibleDisplayArea().Width) / kCellWidth : 0;
    for (int i = 0; i < steps; ++i) {
        p.X -= kCellWidth;
        if (boost::shared_ptr<PageItem> item = PageAtPoint(p))
            return item;
    }
    return boost::shared_ptr<PageItem>();
}

// Compares pointers, not page ids, so an item kept from before a rebuild is not found and gives
// -1.
int CPageGroupView::IndexOf(const boost::shared_ptr<PageItem>& item) const
{
    for (size_t i = 0; i < m_pageItems.GetCount(); ++i)
        if (m_pageItems[i] == item)
            return int(i);
    return -1;
}

bool CPageGroupView::InSelection(const boost::shared_ptr<PageItem>& item) const
{
    for (size_t i = 0; i < m_selection.GetCount(); ++i)
        if (m_selection[i] == item)
            return true;
    return false;
}

boost::shared_ptr<PageItem> CPageGroupView::LastPageItemOf(const tagGROUPID& group)
{
    // The last of the group's consecutive run in display order.
    boost::shared_ptr<PageItem> last;
    for (size_t i = 0; i < m_pageItems.GetCount(); ++i) {
        // Relies on the group ids written by the last layout. The first item of another group
        // after a match ends the search, and a group without pages gives an empty pointer.
        if (m_pageItems[i]->group == group)
            last = m_pageItems[i];
        else if (last)
            break;
    }
    return last;
}
