// The answers the page and the command states keep from one change to the
// next (the page's height, whether the shown page holds locked objects or
// links, the page's stroke points, the document's index of objects by GUID)
// against a fresh look at the page, after every step of seeded random
// editing through the real document, page controllers, undo manager and
// command states. Routes that put a property, a place or points straight on
// an object do it as the window controls, the drop of a sound and the page
// scripts do; the scripts' page routes (backup, restore, clear) go straight
// to the page model, as the script API does. Strokes come large at times, so
// that pages reach what a page may hold and every route meets the limit.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <functional>
#include <memory>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../../../../../libAnnotation/tests/GraphTestSupport.h"
#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "AnnotationInkBased.h"
#include "AnnotationPen.h"
#include "IAnnotation4Table.h"
#include "PageExchangeStepsTestSupport.h"
#include "PageShapeCheck.h"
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
#include "ScriptPutStepTestSupport.h"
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
        exchange.reset(new CExchangeSteps(
            *document, rng, [this](const CComPtr<IAnnotation4Base>& object) { return Keep(object); }, parent.pageFull));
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

    // A door's answer in a random step: the page may refuse, when it is full
    // or kept as stored.
    void Note(HRESULT answer) { refused = refused || FAILED(answer); }
    void Note(bool taken) { refused = refused || !taken; }
    bool refused = false;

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
    CComPtr<IAnnotation4Base> Stroke(float x, float y, int count = 5)
    {
        CComPtr<CoAnnotationPen> pen;
        pen.Attach(new CoAnnotationPen(nullptr));
        CAtlArray<PointF> points;
        AppendPoints(points, x, y, count);
        pen->InitializeAnnotationFromVectorList(points);
        return Keep(CComPtr<IAnnotation4Base>(pen.p));
    }

    // Points zigzagging right from (x, y), no two alike in a row.
    static void AppendPoints(CAtlArray<PointF>& points, float x, float y, int count)
    {
        for (int i = 0; i < count; ++i)
            points.Add(PointF(x + 0.01f * float(i % 20000), y + float(i % 2) * 3.0f + float(i / 20000)));
    }

    // Mostly a few points; now and then many, so that pages fill up.
    int SomePoints() { return rng() % 4 == 0 ? 20000 + int(rng() % 80000) : 5; }

    // Every stroke the page shows, those in groups and cells included.
    void InkIn(IAnnotation4Base* object, std::vector<CComPtr<IAnnotation4Base>>& ink)
    {
        if (object == nullptr)
            return;
        if (dynamic_cast<CAnnotationInkbased*>(object) != nullptr)
            ink.push_back(object);
        CComPtr<IAnnotation4Table> table = PageObjects::Query<IAnnotation4Table>(object, UUID_IAnnotation4Table);
        for (int i = 0; table != nullptr && i < table->GetCellCount(); ++i) {
            IAnnotation4Base* content = nullptr;
            if (table->GetCellContent(i, &content))
                InkIn(content, ink);
        }
        CComPtr<IAnnotation4List> members = PageObjects::ListOf(object);
        for (unsigned i = 0; members != nullptr && i < members->GetCount(); ++i)
            InkIn(members->GetSubAnnotationByIndex(i), ink);
    }
    CComPtr<IAnnotation4Base> AnyInk()
    {
        std::vector<CComPtr<IAnnotation4Base>> ink;
        for (ANNOTATION_ID id : Foreground())
            InkIn(model->FindInMasterList(id), ink);
        return ink.empty() ? CComPtr<IAnnotation4Base>() : ink[rng() % ink.size()];
    }

    // A real table, a text in each cell.
    CComPtr<IAnnotation4Base> RealTable()
    {
        CComPtr<IAnnotation4Base> table;
        table.Attach(CAnnotationFactory::MakeTable(nullptr, 2, 2));
        const float y = float(rng() % 900);
        table->put_RawPosition(20, y, 420, y + 120, true);
        return Keep(table);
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
        Note(controller->AddToForeground(id, CNotePageModel::kAtToolBoundary, nullptr, POINTER_ID(-1)));
        return id;
    }

    // The objects of the foreground; an id a redo brings back after a
    // restore of the page may name none, and lookups pass over it.
    std::vector<ANNOTATION_ID> Foreground()
    {
        std::vector<ANNOTATION_ID> ids;
        for (unsigned i = 0; i < model->GetForegroundAnnotationCount(); ++i)
            if (CComPtr<IAnnotation4Base> object = model->GetForegroundAnnotationByIndex(i))
                ids.push_back(IdOf(object));
        return ids;
    }

    ANNOTATION_ID AnyObject()
    {
        const std::vector<ANNOTATION_ID> ids = Foreground();
        return ids.empty() ? -1 : ids[rng() % ids.size()];
    }

    // Two objects of the page grouped as Edit > Group groups them; the
    // group's id, or -1.
    ANNOTATION_ID GroupSome()
    {
        std::vector<ANNOTATION_ID> ids = Foreground();
        if (ids.size() < 2)
            return -1;
        std::shuffle(ids.begin(), ids.end(), rng);
        CAtlArray<ANNOTATION_ID> list, notGrouped;
        list.Add(ids[0]);
        list.Add(ids[1]);
        CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(27), 0);
        ANNOTATION_ID made = -1;
        return SUCCEEDED(controller->DoGroup(list, notGrouped, POINTER_ID(-1), made)) ? made : -1;
    }

    ANNOTATION_ID AnyGroup()
    {
        std::vector<ANNOTATION_ID> groups;
        for (ANNOTATION_ID id : Foreground())
            if (model->FindInMasterList(id)->GetAnnotationType() == ANNOTATION_COLLECTION)
                groups.push_back(id);
        return groups.empty() ? -1 : groups[rng() % groups.size()];
    }

    // Whether an exchange step of that name put strokes on the page through
    // the controller (a fill short of the limit, a stroke of the room left).
    static bool FilledThroughTheController(const std::string& name)
    {
        return name.find("fill to within") != std::string::npos ||
               name.find("a stroke of more than half") != std::string::npos;
    }

    // One random change; its name, and whether it put an object on the page
    // through the controller (which grows the page to every object).
    std::string Step(bool& added)
    {
        added = false;
        const unsigned kind = rng() % 43;
        if (kind >= 37) {
            // Objects taken off and others put in their place, at the limit.
            // Only a fill puts objects on through the controller, which grows
            // the page to every object.
            const std::string name = exchange->Step(*controller, stepWrong);
            added = FilledThroughTheController(name);
            return name;
        }
        if (kind >= 23)
            return StraightStep(kind - 23, added);
        switch (kind) {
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
            removed.push_back(id);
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
            ANNOTATION_ID made = -1;
            if (FAILED(controller->DoGroup(list, refused, POINTER_ID(-1), made)))
                return "group refused";
            return "group";
        }
        case 4: {
            const ANNOTATION_ID id = AnyGroup();
            if (id == -1)
                return "ungroup nothing";
            CAtlArray<ANNOTATION_ID> members;
            CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(28), 0);
            Note(controller->UngroupForegroundAnnotation(id, members, POINTER_ID(-1)));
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
            controller->OffsetAnnotation(id, 0, float(rng() % 1400) - 1000, 1.0f, POINTER_ID(-1));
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
                form->m_Annotations.Add(Shape(float(500 + rng() % 800), float(100 + rng() % 400)));
                EXPECT_EQ(boost::dynamic_pointer_cast<CNotePageController>(pages->GetPageController(page))
                              ->GetModel()
                              ->ReadPageFromTemplateInfo(form),
                          S_OK);
                Show(page);
                return "page form";
            }
            Show(pages->AddPageWithGroup(group, 0, false));
            return "page change";
        }
        }
    }

    // Changes the page scripts, the layers, a download and a drop make,
    // mostly straight on the page model or an object, with no event.
    std::string StraightStep(unsigned kind, bool& added)
    {
        switch (kind) {
        case 0:
            model->BackupModel();
            return "backup_page";
        case 1:
            QuietlyUnselect();
            Note(model->RestoreModel());
            return "restore_page";
        case 2:
            QuietlyUnselect();
            Note(model->RestoreDelta());
            return "restore_delta";
        case 3:
            QuietlyUnselect();
            model->EmptyModel();
            return "clear_page!";
        case 4: {
            // Line#add_point: the stroke's points given again, and more.
            CComPtr<IAnnotation4Base> ink = AnyInk();
            if (ink == nullptr)
                return "add_point to nothing";
            CAtlArray<tagPenPointF> held;
            ink->GetAnnotationAsVectorList(false, held, true);
            CAtlArray<PointF> points;
            for (size_t i = 0; i < held.GetCount(); ++i)
                points.Add(PointF(held[i].x, held[i].y));
            AppendPoints(points, 100.0f, float(rng() % 900), SomePoints());
            ink->InitializeAnnotationFromVectorList(points);
            return "add_point";
        }
        case 5: {
            // Annotation#position=, straight on the object.
            const ANNOTATION_ID id = AnyObject();
            if (id == -1)
                return "position= of nothing";
            CComPtr<IAnnotation4Base> object = model->FindInMasterList(id);
            RectF rect;
            object->get_RawPosition(&rect);
            const float x = float(rng() % 600), y = float(rng() % 1800);
            object->put_RawPosition(x, y, x + rect.Width, y + rect.Height, false);
            return "position=";
        }
        case 6: {
            // A stroke that came empty, its points given after it came: the
            // next object put on the page grows the page to them.
            CComPtr<IAnnotation4Base> stroke = Stroke(0, 0, 0);
            Place(stroke);
            CAtlArray<PointF> points;
            AppendPoints(points, float(rng() % 500), float(rng() % 900), SomePoints());
            stroke->InitializeAnnotationFromVectorList(points);
            return "a stroke filled in after it came";
        }
        case 7: {
            // A gallery background or a page form's protected layer.
            CComPtr<IAnnotation4Base> pattern = Stroke(float(rng() % 500), float(rng() % 900), SomePoints());
            CAutoUndoCommand command(document.get(), kEdit, 0);
            if (rng() % 2)
                Note(controller->SetProtectedRepeatingPattern(pattern));
            else
                Note(controller->SetProtectedNonRepeatingPattern(pattern));
            return "protected pattern";
        }
        case 8: {
            // A download's placeholder replaced by what came, which takes its
            // place; the next object put on the page grows it to it.
            const ANNOTATION_ID placeholder = Place(Shape(float(rng() % 900), 40));
            Note(controller->SubstituteAnnotation(placeholder, Stroke(float(rng() % 500), float(rng() % 900), SomePoints())));
            return "download substituted";
        }
        case 10: {
            // An order that brings objects taken off back onto the page, as
            // an undone erase gives it, straight to the model.
            CAtlArray<ANNOTATION_ID> order;
            model->GetAnnotationIDArray(order);
            const std::vector<ANNOTATION_ID> on = Foreground();
            for (ANNOTATION_ID id : removed)
                if (model->FindInMasterList(id) != nullptr && std::find(on.begin(), on.end(), id) == on.end() &&
                    rng() % 2 == 0)
                    order.InsertAt(rng() % (order.GetCount() + 1), id);
            Note(model->ApplyAnnotationIDArray(order));
            return "order given back";
        }
        case 9: {
            // Strokes dropped into a cell of a table on the page.
            added = true;
            CComPtr<IAnnotation4Base> table = RealTable();
            Place(table);
            CComPtr<IAnnotation4Base> stroke = Stroke(0, 0, SomePoints());
            controller->AddToMasterList(stroke, true);
            CAnnotationArray dropped;
            dropped.Add(stroke);
            RectF rect;
            table->get_RawPosition(&rect);
            CAtlArray<int> cells;
            Note(controller->DropOnTable(PageObjects::Query<IAnnotation4Table>(table, UUID_IAnnotation4Table),
                                         PointF(rect.X + 10, rect.Y + 10), dropped, &cells, POINTER_ID(-1)));
            return "drop into a table cell";
        }
        case 11: {
            // A stroke put straight into a group on the page, as a writing
            // group takes the next stroke of its pen: the group tells its
            // page, and nothing else is said. A page without a group gets
            // one first; on a page that shows no link yet the stroke brings
            // one, which only the group's word can tell the page.
            ANNOTATION_ID id = AnyGroup();
            if (id == -1)
                id = GroupSome();
            CComPtr<IAnnotation4List> members =
                id == -1 ? CComPtr<IAnnotation4List>() : PageObjects::ListOf(model->FindInMasterList(id));
            if (members == nullptr)
                return "join no group";
            CComPtr<IAnnotation4Base> stroke = Stroke(float(rng() % 500), float(rng() % 900), SomePoints());
            if (rng() % 2 || !model->HasAnnotationWithLinkOnPage(enabler->GetZoomForCurrentPage()))
                stroke->PutProperty(CStringProp(PROPID_LINK, L"http://example.com/"));
            controller->AddToMasterList(stroke, true);
            const HRESULT joined = members->InsertAnnotation(stroke, -1);
            if (joined != S_OK && joined != IAnnotationChangeListener::kRefusedByPage)
                stepWrong += "a stroke refused by its group: " + std::to_string(joined) + "; ";
            return "a stroke joins a group on the page";
        }
        case 12: {
            // A property a page script puts, straight on the object.
            const ANNOTATION_ID id = AnyObject();
            return PutAsAScript(id == -1 ? nullptr : model->FindInMasterList(id).p, rng);
        }
        default: {
            // An object put back under its id in a shorter form, as a
            // replacement a restore may undo.
            const ANNOTATION_ID id = AnyObject();
            CComPtr<IAnnotation4Base> object = id == -1 ? nullptr : model->FindInMasterList(id);
            if (object == nullptr || object->GetAnnotationType() != ANNOTATION_SHAPE)
                return "shorten nothing";
            RectF rect;
            object->get_RawPosition(&rect);
            CComPtr<IAnnotation4Base> copy = Shape(rect.Y, 5);
            CStringProp guid(PROPID_GUID);
            object->GetProperty(&guid);
            copy->PutProperty(guid);
            Note(controller->SubstituteAnnotation(id, copy));
            return "a shorter copy in its place";
        }
        }
    }

    // As the scripts' page routes empty the selection first.
    void QuietlyUnselect()
    {
        boost::shared_ptr<INotePageSelection> selection = controller->GetAllUsersPageSelection();
        const bool notify = selection->ShouldSendSelectionNotifications();
        selection->SetSelectionNotificationsEnabled(false);
        selection->UnselectAll(true);
        selection->SetSelectionNotificationsEnabled(notify);
    }

    // The lowest bottom of the objects the page shows and its protected layer.
    int Lowest()
    {
        int lowest = 0;
        const auto bottom = [&](IAnnotation4Base* object) {
            RectF rect;
            object->get_RawPosition(&rect);
            lowest = std::max(lowest, int(rect.Y + rect.Height));
        };
        for (ANNOTATION_ID id : Foreground())
            bottom(model->FindInMasterList(id));
        if (CComPtr<IAnnotation4Base> pattern = model->GetProtectedNonRepeatingPattern())
            bottom(pattern);
        return lowest;
    }

    // The page as it was before a step, for the height check.
    struct Before {
        PAGE_ID page;
        int height = 0;
        int lowest = 0;
        size_t made = 0;
    };
    Before Take()
    {
        Before before;
        before.page = shown;
        before.height = model->GetPageHeight();
        before.lowest = Lowest();
        before.made = kept.size();
        return before;
    }

    // Every kept answer against a fresh look; the first that differs.
    std::string Differences(bool added, const Before& before)
    {
        std::ostringstream out;
        out << stepWrong;
        stepWrong.clear();

        const int height = model->GetPageHeight();
        const int lowest = Lowest();
        // Each object put on the page grows it to every object.
        if (added && lowest > height && std::min(lowest, 5970) + 30 > height)
            out << "height " << height << " below the lowest bottom " << lowest << "; ";
        // The page grows only to where an object lay during the step.
        if (before.page == shown) {
            int reach = std::max(before.lowest, lowest);
            for (size_t i = before.made; i < kept.size(); ++i) {
                RectF rect;
                kept[i]->get_RawPosition(&rect);
                reach = std::max(reach, int(rect.Y + rect.Height));
            }
            const int most = std::max(before.height, std::min(reach, 5970) + 30);
            if (height > most)
                out << "height " << height << " above any object's reach " << reach << " (was " << before.height
                    << "); ";
        }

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
        // A stroke stands on the page once: twice, its file writes it twice
        // and the page counts its points once.
        std::vector<CComPtr<IAnnotation4Base>> ink;
        for (ANNOTATION_ID id : Foreground())
            InkIn(model->FindInMasterList(id), ink);
        std::map<IAnnotation4Base*, int> places;
        for (const CComPtr<IAnnotation4Base>& stroke : ink)
            ++places[stroke.p];
        for (const auto& place : places)
            if (place.second > 1)
                out << "stroke " << IdOf(place.first) << " stands on the page " << place.second << " times; ";
        // The page hears only the objects it lists: one standing there
        // unlisted grows, moves and changes unseen.
        for (const auto& place : places)
            if (model->FindInMasterList(IdOf(place.first)) != place.first)
                out << "stroke " << IdOf(place.first) << " stands on the page unlisted; ";
        // Whatever the route, a page never holds more than its file may.
        if (held > PageShapeLimits().mostPointsPerPage)
            out << held << " stroke points on the page, past what a page may hold; ";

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
    // Objects deleted from the pages, kept for undo.
    std::vector<ANNOTATION_ID> removed;
    std::mt19937 rng;
    std::unique_ptr<CExchangeSteps> exchange;
    // What an exchange step left that it should not have.
    std::string stepWrong;
};

// Each seed runs on a fresh document and stops at its first difference.
TEST_P(KeptAnswersTest, EveryKeptAnswerGivesWhatAFreshLookGivesAfterEachStep)
{
    graphfakes::GraphEngineScope engine;
    const int kSteps = 300;
    rng.seed(GetParam());
    // Whatever the seed, its run meets one exchange at the limit that the
    // page takes only by counting off what goes.
    const int weighedAt = int(GetParam() * 37u % unsigned(kSteps / 2));
    std::string trail;
    for (int step = 0; step < kSteps; ++step) {
        bool added = false;
        const Before before = Take();
        const std::string name = step == weighedAt ? exchange->Weighed(*controller, stepWrong) : Step(added);
        added = added || (step == weighedAt && FilledThroughTheController(name));
        trail += name + ", ";
        const std::string wrong = Differences(added, before);
        if (!wrong.empty()) {
            ADD_FAILURE() << "seed " << GetParam() << " step " << step << " (" << name << "): " << wrong
                          << "\nsteps: " << trail;
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, KeptAnswersTest, ::testing::Range(1u, 13u));

// A page read with the height its file gave grows, when the next object
// comes onto it, to where its objects lie then, not to where the lowest of
// them lay when it was read, by whatever route that one moved.
TEST_F(KeptAnswersTest, APageReadGrowsToWhereItsObjectsLieNotWhereTheyLayWhenRead)
{
    const std::pair<const char*, std::function<void(ANNOTATION_ID)>> moves[] = {
        {"moved up through the controller",
         [&](ANNOTATION_ID id) {
             CAutoUndoCommand command(document.get(), kEdit, 0);
             controller->OffsetAnnotation(id, 0, -850, 1.0f, POINTER_ID(-1));
         }},
        {"moved up straight, as position= moves it",
         [&](ANNOTATION_ID id) { model->FindInMasterList(id)->put_RawPosition(100, 50, 200, 200, false); }},
        {"put back shorter under its id",
         [&](ANNOTATION_ID id) {
             EXPECT_EQ(controller->SubstituteAnnotation(id, Keep(CComPtr<IAnnotation4Base>(
                                                      MakeObject(ANNOTATION_SHAPE, RectF(100, 50, 100, 150)).p))), S_OK);
         }},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(move.first);
        const PAGE_ID page = pages->AddPageWithGroup(group, 0, false);
        boost::shared_ptr<CTemplateInfo> form(new CTemplateInfo(document->GetTempFileManager()));
        form->m_nPageHeight = 600;
        form->m_Annotations.Add(Keep(CComPtr<IAnnotation4Base>(MakeObject(ANNOTATION_SHAPE, RectF(100, 900, 100, 150)).p)));
        ASSERT_EQ(boost::dynamic_pointer_cast<CNotePageController>(pages->GetPageController(page))
                      ->GetModel()
                      ->ReadPageFromTemplateInfo(form),
                  S_OK);
        Show(page);
        ASSERT_EQ(model->GetPageHeight(), 600) << "the height the file gave";
        move.second(IdOf(model->GetForegroundAnnotationByIndex(0)));
        Place(Keep(CComPtr<IAnnotation4Base>(MakeObject(ANNOTATION_SHAPE, RectF(300, 10, 40, 30)).p)));
        EXPECT_EQ(model->GetPageHeight(), 600);
    }
}

// An object a delta restore puts back in its place, as the page script's
// restore_delta does with no event, grows the page at the next object put
// on it when it reaches lower than the page.
TEST_F(KeptAnswersTest, AnObjectPutBackByADeltaRestoreGrowsThePageAtTheNextObject)
{
    CComPtr<IAnnotation4Base> tall = Keep(CComPtr<IAnnotation4Base>(MakeObject(ANNOTATION_SHAPE, RectF(100, 200, 100, 100)).p));
    tall->GenerateGUID();
    const ANNOTATION_ID id = Place(tall);
    model->BackupModel();
    // A shorter copy in its place, and an object put on: the page grows to both.
    CComPtr<IAnnotation4Base> copy = Keep(CComPtr<IAnnotation4Base>(MakeObject(ANNOTATION_SHAPE, RectF(100, 200, 100, 50)).p));
    CStringProp guid(PROPID_GUID);
    tall->GetProperty(&guid);
    copy->PutProperty(guid);
    EXPECT_EQ(controller->SubstituteAnnotation(id, copy), S_OK);
    Place(Keep(CComPtr<IAnnotation4Base>(MakeObject(ANNOTATION_SHAPE, RectF(300, 10, 40, 30)).p)));
    ASSERT_EQ(model->GetPageHeight(), 600);
    // The backed up object reaches lower now, off the page, and comes back.
    tall->put_RawPosition(100, 200, 200, 1200, true);
    EXPECT_EQ(model->RestoreDelta(), S_OK);
    ASSERT_EQ(model->FindInMasterList(id), tall);
    Place(Keep(CComPtr<IAnnotation4Base>(MakeObject(ANNOTATION_SHAPE, RectF(300, 60, 40, 30)).p)));
    EXPECT_EQ(model->GetPageHeight(), 1230);
}

// A locked, linked object a page script's restore_page brings back, with no
// event at all: the command states follow once the restore is done, and at
// the next object put on the page.
TEST_F(KeptAnswersTest, CommandStatesFollowAnObjectARestoreBringsBack)
{
    CComPtr<IAnnotation4Base> a = Keep(CComPtr<IAnnotation4Base>(MakeObject(ANNOTATION_SHAPE, RectF(10, 10, 40, 40)).p));
    a->PutProperty(CLongProp(PROPID_LOCKFLAGS, kLocked));
    a->PutProperty(CStringProp(PROPID_LINK, L"http://example.com/"));
    const ANNOTATION_ID id = Place(a);
    enabler->UpdateCommandState();
    ASSERT_EQ(enabler->EnableCommand(kSelectLocked), ENABLE_ENABLED);
    model->BackupModel();
    {
        CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(25), 0);
        controller->RemoveFromForeground(id, POINTER_ID(-1));
    }
    Place(Keep(CComPtr<IAnnotation4Base>(MakeObject(ANNOTATION_SHAPE, RectF(100, 10, 40, 40)).p)));
    QCoreApplication::processEvents();
    ASSERT_EQ(enabler->EnableCommand(kSelectLocked), ENABLE_DISABLED);
    ASSERT_EQ(enabler->EnableCommand(kShowAllLinks), ENABLE_DISABLED);

    EXPECT_EQ(model->RestoreModel(), S_OK);
    ASSERT_EQ(model->GetForegroundAnnotationCount(), 1u);
    QCoreApplication::processEvents();
    EXPECT_EQ(enabler->EnableCommand(kSelectLocked), ENABLE_ENABLED) << "once the restore is done";
    EXPECT_EQ(enabler->EnableCommand(kShowAllLinks), ENABLE_ENABLED);
    Place(Keep(CComPtr<IAnnotation4Base>(MakeObject(ANNOTATION_SHAPE, RectF(200, 10, 40, 40)).p)));
    EXPECT_EQ(enabler->EnableCommand(kSelectLocked), ENABLE_ENABLED) << "at the next object";
    EXPECT_EQ(enabler->EnableCommand(kShowAllLinks), ENABLE_ENABLED);
}

} // namespace
