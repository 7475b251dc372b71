/*
 * Checks how an input frame takes in contacts, what it forgets on reset and how it holds
 * recognizers. The first contact with valid ids fixes the device of the frame, and contacts of
 * other devices are dropped from then on. Board contact lists pass through a conversion that ends
 * in the same kind of frame. Copies of a frame each hold their own references to the recognizers
 * due for cleanup.
 */
#include "GestureTestSupport.h"
#include "OBSDK2.h"
#include "OBSDKContactList.h"

#include <gtest/gtest.h>

using namespace gstest;

TEST(GestureInputStreamTest, AddContactKeepsOneDeviceAndOnlyRealContacts)
{
    struct Case
    {
        const char* name;
        std::vector<IGSContact::Data> records;
        int device;
        size_t count;
    };
    // Only states 1 to 3 (down, move, up) are stored, but states 0 and 4 still fix the device. In
    // the last case a hover on device 4 comes first, so the down on device 3 is dropped and the
    // frame ends up empty.
    const Case cases[] = {
        {"invalid pointer", {Contact(1, -1, 3, 0, 0)}, -1, 0},
        {"invalid device", {Contact(1, 2, -1, 0, 0)}, -1, 0},
        {"hover sets the device only", {Contact(0, 2, 3, 0, 0)}, 3, 0},
        {"state 4 sets the device only", {Contact(4, 2, 3, 0, 0)}, 3, 0},
        {"down move up", {Contact(1, 1, 3, 0, 0), Contact(2, 2, 3, 0, 0), Contact(3, 4, 3, 0, 0)}, 3, 3},
        {"second device dropped", {Contact(1, 1, 3, 0, 0), Contact(1, 1, 4, 0, 0)}, 3, 1},
        {"hover fixes the device", {Contact(0, 1, 4, 0, 0), Contact(1, 1, 3, 0, 0)}, 4, 0},
    };
    for (const Case& c : cases) {
        CGestureInputStream frame;
        for (const auto& r : c.records)
            frame.AddContact(r);
        EXPECT_EQ(c.device, frame.GetDeviceID()) << c.name;
        EXPECT_EQ(c.count, frame.GetContacts().size()) << c.name;
    }

    CGestureInputStream frame;
    frame.AddContact(Contact(2, 7, 3, 1.5f, 2.5f, 99));
    const CGSContact& contact = frame.GetContacts().at(0);
    EXPECT_EQ(IGSContact::ID(7, 3), contact.id());
    EXPECT_EQ(99, contact.m_time);
    EXPECT_FLOAT_EQ(2.5f, contact.point().y);
    // A new contact belongs to no recognizer and has no counterpart in an earlier state; -1 marks
    // both.
    EXPECT_EQ(-1, contact.m_lockingRecognizer);
    EXPECT_EQ(-1, contact.prev_index());
}

TEST(GestureInputStreamTest, ResetForgetsContactsButKeepsBoardGestureFields)
{
    CGestureInputStream frame;
    frame.AddContact(Contact(1, 1, 3, 0, 0));
    frame.SetGestureType(BGT_Rotate);
    frame.SetAngle(12.0f);
    frame.SetQueryMode(true);
    // The argument is the room to reserve for contacts, not a device: the device goes back to -1,
    // so the next contact can fix a new one.
    frame.Reset(8);
    EXPECT_EQ(-1, frame.GetDeviceID());
    EXPECT_TRUE(frame.GetContacts().empty());
    EXPECT_GE(frame.GetContacts().capacity(), 8u);
    EXPECT_EQ(BGT_Rotate, frame.GetGestureType());
    EXPECT_FLOAT_EQ(12.0f, frame.GetAngle());
    EXPECT_TRUE(frame.IsQueryMode());
}

TEST(GestureInputStreamTest, FramesHoldTheirCleanupRecognizersUntilTheyGo)
{
    TestObject object;
    auto* recognizer = static_cast<CGestureRecognizer*>(IGestureRecognizer::Get(&object));
    ASSERT_EQ(1, recognizer->GetRefCount());
    {
        CGestureInputStream frame;
        frame.AddToCleanup(recognizer);
        EXPECT_EQ(2, recognizer->GetRefCount());
        // A copy takes its own reference, as the assignment below does: 1 outside, then 2, 3 and
        // 4. Each frame gives back one when it goes, which leaves 1 after the block.
        CGestureInputStream copy(frame);
        EXPECT_EQ(3, recognizer->GetRefCount());
        CGestureInputStream assigned;
        assigned = frame;
        EXPECT_EQ(4, recognizer->GetRefCount());
    }
    EXPECT_EQ(1, recognizer->GetRefCount());
}

TEST(GestureInputStreamTest, BoardContactListsBecomeFramesOfTheirBoard)
{
    COBSDK2 sdk;
    COBSDKContactList list;
    // The low byte of the contact id is the board: 0x0102 and 0x0302 belong to board 2, 0x0105 to
    // board 5. The first contact fixes board 2 for the frame. The pointer id keeps the whole
    // value, so contacts of one board stay distinct.
    list.Add(COBSDKContact(COBSDKWnd(), OBSDK_CONTACT_DOWN, 100, 0x0102, 10.0f, 20.0f));
    list.Add(COBSDKContact(COBSDKWnd(), OBSDK_CONTACT_NONE, 101, 0x0202, 11.0f, 21.0f));
    list.Add(COBSDKContact(COBSDKWnd(), OBSDK_CONTACT_MOVE, 102, 0x0302, 12.0f, 22.0f));
    list.Add(COBSDKContact(COBSDKWnd(), OBSDK_CONTACT_MOVE, 103, 0x0105, 13.0f, 23.0f));

    CGestureInputStream frame;
    IGestureController::ConvertOBSDKContactListToInputStream(&sdk, list, frame);
    EXPECT_EQ(2, frame.GetDeviceID());
    ASSERT_EQ(2u, frame.GetContacts().size());  // the hover and the other board are dropped
    EXPECT_EQ(IGSContact::ID(0x0102, 2), frame.GetContacts()[0].id());
    EXPECT_EQ(1, frame.GetContacts()[0].m_state);
    EXPECT_EQ(100, frame.GetContacts()[0].m_time);
    EXPECT_EQ(IGSContact::ID(0x0302, 2), frame.GetContacts()[1].id());

    // No SDK object or an empty list leave the frame untouched.
    COBSDKContactList empty;
    IGestureController::ConvertOBSDKContactListToInputStream(&sdk, empty, frame);
    IGestureController::ConvertOBSDKContactListToInputStream(nullptr, list, frame);
    EXPECT_EQ(2u, frame.GetContacts().size());

    IGSContact::Data data = Contact(3, 5, 6, 0, 0);
    COBSDKContact contact(COBSDKWnd(), OBSDK_CONTACT_MOVE, 7, 9, 1.0f, 1.0f);
    IGSContact::GetDataFromOBSDKContact(nullptr, contact, data);
    // Without an SDK object nothing is written, so the pointer id is still 5 and not the 9 of the
    // contact.
    EXPECT_EQ(5, data.pointerId);
}
