/*
 * Draws pages and repeating patterns through a recording context and checks what arrived there:
 * fills, smoothing modes, the clip and, for each object, the transform, scale and area it was
 * given. The drawn objects keep a growing list of their draws, so a test that draws one again
 * clears the list first. Tiles are compared as a set of corners together with the number of draws,
 * because the set alone would hide a tile drawn twice.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include <QImage>

#include "DocumentTestSupport.h"
#include "DrawPageHelper.h"
#include "ExternalDataTestSupport.h"
#include "brushconfig.h"

namespace {

typedef std::set<std::pair<int, int>> Tiles;

// Corners are cut to whole numbers, and the order of drawing is lost.
Tiles TilesOf(const CDrawnObject& pattern)
{
    Tiles tiles;
    for (const DrawRecord& d : pattern.draws)
        tiles.insert({int(d.left), int(d.top)});
    return tiles;
}

// Notes the object and the scale of each call. The pointers are plain and hold no reference, so
// they are of use only while the test keeps the objects alive.
class CRecordingRender : public IAnnotationPropertyRender
{
public:
    void RenderAnnotationProperties(CComPtr<IAnnotation4Base> object, const boost::shared_ptr<SDGraphicsContext>&,
                                    float scale) override
    {
        calls.push_back({object.p, scale});
    }
    std::vector<std::pair<IAnnotation4Base*, float>> calls;
};

class DrawPageHelperTest : public ::testing::Test
{
protected:
    // The image is declared before the context that paints into it, so it is built first and
    // destroyed last.
    DrawPageHelperTest() : image(800, 1200, QImage::Format_ARGB32_Premultiplied)
    {
        EnsureDocumentTestEnvironment();
        context.reset(new CRecordingContext(&image));
        fill.m_eBrushType = SDBrushTypeSolidColor;
        fill.m_SolidBrush.m_Color = Color(0xFF336699u);
    }

    CAnnotationArray Objects(std::initializer_list<CDrawnObject*> list)
    {
        // CComPtr adds a reference to each raw pointer, so the array and the test own the objects
        // together.
        CAnnotationArray objects;
        for (CDrawnObject* o : list)
            objects.Add(CComPtr<IAnnotation4Base>(o));
        return objects;
    }

    QImage image;
    boost::shared_ptr<CRecordingContext> context;
    SDBrushConfigure fill;
};

TEST_F(DrawPageHelperTest, TheRectangleFormFitsThePageByItsNarrowerSideAtTheTopLeft)
{
    // The scale is the smaller of width / 800 and height / page height. The first case gives
    // min(800/800, 600/1200) = 0.5, the second min(400/800, 600/600) = 0.5.
    const struct {
        CRect rect;
        long height;
        float scale;
    } cases[] = {
        {CRect(0, 0, 800, 600), 1200, 0.5f},   // height governs
        {CRect(0, 0, 400, 600), 600, 0.5f},    // width governs
        {CRect(10, 20, 810, 620), 600, 1.0f},  // at the rectangle's corner
    };
    for (const auto& c : cases) {
        CComPtr<CDrawnObject> object = MakeDrawn(ANNOTATION_PEN);
        CRecordingRender render;
        CAnnotationArray objects = Objects({object});
        DrawPageHelper2(context, c.rect, false, false, objects, fill, c.height, nullptr, nullptr, &render);
        ASSERT_EQ(object->draws.size(), 1u);
        EXPECT_FLOAT_EQ(object->draws[0].scale, c.scale);
        // The scale reaches the object twice, as an argument and in the transform, and the two
        // must agree.
        EXPECT_FLOAT_EQ(object->draws[0].sx, c.scale);
        // The page is not centred: in the first case it is 400 wide in a rectangle of 800 and
        // still starts at the left edge.
        EXPECT_FLOAT_EQ(object->draws[0].dx, float(c.rect.left));
        EXPECT_FLOAT_EQ(object->draws[0].dy, float(c.rect.top));
        ASSERT_EQ(render.calls.size(), 1u);
        EXPECT_FLOAT_EQ(render.calls[0].second, c.scale);
        // The caller's transform and no clip afterwards.
        boost::shared_ptr<SDMatrix> after(new SDMatrix());
        context->GetTransform(after);
        EXPECT_TRUE(after->GetRawMatrix().isIdentity());
        EXPECT_FALSE(context->clipped);
    }
}

TEST_F(DrawPageHelperTest, ThumbnailsDrawWithoutAntialiasingAndPagesWithIt)
{
    CAnnotationArray none;
    DrawPageHelper2(context, CRect(0, 0, 80, 60), true, false, none, fill, 600, nullptr, nullptr, nullptr);
    DrawPageHelper2(context, CRect(0, 0, 800, 600), false, false, none, fill, 600, nullptr, nullptr, nullptr);
    // One entry per call, in order: the first call had the thumbnail flag set, the second had not.
    EXPECT_EQ(context->smoothing, (std::vector<int>{SDSmoothingModeNone, SDSmoothingModeAntiAlias}));
}

TEST_F(DrawPageHelperTest, TexturesAndHatchesLieOnWhiteAndOtherFillsAreDrawnDirectly)
{
    const struct {
        eSDBrushType kind;
        bool whiteFirst;
    } cases[] = {
        {SDBrushTypeSolidColor, false},
        {SDBrushTypeLinearGradient, false},
        {SDBrushTypeTextureFill, true},
        {SDBrushTypeHatchFill, true},
    };
    for (const auto& c : cases) {
        context->fills.clear();
        fill.m_eBrushType = c.kind;
        CAnnotationArray none;
        // This form takes no rectangle; the scale is the last argument.
        DrawPageHelper2(context, false, false, none, fill, 600, nullptr, nullptr, nullptr, 1.0f);
        // Has to hold before the first fill is read below.
        ASSERT_FALSE(context->fills.empty()) << c.kind;
        // Textures and hatches may let through what lies beneath, hence the white first. The solid
        // test colour is not white, so it cannot be mistaken for that base.
        EXPECT_EQ(context->fills[0] == 0xFFFFFFFFu, c.whiteFirst) << c.kind;
        if (!c.whiteFirst) {
            EXPECT_EQ(context->fills.size(), 1u) << c.kind;
        }
    }
}

TEST_F(DrawPageHelperTest, AGradientAlwaysSpansTheWholePage)
{
    fill.m_eBrushType = SDBrushTypeLinearGradient;
    // A box that is plainly wrong for the page, so that the helper has to replace it.
    fill.SetBoundingBox(RectF(5, 5, 20, 20));
    CAnnotationArray none;
    DrawPageHelper2(context, false, false, none, fill, 900, nullptr, nullptr, nullptr, 1.0f);
    // Read back from the test's own brush: the call changes the brush it is given. A page height
    // of 900 yields 800 x 900.
    const RectF box = fill.m_LinearGradientBrush.m_BoundingBox;
    EXPECT_EQ(std::vector<float>({box.X, box.Y, box.Width, box.Height}), std::vector<float>({0, 0, 800, 900}));
}

TEST_F(DrawPageHelperTest, WithTheMediaFlagFlashAndVideoGetMinusOneButTheHookThePageScale)
{
    CComPtr<CDrawnObject> flash = MakeDrawn(ANNOTATION_FLASH);
    CComPtr<CDrawnObject> video = MakeDrawn(ANNOTATION_VIDEO);
    CComPtr<CDrawnObject> pen = MakeDrawn(ANNOTATION_PEN);
    // The same objects serve both passes, so their lists are cleared at the start of each.
    for (bool media : {true, false}) {
        flash->draws.clear();
        video->draws.clear();
        pen->draws.clear();
        CRecordingRender render;
        CAnnotationArray objects = Objects({flash, video, pen});
        DrawPageHelper2(context, false, media, objects, fill, 600, nullptr, nullptr, &render, 0.25f);
        // With the flag set, flash and video get -1 in place of a scale, while the pen next to
        // them still gets 0.25.
        EXPECT_FLOAT_EQ(flash->draws.at(0).scale, media ? -1.0f : 0.25f);
        EXPECT_FLOAT_EQ(video->draws.at(0).scale, media ? -1.0f : 0.25f);
        EXPECT_FLOAT_EQ(pen->draws.at(0).scale, 0.25f);
        // The hook runs for all three objects, whatever scale the object itself was given.
        ASSERT_EQ(render.calls.size(), 3u);
        for (const auto& call : render.calls)
            EXPECT_FLOAT_EQ(call.second, 0.25f);
    }
}

TEST_F(DrawPageHelperTest, NoObjectLeavesItsTransformToTheNextAndAnEmptyEntryEndsTheObjects)
{
    CComPtr<CDrawnObject> careless = MakeDrawn(ANNOTATION_PEN);
    // This object leaves its shift in the context after drawing, which shows whether the helper
    // restores the transform.
    careless->leavesTransform = true;
    CComPtr<CDrawnObject> next = MakeDrawn(ANNOTATION_PEN);
    CComPtr<CDrawnObject> afterGap = MakeDrawn(ANNOTATION_PEN);
    CAnnotationArray objects = Objects({careless, next});
    // The empty entry ends the loop and is not just skipped: the object behind it must stay
    // undrawn.
    objects.Add(CComPtr<IAnnotation4Base>());
    objects.Add(CComPtr<IAnnotation4Base>(afterGap.p));
    DrawPageHelper2(context, true, false, objects, fill, 600, nullptr, nullptr, nullptr, 1.0f);
    ASSERT_EQ(next->draws.size(), 1u);
    // Zero means the shift was undone before this object was drawn.
    EXPECT_FLOAT_EQ(next->draws[0].dx, 0.0f);
    EXPECT_EQ(next->draws[0].area, "areaF");
    EXPECT_TRUE(next->draws[0].thumbnail);
    EXPECT_TRUE(afterGap->draws.empty());
    // The colour form lets the transform carry over and draws without an area.
    next->draws.clear();
    DrawPageHelper(context, false, false, objects, 0x00FF0000ul, 600, nullptr, nullptr, nullptr, 1.0f);
    ASSERT_EQ(next->draws.size(), 1u);
    EXPECT_FLOAT_EQ(next->draws[0].dx, 1000.0f);  // the careless shift carried over
    EXPECT_EQ(next->draws[0].area, "none");
    EXPECT_EQ(context->fills.back(), 0xFF0000FFu);  // 0x00BBGGRR drawn opaque
    // Unlike the rectangle form above, this one returns with the clip still set.
    EXPECT_TRUE(context->clipped);
}

TEST_F(DrawPageHelperTest, AColumnStartsBelowTheNonRepeatingPatternAndDrawsEachTileOnce)
{
    CComPtr<CDrawnObject> top = MakeDrawn(ANNOTATION_RASTERIMAGE, RectF(0, 0, 200, 150));
    CComPtr<CDrawnObject> tile = MakeDrawn(ANNOTATION_RASTERIMAGE, RectF(0, 0, 300, 100));
    CRect page(0, 0, 800, 400);
    // The column starts at 150, the height of the upper pattern, and goes on in steps of 100. A
    // tile at 350 still begins on the page of 400; one at 450 would not. The empty rectangle means
    // no clip, so the tiles get no area.
    DrawProtectedLayerHeightHelper(context, page, top, tile, false, CRect(0, 0, 0, 0));
    EXPECT_EQ(TilesOf(*tile), (Tiles{{0, 150}, {0, 250}, {0, 350}}));
    EXPECT_EQ(tile->draws.size(), 3u);
    EXPECT_EQ(tile->draws[0].area, "none");
}

TEST_F(DrawPageHelperTest, TheTilingFormCoversThePageWithEveryTileOnce)
{
    // Without a non-repeating pattern: columns at 0, 300 and 600, each from
    // the top; no column and no top tile twice (translucent patterns would
    // come out darker).
    CComPtr<CDrawnObject> tile = MakeDrawn(ANNOTATION_RASTERIMAGE, RectF(0, 0, 300, 250));
    CRect page(0, 0, 800, 600);
    DrawProtectedLayerHelper(context, page, nullptr, tile, false, CRect(0, 0, 0, 0));
    // A fourth column would start at 900 and a fourth row at 750, both off the page, which leaves
    // 3 x 3 = 9 tiles.
    const Tiles expected{{0, 0}, {0, 250}, {0, 500}, {300, 0}, {300, 250}, {300, 500}, {600, 0}, {600, 250}, {600, 500}};
    EXPECT_EQ(TilesOf(*tile), expected);
    EXPECT_EQ(tile->draws.size(), expected.size());

    // Below and beside a non-repeating pattern 200 x 150: the first column
    // under it, the others from the top row down.
    CComPtr<CDrawnObject> top = MakeDrawn(ANNOTATION_RASTERIMAGE, RectF(0, 0, 200, 150));
    CComPtr<CDrawnObject> tile2 = MakeDrawn(ANNOTATION_RASTERIMAGE, RectF(0, 0, 300, 100));
    CRect short_(0, 0, 800, 400);
    DrawProtectedLayerHelper(context, short_, top, tile2, false, CRect(0, 0, 800, 400));
    // The first column starts under the upper pattern at 150. The others start at its width, 200,
    // and then at 500; the next would be at 800, the page edge. Each of those has a tile at 0 and
    // then follows the rows of the first column, so there are 3 + 4 + 4 = 11.
    const Tiles beside{{0, 150}, {0, 250}, {0, 350}, {200, 0}, {200, 150}, {200, 250}, {200, 350},
                       {500, 0}, {500, 150}, {500, 250}, {500, 350}};
    EXPECT_EQ(TilesOf(*tile2), beside);
    EXPECT_EQ(tile2->draws.size(), beside.size());
    // The upper pattern is drawn once and without an area, even though a clip was passed.
    ASSERT_EQ(top->draws.size(), 1u);
    EXPECT_EQ(top->draws[0].area, "none");
    EXPECT_EQ(tile2->draws[0].area, "areaF");  // a clip gives every tile its area
}

TEST_F(DrawPageHelperTest, TheTemplateLayerFormTilesDownwardsOnlyWithinTheClip)
{
    CComPtr<CDrawnObject> top = MakeDrawn(ANNOTATION_RASTERIMAGE, RectF(0, 0, 200, 150));
    CComPtr<CDrawnObject> tile = MakeDrawn(ANNOTATION_RASTERIMAGE, RectF(0, 0, 300, 100));
    CRect page(0, 0, 800, 400);
    CRect clip(0, 100, 800, 300);
    // This form makes a single column at the left edge. The page bounds the loop, not the clip:
    // the tile at 350 is drawn although the clip ends at 300, and the cutting is left to the area
    // passed along.
    DrawProtectedLayerHelper(context, page, clip, top, tile, true);
    EXPECT_EQ(TilesOf(*tile), (Tiles{{0, 150}, {0, 250}, {0, 350}}));
    ASSERT_EQ(top->draws.size(), 1u);
    EXPECT_EQ(top->draws[0].area, "rect");
    EXPECT_EQ(tile->draws[0].area, "rect");
    // The top of the clip arrives unchanged as the top of the area.
    EXPECT_FLOAT_EQ(tile->draws[0].areaBox.Y, 100.0f);
    EXPECT_TRUE(tile->draws[0].thumbnail);
}

TEST_F(DrawPageHelperTest, APatternBelowOneUnitDrawsNothingAndEveryPatternEndsWhereItStarted)
{
    CRect page(0, 0, 800, 600);
    CRect clip(0, 0, 800, 600);
    // Only the height is below one unit; the width is ordinary. All three forms must refuse it.
    CComPtr<CDrawnObject> thin = MakeDrawn(ANNOTATION_RASTERIMAGE, RectF(0, 0, 300, 0.5f));
    DrawProtectedLayerHeightHelper(context, page, nullptr, thin, false, CRect(0, 0, 0, 0));
    DrawProtectedLayerHelper(context, page, nullptr, thin, false, CRect(0, 0, 0, 0));
    DrawProtectedLayerHelper(context, page, clip, nullptr, thin, false);
    EXPECT_TRUE(thin->draws.empty());

    // The positions are away from the origin, so a pattern put back at 0, 0 would be noticed.
    CComPtr<CDrawnObject> top = MakeDrawn(ANNOTATION_RASTERIMAGE, RectF(3, 4, 170, 130));
    CComPtr<CDrawnObject> tile = MakeDrawn(ANNOTATION_RASTERIMAGE, RectF(7, 9, 110, 90));
    // Taken before any drawing, because tiling moves the objects themselves from place to place.
    const RectF topBefore = PositionOf(top), tileBefore = PositionOf(tile);
    DrawProtectedLayerHelper(context, page, top, tile, false, CRect(0, 0, 0, 0));
    DrawProtectedLayerHeightHelper(context, page, top, tile, false, clip);
    DrawProtectedLayerHelper(context, page, clip, top, tile, false);
    CAnnotationArray none;
    // The page helper draws the same two patterns, so it too must put them back.
    DrawPageHelper2(context, CRect(0, 0, 400, 300), false, false, none, fill, 600, top, tile, nullptr);
    // Checked once after all four calls, so a shift left by any of them would show unless a later
    // call cancelled it.
    for (const auto& pair : {std::make_pair(top, topBefore), std::make_pair(tile, tileBefore)}) {
        const RectF after = PositionOf(pair.first);
        EXPECT_EQ(std::vector<float>({after.X, after.Y, after.Width, after.Height}),
                  std::vector<float>({pair.second.X, pair.second.Y, pair.second.Width, pair.second.Height}));
    }
}

} // namespace
