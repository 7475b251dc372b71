#include "AddonTestSupport.h"
#include "RouteTestSupport.h"

#include "APIRoutes.h"
#include "AnnotationKinds.h"
#include "PageHelper.h"

#include "GroupHelper.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "NotePageModel.h"
#include "UndoRedoManager.h"
#include "WhiteboardPage.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class PageRoutes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureWidgetApplication();
        app.OpenDocument(3);
        routes.reset(new v1_0_0::Page(server));
    }

    boost::shared_ptr<Tallix::Message> Send(Tallix::Methods::Enumeration method, const std::string& path,
                                            const std::string& body = std::string())
    {
        boost::shared_ptr<Tallix::Message> message = MakeRequest(method, "/1.0.0/page/" + path, body);
        CRect dirty(0, 0, 0, 0);
        EXPECT_TRUE(routes->doRouteForMessage(message, dirty)) << path;
        lastDirty = dirty;
        return message;
    }

    json::jobject Answer(Tallix::Methods::Enumeration method, const std::string& path,
                         const std::string& body = std::string())
    {
        boost::shared_ptr<Tallix::Message> reply = Send(method, path, body);
        EXPECT_EQ(200, reply->StatusCode) << path << ": " << ReplyBody(reply);
        return json::parse(ReplyBody(reply));
    }

    // The page at a place in the order the pages are shown.
    PAGE_ID Id(unsigned index) { return CGroupHelper::GetIDFromIndex(app.document.get(), tagGROUPID(), index); }
    std::string Guid(unsigned index)
    {
        return json::jobject(v1_0_0::PageHelper::getGuidFromPageId(Id(index))).stringValue();
    }
    boost::shared_ptr<INotePageModel> Model(unsigned index)
    {
        return app.document->GetPageListModel()->GetPageModel(Id(index));
    }
    void MakeCurrent(unsigned index) { app.document->GetDocUIState()->SetCurrentPage(Id(index), true, false); }
    std::string CurrentGuid()
    {
        return json::jobject(v1_0_0::PageHelper::getGuidFromPageId(app.document->GetDocUIState()->GetCurrentPage()))
            .stringValue();
    }
    std::vector<int> UndoTypes() { return UndoTypesOf(app.document->GetUndoRedoManager()); }

    CTestApplication app;
    boost::shared_ptr<CAPIServer> server{new CAPIServer(0)};
    boost::shared_ptr<v1_0_0::Page> routes;
    CRect lastDirty{0, 0, 0, 0};
};

TEST_F(PageRoutes, AReadOfAnUnknownPageGivesTheCurrentOneAndAChangeOfItIsRefused)
{
    MakeCurrent(1);
    EXPECT_EQ(Guid(1), Answer(Tallix::Methods::GET, "current/")["guid"].stringValue());
    EXPECT_EQ(Guid(2), Answer(Tallix::Methods::GET, Guid(2) + "/")["guid"].stringValue());
    // A read of a page that is not there answers the page in front of the
    // user, as "current" does.
    EXPECT_EQ(Answer(Tallix::Methods::GET, "current/").toString(), Answer(Tallix::Methods::GET, "page.99/").toString());
    // A change must not fall back to the current page: a rename of page.99
    // would otherwise rename the page in front of the user.
    const CAtlString before = Model(1)->GetPageName();
    for (const auto& request : std::vector<std::pair<Tallix::Methods::Enumeration, std::string>>{
             {Tallix::Methods::PUT, "page.99/"},
             {Tallix::Methods::DELETE, "page.99/"},
             {Tallix::Methods::GET, "page.99/png"},
         }) {
        boost::shared_ptr<Tallix::Message> reply = Send(request.first, request.second, "{\"name\":\"X\"}");
        EXPECT_EQ(500, reply->StatusCode) << request.second;
        EXPECT_EQ("Invalid page id", ReplyBody(reply)) << request.second;
    }
    EXPECT_EQ(before, Model(1)->GetPageName());
    EXPECT_EQ(3u, app.document->GetPageListModel()->GetNumberOfPages());

    // The reads of a page's objects answer the current page's objects, as
    // "current" does, whether the page named is missing or not a page id.
    RegisterBuiltInAnnotationKinds();
    const std::string shape = "<path d=\"M0 0 L100 0 L100 50 z\" fill=\"#ff0000\" stroke-width=\"2\"/>";
    const std::string added = Answer(Tallix::Methods::PUT, "current/object/add/xml",
                                     "{\"xml\":" + json::jobject(shape).toString() + "}")
                                  .stringValue();
    ASSERT_FALSE(added.empty());
    for (const std::string read : {"objects/type/shape/", "objects/list/batch/", "objects/point/70/20/"}) {
        const std::string onCurrent = Answer(Tallix::Methods::GET, "current/" + read).toString();
        EXPECT_NE(std::string::npos, onCurrent.find(added)) << read << ": " << onCurrent;
        for (const std::string unknown : {"page.99/", "3/"})
            EXPECT_EQ(onCurrent, Answer(Tallix::Methods::GET, unknown + read).toString()) << unknown << read;
    }
    // A change of the objects of a missing page lands on no page.
    const std::string both = "[\"" + added + "\",\"" + added + "\"]";
    const struct {
        Tallix::Methods::Enumeration method;
        std::string path, body;
    } changes[] = {
        {Tallix::Methods::PUT, "page.99/object/add/xml", "{\"xml\":" + json::jobject(shape).toString() + "}"},
        {Tallix::Methods::DELETE, "page.99/object/" + added + "/", ""},
        {Tallix::Methods::POST, "page.99/objects/group/", both},
        {Tallix::Methods::PUT, "page.99/objects/movetoback/", both},
    };
    for (const auto& change : changes)
        EXPECT_EQ(500, Send(change.method, change.path, change.body)->StatusCode) << change.path;
    EXPECT_EQ(1u, Model(1)->GetForegroundAnnotationCount());
}

TEST_F(PageRoutes, RenamingAndRecolouringNameTheUndoRecordByWhatChanged)
{
    Answer(Tallix::Methods::PUT, Guid(0) + "/", "{\"name\":\"Start\"}");
    const COLORREF white = Model(0)->GetBackgroundColor();
    struct Case {
        std::string body;
        std::vector<int> added;
    } cases[] = {
        // Nothing changes: the record is empty and leaves nothing to undo.
        {"{\"name\":\"Start\"}", {}},
        {"{\"name\":\"Second\"}", {37}},
        {"{\"fill\":{\"color\":[255,0,0]}}", {42}},
        {"{\"fill\":{\"color\":[255,0,0]}}", {}},
        // A second, different kind of change leaves the record unnamed.
        {"{\"name\":\"Third\",\"fill\":{\"color\":[0,0,255]}}", {0}},
    };
    for (const Case& c : cases) {
        std::vector<int> expected = UndoTypes();
        expected.insert(expected.end(), c.added.begin(), c.added.end());
        EXPECT_TRUE(Answer(Tallix::Methods::PUT, Guid(0) + "/", c.body).isNull()) << c.body;
        EXPECT_EQ(expected, UndoTypes()) << c.body;
    }
    EXPECT_EQ(CAtlString(L"Third"), Model(0)->GetPageName());
    EXPECT_EQ(COLORREF(0x00FF0000), Model(0)->GetBackgroundColor() & 0xFFFFFF);
    const json::jobject fill = Answer(Tallix::Methods::GET, Guid(0) + "/")["fill"]["color"];
    EXPECT_EQ("[0,0,255]", fill.toString());
    EXPECT_NE(white, Model(0)->GetBackgroundColor());
}

// A rename or a fill the page refuses (it is kept as its file holds it)
// answers a failure with the page's reason; the page and its undo stay as
// they were.
TEST_F(PageRoutes, ARenameOrFillThePageRefusesAnswersAFailure)
{
    boost::shared_ptr<CNotePageModel> kept = boost::dynamic_pointer_cast<CNotePageModel>(Model(1));
    ASSERT_TRUE(kept);
    kept->KeepAsStored();
    const CAtlString name = kept->GetPageName();
    const COLORREF colour = kept->GetBackgroundColor();
    const std::vector<int> undo = UndoTypes();
    for (const std::string body : {"{\"name\":\"Renamed\"}", "{\"fill\":{\"color\":[10,20,30]}}",
                                   "{\"name\":\"Both\",\"fill\":{\"color\":[10,20,30]}}"}) {
        boost::shared_ptr<Tallix::Message> reply = Send(Tallix::Methods::PUT, Guid(1) + "/", body);
        EXPECT_EQ(500, reply->StatusCode) << body;
        EXPECT_EQ("The page is kept as its file holds it and cannot be changed", ReplyBody(reply)) << body;
    }
    EXPECT_EQ(name, kept->GetPageName());
    EXPECT_EQ(colour, kept->GetBackgroundColor());
    EXPECT_EQ(undo, UndoTypes());
}

TEST_F(PageRoutes, AnEmptyFillChangesNoColourButRepaintsThePage)
{
    const COLORREF before = Model(2)->GetBackgroundColor();
    Answer(Tallix::Methods::PUT, Guid(2) + "/", "{\"fill\":{}}");
    EXPECT_EQ(before, Model(2)->GetBackgroundColor());
    EXPECT_EQ(CRect(0, 0, 800, 2000), lastDirty);
}

TEST_F(PageRoutes, DeletingMovesTheCurrentPageToTheNeighbourThatTookItsPlace)
{
    const std::string first = Guid(0), second = Guid(1), third = Guid(2);
    MakeCurrent(0);
    EXPECT_TRUE(Answer(Tallix::Methods::DELETE, first + "/").isNull());
    EXPECT_EQ(second, CurrentGuid());
    // The last page gives way to the new last page.
    Answer(Tallix::Methods::DELETE, third + "/");
    EXPECT_EQ(second, CurrentGuid());
    EXPECT_EQ(1u, app.document->GetPageListModel()->GetNumberOfPages());
    // The only page leaves a new, empty page that is current.
    Answer(Tallix::Methods::DELETE, second + "/");
    ASSERT_EQ(1u, app.document->GetPageListModel()->GetNumberOfPages());
    EXPECT_NE(second, Guid(0));
    EXPECT_EQ(Guid(0), CurrentGuid());
}

TEST_F(PageRoutes, AddingAPageAnswersItsDescription)
{
    const json::jobject page = Answer(Tallix::Methods::POST, "add/");
    ASSERT_EQ(4u, app.document->GetPageListModel()->GetNumberOfPages());
    const unsigned index = static_cast<unsigned>(page["index"].intValue());
    EXPECT_EQ(Guid(index), page["guid"].stringValue());
    EXPECT_EQ(800, page["width"].intValue());
    EXPECT_EQ(48, UndoTypes().back());
}

TEST_F(PageRoutes, ThePictureIsA160By120PNG)
{
    boost::shared_ptr<Tallix::Message> reply = Send(Tallix::Methods::GET, Guid(1) + "/png");
    ASSERT_EQ(200, reply->StatusCode) << ReplyBody(reply);
    std::string type;
    reply->Response->Headers[Tallix::U16(u"Content-Type")].toUTF8String(type);
    EXPECT_EQ("image/png", type);
    const std::string bytes = ReplyBody(reply);
    QImage picture;
    ASSERT_TRUE(picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()),
                                     "PNG"));
    EXPECT_EQ(160, picture.width());
    EXPECT_EQ(120, picture.height());
}

TEST_F(PageRoutes, TheVisibleAreaIsTheSameForEveryPage)
{
    const json::jobject area = Answer(Tallix::Methods::GET, "current/visiblearea/");
    ASSERT_EQ(4, area.length());
    EXPECT_EQ(area.toString(), Answer(Tallix::Methods::GET, "page.99/visiblearea/").toString());
}

TEST_F(PageRoutes, StatusMessagesWithoutAWhiteboardPage)
{
    boost::shared_ptr<Tallix::Message> reply = Send(Tallix::Methods::PUT, "current/ui/statusmessage/", "\"Hello\"");
    EXPECT_EQ(500, reply->StatusCode);
    EXPECT_EQ("Unable to set status.", ReplyBody(reply));
    // Removing a message that is not shown is no error.
    EXPECT_TRUE(Answer(Tallix::Methods::DELETE, Guid(0) + "/ui/statusmessage/42/").isNull());
}

// The page surface, noting the messages it is asked to show and remove.
class CMessagePage : public CWhiteboardPage
{
public:
    explicit CMessagePage(const boost::shared_ptr<IFoliosetDocument>& document)
        : CWhiteboardPage(tagWBStrings(), document)
    {
    }
    int DisplayMessage(CAtlString text, RectF place, const Color& textColour, const Color& shadowColour,
                       float fontSize, const Color& background, float value) override
    {
        char line[200];
        std::snprintf(line, sizeof line, "%s at %g,%g %gx%g text %08x shadow %08x size %g on %08x value %g",
                      json::jobject(text).stringValue().c_str(), place.X, place.Y, place.Width,
                      place.Height, unsigned(textColour.GetValue()), unsigned(shadowColour.GetValue()), fontSize,
                      unsigned(background.GetValue()), value);
        shown.push_back(line);
        return 7;
    }
    void RemoveMessage(int id) override { removed.push_back(id); }

    std::vector<std::string> shown;
    std::vector<int> removed;
};

TEST_F(PageRoutes, AStatusMessageIsShownAlongTheTopOfThePageAndRemovedByItsId)
{
    boost::shared_ptr<CMessagePage> page(new CMessagePage(app.document));
    app.whiteboardPage = page;
    EXPECT_EQ(7, Answer(Tallix::Methods::PUT, "current/ui/statusmessage/", "\"Saved \u00e9\"").intValue());
    ASSERT_EQ(1u, page->shown.size());
    EXPECT_EQ("Saved \xc3\xa9 at 1,0 798x24 text 00000000 shadow ff000000 size 16 on ffc8c8c8 value 1",
              page->shown[0]);
    EXPECT_TRUE(Answer(Tallix::Methods::DELETE, Guid(1) + "/ui/statusmessage/7/").isNull());
    EXPECT_EQ(std::vector<int>{7}, page->removed);
    // Ids count from 0: what is no number removes nothing, not message 0.
    for (const char* id : {"abc", "3x", "-1"})
        EXPECT_TRUE(Answer(Tallix::Methods::DELETE, "current/ui/statusmessage/" + std::string(id) + "/").isNull());
    EXPECT_EQ(std::vector<int>{7}, page->removed);
    app.whiteboardPage.reset();
}

TEST_F(PageRoutes, ABatchAnswersEachPageUnderItsName)
{
    const std::string ids = "%7B%22" + Guid(0) + "%22%3A0%2C%22current%22%3A0%7D";
    boost::shared_ptr<Tallix::Message> message = MakeRequest(Tallix::Methods::GET, "/1.0.0/page/batch/?ids=" + ids);
    CRect dirty(0, 0, 0, 0);
    ASSERT_TRUE(routes->doRouteForMessage(message, dirty));
    ASSERT_EQ(200, message->StatusCode) << ReplyBody(message);
    const json::jobject answer = json::parse(ReplyBody(message));
    EXPECT_EQ(Guid(0), answer[Guid(0)]["guid"].stringValue());
    EXPECT_EQ(CurrentGuid(), answer["current"]["guid"].stringValue());
}

} // namespace
