// The platform-neutral model and painter of the gallery's content area: the
// tiles of the gallery objects shown, their selection, a folder header
// (title, item count, large icon), category headings and the rubber band,
// laid out and drawn in content coordinates through a drawing context. It
// never talks to the window system: every effect outside it goes through
// the host window's IGalleryDisplayWnd. Subclasses fill the tiles and paint.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "AtlString.h"
#include "IGalleryDisplayWnd.h"
#include "GalleryFormatInfo.h"
#include "SDTypes.h"
#include "WinTypes.h"

class CGalleryActivity;
class CGalleryObject;
class CHyperlinkData;
class SDBitmap;
class SDBrush;
class SDFont;
class SDGraphicsContext;

// The navigation keys the host passes on.
enum tagGALLERYKEY {
    GK_Left = 0,
    GK_Right = 1,
    GK_Up = 2,
    GK_Down = 3,
    GK_CtrlPageUp = 4,
    GK_CtrlPageDown = 5,
    GK_PageUp = 6,
    GK_PageDown = 7,
    GK_CtrlHome = 8,
    GK_CtrlEnd = 9,
    GK_Home = 10,
    GK_End = 11
};

class CGalleryDisplay
{
public:
    typedef boost::shared_ptr<SDGraphicsContext> Context;

    // One tile.
    class CItemData
    {
    public:
        CItemData() = default;
        // Label and format of the object; a null object leaves the tile empty.
        explicit CItemData(CGalleryObject* object);
        CItemData(const CItemData&) = default;
        CItemData& operator=(const CItemData&) = default;

        // The format of the object's metadata; folders without one count as
        // folders, anything else without one as interactive and multimedia.
        void SetFormatInfo();
        // A file's cached thumbnail (may be empty); the fallback picture for
        // any other object.
        boost::shared_ptr<SDBitmap> GetImage() const;
        // Type-ahead: the label's first character, ignoring case; without a
        // label " " always matches, else the sort key's first character.
        bool LabelStartsWithLetter(const CAtlString& letter) const;
        // Within the tile's width and the title's band (from 2 above it, 36 high).
        bool IsPointOnTitle(const PointF& point) const;
        RectF GetTitleRectForEditing() const;

        RectF m_rect;
        RectF m_titleRect;
        CAtlString m_label;
        CGalleryObject* m_object = nullptr;
        bool m_selected = false;
        CGalleryFormatInfo m_formatInfo;
    };

    // One category heading.
    class CCategoryData
    {
    public:
        CCategoryData(CGalleryFormatInfo::eGalleryFormatInfoCategoryType type, const CAtlString& title,
                      bool collapsed)
            : m_title(title), m_type(type), m_collapsed(collapsed)
        {
        }

        CAtlString m_title;
        // Tiles of this category; recounted by every layout.
        int m_count = 0;
        RectF m_rect;
        CGalleryFormatInfo::eGalleryFormatInfoCategoryType m_type;
        bool m_collapsed;
    };

    typedef boost::shared_ptr<CItemData> ItemPtr;
    typedef boost::shared_ptr<CCategoryData> CategoryPtr;

    CGalleryDisplay(const CAtlString& title, const boost::shared_ptr<SDBitmap>& folderIcon);
    virtual ~CGalleryDisplay();
    CGalleryDisplay(const CGalleryDisplay&) = delete;
    CGalleryDisplay& operator=(const CGalleryDisplay&) = delete;

    // Appends (without emptying) the object of every tile, in tile order.
    virtual void GetAllObjects(CAtlArray<CGalleryObject*>& objects, bool filesOnly);
    // The objects of the selected tiles, in the order they were selected.
    virtual void GetSelectedObjects(CAtlArray<CGalleryObject*>& objects);
    // Both repaint the tiles they change and tell the host nothing.
    virtual void SelectAll();
    virtual void DeselectAll();
    // Set before any input or selection call.
    virtual void SetDisplayWnd(IGalleryDisplayWnd* host);
    // -1: no scrolling needed here.
    virtual int ScrollToSelectedItem(const RectF& view, const float& totalHeight, bool force);
    virtual HRESULT OnKeyScroll(tagGALLERYKEY key, const RectF& view, const float& totalHeight, int& newScroll);
    virtual HRESULT OnChar(unsigned int character);
    // Draws whatever overlaps the paint rectangle.
    virtual void OnPaint(const Context& gc, const RectF& paintRect) = 0;
    virtual void OnMouseMove(const PointF& point);
    virtual void OnLButtonUp(const PointF& point);
    virtual void OnRButtonDown(const PointF& point);
    virtual void OnLButtonDown(const PointF& point, bool exclusive, bool startRubberBand);
    virtual void OnLButtonDblClk(const PointF& point);
    virtual void OnRButtonUp(const PointF& point);
    // Lays out the folder header and sets the content width to the area's;
    // subclasses lay out the rest and set the height.
    virtual void LayoutItems(const Context& gc, const RectF& area, SizeF& contentSize);
    // Relabels and remeasures the first tile of the object in place; the area
    // to repaint, or all zero when no tile shows it.
    virtual RectF OnItemPropertiesChanged(const Context& gc, CGalleryObject* object);
    // Releases every tile; the selection is left as it is.
    virtual void DeleteAllItems();
    virtual void SetFocus(bool focused);
    // This display has no links: the array is emptied.
    virtual void GetHyperlinks(CAtlArray<boost::shared_ptr<CHyperlinkData>>& links);
    // The object being renamed and its title area; none here.
    virtual CGalleryObject* GetSelectedTitleRect(RectF& rect);
    virtual CGalleryObject* GetObjectFromPoint(const PointF& point);
    virtual void ExpandCategoryAsNecessary(CGalleryFormatInfo::eGalleryFormatInfoCategoryType type);

    // Mirrors the layout; true also mirrors the shared expander and cap
    // pictures of the resources.
    void SetUIRightToLeft(bool rightToLeft);

    // --- Selection ---------------------------------------------------------
    // Each tells the host of its one change.
    void SelectItem(const ItemPtr& item);
    void DeselectItem(const ItemPtr& item);
    // A plain click is exclusive, a Ctrl+click toggles; keepIfSelected
    // leaves a selected tile as it is.
    void SelectionChange(const ItemPtr& item, bool exclusive, bool keepIfSelected);
    // Every tile overlapping the rectangle, without telling the host.
    void SetSelectionInRect(const RectF& rect, bool select);
    // E_FAIL when no tile shows the object.
    HRESULT SelectObject(CGalleryObject* object, bool exclusive);
    // Deselects all, then selects each; E_FAIL when none was found.
    HRESULT SelectObjects(CAtlArray<CGalleryObject*>& objects);

    // --- Hit tests and queries ---------------------------------------------
    ItemPtr GetItemFromPoint(const PointF& point, bool withContextButton) const;
    // The first tile met by up to ten probes a third of a tile apart.
    ItemPtr GetItemFromPointIncrement(const PointF& start, bool vertical, bool forward) const;
    // The tile's context button, sticking out above and right of it.
    RectF GetItemDropdownRect(const ItemPtr& item) const;
    bool ClickedItemDropdown(const ItemPtr& item, const PointF& point) const;
    // 0 also for an empty or absent item.
    unsigned int GetItemIndex(const ItemPtr& item) const;
    HRESULT GetItemRect(unsigned int index, unsigned long flags, RectF& rect) const;
    CGalleryFormatInfo::eGalleryFormatInfoCategoryType GetObjectCategory(CGalleryObject* object) const;
    bool IsRubberBanding() const { return m_rubberBanding; }
    RectF GetCategoryRect(const CategoryPtr& category) const;
    unsigned int GetItemCount() const { return static_cast<unsigned int>(m_items.GetCount()); }
    ItemPtr GetItem(unsigned int index) const;
    float GetHeaderHeight() const { return m_headerHeight; }

    // Whether a point lies in a rectangle (right and bottom edges outside),
    // and whether two rectangles overlap.
    static bool Contains(const RectF& rect, const PointF& point);
    static bool Overlaps(const RectF& a, const RectF& b);
    // A tile's repaint area: grown by 5 on every side.
    static RectF RepaintRect(const RectF& rect);
    // Text in the rectangle, wrapped or on one line, near or centred.
    static void DrawString(const Context& gc, const CAtlString& text, const RectF& rect, SDFont* font,
                           SDBrush* brush, bool wrap, bool centred);

protected:
    // A tile for the object, appended.
    ItemPtr AddItem(CGalleryObject* object);

    // --- Rubber band ---------------------------------------------------------
    // From the press point, with no rectangle yet.
    void BeginRubberBand(const PointF& anchor);
    // The band spanned by the anchor and the point: tiles it leaves are
    // deselected (also those selected before it began), tiles it covers are
    // selected, both bands repainted; no notifications.
    void TrackRubberBand(const PointF& point);
    void EndRubberBand();

    // --- Layout and drawing helpers -----------------------------------------
    float MeasureHeightOfTextLine(const Context& gc) const;
    void MeasureItemHeight(const Context& gc, const ItemPtr& item, PointF origin) const;
    void SetItemRect(const Context& gc, const ItemPtr& item, const RectF& area, int nextColumn, float& y, float& x,
                     float& rowHeight) const;
    void SetCategoryRect(const CategoryPtr& category, const RectF& area, float& y) const;
    RectF GetCategoryTextRect(const CategoryPtr& category, bool withExpander) const;
    RectF GetCategoryCollapseRect(const CategoryPtr& category) const;
    RectF GetCategoryHeadingLeftRect(const CategoryPtr& category, bool withExpander) const;
    RectF GetCategoryHeadingRightRect(const CategoryPtr& category, bool withExpander) const;
    void DrawFolderHeader(const Context& gc, const RectF& rect);
    void DrawCategory(const CategoryPtr& category, const Context& gc, bool withExpander) const;
    void DrawItem(const ItemPtr& item, const Context& gc) const;
    void DrawItemSelection(const Context& gc, const ItemPtr& item, int flags) const;
    void DrawItemText(const Context& gc, const ItemPtr& item) const;
    void DrawItemAndBackground(const Context& gc, const RectF& thumbnailRect, const ItemPtr& item) const;
    void DrawItemOverlays(const Context& gc, const RectF& thumbnailRect, const ItemPtr& item) const;
    void DrawActivityThumbnail(const Context& gc, const RectF& thumbnailRect, CGalleryActivity* activity) const;

    void InvalidateItem(const ItemPtr& item) const;
    ItemPtr FindItem(CGalleryObject* object) const;

    ItemPtr m_nullItem;
    CategoryPtr m_nullCategory;
    CAtlArray<ItemPtr> m_items;
    CAtlArray<ItemPtr> m_selection;
    boost::shared_ptr<SDBitmap> m_folderIcon;
    CAtlString m_folderTitle;
    CAtlString m_itemCountText;
    IGalleryDisplayWnd* m_displayWnd = nullptr;
    float m_headerHeight = 0;
    float m_width = 0;
    RectF m_titleRect;
    RectF m_countRect;
    RectF m_iconRect;
    bool m_focused = false;
    bool m_rubberBanding = false;
    PointF m_rubberAnchor;
    RectF m_rubberRect;
    bool m_rightToLeft = false;
};
