/*
 * Checks an off-screen drawing surface by painting on it and reading single pixels back. Most
 * checks go through PixelsOf, which takes the store's bitmap and turns it into an image of plain
 * ARGB values. Where painting goes to a separate target or through a kept context, that context is
 * released before the pixels are read, so that painting has ended. The later tests cover shared
 * ownership: which of store, context and bitmap may outlive the others.
 */
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include "SDBackingStore.h"
#include "SDBitmap.h"
#include "SDDoubleBufferingGraphicsContext.h"
#include "SDGraphicsContext.h"
#include "SDSolidBrush.h"
#include "TestApp.h"
#include "TestFiles.h"

namespace {

// Opaque, with red 0xFF, green 0x14 and blue 0x93; the blending test below works out its expected
// values from these channels.
uint32_t const kPink = 0xFFFF1493u;

// The store's pixels as plain (not premultiplied) ARGB.
QImage PixelsOf(SDBackingStore const& store)
{
    // The conversion undoes premultiplication: red at alpha 128 is held as red 128 when
    // premultiplied, but reads back as about 255 here.
    return store.Detach()->GetRawImage()->toImage().convertToFormat(QImage::Format_ARGB32);
}

// True for a picture without pixels too, so a size check has to go with it where emptiness would
// matter.
bool Everywhere(QImage const& picture, QRgb value)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != value)
                return false;
    return true;
}

class BackingStoreTest : public ::testing::Test
{
protected:
    // The test framework builds a new fixture for each test, so this runs before each test body;
    // QPixmap needs a GUI application to exist.
    BackingStoreTest() { EnsureGuiApplication(); }
};

} // namespace

// The image size is compared before the colours, because an image of zero size would pass the
// colour check without comparing anything.
TEST_F(BackingStoreTest, OpaqueStoresStartPinkAndTransparentOnesEmpty)
{
    SDBackingStore opaque(30, 20, false);
    EXPECT_EQ(opaque.GetWidth(), 30);
    EXPECT_EQ(opaque.GetHeight(), 20);
    EXPECT_EQ(PixelsOf(opaque).size(), QSize(30, 20));
    EXPECT_TRUE(Everywhere(PixelsOf(opaque), kPink));

    SDBackingStore transparent(30, 20, true);
    EXPECT_TRUE(Everywhere(PixelsOf(transparent), 0u));
}

TEST_F(BackingStoreTest, ClearWithTransparentBlackEmptiesAndOtherColoursBlend)
{
    SDBackingStore opaque(10, 10, false);
    // Ordinary source-over painting with alpha 0 would leave the pink as it was, so reading 0
    // shows that the pixels were replaced.
    EXPECT_EQ(opaque.Clear(Color(0u)), S_OK);
    EXPECT_TRUE(Everywhere(PixelsOf(opaque), 0u));
    // The composition mode is put back: painting covers again afterwards.
    EXPECT_EQ(opaque.Clear(Color(0xFF0000FFu)), S_OK);
    EXPECT_TRUE(Everywhere(PixelsOf(opaque), 0xFF0000FFu));

    // On an empty store the result keeps alpha 128 and full red. The tolerances allow for rounding
    // when 8-bit channels are premultiplied and divided back.
    Color const halfRed(128, 255, 0, 0);
    SDBackingStore transparent(10, 10, true);
    transparent.Clear(halfRed);
    QColor c = PixelsOf(transparent).pixelColor(4, 4);
    EXPECT_NEAR(c.alpha(), 128, 1);
    EXPECT_NEAR(c.red(), 255, 2);
    EXPECT_EQ(c.green(), 0);

    // Over opaque pink, 128/255 is close to one half: green goes from 20 to about 10 and blue from
    // 147 to about 73. Red is 255 in both layers and stays.
    SDBackingStore pink(10, 10, false);
    pink.Clear(halfRed);
    c = PixelsOf(pink).pixelColor(4, 4);
    EXPECT_EQ(c.alpha(), 255);
    EXPECT_EQ(c.red(), 255);
    EXPECT_NEAR(c.green(), 0x14 / 2, 2);
    EXPECT_NEAR(c.blue(), 0x93 / 2, 2);
}

// The literals pick the overload. The integer form compares only width and height, so 100 by 100
// at (10, 10) passes. The float form compares far edges: 10 + 100 = 110 is refused, while -10 +
// 110 = 100 and 5 + 95 = 100 just fit.
TEST_F(BackingStoreTest, CanPaintComparesSizesOrFarEdges)
{
    SDBackingStore store(100, 100, true);
    EXPECT_TRUE(store.CanPaint(10, 10, 100, 100));
    EXPECT_FALSE(store.CanPaint(0, 0, 101, 100));
    EXPECT_FALSE(store.CanPaint(10.0f, 10.0f, 100.0f, 100.0f));
    EXPECT_TRUE(store.CanPaint(0.0f, 0.0f, 100.0f, 100.0f));
    EXPECT_TRUE(store.CanPaint(-10.0f, 5.0f, 110.0f, 95.0f));
}

TEST_F(BackingStoreTest, RenderCopiesAPartOrTheWholeStoreUnscaled)
{
    SDBackingStore store(40, 30, false);
    SDSolidBrush const blue(Color(0xFF0000FFu));
    // The blue corner makes the copy's position and scale visible: its edge must lie exactly 20
    // pixels from where the store's origin lands.
    store.GetGraphics()->FillRectangle(&blue, 0, 0, 20, 20);

    // Fractions are cut off, not rounded: 5.9 and 5.7 land on 5, and a width of 25.8 copies 25
    // columns. With `whole` set the 1 by 1 size is ignored and all 40 by 30 pixels are copied.
    struct Case {
        float x, y, w, h;
        bool whole;
        QRect copied; // where the store's top-left part lands on the target
    } const cases[] = {
        {5, 5, 20, 20, false, QRect(5, 5, 20, 20)},
        {5.9f, 5.7f, 25.8f, 20, false, QRect(5, 5, 25, 20)},
        {5, 5, 1, 1, true, QRect(5, 5, 40, 30)},
    };
    for (Case const& c : cases) {
        QImage target(80, 60, QImage::Format_ARGB32);
        target.fill(Qt::white);
        boost::shared_ptr<SDGraphicsContext> context(new SDGraphicsContext(&target));
        EXPECT_EQ(store.Render(context, c.x, c.y, c.w, c.h, 0, 0, c.whole), S_OK);
        // The context paints on `target`, so it is released before the pixels are read and before
        // the image goes out of scope.
        context.reset();
        int wrong = 0;
        for (int y = 0; y < target.height(); ++y)
            for (int x = 0; x < target.width(); ++x) {
                // Maps the target pixel back into the store; pixels outside the copied area must
                // still be white.
                QPoint const source(x - c.copied.x(), y - c.copied.y());
                QRgb expected = 0xFFFFFFFFu;
                if (c.copied.contains(x, y))
                    expected = source.x() < 20 && source.y() < 20 ? 0xFF0000FFu : kPink;
                // Mismatches are counted so that a failure gives one message instead of up to
                // 4800.
                wrong += target.pixel(x, y) != expected;
            }
        EXPECT_EQ(wrong, 0) << c.copied.width() << "x" << c.copied.height();
    }

    // A source offset reads from inside the store.
    QImage target(80, 60, QImage::Format_ARGB32);
    target.fill(Qt::white);
    boost::shared_ptr<SDGraphicsContext> context(new SDGraphicsContext(&target));
    // Target (0, 0) reads store (15, 15). So (4, 4) shows (19, 19), the last blue pixel, (5, 5)
    // shows the pink at (20, 20), and (10, 10) lies beyond the copied 10 by 10 area.
    store.Render(context, 0, 0, 10, 10, 15, 15, false);
    context.reset();
    EXPECT_EQ(target.pixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(target.pixel(4, 4), 0xFF0000FFu);
    EXPECT_EQ(target.pixel(5, 5), kPink);
    EXPECT_EQ(target.pixel(10, 10), 0xFFFFFFFFu);
    EXPECT_EQ(store.Render(boost::shared_ptr<SDGraphicsContext>(), 0, 0, 1, 1, 0, 0, true),
              E_INVALIDARG);
}

TEST_F(BackingStoreTest, SaveChoosesTheFormatByMimeTypeOrLowerCasedExtension)
{
    TestFolder folder;
    SDBackingStore store(16, 12, false);
    // With no MIME type the extension decides in either case, and an unknown one falls back to
    // PNG. An unknown MIME type is expected to give "none" even though the name ends in .png.
    struct Case {
        char const* name;
        wchar_t const* mime;
        QByteArray kind;
    } const cases[] = {
        {"a.JPEG", nullptr, "JPG"}, {"b.Jpg", nullptr, "JPG"},  {"c.BMP", nullptr, "BMP"},
        {"d.tiff", nullptr, "TIFF"}, {"e.xyz", nullptr, "PNG"}, {"f.png", L"image/bmp", "PNG"},
        {"g.png", L"image/x-unknown", "none"},
    };
    for (Case const& c : cases) {
        std::wstring const path = folder.Path(c.name).toStdWString();
        store.Save(path.c_str(), c.mime);
        EXPECT_EQ(FileKind(folder.Read(c.name)), c.kind) << c.name;
    }
    // The format is named because the extension .xyz says nothing about the content.
    QImage const saved(folder.Path("e.xyz"), "PNG");
    EXPECT_EQ(saved.size(), QSize(16, 12));
    EXPECT_EQ(saved.pixel(3, 3), kPink);
    // Nothing is asserted: the call only has to return when given a null path.
    store.Save(nullptr, L"image/png");
}

TEST_F(BackingStoreTest, HandsOutOneBitmapAndOneContext)
{
    SDBackingStore store(8, 8, true);
    boost::shared_ptr<SDBitmap> const first = store.Detach();
    EXPECT_TRUE(first);
    EXPECT_EQ(store.Detach(), first);
    EXPECT_EQ(store.GetOneTimeReadOnlyBitmap(), first);
    // Releasing does not drop or replace the bitmap; the next request returns the same object.
    // Equality of shared pointers compares addresses, not pixels.
    store.ReleaseOneTimeReadOnlyBitmap();
    EXPECT_EQ(store.GetOneTimeReadOnlyBitmap(), first);
    EXPECT_EQ(store.GetGraphics(), store.GetGraphics());
    EXPECT_EQ(store.GetGraphics()->GetHDC(), first->GetRawDevice());
}

TEST_F(BackingStoreTest, AContextKeptBeyondTheStoreStillPaintsSafely)
{
    // Declared outside the block so that both outlive the store that handed them out.
    boost::shared_ptr<SDGraphicsContext> context;
    boost::shared_ptr<SDBitmap> bitmap;
    {
        SDBackingStore store(10, 10, true);
        context = store.GetGraphics();
        bitmap = store.Detach();
    }
    SDSolidBrush const blue(Color(0xFF0000FFu));
    EXPECT_EQ(context->FillRectangle(&blue, 0, 0, 10, 10), S_OK);
    // Ends the painting before the bitmap is read.
    context.reset();
    Color pixel;
    bitmap->GetPixel(5, 5, &pixel);
    EXPECT_EQ(pixel.GetValue(), 0xFF0000FFu);

    // Only the context left: it keeps its bitmap itself.
    SDBackingStore* store = new SDBackingStore(10, 10, false);
    context = store->GetGraphics();
    delete store;
    EXPECT_EQ(context->FillRectangle(&blue, 0, 0, 10, 10), S_OK);
    context.reset();
}

TEST_F(BackingStoreTest, DoubleBufferingContextPaintsIntoItsOwnTransparentBitmap)
{
    boost::shared_ptr<SDBitmap> bitmap;
    {
        SDDoubleBufferingGraphicsContext context(12, 9, true);
        EXPECT_EQ(context.GetHBITMAP(), nullptr);
        bitmap = context.GetBitmap();
        // An assertion that stops the test, since the lines below dereference the bitmap.
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(bitmap->GetWidth(), 12u);
        EXPECT_EQ(bitmap->GetHeight(), 9u);
        EXPECT_EQ(context.GetHDC(), bitmap->GetRawDevice());
        SDSolidBrush const red(Color(0xFFFF0000u));
        EXPECT_EQ(context.FillRectangle(&red, 0, 0, 4, 4), S_OK);
    }
    // The bitmap outlives the context, which ended painting first.
    Color pixel;
    bitmap->GetPixel(1, 1, &pixel);
    EXPECT_EQ(pixel.GetValue(), 0xFFFF0000u);
    // Outside the 4 by 4 red square, so it shows the untouched transparent background.
    bitmap->GetPixel(8, 8, &pixel);
    EXPECT_EQ(pixel.GetValue(), 0u);
}
