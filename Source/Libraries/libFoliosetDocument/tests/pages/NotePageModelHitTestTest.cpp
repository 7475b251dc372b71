/*
 * Checks how a note page answers questions about the objects on it: which one lies under a point
 * or at an exact corner, what an object snaps to, and where links are. Objects are made by test
 * helpers, registered in the page's master list and then placed on the foreground, and the
 * assertions query the page itself. Groups get special attention, because some queries look at
 * their members and others stop at the group. The fixture builds a fresh document and page for
 * each test, so ids and order never carry over.
 */
#include <vector>

#include <gtest/gtest.h>

#include "DocumentTestSupport.h"
#include "PageObjectProperties.h"
#include "pagesnap.h"

namespace {

const unsigned kTop = CNotePageModel::kOnTop;

// A matching or ordering item on one side that offers a snap rectangle.
class CAnswerItem : public CPageObject
{
public:
    // The item takes over the caller's reference to the snap rectangle and releases it in its
    // destructor, so a test that passes one in must not release it too. Null means this side
    // offers nothing to snap to.
    CAnswerItem(ANNOTATION_TYPE type, LONG side, RectF bounds, CSnapRect* snap)
        : CPageObject(type, bounds), m_side(side), m_snap(snap)
    {
    }
    ~CAnswerItem() override
    {
        if (m_snap != nullptr)
            m_snap->Release();
    }

    HRESULT GetProperty(CAnnProp* property) override
    {
        // The casts rely on the caller pairing each property id with the matching property class.
        // Without a rectangle the answer is E_FAIL, so the asker can tell "none" from a valid
        // result.
        if (property->m_propertyID == PageObjects::PROPID_SNAPRECT) {
            static_cast<CSnapRectPtrProp*>(property)->m_value = m_snap;
            return m_snap != nullptr ? S_OK : E_FAIL;
        }
        if (property->m_propertyID == 99) {
            static_cast<CPositionProp*>(property)->m_value = m_side;
            return S_OK;
        }
        return CPageObject::GetProperty(property);
    }

private:
    LONG m_side;
    CSnapRect* m_snap;
};

class PageHitTest : public ::testing::Test
{
protected:
    PageHitTest() { EnsureDocumentTestEnvironment(); }

    CComPtr<CPageObject> Place(ANNOTATION_TYPE type, RectF bounds)
    {
        CComPtr<CPageObject> object = MakeObject(type, bounds);
        // Registration has to come first, since placing works on the id that the master list hands
        // back.
        EXPECT_EQ(page.AddToForeground(page.AddToMasterList(object.p, true), kTop), S_OK);
        return object;
    }

    ANNOTATION_ID PlaceBase(CComPtr<IAnnotation4Base> object)
    {
        const ANNOTATION_ID id = page.AddToMasterList(object, true);
        EXPECT_EQ(page.AddToForeground(id, kTop), S_OK);
        return id;
    }

    // The bounding rectangle is computed once, after the last member is in, so that it covers them
    // all. The result is the base interface, which the page's methods take.
    CComPtr<IAnnotation4Base> Group(std::vector<CComPtr<CPageObject>> members)
    {
        CComPtr<IAnnotation4List> list = CreateCollectionObject(nullptr);
        for (const CComPtr<CPageObject>& member : members)
            list->InsertAnnotation2(member.p, -1);
        list->RecalculateBoundingRect(false);
        return PageObjects::Query<IAnnotation4Base>(list, UUID_IAnnotation4Base);
    }

    // ASSERT_EQ returns from the enclosing function without a value, so this helper has to return
    // void.
    void Link(IAnnotation4Base* object, const wchar_t* link)
    {
        ASSERT_EQ(object->PutProperty(CStringProp(PROPID_LINK, link)), S_OK);
    }

    // The page keeps a pointer to the document, so the document is declared first: it is then
    // built before the page and destroyed after it.
    CTestDocument document;
    CNotePageModel page{&document, L"page0.svg", L"Page 1"};
};

// The squares overlap from 50 to 100 on both axes, so (60, 60) lies in both and stacking order
// decides. Excluding the upper one by id lets the search go on to the lower.
TEST_F(PageHitTest, TheTopmostHitObjectIsFoundAndExcludedOnesAreSkipped)
{
    CComPtr<CPageObject> below = Place(ANNOTATION_SHAPE, RectF(0, 0, 100, 100));
    CComPtr<CPageObject> above = Place(ANNOTATION_SHAPE, RectF(50, 50, 100, 100));
    HITTEST hit;
    EXPECT_EQ(page.GetForegroundAnnotationByPoint(PointF(60, 60), 1, 0, &hit, nullptr),
              static_cast<IAnnotation4Base*>(above.p));
    EXPECT_EQ(hit.Bits(), HITTEST_BODY);

    CAtlArray<ANNOTATION_ID> excluded;
    excluded.Add(IdOf(above.p));
    EXPECT_EQ(page.GetForegroundAnnotationByPoint(PointF(60, 60), 1, 0, &hit, &excluded),
              static_cast<IAnnotation4Base*>(below.p));
}

// The hit value is written only when an object is actually tested. On the empty page the caller's
// HITTEST_ROTATE survives; once one object has been asked and missed, it becomes HITTEST_NOTHING.
TEST_F(PageHitTest, AMissLeavesTheLastObjectsResultOrTheCallersValue)
{
    HITTEST hit(HITTEST_ROTATE);
    EXPECT_EQ(page.GetForegroundAnnotationByPoint(PointF(5, 5), 1, 0, &hit, nullptr), nullptr);
    EXPECT_EQ(hit.Bits(), HITTEST_ROTATE);

    CComPtr<CPageObject> only = Place(ANNOTATION_SHAPE, RectF(0, 0, 10, 10));
    EXPECT_EQ(page.GetForegroundAnnotationByPoint(PointF(500, 500), 1, 0, &hit, nullptr), nullptr);
    EXPECT_EQ(hit.Bits(), HITTEST_NOTHING);
    // The first search ran before this object was placed, so only the second one asked it.
    EXPECT_EQ(only->hitTests, 1);
}

TEST_F(PageHitTest, ATypedSearchLooksIntoGroupsAndKeepsTheCallersHitValue)
{
    CComPtr<CPageObject> text = MakeObject(ANNOTATION_TEXT, RectF(0, 0, 50, 50));
    CComPtr<CPageObject> pen = MakeObject(ANNOTATION_PEN, RectF(100, 100, 50, 50));
    CComPtr<IAnnotation4Base> group = Group({text, pen});
    PlaceBase(group);
    // This shape covers the text and lies above the group, yet a search for text must pass over it
    // because its kind differs.
    Place(ANNOTATION_SHAPE, RectF(0, 0, 50, 50));

    HITTEST hit(HITTEST_ROTATE);
    // The member itself comes back, not the group around it, and the hit value is left as the
    // caller set it.
    EXPECT_EQ(page.GetForegroundAnnotationByPoint(PointF(10, 10), 1, 0, &hit, ANNOTATION_TEXT, nullptr),
              static_cast<IAnnotation4Base*>(text.p));
    EXPECT_EQ(hit.Bits(), HITTEST_ROTATE);

    EXPECT_EQ(page.GetForegroundAnnotationByPoint(PointF(300, 300), 1, 0, &hit, ANNOTATION_TEXT, nullptr),
              nullptr);
    EXPECT_EQ(hit.Bits(), HITTEST_ROTATE);
}

TEST_F(PageHitTest, ATypedSearchForGroupsTestsGroupsThemselvesAndNotTheirMembers)
{
    // A group-kind member that would answer any point, inside a real group
    // that misses at this point.
    CComPtr<CPageObject> innerGroup = MakeObject(ANNOTATION_COLLECTION, RectF(0, 0, 50, 50));
    innerGroup->scriptedHit = HITTEST_BODY;
    CComPtr<IAnnotation4Base> outer = Group({innerGroup});
    PlaceBase(outer);

    HITTEST hit;
    EXPECT_EQ(page.GetForegroundAnnotationByPoint(PointF(10, 10), 1, 0, &hit, ANNOTATION_COLLECTION, nullptr),
              nullptr);
    // A zero count proves that the member was never asked, which a null result alone would not
    // show.
    EXPECT_EQ(innerGroup->hitTests, 0);

    CComPtr<CPageObject> topGroup = Place(ANNOTATION_COLLECTION, RectF(0, 0, 50, 50));
    EXPECT_EQ(page.GetForegroundAnnotationByPoint(PointF(10, 10), 1, 0, &hit, ANNOTATION_COLLECTION, nullptr),
              static_cast<IAnnotation4Base*>(topGroup.p));
    // A match that lies directly on the page does write the hit value, unlike a match found inside
    // a group.
    EXPECT_EQ(hit.Bits(), HITTEST_BODY);
}

// Corners are compared without tolerance: 20.001 does not match 20. The kind must agree as well,
// so the same corner finds nothing when text is asked for.
TEST_F(PageHitTest, ObjectsByPositionMatchTheirCornerExactly)
{
    CComPtr<CPageObject> shape = Place(ANNOTATION_SHAPE, RectF(20, 30, 10, 10));
    EXPECT_EQ(page.GetForegroundAnnotationByPosition(PointF(20, 30), 0, ANNOTATION_SHAPE),
              static_cast<IAnnotation4Base*>(shape.p));
    EXPECT_EQ(page.GetForegroundAnnotationByPosition(PointF(20.001f, 30), 0, ANNOTATION_SHAPE), nullptr);
    EXPECT_EQ(page.GetForegroundAnnotationByPosition(PointF(20, 30), 0, ANNOTATION_TEXT), nullptr);
}

TEST_F(PageHitTest, AnAnswerItemSnapsToTheOtherSidesRectangleUnlessThePageSnapsFirst)
{
    CSnapRect* target = new CSnapRect("answer", RectF(300, 0, 100, 100), PointF(310, 50), E_POSITION_RIGHT, 5);
    CComPtr<CAnswerItem> right;
    right.Attach(new CAnswerItem(ANNOTATION_ORDERING, 2, RectF(300, 0, 100, 100), target));
    CComPtr<CAnswerItem> left;
    // The left item has side 1 and no rectangle of its own, so a snap can only come from the right
    // item, which has side 2.
    left.Attach(new CAnswerItem(ANNOTATION_ORDERING, 1, RectF(280, 20, 40, 40), nullptr));
    const ANNOTATION_ID rightId = PlaceBase(AsBase(right.p));
    const ANNOTATION_ID leftId = PlaceBase(AsBase(left.p));

    PointF snapped;
    ANNOTATION_ID with = 123;
    EXPECT_TRUE(page.SnapObject(leftId, PointF(300, 40), "answer", snapped, with));
    EXPECT_EQ(with, rightId);
    // The result is the target's snap point at x 310, not the left edge of its rectangle at 300.
    EXPECT_FLOAT_EQ(snapped.X, 310);

    // The snap name must match too. A failed call resets the partner id to -1 instead of leaving
    // the earlier one.
    EXPECT_FALSE(page.SnapObject(leftId, PointF(300, 40), "other", snapped, with));
    EXPECT_EQ(with, -1);

    // The page's own snap point is 2 units from (302, 40), within its reach of 20, and wins
    // although the right item's rectangle also contains that point. No object is involved, so the
    // partner id is -1.
    page.GetPageSnap().AddSnap(new CSnapPoint("answer", PointF(300, 40), 20));
    EXPECT_TRUE(page.SnapObject(leftId, PointF(302, 40), "answer", snapped, with));
    EXPECT_EQ(with, -1);
    EXPECT_FLOAT_EQ(snapped.X, 300);
}

// A plain shape and an unknown id are both refused, even without any snap target on the page.
TEST_F(PageHitTest, OnlyAnswerItemsSnapToOtherObjects)
{
    CComPtr<CPageObject> shape = Place(ANNOTATION_SHAPE, RectF(0, 0, 10, 10));
    PointF snapped;
    ANNOTATION_ID with = 5;
    EXPECT_FALSE(page.SnapObject(IdOf(shape.p), PointF(5, 5), "answer", snapped, with));
    EXPECT_FALSE(page.SnapObject(999, PointF(5, 5), "answer", snapped, with));
    EXPECT_EQ(with, -1);
}

TEST_F(PageHitTest, AGroupHasALinkAreaOnlyWhenAMemberCarriesALink)
{
    CComPtr<CPageObject> a = MakeObject(ANNOTATION_SHAPE, RectF(0, 0, 10, 10));
    CComPtr<CPageObject> b = MakeObject(ANNOTATION_SHAPE, RectF(100, 100, 10, 10));
    CComPtr<IAnnotation4Base> group = Group({a, b});
    PlaceBase(group);
    EXPECT_TRUE(page.GetLinkRedrawRect(group, 1).IsRectEmpty());
    EXPECT_FALSE(page.HasAnnotationWithLinkOnPage(1));

    Link(b.p, L"http://example.org/");
    const CRect area = page.GetLinkRedrawRect(group, 1);
    // The area is the redraw rectangle of the whole group, not just that of the linked member.
    EXPECT_TRUE(area == group->get_RedrawRect(false, 1));
    EXPECT_TRUE(page.HasAnnotationWithLinkOnPage(1));
    EXPECT_TRUE(page.GetLinkRedrawRect(AsBase(a.p), 1).IsRectEmpty());
}

TEST_F(PageHitTest, PageLinksMatchByPrefixAndAttachmentLinksWithoutCase)
{
    CComPtr<CPageObject> toPage = Place(ANNOTATION_SHAPE, RectF(0, 0, 10, 10));
    Link(toPage.p, L"page://page12.svg");
    CComPtr<CPageObject> toFile = Place(ANNOTATION_SHAPE, RectF(0, 0, 10, 10));
    Link(toFile.p, L"file://attachments/Notes.PDF");

    EXPECT_TRUE(page.IsPageLinkOnPage(L"page12.svg"));
    // The given name only has to begin the link's target: "page1" matches "page12.svg", while
    // "page2.svg" does not. Case counts here, unlike for attachments below.
    EXPECT_TRUE(page.IsPageLinkOnPage(L"page1"));
    EXPECT_FALSE(page.IsPageLinkOnPage(L"Page12.svg"));
    EXPECT_FALSE(page.IsPageLinkOnPage(L"page2.svg"));

    CAtlArray<CAtlString> names;
    names.Add(L"other.txt");
    EXPECT_FALSE(page.IsAttachmentLinkOnPage(names));
    // One matching name in the list is enough, and "notes.pdf" matches the stored "Notes.PDF".
    names.Add(L"notes.pdf");
    EXPECT_TRUE(page.IsAttachmentLinkOnPage(names));
}

// These checks read only the links of objects placed directly on the page, whereas
// HasAnnotationWithLinkOnPage also finds a link on a group member.
TEST_F(PageHitTest, LinksInsideGroupsDoNotCountForPageAndAttachmentChecks)
{
    CComPtr<CPageObject> member = MakeObject(ANNOTATION_SHAPE);
    Link(member.p, L"page://page3.svg");
    PlaceBase(Group({member}));
    EXPECT_FALSE(page.IsPageLinkOnPage(L"page3.svg"));
}

}  // namespace
