#include "ObjectRoutesFixture.h"

#include "APIRoutes.h"
#include "AutoUndoCommand.h"
#include "INotePageSelection.h"
#include "NotePageModel.h"
#include "PageHelper.h"
#include "PageShapeCheck.h"
#include "UndoRedoManager.h"

namespace {

class PageObjectRoutes : public ObjectRoutes
{
protected:
    void SetUp() override
    {
        ObjectRoutes::SetUp();
        pageRoutes.reset(new v1_0_0::Page(server));
        app.document->GetDocUIState()->SetCurrentPage(Page(0), true, false);
    }

    boost::shared_ptr<Tallix::Message> SendPage(Tallix::Methods::Enumeration method, const std::string& path,
                                                const std::string& body = std::string())
    {
        boost::shared_ptr<Tallix::Message> message =
            MakeRequest(method, "/1.0.0/page/" + path, body, std::string(), server->IssueHostKey("host.test"));
        CRect dirty(0, 0, 0, 0);
        EXPECT_TRUE(pageRoutes->doRouteForMessage(message, dirty)) << path;
        return message;
    }

    json::jobject Answer(Tallix::Methods::Enumeration method, const std::string& path,
                         const std::string& body = std::string())
    {
        boost::shared_ptr<Tallix::Message> reply = SendPage(method, path, body);
        EXPECT_EQ(200, reply->StatusCode) << path << ": " << Text(reply);
        return json::parse(Text(reply));
    }

    std::string PageGuid(unsigned index)
    {
        return json::jobject(v1_0_0::PageHelper::getGuidFromPageId(Page(index))).stringValue();
    }

    // The guids of a page's objects, bottom first.
    std::vector<std::string> Stack(unsigned index)
    {
        std::vector<std::string> guids;
        boost::shared_ptr<INotePageModel> model = Model(index);
        for (unsigned i = 0; i < model->GetForegroundAnnotationCount(); ++i)
            guids.push_back(Guid(model->GetForegroundAnnotationByIndex(i)));
        return guids;
    }

    boost::shared_ptr<v1_0_0::Page> pageRoutes;
};

TEST_F(PageObjectRoutes, ObjectsAreFoundOnThePageNamedNotTheCurrentOne)
{
    const std::string a = Put(1, FromXml(kTriangle));
    const std::string b = Put(1, FromXml(kEllipse));
    const std::string onCurrent = Put(0, FromXml(kEllipse));
    // The second page is not the current one.
    Answer(Tallix::Methods::PUT, PageGuid(1) + "/objects/movetoback/", "[\"" + b + "\"]");
    EXPECT_EQ((std::vector<std::string>{b, a}), Stack(1));
    // A guid of another page is skipped.
    Answer(Tallix::Methods::PUT, PageGuid(1) + "/objects/movetofront/", "[\"" + onCurrent + "\"]");
    EXPECT_EQ((std::vector<std::string>{b, a}), Stack(1));
    EXPECT_EQ(1u, Stack(0).size());

    EXPECT_EQ(a, Answer(Tallix::Methods::DELETE, PageGuid(1) + "/object/" + a + "/").stringValue());
    EXPECT_EQ((std::vector<std::string>{b}), Stack(1));
    boost::shared_ptr<Tallix::Message> reply = SendPage(Tallix::Methods::DELETE, PageGuid(1) + "/object/" + a + "/");
    EXPECT_EQ(500, reply->StatusCode);
    EXPECT_EQ("Annotation not found on this page", Text(reply));
}

TEST_F(PageObjectRoutes, MovingForwardAndBackwardLeavesObjectsAlreadyInPlace)
{
    const std::string a = Put(0, FromXml(kTriangle));
    const std::string b = Put(0, FromXml(kEllipse));
    const std::string top = Put(0, FromXml(kTriangle));
    const std::vector<std::string> start{a, b, top};
    struct Case {
        const char* route;
        std::string body;
        std::vector<std::string> stack;
    } cases[] = {
        {"movetofront", "[]", start},
        {"movetofront", "[\"nothing\"]", start},
        // The two top objects listed bottom first already hold the top.
        {"moveforward", "[\"" + b + "\",{\"guid\":\"" + top + "\"}]", start},
        {"moveforward", "[\"" + a + "\"]", {b, a, top}},
        {"movebackward", "[\"" + b + "\"]", {b, a, top}},
        // The bottom object listed first stays; the second one moves down.
        {"movebackward", "[\"" + a + "\",\"" + top + "\"]", {a, top, b}},
        {"movetofront", "[{\"guid\":\"" + a + "\"}]", {b, top, a}},
    };
    for (const Case& c : cases) {
        // Each case starts from a, b, c.
        Answer(Tallix::Methods::PUT, "current/objects/movetofront/", "[\"" + b + "\",\"" + top + "\"]");
        Answer(Tallix::Methods::PUT, "current/objects/movetoback/", "[\"" + a + "\"]");
        ASSERT_EQ(start, Stack(0));
        EXPECT_TRUE(Answer(Tallix::Methods::PUT, std::string("current/objects/") + c.route + "/", c.body).isNull());
        EXPECT_EQ(c.stack, Stack(0)) << c.route << " " << c.body;
    }
}

// The routes that move objects reach the page's own order commands: the
// ruler sent backward, or a shape brought forward past it, in an undo
// record, then undone, stands as it stood, on its side of the tool
// boundary, and a shape put on the page next lands under the ruler; redone,
// the move stands again.
TEST_F(PageObjectRoutes, AMoveUndoneGivesEachObjectBackItsSideOfTheToolBoundary)
{
    for (const char* route : {"movebackward", "moveforward"}) {
        SCOPED_TRACE(route);
        boost::shared_ptr<CNotePageModel> model = boost::dynamic_pointer_cast<CNotePageModel>(Model(0));
        ASSERT_TRUE(model != nullptr);
        model->EmptyModel();
        const std::string a = Put(0, FromXml(kTriangle));
        const std::string b = Put(0, FromXml(kEllipse));
        CComPtr<IAnnotation4Base> ruler = CreateAnnotationObject(ANNOTATION_RULER, nullptr);
        ASSERT_EQ(S_OK, model->AddToForeground(model->AddToMasterList(ruler, true), CNotePageModel::kOnTop));
        const std::string r = Guid(ruler);
        // Either way the ruler ends between the two shapes.
        const std::vector<std::string> moved{a, r, b};
        {
            CAutoUndoCommand command(app.document.get(), tagUNDOREDOTYPE(24), 0);
            const std::string& mover = std::string(route) == "movebackward" ? r : b;
            Answer(Tallix::Methods::PUT, std::string("current/objects/") + route + "/", "[\"" + mover + "\"]");
        }
        ASSERT_EQ(moved, Stack(0));
        app.document->GetUndoRedoManager()->Undo();
        EXPECT_EQ((std::vector<std::string>{a, b, r}), Stack(0)) << "undone";
        app.document->GetUndoRedoManager()->Redo();
        EXPECT_EQ(moved, Stack(0)) << "redone";
        app.document->GetUndoRedoManager()->Undo();
        const std::string next = Put(0, FromXml(kEllipse));
        EXPECT_EQ((std::vector<std::string>{a, b, next, r}), Stack(0)) << "the next shape is under the ruler";
    }
}

TEST_F(PageObjectRoutes, ListsAnswerNullForNothingAndKindsAreLowerCase)
{
    EXPECT_TRUE(Answer(Tallix::Methods::GET, "current/objects/type/shape/").isNull());
    EXPECT_TRUE(Answer(Tallix::Methods::GET, "current/objects/list/batch/").isNull());
    EXPECT_TRUE(Answer(Tallix::Methods::GET, "current/objects/point/70/30/").isNull());
    const std::string triangle = Put(0, FromXml(kTriangle));
    const std::string ellipse = Put(0, FromXml(kEllipse));
    boost::shared_ptr<Tallix::Message> reply = SendPage(Tallix::Methods::GET, "current/objects/type/Text/");
    EXPECT_EQ(500, reply->StatusCode);
    EXPECT_EQ("Invalid type supplied", Text(reply));
    const json::jobject list = Answer(Tallix::Methods::GET, "current/objects/list/batch/");
    EXPECT_EQ("shape", list[triangle]["type"].stringValue());
    EXPECT_EQ("ellipse", list[ellipse]["type"].stringValue());
    // Both bodies cover (70, 30); the lower one comes first.
    const json::jobject hit = Answer(Tallix::Methods::GET, "current/objects/point/70/30/");
    ASSERT_EQ(2, hit.length());
    EXPECT_EQ(triangle, hit[0].stringValue());
    EXPECT_EQ(ellipse, hit[1].stringValue());
    EXPECT_TRUE(Answer(Tallix::Methods::GET, "current/objects/point/700/700/").isNull());
}

TEST_F(PageObjectRoutes, GroupingNeedsTwoObjectsOfThePageAndUngroupingReportsEachGroup)
{
    const std::string a = Put(1, FromXml(kTriangle));
    const std::string b = Put(1, FromXml(kEllipse));
    const std::string elsewhere = Put(0, FromXml(kEllipse));
    // One object named twice is one object.
    for (const std::string& body :
         {"[\"" + a + "\"]", "[\"" + a + "\",\"" + elsewhere + "\"]", "[\"" + a + "\",\"" + a + "\"]"}) {
        boost::shared_ptr<Tallix::Message> reply = SendPage(Tallix::Methods::POST, PageGuid(1) + "/objects/group/", body);
        EXPECT_EQ(500, reply->StatusCode) << body;
        EXPECT_EQ("Not enough object to group (minimum=2)", Text(reply)) << body;
        EXPECT_EQ((std::vector<std::string>{a, b}), Stack(1)) << body;
    }
    const std::string group =
        Answer(Tallix::Methods::POST, PageGuid(1) + "/objects/group/", "[\"" + a + "\",\"" + b + "\"]")
            .stringValue();
    EXPECT_EQ((std::vector<std::string>{group}), Stack(1));
    const json::jobject parts = Answer(Tallix::Methods::POST, PageGuid(1) + "/objects/ungroup/",
                                       "[\"" + group + "\",\"" + elsewhere + "\"]");
    std::vector<std::pair<std::string, int>> names;
    ASSERT_EQ(1, parts.enumerate(names));
    EXPECT_EQ(2, parts[group].length());
    EXPECT_EQ((std::vector<std::string>{a, b}), Stack(1));
    // An object that is no group is answered with its own guid.
    const json::jobject plain = Answer(Tallix::Methods::POST, PageGuid(1) + "/objects/ungroup/", "[\"" + a + "\"]");
    EXPECT_EQ(a, plain[a].stringValue());
}

// A group the page refuses answers a failure with the page's reason and
// leaves the objects on the page, ungrouped, and the undo as it was.
TEST_F(PageObjectRoutes, AGroupThePageRefusesAnswersAFailure)
{
    const std::string a = Put(1, FromXml(kTriangle));
    const std::string b = Put(1, FromXml(kEllipse));
    boost::shared_ptr<CNotePageModel> kept = boost::dynamic_pointer_cast<CNotePageModel>(Model(1));
    ASSERT_TRUE(kept);
    kept->KeepAsStored();
    const unsigned steps = app.document->GetUndoRedoManager()->GetUndoCount();
    boost::shared_ptr<Tallix::Message> reply =
        SendPage(Tallix::Methods::POST, PageGuid(1) + "/objects/group/", "[\"" + a + "\",\"" + b + "\"]");
    EXPECT_EQ(500, reply->StatusCode);
    EXPECT_EQ("The page is kept as its file holds it and cannot be changed", Text(reply));
    EXPECT_EQ((std::vector<std::string>{a, b}), Stack(1));
    EXPECT_EQ(steps, app.document->GetUndoRedoManager()->GetUndoCount());
}

// A group whose list names an object twice holds it once: the page holds
// what it held, so even a page of 480000 points takes it, and ungrouped,
// each object stands on the page once.
TEST_F(PageObjectRoutes, AGroupThatListsAnObjectTwiceHoldsItOnce)
{
    const auto stroke = [this](unsigned page, size_t count, float top) {
        std::vector<PointF> points;
        for (size_t i = 0; i < count; ++i)
            points.push_back(PointF(float(i % 500), top + float(i / 500)));
        return Put(page, Stroke(points));
    };
    const struct {
        const char* what;
        unsigned page;
        size_t beside;
    } cases[] = {
        {"a page with room", 0, 0},
        {"a page of 480000 points", 1, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (size_t i = 0; i < c.beside; ++i)
            stroke(c.page, PageShapeLimits().mostPointsPerStroke, 0);
        const std::string a = stroke(c.page, 50000, 300);
        const std::string b = stroke(c.page, 30000, 400);
        const size_t points = CPagePointBudget::StrokePointsOn(*Model(c.page));
        const std::string group = Answer(Tallix::Methods::POST, PageGuid(c.page) + "/objects/group/",
                                         "[\"" + a + "\",\"" + b + "\",\"" + b + "\"]")
                                      .stringValue();
        ASSERT_FALSE(group.empty());
        CComQIPtr<IAnnotation4List, &UUID_IAnnotation4List> members(
            Model(c.page)->AnnotationForGUID(CAtlString(group.c_str())));
        ASSERT_TRUE(members);
        EXPECT_EQ(members->GetCount(), 2u);
        EXPECT_EQ(CPagePointBudget::StrokePointsOn(*Model(c.page)), points);
        const json::jobject parts =
            Answer(Tallix::Methods::POST, PageGuid(c.page) + "/objects/ungroup/", "[\"" + group + "\"]");
        EXPECT_EQ(parts[group].toString(), "[\"" + a + "\",\"" + b + "\"]");
        const std::vector<std::string> stack = Stack(c.page);
        EXPECT_EQ(std::vector<std::string>(stack.end() - 2, stack.end()), (std::vector<std::string>{a, b}));
        EXPECT_EQ(stack.size(), c.beside + 2);
    }
}

// Grouping or ungrouping that the page refuses leaves every object in the
// selection it was in: the mouse's own, or the one of all users.
TEST_F(PageObjectRoutes, AGroupingThePageRefusesLeavesTheSelectionsAsTheyWere)
{
    const std::string a = Put(1, FromXml(kTriangle));
    const std::string b = Put(1, FromXml(kEllipse));
    const std::string c = Put(1, FromXml(kTriangle));
    const std::string d = Put(1, FromXml(kEllipse));
    const std::string group =
        Answer(Tallix::Methods::POST, PageGuid(1) + "/objects/group/", "[\"" + c + "\",\"" + d + "\"]")
            .stringValue();
    boost::shared_ptr<INotePageController> controller =
        app.document->GetPageListController()->GetPageController(Page(1));
    boost::shared_ptr<INotePageSelection> mouse = controller->GetPageSelection(0);
    boost::shared_ptr<INotePageSelection> all = controller->GetAllUsersPageSelection();
    const auto object = [this](const std::string& guid) {
        return Model(1)->AnnotationForGUID(CAtlString(guid.c_str()));
    };
    const auto id = [&](const std::string& guid) {
        CLongProp value(PROPID_ANNOTATIONID, -1);
        object(guid)->GetProperty(&value);
        return ANNOTATION_ID(value.m_value);
    };
    ASSERT_EQ(S_OK, mouse->AddSelection(object(a), -1));
    ASSERT_EQ(S_OK, all->AddSelection(object(b), -1));
    ASSERT_EQ(S_OK, all->AddSelection(object(group), -1));
    ASSERT_TRUE(mouse->IsSelected(id(a)));
    boost::dynamic_pointer_cast<CNotePageModel>(Model(1))->KeepAsStored();
    const struct {
        const char* route;
        std::string body;
    } cases[] = {
        {"group", "[\"" + a + "\",\"" + b + "\"]"},
        {"ungroup", "[\"" + group + "\"]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route);
        SendPage(Tallix::Methods::POST, PageGuid(1) + "/objects/" + c.route + "/", c.body);
        EXPECT_TRUE(mouse->IsSelected(id(a)));
        EXPECT_TRUE(all->IsSelected(id(a)));
        EXPECT_TRUE(all->IsSelected(id(b)));
        EXPECT_TRUE(all->IsSelected(id(group)));
        EXPECT_EQ(3u, all->GetCount());
    }
}

TEST_F(PageObjectRoutes, BothAddRoutesPutTheObjectOnThePageNamed)
{
    const std::string body = std::string("{\"xml\":") + json::jobject(std::string(kEllipse)).toString() + "}";
    for (const char* route : {"/object/add/", "/object/add/xml"}) {
        const std::string guid = Answer(Tallix::Methods::PUT, PageGuid(1) + route, body).stringValue();
        EXPECT_FALSE(guid.empty()) << route;
        EXPECT_EQ(guid, Stack(1).back()) << route;
    }
    EXPECT_TRUE(Stack(0).empty());
}

// The pen ink an add-on describes, of that many points.
std::string InkBody(size_t points)
{
    std::string text;
    for (size_t i = 0; i < points; ++i)
        text += (i ? " " : "") + std::to_string(20 + i % 500) + "," + std::to_string(30 + i / 500);
    return "{\"type\":\"ink\",\"points\":\"" + text + "\"}";
}

// An ink the page does not take is answered with the cause: a stroke longer
// than any page takes, a page kept as its file holds it; a page without room
// keeps the route's own words. The page and its undo stay as they were.
TEST_F(PageObjectRoutes, AnAddThePageRefusesIsAnsweredWithItsCause)
{
    const size_t most = PageShapeLimits().mostPointsPerStroke;
    for (size_t held = 0; held < PageShapeLimits().mostPointsPerPage; held += most) {
        std::vector<PointF> points;
        for (size_t i = 0; i < most; ++i)
            points.push_back(PointF(float(i % 500), float(i / 500)));
        Put(1, Stroke(points));
    }
    const struct {
        const char* what;
        unsigned page;
        bool kept;
        size_t points;
        const char* text;
    } cases[] = {
        {"a stroke too long", 0, false, most + 1,
         "The pen stroke is too long for any page: a pen stroke can hold at most 100000 points"},
        {"a full page", 1, false, 10, "Unable to add annotation to page."},
        {"a page kept as stored", 0, true, 10, "The page is kept as its file holds it and cannot be changed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.kept)
            boost::dynamic_pointer_cast<CNotePageModel>(Model(c.page))->KeepAsStored();
        const std::vector<std::string> before = Stack(c.page);
        const unsigned steps = app.document->GetUndoRedoManager()->GetUndoCount();
        boost::shared_ptr<Tallix::Message> reply =
            SendPage(Tallix::Methods::PUT, PageGuid(c.page) + "/object/add/", InkBody(c.points));
        EXPECT_EQ(500, reply->StatusCode);
        EXPECT_EQ(c.text, Text(reply));
        EXPECT_EQ(before, Stack(c.page));
        EXPECT_EQ(steps, app.document->GetUndoRedoManager()->GetUndoCount());
    }
}

} // namespace

namespace {

class CurrentPageObjectRoutes : public ObjectRoutes
{
protected:
    void SetUp() override
    {
        ObjectRoutes::SetUp();
        current.reset(new v1_0_0::SelectedAnnotation(server));
        app.document->GetDocUIState()->SetCurrentPage(Page(0), true, false);
    }

    json::jobject Answer(const std::string& path)
    {
        boost::shared_ptr<Tallix::Message> message =
            MakeRequest(Tallix::Methods::GET, "/1.0.0/objects/" + path, "{\"ignored\":1}");
        CRect dirty(0, 0, 0, 0);
        EXPECT_TRUE(current->doRouteForMessage(message, dirty)) << path;
        EXPECT_EQ(200, message->StatusCode) << path << ": " << Text(message);
        return json::parse(Text(message));
    }

    boost::shared_ptr<v1_0_0::SelectedAnnotation> current;
};

TEST_F(CurrentPageObjectRoutes, AnEmptyPageListsNullButAnEmptySelection)
{
    Put(1, FromXml(kEllipse));
    EXPECT_TRUE(Answer("list/").isNull());
    EXPECT_TRUE(Answer("list/batch/").isNull());
    EXPECT_EQ("[]", Answer("selected/").toString());
}

TEST_F(CurrentPageObjectRoutes, TheSelectionIsListedInItsOwnOrder)
{
    const std::string a = Put(0, FromXml(kTriangle));
    const std::string b = Put(0, FromXml(kEllipse));
    const std::string c = Put(0, FromXml(kTriangle));
    const json::jobject all = Answer("list/");
    ASSERT_EQ(3, all.length());
    EXPECT_EQ(a, all[0].stringValue());
    EXPECT_EQ(c, all[2].stringValue());
    EXPECT_EQ("ellipse", Answer("list/batch/")[b]["type"].stringValue());

    boost::shared_ptr<INotePageSelection> selection =
        app.document->GetPageListController()->GetPageController(Page(0))->GetAllUsersPageSelection();
    ASSERT_EQ(S_OK, selection->AddSelection(Model(0)->AnnotationForGUID(CAtlString(c.c_str())), -1));
    ASSERT_EQ(S_OK, selection->AddSelection(Model(0)->AnnotationForGUID(CAtlString(a.c_str())), -1));
    const json::jobject selected = Answer("selected/");
    ASSERT_EQ(2u, selection->GetCount());
    ASSERT_EQ(2, selected.length());
    for (unsigned i = 0; i < 2; ++i)
        EXPECT_EQ(Guid(Model(0)->FindInMasterList(selection->GetIDAt(i))), selected[static_cast<int>(i)].stringValue());
    EXPECT_NE(selected[0].stringValue(), selected[1].stringValue());
    EXPECT_NE(b, selected[0].stringValue());
    EXPECT_NE(b, selected[1].stringValue());
}

} // namespace
