/*
 * Checks a table that pairs each standard font size with its scaled, rounded value, and a free
 * function that snaps a height to a standard size. A test builds the list from one scale factor,
 * reads the pairs by index, then looks sizes up in either direction, where -1 means not found.
 * Building drops a size whose scaled value is already listed, so index and count depend on the
 * scale.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "FontSizeList.h"

TEST(FontSizeList, ScaleOneListsTheStandardSizes)
{
    const int expected[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
    CFontSizeList list(1.0f);
    ASSERT_EQ(list.GetCount(), 16);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(list.GetOriginalFontSize(i), expected[i]);
        EXPECT_EQ(list.GetScaledFontSize(i), expected[i]);
    }
}

TEST(FontSizeList, SmallScaleCollapsesSizesThatRoundAlike)
{
    // At 0.1 the sizes 8 to 14 round to 1 (14 gives 1.4), 16 to 24 to 2, and 26 and 28 to 3. The
    // first size of each group is the one kept.
    CFontSizeList list(0.1f);
    const int original[] = {8, 16, 26, 36, 48, 72};
    const int scaled[] = {1, 2, 3, 4, 5, 7};
    ASSERT_EQ(list.GetCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(list.GetOriginalFontSize(i), original[i]) << i;
        EXPECT_EQ(list.GetScaledFontSize(i), scaled[i]) << i;
    }
    EXPECT_EQ(list.FindUnscaledIndex(9), -1);
    EXPECT_EQ(list.FindUnscaledIndex(26), 2);
    EXPECT_EQ(list.FindScaledIndex(3), 2);
    EXPECT_EQ(list.UnScaleFontSize(3), 26);
    // 48 scales to 5 and 72 to 7, so nothing scales to 6, and the lookup does not fall back to a
    // neighbour.
    EXPECT_EQ(list.UnScaleFontSize(6), -1);
}

TEST(FontSizeList, ZeroScaleKeepsOneEntryOfSizeOne)
{
    // Each product is 0 but a scaled size is at least 1, so the sixteen sizes collapse into the
    // first.
    CFontSizeList list(0.0f);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetScaledFontSize(0), 1);
    EXPECT_EQ(list.GetOriginalFontSize(0), 8);
}

TEST(FontSizeList, LargeScaleRoundsHalfUp)
{
    CFontSizeList list(1.5f);
    ASSERT_EQ(list.GetCount(), 16);
    EXPECT_EQ(list.GetScaledFontSize(1), 14); // 9 * 1.5 = 13.5
    EXPECT_EQ(list.UnScaleFontSize(14), 9);
    EXPECT_EQ(list.UnScaleFontSize(18), 12);
}

TEST(FontSizeList, ManuallyAddedSizeIsAppendedOnce)
{
    CFontSizeList list(1.0f);
    EXPECT_TRUE(list.ManuallyAddFontSize(13));
    EXPECT_EQ(list.GetCount(), 17);
    EXPECT_EQ(list.GetOriginalFontSize(16), 13);
    EXPECT_EQ(list.GetScaledFontSize(16), 13);
    EXPECT_FALSE(list.ManuallyAddFontSize(13));
    EXPECT_FALSE(list.ManuallyAddFontSize(12));
    EXPECT_FALSE(list.ManuallyAddFontSize(0));
    EXPECT_FALSE(list.ManuallyAddFontSize(-4));
    EXPECT_EQ(list.GetCount(), 17);
}

TEST(FontSizeList, ManualSizeIsComparedWithTheScaledList)
{
    CFontSizeList list(2.0f); // scaled 16, 18, 20, ...
    EXPECT_FALSE(list.ManuallyAddFontSize(16));
    // 8 is a standard size, but at this scale it is listed as 16, so no scaled entry equals 8 and
    // the addition succeeds.
    EXPECT_TRUE(list.ManuallyAddFontSize(8));
    EXPECT_EQ(list.UnScaleFontSize(8), 8);
}

TEST(FontSizeList, AdjustFontHeightSnapsToTheNearestStandardSize)
{
    struct Case {
        float in;
        float out;
    };
    // 1071 lies 999 from 72 and snaps; 1072 lies 1000 away and is returned unchanged.
    const Case cases[] = {
        {11.6f, 12.0f},  // exact after rounding
        {12.0f, 12.0f},  {30.0f, 28.0f},   {32.0f, 28.0f}, // a tie: the smaller wins
        {0.0f, 8.0f},    {22.5f, 22.0f},   {100.0f, 72.0f}, {2000.0f, 2000.0f},
        {1071.0f, 72.0f}, {1072.0f, 1072.0f}, {-5.0f, 8.0f}, {40.0f, 36.0f},
        {42.0f, 36.0f}, // tie between 36 and 48
        {24.4f, 24.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(adjustFontHeight(c.in), c.out) << c.in;
}

TEST(FontSizeList, AdjustFontHeightLeavesUnrepresentableSizesAlone)
{
    EXPECT_FLOAT_EQ(adjustFontHeight(1.0e20f), 1.0e20f);
    EXPECT_TRUE(std::isnan(adjustFontHeight(std::nanf(""))));
}
