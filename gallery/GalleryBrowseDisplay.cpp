#include "GalleryBrowseDisplay.h"

#include <algorithm>

#include "Gallery.h"
#include "GalleryActivity.h"
#include "GalleryDisplayResources.h"
#include "GalleryFile.h"
#include "GalleryOnlineResources.h"
#include "HyperlinkData.h"
#include "SDGraphicsContext.h"
#include "SDPen.h"
#include "SDSolidBrush.h"

namespace {

typedef CGalleryDisplayResources R;
typedef CGalleryFormatInfo F;
typedef CAtlMap<int32_t, bool> CategoryStates;

// Process-wide, touched from the GUI thread only; never written to disk.
CAtlMap<CAtlString, boost::shared_ptr<CategoryStates>>& GalleryBrowseDisplayCollapsedStateMap()
{
    static CAtlMap<CAtlString, boost::shared_ptr<CategoryStates>> map;
    return map;
}

struct Heading {
    F::eGalleryFormatInfoCategoryType type;
    eGalleryString text;
};

// The headings in display order.
const Heading kHeadings[] = {
    {F::GFC_Folders, GS_RELATED_FOLDERS},
    {F::GFC_Pictures, GS_PICTURES},
    {F::GFC_InteractiveAndMultimedia, GS_INTERACTIVE_MULTIMEDIA},
    {F::GFC_3DObjects, GS_3D_OBJECTS},
    {F::GFC_LessonActivities, GS_LESSON_ACTIVITIES},
    {F::GFC_FoliosetFilesAndPages, GS_FILES_AND_PAGES},
    {F::GFC_Websites, GS_WEBSITES},
    {F::GFC_BackgroundsAndThemes, GS_BACKGROUNDS_AND_THEMES},
};

CGalleryDisplayResources* Resources()
{
    return CGallery::DisplayResources.get();
}

PointF Centre(const RectF& rect)
{
    return PointF(rect.X + rect.Width / 2, rect.Y + rect.Height / 2);
}

} // namespace

// --- Collapsed state ------------------------------------------------------------

void CGalleryBrowseDisplay::AddTitle(const CAtlString& title)
{
    auto& map = GalleryBrowseDisplayCollapsedStateMap();
    if (!map.Lookup(title))
        map.SetAt(title, boost::shared_ptr<CategoryStates>(new CategoryStates));
}

bool CGalleryBrowseDisplay::GetCollapsed(const CAtlString& title, CategoryType type)
{
    auto* entry = GalleryBrowseDisplayCollapsedStateMap().Lookup(title);
    if (!entry || !entry->m_value)
        return true;
    bool collapsed = true;
    if (!entry->m_value->Lookup(type, collapsed)) {
        entry->m_value->SetAt(type, true);
        return true;
    }
    return collapsed;
}

bool CGalleryBrowseDisplay::SetCollapsed(const CAtlString& title, CategoryType type, bool collapsed)
{
    auto* entry = GalleryBrowseDisplayCollapsedStateMap().Lookup(title);
    if (!entry || !entry->m_value)
        return false;
    entry->m_value->SetAt(type, collapsed);
    return true;
}

// --- Contents -------------------------------------------------------------------

CGalleryBrowseDisplay::CGalleryBrowseDisplay(const CAtlString& title, const boost::shared_ptr<SDBitmap>& folderIcon)
    : CGalleryDisplay(title, folderIcon)
{
    for (const Heading& heading : kHeadings)
        m_categories.Add(CategoryPtr(new CCategoryData(heading.type, R::GetInstalledString(heading.text),
                                                       GetCollapsed(title, heading.type))));
}

CGalleryBrowseDisplay::~CGalleryBrowseDisplay()
{
    m_categories.RemoveAll();
    m_searchLink.reset();
}

void CGalleryBrowseDisplay::ShowSearchLink(const wchar_t* text)
{
    m_showSearchLink = !CGallery::IsEmptyString(text);
    if (m_showSearchLink)
        m_searchText = text;
}

void CGalleryBrowseDisplay::SetDisplayInfo(CGalleryActivityCollection* folders, CGalleryFileCollection* files)
{
    DeleteAllItems();
    m_searchLink.reset();
    if (m_showSearchLink) {
        CGalleryDisplayResources* resources = Resources();
        m_searchLink.reset(new CHyperlinkData(
            R::GetInstalledString(GS_SEARCH_ONLINE), CUrlResources::instance()->getDRAVOSearchUrl(m_searchText),
            resources ? resources->m_onlineResourcesIconSmall : boost::shared_ptr<SDBitmap>(),
            resources ? resources->m_underlineFont : nullptr,
            resources ? resources->m_hyperlinkColor : Color(0xFF0000FFu)));
    }
    for (uint32_t i = 0; folders && i < folders->GetCount(); ++i)
        AddItem(folders->GetAt(i));
    for (uint32_t i = 0; files && i < files->GetCount(); ++i)
        AddItem(files->GetAt(i));
    SetCountLine();
}

void CGalleryBrowseDisplay::AddGalleryFile(CGalleryFile* file)
{
    AddItem(file);
    SetCountLine();
}

void CGalleryBrowseDisplay::SetCountLine()
{
    const unsigned int count = GetItemCount();
    if (count == 1) {
        m_itemCountText = R::GetInstalledString(GS_ONE_ITEM);
        return;
    }
    m_itemCountText.Format(R::GetInstalledString(GS_N_ITEMS), static_cast<int>(count));
}

long CGalleryBrowseDisplay::EnumItems(unsigned int context, long (*callback)(unsigned int, CGalleryObject*))
{
    if (!callback)
        return 0;
    for (size_t c = 0; c < m_categories.GetCount(); ++c)
        for (size_t i = 0; i < m_items.GetCount(); ++i)
            if (m_items[i] && m_items[i]->m_formatInfo.GetCategory() == m_categories[c]->m_type)
                if (const long result = callback(context, m_items[i]->m_object))
                    return result;
    return 0;
}

// --- Queries --------------------------------------------------------------------

unsigned int CGalleryBrowseDisplay::GetCategoryIndex(CategoryType type) const
{
    for (size_t c = 0; c < m_categories.GetCount(); ++c)
        if (m_categories[c]->m_type == type)
            return static_cast<unsigned int>(c);
    return 0xFFFFFFFFu;
}

CGalleryDisplay::CategoryPtr CGalleryBrowseDisplay::GetItemCategory(const ItemPtr& item) const
{
    if (!item)
        return m_nullCategory;
    const unsigned int index = GetCategoryIndex(item->m_formatInfo.GetCategory());
    return index < m_categories.GetCount() ? m_categories[index] : m_nullCategory;
}

bool CGalleryBrowseDisplay::IsCollapsed(const ItemPtr& item) const
{
    const CategoryPtr category = GetItemCategory(item);
    return !category || category->m_collapsed;
}

CGalleryDisplay::CategoryPtr CGalleryBrowseDisplay::GetCategoryFromPoint(const PointF& point) const
{
    for (size_t c = 0; c < m_categories.GetCount(); ++c)
        if (Contains(m_categories[c]->m_rect, point))
            return m_categories[c];
    return m_nullCategory;
}

CGalleryDisplay::ItemPtr CGalleryBrowseDisplay::GetFirstVisibleItem() const
{
    for (size_t c = 0; c < m_categories.GetCount(); ++c) {
        if (m_categories[c]->m_collapsed)
            continue;
        for (size_t i = 0; i < m_items.GetCount(); ++i)
            if (m_items[i] && m_items[i]->m_formatInfo.GetCategory() == m_categories[c]->m_type)
                return m_items[i];
    }
    return m_nullItem;
}

CGalleryDisplay::ItemPtr CGalleryBrowseDisplay::GetFirstSelectedVisibleItem() const
{
    if (m_selection.IsEmpty())
        return m_nullItem;
    ItemPtr best;
    unsigned int bestCategory = 0;
    for (size_t i = 0; i < m_selection.GetCount(); ++i) {
        const ItemPtr& item = m_selection[i];
        if (!item || IsCollapsed(item))
            continue;
        const unsigned int category = GetCategoryIndex(item->m_formatInfo.GetCategory());
        // Equal tops: the earlier category, then the earlier selected.
        if (!best || item->m_rect.Y < best->m_rect.Y ||
            (item->m_rect.Y == best->m_rect.Y && category < bestCategory)) {
            best = item;
            bestCategory = category;
        }
    }
    return best;
}

CGalleryBrowseDisplay::LinkPtr CGalleryBrowseDisplay::GetHyperlinkFromPoint(const PointF& point) const
{
    if (m_searchLink && m_searchLink->IsPointOnLink(point))
        return m_searchLink;
    return LinkPtr();
}

CGalleryDisplay::ItemPtr CGalleryBrowseDisplay::GetItemByLetter(const CategoryPtr& category,
                                                                const CAtlString& letter, bool fromStart) const
{
    if (!category || category->m_collapsed || category->m_count == 0)
        return m_nullItem;
    size_t start = 0;
    if (!fromStart && m_selection.GetCount() == 1) {
        const ItemPtr& selected = m_selection[0];
        if (selected && selected->m_formatInfo.GetCategory() == category->m_type &&
            selected->LabelStartsWithLetter(letter))
            for (size_t i = 0; i < m_items.GetCount(); ++i)
                if (m_items[i] == selected)
                    start = i + 1;
    }
    for (size_t i = start; i < m_items.GetCount(); ++i)
        if (m_items[i] && m_items[i]->m_formatInfo.GetCategory() == category->m_type &&
            m_items[i]->LabelStartsWithLetter(letter))
            return m_items[i];
    return m_nullItem;
}

CGalleryObject* CGalleryBrowseDisplay::GetSelectedTitleRect(RectF& rect)
{
    if (m_selection.IsEmpty())
        return nullptr;
    const ItemPtr item = GetFirstSelectedVisibleItem();
    if (!item)
        return nullptr;
    rect = item->GetTitleRectForEditing();
    return item->m_object;
}

// --- Selection and keys ---------------------------------------------------------

void CGalleryBrowseDisplay::SelectAll()
{
    for (size_t i = 0; i < m_selection.GetCount(); ++i)
        if (m_selection[i])
            m_selection[i]->m_selected = false;
    m_selection.RemoveAll();
    for (size_t c = 0; c < m_categories.GetCount(); ++c) {
        if (m_categories[c]->m_collapsed)
            continue;
        for (size_t i = 0; i < m_items.GetCount(); ++i) {
            const ItemPtr& item = m_items[i];
            if (!item || item->m_formatInfo.GetCategory() != m_categories[c]->m_type)
                continue;
            item->m_selected = true;
            m_selection.Add(item);
            InvalidateItem(item);
        }
    }
}

int CGalleryBrowseDisplay::ScrollToSelectedItem(const RectF& view, const float& totalHeight, bool force)
{
    if (m_selection.IsEmpty())
        return -1;
    const ItemPtr item = GetFirstSelectedVisibleItem();
    if (!item || !item->m_selected)
        return -1;
    const float top = item->m_rect.Y - R::TileSpacing.Y + 1;
    const float bottom = item->m_rect.Y + item->m_rect.Height + R::TileSpacing.Y - 1;
    float result = -1;
    if (view.Y > top)
        result = std::max(0.0f, top);
    else if (bottom > view.Y + view.Height)
        result = std::min(bottom - view.Height, totalHeight - view.Height);
    if (force && result != -1)
        result = std::max(0.0f, top);
    return static_cast<int>(result);
}

HRESULT CGalleryBrowseDisplay::OnKeyScroll(tagGALLERYKEY key, const RectF& view, const float& totalHeight,
                                           int& newScroll)
{
    newScroll = -1;
    ItemPtr current = m_selection.GetCount() == 1 ? m_selection[0] : GetFirstSelectedVisibleItem();
    if (m_selection.IsEmpty() || !current) {
        current = GetFirstVisibleItem();
        if (!current)
            return E_FAIL;
        if (key != GK_End) {
            SelectionChange(current, true, false);
            return S_OK;
        }
    }
    const RectF& tile = current->m_rect;
    const PointF centre = Centre(tile);
    ItemPtr target;
    switch (key) {
    case GK_Left:
        target = GetItemFromPoint(PointF(centre.X - (R::TileSpacing.X + tile.Width), centre.Y), false);
        break;
    case GK_Right:
        target = GetItemFromPoint(PointF(centre.X + (R::TileSpacing.X + tile.Width), centre.Y), false);
        break;
    case GK_Up:
        target = GetItemFromPointIncrement(PointF(centre.X, centre.Y - (tile.Height + R::TileSpacing.Y)), true, false);
        break;
    case GK_Down:
        target = GetItemFromPointIncrement(PointF(centre.X, centre.Y + (tile.Height + R::TileSpacing.Y)), true, true);
        break;
    case GK_PageUp:
        target = GetItemFromPointIncrement(PointF(centre.X, centre.Y - (view.Height - tile.Height)), true, false);
        break;
    case GK_PageDown:
        target = GetItemFromPointIncrement(PointF(centre.X, centre.Y + (view.Height - tile.Height)), true, true);
        break;
    case GK_Home:
        target = GetItemFromPoint(PointF(R::TileSize.Width * 0.5f + R::TileAreaMargin.left,
                                         m_headerHeight + R::TileAreaMargin.top + R::CategorySize.Height +
                                             R::CategoryMargin.top + R::CategoryMargin.bottom + 5),
                                  false);
        break;
    case GK_End:
        target = GetItemFromPointIncrement(
            PointF(m_width - R::TileAreaMargin.right - R::TileSize.Width * 0.5f,
                   totalHeight - R::TileAreaMargin.top - R::TileSize.Width * 0.5f),
            false, false);
        break;
    default:
        return E_FAIL;
    }
    if (target && target != current) {
        SelectionChange(target, true, false);
        return S_OK;
    }
    const float end = totalHeight - view.Height;
    switch (key) {
    case GK_Home:
        newScroll = 0;
        return S_OK;
    case GK_Up:
    case GK_PageUp:
        if (view.Y == 0)
            return E_FAIL;
        newScroll = 0;
        return S_OK;
    case GK_End:
        newScroll = static_cast<int>(end);
        return S_OK;
    case GK_Down:
    case GK_PageDown:
        if (view.Y == end)
            return E_FAIL;
        newScroll = static_cast<int>(end);
        return S_OK;
    default:
        return E_FAIL;
    }
}

HRESULT CGalleryBrowseDisplay::OnChar(unsigned int character)
{
    const wchar_t text[] = {static_cast<wchar_t>(character), 0};
    const CAtlString letter(text);
    const size_t count = m_categories.GetCount();
    unsigned int home = 0xFFFFFFFFu;
    if (m_selection.GetCount() == 1 && m_selection[0])
        home = GetCategoryIndex(m_selection[0]->m_formatInfo.GetCategory());
    const size_t start = home < count && !m_categories[home]->m_collapsed ? home : 0;
    ItemPtr found;
    for (size_t n = 0; n < count && !found; ++n)
        found = GetItemByLetter(m_categories[(start + n) % count], letter, false);
    if (!found && home < count)
        found = GetItemByLetter(m_categories[home], letter, true);
    if (!found)
        return E_FAIL;
    SelectionChange(found, true, false);
    return S_OK;
}

// --- Layout and painting --------------------------------------------------------

void CGalleryBrowseDisplay::LayoutItems(const Context& gc, const RectF& area, SizeF& contentSize)
{
    CGalleryDisplay::LayoutItems(gc, area, contentSize);
    float y = area.Y + m_headerHeight;
    if (m_searchLink) {
        y += R::SuggestionMargin.top;
        RectF measured;
        SDFont* font = Resources() ? Resources()->m_underlineFont : nullptr;
        if (!gc || !font || gc->MeasureString(m_searchLink->GetText(), -1, font, PointF(0, y), &measured) < 0)
            measured = RectF();
        m_linkTextRect = RectF(0, y, measured.Width, measured.Height);
        const float start = m_rightToLeft ? area.X + area.Width - R::SuggestionMargin.left - m_linkTextRect.Width
                                          : area.X + R::SuggestionMargin.left;
        m_linkTextRect.X = start;
        RectF placed;
        m_searchLink->SetRect(gc, PointF(start, y), area.Width - start - R::SuggestionMargin.right, m_rightToLeft,
                              placed);
        y += placed.Height + R::SuggestionMargin.bottom;
    }

    const float room = area.Width - (R::TileAreaMargin.left + R::TileAreaMargin.right);
    int columns = 1;
    while ((columns + 1) * R::TileSize.Width + columns * R::TileSpacing.X < room)
        ++columns;

    for (size_t c = 0; c < m_categories.GetCount(); ++c) {
        const CategoryPtr& category = m_categories[c];
        category->m_count = 0;
        for (size_t i = 0; i < m_items.GetCount(); ++i)
            if (m_items[i] && m_items[i]->m_formatInfo.GetCategory() == category->m_type)
                ++category->m_count;
    }
    for (size_t c = 0; c < m_categories.GetCount(); ++c) {
        const CategoryPtr& category = m_categories[c];
        if (category->m_count == 0) {
            category->m_rect = RectF();
            continue;
        }
        SetCategoryRect(category, area, y);
        if (category->m_collapsed) {
            for (size_t i = 0; i < m_items.GetCount(); ++i)
                if (m_items[i] && m_items[i]->m_formatInfo.GetCategory() == category->m_type)
                    m_items[i]->m_rect = RectF(-1000, -1000, m_items[i]->m_rect.Width, m_items[i]->m_rect.Height);
            continue;
        }
        y += R::TileAreaMargin.top;
        float x = area.X + R::TileAreaMargin.left;
        float rowHeight = 0;
        int column = 0;
        for (size_t i = 0; i < m_items.GetCount(); ++i) {
            if (!m_items[i] || m_items[i]->m_formatInfo.GetCategory() != category->m_type)
                continue;
            column = (column + 1) % columns;
            SetItemRect(gc, m_items[i], area, column, y, x, rowHeight);
        }
        if (column > 0)
            y += rowHeight;
        y += R::TileAreaMargin.bottom - R::TileSpacing.Y;
    }
    contentSize.Height = y - area.Y;
}

void CGalleryBrowseDisplay::OnPaint(const Context& gc, const RectF& paintRect)
{
    if (!gc)
        return;
    CGalleryDisplayResources* resources = Resources();
    SDSolidBrush background(resources ? resources->m_backgroundColor : Color(0xFFFFFFFFu));
    gc->FillRectangle(&background, paintRect);
    const RectF header(0, 0, m_width, m_headerHeight);
    if (Overlaps(header, paintRect))
        DrawFolderHeader(gc, header);
    for (size_t c = 0; c < m_categories.GetCount(); ++c)
        if (m_categories[c]->m_count > 0 && Overlaps(m_categories[c]->m_rect, paintRect))
            DrawCategory(m_categories[c], gc, true);
    for (size_t i = 0; i < m_items.GetCount(); ++i)
        if (m_items[i] && !IsCollapsed(m_items[i]) && Overlaps(m_items[i]->m_rect, paintRect))
            DrawItem(m_items[i], gc);
    if (m_searchLink)
        m_searchLink->OnPaint(gc, paintRect);
    DrawRubberBand(gc, paintRect);
}

void CGalleryBrowseDisplay::DrawRubberBand(const Context& gc, const RectF& paintRect) const
{
    const RectF& band = m_rubberRect;
    if (!m_rubberBanding || band.Width <= 3 || band.Height <= 3 || !Overlaps(band, paintRect))
        return;
    CGalleryDisplayResources* resources = Resources();
    if (!resources)
        return;
    const Color colour = m_focused ? resources->m_selectionColor : resources->m_inactiveSelectionColor;
    const RectF inner(band.X + 1, band.Y + 1, band.Width - 3, band.Height - 3);
    if (inner.Width > 0 && inner.Height > 0) {
        SDSolidBrush fill(Color((colour.GetValue() & 0x00FFFFFFu) | 0x3C000000u));
        gc->FillRectangle(&fill, inner);
    }
    SDPen frame(colour, 1.0f);
    frame.SetDashStyle(SDDashStyleDot);
    gc->DrawRectangle(&frame, RectF(band.X, band.Y, band.Width - 1, band.Height - 1));
}

// --- Mouse ----------------------------------------------------------------------

void CGalleryBrowseDisplay::OnLButtonDown(const PointF& point, bool exclusive, bool startRubberBand)
{
    if (const CategoryPtr category = GetCategoryFromPoint(point)) {
        category->m_collapsed = !category->m_collapsed;
        SetCollapsed(m_folderTitle, category->m_type, category->m_collapsed);
        if (m_displayWnd)
            m_displayWnd->NotifyChangeLayout();
    }
    const ItemPtr item = GetItemFromPoint(point, true);
    if (!item) {
        if (exclusive)
            DeselectAll();
        if (startRubberBand)
            BeginRubberBand(point);
        return;
    }
    if (item->m_selected && item->IsPointOnTitle(point) && m_selection.GetCount() == 1) {
        if (m_displayWnd)
            m_displayWnd->ShowRenameDialog(item->m_object, item->GetTitleRectForEditing());
        return;
    }
    if (item->m_selected && ClickedItemDropdown(item, point)) {
        if (m_displayWnd)
            m_displayWnd->DisplayContextMenu(point, item->m_object);
        return;
    }
    if (Contains(item->m_rect, point))
        SelectionChange(item, exclusive, startRubberBand);
}

void CGalleryBrowseDisplay::OnMouseMove(const PointF& point)
{
    if (!m_rubberBanding) {
        if (m_displayWnd)
            m_displayWnd->SetGalleryCursor(GetHyperlinkFromPoint(point) ? GC_PointingHand : GC_Arrow);
        return;
    }
    TrackRubberBand(point);
}

void CGalleryBrowseDisplay::OnLButtonUp(const PointF& point)
{
    if (m_rubberBanding) {
        OnMouseMove(point);
        EndRubberBand();
        return;
    }
    const LinkPtr link = GetHyperlinkFromPoint(point);
    if (link && !link->GetUrl().IsEmpty() && m_displayWnd)
        m_displayWnd->OpenFile(link->GetUrl(), CAtlString());
}

void CGalleryBrowseDisplay::OnLButtonDblClk(const PointF& point)
{
    const ItemPtr item = GetItemFromPoint(point, false);
    if (!item || !item->m_object)
        return;
    if (item->m_object->GetType() == GOT_File) {
        if (!item->m_selected)
            SelectionChange(item, true, false);
        if (m_displayWnd)
            m_displayWnd->AddListItemToFoliosetDocument(static_cast<CGalleryFile*>(item->m_object));
        return;
    }
    if (m_displayWnd)
        m_displayWnd->NotifyChangeFolder(item->m_object);
}

void CGalleryBrowseDisplay::OnRButtonDown(const PointF& point)
{
    const ItemPtr item = GetItemFromPoint(point, true);
    if (!item) {
        // Nothing sets the null tile, so no menu opens off the tiles.
        if (m_nullItem && m_displayWnd)
            m_displayWnd->DisplayContextMenu(point, nullptr);
        return;
    }
    if (!item->m_selected)
        SelectionChange(item, true, false);
    if (m_displayWnd)
        m_displayWnd->DisplayContextMenu(point, item->m_object);
}

void CGalleryBrowseDisplay::OnRButtonUp(const PointF&) {}
