// The page-group view's painting: group title bars with their buttons, page
// thumbnails with names and marks, and the drag and rubber-band feedback.
#include "pagegroupview.h"

#include "AnnotationDrawingHelper.h"
#include "GroupHelper.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "IPageListModel.h"
#include "NotePageModel.h"
#include "SDBitmap.h"
#include "SDFont.h"
#include "SDGraphicsContext.h"
#include "SDPen.h"
#include "SDSolidBrush.h"
#include "SDStringFormat.h"
#include "SDTextureBrush.h"
#include "UnixWinEmul.h"

namespace {

// Size of the off-screen bitmap a page is composed in. ThumbnailPicture also uses it as the right
// and bottom bound of the page's rectangle.
const int kPictureWidth = 94;
const int kPictureHeight = 74;
const Color kBackground(0xFFE9E9E9);
const Color kBlack(0xFF000000);
const Color kGlyph(0xFFA1A1A1);
const Color kGlyphShadow(0xFFE0E0E0);
const Color kHighlight(0xFFF9F9F9);
const Color kDropIndicator(0xFF0000FF);
const int kButtonFaceIndex = 15;

// GetSysColor returns a COLORREF, whose bytes run blue, green, red from the top, so it is
// converted, not cast, to a Color.
Color ButtonFace()
{
    return Color::FromCOLORREF(GetSysColor(kButtonFaceIndex));
}

} // namespace

// Paints from back to front: background, groups, resting pages, moving pages, drag feedback,
// rubber band. The area is in content coordinates, with the scroll offset already added, and items
// that don't meet it are skipped.
void CPageGroupView::OnPaint(const boost::shared_ptr<SDGraphicsContext>& gc, const RectF& area)
{
    if (!gc)
        return;
    // An empty selection falls back to the document's current page here, so a paint can change the
    // selection. If that page has no item, the selection stays empty and the next paint tries
    // again.
    if (m_selection.IsEmpty() && m_document && m_document->GetDocUIState())
        SelectPage(m_document->GetDocUIState()->GetCurrentPage());
    SDSolidBrush background(kBackground);
    gc->FillRectangle(&background, area);

    for (size_t i = 0; i < m_groups.GetCount(); ++i) {
        const GroupItem& group = *m_groups[i];
        if (IntersectsWith(group.HeaderRect(), area) || IntersectsWith(group.menuButton, area))
            DrawGroupItem(gc, group);
    }
    // Moving pages are left to the next loop, which paints them at their animated place and above
    // the resting ones.
    for (size_t i = 0; i < m_pageItems.GetCount(); ++i)
        if (!m_pageItems[i]->animating && IntersectsWith(m_pageItems[i]->ItemRect(), area))
            DrawPageItem(gc, m_pageItems[i]);
    for (size_t i = 0; i < m_animatedItems.GetCount(); ++i)
        if (IntersectsWith(m_animatedItems[i]->AnimatedRect(), area))
            DrawPageItem(gc, m_animatedItems[i]);

    // DoAutoScroll sets m_inAutoScrollStep around its scroll call, and the feedback is left out
    // meanwhile. A dragged group comes first, then a page of this view, then the image of a drag
    // from elsewhere.
    if (m_dragActive && !m_inAutoScrollStep) {
        if (m_draggedGroup) {
            DrawGroupTitle(gc, *m_draggedGroup, m_draggedGroup->titleBar);
        } else if (m_draggedPageItem) {
            DrawDropIndicator(gc);
            if (!m_selection.IsEmpty())
                DrawDragPicture(gc);
        } else if (m_dragImage) {
            DrawDropIndicator(gc);
            gc->DrawImage(m_dragImage, m_dragImageRect);
        }
    }
    if (m_rubberBand.Width > kNoExtent && m_rubberBand.Height > kNoExtent)
        DrawSelectionRect(gc, m_rubberBand);
}

void CPageGroupView::DrawGroupItem(const boost::shared_ptr<SDGraphicsContext>& gc, const GroupItem& group)
{
    DrawCollapseButton(gc, group.collapseButton, group.collapsed);
    DrawGroupTitle(gc, group, group.titleBar);
    // IfProduceRightClickMenu refuses clicks in the same mode, so the button's painting and its
    // hit test must change together.
    if (!m_showOnlyAllGroups)
        DrawContextButton(gc, ButtonFace(), PointF(group.menuButton.X, group.menuButton.Y), 24, true);
}

void CPageGroupView::DrawCollapseButton(const boost::shared_ptr<SDGraphicsContext>& gc, const RectF& r,
                                        bool collapsed)
{
    const float X = r.X, Y = r.Y, W = r.Width, H = r.Height;
    SDSolidBrush fill(m_collapseFill);
    gc->FillRectangle(&fill, r);
    // Cut corners, then a light inner edge top and left, a dark one bottom
    // and right.
    SDPen border(m_collapseBorder, 1);
    gc->DrawLine(&border, X + 2, Y, X + W - 2, Y);
    gc->DrawLine(&border, X + 2, Y + H, X + W - 2, Y + H);
    gc->DrawLine(&border, X, Y + 2, X, Y + H - 2);
    gc->DrawLine(&border, X + W, Y + 2, X + W, Y + H - 2);
    SDPen light(kHighlight, 1);
    gc->DrawLine(&light, X + 1, Y + 1, X + W - 1, Y + 1);
    gc->DrawLine(&light, X + 1, Y + 1, X + 1, Y + H - 1);
    gc->DrawLine(&border, X + 1, Y + H - 1, X + W - 1, Y + H - 1);
    gc->DrawLine(&border, X + W, Y + 1, X + W, Y + H - 1);

    // Both bars share one centre. In a 20 by 20 button at 0,0 the flat bar spans 6 to 14 across
    // and 8.5 to 11.5 down, and the upright one the reverse, so both centre on 10,10. Together
    // they make the plus of a collapsed group.
    const RectF across(X + 1 + (W - 10) / 2, Y + 1 + (H - 5) / 2, 8, 3);
    const RectF upright(X + 1 + (W - 5) / 2, Y + 1 + (H - 10) / 2, 3, 8);
    SDSolidBrush glyph(kGlyph);
    if (collapsed) {
        gc->FillRectangle(&glyph, across);
        gc->FillRectangle(&glyph, upright);
    } else {
        SDSolidBrush shadow(kGlyphShadow);
        gc->FillRectangle(&shadow, RectF(across.X + 1, across.Y + 1, across.Width, across.Height));
        gc->FillRectangle(&glyph, across);
    }
}

// The title is followed by the page count, as in "Notes (3) ", except when one title stands for
// all groups. Without a model the text stays empty and the bar is still painted.
void CPageGroupView::DrawGroupTitle(const boost::shared_ptr<SDGraphicsContext>& gc, const GroupItem& group,
                                    const RectF& bar)
{
    CAtlString text;
    if (m_showOnlyAllGroups) {
        boost::shared_ptr<IGroupModel> all = m_groupList ? m_groupList->GetAllGroups() : boost::shared_ptr<IGroupModel>();
        if (all)
            text = all->GetTitle();
    } else if (boost::shared_ptr<IGroupModel> model = m_groupList ? m_groupList->GetGroup(group.group)
                                                                   : boost::shared_ptr<IGroupModel>()) {
        CAtlString count;
        count.Format(L" (%d) ", int(model->GetNumberOfPages()));
        text = model->GetTitle() + count;
    }

    if (m_images && m_images->titleTexture) {
        // The texture starts at the bar's corner.
        m_images->titleTexture->TranslateTransform(bar.X, bar.Y);
        gc->FillRectangle(m_images->titleTexture, bar);
        // The brush is shared by all titles and its shifts add up, so this one is taken back.
        // Otherwise a bar at Y 100 painted after one at Y 10 would start its texture at 110.
        m_images->titleTexture->TranslateTransform(-bar.X, -bar.Y);
    }
    if (m_images && m_images->titleLeftCap)
        gc->DrawImage(m_images->titleLeftCap, RectF(bar.X, bar.Y, 2, bar.Height));

    RectF measured;
    gc->MeasureString(text, -1, m_titleFont, PointF(0, 0), &measured);
    SDStringFormat format(eSDStringFormatFlags(SDStringFormatFlagsNoWrap | SDStringFormatFlagsLineLimit));
    format.SetAlignment(SDStringAlignmentNear);
    format.SetTrimming(SDStringTrimmingEllipsisCharacter);
    SDSolidBrush black(kBlack);
    // The measured height centres the text: in a bar at Y 100 that is 24 high, text 14 high starts
    // at 100 + 12 - 7 = 105.
    gc->DrawString(text, -1, m_titleFont,
                   RectF(bar.X + 2, bar.Y + bar.Height / 2 - measured.Height / 2, bar.Width, bar.Height), &format,
                   &black);
}

// Draws a page into the given picture, or into a new one if there is none, and returns it. Passing
// a picture with a larger left lays a second page over the first. If the page can't be drawn, the
// picture comes back as it was and the drawn rectangle is not written, so callers must preset it.
boost::shared_ptr<SDImage> CPageGroupView::ThumbnailPicture(const PAGE_ID& page, unsigned number, int left,
                                                            CRect* drawn, boost::shared_ptr<SDImage> onto)
{
    if (!onto)
        onto.reset(new SDBitmap(kPictureWidth, kPictureHeight));
    boost::shared_ptr<CNotePageModel> model = boost::dynamic_pointer_cast<CNotePageModel>(PageModel(page));
    if (!model)
        return onto;
    model->SynchronizeThumbnailBitmap();
    boost::shared_ptr<SDGraphicsContext> context = SDGraphicsContext::FromImage(onto);
    if (!context)
        return onto;
    const CRect taken = model->Draw80x60Thumbnail(context, CRect(left, 7, kPictureWidth, kPictureHeight), Color(0),
                                                  Color(0), false, CRect(), number, false,
                                                  boost::shared_ptr<SDBitmap>());
    if (drawn)
        *drawn = taken;
    return onto;
}

// The selection frame goes first and so lies beneath the picture. A page without a model ends as a
// blank, and a moving page ends after its picture, without menu button or name.
void CPageGroupView::DrawPageItem(const boost::shared_ptr<SDGraphicsContext>& gc,
                                  const boost::shared_ptr<PageItem>& item)
{
    if (item->selected)
        DrawSelectionRect(gc, item->ItemRect());
    boost::shared_ptr<INotePageModel> model = PageModel(item->page);
    if (!model) {
        // Nothing to show but the place: a blank page.
        SDSolidBrush blank(Color(0xFFFFFFFF));
        gc->FillRectangle(&blank, item->thumbnail);
        return;
    }
    boost::shared_ptr<IGroupModel> all = m_groupList ? m_groupList->GetAllGroups() : boost::shared_ptr<IGroupModel>();
    // The number counts through all groups, not within the page's own group: display index 0 shows
    // as 1.
    const unsigned number = all ? all->GetDisplayIndex(item->page) + 1 : 1;
    CRect drawn(0, 7, kPictureWidth, kPictureHeight);
    boost::shared_ptr<SDImage> picture = ThumbnailPicture(item->page, number, 0, &drawn);

    if (item->animating) {
        const RectF& a = item->animated;
        // The animated rectangle includes the name's height, which is taken off so that the
        // picture keeps to its own part.
        gc->DrawImage(picture, RectF(a.X, a.Y, a.Width, a.Height - item->name.Height));
        return;
    }
    const RectF& t = item->thumbnail;
    gc->DrawImage(picture, t);
    if (item->selected && !m_selection.IsEmpty() && m_selection[0] == item) {
        // Aligns the button with the drawn page's top right corner, taking the page as centred.
        // With a thumbnail 94 wide at X 0 and a page 80 wide, X is 94 - 16 - 7 = 71, so the button
        // ends at 87, as the page does. OnLButtonDown tests clicks against this stored rectangle,
        // so it is as current as the last paint.
        m_pageMenuButton = RectF(t.X + t.Width - 16 - (t.Width - float(drawn.Width())) / 2,
                                 t.Y + (t.Height - 60) / 2, 16, 16);
        DrawContextButton(gc, ButtonFace(), PointF(m_pageMenuButton.X, m_pageMenuButton.Y), 16, true);
    }
    const CAtlString name = model->GetPageName();
    if (!name.IsEmpty()) {
        SDStringFormat format(SDSFTypeGenericDefault);
        format.SetAlignment(SDStringAlignmentCenter);
        format.SetTrimming(SDStringTrimmingEllipsisCharacter);
        SDSolidBrush black(kBlack);
        gc->DrawString(name, -1, m_pageFont, item->name, &format, &black);
    }
}

// Needs a selection and a dragged page item, which OnPaint checks. With five pages selected, the
// first is drawn at 0 and the fifth over it at 30; those between are not shown.
void CPageGroupView::DrawDragPicture(const boost::shared_ptr<SDGraphicsContext>& gc)
{
    const boost::shared_ptr<PageItem>& first = m_selection[0];
    boost::shared_ptr<SDImage> picture = ThumbnailPicture(
        first->page, CGroupHelper::GetPageDisplayIndex(m_document.get(), first->group, first->page) + 1, 0, nullptr);
    if (m_selection.GetCount() > 1) {
        const boost::shared_ptr<PageItem>& last = m_selection[m_selection.GetCount() - 1];
        ThumbnailPicture(last->page, CGroupHelper::GetPageDisplayIndex(m_document.get(), last->group, last->page) + 1,
                         30, nullptr, picture);
    }
    gc->DrawImage(picture, m_draggedPageItem->thumbnail);
}

void CPageGroupView::DrawSelectionRect(const boost::shared_ptr<SDGraphicsContext>& gc, const RectF& r)
{
    SDSolidBrush fill(m_selectionFill);
    gc->FillRectangle(&fill, r);
    SDPen border(m_selectionBorder, 1);
    gc->DrawRectangle(&border, r);
}

void CPageGroupView::DrawDropIndicator(const boost::shared_ptr<SDGraphicsContext>& gc)
{
    SDSolidBrush fill(kDropIndicator);
    gc->FillRectangle(&fill, m_dropIndicator);
}
