// Changes that take objects off a page and put others in their place (a
// group, an ungroup, a replacement, the eraser's pieces, a rebuilt group, an
// order given back, an object made a question's choice, a download's
// placeholder replaced, and the undo and redo of each), and strokes coming
// on by themselves (an undone delete, the writing group's first stroke), on
// pages close to what a page may hold, through the real document,
// controller and undo manager. Such a change takes room for what the page
// holds after it; one the page refuses leaves the page, its undo and its
// events as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "AnnotationInkBased.h"
#include "AnnotationPen.h"
#include "AutoUndoCommand.h"
#include "DocumentFixtures.h"
#include "FoliosetNotifier.h"
#include "IDocumentUIState.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "IAnnotation4Table.h"
#include "NotePageController.h"
#include "NotePageModel.h"
#include "NotePageSelection.h"
#include "PageObjectProperties.h"
#include "PagePointBudget.h"
#include "PageShapeCheck.h"
#include "IPageListController.h"
#include "UndoRedoManager.h"
#include "annotationhelper.h"
#include "../../../../../libAnnotation/tests/GraphTestSupport.h"

namespace {

std::string Text(const CAtlArray<ANNOTATION_ID>& ids)
{
    std::string text;
    for (size_t i = 0; i < ids.GetCount(); ++i)
        text += (i ? " " : "") + std::to_string(ids[i]);
    return text;
}

class PageExchangeTest : public TempRootFixture
{
protected:
    PageExchangeTest()
    {
        document = CreateFoliosetDocument(L"Untitled", &parent, L" ", L"", L"", -1);
        EXPECT_EQ(document->InitializeNewEmptyFolioset(), S_OK);
        const PAGE_ID page = document->GetGroupListModel()
                                 ->GetGroup(document->GetGroupListModel()->GetGroupFromIndex(0))
                                 ->GetIDFromIndex(0);
        controller = boost::dynamic_pointer_cast<CNotePageController>(
            document->GetRawPageListController()->GetPageController(page));
        model = controller->GetModel();
        document->GetDocUIState()->SetCurrentPage(page, true, false);
        Listen();
    }

    void Listen()
    {
        CFoliosetNotifier* n = document->GetNotifier();
        const ListenerPriority::PriorityValue p = ListenerPriority::Normal;
        n->AnnotationsShuffled.addEventListener(
            [this](PAGE_ID, const CAtlArray<ANNOTATION_ID>&, const CAtlArray<ANNOTATION_ID>&,
                   const CAtlArray<ANNOTATION_ID>&, const CAtlArray<ANNOTATION_ID>&, const CAtlArray<ANNOTATION_ID>&,
                   const POINTER_ID&) { events.push_back("shuffled"); },
            p);
        n->AnnotationReplaced.addEventListener(
            [this](PAGE_ID, ANNOTATION_ID, ANNOTATION_ID, ANNOTATION_ID, const POINTER_ID&) {
                events.push_back("replaced");
            },
            p);
        n->AnnotationAdded.addEventListener(
            [this](PAGE_ID, ANNOTATION_ID, ULONG, bool, const POINTER_ID&, bool) { events.push_back("added"); }, p);
        n->AnnotationDeleted.addEventListener(
            [this](PAGE_ID, ANNOTATION_ID, ULONG, bool, const POINTER_ID&, bool) { events.push_back("deleted"); },
            p);
        n->AnnotationsRemoved.addEventListener(
            [this](PAGE_ID, CAtlArray<ANNOTATION_ID>&) { events.push_back("removed"); }, p);
        n->UserAnnotationCreated.addEventListener([this](PAGE_ID, ANNOTATION_ID) { events.push_back("created"); },
                                                  p);
        n->UserAnnotationDeleted.addEventListener(
            [this](PAGE_ID, ANNOTATION_ID) { events.push_back("user deleted"); }, p);
        n->AnnotationsErased.addEventListener(
            [this](PAGE_ID, const CAtlArray<ANNOTATION_ID>&, const CAtlArray<ANNOTATION_ID>&,
                   const CAtlArray<tagErasedAnnotationInfo>&, const CAtlArray<tagErasedAnnotationInfo>&) {
                events.push_back("erased");
            },
            p);
    }

    // A pen stroke of that many points, right from (x, y), no two alike in a
    // row: straight, or zigzagging 3 units up and down.
    CComPtr<IAnnotation4Base> Stroke(size_t count, float x = 100, float y = 100, bool straight = false)
    {
        CComPtr<CoAnnotationPen> pen;
        pen.Attach(new CoAnnotationPen(nullptr));
        CAtlArray<PointF> points;
        for (size_t i = 0; i < count; ++i)
            points.Add(PointF(x + 0.004f * float(i), y + (straight ? 0.0f : float(i % 2) * 3.0f)));
        pen->InitializeAnnotationFromVectorList(points);
        CComPtr<IAnnotation4Base> stroke(pen.p);
        kept.push_back(stroke);
        return stroke;
    }

    CComPtr<IAnnotation4Base> Shape(RectF rect = RectF(400, 400, 40, 40))
    {
        CComPtr<IAnnotation4Base> shape(MakeObject(ANNOTATION_SHAPE, rect).p);
        kept.push_back(shape);
        return shape;
    }

    CComPtr<IAnnotation4Base> Copy(ANNOTATION_ID id)
    {
        CComPtr<IAnnotation4Base> copy =
            CAnnotationManipulator::CloneAnnotation(model->FindInMasterList(id), document->GetTempFileManager());
        EXPECT_NE(copy, nullptr);
        kept.push_back(copy);
        return copy;
    }

    ANNOTATION_ID Place(const CComPtr<IAnnotation4Base>& object)
    {
        CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(32), 0);
        const ANNOTATION_ID id = controller->AddToMasterList(object, true);
        EXPECT_EQ(controller->AddToForeground(id, CNotePageModel::kAtToolBoundary, nullptr, POINTER_ID(-1)), S_OK);
        return id;
    }

    // Strokes of at most one stroke's worth each, until the page holds that
    // many points.
    void FillTo(size_t points, float y = 700)
    {
        const size_t most = PageShapeLimits().mostPointsPerStroke;
        size_t held = Points();
        while (held < points) {
            const size_t count = std::min(most, points - held);
            Place(Stroke(count, 10, y));
            held += count;
        }
        ASSERT_EQ(Points(), points);
    }

    // The same with strokes put straight on the page model: no event is
    // announced and the undo history holds none of them.
    void FillQuietlyTo(size_t points, float y = 700)
    {
        const size_t most = PageShapeLimits().mostPointsPerStroke;
        size_t held = Points();
        while (held < points) {
            const size_t count = std::min(most, points - held);
            CComPtr<IAnnotation4Base> stroke = Stroke(count, 10, y);
            quiet.push_back(model->AddToMasterList(stroke, true));
            ASSERT_EQ(model->AddToForeground(quiet.back(), CNotePageModel::kAtToolBoundary), S_OK);
            held += count;
        }
        ASSERT_EQ(Points(), points);
    }

    size_t Points() { return CPagePointBudget::StrokePointsOn(*model); }

    // The page's objects by their names, in order, with "|" where an object
    // put at the tool boundary goes: below it stand the ordinary objects,
    // above it the measurement tools.
    std::string Layers(const std::map<ANNOTATION_ID, std::string>& names)
    {
        CComPtr<IAnnotation4Base> probe = Shape();
        const ANNOTATION_ID mark = model->AddToMasterList(probe, true);
        EXPECT_EQ(model->AddToForeground(mark, CNotePageModel::kAtToolBoundary), S_OK);
        CAtlArray<ANNOTATION_ID> ids;
        model->GetAnnotationIDArray(ids);
        model->RemoveFromForeground(mark);
        std::string text;
        for (size_t i = 0; i < ids.GetCount(); ++i) {
            const auto name = names.find(ids[i]);
            text += (i ? " " : "") +
                    (ids[i] == mark ? std::string("|") : name != names.end() ? name->second : std::to_string(ids[i]));
        }
        return text;
    }
    // An empty page laid out as Layers names it, of shapes: those named I
    // and J, in order, come back.
    CAtlArray<ANNOTATION_ID> Build(const char* page, std::map<ANNOTATION_ID, std::string>& names)
    {
        model->EmptyModel();
        return LayOut(page, names, [&](const std::string&) { return Shape(); });
    }
    // Adds to the page, laid out as Layers names it, the object `make` gives
    // for each name; those named I and J, in order, come back.
    template <class Make>
    CAtlArray<ANNOTATION_ID> LayOut(const char* page, std::map<ANNOTATION_ID, std::string>& names, Make&& make)
    {
        CAtlArray<ANNOTATION_ID> chosen;
        bool tools = false;
        std::istringstream in(page);
        for (std::string name; in >> name;) {
            if (name == "|") {
                tools = true;
                continue;
            }
            const ANNOTATION_ID id = controller->AddToMasterList(make(name), true);
            EXPECT_EQ(model->AddToForeground(id, tools ? CNotePageModel::kOnTop : CNotePageModel::kAtToolBoundary),
                      S_OK);
            names[id] = name;
            if (name == "I" || name == "J")
                chosen.Add(id);
        }
        return chosen;
    }

    // The page's objects as ids, stroke points and members, in order.
    std::string Describe(IAnnotation4Base* object)
    {
        std::ostringstream out;
        size_t longest = 0;
        out << IdOf(object) << ":" << CPagePointBudget::StrokePointsOf(object, longest);
        CComPtr<IAnnotation4List> members = PageObjects::ListOf(object);
        if (members != nullptr && object->GetAnnotationType() == ANNOTATION_COLLECTION) {
            out << "[";
            for (unsigned i = 0; i < members->GetCount(); ++i)
                out << (i ? " " : "") << Describe(members->GetSubAnnotationByIndex(i));
            out << "]";
        }
        return out.str();
    }
    std::string Page()
    {
        std::string text;
        for (unsigned i = 0; i < model->GetForegroundAnnotationCount(); ++i)
            text += (i ? " " : "") + Describe(model->GetForegroundAnnotationByIndex(i));
        return text;
    }

    static std::string Sorted(const std::string& page)
    {
        std::istringstream in(page);
        std::vector<std::string> objects;
        for (std::string object; in >> object;)
            objects.push_back(object);
        std::sort(objects.begin(), objects.end());
        std::string text;
        for (const std::string& object : objects)
            text += object + " ";
        return text;
    }

    unsigned UndoSteps() { return document->GetUndoRedoManager()->GetUndoCount(); }
    // The objects grouped as Edit > Group does, as its own undo step: the
    // group's id.
    ANNOTATION_ID Group(CAtlArray<ANNOTATION_ID>& ids)
    {
        CAtlArray<ANNOTATION_ID> notGrouped;
        ANNOTATION_ID group = -1;
        CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(27), 0);
        EXPECT_EQ(controller->DoGroup(ids, notGrouped, POINTER_ID(-1), group), S_OK);
        return group;
    }
    void Undo() { document->GetUndoRedoManager()->Undo(); }
    void Redo() { document->GetUndoRedoManager()->Redo(); }
    // One pass of the eraser at the point, as its own undo step.
    void EraseAt(const PointF& at) { Erase({at}); }
    // One pass of the eraser through the points, as its own undo step.
    void Erase(const std::vector<PointF>& through)
    {
        CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(18), POINTER_ID(-1), 0);
        for (const PointF& at : through)
            controller->DoEraseCircleInForegroundList(at, 4);
        controller->CleanupEraserMess(1.0f);
    }
    // Adds to the page laid out as Layers names it, each object on a line
    // of its own: c a stroke that the eraser through the points this
    // answers cuts, w one it erases whole, k one it leaves alone, g a group
    // of a shape and a stroke it cuts, G a group of two strokes it erases
    // whole, r a ruler, any other name a shape.
    std::vector<PointF> Lay(const char* page, std::map<ANNOTATION_ID, std::string>& names)
    {
        std::vector<PointF> through;
        float y = 80;
        LayOut(page, names, [&](const std::string& name) {
            y += 20;
            if (name == "c" || name == "w" || name == "g" || name == "G")
                through.push_back(PointF(110, y));
            if (name == "c" || name == "w" || name == "k")
                return name == "c" ? Stroke(5000, 100, y, true) : Stroke(2, name == "w" ? 110 : 300, y, true);
            CComPtr<IAnnotation4Base> object;
            if (name == "g" || name == "G") {
                CComPtr<IAnnotation4List> group = CreateCollectionObject(document->GetTempFileManager());
                group->InsertAnnotation(name == "g" ? Shape() : Stroke(2, 111, y, true), -1);
                group->InsertAnnotation(name == "g" ? Stroke(5000, 100, y, true) : Stroke(2, 109, y, true), -1);
                object = PageObjects::Query<IAnnotation4Base>(group, UUID_IAnnotation4Base);
            } else {
                object = name == "r" ? CComPtr<IAnnotation4Base>(MakeObject(ANNOTATION_RULER).p) : Shape();
            }
            kept.push_back(object);
            return object;
        });
        return through;
    }
    // Names f what the page holds that has no name yet.
    void NameTheRest(std::map<ANNOTATION_ID, std::string>& names)
    {
        for (unsigned i = 0; i < model->GetForegroundAnnotationCount(); ++i)
            names.emplace(IdOf(model->GetForegroundAnnotationByIndex(i)), "f");
    }

    // The page's foreground, bottom first.
    CAtlArray<ANNOTATION_ID> Ids()
    {
        CAtlArray<ANNOTATION_ID> ids;
        model->GetAnnotationIDArray(ids);
        return ids;
    }
    // Names G each group the page holds that has no name yet.
    void NameGroups(std::map<ANNOTATION_ID, std::string>& names)
    {
        for (unsigned i = 0; i < model->GetForegroundAnnotationCount(); ++i) {
            CComPtr<IAnnotation4Base> object = model->GetForegroundAnnotationByIndex(i);
            if (object->GetAnnotationType() == ANNOTATION_COLLECTION)
                names.emplace(IdOf(object), "G");
        }
    }
    // Names X, Y, ... the members of the groups the page holds.
    void NameMembers(std::map<ANNOTATION_ID, std::string>& names)
    {
        char next = 'X';
        for (unsigned i = 0; i < model->GetForegroundAnnotationCount(); ++i) {
            CComPtr<IAnnotation4List> members = PageObjects::ListOf(model->GetForegroundAnnotationByIndex(i));
            if (members == nullptr || model->GetForegroundAnnotationByIndex(i)->GetAnnotationType() !=
                                          ANNOTATION_COLLECTION)
                continue;
            for (unsigned m = 0; m < members->GetCount(); ++m)
                names[IdOf(members->GetSubAnnotationByIndex(m))] = std::string(1, next++);
        }
    }

    // An empty page and history laid out as Layers names it, of shapes and
    // a ruler r, then a graph G of two shapes, c1 and c2, placed at the tool
    // boundary: the graph's id in `graph`.
    void LayOutWithAGraph(const char* page, std::map<ANNOTATION_ID, std::string>& names, ANNOTATION_ID& graph)
    {
        model->EmptyModel();
        document->GetUndoRedoManager()->EmptyUndoRedoHistory(0);
        LayOut(page, names, [&](const std::string& name) {
            return name == "r" ? CComPtr<IAnnotation4Base>(MakeObject(ANNOTATION_RULER).p) : Shape();
        });
        CComPtr<IAnnotation4Base> made = CoAnnotation2DGraph::Create(nullptr);
        ASSERT_TRUE(made != nullptr);
        kept.push_back(made);
        CComPtr<IAnnotation4Parent> holder = PageObjects::Query<IAnnotation4Parent>(made, UUID_IAnnotation4Parent);
        for (int i = 0; i < 2; ++i)
            ASSERT_EQ(holder->InsertAnnotation(Shape(RectF(100, 100 + 30.0f * float(i), 40, 20)), -1), S_OK);
        graph = Place(made);
        names[graph] = "G";
        names[IdOf(holder->GetSubAnnotationByIndex(0))] = "c1";
        names[IdOf(holder->GetSubAnnotationByIndex(1))] = "c2";
    }

    // The step's page, undo and events start from here.
    void Mark()
    {
        events.clear();
        parent.pageFull = 0;
    }
    std::string Events() const
    {
        std::string text;
        for (const std::string& event : events)
            text += event + "; ";
        return text;
    }

    CAgreeingParent parent;
    boost::shared_ptr<CFoliosetDocument> document;
    boost::shared_ptr<CNotePageController> controller;
    boost::shared_ptr<CNotePageModel> model;
    std::vector<CComPtr<IAnnotation4Base>> kept;
    std::vector<ANNOTATION_ID> quiet;
    std::vector<std::string> events;
};

// Three strokes of 100,000 points grouped: the page holds 300,000 points
// before and after; nothing is refused and the group is on the page.
TEST_F(PageExchangeTest, AGroupOfStrokesHoldingMoreThanHalfThePageIsMade)
{
    CAtlArray<ANNOTATION_ID> ids;
    for (int i = 0; i < 3; ++i)
        ids.Add(Place(Stroke(100000, 10, 100 + 50.0f * float(i))));
    Mark();
    const ANNOTATION_ID group = Group(ids);
    ASSERT_NE(group, -1);
    EXPECT_EQ(Page(), std::to_string(group) + ":300000[" + std::to_string(ids[0]) + ":100000 " +
                          std::to_string(ids[1]) + ":100000 " + std::to_string(ids[2]) + ":100000]");
    EXPECT_EQ(parent.pageFull, 0);
    // Undo gives the strokes back, redo the group, each as a whole.
    Undo();
    EXPECT_EQ(Page(), std::to_string(ids[0]) + ":100000 " + std::to_string(ids[1]) + ":100000 " +
                          std::to_string(ids[2]) + ":100000");
    Redo();
    EXPECT_EQ(model->GetForegroundAnnotationCount(), 1u);
    EXPECT_EQ(Points(), 300000u);
    EXPECT_EQ(parent.pageFull, 0);
}

// An ungroup of a 300,000-point group and its undo and redo: no change
// adds points, so none is refused.
TEST_F(PageExchangeTest, AnUngroupOfALargeGroupIsUndoneAndRedone)
{
    CAtlArray<ANNOTATION_ID> ids, members;
    for (int i = 0; i < 3; ++i)
        ids.Add(Place(Stroke(100000, 10, 100 + 50.0f * float(i))));
    const ANNOTATION_ID group = Group(ids);
    ASSERT_NE(group, -1);
    const std::string grouped = Page();
    {
        CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(28), 0);
        EXPECT_EQ(controller->UngroupForegroundAnnotation(group, members, POINTER_ID(-1)), S_OK);
    }
    const std::string ungrouped = Page();
    ASSERT_EQ(model->GetForegroundAnnotationCount(), 3u);
    Mark();
    const unsigned steps = UndoSteps();
    Undo();
    EXPECT_EQ(Page(), grouped) << "undo of the ungroup";
    EXPECT_EQ(UndoSteps(), steps - 1);
    Redo();
    EXPECT_EQ(Page(), ungrouped) << "redo of the ungroup";
    EXPECT_EQ(parent.pageFull, 0);
}

// A stroke of 100,000 points on a page of 450,000, replaced by its copy, as
// the property routes that clone an object replace it: the page holds the
// copy in its place, and undo brings the stroke back.
TEST_F(PageExchangeTest, AnObjectReplacedByItsCopyOnAFullPageStaysAndUndoBringsItBack)
{
    const ANNOTATION_ID first = Place(Shape());
    const ANNOTATION_ID stroke = Place(Stroke(100000));
    FillTo(450000);
    const std::string before = Page();
    CComPtr<IAnnotation4Base> copy = Copy(stroke);
    Mark();
    ANNOTATION_ID made = -1;
    {
        CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(6), 0);
        made = controller->AddToMasterList(copy, true);
        EXPECT_EQ(controller->ReplaceAnnotation(stroke, made, -1, false, POINTER_ID(-1)), S_OK);
    }
    std::string expected = before;
    expected.replace(expected.find(" " + std::to_string(stroke) + ":"), std::to_string(stroke).size() + 1,
                     " " + std::to_string(made));
    EXPECT_EQ(Page(), expected);
    EXPECT_EQ(Points(), 450000u);
    EXPECT_EQ(parent.pageFull, 0);
    Undo();
    EXPECT_EQ(Page(), before) << "undo of the replacement";
    Redo();
    EXPECT_EQ(Page(), expected) << "redo of the replacement";
    EXPECT_EQ(IdOf(model->GetForegroundAnnotationByIndex(0)), first);
}

// A member of a group replaced in place by its copy on a full page.
TEST_F(PageExchangeTest, AGroupMemberReplacedInPlaceOnAFullPageStays)
{
    CAtlArray<ANNOTATION_ID> ids;
    ids.Add(Place(Stroke(100000, 10, 100)));
    ids.Add(Place(Shape()));
    const ANNOTATION_ID group = Group(ids);
    ASSERT_NE(group, -1);
    FillTo(450000);
    CComPtr<IAnnotation4Base> copy = Copy(ids[0]);
    Mark();
    ANNOTATION_ID made = -1;
    {
        CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(6), 0);
        made = controller->AddToMasterList(copy, true);
        EXPECT_EQ(controller->ReplaceAnnotation(ids[0], made, group, false, POINTER_ID(-1)), S_OK);
    }
    EXPECT_EQ(Describe(model->FindInMasterList(group)), std::to_string(group) + ":100000[" + std::to_string(made) +
                                                             ":100000 " + std::to_string(ids[1]) + ":0]");
    EXPECT_EQ(Points(), 450000u);
    EXPECT_EQ(parent.pageFull, 0);
}

// The eraser through the middle of a 90,000-point stroke on a page of
// 440,000: both pieces come on in its place, nothing is said, and undo and
// redo give the stroke and the pieces back.
TEST_F(PageExchangeTest, TheEraserThroughALongStrokeOnAFullPageLeavesBothPieces)
{
    const ANNOTATION_ID stroke = Place(Stroke(90000, 100, 100, true));
    FillTo(440000);
    const std::string before = Page();
    Mark();
    // The stroke runs from x 100 to 460: a cut at 280.
    EraseAt(PointF(280, 100));
    EXPECT_EQ(parent.pageFull, 0) << Events();
    EXPECT_FALSE(model->IsInForegroundList(stroke));
    // The pieces hold the stroke's points less those erased, where it was.
    const std::string after = Page();
    EXPECT_EQ(model->GetForegroundAnnotationCount(), 6u) << after;
    EXPECT_LT(Points(), 440000u);
    EXPECT_GT(Points(), 440000u - 5000u) << after;
    Undo();
    EXPECT_EQ(Page(), before) << "undo of the erase";
    // Redo fits the stored pieces to the page as it is: the same objects.
    Redo();
    EXPECT_EQ(Sorted(Page()), Sorted(after)) << "redo of the erase";
    EXPECT_EQ(parent.pageFull, 0);
}

// The eraser through a long stroke inside a group rebuilds the group.
TEST_F(PageExchangeTest, TheEraserThroughALongStrokeInAGroupOnAFullPageRebuildsTheGroup)
{
    CAtlArray<ANNOTATION_ID> ids;
    ids.Add(Place(Stroke(90000, 100, 100, true)));
    ids.Add(Place(Shape()));
    const ANNOTATION_ID group = Group(ids);
    FillTo(440000);
    const std::string before = Page();
    Mark();
    EraseAt(PointF(280, 100));
    EXPECT_EQ(parent.pageFull, 0) << Events();
    EXPECT_FALSE(model->IsInForegroundList(group));
    CComPtr<IAnnotation4Base> rebuilt = model->GetForegroundAnnotationByIndex(0);
    ASSERT_EQ(rebuilt->GetAnnotationType(), ANNOTATION_COLLECTION) << Page();
    EXPECT_EQ(PageObjects::ListOf(rebuilt)->GetCount(), 3u) << Page();
    EXPECT_GT(Points(), 440000u - 5000u);
    Undo();
    EXPECT_EQ(Page(), before) << "undo of the erase";
}

// An order that takes one object off and brings another back, as a script's
// put_annotations_order gives it: it adds nothing, so it is taken.
TEST_F(PageExchangeTest, AnOrderThatTakesOffWhatItBringsBackIsTaken)
{
    const ANNOTATION_ID a = Place(Stroke(200000 / 2, 10, 100));
    const ANNOTATION_ID a2 = Place(Stroke(200000 / 2, 10, 150));
    const ANNOTATION_ID b = Place(Stroke(100000, 10, 200));
    const ANNOTATION_ID b2 = Place(Stroke(100000, 10, 250));
    {
        CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(25), 0);
        controller->RemoveFromForeground(b, POINTER_ID(-1));
        controller->RemoveFromForeground(b2, POINTER_ID(-1));
    }
    FillTo(450000);
    CAtlArray<ANNOTATION_ID> order;
    model->GetAnnotationIDArray(order);
    // a and a2 go, b and b2 come back in their places.
    order[0] = b;
    order[1] = b2;
    Mark();
    EXPECT_EQ(controller->PutAnnotationOrder(order), S_OK);
    CAtlArray<ANNOTATION_ID> now;
    model->GetAnnotationIDArray(now);
    EXPECT_EQ(Text(now), Text(order));
    EXPECT_FALSE(model->IsInForegroundList(a));
    EXPECT_FALSE(model->IsInForegroundList(a2));
    EXPECT_EQ(Points(), 450000u);
    EXPECT_EQ(parent.pageFull, 0);
}

// A replacement that would take the page past its limit is refused as a
// whole: the old object stays, nothing is announced, no undo step is
// recorded, and the teacher is told once.
TEST_F(PageExchangeTest, AReplacementPastTheLimitLeavesPageUndoAndEventsAsTheyWere)
{
    const ANNOTATION_ID small = Place(Stroke(10, 100, 100));
    FillTo(450000);
    const std::string before = Page();
    const unsigned steps = UndoSteps();
    Mark();
    CComPtr<IAnnotation4Base> large = Stroke(60000, 100, 100);
    {
        CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(6), 0);
        const ANNOTATION_ID made = controller->AddToMasterList(large, true);
        EXPECT_EQ(controller->ReplaceAnnotation(small, made, -1, false, POINTER_ID(-1)), CPagePointBudget::kPageFull);
    }
    EXPECT_EQ(Page(), before);
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_EQ(parent.pageFull, 1);
}

// An object made a choice of the page's question takes its own place under
// its new id: the page holds what it held, so a page within a stroke of its
// limit takes it and the object is never lost. So too for a saved group
// converted as the question is rebuilt.
TEST_F(PageExchangeTest, AnObjectMadeAChoiceOnAFullPageStaysOnIt)
{
    const CAtlStringA question("<question format='choice' labelstyle='upper-alpha' plaintext='Which?'>"
                               "<choice label='1' plaintext='one'/><choice label='2' plaintext='two'/></question>");
    ASSERT_EQ(controller->CreateQuestion(question, static_cast<const CFontInfo*>(nullptr), false), S_OK);
    const ANNOTATION_ID stroke = Place(Stroke(100000, 100, 300));
    CAtlArray<ANNOTATION_ID> members;
    members.Add(Place(Stroke(40000, 100, 400)));
    members.Add(Place(Shape()));
    const ANNOTATION_ID group = Group(members);
    ASSERT_NE(group, -1);
    CStringProp guid(PROPID_GUID);
    ASSERT_EQ(model->FindInMasterList(group)->GetProperty(&guid), S_OK);
    ASSERT_FALSE(guid.m_value.IsEmpty());

    const struct {
        const char* what;
        ANNOTATION_ID id;
        std::function<ANNOTATION_ID()> convert;
    } cases[] = {
        {"a stroke made a choice", stroke, [&] { return controller->DoConvertToQuestionChoice(stroke); }},
        {"a saved group converted", group,
         [&] {
             return controller->DoConvertSavedAnnotationToQuestionChoice(guid.m_value, {}, false, CORRECTNESS_INVALID,
                                                                         L"", 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FillTo(PageShapeLimits().mostPointsPerPage - 1000);
        CComPtr<IAnnotation4Base> object = model->FindInMasterList(c.id);
        const int place = model->GetForegroundAnnotationIndex(c.id);
        ASSERT_NE(place, -1);
        std::string expected = " " + Page();
        const size_t points = Points();
        Mark();
        const ANNOTATION_ID made = c.convert();
        ASSERT_NE(made, -1) << Events();
        EXPECT_NE(made, c.id);
        EXPECT_EQ(model->GetForegroundAnnotationIndex(made), place);
        EXPECT_EQ(model->FindInMasterList(made), object);
        EXPECT_FALSE(model->IsInForegroundList(c.id));
        const std::string old = " " + std::to_string(c.id) + ":";
        ASSERT_NE(expected.find(old), std::string::npos);
        expected.replace(expected.find(old), old.size(), " " + std::to_string(made) + ":");
        EXPECT_EQ(" " + Page(), expected);
        EXPECT_EQ(Points(), points);
        EXPECT_EQ(parent.pageFull, 0);
    }
}

// A download's placeholder on a page without room for what came stays
// where it was, untouched and unannounced; the placeholder on a page with
// room is replaced, and only it is counted and named.
TEST_F(PageExchangeTest, ADownloadThePageHasNoRoomForLeavesItsPlaceholder)
{
    const LONG download = 4242;
    const auto placeholder = [&](CNotePageController& on) {
        CComPtr<IAnnotation4Base> shape = Shape(RectF(200, 200, 80, 60));
        shape->PutProperty(CLongProp(PROPID_DOWNLOADTAG, download));
        CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(32), 0);
        const ANNOTATION_ID id = on.AddToMasterList(shape, true);
        EXPECT_EQ(on.AddToForeground(id, CNotePageModel::kAtToolBoundary, nullptr, POINTER_ID(-1)), S_OK);
        return id;
    };
    const ANNOTATION_ID full = placeholder(*controller);
    FillTo(450000);
    const PAGE_ID second = document->GetPageListController()->AddPage(1);
    ASSERT_FALSE(second.IsEmpty());
    boost::shared_ptr<CNotePageController> other = boost::dynamic_pointer_cast<CNotePageController>(
        document->GetRawPageListController()->GetPageController(second));
    ASSERT_TRUE(other);
    const ANNOTATION_ID room = placeholder(*other);
    const std::string before = Page();
    const unsigned steps = UndoSteps();
    Mark();

    CAtlArray<ANNOTATION_ID> replaced;
    EXPECT_EQ(document->ReplaceDownloadAnnotations(download, false, Stroke(60000, 100, 100), replaced), 1);
    EXPECT_EQ(Text(replaced), std::to_string(room));
    EXPECT_EQ(Page(), before) << "the full page keeps its placeholder";
    CComPtr<IAnnotation4Base> kept = model->FindInMasterList(full);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(CAnnotationManipulator::GetDownloadTag(kept), download);
    CComPtr<IAnnotation4Base> arrived = other->GetModel()->FindInMasterList(room);
    ASSERT_NE(arrived, nullptr);
    size_t longest = 0;
    EXPECT_EQ(CPagePointBudget::StrokePointsOf(arrived, longest), 60000u) << "the other page holds what came";
    EXPECT_EQ(Events(), "deleted; added; ") << "only the replaced placeholder is announced";
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_EQ(parent.pageFull, 1);
}

// Undo of a step that brings a large stroke back onto a page filled since
// (by changes the history does not hold) is refused: the page stays as it
// is, nothing is announced, and the step stays to be undone once there is
// room.
TEST_F(PageExchangeTest, AnUndoThatNoLongerFitsIsRefusedAndKeptForLater)
{
    const struct {
        const char* what;
        // Makes the step to undo; what the undo brings back.
        std::function<ANNOTATION_ID()> step;
        // The page then holds so many points: too many for all the undo brings.
        size_t filled;
        // What a refused undo announces: nothing, or, where its first part
        // was taken before the next was refused, that part and its end.
        const char* heard;
    } cases[] = {
        {"a delete",
         [&] {
             const ANNOTATION_ID stroke = Place(Stroke(100000, 10, 100));
             CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(25), 0);
             controller->RemoveFromForeground(stroke, POINTER_ID(-1));
             return stroke;
         },
         450000, ""},
        // The page has room for one of them: the undo brings both or neither.
        {"a delete of two strokes",
         [&] {
             const ANNOTATION_ID first = Place(Stroke(50000, 10, 100));
             const ANNOTATION_ID second = Place(Stroke(50000, 10, 150));
             CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(25), 0);
             controller->RemoveFromForeground(first, POINTER_ID(-1));
             controller->RemoveFromForeground(second, POINTER_ID(-1));
             return first;
         },
         440000, "added; deleted; "},
        {"an ungroup whose member left the page since",
         [&] {
             CAtlArray<ANNOTATION_ID> ids, members;
             ids.Add(Place(Stroke(100000, 10, 100)));
             ids.Add(Place(Shape()));
             const ANNOTATION_ID group = Group(ids);
             {
                 CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(28), 0);
                 EXPECT_EQ(controller->UngroupForegroundAnnotation(group, members, POINTER_ID(-1)), S_OK);
             }
             model->RemoveFromForeground(ids[0]);
             return group;
         },
         450000, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        model->EmptyModel();
        quiet.clear();
        const ANNOTATION_ID back = c.step();
        ASSERT_FALSE(model->IsInForegroundList(back));
        FillQuietlyTo(c.filled);
        const std::string before = Page();
        const unsigned steps = UndoSteps();
        ASSERT_GT(steps, 0u);
        Mark();
        Undo();
        EXPECT_EQ(Page(), before);
        EXPECT_EQ(UndoSteps(), steps) << "the step is not spent";
        if (*c.heard == '\0')
            EXPECT_EQ(Events().find("added"), std::string::npos) << Events();
        else
            EXPECT_EQ(Events(), c.heard);
        EXPECT_EQ(parent.pageFull, 1);

        // Room made, the same undo brings it back.
        model->RemoveFromForeground(quiet.back());
        Mark();
        Undo();
        EXPECT_TRUE(model->IsInForegroundList(back)) << Page();
        EXPECT_EQ(UndoSteps(), steps - 1);
        EXPECT_EQ(parent.pageFull, 0);
    }
}

// A redo that its page refuses part way, after the parts before were taken,
// is given back whole: the parts taken are taken back, nothing of the step
// stays on the page, the step stays to be redone and the teacher is told
// once; with room made, the same redo brings all of it.
TEST_F(PageExchangeTest, ARedoRefusedPartWayIsGivenBackWholeAndKeptForLater)
{
    const ANNOTATION_ID first = controller->AddToMasterList(Stroke(50000, 10, 100), true);
    const ANNOTATION_ID second = controller->AddToMasterList(Stroke(50000, 10, 150), true);
    {
        CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(32), 0);
        ASSERT_EQ(controller->AddToForeground(first, CNotePageModel::kAtToolBoundary, nullptr, POINTER_ID(-1)), S_OK);
        ASSERT_EQ(controller->AddToForeground(second, CNotePageModel::kAtToolBoundary, nullptr, POINTER_ID(-1)), S_OK);
    }
    Undo();
    ASSERT_FALSE(model->IsInForegroundList(first));
    ASSERT_FALSE(model->IsInForegroundList(second));
    // Room for one of the two strokes.
    FillQuietlyTo(440000);
    const std::string before = Page();
    const unsigned undoSteps = UndoSteps(), redoSteps = document->GetUndoRedoManager()->GetRedoCount();
    ASSERT_GT(redoSteps, 0u);
    Mark();
    Redo();
    EXPECT_EQ(Page(), before) << "a part of the step stays on the page";
    EXPECT_FALSE(model->IsInForegroundList(first));
    EXPECT_EQ(UndoSteps(), undoSteps) << "the step is not spent";
    EXPECT_EQ(document->GetUndoRedoManager()->GetRedoCount(), redoSteps);
    EXPECT_EQ(parent.pageFull, 1);
    EXPECT_LE(Points(), PageShapeLimits().mostPointsPerPage);

    // Room made, the same redo brings both.
    model->RemoveFromForeground(quiet.back());
    Mark();
    Redo();
    EXPECT_TRUE(model->IsInForegroundList(first)) << Page();
    EXPECT_TRUE(model->IsInForegroundList(second)) << Page();
    EXPECT_EQ(UndoSteps(), undoSteps + 1);
    EXPECT_EQ(parent.pageFull, 0);
}

// An exchange counts off only what the page holds: an object it names that
// the page no longer lists (taken off before, or standing inside a group)
// makes no room, so a page within a stroke of its limit refuses what would
// take it past, by the page's own door and by a group of such objects.
TEST_F(PageExchangeTest, AnExchangeCountsOffOnlyWhatThePageHolds)
{
    const size_t limit = PageShapeLimits().mostPointsPerPage;
    const struct {
        const char* named;
        // Makes the object named as leaving; what the exchange answers.
        std::function<ANNOTATION_ID()> make;
        std::function<HRESULT(ANNOTATION_ID)> exchange;
    } cases[] = {
        {"a stroke taken off the page before",
         [&] {
             const ANNOTATION_ID gone = Place(Stroke(60000, 10, 100));
             CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(25), 0);
             controller->RemoveFromForeground(gone, POINTER_ID(-1));
             return gone;
         },
         [&](ANNOTATION_ID named) {
             CAtlArray<ANNOTATION_ID> off;
             off.Add(named);
             const ANNOTATION_ID made = controller->AddToMasterList(Stroke(60000, 10, 300), true);
             return model->ExchangeInForeground(off, {{made, CNotePageModel::kAtToolBoundary}});
         }},
        {"a member of a group on the page",
         [&] {
             CAtlArray<ANNOTATION_ID> ids;
             ids.Add(Place(Stroke(60000, 10, 100)));
             ids.Add(Place(Shape()));
             Group(ids);
             return ids[0];
         },
         [&](ANNOTATION_ID named) {
             CAtlArray<ANNOTATION_ID> off;
             off.Add(named);
             const ANNOTATION_ID made = controller->AddToMasterList(Stroke(60000, 10, 300), true);
             return model->ExchangeInForeground(off, {{made, CNotePageModel::kAtToolBoundary}});
         }},
        {"a stroke taken off before, grouped with one on the page",
         [&] {
             const ANNOTATION_ID gone = Place(Stroke(60000, 10, 100));
             CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(25), 0);
             controller->RemoveFromForeground(gone, POINTER_ID(-1));
             return gone;
         },
         [&](ANNOTATION_ID named) {
             CAtlArray<ANNOTATION_ID> ids, notGrouped;
             ids.Add(IdOf(model->GetForegroundAnnotationByIndex(0)));
             ids.Add(named);
             ANNOTATION_ID group = -1;
             CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(27), 0);
             return controller->DoGroup(ids, notGrouped, POINTER_ID(-1), group);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        model->EmptyModel();
        const ANNOTATION_ID named = c.make();
        ASSERT_FALSE(model->IsInForegroundList(named));
        FillTo(limit - 1000);
        const std::string before = Page();
        const unsigned steps = UndoSteps();
        Mark();
        EXPECT_EQ(c.exchange(named), CPagePointBudget::kPageFull);
        EXPECT_EQ(Page(), before);
        EXPECT_EQ(UndoSteps(), steps);
        EXPECT_LE(Points(), limit);
        EXPECT_EQ(Events(), "");
    }
}

// The first stroke of a writing group on a page without room for it is
// refused: it is not announced as made, and the page, its undo and the next
// stroke written are as if it had never come.
TEST_F(PageExchangeTest, AFirstWrittenStrokeThePageRefusesIsNotAnnounced)
{
    FillTo(PageShapeLimits().mostPointsPerPage - 2);
    const std::string before = Page();
    const unsigned steps = UndoSteps();
    Mark();
    CComPtr<IAnnotation4Base> refused = Stroke(5, 300, 300);
    EXPECT_EQ(controller->AddGroupableWritingToPage(controller->AddToMasterList(refused, true), POINTER_ID(1)),
              CPagePointBudget::kPageFull);
    EXPECT_EQ(Events().find("created"), std::string::npos) << Events();
    EXPECT_EQ(Page(), before);
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_EQ(parent.pageFull, 1);

    // Written next to it, a stroke the page has room for stands by itself.
    CComPtr<IAnnotation4Base> next = Stroke(2, 302, 300);
    const ANNOTATION_ID id = controller->AddToMasterList(next, true);
    Mark();
    EXPECT_EQ(controller->AddGroupableWritingToPage(id, POINTER_ID(1)), S_OK);
    EXPECT_EQ(Events().find("created"), Events().rfind("created")) << Events();
    EXPECT_NE(Events().find("created"), std::string::npos) << Events();
    EXPECT_TRUE(model->IsInForegroundList(id));
    EXPECT_EQ(Points(), PageShapeLimits().mostPointsPerPage);
}

// An object put in the place of others through the page's door takes their
// place on their side of the tool boundary: below it stand the ordinary
// objects, above it the measurement tools. A page of an object a, the
// objects I and J that leave and a ruler r comes out as the same page with T
// in their place; undo and redo give each side back as it was.
TEST_F(PageExchangeTest, AnObjectPutInThePlaceOfOthersStandsOnTheirSideOfTheToolBoundary)
{
    const struct {
        const char* page;
        const char* after;
        // T comes at the tool boundary, not at the first leaving object's place.
        bool atBoundary;
    } cases[] = {
        {"a I | r", "a T | r", false},
        {"I a | r", "T a | r", false},
        {"a I |", "a T |", false},
        {"a | I r", "a | T r", false},
        {"a | I", "a | T", false},
        {"I a J | r", "a T | r", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        std::map<ANNOTATION_ID, std::string> names;
        const CAtlArray<ANNOTATION_ID> leaving = Build(c.page, names);
        ASSERT_EQ(Layers(names), c.page);
        const int first = model->GetForegroundAnnotationIndex(leaving[0]);
        const ANNOTATION_ID made = controller->AddToMasterList(Shape(), true);
        names[made] = "T";
        {
            CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(28), 0);
            const unsigned int index = c.atBoundary ? CNotePageModel::kAtToolBoundary : unsigned(first);
            EXPECT_EQ(controller->AddToForegroundInPlaceOf(leaving, made, index, POINTER_ID(-1)), S_OK);
        }
        EXPECT_EQ(Layers(names), c.after);
        Undo();
        EXPECT_EQ(Layers(names), c.page) << "undone";
        Redo();
        EXPECT_EQ(Layers(names), c.after) << "redone";
    }
}

// The same on a page holding all the points a page may: a 100,000-point
// stroke under a ruler replaced by its copy is one exchange that adds
// nothing, so the page takes it, and its undo and redo, without a word.
TEST_F(PageExchangeTest, AStrokeReplacedByItsCopyUnderARulerOnAFullPageKeepsItsSide)
{
    FillTo(PageShapeLimits().mostPointsPerPage - 100000);
    const ANNOTATION_ID stroke = Place(Stroke(100000, 100, 100));
    const ANNOTATION_ID ruler = controller->AddToMasterList(MakeObject(ANNOTATION_RULER), true);
    ASSERT_EQ(controller->AddToForeground(ruler, CNotePageModel::kOnTop, nullptr, POINTER_ID(-1)), S_OK);
    std::map<ANNOTATION_ID, std::string> names{{stroke, "S"}, {ruler, "r"}};
    for (unsigned i = 0; i < model->GetForegroundAnnotationCount(); ++i)
        names.emplace(IdOf(model->GetForegroundAnnotationByIndex(i)), "f");
    const std::string before = Layers(names);
    ASSERT_EQ(before.substr(before.size() - 7), "f S | r");
    const ANNOTATION_ID copy = controller->AddToMasterList(Copy(stroke), true);
    names[copy] = "C";
    Mark();
    {
        CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(28), 0);
        CAtlArray<ANNOTATION_ID> leaving;
        leaving.Add(stroke);
        const int index = model->GetForegroundAnnotationIndex(stroke);
        EXPECT_EQ(controller->AddToForegroundInPlaceOf(leaving, copy, unsigned(index), POINTER_ID(-1)), S_OK);
    }
    std::string after = before;
    after.replace(after.size() - 5, 1, "C");
    EXPECT_EQ(Layers(names), after);
    EXPECT_EQ(Events(), "deleted; added; ");
    Undo();
    EXPECT_EQ(Layers(names), before) << "undone";
    Redo();
    EXPECT_EQ(Layers(names), after) << "redone";
    EXPECT_EQ(Points(), PageShapeLimits().mostPointsPerPage);
    EXPECT_EQ(parent.pageFull, 0);
}

// An object deleted from either side of the tool boundary comes back on its
// side when the delete is undone.
TEST_F(PageExchangeTest, AnUndoneDeleteGivesTheObjectBackOnItsSideOfTheToolBoundary)
{
    for (const char* page : {"a I | r", "I | r", "a | I", "a | I r", "a I |"}) {
        SCOPED_TRACE(page);
        std::map<ANNOTATION_ID, std::string> names;
        const CAtlArray<ANNOTATION_ID> gone = Build(page, names);
        {
            CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(25), 0);
            controller->RemoveFromForeground(gone[0], POINTER_ID(-1));
        }
        Undo();
        EXPECT_EQ(Layers(names), page);
    }
}

// The eraser through a long stroke left of a picture that lies over its
// right part: both pieces stand where the stroke stood, under the picture,
// and redo after undo gives them back there, not on top, on an empty page
// and on one of 450,000 points.
TEST_F(PageExchangeTest, RedoOfAnEraseGivesThePiecesBackWhereTheEraseLeftThem)
{
    for (size_t filled : {size_t(0), size_t(450000)}) {
        SCOPED_TRACE(filled);
        model->EmptyModel();
        // From x 100 to 260, the picture from 200 to 300.
        const ANNOTATION_ID stroke = Place(Stroke(40000, 100, 100, true));
        CComPtr<IAnnotation4Base> image(MakeObject(ANNOTATION_RASTERIMAGE, RectF(200, 50, 100, 100)).p);
        kept.push_back(image);
        const ANNOTATION_ID picture = Place(image);
        if (filled)
            FillTo(filled);
        const std::string before = Page();
        Mark();
        EraseAt(PointF(150, 100));
        const std::string after = Page();
        ASSERT_FALSE(model->IsInForegroundList(stroke)) << after;
        EXPECT_EQ(model->GetForegroundAnnotationIndex(picture), 2) << after;
        Undo();
        EXPECT_EQ(Page(), before) << "undone";
        Redo();
        EXPECT_EQ(Page(), after) << "redone";
        EXPECT_EQ(parent.pageFull, 0);
    }
}

// The page a redo of an erase finds may have changed by routes the history
// does not hold: an object the erase left alone that has left since stays
// off, and one that came since keeps its place.
TEST_F(PageExchangeTest, RedoOfAnEraseFitsThePiecesToThePageAsItIsNow)
{
    const ANNOTATION_ID stroke = Place(Stroke(40000, 100, 100, true));
    const ANNOTATION_ID gone = Place(Shape());
    const ANNOTATION_ID stays = Place(Shape());
    EraseAt(PointF(150, 100));
    ASSERT_EQ(model->GetForegroundAnnotationCount(), 4u) << Page();
    const std::string pieces = Page().substr(0, Page().find(" " + std::to_string(gone) + ":"));
    Undo();
    ASSERT_TRUE(model->IsInForegroundList(stroke));
    model->RemoveFromForeground(gone);
    CComPtr<IAnnotation4Base> shape = Shape();
    const ANNOTATION_ID came = model->AddToMasterList(shape, true);
    ASSERT_EQ(model->AddToForeground(came, 0), S_OK);
    Redo();
    EXPECT_EQ(Page(), std::to_string(came) + ":0 " + pieces + " " + std::to_string(stays) + ":0");
}

// Undo of an eraser pass gives the page back in the order it had before the
// pass, on its sides of the tool boundary, and redo in the order the pass
// left: a stroke cut or erased whole between two objects, several at once,
// a group rebuilt or erased whole, on an empty page and on one of 450,000
// points.
TEST_F(PageExchangeTest, UndoOfAnEraseGivesThePageBackInItsOrderBeforeThePass)
{
    const struct {
        const char* what;
        const char* page;
    } cases[] = {
        {"a stroke cut", "A c B | r"},
        {"a stroke erased whole between two objects", "A w B | r"},
        {"strokes erased whole at the bottom and on top", "w A k w"},
        {"several strokes at once", "w A c k w B c | r"},
        {"a stroke erased whole over a tool", "A | r w"},
        {"strokes above the tool boundary under a tool", "A | w c r"},
        {"a group rebuilt", "A g B | r"},
        {"a group erased whole", "A G B | r"},
        {"groups and strokes at once", "G A w g c B | r"},
    };
    for (size_t filled : {size_t(0), size_t(450000)}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (filled ? ", on a full page" : ""));
            model->EmptyModel();
            std::map<ANNOTATION_ID, std::string> names;
            FillTo(filled);
            NameTheRest(names);
            const std::vector<PointF> through = Lay(c.page, names);
            const std::string before = Layers(names);
            Mark();
            Erase(through);
            const std::string after = Layers(names);
            ASSERT_NE(after, before);
            Undo();
            EXPECT_EQ(Layers(names), before) << "undone";
            Redo();
            EXPECT_EQ(Layers(names), after) << "redone";
            Undo();
            EXPECT_EQ(Layers(names), before) << "undone again";
            EXPECT_EQ(parent.pageFull, 0);
        }
    }
}

// Undo of an erase that the page has had no room for since is refused: the
// page and the history stay as they are; with room made, the same undo gives
// the page back in its order before the pass, objects that came since at
// their places. A redo the page refuses for good leaves it as it is.
TEST_F(PageExchangeTest, ARefusedUndoOfAnEraseLeavesThePageAndLaterGivesItsOrderBack)
{
    std::map<ANNOTATION_ID, std::string> names;
    FillQuietlyTo(400000);
    NameTheRest(names);
    const std::vector<PointF> through = Lay("A w B c | r", names);
    const std::string before = Layers(names);
    Erase(through);
    // Filled since, at the bottom, by a route the history does not hold: no
    // room left for what the undo brings back.
    CComPtr<IAnnotation4Base> filler = Stroke(PageShapeLimits().mostPointsPerPage - Points(), 10, 900);
    const ANNOTATION_ID came = model->AddToMasterList(filler, true);
    ASSERT_EQ(model->AddToForeground(came, CNotePageModel::kAtBottom), S_OK);
    names[came] = "x";
    const std::string full = Layers(names);
    const unsigned steps = UndoSteps();
    Mark();
    Undo();
    EXPECT_EQ(Layers(names), full);
    EXPECT_EQ(UndoSteps(), steps) << "the step is not spent";
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(parent.pageFull, 1);

    // The last filler (under A) taken off makes room.
    model->RemoveFromForeground(quiet.back());
    names.erase(quiet.back());
    Mark();
    Undo();
    EXPECT_EQ(Layers(names), "x " + before.substr(2));
    EXPECT_EQ(UndoSteps(), steps - 1);
    EXPECT_EQ(parent.pageFull, 0);

    // A page kept as its file holds it refuses the redo for good: it stays
    // as it is and the step leaves the history.
    const std::string undone = Page();
    model->KeepAsStored();
    Redo();
    EXPECT_EQ(Page(), undone) << "refused";
    EXPECT_EQ(UndoSteps(), steps - 1);
    EXPECT_FALSE(document->GetUndoRedoManager()->CanRedo());
}

// Undo of an eraser pass after the page changed by routes the history does
// not hold leaves every object on its side of the tool boundary and brings
// what the pass took back to the side it stood on: a tool put on top since,
// the page given back from its copy since, even with the pass undone and
// redone around that.
TEST_F(PageExchangeTest, UndoOfAnEraseKeepsEachObjectOnItsSideOfTheToolBoundary)
{
    const struct {
        const char* what;
        const char* page;
        std::function<void(std::map<ANNOTATION_ID, std::string>&)> between;
        const char* undone;
    } cases[] = {
        {"a tool put on top since", "w w A | r",
         [&](std::map<ANNOTATION_ID, std::string>& names) {
             const ANNOTATION_ID tool = model->AddToMasterList(MakeObject(ANNOTATION_RULER).p, true);
             ASSERT_EQ(model->AddToForeground(tool, CNotePageModel::kOnTop), S_OK);
             names[tool] = "t";
         },
         "w w A | t r"},
        {"the page given back from its copy", "A | w r",
         [&](std::map<ANNOTATION_ID, std::string>&) {
             model->BackupModel();
             ASSERT_EQ(model->RestoreModel(), S_OK);
         },
         "A | w r"},
        {"the page given back from its copy between an undo and a redo", "A | w r",
         [&](std::map<ANNOTATION_ID, std::string>&) {
             model->BackupModel();
             Undo();
             ASSERT_EQ(model->RestoreModel(), S_OK);
             Redo();
         },
         "A | w r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        model->EmptyModel();
        document->GetUndoRedoManager()->EmptyUndoRedoHistory(0);
        std::map<ANNOTATION_ID, std::string> names;
        const std::vector<PointF> through = Lay(c.page, names);
        Erase(through);
        c.between(names);
        Undo();
        EXPECT_EQ(Layers(names), c.undone);
    }
}

// An order given back by undo or redo keeps each object on its side of the
// tool boundary: a ruler on the page stays above it after "bring to front"
// of a stroke is undone or redone, after a group is undone and redone and
// after an ungroup is undone, and the next stroke and the next "bring to
// front" land under the ruler.
TEST_F(PageExchangeTest, AnOrderGivenBackByUndoOrRedoKeepsTheRulerAboveTheToolBoundary)
{
    const tagUNDOREDOTYPE kOrder = tagUNDOREDOTYPE(24), kUngroup = tagUNDOREDOTYPE(26);
    const struct {
        const char* what;
        // The step, on the page "a I J | r"; its layers after.
        std::function<void(std::map<ANNOTATION_ID, std::string>&, const CAtlArray<ANNOTATION_ID>&)> step;
        const char* after;
        bool redone;
    } cases[] = {
        {"a stroke brought to front",
         [&](std::map<ANNOTATION_ID, std::string>& names, const CAtlArray<ANNOTATION_ID>&) {
             CAutoUndoCommand command(document.get(), kOrder, 0);
             CAtlArray<ANNOTATION_ID> ids;
             for (const auto& named : names)
                 if (named.second == "a")
                     ids.Add(named.first);
             EXPECT_EQ(controller->DoMoveToFront(ids), S_OK);
         },
         "I J a | r", true},
        {"a group",
         [&](std::map<ANNOTATION_ID, std::string>& names, const CAtlArray<ANNOTATION_ID>& chosen) {
             CAtlArray<ANNOTATION_ID> ids;
             ids.Copy(chosen);
             names[Group(ids)] = "G";
         },
         "a G | r", true},
        {"an ungroup",
         [&](std::map<ANNOTATION_ID, std::string>& names, const CAtlArray<ANNOTATION_ID>& chosen) {
             CAtlArray<ANNOTATION_ID> ids;
             ids.Copy(chosen);
             const ANNOTATION_ID group = Group(ids);
             names[group] = "G";
             ASSERT_EQ(Layers(names), "a G | r");
             document->GetUndoRedoManager()->EmptyUndoRedoHistory(0);
             CAutoUndoCommand command(document.get(), kUngroup, 0);
             CAtlArray<ANNOTATION_ID> members;
             EXPECT_EQ(controller->UngroupForegroundAnnotation(group, members, POINTER_ID(-1)), S_OK);
         },
         "a I J | r", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        model->EmptyModel();
        document->GetUndoRedoManager()->EmptyUndoRedoHistory(0);
        std::map<ANNOTATION_ID, std::string> names;
        const CAtlArray<ANNOTATION_ID> chosen = LayOut("a I J | r", names, [&](const std::string& name) {
            return name == "r" ? CComPtr<IAnnotation4Base>(MakeObject(ANNOTATION_RULER).p)
                               : Stroke(5, 100, 100 + 20.0f * float(names.size()));
        });
        c.step(names, chosen);
        const std::string before = c.redone ? "a I J | r" : "a G | r";
        ASSERT_EQ(Layers(names), c.after);
        Undo();
        EXPECT_EQ(Layers(names), before) << "undone";
        if (c.redone) {
            Redo();
            EXPECT_EQ(Layers(names), c.after) << "redone";
            Undo();
            EXPECT_EQ(Layers(names), before) << "undone again";
        }
        // What comes next lands under the ruler.
        names[Place(Stroke(5, 300, 300))] = "n";
        EXPECT_EQ(Layers(names), before.substr(0, before.find(" |")) + " n | r") << "a new stroke";
        CAtlArray<ANNOTATION_ID> front;
        front.Add(model->GetForegroundAnnotationByIndex(0) ? IdOf(model->GetForegroundAnnotationByIndex(0)) : -1);
        {
            CAutoUndoCommand command(document.get(), kOrder, 0);
            EXPECT_EQ(controller->DoMoveToFront(front), S_OK);
        }
        const std::string layers = Layers(names), top = " " + names[front[0]] + " | r";
        EXPECT_EQ(layers.substr(layers.size() - top.size()), top) << "brought to front";
    }
}

// Each order command taken from the selection as the teacher's menu gives
// it, on the page "A B | r", undone and redone: the page gets back the order
// and each object's side of the tool boundary as they were before the step
// and after it, so the next stroke lands where it did then. A tool put on
// top since the step keeps its place and its side.
TEST_F(PageExchangeTest, AnOrderCommandUndoneOrRedoneGivesBackEachObjectsSideOfTheToolBoundary)
{
    const tagUNDOREDOTYPE kOrder = tagUNDOREDOTYPE(24), kUngroup = tagUNDOREDOTYPE(26), kGroup = tagUNDOREDOTYPE(27);
    enum Command { Forward, Backward, Front, Back, Grouping, Ungrouping };
    const struct {
        const char* what;
        const char* page;
        Command command;
        std::vector<std::string> selected;
        const char* after;
        bool toolOnTopSince;
        const char* undone;
        const char* redone;
    } cases[] = {
        {"B brought forward", "A B | r", Forward, {"B"}, "A | r B", false, "A B | r", "A | r B"},
        {"the ruler sent backward", "A B | r", Backward, {"r"}, "A r B |", false, "A B | r", "A r B |"},
        {"the ruler sent to back", "A B | r", Back, {"r"}, "r A B |", false, "A B | r", "r A B |"},
        {"the ruler brought to front", "A B | r", Front, {"r"}, "A B r |", false, "A B | r", "A B r |"},
        {"B brought forward, a tool put on top since", "A B | r", Forward, {"B"}, "A | r B", true, "A B | r t",
         "A | r B t"},
        {"the ruler sent backward, a tool put on top since", "A B | r", Backward, {"r"}, "A r B |", true,
         "A B | r t", "A r B | t"},
        {"A and B grouped", "A B | r", Grouping, {"A", "B"}, "G | r", false, "A B | r", "G | r"},
        {"B and the ruler grouped", "A B | r", Grouping, {"B", "r"}, "A G |", false, "A B | r", "A G |"},
        {"a group ungrouped", "A G | r", Ungrouping, {"G"}, "A X Y | r", false, "A G | r", "A X Y | r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        model->EmptyModel();
        document->GetUndoRedoManager()->EmptyUndoRedoHistory(0);
        std::map<ANNOTATION_ID, std::string> names;
        LayOut(c.page, names, [&](const std::string& name) -> CComPtr<IAnnotation4Base> {
            if (name == "r")
                return CComPtr<IAnnotation4Base>(MakeObject(ANNOTATION_RULER).p);
            if (name != "G")
                return Shape();
            CComPtr<IAnnotation4List> group = CreateCollectionObject(document->GetTempFileManager());
            group->InsertAnnotation(Shape(), -1);
            group->InsertAnnotation(Shape(), -1);
            CComPtr<IAnnotation4Base> object = PageObjects::Query<IAnnotation4Base>(group, UUID_IAnnotation4Base);
            kept.push_back(object);
            return object;
        });
        NameMembers(names);
        CAtlArray<ANNOTATION_ID> ids;
        for (const std::string& name : c.selected)
            for (const auto& named : names)
                if (named.second == name)
                    ids.Add(named.first);
        auto selection =
            boost::dynamic_pointer_cast<CNotePageSelection>(controller->GetAllUsersPageSelection());
        ASSERT_TRUE(selection != nullptr);
        selection->UnselectAll(true);
        selection->AddSelection(ids, -1, false);
        {
            const tagUNDOREDOTYPE type = c.command == Grouping ? kGroup : c.command == Ungrouping ? kUngroup : kOrder;
            CAutoUndoCommand command(document.get(), type, ids, POINTER_ID(-1), 0);
            switch (c.command) {
            case Forward: EXPECT_EQ(selection->DoMoveForward(), S_OK); break;
            case Backward: EXPECT_EQ(selection->DoMoveBackward(), S_OK); break;
            case Front: EXPECT_EQ(selection->DoMoveToFront(), S_OK); break;
            case Back: EXPECT_EQ(selection->DoMoveToBack(), S_OK); break;
            case Grouping: EXPECT_EQ(selection->DoGroup(), S_OK); break;
            case Ungrouping: EXPECT_EQ(selection->DoUngroup(), S_OK); break;
            }
        }
        selection->UnselectAll(true);
        NameGroups(names);
        ASSERT_EQ(Layers(names), c.after);
        if (c.toolOnTopSince) {
            const ANNOTATION_ID tool = model->AddToMasterList(MakeObject(ANNOTATION_RULER).p, true);
            ASSERT_EQ(model->AddToForeground(tool, CNotePageModel::kOnTop), S_OK);
            names[tool] = "t";
        }
        Undo();
        EXPECT_EQ(Layers(names), c.undone) << "undone";
        Redo();
        EXPECT_EQ(Layers(names), c.redone) << "redone";
        Undo();
        EXPECT_EQ(Layers(names), c.undone) << "undone again";
    }
}

// A stroke drawn, undone, then put into a table's cell in the place of
// another (the page looks at what its holders hold as it weighs that), is
// on the page: the redo of its drawing, still due, leaves it in the cell,
// once, rather than putting it on the page beside it.
TEST_F(PageExchangeTest, AStrokePutIntoACellSinceItsDrawingWasUndoneIsNotRedrawnBesideIt)
{
    CComPtr<IAnnotation4Base> table;
    table.Attach(CAnnotationFactory::MakeTable(document->GetTempFileManager(), 2, 2));
    kept.push_back(table);
    const ANNOTATION_ID tableId = Place(table);
    const ANNOTATION_ID earlier = controller->AddToMasterList(Stroke(5, 300, 300), true);
    ASSERT_EQ(controller->ReplaceTableContent(tableId, earlier, 0, true, POINTER_ID(-1)), S_OK);
    const ANNOTATION_ID stroke = Place(Stroke(5, 100, 100));
    Undo();
    ASSERT_EQ(Text(Ids()), std::to_string(tableId));
    {
        CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(32), 0);
        ASSERT_EQ(controller->ReplaceTableContent(tableId, stroke, 0, true, POINTER_ID(-1)), S_OK);
    }
    CComPtr<IAnnotation4Table> cells = PageObjects::Query<IAnnotation4Table>(table, UUID_IAnnotation4Table);
    IAnnotation4Base* held = nullptr;
    ASSERT_TRUE(cells->GetCellContent(0, &held));
    ASSERT_EQ(IdOf(held), stroke);
    ASSERT_TRUE(document->GetUndoRedoManager()->CanRedo());
    Redo();
    EXPECT_EQ(Text(Ids()), std::to_string(tableId)) << "the stroke stands in the cell only";
    ASSERT_TRUE(cells->GetCellContent(0, &held));
    EXPECT_EQ(IdOf(held), stroke);
}

// A graph brought to the front above its own children, under a ruler, with
// a stroke drawn above it, then deleted, or put in another object's place:
// undo gives the graph back under the ruler, between the objects it stood
// between, its children beside it at the tool boundary; redo takes them off
// again.
TEST_F(PageExchangeTest, AGraphDeletedAboveItsChildrenComesBackUnderTheRuler)
{
    graphfakes::GraphEngineScope engine;
    const struct {
        const char* route;
        std::function<void(ANNOTATION_ID graph, std::map<ANNOTATION_ID, std::string>& names)> take;
        const char* taken;
    } cases[] = {
        {"deleted",
         [&](ANNOTATION_ID graph, std::map<ANNOTATION_ID, std::string>&) {
             CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(25), 0);
             controller->RemoveFromForeground(graph, POINTER_ID(-1));
         },
         "A B | r"},
        {"put in another's place",
         [&](ANNOTATION_ID graph, std::map<ANNOTATION_ID, std::string>& names) {
             const ANNOTATION_ID made = controller->AddToMasterList(Shape(), true);
             names[made] = "T";
             CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(28), 0);
             CAtlArray<ANNOTATION_ID> leaving;
             leaving.Add(graph);
             const int index = model->GetForegroundAnnotationIndex(graph);
             EXPECT_EQ(controller->AddToForegroundInPlaceOf(leaving, made, unsigned(index), POINTER_ID(-1)), S_OK);
         },
         "A T B | r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route);
        std::map<ANNOTATION_ID, std::string> names;
        ANNOTATION_ID graphId = -1;
        ASSERT_NO_FATAL_FAILURE(LayOutWithAGraph("A | r", names, graphId));
        {
            CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(24), 0);
            CAtlArray<ANNOTATION_ID> ids;
            ids.Add(graphId);
            EXPECT_EQ(controller->DoMoveToFront(ids), S_OK);
        }
        names[Place(Stroke(5, 300, 300))] = "B";
        ASSERT_EQ(Layers(names), "A c1 c2 G B | r");
        c.take(graphId, names);
        ASSERT_EQ(Layers(names), c.taken);
        Undo();
        EXPECT_EQ(Layers(names), "A G B c1 c2 | r") << "undone";
        Redo();
        EXPECT_EQ(Layers(names), c.taken) << "redone";
    }
}

// A graph deleted from among the page's objects, its children apart from
// it (below it, around it, above it): undo gives the graph back in its own
// place between the objects it stood between, not where its first child
// stood, and its children beside it at the tool boundary; redo takes them
// off again.
TEST_F(PageExchangeTest, AGraphDeletedComesBackInItsOwnPlaceWhereverItsChildrenStood)
{
    graphfakes::GraphEngineScope engine;
    const struct {
        const char* page;
        const char* undone;
    } cases[] = {
        {"A G c1 c2 B | r", "A G B c1 c2 | r"},
        {"c1 A c2 B G | r", "A B G c1 c2 | r"},
        {"A c1 B G c2 | r", "A B G c1 c2 | r"},
        {"c1 c2 A G B | r", "A G B c1 c2 | r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        std::map<ANNOTATION_ID, std::string> names;
        ANNOTATION_ID graphId = -1;
        ASSERT_NO_FATAL_FAILURE(LayOutWithAGraph("A B | r", names, graphId));
        // Laid out as the case has it, outside the history.
        CAtlArray<ANNOTATION_ID> order;
        std::istringstream in(c.page);
        for (std::string name; in >> name;)
            for (const auto& named : names)
                if (named.second == name)
                    order.Add(named.first);
        ASSERT_EQ(model->ApplyAnnotationIDArrayKeepingSides(order), S_OK);
        ASSERT_EQ(Layers(names), c.page);
        document->GetUndoRedoManager()->EmptyUndoRedoHistory(0);
        {
            CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(25), 0);
            controller->RemoveFromForeground(graphId, POINTER_ID(-1));
        }
        ASSERT_EQ(Layers(names), "A B | r");
        Undo();
        EXPECT_EQ(Layers(names), c.undone) << "undone";
        Redo();
        EXPECT_EQ(Layers(names), "A B | r") << "redone";
    }
}

// Clear Ink takes the strokes and the groups of strokes off a page with a
// ruler; its undo gives each back once, in its place under the ruler, its
// redo takes them off again.
TEST_F(PageExchangeTest, ClearInkUndoneGivesEachStrokeBackOnceInItsPlace)
{
    std::map<ANNOTATION_ID, std::string> names;
    LayOut("s A G t | r", names, [&](const std::string& name) -> CComPtr<IAnnotation4Base> {
        if (name == "r")
            return CComPtr<IAnnotation4Base>(MakeObject(ANNOTATION_RULER).p);
        if (name == "A")
            return Shape();
        if (name != "G")
            return Stroke(5, 100, 100);
        CComPtr<IAnnotation4List> group = CreateCollectionObject(document->GetTempFileManager());
        group->InsertAnnotation(Stroke(5, 100, 200), -1);
        group->InsertAnnotation(Stroke(5, 100, 220), -1);
        CComPtr<IAnnotation4Base> object = PageObjects::Query<IAnnotation4Base>(group, UUID_IAnnotation4Base);
        kept.push_back(object);
        return object;
    });
    const std::string page = Layers(names);
    ASSERT_EQ(page, "s A G t | r");
    const size_t points = Points();
    controller->ClearInk();
    EXPECT_EQ(Layers(names), "A | r");
    for (int round = 0; round < 2; ++round) {
        Undo();
        EXPECT_EQ(Layers(names), page) << "undone";
        EXPECT_EQ(Points(), points);
        Redo();
        EXPECT_EQ(Layers(names), "A | r") << "redone";
    }
}

} // namespace
