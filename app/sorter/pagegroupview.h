// The full-window page-group view: every page of the document as a thumbnail
// under its group's title bar, with selection, keys, drag and drop and the
// group commands. Toolkit-neutral: it paints through a graphics context,
// takes points in content coordinates and asks its host (IPageGroupView) for
// everything that needs a window.
#pragma once

#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "AtlGeometry.h"
#include "DocumentTypes.h"
#include "IPageGroupView.h"
#include "PageGroupItems.h"
#include "SDTypes.h"

class IFoliosetDocument;
class IGroupListModel;
class IGroupModel;
class INotePageModel;
class SDFont;
class SDGraphicsContext;
class SDImage;

class CPageGroupView
{
public:
    enum SelectDirection { Up = 0, Down = 1 };
    // Mouse flags: the key-state bits.
    enum { kShift = 4, kCtrl = 8 };
    // Where a drop lands relative to the indicated page.
    enum DropKind { DropNone = 0, DropBefore = 1, DropAfter = 2, DropOn = 3 };

    // Read by the page sorter list for its group headers.
    static const uint32_t TitleBorderColor;
    static const uint32_t TitleBackgroundColor;

    CPageGroupView(const boost::shared_ptr<IFoliosetDocument>& document,
                   const boost::shared_ptr<IGroupListModel>& groups, IPageGroupView* host,
                   const boost::shared_ptr<ImageResources>& images, bool showOnlyAllGroups);
    ~CPageGroupView();
    CPageGroupView(const CPageGroupView&) = delete;
    CPageGroupView& operator=(const CPageGroupView&) = delete;

    // ---- Items, layout and drawing ------------------------------------
    // Rebuilds the group and page items from the document.
    void initView();
    // Lays everything out for the client width; size's height becomes the
    // content height.
    void LayoutItems(const boost::shared_ptr<SDGraphicsContext>& gc, const RectF& client, SizeF& size);
    void OnPaint(const boost::shared_ptr<SDGraphicsContext>& gc, const RectF& area);
    void UpdatePage(const PAGE_ID& page);
    void ShowOnlyAllGroups(bool only) { m_showOnlyAllGroups = only; }
    bool IsShowOnlyAllGroups() const { return m_showOnlyAllGroups; }

    bool IsPageInked(const PAGE_ID& page);
    bool IsPageEmpty(const PAGE_ID& page);
    bool IsScreenCurtainVisible(const PAGE_ID& page);

    boost::shared_ptr<PageItem> PageItemForID(const PAGE_ID& page);
    boost::shared_ptr<GroupItem> GroupItemForID(const tagGROUPID& group);
    boost::shared_ptr<PageItem> PageAtPoint(PointF p);
    PAGE_ID PageAtPosition(PointF p);
    boost::shared_ptr<GroupItem> GroupAtPoint(PointF p);
    boost::shared_ptr<GroupItem> GroupClosestToPoint(PointF p);
    tagGROUPID GroupAtPosition(PointF p);
    // The first page to the left of the point along its row.
    boost::shared_ptr<PageItem> GetNextItemFromPoint(PointF p);

    // ---- Selection, mouse, keys and scrolling --------------------------
    void SelectPage(const boost::shared_ptr<PageItem>& item);
    void SelectPage(const PAGE_ID& page);
    void DeSelectPage(const boost::shared_ptr<PageItem>& item);
    void DeSelectAll();
    void DeselectAllExceptCurrentPage();
    void HandleClickOnPage(const boost::shared_ptr<PageItem>& item, bool toggle);
    void SelectRange(int a, int b);
    void SelectUpToPage(const boost::shared_ptr<PageItem>& item);
    void SelectionItemsInRect(const RectF& band);
    unsigned NumberOfSelectedPages() const { return unsigned(m_selection.GetCount()); }
    void SelectedPages(CAtlArray<PAGE_ID>& out);
    // The selected pages in display order.
    void GetSelectedSortedPageIds(std::vector<PAGE_ID>& out);
    boost::shared_ptr<CAtlArray<boost::shared_ptr<INotePageModel>>> GetSelectedNotePageModels();
    boost::shared_ptr<PageItem> GetFirstVisibleSelectedItem();
    bool IsRubberBanding() const;

    void OnLButtonDown(PointF p, int flags);
    void OnLButtonUp(PointF p, int flags);
    void OnLButtonDblClick(PointF p, int flags);
    void OnRButtonDown(PointF p, int flags);
    void OnMouseMove(PointF p, int flags);
    void HandleClickOnGroup(PointF p, const boost::shared_ptr<GroupItem>& group);
    bool IfProduceRightClickMenu(PointF p);
    void EditGroup(const boost::shared_ptr<GroupItem>& group);
    void EditPage(const boost::shared_ptr<PageItem>& item);
    void EditGroupTitle(const tagGROUPID& group);
    void EditPageTitle(const PAGE_ID& page);
    bool OnKeyDown(unsigned int key, unsigned int flags) { return HandleKeys(key, flags); }
    bool HandleKeys(unsigned int key, unsigned int flags);
    boost::shared_ptr<PageItem> GetNextVerticalPageToSelect(PointF p, SelectDirection direction);
    void ScrollIntoView(int top, int bottom);
    void EnsureItemVisible(const boost::shared_ptr<PageItem>& item);
    void EnsureGroupVisible(const tagGROUPID& group);
    bool ShouldAutoScroll(const PointF& p);
    void DoAutoScroll();

    // ---- Drag and drop, moves and group commands ----------------------
    bool OnDragStart(PointF p, int flags);
    void OnDragEnter(const boost::shared_ptr<SDImage>& image, PointF p);
    void OnDragging(PointF p);
    void OnDragLeave();
    void RemoveDragFeedback();
    bool HandleDrop(PointF p);
    void EndDragDrop();
    bool IsDragFromSelf();
    boost::shared_ptr<IGroupModel> GetDragGroupModel();
    unsigned GetItemFromPosition(tagGROUPID group, PointF p);
    void DetermineDropIndicatorPos(const PointF& p);
    int GetDropIndicatorPos(const PointF& p, const RectF& item, float threshold);
    // A move within one group no longer counts the page's own old place.
    void AdjustTargetIndex(const tagGROUPID& from, const tagGROUPID& to, const PAGE_ID& page, uint32_t& index);
    void MoveSelectedPages(const tagGROUPID& group, uint32_t index);
    void CreateGroupFromSelectedPages(const CAtlString& title);
    void MoveUpGroup(tagGROUPID group);
    void MoveDownGroup(tagGROUPID group);
    void DeleteGroup(tagGROUPID group);

    // Make-room animation, for a host that drives an animation timer.
    void UpdateDraggingItemHighlight(PointF p);
    void Update(double seconds);
    void StartAnimationTimer();
    void StopAnimationTimer();

    // ---- State the host and its tests read -----------------------------
    const CAtlArray<boost::shared_ptr<GroupItem>>& Groups() const { return m_groups; }
    const CAtlArray<boost::shared_ptr<PageItem>>& PageItems() const { return m_pageItems; }
    const CAtlArray<boost::shared_ptr<PageItem>>& Selection() const { return m_selection; }
    const RectF& RubberBand() const { return m_rubberBand; }
    const RectF& DropIndicator() const { return m_dropIndicator; }
    int DropIndicatorKind() const { return m_dropIndicatorKind; }
    const RectF& DragImageRect() const { return m_dragImageRect; }
    boost::shared_ptr<PageItem> DraggedPageItem() const { return m_draggedPageItem; }
    boost::shared_ptr<GroupItem> DraggedGroup() const { return m_draggedGroup; }
    bool IsDragActive() const { return m_dragActive; }
    const RectF& PageMenuButtonRect() const { return m_pageMenuButton; }
    const CAtlArray<boost::shared_ptr<PageItem>>& AnimatedItems() const { return m_animatedItems; }

private:
    void AddGroupToList(const boost::shared_ptr<IGroupModel>& group, const tagGROUPID& id);
    void LayoutGroup(const boost::shared_ptr<SDGraphicsContext>& gc, const RectF& client,
                     const boost::shared_ptr<IGroupModel>& group, GroupItem& item, float left, float& y,
                     size_t& pageIndex);
    void LayoutPages(const boost::shared_ptr<SDGraphicsContext>& gc, const boost::shared_ptr<IGroupModel>& group,
                     const GroupItem& item, int width, float left, float& y, size_t& pageIndex);
    boost::shared_ptr<IGroupModel> ModelOf(const GroupItem& item);
    boost::shared_ptr<INotePageModel> PageModel(const PAGE_ID& page);
    int IndexOf(const boost::shared_ptr<PageItem>& item) const;
    bool InSelection(const boost::shared_ptr<PageItem>& item) const;
    boost::shared_ptr<PageItem> LastPageItemOf(const tagGROUPID& group);
    void AddAnimated(const boost::shared_ptr<PageItem>& item);

    void DrawGroupItem(const boost::shared_ptr<SDGraphicsContext>& gc, const GroupItem& group);
    void DrawCollapseButton(const boost::shared_ptr<SDGraphicsContext>& gc, const RectF& r, bool collapsed);
    void DrawGroupTitle(const boost::shared_ptr<SDGraphicsContext>& gc, const GroupItem& group,
                        const RectF& bar);
    void DrawPageItem(const boost::shared_ptr<SDGraphicsContext>& gc, const boost::shared_ptr<PageItem>& item);
    void DrawDragPicture(const boost::shared_ptr<SDGraphicsContext>& gc);
    void DrawSelectionRect(const boost::shared_ptr<SDGraphicsContext>& gc, const RectF& r);
    void DrawDropIndicator(const boost::shared_ptr<SDGraphicsContext>& gc);
    // The page's thumbnail in a fresh 94 x 74 picture; the area it took.
    boost::shared_ptr<SDImage> ThumbnailPicture(const PAGE_ID& page, unsigned number, int left, CRect* drawn,
                                                boost::shared_ptr<SDImage> onto = boost::shared_ptr<SDImage>());
    void InvalidateDragged();

    SDFont* m_titleFont;
    SDFont* m_pageFont;
    Color m_selectionFill;
    Color m_selectionBorder;
    Color m_collapseBorder;
    Color m_collapseFill;
    CAtlArray<boost::shared_ptr<GroupItem>> m_groups;
    CAtlArray<boost::shared_ptr<PageItem>> m_pageItems;
    boost::shared_ptr<IGroupListModel> m_groupList;
    IPageGroupView* m_host;
    boost::shared_ptr<PageItem> m_draggedPageItem;
    bool m_dragActive = false;
    PointF m_lastDragPoint;
    CAtlArray<boost::shared_ptr<PageItem>> m_selection;
    CAtlArray<boost::shared_ptr<PageItem>> m_animatedItems;
    boost::shared_ptr<IFoliosetDocument> m_document;
    CAtlMap<CAtlString, boost::shared_ptr<GroupItem>> m_savedGroups;
    bool m_showOnlyAllGroups;
    bool m_dragFromSelf = false;
    boost::shared_ptr<SDImage> m_dragImage;
    RectF m_dragImageRect;
    RectF m_pageMenuButton;
    PointF m_rubberBandAnchor;
    PointF m_rubberBandPoint;
    RectF m_rubberBand;
    bool m_autoScrolling = false;
    bool m_inAutoScrollStep = false;
    bool m_animationTimerRunning = false;
    boost::shared_ptr<GroupItem> m_draggedGroup;
    bool m_groupDrag = false;
    RectF m_dropIndicator;
    int m_dropIndicatorKind = DropNone;
    boost::shared_ptr<ImageResources> m_images;
};
