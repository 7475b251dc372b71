// The gallery's resources as the program loads them: every picture from the
// installation's resources at the size its drawing needs (backdrops, masks
// and the fallback at the thumbnail size, so that compositing runs), the
// five pictures this platform has not, the brush, the fonts and the texts.
#include "GalleryDisplayResourcesLinux.h"

#include "SDBitmap.h"
#include "SDFont.h"
#include "SDGraphicsContext.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPixmap>

namespace {

typedef CGalleryDisplayResources R;

void ExpectSize(const boost::shared_ptr<SDBitmap>& picture, SizeF size, const char* what)
{
    // A fatal assertion returns from this helper only. A missing picture is reported by its name
    // without being dereferenced, and the caller goes on to the next one.
    ASSERT_TRUE(picture) << what;
    EXPECT_EQ(static_cast<unsigned>(size.Width), picture->GetWidth()) << what;
    EXPECT_EQ(static_cast<unsigned>(size.Height), picture->GetHeight()) << what;
}

TEST(GalleryDisplayResourcesLinux, EveryPictureLoadsAtTheSizeItIsDrawnAt)
{
    GalleryDisplayResourcesLinux r;
    const SizeF small(16, 16);
    const SizeF large = R::FolderHeaderIconSize;
    // The table refers to the pointers inside r and does not copy them, so r has to outlive it.
    const struct {
        const boost::shared_ptr<SDBitmap>& picture;
        SizeF size;
        const char* what;
    } pictures[] = {
        {r.m_folderIconSmall, small, "folder icon"},
        {r.m_onlineResourcesIconSmall, small, "online resources icon"},
        {r.m_myContentIconSmall, small, "My Content icon"},
        {r.m_teamContentIconSmall, small, "team content icon"},
        {r.m_searchIconSmall, small, "search icon"},
        {r.m_seeAlsoIcon, small, "see-also icon"},
        {r.m_folderIconLarge, large, "large folder icon"},
        {r.m_myContentIconLarge, large, "large My Content icon"},
        {r.m_teamContentIconLarge, large, "large team content icon"},
        {r.m_searchIconLarge, large, "large search icon"},
        {r.m_unsuccessfulSearchIconLarge, large, "large unsuccessful search icon"},
        {r.m_offlineResourcesIconLarge, large, "large online resources icon"},
        {r.m_applicationOverlay, R::OverlaySize, "application overlay"},
        {r.m_soundOverlay, R::OverlaySize, "sound overlay"},
        {r.m_linkWebOverlay, R::OverlaySize, "web link overlay"},
        {r.m_linkShortcutOverlay, R::OverlaySize, "shortcut overlay"},
        {r.m_linkPageOverlay, R::OverlaySize, "page link overlay"},
        {r.m_folderBackdrop, R::ThumbnailSize, "folder backdrop"},
        {r.m_dogEarBackdrop, R::ThumbnailSize, "dog-ear backdrop"},
        {r.m_dogEarMask, R::ThumbnailSize, "dog-ear mask"},
        {r.m_coilBindingBackdrop, R::ThumbnailSize, "coil binding backdrop"},
        {r.m_coilBindingMask, R::ThumbnailSize, "coil binding mask"},
        {r.m_movieBarsBackdrop, R::ThumbnailSize, "movie bars backdrop"},
        {r.m_movieBarsMask, R::ThumbnailSize, "movie bars mask"},
        {r.m_templateBackdrop, R::ThumbnailSize, "template backdrop"},
        {r.m_templateMask, R::ThumbnailSize, "template mask"},
        {r.m_fallbackThumbnail, R::ThumbnailSize, "fallback thumbnail"},
        {r.m_expandWidget, R::CategoryExpanderSize, "expander"},
        {r.m_collapseWidget, R::CategoryExpanderSize, "collapser"},
        {r.m_categoryHeadingLeft, R::CategoryHeaderLeftSize, "left cap"},
        {r.m_categoryHeadingRight, R::CategoryHeaderRightSize, "right cap"},
    };
    for (const auto& p : pictures)
        ExpectSize(p.picture, p.size, p.what);
    EXPECT_NE(nullptr, r.m_categoryHeadingBrush);
    // Not drawn on this platform.
    EXPECT_FALSE(r.m_onlineMarketplaceIconSmall);
    EXPECT_FALSE(r.m_repositoryIconSmall);
    EXPECT_FALSE(r.m_repositoryIconLarge);
    EXPECT_FALSE(r.m_3DObjectOverlay);
    EXPECT_FALSE(r.m_converterImage);
}

// A red thumbnail on each real backdrop: red shows through the paper the
// mask leaves open, and the decoration stays where the mask is closed.
TEST(GalleryDisplayResourcesLinux, ThumbnailsShowThroughEveryBackdrop)
{
    GalleryDisplayResourcesLinux r;
    // Thumbnail, canvas and target rectangle all measure 68 by 68, so (34, 34) is the middle of
    // each. qRgb sets full alpha, which makes the red opaque.
    QImage redImage(68, 68, QImage::Format_ARGB32);
    redImage.fill(qRgb(255, 0, 0));
    const boost::shared_ptr<SDBitmap> red = SDBitmap::FromPixmap(QPixmap::fromImage(redImage));
    const struct {
        const boost::shared_ptr<SDBitmap>& backdrop;
        const boost::shared_ptr<SDBitmap>& mask;
        // A point where the mask is closed, so the backdrop's decoration must cover the thumbnail
        // there. It differs for each pair because each decoration sits elsewhere.
        int closedX, closedY;
        const char* what;
    } pairs[] = {
        {r.m_dogEarBackdrop, r.m_dogEarMask, 62, 4, "dog-ear"},
        {r.m_templateBackdrop, r.m_templateMask, 34, 6, "template"},
        {r.m_movieBarsBackdrop, r.m_movieBarsMask, 4, 30, "movie bars"},
        {r.m_coilBindingBackdrop, r.m_coilBindingMask, 34, 9, "coil binding"},
    };
    for (const auto& pair : pairs) {
        boost::shared_ptr<SDBitmap> canvas(new SDBitmap(68, 68));
        boost::shared_ptr<SDGraphicsContext> gc(new SDGraphicsContext(boost::shared_ptr<SDImage>(canvas)));
        CGalleryDisplayResources::DrawBackdrop(gc, RectF(0, 0, 68, 68), red, pair.backdrop, pair.mask);
        // The context is released before the pixels are read, so that drawing on the canvas has
        // ended by then.
        gc.reset();
        Color middle, closed;
        canvas->GetPixel(34, 34, &middle);
        canvas->GetPixel(pair.closedX, pair.closedY, &closed);
        // 0xFFFF0000 is opaque red in ARGB order: alpha FF, red FF, green 00, blue 00. The middle
        // must match it exactly, so even a slight tint from the backdrop would fail.
        EXPECT_EQ(0xFFFF0000u, middle.GetValue()) << pair.what;
        // Any other value will do, so the decoration's exact colours are not fixed by this test.
        EXPECT_NE(0xFFFF0000u, closed.GetValue()) << pair.what;
    }
}

TEST(GalleryDisplayResourcesLinux, FourFontsOfTheApplicationsFamilyAndSize)
{
    // The application font is shared by the whole process. It is put back right after the
    // resources are built and before the first assertion, so a failure cannot leave it changed for
    // later tests.
    const QFont before = QApplication::font();
    QFont font(before);
    font.setPointSize(10);
    QApplication::setFont(font);
    // Built while the 10-point font is in force. The checks run after the old font is back, so
    // they also prove that the resources keep what they took at construction.
    GalleryDisplayResourcesLinux r;
    QApplication::setFont(before);
    const struct {
        SDFont* font;
        bool bold, italic, underline;
    } fonts[] = {
        {r.m_regularFont, false, false, false},
        {r.m_boldFont, true, false, false},
        {r.m_underlineFont, false, false, true},
        {r.m_italicFont, false, true, false},
    };
    // Each font may differ from the application's only in its own style: the bold one, for
    // example, must be neither italic nor underlined.
    for (const auto& f : fonts) {
        ASSERT_NE(nullptr, f.font);
        const QFont* raw = f.font->GetRawFont();
        EXPECT_EQ(font.family(), raw->family());
        EXPECT_EQ(10, raw->pointSize());
        EXPECT_EQ(f.bold, raw->bold());
        EXPECT_EQ(f.italic, raw->italic());
        EXPECT_EQ(f.underline, raw->underline());
    }
}

TEST(GalleryDisplayResourcesLinux, TextsAreTheGallerysOwn)
{
    GalleryDisplayResourcesLinux r;
    EXPECT_EQ(std::wstring(L"Galvessa"), std::wstring(r.GetString(GS_ESSENTIALS)));
    EXPECT_EQ(std::wstring(L"help://FSGallery.htm"), std::wstring(r.GetString(GS_TIPS_AND_TRICKS_TOPIC)));
    // The values 0 and 39 are cast into the enumeration, and both must give an empty string.
    EXPECT_TRUE(r.GetString(static_cast<eGalleryString>(0)).IsEmpty());
    EXPECT_TRUE(r.GetString(static_cast<eGalleryString>(39)).IsEmpty());
}

} // namespace
