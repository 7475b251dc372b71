#include "EdgeOrientPoints.h"
#include "OBSDK2.h"
#include "OBSDKContactList.h"
#include "OBSDKDisplayInfo.h"
#include "OBSDKWndList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

TEST(OBSDKContactTest, DataComesOutInOrderAndDefaultIsEmpty)
{
    COBSDKContact contact(COBSDKWnd(42), OBSDK_CONTACT_MOVE, 1234, 0x0203, 10.5f, -3.0f, 1, 2, 3, 4, 5, 6, 7, 8);

    COBSDKWnd wnd;
    OBSDK_CONTACT_STATE state = OBSDK_CONTACT_NONE;
    unsigned long time = 0;
    int pointer = 0;
    float x = 0, y = 0, e[8] = {};
    contact.GetContactData(wnd, state, time, pointer, x, y, e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7]);
    EXPECT_EQ(42u, wnd.GetWindow());
    EXPECT_EQ(OBSDK_CONTACT_MOVE, state);
    EXPECT_EQ(1234u, time);
    EXPECT_EQ(0x0203, pointer);
    EXPECT_FLOAT_EQ(10.5f, x);
    EXPECT_FLOAT_EQ(-3.0f, y);
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(float(i + 1), e[i]);

    COBSDKContact empty;
    empty.GetContactData(wnd, state, time, pointer, x, y, e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7]);
    EXPECT_TRUE(wnd.IsEmpty());
    EXPECT_EQ(OBSDK_CONTACT_NONE, state);
    EXPECT_EQ(0u, time);
    EXPECT_EQ(0, pointer);
    EXPECT_FLOAT_EQ(0.0f, e[7]);

    contact.SetXY(1, 2);
    contact.GetEssentialContactData(wnd, state, pointer, x, y);
    EXPECT_EQ(42u, wnd.GetWindow());
    EXPECT_FLOAT_EQ(2.0f, y);
}

TEST(OBSDKContactTest, GetAtOutOfRangeLeavesTheContactAlone)
{
    COBSDKContactList list;
    list.Add(COBSDKContact(COBSDKWnd(), OBSDK_CONTACT_DOWN, 5, 7, 1.0f, 2.0f));
    EXPECT_EQ(1, list.GetCount());

    COBSDKContact kept(COBSDKWnd(9), OBSDK_CONTACT_UP, 99, 3, 4.0f, 5.0f);
    for (int index : {1, -1, 100})
        EXPECT_FALSE(list.GetAt(index, kept)) << index;

    COBSDKWnd wnd;
    OBSDK_CONTACT_STATE state;
    unsigned long time;
    int pointer;
    float x, y, e[8];
    kept.GetContactData(wnd, state, time, pointer, x, y, e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7]);
    EXPECT_EQ(99u, time);
    EXPECT_EQ(3, pointer);

    ASSERT_TRUE(list.GetAt(0, kept));
    kept.GetContactData(wnd, state, time, pointer, x, y, e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7]);
    EXPECT_EQ(7, pointer);
    EXPECT_EQ(OBSDK_CONTACT_DOWN, state);

    // A copy is a list of its own.
    COBSDKContactList copy;
    copy = list;
    list.Clear();
    EXPECT_EQ(0, list.GetCount());
    EXPECT_EQ(1, copy.GetCount());
}

TEST(OBSDKContactTest, BoardNumberIsTheLowByteOfThePointerId)
{
    COBSDK2 sdk;
    EXPECT_EQ(0, sdk.OBSDKGetBoardNumberFromPointerID(0));
    EXPECT_EQ(3, sdk.OBSDKGetBoardNumberFromPointerID(0x0503));
    EXPECT_EQ(255, sdk.OBSDKGetBoardNumberFromPointerID(-1));
}

TEST(OBSDKContactTest, WindowListsAndHandlesCompareByTheirIds)
{
    COBSDKWndList windows;
    windows.Add(COBSDKWnd(5));
    windows.Add(COBSDKWnd(6));
    COBSDKWnd got(1);
    EXPECT_FALSE(windows.GetAt(2, got));
    EXPECT_EQ(1u, got.GetWindow());
    ASSERT_TRUE(windows.GetAt(1, got));
    EXPECT_TRUE(got == COBSDKWnd(6));
    EXPECT_TRUE(got != COBSDKWnd(5));
    COBSDKWndList copy;
    copy = windows;
    windows.Clear();
    EXPECT_EQ(2, copy.GetCount());
    // Ids of X windows on the wire are 32 bits.
    EXPECT_EQ(0x12345678u, COBSDKWnd(0x7F12345678ul).GetWindow());
    EXPECT_TRUE(got.Empty().IsEmpty());
}

TEST(OBSDKContactTest, CopiedPointSetsShareNoArrayWithTheirSource)
{
    auto source = std::make_unique<CEdgeOrientPoints>();
    source->ownsArrays = true;
    CEdgeOrientPoints filler;
    float row0[] = {1, 2, 3};
    float row1[] = {4, 5, 6};
    float* rows[] = {row0, row1};
    filler.matrices[0] = {rows, 2, 3};
    filler.values[1] = 0.5f;
    source->CopyPoints(&filler);
    source->matrices[1].rowCount = 0;
    source->matrices[1].columnCount = 0;

    CEdgeOrientPoints copy;
    copy.CopyPoints(source.get());
    copy.CopyPoints(nullptr);
    source.reset();
    ASSERT_EQ(2, copy.matrices[0].rowCount);
    ASSERT_EQ(3, copy.matrices[0].columnCount);
    EXPECT_FLOAT_EQ(6, copy.matrices[0].rows[1][2]);
    EXPECT_EQ(nullptr, copy.matrices[1].rows);
    EXPECT_FLOAT_EQ(0.5f, copy.values[1]);
    EXPECT_TRUE(copy.ownsArrays);

    // Copying again frees what the set held first.
    copy.CopyPoints(&filler);
    EXPECT_NE(row0, copy.matrices[0].rows[0]);
    copy.Clear();
    EXPECT_EQ(nullptr, copy.matrices[0].rows);
    EXPECT_EQ(2, copy.matrices[0].rowCount);
}

TEST(OBSDKContactTest, DisplayRecordsKeepEightyPointsAndNamesOfThirtyOneCharacters)
{
    tagOBSDK_ORIENT_PTS points[90] = {};
    for (int point = 0; point < 90; ++point)
        points[point].values[0] = point + 1;
    int v[6] = {1, 2, 3, 4, 5, 6};
    int a = 9, b = 10;
    const OBSDK_DISPLAY_INFO_W record(v[0], v[1], v[2], v[3], v[4], v[5], L"abcdefghijklmnopqrstuvwxyz0123456789",
                                      a, b, points);
    int out[6];
    wchar_t name[OBSDK_DISPLAY_NAME_LENGTH];
    int outA = 0, outB = 0;
    tagOBSDK_ORIENT_PTS outPoints[OBSDK_MAX_ORIENT_POINTS];
    record.GetDisplayInfoParametersW(out[0], out[1], out[2], out[3], out[4], out[5], name, outA, outB, outPoints);
    EXPECT_EQ(9, outA);
    EXPECT_EQ(10, outB);
    EXPECT_EQ(6, out[5]);
    EXPECT_EQ(80, outPoints[79].values[0]);
    EXPECT_EQ(std::wstring(L"abcdefghijklmnopqrstuvwxyz01234"), name);

    // The points past the grid stay zero.
    int c = 1, d = 2;
    const OBSDK_DISPLAY_INFO_W small(v[0], v[1], v[2], v[3], v[4], v[5], nullptr, c, d, points);
    EXPECT_EQ(2, small.points[1].values[0]);
    EXPECT_EQ(0, small.points[2].values[0]);
    EXPECT_EQ(std::wstring(), small.displayName);

    const OBSDK_DISPLAY_INFO_W pair(7, 8);
    EXPECT_EQ(7, pair.values[0]);
    EXPECT_EQ(8, pair.values[5]);
    EXPECT_EQ(0, pair.dimensionA);
}

TEST(OBSDKContactTest, PointsThatAreNoPixelsComeIntoTheWindowAsPixelsAtTheLimits)
{
    COBSDKContactList list;
    list.Add(COBSDKContact(COBSDKWnd(), OBSDK_CONTACT_DOWN, 1, 2, std::nanf(""), 1e30f));
    list.Add(COBSDKContact(COBSDKWnd(), OBSDK_CONTACT_MOVE, 1, 2, -1e30f, 12.0f));
    list.ConvertXYFromScreenToWindow();
    const float expected[][2] = {{0.0f, 16777216.0f}, {-16777216.0f, 12.0f}};
    for (int i = 0; i < 2; ++i) {
        COBSDKContact contact;
        ASSERT_TRUE(list.GetAt(i, contact));
        COBSDKWnd wnd;
        OBSDK_CONTACT_STATE state;
        int pointer;
        float x, y;
        contact.GetEssentialContactData(wnd, state, pointer, x, y);
        EXPECT_EQ(expected[i][0], x) << i;
        EXPECT_EQ(expected[i][1], y) << i;
    }
}
