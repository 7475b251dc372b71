// The gallery display of a folder's, a search's or the themes' items: tiles
// under eight collapsible category headings (collapsed per folder title for
// the life of the process), an optional online-search link under the folder
// header, and the pane's mouse, keyboard and type-ahead behaviour.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "AtlString.h"
#include "GalleryDisplay.h"

class CGalleryActivityCollection;
class CGalleryFile;
class CGalleryFileCollection;
class CHyperlinkData;

class CGalleryBrowseDisplay : public CGalleryDisplay
{
public:
    typedef CGalleryFormatInfo::eGalleryFormatInfoCategoryType CategoryType;
    typedef boost::shared_ptr<CHyperlinkData> LinkPtr;

    // Limits nothing.
    static constexpr unsigned int MAX_DISPLAY_ITEMS = 1000;

    // --- Collapsed state, per folder title --------------------------------
    // Adds an empty entry for a title that has none.
    static void AddTitle(const CAtlString& title);
    // True for a title without entry; a category not yet stored is stored
    // collapsed.
    static bool GetCollapsed(const CAtlString& title, CategoryType type);
    // False, storing nothing, for a title without entry.
    static bool SetCollapsed(const CAtlString& title, CategoryType type, bool collapsed);

    CGalleryBrowseDisplay(const CAtlString& title, const boost::shared_ptr<SDBitmap>& folderIcon);
    ~CGalleryBrowseDisplay() override;

    // A non-empty text asks for the online-search link at the next
    // SetDisplayInfo.
    void ShowSearchLink(const wchar_t* text);
    // One tile per folder, then per file (either may be null), and the
    // count line.
    void SetDisplayInfo(CGalleryActivityCollection* folders, CGalleryFileCollection* files);
    void AddGalleryFile(CGalleryFile* file);
    // Calls back for every tile in display order, collapsed ones included;
    // the first non-zero answer stops the walk and is returned.
    long EnumItems(unsigned int context, long (*callback)(unsigned int, CGalleryObject*));

    unsigned int GetCategoryIndex(CategoryType type) const;
    CategoryPtr GetItemCategory(const ItemPtr& item) const;
    CategoryPtr GetCategoryFromPoint(const PointF& point) const;
    ItemPtr GetFirstVisibleItem() const;
    ItemPtr GetFirstSelectedVisibleItem() const;
    LinkPtr GetHyperlinkFromPoint(const PointF& point) const;
    ItemPtr GetItemByLetter(const CategoryPtr& category, const CAtlString& letter, bool fromStart) const;
    const CAtlArray<CategoryPtr>& GetCategories() const { return m_categories; }
    LinkPtr GetSearchLink() const { return m_searchLink; }
    const CAtlString& GetItemCountText() const { return m_itemCountText; }

    void SelectAll() override;
    int ScrollToSelectedItem(const RectF& view, const float& totalHeight, bool force) override;
    HRESULT OnKeyScroll(tagGALLERYKEY key, const RectF& view, const float& totalHeight, int& newScroll) override;
    HRESULT OnChar(unsigned int character) override;
    void OnPaint(const Context& gc, const RectF& paintRect) override;
    void OnMouseMove(const PointF& point) override;
    void OnLButtonUp(const PointF& point) override;
    void OnRButtonDown(const PointF& point) override;
    void OnLButtonDown(const PointF& point, bool exclusive, bool startRubberBand) override;
    void OnLButtonDblClk(const PointF& point) override;
    void OnRButtonUp(const PointF& point) override;
    void LayoutItems(const Context& gc, const RectF& area, SizeF& contentSize) override;
    CGalleryObject* GetSelectedTitleRect(RectF& rect) override;

private:
    bool IsCollapsed(const ItemPtr& item) const;
    void SetCountLine();
    void DrawRubberBand(const Context& gc, const RectF& paintRect) const;

    CAtlArray<CategoryPtr> m_categories;
    bool m_showSearchLink = false;
    CAtlString m_searchText;
    RectF m_linkTextRect;
    LinkPtr m_searchLink;
};
