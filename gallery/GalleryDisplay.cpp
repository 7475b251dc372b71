/*
 * Keeps a list of gallery tiles and their selection, works out where tiles, folder header and
 * category headings go, answers hit tests and draws the result. Layout writes rectangles into the
 * tiles, headings and header members; hit tests, repaints and drawing only read them back, so
 * measuring has to come first. Selection is held twice, as a flag on the tile and as an entry in
 * m_selection, and the selection methods change both together. Fonts, pictures and colours come
 * from one resource object shared by the displays, which can be absent. Repaint requests and
 * single-item selection changes go to the host window given to SetDisplayWnd, which may be null.
 */
#include "GalleryDisplay.h"

#include <algorithm>
#include <cmath>

#include "AnnotationDrawingHelper.h"
#include "Gallery.h"
#include "GalleryActivity.h"
#include "GalleryDisplayResources.h"
#include "GalleryFile.h"
#include "GalleryLanguageStringCollection.h"
#include "GalleryMetadata.h"
#include "SDBitmap.h"
#include "SDBrush.h"
#include "SDFont.h"
#include "SDGraphicsContext.h"
#include "SDPen.h"
#include "SDSolidBrush.h"
#include "SDStringFormat.h"
#include "UnixWinEmul.h"
#include "layoutmanager.h"

namespace {

typedef CGalleryDisplayResources R;

// The pointer is borrowed from CGallery and can be null, so users test it before reading from it
// and fetch it afresh instead of keeping it.
CGalleryDisplayResources* Resources()
{
    return CGallery::DisplayResources.get();
}

// A null font is a valid answer here: Measure then yields a zero size and DrawString draws
// nothing.
SDFont* RegularFont()
{
    return Resources() ? Resources()->m_regularFont : nullptr;
}

SDFont* BoldFont()
{
    return Resources() ? Resources()->m_boldFont : nullptr;
}

// The rectangle the text takes when laid out from the point; zero size when
// it cannot be measured.
RectF Measure(const CGalleryDisplay::Context& gc, const CAtlString& text, SDFont* font, PointF origin)
{
    RectF measured;
    // A failed call may have left numbers behind in the result, so it is reset before its size is
    // read.
    if (!gc || !font || gc->MeasureString(text, -1, font, origin, &measured) < 0)
        measured = RectF();
    // Only the size is taken from the measurement; the position stays exactly the one asked for,
    // so callers can stack lines from it.
    return RectF(origin.X, origin.Y, measured.Width, measured.Height);
}

// Each link from object to text may be missing, and any gap gives an empty string. The layout
// takes an empty label as "no label" and leaves out the space for it.
CAtlString TitleOf(const CGalleryObject* object)
{
    CGalleryMetadata* metadata = object ? object->GetMetadata() : nullptr;
    CGalleryLanguageStringCollection* titles = metadata ? metadata->GetTitle() : nullptr;
    const wchar_t* title = titles ? titles->GetString(nullptr) : nullptr;
    return CAtlString(title ? title : L"");
}

void DrawPicture(const CGalleryDisplay::Context& gc, const boost::shared_ptr<SDBitmap>& picture, const RectF& rect)
{
    if (gc && picture)
        gc->DrawImage(picture, rect);
}

} // namespace

// --- Tiles ------------------------------------------------------------------

CGalleryDisplay::CItemData::CItemData(CGalleryObject* object) : m_object(object)
{
    // A tile without an object is allowed: it keeps an empty label and default format data, and
    // DrawItem passes over it.
    if (!object)
        return;
    m_label = TitleOf(object);
    SetFormatInfo();
}

// Takes the format from the metadata, then makes sure that a tile with an object never stays in
// GFC_None: activities go to the folders category and everything else without a category to
// interactive and multimedia.
void CGalleryDisplay::CItemData::SetFormatInfo()
{
    CGalleryMetadata* metadata = m_object ? m_object->GetMetadata() : nullptr;
    m_formatInfo = metadata ? CGalleryFormatInfo(metadata->GetFormat()) : CGalleryFormatInfo();
    if (m_formatInfo.GetCategory() == CGalleryFormatInfo::GFC_None) {
        const bool folder = m_object && m_object->GetType() == GOT_Activity;
        m_formatInfo.SetCategory(folder ? CGalleryFormatInfo::GFC_Folders
                                        : CGalleryFormatInfo::GFC_InteractiveAndMultimedia);
    }
}

// The result can be null, both without resources and when no thumbnail comes back for a file, so
// DrawItemAndBackground tests it again. Objects that are not files get the fallback picture.
boost::shared_ptr<SDBitmap> CGalleryDisplay::CItemData::GetImage() const
{
    CGalleryDisplayResources* resources = Resources();
    if (!resources)
        return boost::shared_ptr<SDBitmap>();
    if (m_object && m_object->GetType() == GOT_File)
        return resources->GetFileThumbnail(static_cast<CGalleryFile*>(m_object));
    return resources->m_fallbackThumbnail;
}

bool CGalleryDisplay::CItemData::LabelStartsWithLetter(const CAtlString& letter) const
{
    // A label settles the answer alone; the sort override counts only for tiles without one. The
    // letter must be a single character to match: "m" matches "Maps", while "ma" does not.
    if (!m_label.IsEmpty())
        return CAtlString(m_label.GetAt(0), 1).CompareNoCase(letter) == 0;
    // A tile without a label answers to a space, whatever its sort override says.
    if (letter.Compare(L" ") == 0)
        return true;
    CGalleryMetadata* metadata = m_object ? m_object->GetMetadata() : nullptr;
    const wchar_t* sortKey = metadata ? metadata->GetSortOverride() : nullptr;
    if (!sortKey || !*sortKey)
        return false;
    return CAtlString(sortKey[0], 1).CompareNoCase(letter) == 0;
}

// The title band is as wide as the tile, starts 2 above the measured title and is 36 high whatever
// the text needs. With a title at Y 100 it takes in 98 up to, but not including, 134.
// GetTitleRectForEditing returns the same band, so the two have to change together.
bool CGalleryDisplay::CItemData::IsPointOnTitle(const PointF& point) const
{
    return point.X >= m_rect.X && point.X < m_rect.X + m_rect.Width && point.Y >= m_titleRect.Y - 2 &&
           point.Y < m_titleRect.Y - 2 + 36;
}

RectF CGalleryDisplay::CItemData::GetTitleRectForEditing() const
{
    return RectF(m_rect.X, m_titleRect.Y - 2, m_rect.Width, 36);
}

// --- The display --------------------------------------------------------------

CGalleryDisplay::CGalleryDisplay(const CAtlString& title, const boost::shared_ptr<SDBitmap>& folderIcon)
    : m_folderIcon(folderIcon), m_folderTitle(title)
{
}

CGalleryDisplay::~CGalleryDisplay() = default;

// The left and top edges count as inside, the right and bottom ones do not, so a point on the
// border between two touching tiles belongs to just one of them. A rectangle of zero size contains
// no point.
bool CGalleryDisplay::Contains(const RectF& rect, const PointF& point)
{
    return point.X >= rect.X && point.X < rect.X + rect.Width && point.Y >= rect.Y && point.Y < rect.Y + rect.Height;
}

// Rectangles that merely touch do not overlap. One without width or height that lies inside
// another still does by this test, which is why TrackRubberBand checks the band's size before
// using it.
bool CGalleryDisplay::Overlaps(const RectF& a, const RectF& b)
{
    return a.X + a.Width > b.X && b.X + b.Width > a.X && a.Y + a.Height > b.Y && b.Y + b.Height > a.Y;
}

// Grows the rectangle by 5 on each side, which gives room for what is drawn past the tile's edges,
// such as the context button: (10, 10, 100, 50) becomes (5, 5, 110, 60).
RectF CGalleryDisplay::RepaintRect(const RectF& rect)
{
    return RectF(rect.X - 5, rect.Y - 5, rect.Width + 10, rect.Height + 10);
}

// The tile has no position until MeasureItemHeight has run on it. Nothing checks for duplicates,
// and FindItem returns the first tile of an object added twice.
CGalleryDisplay::ItemPtr CGalleryDisplay::AddItem(CGalleryObject* object)
{
    ItemPtr item(new CItemData(object));
    m_items.Add(item);
    return item;
}

// An index past the end gives the null item, not an error, so callers test the result.
CGalleryDisplay::ItemPtr CGalleryDisplay::GetItem(unsigned int index) const
{
    return index < m_items.GetCount() ? m_items[index] : m_nullItem;
}

CGalleryDisplay::ItemPtr CGalleryDisplay::FindItem(CGalleryObject* object) const
{
    // Without this test a null object would match a tile that holds none.
    if (!object)
        return m_nullItem;
    for (size_t i = 0; i < m_items.GetCount(); ++i)
        if (m_items[i] && m_items[i]->m_object == object)
            return m_items[i];
    return m_nullItem;
}

// Uses the rectangle as it stands now. If a tile is about to change size, its old area has to be
// repainted separately, as OnItemPropertiesChanged allows for.
void CGalleryDisplay::InvalidateItem(const ItemPtr& item) const
{
    if (m_displayWnd && item)
        m_displayWnd->Invalidate(RepaintRect(item->m_rect));
}

// Appends to the caller's array without emptying it, unlike GetSelectedObjects, so the objects of
// several displays can be gathered in one array.
void CGalleryDisplay::GetAllObjects(CAtlArray<CGalleryObject*>& objects, bool filesOnly)
{
    for (size_t i = 0; i < m_items.GetCount(); ++i) {
        CGalleryObject* object = m_items[i] ? m_items[i]->m_object : nullptr;
        if (object && (!filesOnly || object->GetType() == GOT_File))
            objects.Add(object);
    }
}

void CGalleryDisplay::GetSelectedObjects(CAtlArray<CGalleryObject*>& objects)
{
    objects.RemoveAll();
    // Entries are read without a null test because the methods that add to m_selection check the
    // tile first. Keep to that when adding another one.
    for (size_t i = 0; i < m_selection.GetCount(); ++i)
        objects.Add(m_selection[i]->m_object);
}

void CGalleryDisplay::SelectAll()
{
    // The list is rebuilt from nothing, so tiles that were already selected are not entered twice.
    // The host gets repaint requests but no selection notice.
    m_selection.RemoveAll();
    for (size_t i = 0; i < m_items.GetCount(); ++i) {
        if (!m_items[i])
            continue;
        m_items[i]->m_selected = true;
        m_selection.Add(m_items[i]);
        InvalidateItem(m_items[i]);
    }
}

void CGalleryDisplay::DeselectAll()
{
    // Flags are cleared while the list still names the tiles; emptying it first would leave them
    // marked as selected. As in SelectAll, the host is not sent a selection notice.
    for (size_t i = 0; i < m_selection.GetCount(); ++i) {
        m_selection[i]->m_selected = false;
        InvalidateItem(m_selection[i]);
    }
    m_selection.RemoveAll();
}

void CGalleryDisplay::SetDisplayWnd(IGalleryDisplayWnd* host)
{
    m_displayWnd = host;
}

// No scroll position is worked out here: the answer is -1 whatever the selection.
int CGalleryDisplay::ScrollToSelectedItem(const RectF&, const float&, bool)
{
    return -1;
}

// Failure is returned for every key and the scroll amount is left untouched.
HRESULT CGalleryDisplay::OnKeyScroll(tagGALLERYKEY, const RectF&, const float&, int&)
{
    return E_FAIL;
}

HRESULT CGalleryDisplay::OnChar(unsigned int)
{
    return E_FAIL;
}

void CGalleryDisplay::OnMouseMove(const PointF&) {}
void CGalleryDisplay::OnLButtonUp(const PointF&) {}
void CGalleryDisplay::OnRButtonDown(const PointF&) {}
void CGalleryDisplay::OnLButtonDown(const PointF&, bool, bool) {}
void CGalleryDisplay::OnLButtonDblClk(const PointF&) {}
void CGalleryDisplay::OnRButtonUp(const PointF&) {}
void CGalleryDisplay::ExpandCategoryAsNecessary(CGalleryFormatInfo::eGalleryFormatInfoCategoryType) {}

void CGalleryDisplay::DeleteAllItems()
{
    m_items.RemoveAll();
}

void CGalleryDisplay::SetFocus(bool focused)
{
    // Returning early when nothing changes saves needless repaints.
    if (focused == m_focused)
        return;
    m_focused = focused;
    // Focus changes only the colour that DrawItemSelection picks, so the selected tiles are the
    // only ones to repaint.
    for (size_t i = 0; i < m_selection.GetCount(); ++i)
        InvalidateItem(m_selection[i]);
}

void CGalleryDisplay::GetHyperlinks(CAtlArray<boost::shared_ptr<CHyperlinkData>>& links)
{
    // There are no links to report, but the array is emptied so that the caller does not read
    // entries from an earlier call.
    links.RemoveAll();
}

// The null result says that there is no title; the rectangle passed in is not written to.
CGalleryObject* CGalleryDisplay::GetSelectedTitleRect(RectF&)
{
    return nullptr;
}

// Tests the tiles alone: a point on the part of a context button that sticks out of its tile does
// not count.
CGalleryObject* CGalleryDisplay::GetObjectFromPoint(const PointF& point)
{
    const ItemPtr item = GetItemFromPoint(point, false);
    return item ? item->m_object : nullptr;
}

void CGalleryDisplay::SetUIRightToLeft(bool rightToLeft)
{
    m_rightToLeft = rightToLeft;
    CGalleryDisplayResources* resources = Resources();
    if (!rightToLeft || !resources || resources->m_rightToLeftMirrored)
        return;
    // Shared by every display: mirrored once, or each new display would turn
    // them back.
    resources->m_rightToLeftMirrored = true;
    for (boost::shared_ptr<SDBitmap>* picture : {&resources->m_expandWidget, &resources->m_collapseWidget,
                                                 &resources->m_categoryHeadingLeft, &resources->m_categoryHeadingRight})
        if (*picture)
            (*picture)->RotateFlip(SDRotateNoneFlipX);
}

// --- Selection ----------------------------------------------------------------

void CGalleryDisplay::SelectItem(const ItemPtr& item)
{
    // Leaving when the tile is already selected keeps m_selection free of duplicates and spares
    // the host a notice for no change.
    if (!item || item->m_selected)
        return;
    item->m_selected = true;
    m_selection.Add(item);
    InvalidateItem(item);
    // The notice comes last, so a host that asks for the selection from inside it already sees the
    // new state.
    if (m_displayWnd)
        m_displayWnd->NotifySelectionChange(item->m_object);
}

// Removes the tile from the list and clears its flag, then tells the host. The argument is still
// used after RemoveAt, so it must be the caller's own pointer and not a reference to an entry of
// m_selection; SelectObject, for one, passes a local copy.
void CGalleryDisplay::DeselectItem(const ItemPtr& item)
{
    if (!item || !item->m_selected)
        return;
    for (size_t i = 0; i < m_selection.GetCount(); ++i) {
        if (m_selection[i] != item)
            continue;
        item->m_selected = false;
        m_selection.RemoveAt(i);
        InvalidateItem(item);
        if (m_displayWnd)
            m_displayWnd->NotifySelectionChange(item->m_object);
        return;
    }
}

void CGalleryDisplay::SelectionChange(const ItemPtr& item, bool exclusive, bool keepIfSelected)
{
    // The two switches give four cases. Exclusive leaves this tile alone in the selection, except
    // that with keepIfSelected a tile already selected changes nothing and a multiple selection
    // survives. Not exclusive toggles the tile, or with keepIfSelected only ever adds it.
    if (!item)
        return;
    if (exclusive) {
        if (keepIfSelected && item->m_selected)
            return;
        // DeselectAll sends no notice, so the host hears once, about the tile that SelectItem
        // adds. If this tile was already selected its flag is cleared here first, otherwise
        // SelectItem would skip it.
        DeselectAll();
        SelectItem(item);
    } else if (item->m_selected) {
        if (!keepIfSelected)
            DeselectItem(item);
    } else {
        SelectItem(item);
    }
}

// Sets or clears every tile that overlaps the rectangle and leaves the others as they are. The
// host is asked to repaint but gets no notice for each tile, so a drag does not flood it.
void CGalleryDisplay::SetSelectionInRect(const RectF& rect, bool select)
{
    for (size_t i = 0; i < m_items.GetCount(); ++i) {
        const ItemPtr& item = m_items[i];
        if (!item || !Overlaps(item->m_rect, rect))
            continue;
        item->m_selected = select;
        InvalidateItem(item);
        // The list's count serves as "not found", since no valid index reaches it. Knowing whether
        // the tile is listed keeps a second pass over the same tile from entering it twice.
        size_t at = m_selection.GetCount();
        for (size_t j = 0; j < m_selection.GetCount(); ++j)
            if (m_selection[j] == item)
                at = j;
        const bool listed = at < m_selection.GetCount();
        if (select && !listed)
            m_selection.Add(item);
        else if (!select && listed)
            m_selection.RemoveAt(at);
    }
}

HRESULT CGalleryDisplay::SelectObject(CGalleryObject* object, bool exclusive)
{
    const ItemPtr item = FindItem(object);
    if (!item)
        return E_FAIL;
    // Without exclusive this toggles: an object that is already selected becomes unselected, and
    // the result is still S_OK, which means only that the object has a tile here.
    SelectionChange(item, exclusive, false);
    return S_OK;
}

HRESULT CGalleryDisplay::SelectObjects(CAtlArray<CGalleryObject*>& objects)
{
    // Clearing first matters because SelectObject toggles: an object still selected from before
    // would otherwise be switched off. For the same reason the array should name each object once.
    DeselectAll();
    bool found = false;
    for (size_t i = 0; i < objects.GetCount(); ++i)
        if (SelectObject(objects[i], false) == S_OK)
            found = true;
    // One object found is enough for success; the ones without a tile are passed over.
    return found ? S_OK : E_FAIL;
}

// --- Rubber band ----------------------------------------------------------------

void CGalleryDisplay::BeginRubberBand(const PointF& anchor)
{
    m_rubberBanding = true;
    m_rubberAnchor = anchor;
    // An empty band tells the first TrackRubberBand call that there is no earlier area to deselect
    // or repaint.
    m_rubberRect = RectF();
}

void CGalleryDisplay::TrackRubberBand(const PointF& point)
{
    if (!m_rubberBanding)
        return;
    // The previous band is undone before the new one is applied, so tiles the band has left lose
    // their selection as it shrinks. Tiles inside both bands are cleared here and set again below.
    if (m_rubberRect.Width > 0 && m_rubberRect.Height > 0) {
        SetSelectionInRect(m_rubberRect, false);
        if (m_displayWnd)
            m_displayWnd->Invalidate(m_rubberRect);
    }
    // The pointer may be on any side of the anchor, so the corners are sorted to keep the size
    // from going negative: anchor (50, 40) and point (20, 90) give X 20, Y 40, width 30 and height
    // 50.
    const float left = std::min(m_rubberAnchor.X, point.X);
    const float top = std::min(m_rubberAnchor.Y, point.Y);
    m_rubberRect = RectF(left, top, std::max(m_rubberAnchor.X, point.X) - left,
                         std::max(m_rubberAnchor.Y, point.Y) - top);
    if (m_rubberRect.Width > 0 && m_rubberRect.Height > 0) {
        SetSelectionInRect(m_rubberRect, true);
        if (m_displayWnd)
            m_displayWnd->Invalidate(m_rubberRect);
    }
}

// Drops the band only; the tiles it selected stay selected.
void CGalleryDisplay::EndRubberBand()
{
    m_rubberBanding = false;
    m_rubberAnchor = PointF();
    m_rubberRect = RectF();
}

// --- Hit tests and queries --------------------------------------------------------

CGalleryDisplay::ItemPtr CGalleryDisplay::GetItemFromPoint(const PointF& point, bool withContextButton) const
{
    // The first match in list order wins, which matters with context buttons, as these reach
    // beyond their own tile and may lie over a neighbour.
    for (size_t i = 0; i < m_items.GetCount(); ++i) {
        const ItemPtr& item = m_items[i];
        if (!item)
            continue;
        if (Contains(item->m_rect, point) || (withContextButton && Contains(GetItemDropdownRect(item), point)))
            return item;
    }
    return m_nullItem;
}

CGalleryDisplay::ItemPtr CGalleryDisplay::GetItemFromPointIncrement(const PointF& start, bool vertical,
                                                                    bool forward) const
{
    // Probes go a third of a tile's width at a time, on either axis, so a sideways search cannot
    // jump over a tile. The start itself is the first of ten probes, which makes the reach nine
    // steps or three tile widths: with tiles 120 wide, steps of 40 and a last probe 360 away.
    const float step = (forward ? 1.0f : -1.0f) * R::TileSize.Width / 3.0f;
    PointF probe = start;
    for (int n = 0; n < 10; ++n) {
        const ItemPtr item = GetItemFromPoint(probe, false);
        if (item)
            return item;
        (vertical ? probe.Y : probe.X) += step;
    }
    return m_nullItem;
}

// Places the button at the tile's top right corner, sticking out by the overhang above and to the
// right. With a tile ending at X 100, a button 20 wide and an overhang of 4, it runs from 84 to
// 104. Drawing and click tests both use this rectangle, so they cannot drift apart.
RectF CGalleryDisplay::GetItemDropdownRect(const ItemPtr& item) const
{
    if (!item)
        return RectF();
    return RectF(item->m_rect.X + item->m_rect.Width - (R::ShortcutSize.Width - R::ShortcutOverhang.X),
                 item->m_rect.Y - R::ShortcutOverhang.Y, R::ShortcutSize.Width, R::ShortcutSize.Height);
}

bool CGalleryDisplay::ClickedItemDropdown(const ItemPtr& item, const PointF& point) const
{
    return item && Contains(GetItemDropdownRect(item), point);
}

// A null or unlisted tile gives 0, the same as the first tile, so the caller has to know that the
// tile is listed.
unsigned int CGalleryDisplay::GetItemIndex(const ItemPtr& item) const
{
    if (!item)
        return 0;
    for (size_t i = 0; i < m_items.GetCount(); ++i)
        if (m_items[i] == item)
            return static_cast<unsigned int>(i);
    return 0;
}

// On failure the caller's rectangle is left as it was. The second argument has no effect.
HRESULT CGalleryDisplay::GetItemRect(unsigned int index, unsigned long, RectF& rect) const
{
    if (index >= m_items.GetCount() || !m_items[index])
        return E_FAIL;
    rect = m_items[index]->m_rect;
    return S_OK;
}

CGalleryFormatInfo::eGalleryFormatInfoCategoryType CGalleryDisplay::GetObjectCategory(CGalleryObject* object) const
{
    const ItemPtr item = FindItem(object);
    return item ? item->m_formatInfo.GetCategory() : CGalleryFormatInfo::GFC_None;
}

RectF CGalleryDisplay::GetCategoryRect(const CategoryPtr& category) const
{
    return category ? category->m_rect : RectF();
}

// Measures the tile again in place after its title has changed and returns the area to repaint.
// Other tiles are not moved, so a caller that wants the rows to close up or make room must lay
// them out again.
RectF CGalleryDisplay::OnItemPropertiesChanged(const Context& gc, CGalleryObject* object)
{
    const ItemPtr item = FindItem(object);
    if (!item)
        return RectF();
    // Copied before measuring, which overwrites the tile's rectangle.
    const RectF old = item->m_rect;
    item->m_label = TitleOf(object);
    MeasureItemHeight(gc, item, PointF(old.X, old.Y));
    // The larger height is returned so that a shrinking label is wiped too: a tile going from 160
    // to 144 still reports 160.
    return RectF(old.X, old.Y, old.Width, std::max(item->m_rect.Height, old.Height));
}

// --- Layout -------------------------------------------------------------------

float CGalleryDisplay::MeasureHeightOfTextLine(const Context& gc) const
{
    // A small p reaches below the baseline and an accented capital A reaches high, so together
    // they give the height of a full line. Without a font or context the result is 0.
    const wchar_t sample[] = {0x0070, 0x00C0, 0};
    return Measure(gc, CAtlString(sample), RegularFont(), PointF(0, 0)).Height;
}

void CGalleryDisplay::MeasureItemHeight(const Context& gc, const ItemPtr& item, PointF origin) const
{
    if (!item)
        return;
    const GalleryMargin& margin = R::ThumbnailMargin;
    const GalleryMargin& title = R::ThumbnailTitleMargin;
    // The picture part comes first, and the title is placed below it using this height. The
    // title's share is added at the end; adding it earlier would push the title down by its own
    // height.
    item->m_rect = RectF(origin.X, origin.Y, R::TileSize.Width,
                         margin.top + margin.bottom + R::ThumbnailSize.Height + 2 * R::OverlayOverhang.Y);
    const CAtlString text = item->m_label.IsEmpty() ? CAtlString(L"M") : item->m_label;
    item->m_titleRect = Measure(gc, text, RegularFont(),
                                PointF(item->m_rect.X + title.left, item->m_rect.Y + item->m_rect.Height + title.top));
    // A label wider than the tile takes two lines.
    if (item->m_titleRect.Width > item->m_rect.Width - (title.left + title.right))
        item->m_titleRect.Height *= 2;
    // Set only after the width test above, which needs the natural width of the text. From here on
    // the title fills the tile between its margins, and DrawString centres the text in it.
    item->m_titleRect.Width = R::TileSize.Width - (title.left + title.right);
    // With a picture part of 120, title margins of 4 and 4 and lines of 16, a one-line label makes
    // the tile 144 high and a two-line label 160.
    if (!item->m_label.IsEmpty())
        item->m_rect.Height += title.top + title.bottom + item->m_titleRect.Height;
}

void CGalleryDisplay::SetItemRect(const Context& gc, const ItemPtr& item, const RectF& area, int nextColumn,
                                  float& y, float& x, float& rowHeight) const
{
    // Places one tile and moves the running position on. The references x, y and rowHeight carry
    // the state from tile to tile, so the caller sets them before the first one and passes the
    // same variables throughout. A null tile still uses up its place in the row.
    MeasureItemHeight(gc, item, PointF(x, y));
    if (item)
        rowHeight = std::max(rowHeight, item->m_rect.Height);
    // nextColumn is the column of the tile that follows, so 0 means that this one ends its row.
    if (nextColumn != 0) {
        x += R::TileSpacing.X + R::TileSize.Width;
    } else {
        x = area.X + R::TileAreaMargin.left;
        // The row moves down by its tallest tile: heights of 144, 160 and 144 with a spacing of 10
        // add 170. The height is reset afterwards, or a tall label would stretch the rows below as
        // well.
        y += R::TileSpacing.Y + rowHeight;
        rowHeight = 0;
    }
}

void CGalleryDisplay::LayoutItems(const Context& gc, const RectF& area, SizeF& contentSize)
{
    // Lays out the folder header only: title, item count and icon, with the height they need kept
    // in m_headerHeight. Tiles are not placed here, and only the width of contentSize is set; its
    // height is left to the caller.
    const GalleryMargin& margin = R::FolderHeaderMargin;
    m_width = area.Width;
    // The widest a text line may be without running into the icon: an area of 400 with margins of
    // 10 and 10, an icon of 48 and a spacing of 12 leaves 320.
    const float widest = area.Width - (margin.left + margin.right) - R::FolderHeaderIconSize.Width -
                         R::FolderHeaderIconSpacing.X;

    auto measureLine = [&](const CAtlString& text, SDFont* font, PointF at) {
        if (text.IsEmpty())
            return RectF(at.X, at.Y, 0, 0);
        RectF line = Measure(gc, text, font, at);
        // Drawing fits a text to its line in whole pixels: a line a fraction
        // of a pixel narrower would lose its end to an ellipsis.
        line.Width = std::ceil(line.Width);
        // The limit is tested after rounding up. Longer text gets the full width and two lines;
        // what does not fit even then is cut with an ellipsis when drawn.
        if (line.Width > widest) {
            line.Width = widest;
            line.Height *= 2;
        }
        return line;
    };
    m_titleRect = measureLine(m_folderTitle, BoldFont(), PointF(margin.left, margin.top));
    // The count hangs from the bottom of the title, so the title must be measured first. An empty
    // title has no height, and the count moves up into its place.
    m_countRect = measureLine(m_itemCountText, RegularFont(), PointF(margin.left, m_titleRect.Y + m_titleRect.Height));
    m_iconRect = RectF(area.Width - margin.right - R::FolderHeaderIconSize.Width, m_titleRect.Y,
                       R::FolderHeaderIconSize.Width, R::FolderHeaderIconSize.Height);
    // Mirroring has to follow the measuring, because the texts are placed from the right by their
    // final widths.
    if (m_rightToLeft) {
        m_titleRect.X = area.X + area.Width - m_titleRect.Width - margin.left;
        m_countRect.X = area.X + area.Width - m_countRect.Width - margin.left;
        m_iconRect.X = area.X + margin.right;
    }
    // The header is as high as the taller of the icon and the two texts together, plus the
    // margins.
    m_headerHeight =
        margin.top + margin.bottom + std::max(m_iconRect.Height, m_titleRect.Height + m_countRect.Height);
    contentSize.Width = area.Width;
}

void CGalleryDisplay::SetCategoryRect(const CategoryPtr& category, const RectF& area, float& y) const
{
    if (!category)
        return;
    const GalleryMargin& margin = R::CategoryMargin;
    category->m_rect = RectF(margin.left, y + margin.top, area.Width - margin.right, R::CategorySize.Height);
    // Moves the running position below the heading and its bottom margin, ready for whatever comes
    // next.
    y = category->m_rect.Y + R::CategorySize.Height + margin.bottom;
}

RectF CGalleryDisplay::GetCategoryTextRect(const CategoryPtr& category, bool withExpander) const
{
    if (!category)
        return RectF();
    const GalleryMargin& margin = R::CategoryTitleMargin;
    // Works on a copy; the heading's own rectangle stays as laid out.
    RectF text = category->m_rect;
    if (!m_rightToLeft)
        text.X += margin.left;
    text.Y += margin.top;
    text.Width -= margin.left + margin.right;
    text.Height -= margin.top + margin.bottom;
    // The expander's room always comes off the width, but the left edge moves only when reading
    // left to right. With a heading at X 10, 300 wide, margins of 4 and 6 and 20 for the expander,
    // the text gets 270 starting at 34; right to left it starts at 10, which leaves the free room
    // on the right.
    if (withExpander) {
        const float expander = R::CategoryExpanderSpacing.X + R::CategoryExpanderSize.Width;
        text.Width -= expander;
        if (!m_rightToLeft)
            text.X += expander;
    }
    return text;
}

RectF CGalleryDisplay::GetCategoryCollapseRect(const CategoryPtr& category) const
{
    if (!category)
        return RectF();
    const RectF& heading = category->m_rect;
    const GalleryMargin& margin = R::CategoryExpanderMargin;
    float x = heading.X + margin.left;
    if (m_rightToLeft)
        x = heading.X + heading.Width - margin.left - (R::CategoryExpanderSize.Width - R::CategoryExpanderSpacing.X);
    return RectF(x, heading.Y + margin.top, R::CategoryExpanderSize.Width, R::CategoryExpanderSize.Height);
}

RectF CGalleryDisplay::GetCategoryHeadingLeftRect(const CategoryPtr& category, bool withExpander) const
{
    if (!category)
        return RectF();
    const RectF& heading = category->m_rect;
    // The expander stands at the left end only when reading left to right; right to left, this end
    // needs no room for it.
    const float x = heading.X + (withExpander && !m_rightToLeft ? R::CategoryExpanderSize.Width : 0);
    return RectF(x, heading.Y + R::CategoryMargin.top, R::CategoryHeaderLeftSize.Width,
                 R::CategoryHeaderLeftSize.Height);
}

RectF CGalleryDisplay::GetCategoryHeadingRightRect(const CategoryPtr& category, bool withExpander) const
{
    if (!category)
        return RectF();
    const RectF& heading = category->m_rect;
    float x = heading.X + heading.Width - R::CategoryHeaderRightSize.Width;
    if (m_rightToLeft)
        x = heading.X + heading.Width - R::CategoryHeaderLeftSize.Width -
            (withExpander ? R::CategoryExpanderSize.Width : 0);
    return RectF(x, heading.Y + R::CategoryMargin.top, R::CategoryHeaderRightSize.Width,
                 R::CategoryHeaderRightSize.Height);
}

// --- Drawing ------------------------------------------------------------------

void CGalleryDisplay::DrawString(const Context& gc, const CAtlString& text, const RectF& rect, SDFont* font,
                                 SDBrush* brush, bool wrap, bool centred)
{
    // With wrap off the text keeps to one line. In both modes text that does not fit ends in an
    // ellipsis. A missing font or brush means no drawing, which covers the case of absent
    // resources.
    if (!gc || !font || !brush)
        return;
    SDStringFormat format(SDSFTypeGenericDefault);
    if (!wrap)
        format.SetFormatFlags(static_cast<eSDStringFormatFlags>(SDStringFormatFlagsNoWrap |
                                                                SDStringFormatFlagsLineLimit));
    format.SetAlignment(centred ? SDStringAlignmentCenter : SDStringAlignmentNear);
    format.SetTrimming(SDStringTrimmingEllipsisCharacter);
    // The trimming alone would also break lines inside a word ("...31 P"
    // over "M"): wrapped text breaks between words, inside a word only
    // when the word alone is too wide.
    if (wrap)
        format.SetFormatFlags(SDStringFormatFlagsLineLimit);
    gc->DrawString(text, -1, font, rect, &format, brush);
}

// Reads the rectangles that LayoutItems has stored, so that must have run for the current size,
// texts and direction.
void CGalleryDisplay::DrawFolderHeader(const Context& gc, const RectF& rect)
{
    if (!gc)
        return;
    SDSolidBrush white(Color(0xFFFFFFFFu));
    gc->FillRectangle(&white, rect);
    if (m_folderIcon) {
        if (m_rightToLeft) {
            // Mirrored about the icon's own rectangle.
            gc->SaveContext();
            // Together these two steps send x to 2 * X + Width - x: for an icon at 300 that is 48
            // wide, 300 lands on 348 and 348 on 300, so the picture is flipped without moving.
            gc->TranslateTransform(2 * m_iconRect.X + m_iconRect.Width, 0);
            gc->ScaleTransform(-1, 1);
            gc->DrawImage(m_folderIcon, m_iconRect);
            // Ends the mirroring before the texts are drawn, which would otherwise come out
            // reversed.
            gc->RestoreContext();
        } else {
            gc->DrawImage(m_folderIcon, m_iconRect);
        }
    }
    SDSolidBrush black(Color(0xFF000000u));
    if (!m_folderTitle.IsEmpty())
        DrawString(gc, m_folderTitle, m_titleRect, BoldFont(), &black, true, false);
    if (!m_itemCountText.IsEmpty())
        DrawString(gc, m_itemCountText, m_countRect, RegularFont(), &black, true, false);
}

void CGalleryDisplay::DrawCategory(const CategoryPtr& category, const Context& gc, bool withExpander) const
{
    CGalleryDisplayResources* resources = Resources();
    if (!category || !gc || !resources)
        return;
    const RectF& heading = category->m_rect;
    if (resources->m_categoryHeadingBrush) {
        // Moves the brush's pattern so that it starts at the heading's own corner. The brush is
        // shared, so the move is taken back after the fill; otherwise the offsets would add up
        // from heading to heading.
        resources->m_categoryHeadingBrush->TranslateTransform(heading.X, heading.Y);
        gc->FillRectangle(resources->m_categoryHeadingBrush, heading);
        resources->m_categoryHeadingBrush->TranslateTransform(-heading.X, -heading.Y);
    } else {
        SDSolidBrush fill(resources->m_selectionColor);
        gc->FillRectangle(&fill, heading);
    }
    CAtlString text;
    // Right to left, the mark stands alone between the title and the count.
    if (CBasicLayoutManager::IsUIRightToLeft())
        text.Format(L"%s \x200F (%d)", static_cast<const wchar_t*>(category->m_title), category->m_count);
    else
        text.Format(L"%s (%d)", static_cast<const wchar_t*>(category->m_title), category->m_count);
    SDSolidBrush black(Color(0xFF000000u));
    DrawString(gc, text, GetCategoryTextRect(category, withExpander), resources->m_boldFont, &black, true, false);
    if (withExpander)
        DrawPicture(gc, category->m_collapsed ? resources->m_expandWidget : resources->m_collapseWidget,
                    GetCategoryCollapseRect(category));
    // Right to left, the two end pictures change places, as SetUIRightToLeft has mirrored each of
    // them in itself.
    const boost::shared_ptr<SDBitmap>& left =
        m_rightToLeft ? resources->m_categoryHeadingRight : resources->m_categoryHeadingLeft;
    const boost::shared_ptr<SDBitmap>& right =
        m_rightToLeft ? resources->m_categoryHeadingLeft : resources->m_categoryHeadingRight;
    DrawPicture(gc, left, GetCategoryHeadingLeftRect(category, withExpander));
    DrawPicture(gc, right, GetCategoryHeadingRightRect(category, withExpander));
}

// The order builds up layers: selection fill, label, thumbnail with its overlays, then the context
// button once more. Changing it would put the fill over the picture or the picture over the
// button.
void CGalleryDisplay::DrawItem(const ItemPtr& item, const Context& gc) const
{
    if (!item || !item->m_object || !gc)
        return;
    if (item->m_selected)
        DrawItemSelection(gc, item, 1);
    if (!item->m_label.IsEmpty())
        DrawItemText(gc, item);
    // The area is wider and higher than the bare thumbnail by the overlay overhang on each side,
    // and centred in the tile: a tile of 120, a thumbnail of 96 and an overhang of 4 give a width
    // of 104, starting 8 in.
    const float width = R::ThumbnailSize.Width + 2 * R::OverlayOverhang.X;
    const RectF thumbnail(item->m_rect.X + (item->m_rect.Width - width) / 2, item->m_rect.Y + R::ThumbnailMargin.top,
                          width, R::ThumbnailSize.Height + 2 * R::OverlayOverhang.Y);
    CGalleryObject* object = item->m_object;
    if (object->GetType() == GOT_File) {
        DrawItemAndBackground(gc, thumbnail, item);
        DrawItemOverlays(gc, thumbnail, item);
    } else if (object->GetType() == GOT_Activity &&
               static_cast<CGalleryActivity*>(object)->PerformSanityChecks(false)) {
        DrawActivityThumbnail(gc, thumbnail, static_cast<CGalleryActivity*>(object));
    }
    if (item->m_selected)
        DrawItemSelection(gc, item, 2);
}

void CGalleryDisplay::DrawItemSelection(const Context& gc, const ItemPtr& item, int flags) const
{
    CGalleryDisplayResources* resources = Resources();
    if (!item || !gc || !resources)
        return;
    const RectF& tile = item->m_rect;
    // The first pass, below the thumbnail, draws fill, frame and button. The second, above it,
    // draws the button alone, since the picture may have covered it.
    if (flags == 1) {
        const Color colour = m_focused ? resources->m_selectionColor : resources->m_inactiveSelectionColor;
        // Keeps the colour's red, green and blue and replaces its alpha with 0x3C, 60 of 255, so
        // that the fill is a light tint: 0xFF3399FF becomes 0x3C3399FF.
        SDSolidBrush fill(Color((0x3Cu << 24) | (colour.GetValue() & 0x00FFFFFFu)));
        gc->FillRectangle(&fill, RectF(tile.X + 1, tile.Y + 1, tile.Width - 3, tile.Height - 3));
        SDPen frame(colour, 1.0f);
        frame.SetDashStyle(SDDashStyleDot);
        // An outline is drawn on its far edges too, so the size is reduced by one to keep the
        // right and bottom lines inside the tile.
        gc->DrawRectangle(&frame, RectF(tile.X, tile.Y, tile.Width - 1, tile.Height - 1));
    }
    const RectF button = GetItemDropdownRect(item);
    // GetSysColor returns a COLORREF, which holds red and blue in the opposite order from an ARGB
    // colour, hence the conversion.
    DrawContextButton(gc, Color::FromCOLORREF(GetSysColor(COLOR_BTNFACE)), PointF(button.X, button.Y),
                      static_cast<int>(button.Width), true);
}

void CGalleryDisplay::DrawItemText(const Context& gc, const ItemPtr& item) const
{
    CGalleryDisplayResources* resources = Resources();
    if (!item || !resources)
        return;
    SDSolidBrush text(resources->m_textColor);
    DrawString(gc, item->m_label, item->m_titleRect, resources->m_regularFont, &text, true, true);
}

void CGalleryDisplay::DrawItemAndBackground(const Context& gc, const RectF& thumbnailRect, const ItemPtr& item) const
{
    CGalleryDisplayResources* resources = Resources();
    if (!item || !gc || !resources)
        return;
    // A file can come back without a thumbnail, so the fallback picture steps in here as well; it
    // may itself be null, which DrawPicture accepts.
    boost::shared_ptr<SDBitmap> image = item->GetImage();
    if (!image)
        image = resources->m_fallbackThumbnail;
    // The frame kind selects a backdrop and the mask that goes with it, and the two must stay a
    // pair. Formats without a special frame get the plain picture and a thin grey outline.
    switch (item->m_formatInfo.GetThumbnailFrame()) {
    case CGalleryFormatInfo::GFF_Background:
        R::DrawBackdrop(gc, thumbnailRect, image, resources->m_dogEarBackdrop, resources->m_dogEarMask);
        break;
    case CGalleryFormatInfo::GFF_Template:
        R::DrawBackdrop(gc, thumbnailRect, image, resources->m_templateBackdrop, resources->m_templateMask);
        break;
    case CGalleryFormatInfo::GFF_Media:
        R::DrawBackdrop(gc, thumbnailRect, image, resources->m_movieBarsBackdrop, resources->m_movieBarsMask);
        break;
    case CGalleryFormatInfo::GFF_LessonDocument:
        R::DrawBackdrop(gc, thumbnailRect, image, resources->m_coilBindingBackdrop, resources->m_coilBindingMask);
        break;
    default: {
        DrawPicture(gc, image, thumbnailRect);
        SDPen frame(Color(0xFFE5E5E5u), 1.0f);
        gc->DrawRectangle(&frame, thumbnailRect);
        break;
    }
    }
}

void CGalleryDisplay::DrawItemOverlays(const Context& gc, const RectF& thumbnailRect, const ItemPtr& item) const
{
    CGalleryDisplayResources* resources = Resources();
    if (!item || !gc || !resources)
        return;
    const float w = R::OverlaySize.Width;
    const float h = R::OverlaySize.Height;
    const RectF& t = thumbnailRect;
    const CGalleryFormatInfo& format = item->m_formatInfo;
    const CGalleryFormatInfo::eLinkKind link = format.GetLinkKind();
    // Is3D and IsFlash share the top left corner; when both hold, the later picture covers the
    // earlier one.
    if (format.Is3D())
        DrawPicture(gc, resources->m_3DObjectOverlay, RectF(t.X, t.Y, w, h));
    if (format.IsFlash())
        DrawPicture(gc, resources->m_applicationOverlay, RectF(t.X, t.Y, w, h));
    if (format.HasSound())
        DrawPicture(gc, resources->m_soundOverlay,
                    RectF(t.X + (link != CGalleryFormatInfo::GFL_None ? w : 0), t.Y + t.Height - h, w, h));
    if (link != CGalleryFormatInfo::GFL_None) {
        // Any link that is neither a page nor a shortcut is shown with the web overlay.
        const boost::shared_ptr<SDBitmap>& overlay =
            link == CGalleryFormatInfo::GFL_Page
                ? resources->m_linkPageOverlay
                : (link == CGalleryFormatInfo::GFL_Shortcut ? resources->m_linkShortcutOverlay
                                                            : resources->m_linkWebOverlay);
        DrawPicture(gc, overlay, RectF(t.X + t.Width - w, t.Y + t.Height - h, w, h));
    }
}

void CGalleryDisplay::DrawActivityThumbnail(const Context& gc, const RectF& thumbnailRect,
                                            CGalleryActivity* activity) const
{
    CGalleryDisplayResources* resources = Resources();
    if (!activity || !gc || !resources)
        return;
    // Takes the overhang off again, so the folder backdrop has the size of a bare thumbnail inside
    // the larger area that DrawItem passes.
    const RectF folder(thumbnailRect.X + R::OverlayOverhang.X, thumbnailRect.Y + R::OverlayOverhang.Y,
                       R::ThumbnailSize.Width, R::ThumbnailSize.Height);
    DrawPicture(gc, resources->m_folderBackdrop, folder);

    const GalleryMargin& margin = R::ActivityThumbnailMargin;
    // Two cells share the width left after margins and spacing: a folder of 100 with margins of 8
    // and 8 and a spacing of 4 gives cells of 40, one from 8 to 48 and the other from 52 to 92.
    // The right and bottom cells are placed from the far edges, so the spacing falls between them.
    const float cellWidth = (folder.Width - margin.left - R::ActivityThumbnailSpacing.X - margin.right) / 2;
    const float cellHeight = (folder.Height - margin.top - R::ActivityThumbnailSpacing.Y - margin.bottom) / 2;
    const float left = folder.X + margin.left;
    const float right = folder.X + folder.Width - margin.right - cellWidth;
    const float top = folder.Y + margin.top;
    const float bottom = folder.Y + folder.Height - margin.bottom - cellHeight;
    const RectF cells[4] = {RectF(left, top, cellWidth, cellHeight), RectF(right, top, cellWidth, cellHeight),
                            RectF(left, bottom, cellWidth, cellHeight), RectF(right, bottom, cellWidth, cellHeight)};

    CGalleryFileCollection* files = activity->GetFiles();
    // A missing collection counts as empty. No index is then chosen, files is not touched below,
    // and only the folder is drawn.
    const uint32_t n = files ? files->GetCount() : 0;
    uint32_t chosen[4];
    uint32_t count = 0;
    if (n >= 1)
        chosen[count++] = 0;
    if (n >= 2)
        chosen[count++] = n - 1;
    if (n >= 3)
        chosen[count++] = n / 2 - 1;
    if (n >= 4)
        chosen[count++] = n / 2;
    uint32_t cell = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const boost::shared_ptr<SDBitmap> thumbnail = resources->GetFileThumbnail(files->GetAt(chosen[i]));
        // The cell advances only when something was drawn, so a file without a thumbnail leaves no
        // gap and the next one takes its place.
        if (thumbnail)
            gc->DrawImage(thumbnail, cells[cell++]);
    }
}
