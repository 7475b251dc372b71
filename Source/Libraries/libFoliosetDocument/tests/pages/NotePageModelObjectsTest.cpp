/*
 * Checks how a note page keeps its objects: registering, stacking, removing, grouping, replacing
 * and classifying them. Two structures are at work: a master list that maps ids to objects, and a
 * foreground order made of ids alone. An object is registered first and placed second, and taking
 * it off the page leaves it registered. A boundary index splits the order into an ordinary stack
 * below and tools or top-placed objects above, and many tests measure how each operation shifts
 * it. Later tests cover the events sent while ungrouping, and which page is told when an object
 * moves.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DocumentTestSupport.h"
#include "FoliosetNotifier.h"
#include "PageObjectProperties.h"
#include "annotationhelper.h"

namespace {

// Placement codes passed in place of an index. The boundary code inserts just below the tools, the
// top code appends above everything, and the bottom code inserts at index 0.
const unsigned kBoundary = CNotePageModel::kAtToolBoundary;
const unsigned kTop = CNotePageModel::kOnTop;
const unsigned kBottom = CNotePageModel::kAtBottom;

class PageObjectsTest : public ::testing::Test
{
public:
    // Open to the tables of cases, whose lambdas reach the page.
    PageObjectsTest() { EnsureDocumentTestEnvironment(); }

    // Registers a new object of the kind and returns its id (not placed).
    ANNOTATION_ID Register(ANNOTATION_TYPE type = ANNOTATION_SHAPE, RectF bounds = RectF(0, 0, 10, 10))
    {
        CComPtr<CPageObject> object = MakeObject(type, bounds);
        // The fixture keeps its own reference, so the object lives until the test ends, whatever
        // the page does with it.
        objects.push_back(object);
        return page.AddToMasterList(object.p, true);
    }

    ANNOTATION_ID Place(ANNOTATION_TYPE type = ANNOTATION_SHAPE, unsigned index = kTop)
    {
        const ANNOTATION_ID id = Register(type);
        EXPECT_EQ(page.AddToForeground(id, index), S_OK);
        return id;
    }

    CComPtr<IAnnotation4Base> MakeGroup(const std::vector<CComPtr<CPageObject>>& members)
    {
        CComPtr<IAnnotation4List> list = CreateCollectionObject(nullptr);
        EXPECT_NE(list, nullptr);
        for (const CComPtr<CPageObject>& member : members)
            list->InsertAnnotation2(member.p, -1);
        list->RecalculateBoundingRect(false);
        return PageObjects::Query<IAnnotation4Base>(list, UUID_IAnnotation4Base);
    }

    // Measures the boundary by placing a probe there and reading its index. Placing raises the
    // boundary by one and removing lowers it again, so the reading leaves the order as it was. The
    // probe does stay in the master list.
    int Boundary()
    {
        // The tool boundary is where a -1 placement goes.
        const ANNOTATION_ID probe = Register();
        EXPECT_EQ(page.AddToForeground(probe, kBoundary), S_OK);
        const int at = page.GetForegroundAnnotationIndex(probe);
        page.RemoveFromForeground(probe);
        return at;
    }

    CTestDocument document;
    CNotePageModel page{&document, L"page0.svg", L"Page 1"};
    std::vector<CComPtr<CPageObject>> objects;
};

TEST_F(PageObjectsTest, PlacementCodesKeepToolsAboveTheOrdinaryStack)
{
    const ANNOTATION_ID a = Place(ANNOTATION_SHAPE, kBoundary);
    const ANNOTATION_ID b = Place(ANNOTATION_SHAPE, kBoundary);
    // Placed on top, the ruler lies above the boundary, which stays at 2 for a and b.
    const ANNOTATION_ID ruler = Place(ANNOTATION_RULER, kTop);
    EXPECT_EQ(StackOf(page), (std::vector<ANNOTATION_ID>{a, b, ruler}));

    // The new object enters at index 2 and pushes the ruler up to 3, so ordinary objects stay
    // below the tool.
    const ANNOTATION_ID c = Place(ANNOTATION_SHAPE, kBoundary);
    EXPECT_EQ(StackOf(page), (std::vector<ANNOTATION_ID>{a, b, c, ruler}));
    EXPECT_EQ(Boundary(), 3);

    const ANNOTATION_ID d = Place(ANNOTATION_SHAPE, kTop);
    EXPECT_EQ(StackOf(page), (std::vector<ANNOTATION_ID>{a, b, c, ruler, d}));
    EXPECT_EQ(Boundary(), 3);

    // Inserting at the bottom lengthens the ordinary stack, so the boundary rises from 3 to 4.
    // Placing d on top did not move it.
    const ANNOTATION_ID e = Place(ANNOTATION_SHAPE, kBottom);
    EXPECT_EQ(StackOf(page), (std::vector<ANNOTATION_ID>{e, a, b, c, ruler, d}));
    EXPECT_EQ(Boundary(), 4);

    // A position equal to the boundary goes above the ordinary stack.
    const ANNOTATION_ID f = Place(ANNOTATION_SHAPE, 4);
    EXPECT_EQ(page.GetForegroundAnnotationIndex(f), 4);
    EXPECT_EQ(Boundary(), 4);
    // A position below it goes into the ordinary stack.
    Place(ANNOTATION_SHAPE, 1);
    EXPECT_EQ(Boundary(), 5);
}

// On an empty page both calls append. Index 5 differs from the boundary of 0 and leaves it alone;
// index 0 equals it and raises it to 1. Compare the test above, where index 4 equalled the
// boundary but lay inside the order, and the boundary stayed.
TEST_F(PageObjectsTest, PositionsPastTheEndAppendAndRaiseTheBoundaryOnlyWhenEqualToIt)
{
    const ANNOTATION_ID x = Register();
    EXPECT_EQ(page.AddToForeground(x, 5), S_OK);
    EXPECT_EQ(Boundary(), 0);
    page.RemoveFromForeground(x);
    EXPECT_EQ(page.AddToForeground(x, 0), S_OK);
    EXPECT_EQ(Boundary(), 1);
}

// The two refusals have different codes: -1 is an invalid argument, while an id without a
// registered object is a plain failure. Neither adds anything to the order.
TEST_F(PageObjectsTest, PlacingRefusesTheEmptyIdAndUnregisteredIds)
{
    EXPECT_EQ(page.AddToForeground(-1, kTop), E_INVALIDARG);
    EXPECT_EQ(page.AddToForeground(999, kTop), E_FAIL);
    EXPECT_EQ(page.GetForegroundAnnotationCount(), 0u);
}

TEST_F(PageObjectsTest, RemovingBelowTheBoundaryLowersItAndRemovingAboveDoesNot)
{
    const ANNOTATION_ID a = Place(ANNOTATION_SHAPE, kBoundary);
    const ANNOTATION_ID ruler = Place(ANNOTATION_RULER, kTop);
    // The ruler is at index 1, which is not below the boundary of 1, so the boundary stays.
    // Removing a from index 0 then lowers it to 0.
    page.RemoveFromForeground(ruler);
    EXPECT_EQ(Boundary(), 1);
    page.RemoveFromForeground(a);
    EXPECT_EQ(Boundary(), 0);
    // Removal touches only the foreground order. The object stays registered under its id and can
    // be placed again.
    EXPECT_NE(page.FindInMasterList(a), nullptr);
    // Removing an object that is already off the page, or a null one, must change nothing; in
    // particular it must not lower the boundary again.
    page.RemoveFromForeground(a);
    page.RemoveFromForeground(static_cast<IAnnotation4Base*>(nullptr));
    EXPECT_EQ(page.GetForegroundAnnotationCount(), 0u);
}

TEST_F(PageObjectsTest, ARemovedObjectLeavesTheSelectionWhileStillOnThePage)
{
    const ANNOTATION_ID a = Place();
    const ANNOTATION_ID b = Place();
    CRecordingSelection& selection = document.Selection();
    selection.selected.insert(a);
    // Only a selected object is reported to the selection, so removing b makes no call.
    page.RemoveFromForeground(b);
    EXPECT_TRUE(selection.calls.empty());

    bool onPageWhenDeselected = false;
    // The callback samples the page in the middle of the removal. Deselection has to come first,
    // so that whoever handles it can still find the object in the foreground.
    selection.onRemove = [&](ANNOTATION_ID id) { onPageWhenDeselected = page.IsInForegroundList(id); };
    page.RemoveFromForeground(a);
    EXPECT_EQ(selection.calls, (std::vector<std::string>{"remove " + std::to_string(a) + " -1"}));
    EXPECT_TRUE(onPageWhenDeselected);
    EXPECT_FALSE(page.IsInForegroundList(a));
    // The last name asked of the document's page list is this page's own.
    EXPECT_EQ(document.pageList->requested.back(), CAtlString(L"page0.svg"));
}

// An applied order replaces the old one completely, and the boundary ends up equal to its length.
// Tools get no exception: the ruler was above a boundary of 1, and after the call both objects are
// below a boundary of 2.
TEST_F(PageObjectsTest, OrderOfTheSameLengthSetsTheBoundaryToTheCount)
{
    const ANNOTATION_ID a = Place(ANNOTATION_SHAPE, kBoundary);
    const ANNOTATION_ID ruler = Place(ANNOTATION_RULER, kTop);
    CAtlArray<ANNOTATION_ID> order;
    order.Add(ruler);
    order.Add(a);
    EXPECT_EQ(page.ApplyAnnotationIDArray(order), S_OK);
    EXPECT_EQ(StackOf(page), (std::vector<ANNOTATION_ID>{ruler, a}));
    EXPECT_EQ(Boundary(), 2);

    const ANNOTATION_ID c = Register();
    order.Add(c);
    EXPECT_EQ(page.ApplyAnnotationIDArray(order), S_OK);
    EXPECT_EQ(Boundary(), 3);
    // Dropping the first two entries leaves only c, so the boundary falls from 3 to 1.
    order.RemoveAt(0, 2);
    EXPECT_EQ(page.ApplyAnnotationIDArray(order), S_OK);
    EXPECT_EQ(Boundary(), 1);
}

TEST_F(PageObjectsTest, APlacedInfiniteClonerLosesTheFlagAndItsLocks)
{
    const ANNOTATION_ID id = Register();
    CComPtr<IAnnotation4Base> object = page.FindInMasterList(id);
    // Both properties are set while the object is registered but not yet placed, so clearing them
    // must be the work of the placement.
    object->PutProperty(CBoolProp(PROPID_CLONER, true));
    object->PutProperty(CLongProp(PROPID_LOCKFLAGS, 30));
    EXPECT_EQ(page.AddToForeground(id, kTop), S_OK);
    // Fresh property objects are filled from the annotation, so the checks read what it stores now
    // and not what was put in.
    CBoolProp cloner(PROPID_CLONER);
    CLongProp locks(PROPID_LOCKFLAGS);
    object->GetProperty(&cloner);
    object->GetProperty(&locks);
    EXPECT_FALSE(cloner.m_value);
    EXPECT_EQ(locks.m_value, 0);
}

TEST_F(PageObjectsTest, RegisteringKeepsOrGivesIdsAndFilesMembersOfGroups)
{
    CComPtr<CPageObject> kept = MakeObject(ANNOTATION_SHAPE);
    PageObjects::PutId(kept.p, 42);
    // With false the object keeps the id it brings, here 42. With true, as below, it gets a new
    // one, even though it is already registered.
    EXPECT_EQ(page.AddToMasterList(kept.p, false), 42);
    EXPECT_EQ(page.AnnotationForGUID(GuidOf(kept.p)), static_cast<IAnnotation4Base*>(kept.p));

    const ANNOTATION_ID renewed = page.AddToMasterList(kept.p, true);
    EXPECT_NE(renewed, 42);
    EXPECT_EQ(IdOf(kept.p), renewed);

    CComPtr<CPageObject> inner = MakeObject(ANNOTATION_PEN);
    CComPtr<CPageObject> carried = MakeObject(ANNOTATION_PEN);
    PageObjects::PutId(carried.p, 77);
    // One member has been given no id and the other carries 77. Registering the group gives the
    // first an id and files it in the master list; the second keeps 77 but is not filed, so a
    // lookup of 77 finds nothing.
    CComPtr<IAnnotation4Base> group = MakeGroup({inner, carried});
    const ANNOTATION_ID groupId = page.AddToMasterList(group, true);
    EXPECT_NE(groupId, -1);
    EXPECT_NE(IdOf(inner.p), -1);
    EXPECT_EQ(page.FindInMasterList(IdOf(inner.p)), static_cast<IAnnotation4Base*>(inner.p));
    EXPECT_EQ(IdOf(carried.p), 77);
    EXPECT_EQ(page.FindInMasterList(77), nullptr);

    EXPECT_EQ(page.AddToForeground(groupId, kTop), S_OK);
    // The two index lookups differ for group members: GetForegroundAnnotationIndex2 answers with
    // the place of the enclosing group, while GetForegroundAnnotationIndex knows only ids that are
    // in the order themselves.
    EXPECT_EQ(page.GetForegroundAnnotationIndex2(IdOf(inner.p)), page.GetForegroundAnnotationIndex(groupId));
    EXPECT_EQ(page.GetForegroundAnnotationIndex(IdOf(inner.p)), -1);
}

// Three shapes take indexes 0 to 2, the group 3 and the last object 4. The three members then fill
// 3, 4 and 5 in their order within the group, which moves the last object to 6.
TEST_F(PageObjectsTest, UngroupingPutsTheMembersInTheGroupsPlace)
{
    for (int i = 0; i < 3; ++i)
        Place();
    std::vector<CComPtr<CPageObject>> members{MakeObject(ANNOTATION_PEN), MakeObject(ANNOTATION_SHAPE),
                                              MakeObject(ANNOTATION_TEXT)};
    CComPtr<IAnnotation4Base> group = MakeGroup(members);
    const ANNOTATION_ID groupId = page.AddToMasterList(group, true);
    EXPECT_EQ(page.AddToForeground(groupId, kTop), S_OK);
    const ANNOTATION_ID last = Place();

    CAtlArray<ANNOTATION_ID> children;
    EXPECT_EQ(page.UngroupForegroundAnnotation(groupId, children, 0), S_OK);

    const std::vector<ANNOTATION_ID> ids{IdOf(members[0].p), IdOf(members[1].p), IdOf(members[2].p)};
    EXPECT_EQ(Ids(children), ids);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(page.GetForegroundAnnotationIndex(ids[i]), 3 + i);
    EXPECT_EQ(page.GetForegroundAnnotationIndex(last), 6);
    EXPECT_EQ(page.GetForegroundAnnotationIndex(groupId), -1);
    // The emptied place does not unregister the group; its id still leads to the same object.
    EXPECT_EQ(page.FindInMasterList(groupId), group);
}

TEST_F(PageObjectsTest, UngroupingRefusesUnknownIdsAndObjectsThatAreNoPlacedGroup)
{
    CAtlArray<ANNOTATION_ID> children;
    // S_FALSE counts as success for the SUCCEEDED macro, so a caller who must know whether
    // anything was ungrouped has to compare with S_OK.
    EXPECT_EQ(page.UngroupForegroundAnnotation(500, children, 0), S_FALSE);
    const ANNOTATION_ID shape = Place();
    EXPECT_EQ(page.UngroupForegroundAnnotation(shape, children, 0), E_INVALIDARG);
    CComPtr<IAnnotation4Base> group = MakeGroup({MakeObject(ANNOTATION_PEN)});
    // The group is registered but not in the foreground order, so there is no place for its
    // members to take. It is refused like an object that is no group.
    const ANNOTATION_ID unplaced = page.AddToMasterList(group, true);
    EXPECT_EQ(page.UngroupForegroundAnnotation(unplaced, children, 0), E_INVALIDARG);
    // A refusal leaves no trace: the output list stays empty and the order still holds just the
    // shape.
    EXPECT_EQ(children.GetCount(), 0u);
    EXPECT_EQ(StackOf(page), (std::vector<ANNOTATION_ID>{shape}));
}

TEST_F(PageObjectsTest, UngroupingAMirroredGroupAnnouncesEachFlipAfterItsMove)
{
    CComPtr<CPageObject> member = MakeObject(ANNOTATION_SHAPE, RectF(0, 0, 10, 10));
    CComPtr<CPageObject> other = MakeObject(ANNOTATION_SHAPE, RectF(90, 40, 10, 10));
    CComPtr<IAnnotation4Base> group = MakeGroup({member, other});
    group->PutProperty(CBoolProp(PROPID_FLIPHORIZONTAL, true));
    group->PutProperty(CBoolProp(PROPID_FLIPVERTICAL, true));
    const ANNOTATION_ID groupId = page.AddToMasterList(group, true);
    EXPECT_EQ(page.AddToForeground(groupId, kTop), S_OK);

    std::vector<std::string> events;
    std::vector<RectF> moves;
    CFoliosetNotifier* notifier = document.GetNotifier();
    // The id is read after the group was registered, because that step gives the member its id.
    const ANNOTATION_ID memberId = IdOf(member.p);
    notifier->AnnotationMoved += [&](PAGE_ID, ANNOTATION_ID id, RectF from, RectF to, const POINTER_ID& pointer) {
        // The other member of the group is not followed here; without this filter its events could
        // mix into the expected sequence.
        if (id != memberId)
            return;
        events.push_back("moved");
        moves.push_back(from);
        moves.push_back(to);
        // The pointer id given to the ungroup call is handed on to the listeners.
        EXPECT_EQ(pointer, 5);
    };
    notifier->PropertyChanged += [&](PAGE_ID, ANNOTATION_ID id, const CAnnProp* before, const CAnnProp* after,
                                     const POINTER_ID&) {
        if (id != memberId)
            return;
        events.push_back("property " + std::to_string(after->m_propertyID));
        EXPECT_FALSE(static_cast<const CBoolProp*>(before)->m_value);
        EXPECT_TRUE(static_cast<const CBoolProp*>(after)->m_value);
    };

    CAtlArray<ANNOTATION_ID> children;
    ASSERT_EQ(page.UngroupForegroundAnnotation(groupId, children, 5), S_OK);

    // Each mirrored axis is announced as a pair, first the move and then the flag that goes from
    // false to true. The numbers are property ids.
    EXPECT_EQ(events, (std::vector<std::string>{"moved", "property 50", "moved", "property 51"}));
    // The vector holds from and to in turn, so two moves give four rectangles. The first move
    // changes x alone, as its end still has y 0, and the second changes y alone.
    ASSERT_EQ(moves.size(), 4u);
    EXPECT_FLOAT_EQ(moves[0].X, 0);
    EXPECT_FLOAT_EQ(moves[0].Y, 0);
    EXPECT_FLOAT_EQ(moves[1].Y, 0);
    // The second move starts where the first ended.
    EXPECT_FLOAT_EQ(moves[2].X, moves[1].X);
    EXPECT_FLOAT_EQ(moves[2].Y, moves[1].Y);
    EXPECT_FLOAT_EQ(moves[3].X, moves[1].X);
    // The announced end has to agree with where the member really is, or listeners that replay the
    // moves would drift away from the page.
    EXPECT_FLOAT_EQ(moves[3].Y, member->Bounds().Y);
    EXPECT_FLOAT_EQ(moves[1].X, member->Bounds().X);
}

TEST_F(PageObjectsTest, UngroupingATurnedGroupAnnouncesTheTurnAboutTheGroupCentre)
{
    CComPtr<CPageObject> line = MakeObject(ANNOTATION_STRAIGHTLINE, RectF(0, 0, 100, 10));
    CComPtr<CPageObject> shape = MakeObject(ANNOTATION_SHAPE, RectF(0, 40, 100, 10));
    CComPtr<IAnnotation4Base> group = MakeGroup({line, shape});
    group->put_Rotation(30.0f, nullptr);
    const ANNOTATION_ID groupId = page.AddToMasterList(group, true);
    EXPECT_EQ(page.AddToForeground(groupId, kTop), S_OK);
    // The centre is taken while the group is still whole, for comparison with the point the events
    // report.
    const PointF centre = CAnnotationManipulator::GetAnnotationCenter(group);

    std::map<ANNOTATION_ID, std::pair<float, float>> turns;
    document.GetNotifier()->AnnotationRotated += [&](PAGE_ID, ANNOTATION_ID id, float from, float to,
                                                     const POINTER_ID&, PointF* about) {
        turns[id] = std::make_pair(from, to);
        // This assertion leaves only the handler, not the test, but it does keep a null pointer
        // from being read below.
        ASSERT_NE(about, nullptr);
        EXPECT_FLOAT_EQ(about->X, centre.X);
        EXPECT_FLOAT_EQ(about->Y, centre.Y);
    };
    CAtlArray<ANNOTATION_ID> children;
    ASSERT_EQ(page.UngroupForegroundAnnotation(groupId, children, 0), S_OK);

    ASSERT_EQ(turns.size(), 2u);
    EXPECT_FLOAT_EQ(turns[IdOf(shape.p)].first, 0.0f);
    EXPECT_FLOAT_EQ(turns[IdOf(shape.p)].second, 30.0f);
    // Both members end at the group's 30 degrees, but the straight line is announced as starting
    // from -30 and the shape from 0. Listeners must therefore not assume that the start is 0.
    EXPECT_FLOAT_EQ(turns[IdOf(line.p)].first, -30.0f);
    EXPECT_FLOAT_EQ(turns[IdOf(line.p)].second, 30.0f);
}

// A swap exchanges the identities, not the entries of the order. The list still reads idA, idB,
// but each id now leads to the other object, and the GUID lookup follows as well.
TEST_F(PageObjectsTest, SwappedObjectsTradeIdsGuidsAndPlaces)
{
    const ANNOTATION_ID idA = Place();
    const ANNOTATION_ID idB = Place();
    CComPtr<IAnnotation4Base> a = page.FindInMasterList(idA);
    CComPtr<IAnnotation4Base> b = page.FindInMasterList(idB);
    const CAtlString guidA = GuidOf(a);
    const CAtlString guidB = GuidOf(b);

    page.SwapAnnotations(a, b);

    EXPECT_EQ(page.FindInMasterList(idB), a);
    EXPECT_EQ(page.FindInMasterList(idA), b);
    EXPECT_EQ(IdOf(a), idB);
    EXPECT_EQ(GuidOf(a), guidB);
    EXPECT_EQ(page.AnnotationForGUID(guidB), a);
    EXPECT_EQ(page.AnnotationForGUID(guidA), b);
    EXPECT_EQ(StackOf(page), (std::vector<ANNOTATION_ID>{idA, idB}));
}

// The new object moves in under the old id, so the order needs no change. Unlike in a swap, it is
// found by its own GUID, and the replaced one's GUID leads nowhere.
TEST_F(PageObjectsTest, ASubstituteTakesTheIdAndTheOldGuidIsForgotten)
{
    const ANNOTATION_ID id = Place();
    CComPtr<IAnnotation4Base> old = page.FindInMasterList(id);
    const CAtlString oldGuid = GuidOf(old);
    CComPtr<CPageObject> replacement = MakeObject(ANNOTATION_TEXT);

    EXPECT_EQ(page.Substitute(id, replacement.p), S_OK);

    EXPECT_EQ(page.FindInMasterList(id), static_cast<IAnnotation4Base*>(replacement.p));
    EXPECT_EQ(IdOf(replacement.p), id);
    EXPECT_EQ(page.AnnotationForGUID(oldGuid), nullptr);
    EXPECT_EQ(page.AnnotationForGUID(GuidOf(replacement.p)), static_cast<IAnnotation4Base*>(replacement.p));
    EXPECT_EQ(StackOf(page), (std::vector<ANNOTATION_ID>{id}));
}

// The target list is rewritten in place to fit what is on the page now. From C, B, A the entry A
// is dropped because the current stack B, C, D lacks it, and D is added because the target lacked
// it, which gives C, B, D.
TEST_F(PageObjectsTest, AStoredOrderingIsFittedToTheCurrentStack)
{
    const ANNOTATION_ID A = Register(), B = Register(), C = Register(), D = Register();
    CAtlArray<ANNOTATION_ID> current;
    current.Add(B);
    current.Add(C);
    current.Add(D);
    EXPECT_EQ(page.ApplyAnnotationIDArray(current), S_OK);
    CAtlArray<ANNOTATION_ID> replaced;
    replaced.Add(A);
    replaced.Add(B);
    replaced.Add(C);
    CAtlArray<ANNOTATION_ID> target;
    target.Add(C);
    target.Add(B);
    target.Add(A);

    page.MergeForegroundAnnotations(replaced, target);

    EXPECT_EQ(Ids(target), (std::vector<ANNOTATION_ID>{C, B, D}));
}

TEST_F(PageObjectsTest, LookupsSkipIdsWithoutObjectsAndAnswerNullOrMinusOne)
{
    const ANNOTATION_ID a = Place();
    CAtlArray<ANNOTATION_ID> order;
    order.Add(a);
    // The order accepts an id that has no object. Lookups that return objects skip it or answer
    // null, while IsInForegroundList compares ids alone and still says true.
    order.Add(321);
    EXPECT_EQ(page.ApplyAnnotationIDArray(order), S_OK);
    CAnnotationArray objects;
    page.GetAnnotationArray(objects);
    ASSERT_EQ(objects.GetCount(), 1u);
    EXPECT_EQ(IdOf(objects[0]), a);
    EXPECT_EQ(page.GetForegroundAnnotationByIndex(1), nullptr);
    // Index 2 is past the end of the two entries, and gets the same null as index 1, whose id has
    // no object.
    EXPECT_EQ(page.GetForegroundAnnotationByIndex(2), nullptr);
    EXPECT_EQ(page.GetForegroundAnnotationIndex(static_cast<IAnnotation4Base*>(nullptr)), -1);
    EXPECT_EQ(page.AnnotationForGUID(L"no such guid"), nullptr);
    EXPECT_TRUE(page.IsInForegroundList(321));

    CAtlArray<CComPtr<IAnnotation4Base>> all;
    page.GetAllAnnotations(all);
    EXPECT_EQ(all.GetCount(), 1u);
}

TEST_F(PageObjectsTest, EmptinessCountsLockedObjectsPatternsAndBackgroundAsAsked)
{
    const ANNOTATION_ID locked = Place();
    // The locked object stays on the page for the whole test, so every later "empty" answer also
    // depends on the first argument being false, which leaves locked objects out.
    page.FindInMasterList(locked)->PutProperty(CLongProp(PROPID_LOCKFLAGS, 30));
    EXPECT_TRUE(page.IsItemLocked(locked));
    EXPECT_FALSE(page.IsItemLocked(999));

    EXPECT_TRUE(page.IsEmpty(false, false, true));
    EXPECT_FALSE(page.IsEmpty(true, false, true));

    SDBrushConfigure hatch;
    hatch.m_eBrushType = SDBrushTypeHatchFill;
    EXPECT_TRUE(page.SetBackgroundBrush(hatch));
    // The third argument makes the background count. The hatch brush fills the page when asked
    // with true and is ignored with false.
    EXPECT_FALSE(page.IsEmpty(false, false, true));
    EXPECT_TRUE(page.IsEmpty(false, false, false));

    SDBrushConfigure clear;
    clear.m_eBrushType = SDBrushConfigure::BrushTypeTransparent;
    EXPECT_TRUE(page.SetBackgroundBrush(clear));
    EXPECT_TRUE(page.IsEmpty(false, false, true));

    // One step away from 0x00FFFFFF is already enough for the page to count as filled.
    EXPECT_TRUE(page.SetBackgroundColor(0x00FFFFFE));
    EXPECT_FALSE(page.IsEmpty(false, false, true));
    EXPECT_TRUE(page.SetBackgroundColor(0x00FFFFFF));
    EXPECT_TRUE(page.IsEmpty(false, true, true));
    // The protected pattern is not in the foreground order. It counts only when the second
    // argument is true, so the last two checks differ in that argument alone.
    EXPECT_EQ(page.SetProtectedRepeatingPattern(AsBase(MakeObject(ANNOTATION_RASTERIMAGE))), S_OK);
    EXPECT_FALSE(page.IsEmpty(false, true, true));
    EXPECT_TRUE(page.IsEmpty(false, false, true));
}

TEST_F(PageObjectsTest, InkTestsLookThroughGroupsAndSkipLockedObjects)
{
    EXPECT_FALSE(page.IsItemInk(CComPtr<IAnnotation4Base>()));
    EXPECT_TRUE(page.IsItemInk(AsBase(MakeObject(ANNOTATION_HILIGHTER))));
    EXPECT_TRUE(page.IsItemInk(AsBase(MakeObject(ANNOTATION_CALLIGRAPHIC))));
    EXPECT_FALSE(page.IsItemInk(AsBase(MakeObject(ANNOTATION_SHAPE))));
    EXPECT_TRUE(page.IsItemInk(MakeGroup({MakeObject(ANNOTATION_PEN), MakeObject(ANNOTATION_FANCYPEN)})));
    EXPECT_FALSE(page.IsItemInk(MakeGroup({MakeObject(ANNOTATION_PEN), MakeObject(ANNOTATION_TEXT)})));
    // A group is ink when no member is something else, so a group without members passes. A null
    // object, by contrast, is not ink.
    EXPECT_TRUE(page.IsItemInk(MakeGroup({})));

    const ANNOTATION_ID pen = Place(ANNOTATION_PEN);
    page.FindInMasterList(pen)->PutProperty(CLongProp(PROPID_LOCKFLAGS, 30));
    Place(ANNOTATION_SHAPE);
    // The only pen is locked and the shape is no ink. One unlocked pen is then enough, even with
    // the shape still there.
    EXPECT_FALSE(page.IsInked());
    Place(ANNOTATION_PEN);
    EXPECT_TRUE(page.IsInked());
}

TEST_F(PageObjectsTest, ContentTestsFindModelsAndMovies)
{
    EXPECT_FALSE(page.Has3DObject());
    EXPECT_FALSE(page.HasFlashOrVideo());
    Place(ANNOTATION_3D);
    EXPECT_TRUE(page.Has3DObject());
    // The video is never placed in the foreground; it is found through the page's protected
    // pattern.
    EXPECT_EQ(page.SetProtectedNonRepeatingPattern(AsBase(MakeObject(ANNOTATION_VIDEO))), S_OK);
    EXPECT_TRUE(page.HasFlashOrVideo());
}

TEST_F(PageObjectsTest, APageWithoutDownloadsNeedsNoConfirmation)
{
    Place();
    EXPECT_FALSE(page.IsActiveDownloadOnPage());
    EXPECT_FALSE(page.IsDownloadCancelConfirmationRequired());
    // With no download running there is nothing to ask the user, so the confirmation counts as
    // given, while cancelling and redoing report that they did nothing.
    EXPECT_TRUE(page.HandleDownloadCancellationConfirmation());
    EXPECT_FALSE(page.CancelDownloadsIfNecessary());
    EXPECT_FALSE(page.HandleRedoDownload());
}

TEST_F(PageObjectsTest, ClearingDownloadsUntagsThemAndOptionallyTakesThemOff)
{
    const ANNOTATION_ID download = Place();
    Place();
    CComPtr<IAnnotation4Base> placeholder = page.FindInMasterList(download);
    // A tag on an ordinary shape is all that makes it an active download for the page, so no real
    // transfer is needed.
    placeholder->PutProperty(CLongProp(PROPID_DOWNLOADTAG, 7));
    EXPECT_TRUE(page.IsActiveDownloadOnPage());
    EXPECT_TRUE(page.IsDownloadCancelConfirmationRequired());

    // With true the tagged object also leaves the foreground. The untagged one stays, which is why
    // the count is 1.
    page.ClearDownloadAnnotations(true);
    EXPECT_FALSE(page.IsActiveDownloadOnPage());
    EXPECT_EQ(page.GetForegroundAnnotationIndex(download), -1);
    EXPECT_EQ(page.GetForegroundAnnotationCount(), 1u);
}

// The caller's array is not cleared: the 5 is still there afterwards, and a page without ordering
// items adds nothing.
TEST_F(PageObjectsTest, OrderingNumbersAreAppended)
{
    CAtlArray<ANNOTATION_ID> out;
    out.Add(5);
    page.GetOrderingNumberArray(out);
    EXPECT_EQ(Ids(out), (std::vector<ANNOTATION_ID>{5}));
}

}  // namespace

namespace {

// A page tells at once whether an object of a kind is in its master list,
// as the layers ask before they would ask each object of a full page.
TEST_F(PageObjectsTest, APageHoldsTheKindsOfTheObjectsItsMasterListHolds)
{
    // Each case changes the page through the fixture it is given, and the flag tells whether the
    // kind must still be reported. The answer follows the master list and not the foreground, so
    // it has to survive removal and swapping but not replacement or emptying.
    const struct {
        const char* how;
        std::function<void(PageObjectsTest&)> make;
        bool holds;
    } cases[] = {
        {"nothing entered", [](PageObjectsTest&) {}, false},
        {"placed", [](PageObjectsTest& t) { t.Place(ANNOTATION_URL); }, true},
        {"taken off the page, kept for undo",
         [](PageObjectsTest& t) { t.page.RemoveFromForeground(t.Place(ANNOTATION_URL)); }, true},
        {"a member of a placed group",
         [](PageObjectsTest& t) {
             const ANNOTATION_ID id = t.page.AddToMasterList(t.MakeGroup({MakeObject(ANNOTATION_URL)}), true);
             EXPECT_EQ(t.page.AddToForeground(id, kTop), S_OK);
         },
         true},
        {"replaced by an object of another kind",
         [](PageObjectsTest& t) { EXPECT_EQ(t.page.Substitute(t.Place(ANNOTATION_URL), AsBase(MakeObject(ANNOTATION_TEXT))), S_OK); },
         false},
        {"the page emptied",
         [](PageObjectsTest& t) {
             t.Place(ANNOTATION_URL);
             t.page.EmptyModel();
         },
         false},
        {"brought back from the page's backup",
         [](PageObjectsTest& t) {
             t.Place(ANNOTATION_URL);
             // The backup has to be taken before the page is emptied, since restoring brings back
             // what it held at that moment.
             t.page.BackupModel();
             t.page.EmptyModel();
             EXPECT_EQ(t.page.RestoreModel(), S_OK);
         },
         true},
        {"swapped with an object of another kind",
         [](PageObjectsTest& t) {
             CComPtr<IAnnotation4Base> url = t.page.FindInMasterList(t.Place(ANNOTATION_URL));
             CComPtr<IAnnotation4Base> text = t.page.FindInMasterList(t.Place(ANNOTATION_TEXT));
             t.page.SwapAnnotations(url, text);
         },
         true},
    };
    for (const auto& c : cases) {
        // All cases share one page, so it is emptied before each of them; otherwise a URL object
        // from an earlier case would make a later expectation of false fail.
        page.EmptyModel();
        c.make(*this);
        EXPECT_EQ(page.HoldsObjectOfKind(ANNOTATION_URL), c.holds) << c.how;
        // No case enters a widget, so a page that claimed every kind would be caught here.
        EXPECT_FALSE(page.HoldsObjectOfKind(ANNOTATION_WIDGET)) << c.how;
    }
}

} // namespace

// A listed object tells its page of its moves, and no page that lost it or
// is gone: a page gone while its objects live on (in the undo history, on
// the clipboard) would be told through a dangling pointer.
TEST(PagePlaceListening, OnlyThePageThatListsAnObjectIsToldOfItsMoves)
{
    EnsureDocumentTestEnvironment();
    CTestDocument document;
    // Held by a pointer so that the page can be destroyed in the middle of the test while its
    // objects live on.
    auto page = std::make_unique<CNotePageModel>(&document, L"page0.svg", L"Page 1");
    // Converted to the listener interface once, so that the comparisons below are between pointers
    // of the same type.
    IAnnotationChangeListener* const listening = page.get();
    CComPtr<IAnnotation4Base> a(MakeObject(ANNOTATION_SHAPE).p), b(MakeObject(ANNOTATION_SHAPE).p),
        c(MakeObject(ANNOTATION_SHAPE).p), d(MakeObject(ANNOTATION_SHAPE).p);
    const ANNOTATION_ID idA = page->AddToMasterList(a, true);
    page->AddToMasterList(b, true);
    page->AddToMasterList(d, true);
    EXPECT_EQ(a->GetChangeListener(), listening);

    // Swapped objects are both still listed.
    CComPtr<IAnnotation4Base> first = a, second = b;
    page->SwapAnnotations(first, second);
    EXPECT_EQ(a->GetChangeListener(), listening);
    EXPECT_EQ(b->GetChangeListener(), listening);

    // One put in another's place: the one put aside is no longer told.
    EXPECT_EQ(page->Substitute(PageObjects::IdOf(b), c), S_OK);
    EXPECT_EQ(b->GetChangeListener(), nullptr);
    EXPECT_EQ(c->GetChangeListener(), listening);
    EXPECT_EQ(a->GetChangeListener(), listening) << "object " << idA;

    // Destroying the page must detach it from each object still listed: a, the substitute c, and
    // d, which nothing has touched since it was registered. The local pointers keep all three
    // alive for the check.
    page.reset();
    for (IAnnotation4Base* object : {a.p, c.p, d.p})
        EXPECT_EQ(object->GetChangeListener(), nullptr);
}
