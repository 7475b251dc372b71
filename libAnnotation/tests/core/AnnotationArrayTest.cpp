/*
 * Checks how CAnnotationArray combines the rectangles of its objects, how it holds references to
 * them, and how DeleteAnnPropArray clears a list of properties. The second half puts the list fake
 * CFakeAnnotation4List through the same kind of checks, because other tests rely on its answers.
 * Bounds tests set the rectangles of box fakes by hand and compare the combined result. Lifetime
 * tests compare the count of living fakes with its value at the start of the test. RectIs takes
 * left, top, right, bottom, while RectFIs takes x, y, width, height.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "AnnProp.h"
#include "AnnotationArray.h"
#include "AnnotationListTestSupport.h"
#include "FakeAnnotation4List.h"

TEST(AnnotationArray, EmptyArrayGivesTheEmptyRectangleFromEveryBoundsOperation)
{
    CAnnotationArray array;
    for (int kind = 0; kind <= 3; ++kind)
        EXPECT_TRUE(RectIs(array.GetArrayBoundingRect(AnnotationsBoundsEnum(kind), 1.0f), 0, 0, 0, 0));
    // The forms without a kind start from a seed of 10000 for left and top and -10000 for right
    // and bottom. An empty array must not let that inverted rectangle out.
    EXPECT_TRUE(RectIs(array.GetArrayBoundingRect(2.0f), 0, 0, 0, 0));
    EXPECT_TRUE(RectIs(array.GetArrayBoundingRect(), 0, 0, 0, 0));
    EXPECT_TRUE(RectIs(array.GetTightArrayBoundingRect(), 0, 0, 0, 0));
    EXPECT_TRUE(RectFIs(array.GetTightArrayBoundingRectF(), 0, 0, 0, 0));
}

TEST(AnnotationArray, RawBoundsWidenOverAllObjectsAndTruncate)
{
    CAnnotationArray array;
    array.Add(NewBox(10, 10, 20, 20));
    array.Add(NewBox(50, 5, 60, 15));
    // Left is the smaller of 10 and 50, top the smaller of 10 and 5, right the larger of 20 and
    // 60, bottom the larger of 20 and 15.
    EXPECT_TRUE(RectIs(array.GetArrayBoundingRect(ANNOTATIONS_BOUNDS_RAW, 1.0f), 10, 5, 60, 20));

    // Zero width at 30.7: truncated to 30, and right pushed to 31.
    CComPtr<IAnnotation4Base> line = NewBox(30.7f, 2.9f, 30.7f, 40.2f);
    EXPECT_TRUE(RectIs(CAnnotationArray::GetAnnotationBounds(line, ANNOTATIONS_BOUNDS_RAW, 1.0f), 30, 2, 31, 40));
    CComPtr<IAnnotation4Base> flat = NewBox(-5.5f, 7.0f, 12.0f, 7.4f);
    // Truncation goes towards zero, so -5.5 becomes -5 and not -6. Top and bottom both become 7,
    // and the bottom is pushed to 8 to keep the rectangle from being empty.
    EXPECT_TRUE(RectIs(CAnnotationArray::GetAnnotationBounds(flat, ANNOTATIONS_BOUNDS_RAW, 1.0f), -5, 7, 12, 8));
    // An unknown kind and a null object give the empty rectangle.
    EXPECT_TRUE(RectIs(CAnnotationArray::GetAnnotationBounds(line, AnnotationsBoundsEnum(7), 1.0f), 0, 0, 0, 0));
    EXPECT_TRUE(RectIs(CAnnotationArray::GetAnnotationBounds(nullptr, ANNOTATIONS_BOUNDS_RAW, 1.0f), 0, 0, 0, 0));
}

TEST(AnnotationArray, RawBoundsBeyondTheIntRangeStopAtItsEnds)
{
    // Positions a damaged file can hold: far beyond the int range, NaN.
    CComPtr<IAnnotation4Base> far = NewBox(3.08e15f, -3.08e15f, 3.08e15f, 1e20f);
    // Converting a float beyond the int range is undefined in C++, so values have to be limited
    // first. Both x values end at INT_MAX; right cannot be pushed further, so left steps back to
    // INT_MAX - 1 to keep a width of one.
    EXPECT_TRUE(RectIs(CAnnotationArray::GetAnnotationBounds(far, ANNOTATIONS_BOUNDS_RAW, 1.0f), INT_MAX - 1,
                       INT_MIN, INT_MAX, INT_MAX));
    CComPtr<IAnnotation4Base> unreadable = NewBox(NAN, NAN, NAN, NAN);
    // NaN counts as 0 on all four sides, and the empty result is then widened to one by one.
    EXPECT_TRUE(RectIs(CAnnotationArray::GetAnnotationBounds(unreadable, ANNOTATIONS_BOUNDS_RAW, 1.0f), 0, 0, 1, 1));
}

TEST(AnnotationArray, RedrawKindsUseTheObjectsRepaintRectanglesAndZoom)
{
    CAnnotationArray array;
    array.Add(NewBox(0, 0, 10, 10));
    array.Add(NewBox(0, 0, 10, 10));
    // The repaint rectangles differ from the 10 by 10 box on purpose: a result built from the raw
    // position would not match.
    AsBox(array[0])->redraw = CRect(1, 2, 3, 4);
    AsBox(array[0])->redrawWithHandles = CRect(-10, -20, 30, 40);
    AsBox(array[1])->redraw = CRect(5, -6, 7, 8);
    AsBox(array[1])->redrawWithHandles = CRect(0, 0, 50, 5);

    // Each side may come from a different object: left 1 from the first, top -6, right 7 and
    // bottom 8 from the second.
    EXPECT_TRUE(RectIs(array.GetArrayBoundingRect(ANNOTATIONS_BOUNDS_REDRAW, 2.0f), 1, -6, 7, 8));
    EXPECT_EQ(AsBox(array[1])->lastZoom, 2.0f);
    EXPECT_TRUE(RectIs(array.GetArrayBoundingRect(ANNOTATIONS_BOUNDS_REDRAW_WITH_HANDLES, 1.0f), -10, -20, 50, 40));
    // Given only a zoom, the array uses the rectangles with handles and passes the zoom on to the
    // objects.
    EXPECT_TRUE(RectIs(array.GetArrayBoundingRect(0.5f), -10, -20, 50, 40));
    EXPECT_EQ(AsBox(array[0])->lastZoom, 0.5f);
    EXPECT_TRUE(RectIs(array.GetTightArrayBoundingRect(), 1, -6, 7, 8));
    // The tight form takes no zoom and asks the objects at 1.0.
    EXPECT_EQ(AsBox(array[0])->lastZoom, 1.0f);
}

TEST(AnnotationArray, SeededFormsNeverGoPastTheSeed)
{
    // Both objects lie beyond 10000: the seed keeps left/top at 10000 and
    // right/bottom stay the objects' own.
    CAnnotationArray far;
    far.Add(NewBox(20000, 20000, 20010, 20010));
    AsBox(far[0])->redrawF = RectF(20000, 20000, 10, 10);
    EXPECT_TRUE(RectIs(far.GetArrayBoundingRect(1.0f), 10000, 10000, 20010, 20010));
    // The float form reports a size: from the seed at 10000 to the object's edge at 20010 makes
    // 10010.
    EXPECT_TRUE(RectFIs(far.GetTightArrayBoundingRectF(), 10000, 10000, 10010, 10010));
    // The unseeded form follows the object.
    EXPECT_TRUE(RectIs(far.GetArrayBoundingRect(ANNOTATIONS_BOUNDS_REDRAW_WITH_HANDLES, 1.0f), 20000, 20000, 20010,
                       20010));

    CAnnotationArray negative;
    negative.Add(NewBox(-30000, -30000, -20000, -20000));
    // The mirrored case: the object ends at -20000, but right and bottom stay at the seed's
    // -10000.
    EXPECT_TRUE(RectIs(negative.GetArrayBoundingRect(), -30000, -30000, -10000, -10000));
}

TEST(AnnotationArray, TightFloatBoundsOfARotatedObject)
{
    CAnnotationArray array;
    array.Add(NewBox(0, 0, 1, 1));
    AsBox(array[0])->redrawF = RectF(-50, -40, 70, 50);
    EXPECT_TRUE(RectFIs(array.GetTightArrayBoundingRectF(), -50, -40, 70, 50));
    array.Add(NewBox(0, 0, 1, 1));
    AsBox(array[1])->redrawF = RectF(10.5f, 0, 100, 100);
    // The right edge is 10.5 + 100 = 110.5, and measured from -50 that makes a width of 160.5. The
    // bottom at 100 measured from -40 makes a height of 140.
    EXPECT_TRUE(RectFIs(array.GetTightArrayBoundingRectF(), -50, -40, 160.5f, 140));
}

TEST(AnnotationArray, ElementsHoldReferencesUntilTheArrayGoes)
{
    // Counted relative to the start, so fakes alive elsewhere do not disturb the result.
    int live = CFakeAnnotation::LiveCount();
    {
        CAnnotationArray array;
        // The temporary pointer from NewBox goes at the end of the statement, which leaves the
        // array as the only owner.
        array.Add(NewBox(0, 0, 1, 1));
        array.Add(NewBox(0, 0, 1, 1));
        EXPECT_EQ(CFakeAnnotation::LiveCount(), live + 2);
        array.RemoveAt(0);
        EXPECT_EQ(CFakeAnnotation::LiveCount(), live + 1);
    }
    EXPECT_EQ(CFakeAnnotation::LiveCount(), live);
}

namespace {

// Counts its own destruction in the test's variable, which must outlive the record. The array
// stores it as CAnnProp*, so the count also shows that deleting through the base reaches this
// destructor.
class CCountedProp : public CLongProp
{
public:
    explicit CCountedProp(int* deleted) : CLongProp(PROPID_LOCKFLAGS), m_deleted(deleted) {}
    ~CCountedProp() override { ++*m_deleted; }

private:
    int* m_deleted;
};

} // namespace

TEST(AnnotationArray, DeleteAnnPropArrayDeletesEveryRecordAndEmpties)
{
    int deleted = 0;
    CAtlArray<CAnnProp*> properties;
    properties.Add(new CCountedProp(&deleted));
    // A null entry must be passed over, so three entries lead to two deletions.
    properties.Add(nullptr);
    properties.Add(new CCountedProp(&deleted));
    DeleteAnnPropArray(properties);
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(properties.GetCount(), 0u);
    // A second call finds an empty array. The count staying at 2 shows that no record is deleted
    // twice.
    DeleteAnnPropArray(properties);
    EXPECT_EQ(deleted, 2);
}

// ---------------------------------------------------------------------------
// The loose list

namespace {

CComPtr<IAnnotation4List> NewLooseList()
{
    CComPtr<IAnnotation4List> list;
    // A new list starts with one reference. Attach takes that one over, so the list goes when the
    // returned pointer and its copies are gone.
    list.Attach(new CFakeAnnotation4List());
    return list;
}

} // namespace

TEST(FakeAnnotation4List, InsertsByPositionAndFindsBySamePointer)
{
    CComPtr<IAnnotation4List> list = NewLooseList();
    CComPtr<IAnnotation4Base> a = NewBox(0, 0, 1, 1), b = NewBox(0, 0, 1, 1), c = NewBox(0, 0, 1, 1),
                              d = NewBox(0, 0, 1, 1);
    // The order grows as a, then b a, then b a c, then b d a c. Position -1 appends, as does one
    // past the end.
    EXPECT_EQ(list->InsertAnnotation(a, -1), S_OK);
    EXPECT_EQ(list->InsertAnnotation(b, 0), S_OK);   // before a
    EXPECT_EQ(list->InsertAnnotation(c, 7), S_OK);   // past the end appends
    EXPECT_EQ(list->InsertAnnotation2(d, 1), S_OK);  // between b and a
    EXPECT_EQ(list->InsertAnnotation(nullptr, -1), E_INVALIDARG);
    ASSERT_EQ(list->GetCount(), 4u);
    EXPECT_TRUE(list->GetSubAnnotationByIndex(0) == b.p);
    EXPECT_TRUE(list->GetSubAnnotationByIndex(1) == d.p);
    EXPECT_TRUE(list->GetSubAnnotationByIndex(2) == a.p);
    EXPECT_TRUE(list->GetSubAnnotationByIndex(3) == c.p);
    // An index equal to the count gives a null pointer and no failure.
    EXPECT_TRUE(!list->GetSubAnnotationByIndex(4));
    EXPECT_EQ(list->GetIndexForAnnotation(a), 2u);

    CComPtr<IAnnotation4Base> stranger = NewBox(0, 0, 1, 1);
    // The index is unsigned, so "not found" is the largest value and must be tested before it is
    // used as a position.
    EXPECT_EQ(list->GetIndexForAnnotation(stranger), 0xFFFFFFFFu);
    // S_FALSE is a success code: SUCCEEDED() is true for it, so a caller who needs to know whether
    // something was removed has to compare with S_OK.
    EXPECT_EQ(list->RemoveAnnotation(stranger), S_FALSE);
    EXPECT_EQ(list->RemoveAnnotation(d), S_OK);
    EXPECT_EQ(list->GetIndexForAnnotation(a), 1u);
    EXPECT_EQ(list->GetCount(), 3u);
}

TEST(FakeAnnotation4List, TheSameObjectTwiceIsRemovedOnceAtItsFirstPlace)
{
    CComPtr<IAnnotation4List> list = NewLooseList();
    CComPtr<IAnnotation4Base> a = NewBox(0, 0, 1, 1), b = NewBox(0, 0, 1, 1);
    list->InsertAnnotation(a, -1);
    list->InsertAnnotation(b, -1);
    list->InsertAnnotation(a, -1);
    // One reference from the local pointer and one for each of the two entries. Removing one entry
    // brings it to 2 and leaves the order b, a.
    EXPECT_EQ(AsFake(a)->RefCount(), 3u);
    EXPECT_EQ(list->RemoveAnnotation(a), S_OK);
    EXPECT_EQ(AsFake(a)->RefCount(), 2u);
    EXPECT_TRUE(list->GetSubAnnotationByIndex(0) == b.p);
    EXPECT_EQ(list->GetIndexForAnnotation(a), 1u);
}

TEST(FakeAnnotation4List, FindsNothingByPointOrIdentifierAndHasNoBounds)
{
    CComPtr<IAnnotation4List> list = NewLooseList();
    CComPtr<IAnnotation4Base> a = NewBox(0, 0, 100, 100);
    a->PutProperty(CLongProp(PROPID_ANNOTATIONID, 42));
    list->InsertAnnotation(a, -1);
    EXPECT_FALSE(list->HasAnnotation(42));
    // Starts with a bit set, so that a search that cleared or overwrote the hit result would be
    // noticed.
    HITTEST hit(0x2);
    // The point lies inside the object's 100 by 100 box, so the null answer comes from the list
    // not searching at all, not from a miss.
    EXPECT_TRUE(!list->GetSubAnnotationByPoint(PointF(50, 50), 1.0f, ~0ull, &hit, ANNOTATION_SHAPE));
    EXPECT_EQ(hit.Bits(), 0x2u);
    EXPECT_EQ(list->RecalculateBoundingRect(true), S_OK);
    EXPECT_TRUE(RectFIs(AsFake(a)->Bounds(), 0, 0, 100, 100));
}

TEST(FakeAnnotation4List, SnapHintSearchAnswersZeroEitherWay)
{
    CComPtr<IAnnotation4List> list = NewLooseList();
    CComPtr<IAnnotation4Base> plain = NewBox(0, 0, 1, 1), hinted = NewBox(0, 0, 1, 1), later = NewBox(0, 0, 1, 1);
    list->InsertAnnotation(plain, -1);

    // Filled beforehand to show that a search without a match leaves the caller's pointer alone.
    // The result is S_OK either way, so only the pointer tells the two cases apart.
    CComPtr<IAnnotation4Base> out = NewBox(0, 0, 1, 1);
    IAnnotation4Base* before = out;
    EXPECT_EQ(list->FindSubAnnWithSnapInfo(out), S_OK);
    EXPECT_TRUE(out == before);

    hinted->PutProperty(CStringProp(PROPID_SNAPHINT, CAtlString(L"table")));
    later->PutProperty(CStringProp(PROPID_SNAPHINT, CAtlString(L"graph")));
    list->InsertAnnotation(hinted, -1);
    list->InsertAnnotation(later, -1);
    // Two objects carry a hint now, and the first in list order wins. The object without a hint
    // ahead of them is skipped.
    EXPECT_EQ(list->FindSubAnnWithSnapInfo(out), S_OK);
    EXPECT_TRUE(out == hinted.p);
}

TEST(FakeAnnotation4List, InsertAnnotationsAppendsTheOtherListInOrder)
{
    CComPtr<IAnnotation4List> source = NewLooseList();
    CComPtr<IAnnotation4List> target = NewLooseList();
    CComPtr<IAnnotation4Base> a = NewBox(0, 0, 1, 1), b = NewBox(0, 0, 1, 1), c = NewBox(0, 0, 1, 1);
    source->InsertAnnotation(a, -1);
    source->InsertAnnotation(b, -1);
    target->InsertAnnotation(c, -1);
    EXPECT_EQ(target->InsertAnnotations(source), S_OK);
    // A null source is accepted and changes nothing, which the count of 3 below confirms.
    EXPECT_EQ(target->InsertAnnotations(nullptr), S_OK);
    ASSERT_EQ(target->GetCount(), 3u);
    EXPECT_TRUE(target->GetSubAnnotationByIndex(1) == a.p);
    EXPECT_TRUE(target->GetSubAnnotationByIndex(2) == b.p);
    // The source keeps its entries, so both lists now refer to the same objects.
    EXPECT_EQ(source->GetCount(), 2u);
}

TEST(FakeAnnotation4List, ReleasingTheLastReferenceReleasesTheObjects)
{
    int live = CFakeAnnotation::LiveCount();
    // Held as a bare pointer so that the test controls each reference itself. The list must not be
    // touched after the Release that returns 0.
    CFakeAnnotation4List* raw = new CFakeAnnotation4List();
    raw->InsertAnnotation(NewBox(0, 0, 1, 1), -1);
    raw->InsertAnnotation(NewBox(0, 0, 1, 1), -1);
    EXPECT_EQ(CFakeAnnotation::LiveCount(), live + 2);

    EXPECT_EQ(raw->AddRef(), 2u);
    EXPECT_EQ(raw->Release(), 1u);
    EXPECT_EQ(CFakeAnnotation::LiveCount(), live + 2);
    EXPECT_EQ(raw->Release(), 0u);
    EXPECT_EQ(CFakeAnnotation::LiveCount(), live);
}

TEST(FakeAnnotation4List, AnswersOnlyTheListAndUnknownInterfaces)
{
    CComPtr<IAnnotation4List> list = NewLooseList();
    void* out = nullptr;
    EXPECT_EQ(list->QueryInterface(UUID_IAnnotation4List, &out), S_OK);
    // The pointer handed out has the address of the list interface, so casting it back from void*
    // is valid. It carries a reference, which the next line gives back.
    EXPECT_EQ(out, static_cast<void*>(list.p));
    static_cast<IAnnotation4List*>(out)->Release();
    EXPECT_EQ(list->QueryInterface(IID_IUnknown, &out), S_OK);
    static_cast<IUnknown*>(out)->Release();
    // Any non-null value will do: the check after the failing call then proves that the list
    // itself set the pointer to null.
    out = &out;
    EXPECT_EQ(list->QueryInterface(UUID_IAnnotation4Base, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);

    list->InsertAnnotation(NewBox(0, 0, 1, 1), -1);
    EXPECT_EQ(list->RemoveAll(), S_OK);
    EXPECT_EQ(list->GetCount(), 0u);
}
