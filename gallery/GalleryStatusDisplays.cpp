/*
 * Implements three displays that stand in for a list of items: one while waiting, one for a search
 * without results and one without an internet connection. Each fills in texts, leaves the header
 * to the base class and paints its own part below or over it. In the search display SetDisplayInfo
 * builds the links, LayoutItems gives them their places, and painting and mouse handling then rely
 * on those places. Fonts, icons and colours come from the shared display resources, with fallbacks
 * for when these do not exist.
 */
#include "GalleryStatusDisplays.h"

#include <algorithm>

#include "Gallery.h"
#include "GalleryDisplayResources.h"
#include "GalleryOnlinePortal.h"
#include "GalleryOnlineResources.h"
#include "GalleryStringCollection.h"
#include "HyperlinkData.h"
#include "SDGraphicsContext.h"
#include "SDSolidBrush.h"

namespace {

typedef CGalleryDisplayResources R;

// Null before CGallery::Initialize creates the resources and after the last Uninitialize frees
// them, so the helpers below test it on each use.
CGalleryDisplayResources* Resources()
{
    return CGallery::DisplayResources.get();
}

// Takes a pointer to the member, so that callers name the font and the null test stays in one
// place. The font still belongs to the resources.
SDFont* ResourceFont(SDFont* CGalleryDisplayResources::*font)
{
    return Resources() ? Resources()->*font : nullptr;
}

boost::shared_ptr<SDBitmap> ResourceIcon(boost::shared_ptr<SDBitmap> CGalleryDisplayResources::*icon)
{
    return Resources() ? Resources()->*icon : boost::shared_ptr<SDBitmap>();
}

// The fallback is opaque blue.
Color LinkColour()
{
    return Resources() ? Resources()->m_hyperlinkColor : Color(0xFF0000FFu);
}

// Returns the measured size placed at the given origin. Without a context or font, or when
// measuring fails, the size is zero and layout goes on.
RectF MeasureText(const CGalleryDisplay::Context& gc, const CAtlString& text, SDFont* font, PointF origin)
{
    RectF measured;
    if (!gc || !font || gc->MeasureString(text, -1, font, origin, &measured) < 0)
        measured = RectF();
    return RectF(origin.X, origin.Y, measured.Width, measured.Height);
}

} // namespace

// --- Wait display -----------------------------------------------------------------

CGalleryWaitDisplay::CGalleryWaitDisplay(const CAtlString& title, const boost::shared_ptr<SDBitmap>& folderIcon)
    : CGalleryDisplay(title, folderIcon)
{
}

CGalleryWaitDisplay::~CGalleryWaitDisplay() = default;

void CGalleryWaitDisplay::SetDisplayInfo(const CAtlString& text)
{
    m_itemCountText = text;
}

// Invalidates just the icon, so a step of the animation does not redraw the whole window.
void CGalleryWaitDisplay::Animate()
{
    if (m_displayWnd)
        m_displayWnd->Invalidate(m_iconRect);
}

void CGalleryWaitDisplay::OnPaint(const Context& gc, const RectF& paintRect)
{
    const RectF header(0, 0, m_width, m_headerHeight);
    if (!gc || !Overlaps(header, paintRect))
        return;
    DrawFolderHeader(gc, header);
    // Drawn after the header, because the indicator takes the place of the folder icon and must
    // lie on top.
    R::DrawProgressIndicator(gc, m_iconRect, Color(0xFFFFFFFFu), false);
}

// --- Failed-search display --------------------------------------------------------

CGalleryUnsuccessfulSearchDisplay::CGalleryUnsuccessfulSearchDisplay(const CAtlString& title,
                                                                     const boost::shared_ptr<SDBitmap>& folderIcon)
    : CGalleryDisplay(title, folderIcon),
      m_seeAlsoCategory(new CCategoryData(CGalleryFormatInfo::eGalleryFormatInfoCategoryType(7),
                                          R::GetInstalledString(GS_SEE_ALSO), true)),
      m_suggestionText(R::GetInstalledString(GS_DID_YOU_MEAN))
{
}

CGalleryUnsuccessfulSearchDisplay::~CGalleryUnsuccessfulSearchDisplay()
{
    m_links.RemoveAll();
}

void CGalleryUnsuccessfulSearchDisplay::DeleteAllItems()
{
    m_links.RemoveAll();
    CGalleryDisplay::DeleteAllItems();
}

// Rebuilds the link list in a fixed order: suggestions first, then the online search and the tips.
// Layout depends on this, as indexes below m_suggestionCount are suggestions. With 3 suggestions,
// links 0 to 2 are suggestions and 3 and 4 go under the category.
void CGalleryUnsuccessfulSearchDisplay::SetDisplayInfo(const CAtlString& searchText,
                                                       CGalleryStringCollection* suggestions)
{
    // Removes the links of the previous search, which would otherwise pile up in front of the new
    // ones.
    DeleteAllItems();
    m_itemCountText = R::GetInstalledString(GS_NO_ITEMS);
    // The search text is an argument and not part of the format, so a percent sign in it is shown
    // as typed. The cast is there because Format takes variable arguments.
    m_folderTitle.Format(R::GetInstalledString(GS_SEARCH_RESULTS_FOR), static_cast<const wchar_t*>(searchText));
    SDFont* font = ResourceFont(&CGalleryDisplayResources::m_underlineFont);
    m_suggestionCount = 0;
    for (uint32_t i = 0; suggestions && i < suggestions->GetCount(); ++i) {
        // The empty URL is what marks a suggestion; OnLButtonDown uses it to start a search
        // instead of opening something.
        m_links.Add(LinkPtr(new CHyperlinkData(suggestions->GetAt(i), CAtlString(), boost::shared_ptr<SDBitmap>(),
                                               font, LinkColour())));
        ++m_suggestionCount;
    }
    m_links.Add(LinkPtr(new CHyperlinkData(R::GetInstalledString(GS_SEARCH_ONLINE),
                                           CUrlResources::instance()->getDRAVOSearchUrl(searchText),
                                           ResourceIcon(&CGalleryDisplayResources::m_onlineResourcesIconSmall), font,
                                           LinkColour())));
    m_links.Add(LinkPtr(new CHyperlinkData(R::GetInstalledString(GS_TIPS_AND_TRICKS),
                                           R::GetInstalledString(GS_TIPS_AND_TRICKS_TOPIC),
                                           ResourceIcon(&CGalleryDisplayResources::m_seeAlsoIcon), font,
                                           LinkColour())));
}

// The first link under the point wins, and an empty pointer means none. The answer depends on the
// rectangles set by the last LayoutItems.
CGalleryUnsuccessfulSearchDisplay::LinkPtr CGalleryUnsuccessfulSearchDisplay::GetHyperlinkFromPoint(
    const PointF& point) const
{
    for (size_t i = 0; i < m_links.GetCount(); ++i)
        if (m_links[i]->IsPointOnLink(point))
            return m_links[i];
    return LinkPtr();
}

// Hands out a copy of the array, so the caller's list stays filled when this display drops its
// links.
void CGalleryUnsuccessfulSearchDisplay::GetHyperlinks(CAtlArray<LinkPtr>& links)
{
    links.Copy(m_links);
}

// Works downwards with y as the top of the next element: header, suggestions, category line, then
// the remaining links. The base layout runs first.
void CGalleryUnsuccessfulSearchDisplay::LayoutItems(const Context& gc, const RectF& area, SizeF& contentSize)
{
    CGalleryDisplay::LayoutItems(gc, area, contentSize);
    float y = area.Y + m_headerHeight + R::SuggestionMargin.top;
    if (m_suggestionCount > 0) {
        m_suggestionRect =
            MeasureText(gc, m_suggestionText, ResourceFont(&CGalleryDisplayResources::m_italicFont), PointF(0, y));
        // The prompt is measured at x 0 and moved afterwards, since right-to-left placement needs
        // its width.
        m_suggestionRect.X = m_rightToLeft
                                 ? area.X + area.Width - R::SuggestionMargin.left - m_suggestionRect.Width
                                 : area.X + R::SuggestionMargin.left;
        for (unsigned int i = 0; i < m_suggestionCount && i < m_links.GetCount(); ++i) {
            // A suggestion ends short of the area's edge by the right margin.
            PointF origin;
            float room;
            // Right to left, the origin is the link's right edge and the room extends to its left.
            // With an area from 0 to 400 and a right margin of 10, an origin at 280 leaves 270;
            // left to right, an origin at 120 leaves 270 too.
            if (m_rightToLeft) {
                origin = PointF(m_suggestionRect.X - R::SuggestionSpacing.X, y);
                room = origin.X - (area.X + R::SuggestionMargin.right);
            } else {
                origin = PointF(m_suggestionRect.X + m_suggestionRect.Width + R::SuggestionSpacing.X, y);
                room = area.X + area.Width - R::SuggestionMargin.right - origin.X;
            }
            RectF placed;
            m_links[i]->SetRect(gc, origin, room, m_rightToLeft, placed);
            // The prompt shares its line with the first suggestion, so y moves on by the height of
            // the links alone.
            y += placed.Height;
        }
        y += R::SuggestionMargin.bottom;
    }
    // The minimum keeps the unsigned subtraction from wrapping below zero. 5 links with 3
    // suggestions give 2.
    const size_t seeAlso = m_links.GetCount() - std::min<size_t>(m_suggestionCount, m_links.GetCount());
    m_seeAlsoCategory->m_count = static_cast<int>(seeAlso);
    if (seeAlso >= 1) {
        y += R::CategoryMargin.top;
        SetCategoryRect(m_seeAlsoCategory, area, y);
        // Continues from the rectangle that SetCategoryRect has just stored, so that call must
        // come first.
        y = m_seeAlsoCategory->m_rect.Y + m_seeAlsoCategory->m_rect.Height + R::CategoryMargin.bottom +
            R::TileAreaMargin.top;
        const float x = m_rightToLeft ? area.X + area.Width - R::TileAreaMargin.left : R::TileAreaMargin.left;
        const float room = area.Width - (R::TileAreaMargin.left + R::TileAreaMargin.right);
        for (size_t i = m_suggestionCount; i < m_links.GetCount(); ++i) {
            // The spacing goes between links, so the first one gets none above it.
            if (i > m_suggestionCount)
                y += R::TileSpacing.Y;
            RectF placed;
            m_links[i]->SetRect(gc, PointF(x, y), room, m_rightToLeft, placed);
            y += placed.Height;
        }
    }
    contentSize.Height = y + R::TileAreaMargin.bottom;
}

void CGalleryUnsuccessfulSearchDisplay::DrawSuggestion(const Context& gc) const
{
    SDSolidBrush red(Color(0xFFFF0000u));
    DrawString(gc, m_suggestionText, m_suggestionRect, ResourceFont(&CGalleryDisplayResources::m_italicFont), &red,
               true, false);
}

void CGalleryUnsuccessfulSearchDisplay::OnPaint(const Context& gc, const RectF& paintRect)
{
    if (!gc)
        return;
    const RectF header(0, 0, m_width, m_headerHeight);
    // Parts outside the paint rectangle are skipped; the links receive it and are called in any
    // case.
    if (Overlaps(header, paintRect))
        DrawFolderHeader(gc, header);
    if (m_suggestionCount > 0 && Overlaps(m_suggestionRect, paintRect))
        DrawSuggestion(gc);
    if (m_links.GetCount() > 1 && Overlaps(m_seeAlsoCategory->m_rect, paintRect))
        DrawCategory(m_seeAlsoCategory, gc, false);
    for (size_t i = 0; i < m_links.GetCount(); ++i)
        m_links[i]->OnPaint(gc, paintRect);
}

void CGalleryUnsuccessfulSearchDisplay::OnMouseMove(const PointF& point)
{
    if (m_displayWnd)
        m_displayWnd->SetGalleryCursor(GetHyperlinkFromPoint(point) ? GC_PointingHand : GC_Arrow);
}

// Acts on the press and tells three kinds of link apart: a suggestion starts a new search, the
// marketplace address opens inside the gallery, and anything else goes to OpenFile.
void CGalleryUnsuccessfulSearchDisplay::OnLButtonDown(const PointF& point, bool, bool)
{
    // Holding the link by its own pointer keeps it alive even if the new search clears m_links
    // during the call.
    const LinkPtr link = GetHyperlinkFromPoint(point);
    if (!link || !m_displayWnd)
        return;
    if (link->GetUrl().IsEmpty()) {
        m_displayWnd->SearchFromSuggestion(link->GetText());
        return;
    }
    CGalleryOnlineMarketplace* store = CGallery::GetOnlineMarketplace();
    // Compared without regard to case, so a differently written address still leads to the
    // marketplace folder.
    if (store && link->GetUrl().CompareNoCase(store->GetUrl()) == 0) {
        m_displayWnd->NotifyChangeFolder(store);
        return;
    }
    m_displayWnd->OpenFile(link->GetUrl(), CAtlString());
}

// The links respond to the left press, so the other buttons and clicks do nothing here.
void CGalleryUnsuccessfulSearchDisplay::OnLButtonUp(const PointF&) {}
void CGalleryUnsuccessfulSearchDisplay::OnRButtonDown(const PointF&) {}
void CGalleryUnsuccessfulSearchDisplay::OnLButtonDblClk(const PointF&) {}
void CGalleryUnsuccessfulSearchDisplay::OnRButtonUp(const PointF&) {}

// --- Offline display --------------------------------------------------------------

CGalleryUnsuccessfulOnlineDisplay::CGalleryUnsuccessfulOnlineDisplay(const CAtlString& title,
                                                                     const boost::shared_ptr<SDBitmap>& folderIcon)
    : CGalleryDisplay(title, folderIcon), m_message(R::GetInstalledString(GS_NO_INTERNET_HINT))
{
    // Uses the header's item count line for the headline, while the hint is drawn below as the
    // message.
    m_itemCountText = R::GetInstalledString(GS_NO_INTERNET_TITLE);
}

CGalleryUnsuccessfulOnlineDisplay::~CGalleryUnsuccessfulOnlineDisplay() = default;

void CGalleryUnsuccessfulOnlineDisplay::LayoutItems(const Context& gc, const RectF& area, SizeF& contentSize)
{
    CGalleryDisplay::LayoutItems(gc, area, contentSize);
    const float top = area.Y + m_headerHeight + R::TileAreaMargin.top;
    m_messageRect = RectF(R::TileAreaMargin.left, top, area.Width - (R::TileAreaMargin.left + R::TileAreaMargin.right),
                          area.Height - top - (R::TileAreaMargin.top + R::TileAreaMargin.bottom));
    // Measured at the origin because only the width is used.
    const RectF measured =
        MeasureText(gc, m_message, ResourceFont(&CGalleryDisplayResources::m_regularFont), PointF(0, 0));
    // A window narrower than the margins leaves no positive width; the test then gives 0 lines and
    // avoids the division.
    const float lines = m_messageRect.Width > 0 ? static_cast<float>(static_cast<int>(
                                                      measured.Width / m_messageRect.Width + 0.5f))
                                                : 0;
    contentSize.Height = MeasureHeightOfTextLine(gc) * lines;
}

// Ignores the paint rectangle and redraws header and message each time.
void CGalleryUnsuccessfulOnlineDisplay::OnPaint(const Context& gc, const RectF&)
{
    if (!gc)
        return;
    DrawFolderHeader(gc, RectF(0, 0, m_width, m_headerHeight));
    // Opaque black stands in when the resources do not exist.
    SDSolidBrush text(Resources() ? Resources()->m_textColor : Color(0xFF000000u));
    DrawString(gc, m_message, m_messageRect, ResourceFont(&CGalleryDisplayResources::m_regularFont), &text, true,
               false);
}
