// What the page keeps beside its foreground list follows every kind of
// change of it: each id is found where it stands (and one off the page
// nowhere), and the page names to an eraser every object it may reach: no
// stroke it leaves out is touched by the eraser, and nothing off the page is
// named.
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AnnotationPen.h"
#include "PageEditingTestSupport.h"
#include "SDGraphicsPath.h"
#include "SDRegion.h"

namespace {

// Each case lays out a known page, changes it in one way and then compares the page's quick
// answers with slow ones worked out here. Positions are compared with a walk of the list, and the
// eraser's candidates with what really happens when each object left out is erased. The ids are
// kept as members so that the changes can name the objects.
class ForegroundListTest : public PageEditingTest
{
protected:
    CComPtr<IAnnotation4Base> Stroke(std::initializer_list<PointF> points)
    {
        CComPtr<CoAnnotationPen> pen;
        // Attach takes over the pointer without adding a reference. The pointer returned below
        // adds its own, so the stroke lives on when pen lets go.
        pen.Attach(new CoAnnotationPen(nullptr));
        CAtlArray<PointF> list;
        for (const PointF& p : points)
            list.Add(p);
        pen->InitializeAnnotationFromVectorList(list);
        return CComPtr<IAnnotation4Base>(pen.p);
    }

    // The lookup goes through the master list and not the foreground, so objects taken off the
    // page can still be found and moved.
    CComPtr<IAnnotation4Base> Object(ANNOTATION_ID id) { return model->FindInMasterList(id); }

    // The position is set on the object itself, with no call to the page. The page has to notice
    // such a change without being told by the test.
    void Move(ANNOTATION_ID id, RectF to) { Object(id)->put_RawPosition(to); }

    // The page every case starts from, the index measured once.
    void Build()
    {
        // Build runs once for every case, so it clears what the last one left. The member ids must
        // go too, or members[0] would name a stroke of an earlier group.
        model->EmptyModel();
        members.clear();
        line = PlaceObject(Stroke({PointF(10, 10), PointF(60, 10)}));
        slant = PlaceObject(Stroke({PointF(100, 100), PointF(140, 130)}));
        zigzag = PlaceObject(Stroke({PointF(200, 40), PointF(210, 60), PointF(220, 40), PointF(230, 60)}));
        CComPtr<IAnnotation4List> group = CreateCollectionObject(document.GetTempFileManager());
        for (CComPtr<IAnnotation4Base> member :
             {Stroke({PointF(300, 200), PointF(340, 200)}), Stroke({PointF(300, 220), PointF(340, 240)})}) {
            // The strokes enter the master list before the group, and their ids are kept so that a
            // case can move one after the group is taken apart. Only the group itself is placed on
            // the page.
            members.push_back(controller->AddToMasterList(member, true));
            group->InsertAnnotation(member, -1);
        }
        grouped = PlaceObject(PageObjects::Query<IAnnotation4Base>(group, UUID_IAnnotation4Base));
        shape = Place(RectF(40, 300, 30, 30));
        // This stroke is in the master list but never put in the foreground, so the page must not
        // name it to an eraser until an order brings it in.
        offPage = controller->AddToMasterList(Stroke({PointF(150, 10), PointF(190, 10)}), true);
        // The answer is thrown away, as the call is made for its effect. With the page measured
        // before the change, the checks afterwards show whether old measurements are brought up to
        // date, not just whether a first measurement is right.
        Reachable(CEraseReachIndex::CArea::Round(tagPOINT{0, 0}, 1));
    }

    std::vector<ANNOTATION_ID> Reachable(const CEraseReachIndex::CArea& area)
    {
        std::vector<ANNOTATION_ID> ids;
        model->GetObjectsTheEraserMayReach(area, ids);
        return ids;
    }

    // Whether the erase touched the object; it is put back as it was.
    static bool Touched(IAnnotation4Base* object, const std::function<HRESULT(IAnnotation4Base*, CRect*)>& erase)
    {
        CRect changed;
        // The erase must come first and the restore after it. Either sign is enough to count as
        // touched: a changed rectangle that isn't empty, or a restore that had something to undo.
        // Restoring is needed because the same object is tried again at thousands of places.
        erase(object, &changed);
        bool restored = false;
        CAnnotationArray pieces;
        object->RestoreFromErasing(&restored, pieces);
        return restored || !changed.IsRectEmpty();
    }

    // Erasers of every kind all over the page: none touches a foreground
    // object the page leaves out, and the page names only foreground objects.
    void ExpectEveryReachableObjectNamed()
    {
        const CAtlArray<ANNOTATION_ID> foreground = Foreground();
        // The pair of pointers spans the list from its start to one past its end. As a set it
        // gives quick membership tests and visits each id once.
        const std::set<ANNOTATION_ID> on(foreground.GetData(), foreground.GetData() + foreground.GetCount());
        int misses = 0;
        const auto check = [&](const CEraseReachIndex::CArea& area,
                               const std::function<HRESULT(IAnnotation4Base*, CRect*)>& erase, const std::string& what) {
            // Naming an object that the eraser then misses is allowed here, as the page only says
            // what it may reach. Leaving out one that is touched is the error, so the costly trial
            // erase is run just for the objects not named.
            const std::vector<ANNOTATION_ID> named = Reachable(area);
            for (ANNOTATION_ID id : named)
                EXPECT_EQ(on.count(id), 1u) << what << " names " << id << ", which is off the page";
            for (ANNOTATION_ID id : on) {
                // After six misses no more trial erases are made, so a page that has gone wrong
                // doesn't bury the log under one failure for each place and eraser.
                if (std::find(named.begin(), named.end(), id) != named.end() || misses > 5)
                    continue;
                if (Touched(Object(id), erase)) {
                    ++misses;
                    ADD_FAILURE() << what << " touches " << id << " but the page leaves it out";
                }
            }
        };
        // Each axis has 161 steps, from -20 to 460, which gives 25921 places with six erasers at
        // each. The grid reaches past every object that the cases lay down, the lowest of which
        // ends at 450.
        for (int x = -20; x <= 460; x += 3) {
            for (int y = -20; y <= 460; y += 3) {
                const std::string at = " at " + std::to_string(x) + "," + std::to_string(y);
                for (int size : {1, 6}) {
                    const tagPOINT centre = {x, y};
                    check(CEraseReachIndex::CArea::Round(centre, size),
                          [&](IAnnotation4Base* o, CRect* r) { return o->EraseCircle(centre, size, r); },
                          "round " + std::to_string(size) + at);
                }
                // A small lopsided shape around the point, with no side along an axis, so its
                // bounding box covers more than the shape itself.
                const PointF corners[4] = {PointF(x, y - 3.0f), PointF(x + 5.0f, y), PointF(x + 3.0f, y + 5.0f),
                                           PointF(x - 2.0f, y + 2.0f)};
                check(CEraseReachIndex::CArea::Corners(corners),
                      [&](IAnnotation4Base* o, CRect* r) { return o->ErasePolygon(corners, r); }, "corners" + at);
                // A wide eraser's sweep of one move, as the eraser layer
                // hands it on.
                const PointF sweep[4] = {PointF(x + 4.8f, y - 6.4f), PointF(x + 18.8f, y + 3.6f),
                                         PointF(x + 9.2f, y + 16.4f), PointF(x - 4.8f, y + 6.4f)};
                check(CEraseReachIndex::CArea::Corners(sweep),
                      [&](IAnnotation4Base* o, CRect* r) { return o->ErasePolygon(sweep, r); }, "sweep" + at);
                SDGraphicsPath loop;
                loop.AddPolygon(corners, 4);
                // The same kind of area is tried as a plain square and as a slanted outline made
                // from the corners above.
                SDRegion square(RectF(float(x), float(y), 7, 7)), looped(loop);
                for (SDRegion* region : {&square, &looped})
                    check(CEraseReachIndex::CArea::Region(*region),
                          [&](IAnnotation4Base* o, CRect* r) { return o->EraseRegion(*region, r); }, "region" + at);
            }
        }
    }

    // Every id the page lists, and some it never did: found where a walk
    // of the list finds it first.
    void ExpectEveryIdFoundWhereItStands()
    {
        const CAtlArray<ANNOTATION_ID> foreground = Foreground();
        std::vector<ANNOTATION_ID> ids = {-1, 0, 99999};
        CAtlArray<CComPtr<IAnnotation4Base>> listed;
        model->GetAllAnnotations(listed);
        for (size_t i = 0; i < listed.GetCount(); ++i)
            ids.push_back(PageObjects::IdOf(listed[i]));
        for (ANNOTATION_ID id : ids) {
            // The walk stops at the first match, so an id listed twice is expected at its lower
            // index. An id that isn't there leaves -1, which is also what the page must answer.
            int first = -1;
            for (size_t i = 0; i < foreground.GetCount() && first < 0; ++i)
                if (foreground[i] == id)
                    first = static_cast<int>(i);
            EXPECT_EQ(model->GetForegroundAnnotationIndex(id), first) << id;
            EXPECT_EQ(model->IsInForegroundList(id), first >= 0) << id;
        }
    }

    // They hold -1 until Build fills them, and each case gets new values.
    ANNOTATION_ID line = -1, slant = -1, zigzag = -1, grouped = -1, shape = -1, offPage = -1;
    std::vector<ANNOTATION_ID> members;
};

TEST_F(ForegroundListTest, AfterEveryKindOfChangeIdsAreFoundWhereTheyStandAndNoStrokeTheEraserReachesIsLeftOut)
{
    // The changes are stored as functions and run after Build, so they read the ids of the page
    // just laid out. The zigzag's points span 30 by 20: 10 by 40 makes it a third as wide and
    // twice as high, and 3 by 120 a tenth as wide and six times as high. Only the second is
    // expected to be named to every eraser.
    const struct {
        const char* change;
        std::function<void()> make;
        // The stroke handed every eraser, as one stretched too far is.
        ANNOTATION_ID* everywhere = nullptr;
    } cases[] = {
        {"nothing", [] {}},
        {"a stroke moved", [&] { Move(line, RectF(380, 380, 50, 1)); }},
        {"a stroke turned", [&] { Object(line)->put_Rotation(90, nullptr); }},
        {"a stroke squeezed narrow", [&] { Move(zigzag, RectF(200, 40, 10, 40)); }},
        {"a stroke squeezed to a sliver", [&] { Move(zigzag, RectF(200, 40, 3, 120)); }, &zigzag},
        {"a stroke's points put anew",
         [&] {
             // The new points are given straight to the object, while its id and its place in the
             // list stay the same. Only its reach changes.
             CAtlArray<PointF> points;
             points.Add(PointF(400, 100));
             points.Add(PointF(420, 180));
             points.Add(PointF(410, 130));
             Object(slant)->InitializeAnnotationFromVectorList(points);
         }},
        {"a stroke taken off, moved and put back",
         [&] {
             // The stroke moves while it is off the page, so what was measured before no longer
             // holds when it returns.
             model->RemoveFromForeground(line);
             Move(line, RectF(250, 300, 50, 1));
             EXPECT_EQ(model->AddToForeground(line, CNotePageModel::kOnTop), S_OK);
         }},
        {"a stroke held aside while it moves",
         [&] {
             model->HoldAside(slant);
             Move(slant, RectF(20, 400, 40, 30));
             EXPECT_EQ(model->PutBackHeld(slant, 0), S_OK);
         }},
        {"an order that brings back a stroke moved while away and takes one off",
         [&] {
             // The order lists slant again after its move and leaves out zigzag. One call must
             // thus both bring a stroke back at its new place and take another off.
             model->RemoveFromForeground(slant);
             Move(slant, RectF(330, 60, 40, 30));
             EXPECT_EQ(model->ApplyAnnotationIDArray(Ids({slant, grouped, line, shape})), S_OK);
         }},
        {"an order that brings a stroke never on the page",
         [&] { EXPECT_EQ(model->ApplyAnnotationIDArray(Ids({offPage, line, slant, zigzag, grouped, shape})), S_OK); }},
        {"strokes put under all the others",
         [&] {
             // The strokes go in one after another, at x from 0 to 29, and the test asks for no
             // position in between. The lookup afterwards has to account for all thirty.
             for (int i = 0; i < 30; ++i) {
                 const ANNOTATION_ID id = controller->AddToMasterList(Stroke({PointF(i, 440), PointF(i, 450)}), true);
                 EXPECT_EQ(model->AddToForeground(id, CNotePageModel::kAtBottom), S_OK);
             }
         }},
        {"the page's order turned over",
         [&] {
             const CAtlArray<ANNOTATION_ID> order = Foreground();
             CAtlArray<ANNOTATION_ID> reversed;
             // The index is compared before it is lowered, so the loop ends after 0 without
             // wrapping round and does nothing for an empty list.
             for (size_t i = order.GetCount(); i-- > 0;)
                 reversed.Add(order[i]);
             EXPECT_EQ(model->ApplyAnnotationIDArray(reversed), S_OK);
         }},
        {"another stroke put under a stroke's id",
         [&] { EXPECT_EQ(model->Substitute(zigzag, Stroke({PointF(60, 200), PointF(90, 260)})), S_OK); }},
        {"two strokes swapping their ids",
         [&] {
             CComPtr<IAnnotation4Base> a = Object(line), b = Object(slant);
             model->SwapAnnotations(a, b);
         }},
        {"the page given back from its backup",
         [&] {
             // The backup comes before the move and the removal, so restoring has to undo both.
             // Anything measured or looked up in between belongs to a page that is gone.
             model->BackupModel();
             Move(line, RectF(100, 400, 50, 1));
             model->RemoveFromForeground(zigzag);
             EXPECT_EQ(model->RestoreModel(), S_OK);
         }},
        {"a group taken apart",
         [&] {
             CAtlArray<ANNOTATION_ID> children;
             EXPECT_EQ(model->UngroupForegroundAnnotation(grouped, children, POINTER_ID(-1)), S_OK);
             // Once ungrouped, the member is an object of the page in its own right. It is moved
             // straight away, so its place inside the group must not be used for it.
             Move(members[0], RectF(120, 360, 40, 1));
         }},
        {"strokes grouped",
         [&] {
             CAtlArray<ANNOTATION_ID> ids = Ids({line, slant}), left;
             ANNOTATION_ID group = -1;
             EXPECT_EQ(controller->DoGroup(ids, left, POINTER_ID(-1), group), S_OK);
         }},
        {"the page emptied and filled again",
         [&] {
             // The other ids still hold their old values here, which does no harm, as the checks
             // take their objects from the page's present lists.
             model->EmptyModel();
             line = PlaceObject(Stroke({PointF(5, 420), PointF(90, 440)}));
         }},
    };
    // Every case builds its own page, so none depends on the one before it. The trace adds the
    // name of the change to each failure, which the shared checks could not give themselves.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        Build();
        c.make();
        ExpectEveryIdFoundWhereItStands();
        ExpectEveryReachableObjectNamed();
        // Far from everything, the page names no stroke but one stretched
        // too far to say where the eraser reaches it: only the objects that
        // cannot say.
        std::vector<ANNOTATION_ID> pens;
        // This is the other half of the check above: a page that simply named everything would
        // pass there, but not here, as the place is far outside the area where the strokes lie.
        for (ANNOTATION_ID id : Reachable(CEraseReachIndex::CArea::Round(tagPOINT{3000, 3000}, 5)))
            if (Object(id)->GetAnnotationType() == ANNOTATION_PEN)
                pens.push_back(id);
        // The table keeps the address of the id and not its value, because the id was still -1
        // when the table was made. Reading it here gives the one that Build assigned for this
        // case.
        EXPECT_EQ(pens, c.everywhere ? std::vector<ANNOTATION_ID>{*c.everywhere} : std::vector<ANNOTATION_ID>());
    }
}

} // namespace
