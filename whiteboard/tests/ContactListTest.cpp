/*
 * Exercises a list of at most 64 touch contacts and the pool that lends each list the block
 * holding them. Small helpers build lists of pressed contacts and read them back as pointer ids,
 * so one comparison covers both content and order. Copies share a block but count for themselves,
 * and a block goes back to the pool only when its last list is gone. The pool is static and
 * outlives a test, so its tests compare BlockCount with a reading taken at their start.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "ContactList.h"
#include "ContactListPool.h"

using WhiteboardPage::BAD_CONTACT;
using WhiteboardPage::Contact;
using WhiteboardPage::ContactList;
using WhiteboardPage::ContactListPool;

namespace {

Contact Down(POINTER_ID pointer, float x = 0.0f)
{
    return Contact(x, 0.0f, pointer, 0, 0, WhiteboardPage::ContactDown);
}

std::vector<POINTER_ID> Pointers(const ContactList& list)
{
    std::vector<POINTER_ID> pointers;
    for (int i = 0; i < list.GetCount(); ++i)
        pointers.push_back(list.GetAt(i).pointerId);
    return pointers;
}

ContactList ListOf(std::initializer_list<POINTER_ID> pointers)
{
    ContactList list;
    for (POINTER_ID pointer : pointers)
        list.Add(Down(pointer));
    return list;
}

} // namespace

TEST(Contact, ANewContactHasNoPointerAndTheBadContactIsAHoverOutsideThePage)
{
    const Contact blank;
    EXPECT_EQ(blank.x, 0.0f);
    EXPECT_EQ(blank.pointerId, -1);
    EXPECT_EQ(blank.state, WhiteboardPage::ContactHover);
    EXPECT_EQ(blank.data, nullptr);

    EXPECT_EQ(BAD_CONTACT.x, -1.0f);
    EXPECT_EQ(BAD_CONTACT.y, -1.0f);
    EXPECT_EQ(BAD_CONTACT.pointerId, -1);
    EXPECT_EQ(BAD_CONTACT.state, WhiteboardPage::ContactHover);
    EXPECT_EQ(BAD_CONTACT.flags, 0u);
    EXPECT_EQ(BAD_CONTACT.options, 0u);
}

TEST(ContactList, AnIndexOutsideTheListReadsTheBadContactAndChangesNothing)
{
    ContactList list = ListOf({1, 2});
    for (int index : {-1, 2, 100}) {
        SCOPED_TRACE(index);
        const Contact read = list.GetAt(index);
        EXPECT_EQ(read.x, -1.0f);
        EXPECT_EQ(read.pointerId, -1);
        list.Delete(index);
        list.SetAt(index, Down(9));
        EXPECT_EQ(Pointers(list), (std::vector<POINTER_ID>{1, 2}));
    }
}

TEST(ContactList, DeletingMovesTheLastContactIntoTheHole)
{
    // Deleting index 0 of 1, 2, 3 puts 3 into slot 0 and leaves 3, 2; deleting the last index only
    // shortens the list. Order is not kept, so a loop that deletes while counting up would step
    // over the contact just moved.
    struct Case {
        int index;
        std::vector<POINTER_ID> left;
    } cases[] = {{0, {3, 2}}, {1, {1, 3}}, {2, {1, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        ContactList list = ListOf({1, 2, 3});
        list.Delete(c.index);
        EXPECT_EQ(Pointers(list), c.left);
    }
}

TEST(ContactList, SetAtOverwritesAndClearStartsAgainAtTheFront)
{
    ContactList list = ListOf({1, 2});
    list.SetAt(1, Down(7, 3.5f));
    EXPECT_EQ(list.GetAt(1).pointerId, 7);
    EXPECT_EQ(list.GetAt(1).x, 3.5f);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    list.Add(Down(8));
    EXPECT_EQ(Pointers(list), (std::vector<POINTER_ID>{8}));
}

TEST(ContactList, AContactBeyondTheSixtyFourthIsDropped)
{
    ContactList list;
    for (int i = 0; i < 64; ++i)
        list.Add(Down(i));
    // Made before the 65th Add, so that a write past the end of the full list could show up in a
    // live list's block.
    ContactList next = ListOf({500});
    list.Add(Down(64));
    EXPECT_EQ(list.GetCount(), 64);
    EXPECT_EQ(list.GetAt(63).pointerId, 63);
    // The next list's block is untouched by the refused contact.
    EXPECT_EQ(Pointers(next), (std::vector<POINTER_ID>{500}));
}

TEST(ContactList, ACopySharesTheContactsButKeepsItsOwnCount)
{
    ContactList source = ListOf({1, 2, 3});
    ContactList copy(source);
    // The delete writes contact 3 into the shared slot 0 but lowers only the copy's count, so the
    // source still counts three and its index 0 now reads 3 instead of 1.
    copy.Delete(0);
    EXPECT_EQ(copy.GetCount(), 2);
    EXPECT_EQ(source.GetCount(), 3);
    EXPECT_EQ(source.GetAt(0).pointerId, 3);
}

// A layer may make further lists while a list is still on its way down the
// chain: those lists must never take the block of a list that lives.
TEST(ContactListPool, ALiveListKeepsItsContactsWhateverListsAreMadeAfterIt)
{
    ContactList first = ListOf({1000, 1001});
    std::vector<std::unique_ptr<ContactList>> later;
    for (int i = 0; i < 40; ++i) {
        later.emplace_back(new ContactList());
        later.back()->Add(Down(i));
    }
    EXPECT_EQ(Pointers(first), (std::vector<POINTER_ID>{1000, 1001}));
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(Pointers(*later[i]), (std::vector<POINTER_ID>{i})) << i;
}

TEST(ContactListPool, ACopyKeepsTheBlockAfterTheListItCameFromIsGone)
{
    std::unique_ptr<ContactList> source(new ContactList(ListOf({42})));
    ContactList copy(*source);
    source.reset();
    std::vector<std::unique_ptr<ContactList>> later;
    const int blocks = ContactListPool::BlockCount();
    // One list more than the pool had blocks: each free block is handed out, including the
    // source's if its going had released it while the copy still used it.
    for (int i = 0; i <= blocks; ++i) {
        later.emplace_back(new ContactList());
        later.back()->Add(Down(i));
    }
    EXPECT_EQ(Pointers(copy), (std::vector<POINTER_ID>{42}));
}

TEST(ContactListPool, BlocksOfListsThatAreGoneAreHandedOutAgainWithoutGrowing)
{
    const int blocks = ContactListPool::BlockCount();
    ASSERT_GE(blocks, 16);
    for (int i = 0; i < 1000; ++i) {
        ContactList list;
        list.Add(Down(i));
        ContactList copy = list;
        // The assignment must let go of the block shared with list and take over the temporary's.
        // Losing one block a round would force growth well within 1000 rounds.
        copy = ListOf({i + 1});
    }
    EXPECT_EQ(ContactListPool::BlockCount(), blocks);
}

TEST(ContactListPool, GrowsBySixteenBlocksOnlyWhenEveryBlockIsInUse)
{
    const int blocks = ContactListPool::BlockCount();
    std::vector<std::unique_ptr<ContactList>> live;
    // Fills the pool exactly, which holds only while no list outside this test is alive.
    for (int i = 0; i < blocks; ++i)
        live.emplace_back(new ContactList());
    EXPECT_EQ(ContactListPool::BlockCount(), blocks);
    live.emplace_back(new ContactList());
    EXPECT_EQ(ContactListPool::BlockCount(), blocks + 16);
}
