/*
 * Checks the COM pointer holders by watching the reference count of small test objects. Apple
 * implements two interfaces, keeps its count public and sets a flag when it is destroyed, so the
 * tests can follow each step of taking, passing on and giving up a reference. The free assign
 * functions come first, then CComPtr and CComQIPtr, then holders inside an array and move
 * assignment. A new Apple starts with one reference that belongs to the test, so the expected
 * counts are one higher than the references held elsewhere.
 */
#include "AtlContainers.h"
#include "ComPtr.h"

#include <gtest/gtest.h>

namespace {

const IID IID_IFruit = {0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};
const IID IID_IColour = {0x44444444, 0x5555, 0x6666, {8, 7, 6, 5, 4, 3, 2, 1}};
const IID IID_IMissing = {0x77777777, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};

class IFruit : public IUnknown {
public:
    virtual int Seeds() = 0;
};
class IColour : public IUnknown {
public:
    virtual int Hue() = 0;
};

// An object with two interfaces; its count and whether it was destroyed are
// visible to the test after the fact.
class Apple : public IFruit, public IColour {
public:
    explicit Apple(bool* destroyed = nullptr) : m_destroyed(destroyed) {}
    ~Apple() override
    {
        if (m_destroyed)
            *m_destroyed = true;
    }

    // Both bases bring their own IUnknown, so a request for it is answered through IFruit
    // whichever pointer is asked. The comparison of identities relies on this one fixed answer.
    HRESULT QueryInterface(const _GUID& iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_IFruit)
            *out = static_cast<IFruit*>(this);
        else if (iid == IID_IColour)
            *out = static_cast<IColour*>(this);
        else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        // The pointer handed out carries its own reference, which the caller must release.
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++count; }
    ULONG Release() override
    {
        // The count is copied first, because the member no longer exists after the delete.
        ULONG left = --count;
        if (left == 0)
            delete this;
        return left;
    }
    int Seeds() override { return 5; }
    int Hue() override { return 120; }

    // The creator holds the first reference, so an object that is never released is never
    // destroyed.
    ULONG count = 1;

private:
    bool* m_destroyed;
};

} // namespace

TEST(Guid, UnknownIdentifierAndComparisons)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&IID_IUnknown);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(bytes[15], 0x46);

    GUID copy = IID_IFruit;
    EXPECT_TRUE(IsEqualGUID(copy, IID_IFruit));
    EXPECT_TRUE(InlineIsEqualGUID(copy, IID_IFruit));
    EXPECT_TRUE(copy == IID_IFruit);
    // Changes only the lowest bit of the last byte, 8 to 9, so a comparison that stops early would
    // still find the two equal.
    copy.Data4[7] ^= 1;
    EXPECT_FALSE(IsEqualGUID(copy, IID_IFruit));
    EXPECT_FALSE(InlineIsEqualGUID(copy, IID_IFruit));
    EXPECT_TRUE(copy != IID_IFruit);
}

TEST(AtlComPtrAssign, AssigningTheHeldObjectKeepsItAlive)
{
    bool destroyed = false;
    Apple* apple = new Apple(&destroyed);
    IUnknown* slot = static_cast<IFruit*>(apple); // holds the first reference
    // The slot holds the only reference. Releasing the old pointer before adding to the new one
    // would take the count to 0 and destroy the object being assigned.
    EXPECT_EQ(AtlComPtrAssign(&slot, slot), slot);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(apple->count, 1u);

    Apple* other = new Apple;
    AtlComPtrAssign(&slot, static_cast<IFruit*>(other));
    EXPECT_TRUE(destroyed);
    // One reference from its creation and one from the slot.
    EXPECT_EQ(other->count, 2u);
    AtlComPtrAssign(&slot, nullptr);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(other->count, 1u);
    other->Release();
}

TEST(AtlComQIPtrAssign, QueriesNewAndReleasesOld)
{
    Apple* a = new Apple;
    Apple* b = new Apple;
    IUnknown* slot = nullptr;
    EXPECT_EQ(AtlComQIPtrAssign(&slot, static_cast<IFruit*>(a), IID_IColour),
              static_cast<IColour*>(a));
    EXPECT_EQ(a->count, 2u);
    // A failed query still lets go of the old object: the slot becomes null and the count of a
    // falls from 2 to 1.
    EXPECT_EQ(AtlComQIPtrAssign(&slot, static_cast<IFruit*>(b), IID_IMissing), nullptr);
    EXPECT_EQ(a->count, 1u);
    EXPECT_EQ(b->count, 1u);
    a->Release();
    b->Release();
}

TEST(CComPtrHolder, CountsReferencesThroughItsOperations)
{
    bool destroyed = false;
    Apple* apple = new Apple(&destroyed);
    {
        CComPtr<IFruit> p(apple);
        EXPECT_EQ(apple->count, 2u);
        CComPtr<IFruit> q(p);
        EXPECT_EQ(apple->count, 3u);
        EXPECT_EQ(p->Seeds(), 5);
        EXPECT_EQ((*p).Seeds(), 5);
        EXPECT_TRUE(p == static_cast<IFruit*>(apple));
        EXPECT_FALSE(!p);

        q = q; // self-assignment keeps the reference
        EXPECT_EQ(apple->count, 3u);
        q = nullptr;
        EXPECT_EQ(apple->count, 2u);
        EXPECT_TRUE(!q);

        IFruit* out = nullptr;
        // The copy comes with its own reference, which raises the count to 3.
        EXPECT_EQ(p.CopyTo(&out), S_OK);
        EXPECT_EQ(out, static_cast<IFruit*>(apple));
        EXPECT_EQ(apple->count, 3u);
        EXPECT_EQ(p.CopyTo(nullptr), E_POINTER);

        q.Attach(out); // takes the CopyTo reference over
        EXPECT_EQ(apple->count, 3u);
        // Detach hands the reference to the raw pointer without changing the count, so the Release
        // below is the one that gives it back.
        IFruit* raw = q.Detach();
        EXPECT_EQ(apple->count, 3u);
        EXPECT_TRUE(!q);
        raw->Release();

        // The holder must also become null, or its destructor would release a second time and take
        // the test's own reference.
        p.Release();
        EXPECT_EQ(p.p, nullptr);
        EXPECT_EQ(apple->count, 1u);
    }
    EXPECT_FALSE(destroyed);
    apple->Release();
    EXPECT_TRUE(destroyed);
}

TEST(CComPtrHolder, FilledThroughAddressAndComparedByPointerValue)
{
    Apple* a = new Apple;
    CComPtr<IUnknown> unk;
    // The address of an empty holder is that of its raw pointer, so the query stores its result
    // and its reference there directly.
    ASSERT_EQ(a->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unk)), S_OK);
    EXPECT_EQ(a->count, 2u);
    // The holder's reference alone keeps the object alive from here on.
    a->Release();

    Apple* b = new Apple;
    CComPtr<IFruit> pa(static_cast<IFruit*>(a));
    CComPtr<IFruit> pb(static_cast<IFruit*>(b));
    b->Release();
    // Which object lies lower in memory is not known beforehand, so the addresses are compared as
    // integers first and the expectation is built on that.
    IFruit* lower = reinterpret_cast<uintptr_t>(pa.p) < reinterpret_cast<uintptr_t>(pb.p) ? pa.p : pb.p;
    IFruit* higher = lower == pa.p ? pb.p : pa.p;
    CComPtr<IFruit>& low = lower == pa.p ? pa : pb;
    EXPECT_TRUE(low < higher);
    EXPECT_FALSE(low < lower);
}

TEST(CComPtrHolder, IsEqualObjectComparesIdentity)
{
    Apple* apple = new Apple;
    Apple* pear = new Apple;
    CComPtr<IFruit> fruit(static_cast<IFruit*>(apple));
    CComPtr<IColour> colour(static_cast<IColour*>(apple));
    EXPECT_NE(static_cast<void*>(fruit.p), static_cast<void*>(colour.p));
    // The two pointers differ, as they point to different bases, but asking both for IUnknown
    // gives the same pointer.
    EXPECT_TRUE(fruit.IsEqualObject(colour));
    EXPECT_FALSE(fruit.IsEqualObject(static_cast<IFruit*>(pear)));
    EXPECT_FALSE(fruit.IsEqualObject(nullptr));
    CComPtr<IFruit> empty;
    EXPECT_TRUE(empty.IsEqualObject(nullptr));
    EXPECT_FALSE(empty.IsEqualObject(colour));
    EXPECT_EQ(apple->count, 3u); // the identity queries were released
    EXPECT_EQ(pear->count, 1u);
    apple->Release();
    pear->Release();
}

TEST(CComQIPtrHolder, AsksForItsInterface)
{
    Apple* apple = new Apple;
    IUnknown* unk = static_cast<IFruit*>(apple);
    {
        CComQIPtr<IColour, &IID_IColour> colour(unk);
        ASSERT_TRUE(colour.p != nullptr);
        EXPECT_EQ(colour->Hue(), 120);
        EXPECT_EQ(apple->count, 2u);

        CComQIPtr<IColour, &IID_IMissing> missing(unk);
        EXPECT_TRUE(!missing);
        // The cast gives the null pointer a type, so the holder is built from an interface pointer
        // that happens to be null.
        CComQIPtr<IColour, &IID_IColour> none(static_cast<IUnknown*>(nullptr));
        EXPECT_TRUE(!none);

        none = unk;
        EXPECT_EQ(apple->count, 3u);
        colour = static_cast<IUnknown*>(nullptr);
        EXPECT_EQ(apple->count, 2u);
        missing = unk;
        EXPECT_TRUE(!missing);
        EXPECT_EQ(apple->count, 2u);

        CComQIPtr<IUnknown, &IID_IUnknown> identity(static_cast<IUnknown*>(static_cast<IColour*>(apple)));
        // The pointer passed in is the IUnknown of the IColour base; the query turns it into the
        // one of the IFruit base, which unk holds.
        EXPECT_EQ(identity.p, unk);
        EXPECT_EQ(apple->count, 3u);
    }
    EXPECT_EQ(apple->count, 1u);
    apple->Release();
}

TEST(CComPtrHolder, ArrayOfHoldersKeepsCountsThroughGrowthAndRemoval)
{
    Apple* apple = new Apple;
    {
        CAtlArray<CComPtr<IFruit>> list;
        for (int i = 0; i < 50; ++i)
            list.Add(CComPtr<IFruit>(apple));
        EXPECT_EQ(apple->count, 51u);
        // The inserted value refers to an element of the array that is being changed, so it must
        // stay valid while elements are moved. Five more holders make 51 + 5 = 56.
        list.InsertAt(10, list[0], 5);
        EXPECT_EQ(apple->count, 56u);
        list.RemoveAt(0, 20);
        // Removed holders release their references: 56 - 20 = 36.
        EXPECT_EQ(apple->count, 36u);
        for (size_t i = 0; i < list.GetCount(); ++i)
            EXPECT_EQ(list[i].p, static_cast<IFruit*>(apple));
    }
    EXPECT_EQ(apple->count, 1u);
    apple->Release();
}

TEST(CComPtrMoveTest, MoveAssignmentTakesOverTheReference)
{
    struct Counted : IUnknown {
        ULONG refs = 1;
        HRESULT QueryInterface(const _GUID&, void** out) override { *out = this; return S_OK; }
        ULONG AddRef() override { return ++refs; }
        // Deletes nothing at zero, because these objects live on the stack.
        ULONG Release() override { return --refs; }
    } a, b;
    CComPtr<IUnknown> first;
    // Takes over the reference the object was created with, so the count stays at 1.
    first.Attach(&a);
    CComPtr<IUnknown> second;
    second.Attach(&b);
    // The reference to a is released and goes to 0, while that to b changes hands without being
    // counted again.
    first = std::move(second);
    EXPECT_EQ(0u, a.refs);
    EXPECT_EQ(1u, b.refs);
    EXPECT_EQ(static_cast<IUnknown*>(&b), static_cast<IUnknown*>(first));
    EXPECT_TRUE(!second);
    // Gives the pointer up without a Release, so the holder's destructor leaves b alone.
    first.Detach();
}
