/*
 * Exercises the array, map, list and simple array containers on growth steps, element order, index
 * checks and object lifetimes. Plain integer elements serve where exact capacities, bin counts or
 * walk orders matter. Where lifetimes matter, the tests store a counting element type and run
 * under a fixture that zeroes the shared counter first and expects zero again at the end. Random
 * map operations are also replayed on a std::map, which acts as the reference.
 */
#include "AtlContainers.h"
#include "AtlString.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <random>
#include <vector>

namespace {

// Counts live objects and poisons itself when destroyed, so that lost,
// doubled or stale elements show up in the checks.
struct Tracked {
    // One counter serves all instances, so temporaries and locals of a test count too, not just
    // container elements.
    static int live;
    int value;
    Tracked() : value(0) { ++live; }
    Tracked(int v) : value(v) { ++live; }
    // Declaring the copy constructor suppresses the implicit move constructor, so moving a Tracked
    // is a counted copy as well.
    Tracked(const Tracked& o) : value(o.value) { ++live; }
    Tracked& operator=(const Tracked& o)
    {
        value = o.value;
        return *this;
    }
    ~Tracked()
    {
        value = -999;
        --live;
    }
    bool operator==(const Tracked& o) const { return value == o.value; }
};
int Tracked::live = 0;

// TearDown runs after the test body has returned, so containers local to the body are already
// destroyed when the counter is compared with zero.
class TrackedTest : public ::testing::Test {
protected:
    void SetUp() override { Tracked::live = 0; }
    void TearDown() override { EXPECT_EQ(Tracked::live, 0); }
};

template <typename A>
std::vector<int> Values(const A& a)
{
    std::vector<int> out;
    for (size_t i = 0; i < a.GetCount(); ++i)
        out.push_back(a[i].value);
    return out;
}

// One mebibyte per element makes a large count an impossible allocation: UINT32_MAX of them come
// to about 4 PiB.
struct Big {
    char bytes[1 << 20];
};

} // namespace

TEST(AtlArrayGrowth, AutomaticStepIsAnEighthHeldBetween4And1024)
{
    CAtlArray<int> a;
    std::vector<size_t> capacities;
    for (int i = 0; i < 60; ++i) {
        a.Add(i);
        if (capacities.empty() || capacities.back() != a.GetCapacity())
            capacities.push_back(a.GetCapacity());
    }
    // The first block holds 1, then the step is 4 until an eighth of the size exceeds it: 37/8 = 4
    // gives 41, 41/8 = 5 gives 46, 51/8 = 6 gives 57 and 57/8 = 7 gives 64.
    std::vector<size_t> expected = {1, 5, 9, 13, 17, 21, 25, 29, 33, 37, 41, 46, 51, 57, 64};
    EXPECT_EQ(capacities, expected);

    // An eighth of 9000 is 1125, so this size reaches the upper limit and grows by 1024 instead.
    CAtlArray<int> large;
    ASSERT_TRUE(large.SetCount(9000));
    EXPECT_EQ(large.GetCapacity(), 9000u);
    large.Add(1);
    EXPECT_EQ(large.GetCapacity(), 9000u + 1024u);
    EXPECT_EQ(large.GetCount(), 9001u);
}

TEST(AtlArrayGrowth, ExplicitGrowByIsUsedForFirstBlockAndSteps)
{
    CAtlArray<int> a;
    ASSERT_TRUE(a.SetCount(0, 10));
    a.Add(1);
    EXPECT_EQ(a.GetCapacity(), 10u);
    for (int i = 0; i < 10; ++i)
        a.Add(i);
    EXPECT_EQ(a.GetCapacity(), 20u);
    // SetCount(n) grows to n when the step is smaller.
    ASSERT_TRUE(a.SetCount(100));
    EXPECT_EQ(a.GetCapacity(), 100u);
    // RemoveAll gives the block back but keeps the step, so a later Add would again work with 10.
    a.RemoveAll();
    EXPECT_EQ(a.GetCapacity(), 0u);
    EXPECT_EQ(a.GetData(), nullptr);
    EXPECT_EQ(a.GetGrowBy(), 10);
}

TEST(AtlArrayGrowth, AllocationFailureLeavesArrayUnchanged)
{
    CAtlArray<Big> a;
    ASSERT_TRUE(a.SetCount(2));
    EXPECT_FALSE(a.SetCount(UINT32_MAX));
    // UINT32_MAX + 1 is computed in size_t; in 32 bits it would wrap to 0 and ask for an empty
    // array.
    EXPECT_FALSE(a.SetCount(size_t(UINT32_MAX) + 1));
    EXPECT_EQ(a.GetCount(), 2u);

    CAtlArray<Big> b;
    // Setting the step stores no element, so it succeeds. The first Add then has to allocate
    // INT_MAX elements at once, about 2 PiB, and fails.
    ASSERT_TRUE(b.SetCount(0, INT_MAX));
    Big big{};
    // 0 is also the index a successful first Add returns, so only the count that follows tells
    // failure from success.
    EXPECT_EQ(b.Add(big), 0u);
    EXPECT_EQ(b.GetCount(), 0u);
    b.InsertAt(0, big, 3);
    EXPECT_EQ(b.GetCount(), 0u);
}

TEST(AtlArrayAccess, IndexAtOrPastCountThrows)
{
    CAtlArray<int> a;
    EXPECT_THROW(a[0], std::exception);
    a.Add(7);
    EXPECT_EQ(a[0], 7);
    EXPECT_EQ(a.GetAt(0), 7);
    EXPECT_THROW(a[1], std::exception);
    EXPECT_THROW(a.GetAt(1), std::exception);
    // The const reference selects the const overloads, which must check the index as well.
    const CAtlArray<int>& c = a;
    EXPECT_THROW(c[1], std::exception);
    EXPECT_THROW(c.GetAt(5), std::exception);
    // SetAt replaces an existing element only; unlike SetAtGrow it does not extend the array.
    EXPECT_THROW(a.SetAt(1, 3), std::exception);
}

TEST_F(TrackedTest, ArrayInsertRemoveKeepElementsAndLifetimes)
{
    {
        CAtlArray<Tracked> a;
        for (int i = 0; i < 4; ++i)
            a.Add(Tracked(i));

        a.RemoveAt(3, 2); // past the end: no change
        EXPECT_EQ(Values(a), (std::vector<int>{0, 1, 2, 3}));

        a.InsertAt(1, Tracked(9), 2);
        EXPECT_EQ(Values(a), (std::vector<int>{0, 9, 9, 1, 2, 3}));

        a.RemoveAt(1, 2);
        EXPECT_EQ(Values(a), (std::vector<int>{0, 1, 2, 3}));

        a.InsertAt(6, Tracked(5)); // beyond the end: the gap is default-made
        EXPECT_EQ(Values(a), (std::vector<int>{0, 1, 2, 3, 0, 0, 5}));

        a.RemoveAt(0);
        // The index counts after the previous removal: the array is now {1, 2, 3, 0, 0, 5}, so 5
        // is its last element.
        a.RemoveAt(5);
        EXPECT_EQ(Values(a), (std::vector<int>{1, 2, 3, 0, 0}));
        EXPECT_EQ(Tracked::live, 5);

        ASSERT_TRUE(a.SetCount(2));
        EXPECT_EQ(Tracked::live, 2);
        ASSERT_TRUE(a.SetCount(40));
        EXPECT_EQ(Tracked::live, 40);
    }
}

TEST_F(TrackedTest, ArrayAddOfOwnElementSurvivesGrowth)
{
    CAtlArray<Tracked> a;
    a.Add(Tracked(42));
    // The argument refers into the block that growth replaces. If the old block were destroyed
    // before the new element was built, -999 would be copied instead of 42.
    for (int round = 0; round < 20; ++round)
        a.Add(a[0]); // grows several times while reading its own element
    a.InsertAt(0, a[a.GetCount() - 1], 3);
    a.SetAtGrow(30, a[1]);
    for (size_t i = 0; i < a.GetCount(); ++i) {
        // 21 elements plus 3 inserted fill indexes 0 to 23. SetAtGrow(30) default-makes 24 to 29,
        // which hold 0 and are left out of the check.
        if (i < 24 || i == 30) {
            EXPECT_EQ(a[i].value, 42) << i;
        }
    }
}

TEST_F(TrackedTest, ArrayCopyAndAppendIncludingSelf)
{
    CAtlArray<Tracked> a;
    a.Add(Tracked(1));
    a.Add(Tracked(2));
    CAtlArray<Tracked> b;
    b.Add(Tracked(7));
    b.Copy(a);
    EXPECT_EQ(Values(b), (std::vector<int>{1, 2}));
    // Append returns the index of the first element added, which is the count before the call: 2
    // here, 4 in the next append.
    EXPECT_EQ(b.Append(a), 2u);
    EXPECT_EQ(Values(b), (std::vector<int>{1, 2, 1, 2}));
    EXPECT_EQ(b.Append(b), 4u);
    EXPECT_EQ(Values(b), (std::vector<int>{1, 2, 1, 2, 1, 2, 1, 2}));
    // Copying onto itself must not clear the destination first, since that is also the source.
    b.Copy(b);
    EXPECT_EQ(b.GetCount(), 8u);
    CAtlArray<Tracked> moved(std::move(b));
    EXPECT_EQ(moved.GetCount(), 8u);
    EXPECT_TRUE(b.IsEmpty());
}

TEST(AtlMapRehash, GrowsPastHighMarkAndShrinksBelowLowMark)
{
    CAtlMap<int, int> m;
    EXPECT_EQ(m.GetHashTableSize(), 17u);
    for (int i = 0; i < 38; ++i)
        m.SetAt(i, i);
    EXPECT_EQ(m.GetHashTableSize(), 17u);
    // 38 entries still fit 17 bins, and the 39th passes the high mark. The new size aims at 0.75
    // entries per bin: 39 / 0.75 = 52, and the next prime in the table is 53.
    m.SetAt(38, 38);
    EXPECT_EQ(m.GetHashTableSize(), 53u);
    EXPECT_EQ(m.PickSize(39), 53u);

    // 83 bins: the low mark is 20; count 19 rehashes to PickSize(19) = 29.
    CAtlMap<int, int> s;
    ASSERT_TRUE(s.InitHashTable(83));
    for (int i = 0; i < 30; ++i)
        s.SetAt(i, i);
    EXPECT_EQ(s.GetHashTableSize(), 83u);
    for (int i = 29; i >= 20; --i)
        EXPECT_TRUE(s.RemoveKey(i));
    EXPECT_EQ(s.GetCount(), 20u);
    EXPECT_EQ(s.GetHashTableSize(), 83u);
    EXPECT_TRUE(s.RemoveKey(19));
    EXPECT_EQ(s.GetHashTableSize(), 29u);
    // A rehash moves entries to other bins, so each remaining key is looked up to show that none
    // was lost.
    for (int i = 0; i < 19; ++i) {
        int v = -1;
        EXPECT_TRUE(s.Lookup(i, v));
        EXPECT_EQ(v, i);
    }

    // 67 bins and fewer never shrink.
    CAtlMap<int, int> n;
    ASSERT_TRUE(n.InitHashTable(67));
    for (int i = 0; i < 100; ++i)
        n.SetAt(i, i);
    for (int i = 0; i < 100; ++i)
        n.RemoveKey(i);
    EXPECT_EQ(n.GetHashTableSize(), 67u);
}

TEST(AtlMapRehash, PickSizeWalksPrimesThenUsesTargetItself)
{
    CAtlMap<int, int> m;
    EXPECT_EQ(m.PickSize(0), 17u);
    EXPECT_EQ(m.PickSize(19), 29u);
    EXPECT_EQ(m.PickSize(120), 163u);
    // 9987067 / 0.75 truncates to 13316089, which is returned as it stands; the 16000000 below is
    // not a prime and is the target itself.
    EXPECT_EQ(m.PickSize(9987067), 13316089u);
    EXPECT_EQ(m.PickSize(12000000), 16000000u);
}

TEST(AtlMapRehash, LockedMapKeepsBinsAndRemoveAllKeepsBinCount)
{
    CAtlMap<int, int> m;
    m.DisableAutoRehash();
    for (int i = 0; i < 100; ++i)
        m.SetAt(i, i);
    EXPECT_EQ(m.GetHashTableSize(), 17u);
    // Enabling does not rehash by itself. The next insertion does, going straight to the size for
    // 101 entries.
    m.EnableAutoRehash();
    m.SetAt(100, 100);
    EXPECT_EQ(m.GetHashTableSize(), m.PickSize(101));
    UINT bins = m.GetHashTableSize();
    m.RemoveAll();
    EXPECT_EQ(m.GetCount(), 0u);
    EXPECT_EQ(m.GetStartPosition(), nullptr);
    EXPECT_EQ(m.GetHashTableSize(), bins);
    m[5] = 50;
    EXPECT_EQ(m.GetCount(), 1u);
    EXPECT_EQ(m.GetHashTableSize(), bins);
    EXPECT_FALSE(m.InitHashTable(31)); // not while it holds entries
    EXPECT_EQ(m[5], 50);
}

TEST(AtlMapIteration, VisitsBinsInOrderNewestFirst)
{
    CAtlMap<int, int> m; // 17 bins: 0, 17, 34 share bin 0; 1, 18 bin 1
    for (int k : {1, 0, 17, 34, 18})
        m.SetAt(k, k * 10);
    std::vector<int> keys;
    // GetNextKey returns the current key and moves pos on, so the loop header has no step of its
    // own.
    for (POSITION pos = m.GetStartPosition(); pos != nullptr;)
        keys.push_back(m.GetNextKey(pos));
    EXPECT_EQ(keys, (std::vector<int>{34, 17, 0, 18, 1}));

    POSITION pos = m.GetStartPosition();
    int key = 0;
    int value = 0;
    // Afterwards pos stands on the following entry, 17, which is what GetKeyAt reads. GetNextValue
    // returns a reference, so the assignment changes the stored value.
    m.GetNextAssoc(pos, key, value);
    EXPECT_EQ(key, 34);
    EXPECT_EQ(value, 340);
    EXPECT_EQ(m.GetKeyAt(pos), 17);
    m.GetNextValue(pos) = 171;
    EXPECT_EQ(m.Lookup(17)->m_value, 171);

    m.RemoveAtPos(m.GetStartPosition()); // removes 34
    EXPECT_EQ(m.Lookup(34), nullptr);
    EXPECT_EQ(m.GetCount(), 4u);
}

TEST(AtlMapEntries, LookupSetAtIndexAndRemove)
{
    CAtlMap<int, int> m;
    int v = 7;
    // A failed Lookup leaves the output variable alone, so v keeps its 7.
    EXPECT_FALSE(m.Lookup(1, v));
    EXPECT_EQ(v, 7);
    EXPECT_EQ(m.Lookup(1), nullptr);
    EXPECT_FALSE(m.RemoveKey(1));
    EXPECT_EQ(m[3], 0); // added with a default value
    EXPECT_EQ(m.GetCount(), 1u);
    POSITION p1 = m.SetAt(3, 30);
    POSITION p2 = m.SetAt(3, 31);
    // Setting an existing key overwrites the value in its entry, so positions held by a caller
    // stay usable.
    EXPECT_EQ(p1, p2);
    EXPECT_EQ(m.GetCount(), 1u);
    EXPECT_TRUE(m.Lookup(3, v));
    EXPECT_EQ(v, 31);
    EXPECT_TRUE(m.RemoveKey(3));
    EXPECT_TRUE(m.IsEmpty());
}

TEST(AtlMapEntries, RandomWorkMatchesReferenceMap)
{
    // The fixed seed gives the same sequence in every run, so a failure can be repeated.
    std::mt19937 rng(12345);
    CAtlMap<unsigned, int> m;
    std::map<unsigned, int> ref;
    for (int step = 0; step < 20000; ++step) {
        unsigned key = rng() % 3000;
        switch (rng() % 3) {
        case 0:
        case 1:
            m.SetAt(key, step);
            ref[key] = step;
            break;
        default:
            // Both removals happen inside the check, which keeps the two maps in step and also
            // compares whether the key was present.
            EXPECT_EQ(m.RemoveKey(key), ref.erase(key) == 1);
        }
    }
    ASSERT_EQ(m.GetCount(), ref.size());
    std::map<unsigned, int> seen;
    for (POSITION pos = m.GetStartPosition(); pos != nullptr;) {
        const auto* pair = m.GetNext(pos);
        // emplace reports false for a key already seen, so an entry visited twice fails here.
        EXPECT_TRUE(seen.emplace(pair->m_key, pair->m_value).second);
    }
    EXPECT_EQ(seen, ref);
    // Shrink on the way down.
    for (auto& kv : ref)
        EXPECT_TRUE(m.RemoveKey(kv.first));
    EXPECT_TRUE(m.IsEmpty());
    EXPECT_LE(m.GetHashTableSize(), 67u);
}

TEST_F(TrackedTest, MapValuesAreDestroyedExactlyOnce)
{
    {
        CAtlMap<int, Tracked> m;
        for (int i = 0; i < 50; ++i)
            m.SetAt(i, Tracked(i));
        EXPECT_EQ(Tracked::live, 50);
        for (int i = 0; i < 50; i += 2)
            m.RemoveKey(i);
        EXPECT_EQ(Tracked::live, 25);
        // This local is the one live object left after RemoveAll.
        Tracked t;
        EXPECT_TRUE(m.Lookup(49, t));
        EXPECT_EQ(t.value, 49);
        m.RemoveAll();
        EXPECT_EQ(Tracked::live, 1);
        // The map leaves scope with one entry, so its destructor has to destroy that value for the
        // fixture's check to pass.
        m.SetAt(1, Tracked(1));
    }
}

TEST(AtlMapHash, IntegerAndPointerKeysHashToTheirValue)
{
    EXPECT_EQ(CElementTraits<int>::Hash(123), 123u);
    EXPECT_EQ(CElementTraits<int>::Hash(-1), 0xFFFFFFFFu);
    // Only the low 32 bits of a 64-bit key enter the hash, so 0x100000005 collides with 5.
    EXPECT_EQ(CElementTraits<unsigned long>::Hash(0x100000005ul), 5u);
    // The address is made up; it is hashed and must not be dereferenced.
    int* p = reinterpret_cast<int*>(uintptr_t(0x1234));
    EXPECT_EQ(CElementTraits<int*>::Hash(p), 0x1234u);
}

TEST_F(TrackedTest, ListAddInsertRemoveAndWalk)
{
    {
        CAtlList<Tracked> l;
        // b stays valid while other nodes come and go, and is used until RemoveAt(b) below.
        POSITION b = l.AddTail(Tracked(2));
        l.AddTail(Tracked(3));
        l.AddHead(Tracked(1));
        l.InsertBefore(nullptr, Tracked(0)); // null: at the head
        l.InsertAfter(b, Tracked(25));
        l.InsertBefore(b, Tracked(15));
        l.InsertAfter(nullptr, Tracked(4)); // null: at the tail

        std::vector<int> forward;
        for (POSITION pos = l.GetHeadPosition(); pos != nullptr;)
            forward.push_back(l.GetNext(pos).value);
        EXPECT_EQ(forward, (std::vector<int>{0, 1, 15, 2, 25, 3, 4}));
        std::vector<int> backward;
        for (POSITION pos = l.GetTailPosition(); pos != nullptr;)
            backward.push_back(l.GetPrev(pos).value);
        EXPECT_EQ(backward, (std::vector<int>{4, 3, 25, 2, 15, 1, 0}));

        EXPECT_EQ(l.GetAt(l.FindIndex(3)).value, 2);
        EXPECT_EQ(l.FindIndex(7), nullptr);
        EXPECT_EQ(l.Find(Tracked(25)), l.FindIndex(4));
        EXPECT_EQ(l.Find(Tracked(99)), nullptr);

        l.RemoveAt(b);
        EXPECT_EQ(l.RemoveHead().value, 0);
        EXPECT_EQ(l.RemoveTail().value, 4);
        EXPECT_EQ(l.GetCount(), 4u);
        EXPECT_EQ(Tracked::live, 4);

        // Appending a list to itself must stop at the original tail. Following the links to the
        // end would never finish, as each step adds a node.
        l.AddTailList(&l);
        EXPECT_EQ(l.GetCount(), 8u);
        EXPECT_EQ(l.GetTail().value, 3);

        while (!l.IsEmpty())
            l.RemoveHeadNoReturn();
        EXPECT_EQ(Tracked::live, 0);
        EXPECT_EQ(l.GetHeadPosition(), nullptr);
        EXPECT_THROW(l.RemoveHead(), std::exception);
        EXPECT_THROW(l.GetTail(), std::exception);

        for (int i = 0; i < 25; ++i) // reuse after the blocks were freed
            l.AddTail(Tracked(i));
        EXPECT_EQ(l.GetHead().value, 0);
    }
}

TEST_F(TrackedTest, SimpleArrayDoublesAndRemovesFirstEqual)
{
    {
        CSimpleArray<Tracked> a;
        std::vector<int> capacities;
        for (int i = 0; i < 9; ++i) {
            EXPECT_TRUE(a.Add(Tracked(i % 3)));
            capacities.push_back(a.GetCapacity());
        }
        EXPECT_EQ(capacities, (std::vector<int>{1, 2, 4, 4, 8, 8, 8, 8, 16}));
        // The values are 0,1,2,0,1,2,0,1,2. Dropping the first 1 shifts the rest left, so index 1
        // holds 2 and the next 1 stands at index 3.
        EXPECT_TRUE(a.Remove(Tracked(1)));
        EXPECT_EQ(a.GetSize(), 8);
        EXPECT_EQ(a[1].value, 2);
        EXPECT_EQ(a.Find(Tracked(1)), 3);
        EXPECT_FALSE(a.Remove(Tracked(7)));
        EXPECT_THROW(a[8], std::exception);
        EXPECT_THROW(a[-1], std::exception);

        CSimpleArray<Tracked> copy(a);
        EXPECT_EQ(copy.GetSize(), 8);
        a.RemoveAll();
        EXPECT_EQ(a.GetSize(), 0);
        EXPECT_EQ(a.GetCapacity(), 0);
        EXPECT_EQ(a.GetData(), nullptr);
        // The 8 left belong to copy, which owns its elements independently of a.
        EXPECT_EQ(Tracked::live, 8);
    }
}

TEST(AtlMapHash, StringKeysHashTimes33AndCompareCaseSensitively)
{
    EXPECT_EQ(CElementTraits<CAtlString>::Hash(CAtlString(L"")), 0u);
    EXPECT_EQ(CElementTraits<CAtlString>::Hash(CAtlString(L"ab")), 97u * 33u + 98u);
    // Wraps in 32 bits and takes the full code point.
    CAtlString long_text(L"\U0001F600abcdefghijklmnop");
    ULONG h = 0;
    for (int i = 0; i < long_text.GetLength(); ++i)
        h = h * 33u + ULONG(long_text[i]);
    EXPECT_EQ(CElementTraits<CAtlString>::Hash(long_text), h);

    CAtlMap<CAtlString, int> m;
    m.SetAt(CAtlString(L"Key"), 1);
    m.SetAt(CAtlString(L"key"), 2);
    EXPECT_EQ(m.GetCount(), 2u);
    int v = 0;
    EXPECT_TRUE(m.Lookup(CAtlString(L"Key"), v));
    EXPECT_EQ(v, 1);
    EXPECT_FALSE(m.Lookup(CAtlString(L"KEY"), v));

    // "a".."z" land in bins (97..122) mod 17; the walk starts at bin 0.
    CAtlMap<CAtlString, int> letters;
    for (wchar_t c = L'a'; c <= L'z'; ++c)
        letters.SetAt(CAtlString(c, 1), int(c));
    // 26 letters stay below the growth mark of 17 bins, so the bin numbers above hold during the
    // walk.
    POSITION pos = letters.GetStartPosition();
    EXPECT_EQ(letters.GetNextValue(pos), int(L'w')); // 119: newest of bin 0
    EXPECT_EQ(letters.GetNextValue(pos), int(L'f')); // 102: older of bin 0
}

TEST(AtlArrayStrings, StringsSurviveGrowthInsertAndRemove)
{
    CAtlArray<CAtlString> a;
    for (int i = 0; i < 100; ++i) {
        CAtlString s;
        s.Format(L"item %d", i);
        a.Add(s);
    }
    a.InsertAt(50, CAtlString(L"middle"), 3);
    a.RemoveAt(0, 10);
    // 100 + 3 - 10 = 93. The inserted run moves from 50 to 40, and item 50 moves from 53 to 43.
    ASSERT_EQ(a.GetCount(), 93u);
    EXPECT_EQ(a[0], CAtlString(L"item 10"));
    EXPECT_EQ(a[40], CAtlString(L"middle"));
    EXPECT_EQ(a[43], CAtlString(L"item 50"));
    EXPECT_EQ(a[92], CAtlString(L"item 99"));
    CAtlArray<CAtlString> copy;
    copy.Copy(a);
    a[0] = L"changed";
    EXPECT_EQ(copy[0], CAtlString(L"item 10")); // copies do not share changes
}
