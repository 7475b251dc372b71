// Erasing with real pen strokes: marking, the clean-up into fragments and
// rebuilt groups, undo's way back, and clearing a page's ink.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "AnnotationFactory.h"
#include "AnnotationPen.h"
#include "AutoUndoCommand.h"
#include "PageEditingTestSupport.h"
#include "SDRegion.h"
#include "TallixPageAttr.h"
#include "UndoRedoManager.h"

namespace {

class EraserCleanupTest : public PageEditingTest
{
protected:
    EraserCleanupTest()
    {
        CFoliosetNotifier* n = document.GetNotifier();
        const ListenerPriority::PriorityValue p = ListenerPriority::Normal;
        n->AnnotationsErased.addEventListener(
            [this](PAGE_ID, const CAtlArray<ANNOTATION_ID>& removed, const CAtlArray<ANNOTATION_ID>& added,
                   const CAtlArray<tagErasedAnnotationInfo>& before, const CAtlArray<tagErasedAnnotationInfo>&) {
                Log("erased -" + Text(removed) + " +" + Text(added) + " infos " + std::to_string(before.GetCount()));
            },
            p);
        n->UserAnnotationCreated.addEventListener(
            [this](PAGE_ID, ANNOTATION_ID id) { Log("placed " + std::to_string(id)); }, p);
        n->UserAnnotationDeleted.addEventListener(
            [this](PAGE_ID, ANNOTATION_ID id) { Log("taken " + std::to_string(id)); }, p);
        n->PageCleared.addEventListener([this](PAGE_ID) { Log("cleared"); }, p);
        n->PageRdfDeleted.addEventListener([this](PAGE_ID) { Log("rdf gone"); }, p);
        n->CommandStarting.addEventListener(
            [this](tagUNDOREDOTYPE type) { Log("command " + std::to_string(int(type))); }, p);
    }

    // A horizontal pen stroke on the page's master list, not yet placed.
    CComPtr<IAnnotation4Base> Stroke(float y, float from = 0, float to = 100)
    {
        CComPtr<CoAnnotationPen> pen;
        pen.Attach(new CoAnnotationPen(nullptr));
        CAtlArray<PointF> points;
        points.Add(PointF(from, y));
        points.Add(PointF(to, y));
        pen->InitializeAnnotationFromVectorList(points);
        return CComPtr<IAnnotation4Base>(pen.p);
    }

    ANNOTATION_ID PlaceStroke(float y) { return PlaceObject(Stroke(y)); }

    // A group of the objects, entered and placed.
    ANNOTATION_ID PlaceGroup(std::initializer_list<CComPtr<IAnnotation4Base>> members)
    {
        CComPtr<IAnnotation4List> group = CreateCollectionObject(document.GetTempFileManager());
        for (const CComPtr<IAnnotation4Base>& member : members) {
            controller->AddToMasterList(member, true);
            group->InsertAnnotation(member, -1);
        }
        return PlaceObject(PageObjects::Query<IAnnotation4Base>(group, UUID_IAnnotation4Base));
    }

    std::vector<ANNOTATION_ID> Children(ANNOTATION_ID group)
    {
        std::vector<ANNOTATION_ID> ids;
        CComPtr<IAnnotation4List> list =
            PageObjects::Query<IAnnotation4List>(model->FindInMasterList(group), UUID_IAnnotation4List);
        for (unsigned i = 0; list != nullptr && i < list->GetCount(); ++i)
            ids.push_back(IdOf(list->GetSubAnnotationByIndex(i)));
        return ids;
    }

    void EraseAt(float x, float y, float radius = 5) { controller->DoEraseCircleInForegroundList(PointF(x, y), radius); }
};

TEST_F(EraserCleanupTest, ACutStrokeBecomesTwoFragmentsInReverseOrderAtItsPlace)
{
    const ANNOTATION_ID below = Place(RectF(0, 200, 10, 10));
    const ANNOTATION_ID stroke = PlaceStroke(50);
    const ANNOTATION_ID above = Place(RectF(0, 300, 10, 10));
    Reset();
    EraseAt(50, 50);
    EXPECT_EQ(Events("redraw").size(), 1u);
    EXPECT_TRUE(controller->IsDirty());
    EXPECT_EQ(::Ids(Foreground()), (std::vector<ANNOTATION_ID>{below, stroke, above}));

    events.clear();
    controller->CleanupEraserMess(1.0f);
    const std::vector<ANNOTATION_ID> now = ::Ids(Foreground());
    ASSERT_EQ(now.size(), 4u);
    const ANNOTATION_ID first = now[2], second = now[1];  // the later fragment stands lower
    EXPECT_EQ(now[0], below);
    EXPECT_EQ(now[3], above);
    EXPECT_GT(first, stroke);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(Raw(second).X, 55);  // the right piece: the later fragment
    EXPECT_EQ(Events("erased"),
              (std::vector<std::string>{"erased -{" + std::to_string(stroke) + "} +{" + std::to_string(first) + " " +
                                        std::to_string(second) + "} infos 0"}));
    EXPECT_EQ(Events("removed"), (std::vector<std::string>{"removed {" + std::to_string(stroke) + "}"}));

    // A second run finds nothing left to do.
    events.clear();
    controller->CleanupEraserMess(1.0f);
    EXPECT_TRUE(events.empty());
}

TEST_F(EraserCleanupTest, AStrokeErasedWhollyDisappearsAndLockedObjectsAreNeverMarked)
{
    const ANNOTATION_ID gone = PlaceObject(Stroke(50, 0, 4));
    const ANNOTATION_ID locked = PlaceObject(Stroke(50, 0, 4));
    model->FindInMasterList(locked)->PutProperty(CLongProp(PROPID_LOCKFLAGS, 1));
    Reset();
    EraseAt(2, 50, 20);
    controller->CleanupEraserMess(2.0f);
    EXPECT_EQ(::Ids(Foreground()), (std::vector<ANNOTATION_ID>{locked}));
    EXPECT_EQ(Events("erased"), (std::vector<std::string>{"erased -{" + std::to_string(gone) + "} +{} infos 0"}));

    // Touching only the locked stroke, or nothing: no event at all.
    events.clear();
    EraseAt(2, 50, 20);
    EraseAt(500, 500);
    controller->CleanupEraserMess(1.0f);
    EXPECT_TRUE(events.empty());
}

TEST_F(EraserCleanupTest, AGroupIsRebuiltWithTheFragmentsInOrder)
{
    CComPtr<IAnnotation4Base> a = Stroke(10), b = Stroke(20), c = Stroke(30);
    const ANNOTATION_ID group = PlaceGroup({a, b, c});
    Reset();
    EraseAt(50, 30);
    controller->CleanupEraserMess(1.0f);
    const std::vector<ANNOTATION_ID> now = ::Ids(Foreground());
    ASSERT_EQ(now.size(), 1u);
    const ANNOTATION_ID rebuilt = now[0];
    EXPECT_NE(rebuilt, group);
    const std::vector<ANNOTATION_ID> children = Children(rebuilt);
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[0], IdOf(a));
    EXPECT_EQ(children[1], IdOf(b));
    EXPECT_LT(children[2], children[3]);  // inside a group fragments keep their order
    EXPECT_EQ(Events("erased"),
              (std::vector<std::string>{"erased -{" + std::to_string(group) + "} +{" + std::to_string(rebuilt) +
                                        "} infos 4"}));
    EXPECT_EQ(Events("placed"), (std::vector<std::string>{"placed " + std::to_string(rebuilt)}));
    EXPECT_EQ(Events("taken"), (std::vector<std::string>{"taken " + std::to_string(group)}));
}

TEST_F(EraserCleanupTest, NestedGroupsCollapseOrVanishAndTheTopGroupStaysAGroup)
{
    // top = {inner = {x, y}, z}: y and z erased wholly leave the inner
    // group one child, which takes its place; the top group keeps x alone.
    CComPtr<IAnnotation4Base> x = Stroke(10), y = Stroke(100, 0, 4), z = Stroke(100, 200, 204);
    CComPtr<IAnnotation4List> inner = CreateCollectionObject(document.GetTempFileManager());
    controller->AddToMasterList(x, true);
    controller->AddToMasterList(y, true);
    inner->InsertAnnotation(x, -1);
    inner->InsertAnnotation(y, -1);
    const ANNOTATION_ID top = PlaceGroup({PageObjects::Query<IAnnotation4Base>(inner, UUID_IAnnotation4Base), z});
    Reset();
    EraseAt(2, 100, 10);
    EraseAt(202, 100, 10);
    controller->CleanupEraserMess(1.0f);
    std::vector<ANNOTATION_ID> now = ::Ids(Foreground());
    ASSERT_EQ(now.size(), 1u);
    EXPECT_NE(now[0], top);
    EXPECT_EQ(Children(now[0]), (std::vector<ANNOTATION_ID>{IdOf(x)}));

    // Everything of a group erased: the group goes without a replacement.
    CComPtr<IAnnotation4Base> p = Stroke(400, 0, 4), q = Stroke(400, 2, 6);
    const ANNOTATION_ID doomed = PlaceGroup({p, q});
    events.clear();
    EraseAt(3, 400, 20);
    controller->CleanupEraserMess(1.0f);
    now = ::Ids(Foreground());
    EXPECT_EQ(std::count(now.begin(), now.end(), doomed), 0);
    EXPECT_EQ(now.size(), 1u);
    EXPECT_EQ(Events("erased"), (std::vector<std::string>{"erased -{" + std::to_string(doomed) + "} +{} infos 0"}));
}

// The clean-up cuts what the eraser touched wherever it stands by then: a
// stroke grouped while the eraser was down is cut inside its new group, and
// one taken off the page is cut once it is back, at a later clean-up.
TEST_F(EraserCleanupTest, AStrokeTouchedIsCutInTheGroupItJoinedOrOnceItIsBack)
{
    CComPtr<IAnnotation4Base> cut = Stroke(50), kept = Stroke(150);
    const ANNOTATION_ID first = PlaceObject(cut), second = PlaceObject(kept);
    EraseAt(50, 50);
    CAtlArray<ANNOTATION_ID> members = Ids({first, second}), left;
    ANNOTATION_ID group = -1;
    ASSERT_EQ(controller->DoGroup(members, left, POINTER_ID(-1), group), S_OK);
    Reset();
    controller->CleanupEraserMess(1.0f);
    std::vector<ANNOTATION_ID> now = ::Ids(Foreground());
    ASSERT_EQ(now.size(), 1u);
    EXPECT_NE(now[0], group);
    const std::vector<ANNOTATION_ID> children = Children(now[0]);
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[2], second);
    EXPECT_EQ(Events("erased"), (std::vector<std::string>{"erased -{" + std::to_string(group) + "} +{" +
                                                           std::to_string(now[0]) + "} infos 3"}));

    const ANNOTATION_ID away = PlaceStroke(300);
    EraseAt(50, 300);
    model->RemoveFromForeground(away);
    Reset();
    controller->CleanupEraserMess(1.0f);
    EXPECT_TRUE(Events("erased").empty());
    ASSERT_EQ(model->AddToForeground(away, CNotePageModel::kOnTop), S_OK);
    // Erasing nowhere near it: its clean-up still cuts it.
    EraseAt(700, 700);
    controller->CleanupEraserMess(1.0f);
    now = ::Ids(Foreground());
    EXPECT_EQ(std::count(now.begin(), now.end(), away), 0);
    EXPECT_EQ(now.size(), 3u);
    ASSERT_EQ(Events("erased").size(), 1u);
    EXPECT_EQ(Events("erased")[0].compare(0, 10 + std::to_string(away).size(), "erased -{" + std::to_string(away) + "}"),
              0);
}

// A group the eraser went through and that was taken apart before the
// eraser was lifted: its member is cut where it stands on the page now.
TEST_F(EraserCleanupTest, AStrokeErasedInAGroupTakenApartIsCutOnThePage)
{
    CComPtr<IAnnotation4Base> cut = Stroke(50), kept = Stroke(150);
    const ANNOTATION_ID group = PlaceGroup({cut, kept});
    EraseAt(50, 50);
    CAtlArray<ANNOTATION_ID> members;
    ASSERT_EQ(controller->UngroupForegroundAnnotation(group, members, POINTER_ID(-1)), S_OK);
    Reset();
    controller->CleanupEraserMess(1.0f);
    const std::vector<ANNOTATION_ID> now = ::Ids(Foreground());
    EXPECT_EQ(std::count(now.begin(), now.end(), IdOf(cut)), 0);
    EXPECT_EQ(now.size(), 3u);
    ASSERT_EQ(Events("erased").size(), 1u);
    EXPECT_EQ(Events("erased")[0].compare(0, 10 + std::to_string(IdOf(cut)).size(),
                                          "erased -{" + std::to_string(IdOf(cut)) + "}"),
              0);
}

// An object that notes the rectangle each erase operation hands it, then
// reports a change of its own, as an object that erased something does; an
// object with nothing to erase may leave the rectangle as it was given.
class CEraseProbe : public CPageObject
{
public:
    CEraseProbe() : CPageObject(ANNOTATION_SHAPE) {}
    HRESULT EraseCircle(tagPOINT, int, CRect* rect) override { return Note(rect); }
    HRESULT ErasePolygon(const PointF*, CRect* rect) override { return Note(rect); }
    HRESULT EraseRegion(SDRegion&, CRect* rect) override { return Note(rect); }

    std::vector<bool> handedEmpty;

private:
    HRESULT Note(CRect* rect)
    {
        handedEmpty.push_back(rect->IsRectEmpty());
        rect->SetRect(1, 2, 30, 40);
        return S_OK;
    }
};

TEST_F(EraserCleanupTest, EveryEraseOperationIsHandedAnEmptyRectangle)
{
    std::vector<CComPtr<CEraseProbe>> probes(3);
    for (CComPtr<CEraseProbe>& probe : probes) {
        probe.Attach(new CEraseProbe);
        PlaceObject(probe.p);
    }
    const PointF corners[4] = {PointF(0, 0), PointF(10, 0), PointF(10, 10), PointF(0, 10)};
    SDRegion region(RectF(0, 0, 10, 10));
    EraseAt(5, 5);
    controller->DoErasePolygonInForegroundList(corners);
    controller->DoEraseRegionInForegroundList(region);
    for (const CComPtr<CEraseProbe>& probe : probes)
        EXPECT_EQ(probe->handedEmpty, std::vector<bool>(3, true));
}

// An erase comes back with Undo and goes again with Redo through the page's
// controller, and neither step leaves a pointer's selection holding what it
// takes off the page.
TEST_F(EraserCleanupTest, UndoAndRedoOfAnEraseLetGoOfTheSelectionOfWhatTheyTakeOff)
{
    document.pageModels->pages[L"page0.svg"] = model;
    document.pageList->perPage[L"page0.svg"] = controller;
    CUndoRedoManager& undo = *document.GetUndoRedoManager();
    const ANNOTATION_ID stroke = PlaceStroke(50);
    {
        // As the eraser layer ends an erase: one record for the pieces.
        CAutoUndoCommand command(&document, tagUNDOREDOTYPE(18), POINTER_ID(-1), 0);
        EraseAt(50, 50);
        controller->CleanupEraserMess(1.0f);
    }
    const std::vector<ANNOTATION_ID> pieces = ::Ids(Foreground());
    ASSERT_EQ(pieces.size(), 2u);
    controller->AddSelection(pieces[1], POINTER_ID(1), 0, false);
    ASSERT_TRUE(controller->GetPageSelection(1)->IsSelected(pieces[1]));

    undo.Undo();
    EXPECT_EQ(::Ids(Foreground()), (std::vector<ANNOTATION_ID>{stroke}));
    EXPECT_FALSE(controller->GetPageSelection(1)->IsSelected(pieces[1]));
    EXPECT_EQ(controller->GetPageSelection(1)->GetCount(), 0u);

    controller->AddSelection(stroke, POINTER_ID(1), 0, false);
    ASSERT_TRUE(controller->GetPageSelection(1)->IsSelected(stroke));
    undo.Redo();
    std::vector<ANNOTATION_ID> again = ::Ids(Foreground()), cut = pieces;
    std::sort(again.begin(), again.end());
    std::sort(cut.begin(), cut.end());
    EXPECT_EQ(again, cut);
    EXPECT_EQ(controller->GetPageSelection(1)->GetCount(), 0u);
}

// The eraser through a turned or mirrored group rebuilds it upright, its
// members placed where the group showed them; Undo gives the old group its
// members where they stood in it, and Redo the rebuilt group its members
// where the erase placed them, whichever way the group was turned.
TEST_F(EraserCleanupTest, UndoAndRedoOfAnEraseThroughATurnedGroupGiveEachSideItsOwnGeometry)
{
    document.pageModels->pages[L"page0.svg"] = model;
    document.pageList->perPage[L"page0.svg"] = controller;
    CUndoRedoManager& undo = *document.GetUndoRedoManager();
    const float kPi = 3.14159265f;
    // Every object of the page, its members within it: place, turn, mirror.
    const std::function<std::string(IAnnotation4Base*)> look = [&](IAnnotation4Base* object) {
        RectF r;
        object->get_RawPosition(&r);
        CBoolProp horizontal(PROPID_FLIPHORIZONTAL, false), vertical(PROPID_FLIPVERTICAL, false);
        object->GetProperty(&horizontal);
        object->GetProperty(&vertical);
        char text[160];
        std::snprintf(text, sizeof text, "%d:(%.2f,%.2f,%.2f,%.2f) %.2f%s%s", int(IdOf(object)), r.X, r.Y, r.Width,
                      r.Height, object->get_Rotation(), horizontal.m_value ? " h" : "", vertical.m_value ? " v" : "");
        std::string described = text;
        CComPtr<IAnnotation4List> members = PageObjects::Query<IAnnotation4List>(object, UUID_IAnnotation4List);
        for (unsigned i = 0; members != nullptr && i < members->GetCount(); ++i)
            described += " [" + look(members->GetSubAnnotationByIndex(i)) + "]";
        return described;
    };
    const auto page = [&] {
        std::string text;
        for (unsigned i = 0; i < model->GetForegroundAnnotationCount(); ++i)
            text += look(model->GetForegroundAnnotationByIndex(i)) + "; ";
        return text;
    };
    const auto mirror = [&](ANNOTATION_ID group, PROPERTYID side) {
        CAtlArray<ANNOTATION_ID> ids = Ids({group});
        controller->MirrorAnnotations(ids, side, POINTER_ID(-1));
    };
    // The short stroke above the middle shows at one of these places, by
    // the way the group turns: the eraser takes it wholly there, and the
    // group rebuilt of the rest is smaller than the one it replaces.
    const float turn30 = 100 * std::sin(30 * kPi / 180), rise30 = 100 * std::cos(30 * kPi / 180);
    const float turn50 = 100 * std::sin(50 * kPi / 180), rise50 = 100 * std::cos(50 * kPi / 180);
    const struct {
        const char* change;
        std::function<void(ANNOTATION_ID)> make;
        std::vector<PointF> erased;
    } cases[] = {
        {"turned", [&](ANNOTATION_ID group) { controller->PutRotation(group, 30.0f, POINTER_ID(-1), nullptr); },
         {PointF(300 + turn30, 300 - rise30), PointF(300 - turn30, 300 - rise30)}},
        // The long stroke's end too, so that the group narrows.
        {"mirrored left to right", [&](ANNOTATION_ID group) { mirror(group, PROPID_FLIPHORIZONTAL); },
         {PointF(300, 200), PointF(480, 300)}},
        {"mirrored top to bottom", [&](ANNOTATION_ID group) { mirror(group, PROPID_FLIPVERTICAL); },
         {PointF(300, 400)}},
        {"turned and mirrored",
         [&](ANNOTATION_ID group) {
             controller->PutRotation(group, 50.0f, POINTER_ID(-1), nullptr);
             mirror(group, PROPID_FLIPHORIZONTAL);
         },
         {PointF(300 + turn50, 300 - rise50), PointF(300 - turn50, 300 - rise50)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        model->EmptyModel();
        // A long stroke through the group's middle, a short one above and
        // below.
        const ANNOTATION_ID group =
            PlaceGroup({Stroke(200, 280, 320), Stroke(300, 100, 500), Stroke(400, 260, 320)});
        c.make(group);
        const std::string before = page();
        {
            CAutoUndoCommand command(&document, tagUNDOREDOTYPE(18), POINTER_ID(-1), 0);
            for (const PointF& at : c.erased)
                EraseAt(at.X, at.Y, 25);
            controller->CleanupEraserMess(1.0f);
        }
        ASSERT_FALSE(model->IsInForegroundList(group)) << "the eraser missed the group: " << page();
        const std::string after = page();
        ASSERT_NE(after, before);

        undo.Undo();
        EXPECT_EQ(page(), before) << "undo of the erase";
        undo.Redo();
        EXPECT_EQ(page(), after) << "redo of the erase";
        undo.Undo();
        EXPECT_EQ(page(), before) << "undo of the redone erase";
    }
}

TEST_F(EraserCleanupTest, PuttingAnErasedStateBackRestoresOrderAndGeometry)
{
    const ANNOTATION_ID a = Place(RectF(0, 0, 10, 10)), b = Place(RectF(20, 0, 10, 10));
    Reset();
    CAtlArray<tagErasedAnnotationInfo> infos;
    infos.Add(tagErasedAnnotationInfo{0.0f, 5, 6, 7, 8, a});
    infos.Add(tagErasedAnnotationInfo{0.0f, 1, 1, 1, 1, 9999});  // unknown: passed over
    EXPECT_EQ(controller->PutAnnotationsErased(Ids({b, a}), infos), S_OK);
    EXPECT_EQ(::Ids(Foreground()), (std::vector<ANNOTATION_ID>{b, a}));
    EXPECT_EQ(Text(Raw(a)), "(5,6,7,8)");
    EXPECT_EQ(Events("erased").size(), 1u);
    EXPECT_EQ(Events("redraw"), (std::vector<std::string>{"redraw [0,0,800,6000]"}));
    EXPECT_EQ(Events("changed"), (std::vector<std::string>{"changed page"}));
}

TEST_F(EraserCleanupTest, ClearInkTakesOnlyUnlockedInkAndGroupsOfInk)
{
    const ANNOTATION_ID shape = Place();
    const ANNOTATION_ID nothingButInk = PlaceGroup({Stroke(10), Stroke(20)});
    const ANNOTATION_ID mixed = PlaceGroup({Stroke(30), AsBase(Make(ANNOTATION_SHAPE))});
    const ANNOTATION_ID ink = PlaceStroke(40);
    const ANNOTATION_ID lockedInk = PlaceStroke(50);
    model->FindInMasterList(lockedInk)->PutProperty(CLongProp(PROPID_LOCKFLAGS, 1));
    Reset();
    controller->ClearInk();
    EXPECT_EQ(::Ids(Foreground()), (std::vector<ANNOTATION_ID>{shape, mixed, lockedInk}));
    EXPECT_EQ(Events("command"), (std::vector<std::string>{"command 115"}));
    EXPECT_EQ(Events("removed"),
              (std::vector<std::string>{"removed {" + std::to_string(nothingButInk) + " " + std::to_string(ink) + "}"}));
    EXPECT_EQ(Events("rdf gone").size(), 1u);

    // No ink left: no command, no event.
    events.clear();
    controller->ClearInk();
    EXPECT_TRUE(events.empty());
}

TEST_F(EraserCleanupTest, ClearingAPageKeepsLockedObjectsOnlyOnPagesOtherThanTitlePages)
{
    for (int kind : {1, 0}) {
        SCOPED_TRACE(kind);
        boost::shared_ptr<CNotePageModel> page(new CNotePageModel(&document, L"page1.svg", L"Page 2"));
        boost::shared_ptr<CNotePageController> pageController(new CNotePageController(&document, page));
        if (page->GetTallixPageAttr() != nullptr)
            page->GetTallixPageAttr()->m_nKind = kind;
        CComPtr<CPageObject> free = Make(), locked = Make();
        locked->PutProperty(CLongProp(PROPID_LOCKFLAGS, 1));
        for (CPageObject* object : {free.p, locked.p}) {
            const ANNOTATION_ID id = pageController->AddToMasterList(object, true);
            EXPECT_EQ(pageController->AddToForeground(id, CNotePageModel::kAtToolBoundary, nullptr, POINTER_ID(-1)), S_OK);
        }
        events.clear();
        pageController->ClearAllExceptTemplateAndLocked();
        CAtlArray<ANNOTATION_ID> left;
        page->GetAnnotationIDArray(left);
        EXPECT_EQ(left.GetCount(), kind == 0 ? 0u : 1u);
        // Only the unlocked object is listed as removed.
        EXPECT_EQ(Events("removed"), (std::vector<std::string>{"removed {" + std::to_string(IdOf(free)) + "}"}));
        EXPECT_EQ(Events("cleared").size(), 1u);
    }
}

}  // namespace
