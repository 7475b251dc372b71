#include "OBSDK2.h"
#include "OBSDKContactList.h"

#include <gtest/gtest.h>

TEST(OBSDKContactTest, DataComesOutInOrderAndDefaultIsEmpty)
{
    const float extra[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    COBSDKContact contact(COBSDKWnd(42), OBSDK_CONTACT_MOVE, 1234, 0x0203, 10.5f, -3.0f, extra);

    COBSDKWnd wnd;
    OBSDK_CONTACT_STATE state = OBSDK_CONTACT_NONE;
    unsigned long time = 0;
    int pointer = 0;
    float x = 0, y = 0, e[8] = {};
    contact.GetContactData(wnd, state, time, pointer, x, y, e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7]);
    EXPECT_EQ(42u, wnd.GetHandle());
    EXPECT_EQ(OBSDK_CONTACT_MOVE, state);
    EXPECT_EQ(1234u, time);
    EXPECT_EQ(0x0203, pointer);
    EXPECT_FLOAT_EQ(10.5f, x);
    EXPECT_FLOAT_EQ(-3.0f, y);
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(extra[i], e[i]);

    COBSDKContact empty;
    empty.GetContactData(wnd, state, time, pointer, x, y, e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7]);
    EXPECT_TRUE(wnd.IsEmpty());
    EXPECT_EQ(OBSDK_CONTACT_NONE, state);
    EXPECT_EQ(0u, time);
    EXPECT_EQ(0, pointer);
    EXPECT_FLOAT_EQ(0.0f, e[7]);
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
}

TEST(OBSDKContactTest, BoardNumberIsTheLowByteOfThePointerId)
{
    COBSDK2 sdk;
    EXPECT_EQ(0, sdk.OBSDKGetBoardNumberFromPointerID(0));
    EXPECT_EQ(3, sdk.OBSDKGetBoardNumberFromPointerID(0x0503));
    EXPECT_EQ(255, sdk.OBSDKGetBoardNumberFromPointerID(-1));
}
