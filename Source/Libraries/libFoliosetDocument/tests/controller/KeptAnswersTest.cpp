// The answers the page and the command states keep from one change to the
// next (the page's height, whether the shown page holds locked objects or
// links, the page's stroke points, the document's index of objects by GUID)
// against a fresh look at the page, after every step of seeded random
// editing through the real document, page controllers, undo manager and
// command states. Routes that put a property or a place straight on an
// object do it as the window controls and the drop of a sound do.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../../../../../libAnnotation/tests/GraphTestSupport.h"
#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "AnnotationPen.h"
#include "AutoUndoCommand.h"
#include "CommandEnabler.h"
#include "DocumentFixtures.h"
#include "IDocumentUIState.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "NotePageController.h"
#include "NotePageModel.h"
#include "NullToolManager.h"
#include "OrderingDecorator.h"
#include "PageListController.h"
#include "PagePointBudget.h"
#include "PageObjectProperties.h"
#include "TableObjectTestSupport.h"
#include "TemplateInfo.h"
#include "TextSpansLinux.h"
#include "UndoTestSupport.h"
#include "annotationhelper.h"


namespace {

const tagUNDOREDOTYPE kEdit = tagUNDOREDOTYPE(32);
const FSK_COMMAND kSelectLocked = 52;
const FSK_COMMAND kShowAllLinks = 24;
const LONG kLocked = 28;

DWORD g_now = 9000000;
DWORD Ticks()
{
    return g_now;
}

class KeptAnswersTest : public TempRootFixture, public ::testing::WithParamInterface<unsigned>
{
protected:
    KeptAnswersTest()
    {
        CNotePageController::SetTickSource(&Ticks);
        document = CreateFoliosetDocument(L"Untitled", &parent, L" ", L"", L"", -1);
        EXPECT_EQ(document->InitializeNewEmptyFolioset(), S_OK);
        pages = document->GetRawPageListController();
        group = document->GetGroupListModel()->GetGroupFromIndex(0);
        tools.reset(new CNullToolManager());
        enabler.reset(new CCommandEnabler(document, tools, 0));
        Show(document->GetGroupListModel()->GetGroup(group)->GetIDFromIndex(0));
    }
    ~KeptAnswersTest() override
    {
        enabler.reset();
        CNotePageController::SetTickSource(nullptr);
    }

    void Show(const PAGE_ID& page)
    {
        shown = page;
        controller = boost::dynamic_pointer_cast<CNotePageController>(pages->GetPageController(page));
        model = controller->GetModel();
        document->GetDocUIState()->SetCurrentPage(page, true, false);
    }

    CComPtr<IAnnotation4Base> Keep(const CComPtr<IAnnotation4Base>& object)
    {
        kept.push_back(object);
        return object;
    }

    CComPtr<IAnnotation4Base> Shape(float top, float height)
    {
        const float left = float(rng() % 600);
        CComPtr<IAnnotation4Base> shape(MakeObject(ANNOTATION_SHAPE, RectF(left, top, 40, height)).p);
        shape->GenerateGUID();
        if (rng() % 4 == 0)
            shape->PutProperty(CLongProp(PROPID_LOCKFLAGS, kLocked));
        if (rng() % 5 == 0)
            shape->PutProperty(CStringProp(PROPID_LINK, L"http://example.com/"));
        return Keep(shape);
    }

    // A pen stroke of a few points, down and right from (x, y).
    CComPtr<IAnnotation4Base> Stroke(float x, float y)
    {
        CComPtr<CoAnnotationPen> pen;
        pen.Attach(new CoAnnotationPen(nullptr));
        CAtlArray<PointF> points;
        for (int i = 0; i < 5; ++i)
            points.Add(PointF(x + 3.0f * i, y + 8.0f * i));
        pen->InitializeAnnotationFromVectorList(points);
        return Keep(CComPtr<IAnnotation4Base>(pen.p));
    }

    // An object of another page, when the document has one.
    CComPtr<IAnnotation4Base> ObjectElsewhere()
    {
        boost::shared_ptr<IGroupModel> all = document->GetGroupListModel()->GetGroup(group);
        boost::shared_ptr<INotePageModel> other =
            document->GetPageListModel()->GetPageModel(all->GetIDFromIndex(rng() % all->GetNumberOfPages()));
        if (!other || other == model || other->GetForegroundAnnotationCount() == 0)
            return CComPtr<IAnnotation4Base>();
        return other->GetForegroundAnnotationByIndex(rng() % other->GetForegroundAnnotationCount());
    }

    ANNOTATION_ID Place(const CComPtr<IAnnotation4Base>& object)
    {
        CAutoUndoCommand command(document.get(), kEdit, 0);
        const ANNOTATION_ID id = controller->AddToMasterList(object, true);
        controller->AddToForeground(id, CNotePageModel::kAtToolBoundary, nullptr, POINTER_ID(-1));
        return id;
    }

    std::vector<ANNOTATION_ID> Foreground()
    {
        std::vector<ANNOTATION_ID> ids;
        for (unsigned i = 0; i < model->GetForegroundAnnotationCount(); ++i)
            ids.push_back(IdOf(model->GetForegroundAnnotationByIndex(i)));
        return ids;
    }

    ANNOTATION_ID AnyObject()
    {
        const std::vector<ANNOTATION_ID> ids = Foreground();
        return ids.empty() ? -1 : ids[rng() % ids.size()];
    }

    ANNOTATION_ID AnyGroup()
    {
        std::vector<ANNOTATION_ID> groups;
        for (ANNOTATION_ID id : Foreground())
            if (model->FindInMasterList(id)->GetAnnotationType() == ANNOTATION_COLLECTION)
                groups.push_back(id);
        return groups.empty() ? -1 : groups[rng() % groups.size()];
    }

    // One random change; its name, and whether it put an object on the page
    // through the controller (which grows the page to every object).
    std::string Step(bool& added)
    {
        added = false;
        switch (rng() % 23) {
        case 0:
        case 1:
            added = true;
            Place(Shape(float(rng() % 1400), float(10 + rng() % 200)));
            return "add";
        case 2: {
            const ANNOTATION_ID id = AnyObject();
            if (id == -1)
                return "delete nothing";
            CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(25), 0);
            controller->RemoveFromForeground(id, POINTER_ID(-1));
            return "delete";
        }
        case 3: {
            std::vector<ANNOTATION_ID> ids = Foreground();
            if (ids.size() < 2)
                return "group nothing";
            std::shuffle(ids.begin(), ids.end(), rng);
            CAtlArray<ANNOTATION_ID> list, refused;
            for (size_t i = 0; i < std::min<size_t>(3, ids.size()); ++i)
                list.Add(ids[i]);
            CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(27), 0);
            controller->DoGroup(list, refused, POINTER_ID(-1));
            return "group";
        }
        case 4: {
            const ANNOTATION_ID id = AnyGroup();
            if (id == -1)
                return "ungroup nothing";
            CAtlArray<ANNOTATION_ID> members;
            CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(28), 0);
            controller->UngroupForegroundAnnotation(id, members, POINTER_ID(-1));
            return "ungroup";
        }
        case 5:
            document->GetUndoRedoManager()->Undo();
            return "undo";
        case 6:
            document->GetUndoRedoManager()->Redo();
            return "redo";
        case 7: {
            // A widget locks itself, as the window controls do.
            const ANNOTATION_ID id = AnyObject();
            if (id == -1)
                return "lock nothing";
            CComPtr<IAnnotation4Base> object = model->FindInMasterList(id);
            CLongProp lock(PROPID_LOCKFLAGS, 0);
            object->GetProperty(&lock);
            object->PutProperty(CLongProp(PROPID_LOCKFLAGS, lock.m_value != 0 ? 0 : kLocked));
            return "lock in place";
        }
        case 8: {
            // A sound dropped onto an object goes straight on it.
            const ANNOTATION_ID id = AnyObject();
            if (id == -1)
                return "sound on nothing";
            model->FindInMasterList(id)->PutProperty(CStringProp(PROPID_SOUND, L"sound.mp3"));
            return "sound on";
        }
        case 9: {
            const ANNOTATION_ID id = AnyObject();
            if (id == -1)
                return "resize nothing";
            RectF rect;
            model->FindInMasterList(id)->get_RawPosition(&rect);
            rect.Height = float(10 + rng() % 1500);
            CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(33), 0);
            controller->PutPosition(id, rect, POINTER_ID(-1));
            return "resize";
        }
        case 10: {
            const ANNOTATION_ID id = AnyObject();
            if (id == -1)
                return "rotate nothing";
            CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(30), 0);
            controller->PutRotation(id, float(rng() % 90), POINTER_ID(-1), nullptr);
            return "rotate";
        }
        case 11: {
            const ANNOTATION_ID id = AnyObject();
            if (id == -1)
                return "move nothing";
            CAutoUndoCommand command(document.get(), kEdit, 0);
            controller->OffsetAnnotation(id, 0, float(rng() % 600) - 200, 1.0f, POINTER_ID(-1));
            return "move";
        }
        case 12: {
            added = true;
            std::vector<CComPtr<CPageObject>> cells{MakeObject(ANNOTATION_TEXT, RectF(10, 10, 30, 20))};
            cells[0]->PutProperty(CStringProp(PROPID_LINK, L"http://example.com/cell"));
            CComPtr<CCellsTable> table;
            table.Attach(new CCellsTable(cells));
            table->put_RawPosition(0, float(rng() % 900), 200, float(1000 + rng() % 400), true);
            Place(Keep(CComPtr<IAnnotation4Base>(table.p)));
            return "table with a linked cell";
        }
        case 13: {
            added = true;
            CComPtr<IAnnotation4Base> graph = CoAnnotation2DGraph::Create(nullptr);
            const CFontInfo font(CAtlString(L"Arial"), 1, 12.0f, false, false, false, 0);
            CComPtr<IAnnotation4Base> note =
                CTextHelper::CreateTextAnnotation(L"peak", &font, nullptr, 100, 40, true);
            note->put_RawPosition(100, 100, 140, 120, true);
            note->PutProperty(CStringProp(PROPID_LINK, L"http://example.com/peak"));
            PageObjects::Query<IAnnotation4Parent>(graph, UUID_IAnnotation4Parent)->InsertAnnotation(note, -1);
            Keep(note);
            Place(Keep(graph));
            return "graph with a linked child";
        }
        case 14: {
            // A quick burst of writing: the first stroke starts a group, the
            // next join it.
            const float top = float(rng() % 1200);
            const unsigned strokes = 2 + rng() % 8;
            for (unsigned i = 0; i < strokes; ++i) {
                g_now += 100;
                const ANNOTATION_ID id = controller->AddToMasterList(Stroke(300 + 12.0f * i, top + 20.0f * i), true);
                controller->AddGroupableWritingToPage(id, POINTER_ID(1));
            }
            // The strokes that join the group put nothing on the page: the
            // next object put there grows it to them.
            g_now += 60000;
            return "writing burst";
        }
        case 15: {
            const ANNOTATION_ID id = AnyObject();
            if (id == -1)
                return "lock nothing";
            CLongProp lock(PROPID_LOCKFLAGS, 0);
            model->FindInMasterList(id)->GetProperty(&lock);
            CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(6), 0);
            controller->PutAnnotationProperty(id, CLongProp(PROPID_LOCKFLAGS, lock.m_value != 0 ? 0 : kLocked),
                                              nullptr, POINTER_ID(-1));
            return "lock";
        }
        case 16: {
            const ANNOTATION_ID id = AnyObject();
            if (id == -1)
                return "link nothing";
            CAutoUndoCommand command(document.get(), kEdit, 0);
            controller->PutAnnotationProperty(id, CStringProp(PROPID_LINK, rng() % 2 ? L"http://example.com/" : L""),
                                              nullptr, POINTER_ID(-1));
            return "link";
        }
        case 17: {
            // Strokes to erase across; the eraser ends as its layer ends it.
            added = true;
            const float y = float(rng() % 900);
            Place(Stroke(float(rng() % 600), y));
            CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(18), POINTER_ID(-1), 0);
            controller->DoEraseCircleInForegroundList(PointF(float(rng() % 700), y + float(rng() % 40)), 12);
            controller->CleanupEraserMess(1.0f);
            return "erase";
        }
        case 18: {
            // A copy of an object of another page keeps its GUID.
            CComPtr<IAnnotation4Base> original = ObjectElsewhere();
            CStringProp guid(PROPID_GUID);
            if (original == nullptr || FAILED(original->GetProperty(&guid)) || guid.m_value.IsEmpty())
                return "copy nothing";
            CComPtr<IAnnotation4Base> copy = Shape(float(rng() % 500), 30);
            copy->PutProperty(guid);
            added = true;
            Place(copy);
            return "copy from another page";
        }
        case 19: {
            // A widget sizes itself to what its movie reports, straight on
            // the object, as the window controls do.
            const ANNOTATION_ID id = AnyObject();
            if (id == -1)
                return "resize nothing in place";
            CComPtr<IAnnotation4Base> object = model->FindInMasterList(id);
            RectF rect;
            object->get_RawPosition(&rect);
            object->put_RawPosition(rect.X, rect.Y, rect.X + rect.Width, rect.Y + float(10 + rng() % 1500), true);
            return "resize in place";
        }
        case 20: {
            // An ordering answer is as tall as its text.
            added = true;
            CComPtr<IAnnotation4Base> text(
                MakeObject(ANNOTATION_TEXT, RectF(float(rng() % 600), float(rng() % 400), 100, 40)).p);
            CComPtr<IAnnotation4Base> answer;
            answer.Attach(static_cast<CAnnotationBase*>(new COrderingDecorator(text, E_POSITION_LEFT)));
            answerTexts.push_back(Keep(text));
            Place(Keep(answer));
            return "ordering answer";
        }
        case 21: {
            // The text of an answer grows as it is typed, straight on it.
            if (answerTexts.empty())
                return "grow no answer";
            IAnnotation4Base* text = answerTexts[rng() % answerTexts.size()];
            RectF rect;
            text->get_RawPosition(&rect);
            text->put_RawPosition(rect.X, rect.Y, rect.X + rect.Width, rect.Y + float(10 + rng() % 1500), true);
            return "answer text grows";
        }
        default: {
            if (rng() % 3 == 0) {
                Show(document->GetGroupListModel()->GetGroup(group)->GetIDFromIndex(0));
                return "first page";
            }
            if (rng() % 2 == 0) {
                // A page read with the height its file gave.
                const PAGE_ID page = pages->AddPageWithGroup(group, 0, false);
                boost::shared_ptr<CTemplateInfo> form(new CTemplateInfo(document->GetTempFileManager()));
                form->m_nPageHeight = 600;
                form->m_Annotations.Add(Shape(float(rng() % 800), float(100 + rng() % 400)));
                boost::dynamic_pointer_cast<CNotePageController>(pages->GetPageController(page))
                    ->GetModel()
                    ->ReadPageFromTemplateInfo(form);
                Show(page);
                return "page form";
            }
            Show(pages->AddPageWithGroup(group, 0, false));
            return "page change";
        }
        }
    }

    // Every kept answer against a fresh look; the first that differs.
    std::string Differences(bool added)
    {
        std::ostringstream out;
        const int height = model->GetPageHeight();
        int lowest = 0;
        for (ANNOTATION_ID id : Foreground()) {
            RectF rect;
            model->FindInMasterList(id)->get_RawPosition(&rect);
            lowest = std::max(lowest, int(rect.Y + rect.Height));
        }
        // Each object put on the page grows it to every object.
        if (added && lowest > height && std::min(lowest, 5970) + 30 > height)
            out << "height " << height << " below the lowest bottom " << lowest << "; ";

        enabler->RecalculatePageStates(model);
        enabler->UpdateCommandState();
        bool locked = false;
        for (ANNOTATION_ID id : Foreground()) {
            CLongProp lock(PROPID_LOCKFLAGS, 0);
            model->FindInMasterList(id)->GetProperty(&lock);
            locked = locked || lock.m_value != 0;
        }
        if (enabler->EnableCommand(kSelectLocked) != GetEnabled(locked))
            out << "locked objects " << locked << " but the command says " << !locked << "; ";
        const bool links = model->HasAnnotationWithLinkOnPage(enabler->GetZoomForCurrentPage());
        if (enabler->EnableCommand(kShowAllLinks) != GetEnabled(links))
            out << "links " << links << " but the command says " << !links << "; ";

        // The page's point budget never counts fewer than the page holds
        // (it does not shrink as strokes go): fewer would let a page past
        // what its file may hold.
        const size_t counted = model->PointBudget().Counted();
        const size_t held = CPagePointBudget::StrokePointsOn(*model);
        if (counted != SIZE_MAX && counted < held)
            out << "stroke points counted " << counted << " fewer than the " << held << " held; ";

        // The page tells at once that it holds no object of a kind: never
        // of a kind it shows.
        for (ANNOTATION_ID id : Foreground()) {
            const ANNOTATION_TYPE kind = model->FindInMasterList(id)->GetAnnotationType();
            if (!model->HoldsObjectOfKind(kind))
                out << "object " << id << " of kind " << int(kind) << " but the page holds none; ";
        }

        boost::shared_ptr<CPageListModel> list =
            boost::dynamic_pointer_cast<CPageListModel>(document->GetPageListModel());
        for (ANNOTATION_ID id : Foreground()) {
            CStringProp guid(PROPID_GUID);
            if (FAILED(model->FindInMasterList(id)->GetProperty(&guid)) || guid.m_value.IsEmpty())
                continue;
            if (model->AnnotationForGUID(guid.m_value) == nullptr)
                out << "GUID of object " << id << " not found on its page; ";
            bool elsewhere = false;
            boost::shared_ptr<IGroupModel> all = document->GetGroupListModel()->GetGroup(group);
            for (unsigned i = 0; i < all->GetNumberOfPages(); ++i) {
                boost::shared_ptr<INotePageModel> other = list->GetPageModel(all->GetIDFromIndex(i));
                elsewhere = elsewhere || (other && other != model && other->AnnotationForGUID(guid.m_value));
            }
            if (list->IsObjectOnAnotherPage(guid.m_value, *model) != elsewhere)
                out << "GUID index wrong for object " << id << "; ";
        }
        return out.str();
    }

    CAgreeingParent parent;
    boost::shared_ptr<CFoliosetDocument> document;
    boost::shared_ptr<CPageListController> pages;
    tagGROUPID group;
    boost::shared_ptr<IToolManager> tools;
    std::unique_ptr<CCommandEnabler> enabler;
    PAGE_ID shown;
    boost::shared_ptr<CNotePageController> controller;
    boost::shared_ptr<CNotePageModel> model;
    std::vector<CComPtr<IAnnotation4Base>> kept;
    std::vector<IAnnotation4Base*> answerTexts;
    std::mt19937 rng;
};

// Each seed runs on a fresh document and stops at its first difference.
TEST_P(KeptAnswersTest, EveryKeptAnswerGivesWhatAFreshLookGivesAfterEachStep)
{
    graphfakes::GraphEngineScope engine;
    const int kSteps = 300;
    rng.seed(GetParam());
    std::string trail;
    for (int step = 0; step < kSteps; ++step) {
        bool added = false;
        const std::string name = Step(added);
        trail += name + ", ";
        const std::string wrong = Differences(added);
        if (!wrong.empty()) {
            ADD_FAILURE() << "seed " << GetParam() << " step " << step << " (" << name << "): " << wrong
                          << "\nsteps: " << trail;
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, KeptAnswersTest, ::testing::Range(1u, 13u));

} // namespace
