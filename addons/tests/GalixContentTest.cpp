// The My Content routes and the content service over a real gallery: areas,
// listing, item information, changes kept to My Content, titles and
// keywords, the URI cache, and the gallery's start-up.
#include "GalixTestSupport.h"

#include "OfflineContent.h"
#include "libGalleryWrapper.h"

#include "GalleryActivity.h"
#include "GalleryFile.h"
#include "GalleryLanguageStringCollection.h"
#include "GalleryMetadata.h"
#include "INotePageModel.h"
#include "AnnProp.h"
#include "AnnotationRoutes.h"
#include "INotePageController.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "xmlannotation.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

// Turns the gallery's wide text into UTF-8 so it compares directly with reply text. A null pointer
// becomes the empty string, so a null title fails an expectation instead of crashing the test.
std::string Str(const wchar_t* text)
{
    return QString::fromWCharArray(text ? text : L"").toStdString();
}

// Gives each test a started gallery, a route harness and one handler under test. Request bodies
// are built by joining strings without escaping, so names, URIs and paths passed to the helpers
// must not contain quotes or backslashes.
class GalixContent : public ::testing::Test
{
protected:
    // The order matters: the gallery is started first, because the last line dereferences the My
    // Content object, and the handler is created on a gallery that is already up.
    void SetUp() override
    {
        gallery.Start();
        handler.reset(new v1_0_0::Galix::OfflineContent(routes.server));
        mine = Str(CGallery::GetMyContent()->GetIdentifier());
    }

    // For requests expected to succeed, where the test wants the parsed JSON. Where the status or
    // an error text matters, Try is used instead.
    json::jobject Post(const std::string& route, const std::string& body)
    {
        return routes.Json(*handler, "/1.0.0/MyContent/" + route, body);
    }
    // The status and body of a request that may fail.
    std::pair<int, std::string> Try(const std::string& route, const std::string& body)
    {
        boost::shared_ptr<Tallix::Message> reply =
            routes.Send(*handler, Tallix::Methods::POST, "/1.0.0/MyContent/" + route, body);
        return {reply->StatusCode, ReplyBody(reply)};
    }
    // Answers with the new folder's URI, which the other helpers take as a parent or a listing
    // target. The empty default parent puts the folder directly into My Content.
    std::string AddFolder(const std::string& name, const std::string& parent = "")
    {
        return Post("AddFolder", "{\"name\":\"" + name + "\",\"parent\":\"" + parent + "\"}")["URI"].stringValue();
    }
    // The name is turned into a path by the gallery fixture, and that path is what the route
    // receives. The returned URI identifies the item inside the gallery and is not the path of the
    // source file.
    std::string AddItem(const std::string& file, const std::string& parent = "")
    {
        return Post("AddItemToMyContent", "{\"path\":\"" + gallery.ItemFile(file.c_str()) + "\",\"parent\":\"" +
                                              parent + "\"}")["URI"]
            .stringValue();
    }
    // Lists the direct children of one folder by sending a single content area; an empty URI means
    // the top of My Content. With typesOnly the reply is instead one entry whose ContentTypes
    // gathers everything below, as the content type listing test shows.
    json::jobject List(const std::string& uri, bool typesOnly = false)
    {
        const std::string area = "{\"xmlPath\":\"" + gallery.MyContentXml() + "\",\"URI\":\"" + uri +
                                 "\",\"justListContentTypes\":" + (typesOnly ? "true" : "false") + "}";
        return Post("List", "{\"contentAreas\":[" + area + "]}")["files"];
    }
    // One member of every item listed, in order.
    static std::vector<std::string> Values(const json::jobject& items, const char* member)
    {
        // Listing order is kept, so tests can compare whole vectors and catch a wrong order as
        // well as a missing or extra entry.
        std::vector<std::string> values;
        for (int i = 0; i < items.length(); ++i)
            values.push_back(items[i][member].stringValue());
        return values;
    }
    static std::vector<std::string> Titles(const json::jobject& items) { return Values(items, "Title"); }

    // Members are destroyed in reverse order: the handler, which was given routes.server, goes
    // before routes, and both go before the gallery. Keep this declaration order when adding
    // fields.
    GalixGallery gallery;
    GalixRoutes routes;
    std::unique_ptr<v1_0_0::Galix::OfflineContent> handler;
    // URI of My Content itself, read once in SetUp. Listings report it as the ParentUri of
    // top-level entries, even though requests may name that place with an empty string.
    std::string mine;
};

TEST_F(GalixContent, AreasComeInTheGallerysOrderAndOnlyMyContentIsWriteable)
{
    const json::jobject areas = routes.Json(*handler, "/1.0.0/MyContent/ListContentAreas", "", Tallix::Methods::GET);
    ASSERT_EQ(2, areas.length());
    EXPECT_EQ("My Content", areas[0]["name"].stringValue());
    EXPECT_TRUE(areas[0]["writeable"].boolValue());
    EXPECT_EQ(gallery.MyContentXml(), areas[0]["xmlPath"].stringValue());
    EXPECT_EQ("Stock", areas[1]["name"].stringValue());
    EXPECT_FALSE(areas[1]["writeable"].boolValue());
    EXPECT_FALSE(areas[1]["isTeamFolder"].boolValue());
    EXPECT_EQ(Utf8Of(gallery.StockXml()), areas[1]["xmlPath"].stringValue());
    // ItemsCount covers direct children and TotalItemsCount the whole tree. Stock's one file lies
    // in its subfolder, so the counts are 0 direct items, 1 item in total and 1 direct folder.
    EXPECT_EQ(0, areas[1]["ItemsCount"].intValue());
    EXPECT_EQ(1, areas[1]["TotalItemsCount"].intValue());
    EXPECT_EQ(1, areas[1]["ActivitiesCount"].intValue());
    // Member order is part of the form.
    std::vector<std::pair<std::string, int>> names;
    // The names are collected in the order enumerate gives them and compared as one vector, so an
    // added, dropped or reordered member fails the test.
    areas[0].enumerate(names);
    std::vector<std::string> keys;
    for (const auto& name : names)
        keys.push_back(name.first);
    EXPECT_EQ((std::vector<std::string>{"name", "writeable", "isTeamFolder", "xmlPath", "ItemsCount",
                                        "TotalItemsCount", "ActivitiesCount", "TotalActivitiesCount"}),
              keys);
}

// Takes one folder and one item through their whole life. Each step relies on the one before it:
// the item is put into the folder, described, renamed and deleted, and only then is the emptied
// folder removed.
TEST_F(GalixContent, FoldersAndItemsAreAddedListedDescribedRenamedAndDeleted)
{
    const std::string folder = AddFolder("Plants");
    ASSERT_FALSE(folder.empty());
    const std::string item = AddItem("leaf.galleryitem", folder);
    ASSERT_FALSE(item.empty());
    // Looks the URI up in the gallery directly, not through a route, which proves that the route
    // answered with the gallery's own identifier for a file object.
    ASSERT_NE(nullptr, CGallery::GetExistingObject(QString::fromStdString(item).toStdWString().c_str(), GOT_File));

    const json::jobject top = List("");
    ASSERT_EQ(1, top.length());
    EXPECT_EQ("Plants", top[0]["Title"].stringValue());
    EXPECT_TRUE(top[0]["IsFolder"].boolValue());
    EXPECT_EQ("x-mimetype-galix-folder", top[0]["ContentTypes"].stringValue());
    EXPECT_EQ(1, top[0]["ItemsCount"].intValue());
    // The folder was added with an empty parent, yet the listing names the real identifier of My
    // Content as its parent.
    EXPECT_EQ(mine, top[0]["ParentUri"].stringValue());

    const json::jobject inside = List(folder);
    ASSERT_EQ(1, inside.length());
    EXPECT_EQ(item, inside[0]["URI"].stringValue());
    EXPECT_FALSE(inside[0]["IsFolder"].boolValue());
    EXPECT_EQ(folder, inside[0]["ParentUri"].stringValue());

    const json::jobject info = Post("GetContentItemInfo", "{\"URI\":\"" + item + "\"}")["info"];
    EXPECT_EQ(item, info["URI"].stringValue());
    // The file's path and URI travel as Base64 text.
    CGalleryFile* file = static_cast<CGalleryFile*>(
        CGallery::GetExistingObject(QString::fromStdString(item).toStdWString().c_str(), GOT_File));
    const std::string path = Str(file->GetHrefFilePath().GetFilePathString().GetString());
    EXPECT_EQ("file:///" + QByteArray::fromStdString(path).toBase64().toStdString(), info["Content"].stringValue());
    // The URI-safe Base64 alphabet writes - and _ in place of + and /. The text becomes a segment
    // of the thumbnail route, where a slash would split it in two.
    EXPECT_EQ("MyContent/Thumbnail/" +
                  QByteArray::fromStdString(item)
                      .toBase64(QByteArray::Base64UrlEncoding)
                      .toStdString(),
              info["Thumbnail"].stringValue());
    EXPECT_EQ("My Content", Post("GetItemArea", "{\"URI\":\"" + item + "\"}")["area"]["name"].stringValue());

    EXPECT_EQ(200, Try("RenameItem", "{\"URI\":\"" + item + "\",\"name\":\"Oak leaf\"}").first);
    EXPECT_EQ("Oak leaf", Str(file->GetTitle()));
    EXPECT_EQ(200, Try("DeleteItemFromMyContent", "{\"URI\":\"" + item + "\"}").first);
    EXPECT_EQ(nullptr, CGallery::GetExistingObject(QString::fromStdString(item).toStdWString().c_str(), GOT_None));
    EXPECT_EQ(0, List(folder).length());
    EXPECT_EQ(200, Try("DeleteFolder", "{\"URI\":\"" + folder + "\"}").first);
    EXPECT_EQ(0, List("").length());
}

// Refusals are checked twice: by the status of each request and then by looking at the gallery,
// since an error reply alone would not prove that nothing had changed.
TEST_F(GalixContent, NothingOutsideMyContentIsChanged)
{
    const std::string folder = AddFolder("Mine");
    // The cases cover deleting and renaming in the stock collection, moving a folder of My Content
    // out of it, moving within stock and adding to stock. The last one shows that My Content
    // itself cannot be deleted, although what lies in it can.
    const std::pair<const char*, std::string> cases[] = {
        {"DeleteItemFromMyContent", "{\"URI\":\"file-stock-volcano\"}"},
        {"DeleteFolder", "{\"URI\":\"folder-stock-sub\"}"},
        {"RenameItem", "{\"URI\":\"file-stock-volcano\",\"name\":\"Mine now\"}"},
        {"RenameFolder", "{\"URI\":\"folder-stock\",\"name\":\"Mine now\"}"},
        {"MoveFolder", "{\"URI\":\"" + folder + "\",\"destination\":\"folder-stock\"}"},
        {"MoveItems", "{\"items\":[\"file-stock-volcano\"],\"destination\":\"folder-stock\"}"},
        {"AddFolder", "{\"name\":\"In stock\",\"parent\":\"folder-stock\"}"},
        {"DeleteFolder", "{\"URI\":\"" + mine + "\"}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(500, Try(c.first, c.second).first) << c.first << " " << c.second;
    CGalleryObject* volcano = CGallery::GetExistingObject(L"file-stock-volcano", GOT_File);
    ASSERT_NE(nullptr, volcano);
    EXPECT_EQ("Volcano", Str(volcano->GetTitle()));
    EXPECT_NE(nullptr, CGallery::GetExistingObject(L"folder-stock-sub", GOT_Activity));
    // The one entry left is the folder "Mine": it was not moved to stock, and My Content survived
    // the request to delete it.
    EXPECT_EQ(1, List("").length());
}

TEST_F(GalixContent, MissingArgumentsAreNamedBeforeAnythingHappens)
{
    // The text is compared with the whole reply body, so the wording of these messages is part of
    // what callers can rely on.
    struct Case {
        const char* route;
        const char* body;
        const char* text;
    } cases[] = {
        {"AddItemToMyContent", "{}", "Must pass 'path' or 'id' argument"},
        {"AddItemToMyContent", "{\"path\":\"/nowhere/x.galleryitem\"}", "Nonexistent 'path' passed in"},
        {"DeleteItemFromMyContent", "{\"URI\":null}", "Must pass 'URI' argument"},
        {"AddFolder", "{}", "Must pass 'name' argument"},
        {"DeleteFolder", "{}", "Must pass 'URI' argument"},
        {"RenameFolder", "{\"name\":\"a\"}", "Must pass 'URI' argument"},
        {"RenameItem", "{\"URI\":\"x\"}", "Must pass 'name' argument"},
        {"MoveFolder", "{\"URI\":\"x\"}", "Must pass 'destination' argument"},
        {"GetOfflineContentPath", "{}", "Must pass 'URI' argument"},
        {"MoveItems", "{\"destination\":\"\"}", "Must pass array 'items'"},
        {"MoveItems", "{\"items\":[]}", "Must specify 'destination'"},
        {"DeleteItemFromMyContent", "{\"URI\":\"nothing\"}", "Couldn't delete item"},
        {"RenameFolder", "{\"URI\":\"nothing\",\"name\":\"a\"}", "Couldn't rename folder"},
        {"RenameItem", "{\"URI\":\"nothing\",\"name\":\"a\"}", "Couldn't rename item"},
        {"MoveFolder", "{\"URI\":\"x\",\"destination\":\"nothing\"}", "Couldn't move folder"},
        {"AddFolder", "{\"name\":\"a\",\"parent\":\"nothing\"}", "Couldn't add folder"},
        {"GetItemArea", "{\"URI\":\"nothing\"}", "Object at \"URI\" not found"},
        {"SetOfflineItemTitles", "{\"URI\":\"nothing\",\"titles\":[]}", "Couldn't set titles"},
        {"SetOfflineItemKeywords", "{\"URI\":\"nothing\",\"keywords\":[]}", "Couldn't set keywords"},
        {"SetGalleryItemAsPageBackground", "{\"path\":\"/nowhere\"}", "Nonexistent 'path' passed in"},
        {"SetGalleryItemAsPageTheme", "{\"path\":\"/nowhere\",\"scope\":1}", "Nonexistent 'path' passed in"},
    };
    // The table holds two kinds of failure. Absent arguments are named one at a time: a MoveItems
    // without items complains about items, while an empty items array passes that check and the
    // missing destination is named next. A null URI counts as absent. Where all arguments are
    // present but "nothing" resolves to no object, the reply says which operation failed.
    for (const Case& c : cases) {
        const std::pair<int, std::string> answer = Try(c.route, c.body);
        EXPECT_EQ(500, answer.first) << c.route << " " << c.body;
        EXPECT_EQ(c.text, answer.second) << c.route << " " << c.body;
    }
    // Two of the cases are AddFolder requests and two are AddItemToMyContent; an empty listing
    // shows that none of them left a partial result.
    EXPECT_EQ(0, List("").length());
}

TEST_F(GalixContent, AnIdWinsOverAPathAndMustNameAnObjectOnThePage)
{
    // The path names a usable item file, so the request would succeed if the route fell back to
    // it. The error therefore proves that a given id is decisive even when it finds nothing.
    const std::string path = gallery.ItemFile("good.galleryitem");
    const std::pair<int, std::string> answer =
        Try("AddItemToMyContent", "{\"id\":\"annotation.nothing\",\"path\":\"" + path + "\"}");
    EXPECT_EQ(500, answer.first);
    EXPECT_EQ("Unable to find the annotation", answer.second);
    EXPECT_EQ(0, List("").length());
}

TEST_F(GalixContent, AnObjectOfTheCurrentPageBecomesAnItem)
{
    // Builds a real ellipse from XML text and puts it on the page, because the id passed to the
    // route must belong to an existing page object.
    CComPtr<IAnnotation4Base> ellipse;
    ASSERT_EQ(S_OK, CXMLAnnotationHelper::CreateAnnotationFromXMLText(
                        "<ellipse cx=\"50\" cy=\"40\" rx=\"30\" ry=\"20\" stroke=\"#000000\"/>", nullptr,
                        &ellipse, false));
    IFoliosetDocument* document = routes.app.document.get();
    // The page is taken from the document's UI state, so the ellipse lands on the page that is
    // current when the request is sent.
    const PAGE_ID page = document->GetDocUIState()->GetCurrentPage();
    ASSERT_TRUE(v1_0_0::Annotation::addToPage(document->GetPageListController()->GetPageController(page), ellipse,
                                              "host.test"));
    // The route finds the object by its GUID, so the test reads that property back from the
    // ellipse instead of assuming a value.
    CStringProp guid(PROPID_GUID);
    ellipse->GetProperty(&guid);
    const std::string folder = AddFolder("Shapes");
    const std::string item =
        Post("AddItemToMyContent", "{\"id\":\"" + json::jobject(guid.m_value).stringValue() + "\",\"parent\":\"" +
                                       folder + "\"}")["URI"]
            .stringValue();
    ASSERT_FALSE(item.empty());
    const json::jobject listed = List(folder);
    ASSERT_EQ(1, listed.length());
    EXPECT_EQ(item, listed[0]["URI"].stringValue());
}

TEST_F(GalixContent, ItemsMoveBetweenFoldersOfMyContent)
{
    const std::string a = AddFolder("A");
    const std::string b = AddFolder("B");
    const std::string one = AddItem("one.galleryitem", a);
    const std::string two = AddItem("two.galleryitem", a);
    // The unknown URI stands between two good ones on purpose: it is skipped without failing the
    // request or stopping the item after it. A goes from two entries to none and B from none to
    // two.
    EXPECT_EQ(200, Try("MoveItems", "{\"items\":[\"" + one + "\",\"nothing\",\"" + two + "\"],\"destination\":\"" +
                                        b + "\"}")
                       .first);
    EXPECT_EQ(0, List(a).length());
    EXPECT_EQ(2, List(b).length());
    // An empty destination is My Content itself.
    EXPECT_EQ(200, Try("MoveFolder", "{\"URI\":\"" + b + "\",\"destination\":\"" + a + "\"}").first);
    // With B inside A only A is left at the top, so the count drops from 2 to 1; moving B to the
    // empty destination brings it back to 2.
    EXPECT_EQ(1, List("").length());
    EXPECT_EQ(200, Try("MoveFolder", "{\"URI\":\"" + b + "\",\"destination\":\"\"}").first);
    EXPECT_EQ(2, List("").length());
    // From another collection into My Content is a copy.
    EXPECT_EQ(200, Try("MoveItems", "{\"items\":[\"file-stock-volcano\"],\"destination\":\"" + a + "\"}").first);
    EXPECT_EQ((std::vector<std::string>{"Volcano"}), Titles(List(a)));
    CGalleryActivity* rocks = static_cast<CGalleryActivity*>(CGallery::GetExistingObject(L"folder-stock-sub", GOT_Activity));
    ASSERT_NE(nullptr, rocks);
    // The stock folder still holds its one file, which is what makes the request a copy. Compare
    // the moves inside My Content above, where the source folder ended up empty.
    EXPECT_EQ(1u, rocks->GetFiles()->GetCount());
}

// An object that lies in the destination already stays there and does not
// keep the others of the request from going; a request with nothing to move
// (all of it there already, a folder into its own parent) succeeds and
// changes nothing. Only a folder into itself or below itself is refused,
// alone or beside what lies there already.
TEST_F(GalixContent, WhatLiesThereStaysAndOnlyAFolderIntoItselfIsRefused)
{
    const std::string x = AddFolder("X");
    const std::string y = AddFolder("Y");
    const std::string inner = AddFolder("Inner", y);
    const std::string a = AddItem("a.galleryitem", x);
    const std::string b = AddItem("b.galleryitem", y);
    ASSERT_FALSE(a.empty() || b.empty() || inner.empty());
    // Compares by URI and in listing order, so the checks below show which objects lie in a folder
    // and not just how many.
    auto in = [this](const std::string& folder) { return Values(List(folder), "URI"); };
    // Here a is already in X and b is in Y. The request succeeds, a keeps its place and b is
    // listed after it, leaving only Inner in Y.
    const std::pair<int, std::string> both =
        Try("MoveItems", "{\"items\":[\"" + a + "\",\"" + b + "\"],\"destination\":\"" + x + "\"}");
    EXPECT_EQ(200, both.first) << both.second;
    EXPECT_EQ((std::vector<std::string>{a, b}), in(x));
    EXPECT_EQ((std::vector<std::string>{inner}), in(y));

    // A successful move has no result to report, so its body is the JSON text null. The refused
    // cases answer with a plain message.
    struct Case {
        const char* route;
        std::string body;
        int status;
        const char* text;
    } cases[] = {
        {"MoveItems", "{\"items\":[\"" + a + "\",\"" + b + "\"],\"destination\":\"" + x + "\"}", 200, "null"},
        {"MoveItems", "{\"items\":[\"" + a + "\",\"nothing\"],\"destination\":\"" + x + "\"}", 200, "null"},
        {"MoveFolder", "{\"URI\":\"" + y + "\",\"destination\":\"\"}", 200, "null"},
        {"MoveFolder", "{\"URI\":\"" + inner + "\",\"destination\":\"" + y + "\"}", 200, "null"},
        {"MoveFolder", "{\"URI\":\"" + y + "\",\"destination\":\"" + inner + "\"}", 500, "Couldn't move folder"},
        {"MoveFolder", "{\"URI\":\"" + y + "\",\"destination\":\"" + y + "\"}", 500, "Couldn't move folder"},
        {"MoveItems", "{\"items\":[\"" + y + "\",\"nothing\"],\"destination\":\"" + inner + "\"}", 500,
         "Couldn't move items"},
        {"MoveItems", "{\"items\":[\"" + a + "\",\"" + x + "\"],\"destination\":\"" + x + "\"}", 500,
         "Couldn't move items"},
    };
    // The cases run one after another on the same gallery and none may change it, so the order in
    // the table does not matter as long as that holds. An unknown URI or an item already in place
    // does not turn a refusal into success: [Y, nothing] into Inner and [a, X] into X both fail,
    // because the folder is the only candidate left.
    for (const Case& c : cases) {
        const std::pair<int, std::string> answer = Try(c.route, c.body);
        EXPECT_EQ(c.status, answer.first) << c.route << " " << c.body;
        EXPECT_EQ(c.text, answer.second) << c.route << " " << c.body;
    }
    // The state is the same as before the table ran: X and Y at the top, a and b in X, Inner in Y
    // and nothing in Inner.
    EXPECT_EQ((std::vector<std::string>{x, y}), in(""));
    EXPECT_EQ((std::vector<std::string>{a, b}), in(x));
    EXPECT_EQ((std::vector<std::string>{inner}), in(y));
    EXPECT_EQ(0, List(inner).length());

    // Beside one that may go, the folder that may not stays where it is.
    const std::pair<int, std::string> mixed =
        Try("MoveItems", "{\"items\":[\"" + y + "\",\"" + a + "\"],\"destination\":\"" + inner + "\"}");
    EXPECT_EQ(200, mixed.first) << mixed.second;
    EXPECT_EQ((std::vector<std::string>{a}), in(inner));
    EXPECT_EQ((std::vector<std::string>{b}), in(x));
    EXPECT_EQ((std::vector<std::string>{x, y}), in(""));
}

TEST_F(GalixContent, AContentTypeListingCollectsOneLinePerFileAndFolderBelow)
{
    const std::string folder = AddFolder("Kinds");
    AddItem("a.galleryitem", folder);
    AddItem("b.galleryitem", folder);
    AddFolder("Empty", folder);
    const json::jobject items = List(folder, true);
    ASSERT_EQ(1, items.length());
    CGalleryActivity* listed = static_cast<CGalleryActivity*>(
        CGallery::GetExistingObject(QString::fromStdString(folder).toStdWString().c_str(), GOT_Activity));
    ASSERT_NE(nullptr, listed);
    // The expected type is read from the first item's own metadata, so the test does not depend on
    // a fixed format name. Both items must share that format for the comparison below to hold.
    const std::string format = Str(listed->GetFiles()->GetAt(0)->GetMetadata()->GetFormat());
    // Two files and one subfolder give three lines, each ended by a newline, the last one
    // included. Repeated types are not merged, and the listed folder "Kinds" gets no line of its
    // own.
    EXPECT_EQ(format + "\n" + format + "\nx-mimetype-galix-folder\n", items[0]["ContentTypes"].stringValue());
}

TEST_F(GalixContent, PathsAndInformationOfFilesFoldersAndNothing)
{
    const std::string folder = AddFolder("Docs");
    const std::string item = AddItem("doc.galleryitem", folder);
    // The raw reply is needed here: for a folder the body is an empty JSON string, not an object
    // with a path member as it is for a file.
    boost::shared_ptr<Tallix::Message> reply = routes.Send(*handler, Tallix::Methods::POST,
                                                           "/1.0.0/MyContent/GetOfflineContentPath",
                                                           "{\"URI\":\"" + folder + "\"}");
    EXPECT_EQ(200, reply->StatusCode);
    EXPECT_EQ("\"\"", ReplyBody(reply));
    const std::string path = Post("GetOfflineContentPath", "{\"URI\":\"" + item + "\"}")["path"].stringValue();
    ASSERT_EQ(0u, path.rfind("file:////", 0)) << path;
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(path.substr(7))));

    // An unknown URI is not an error for this route. The reply has the usual members with empty or
    // zero values, and Content and Thumbnail shrink to their bare prefixes because there is
    // nothing to encode.
    const json::jobject none = Post("GetContentItemInfo", "{\"URI\":\"nothing\"}")["info"];
    EXPECT_EQ("", none["URI"].stringValue());
    EXPECT_FALSE(none["IsFolder"].boolValue());
    EXPECT_EQ(0, none["TotalItemsCount"].intValue());
    EXPECT_EQ("file:///", none["Content"].stringValue());
    EXPECT_EQ("MyContent/Thumbnail/", none["Thumbnail"].stringValue());

    const json::jobject fileInfo = Post("GetOfflineInfo", "{\"URI\":\"" + item + "\"}");
    EXPECT_NE(std::string::npos, fileInfo["xml"].stringValue().find("<lom:lom"));
    // The time itself varies from run to run, so only the length of the text is checked. A folder,
    // below, has metadata XML but an empty mtime.
    EXPECT_EQ(25u, fileInfo["mtime"].stringValue().size());
    const json::jobject folderInfo = Post("GetOfflineInfo", "{\"URI\":\"" + folder + "\"}");
    EXPECT_NE(std::string::npos, folderInfo["xml"].stringValue().find("<lom:lom"));
    EXPECT_EQ("", folderInfo["mtime"].stringValue());
    const json::jobject nothing = Post("GetOfflineInfo", "{\"URI\":\"nothing\"}");
    EXPECT_EQ("", nothing["xml"].stringValue());

    // A thumbnail is asked for by the URI's Base64 text.
    const std::string thumbnail = "/1.0.0/MyContent/Thumbnail/" +
                                  QByteArray::fromStdString(item).toBase64(QByteArray::Base64UrlEncoding).toStdString();
    EXPECT_EQ(200, routes.Send(*handler, Tallix::Methods::GET, thumbnail)->StatusCode);
    const std::string ofFolder = "/1.0.0/MyContent/Thumbnail/" + QByteArray::fromStdString(folder).toBase64().toStdString();
    boost::shared_ptr<Tallix::Message> refused = routes.Send(*handler, Tallix::Methods::GET, ofFolder);
    EXPECT_EQ(500, refused->StatusCode);
    EXPECT_EQ("Invalid URI", ReplyBody(refused));
}

TEST_F(GalixContent, TitlesAndKeywordsAreReplacedPerLocale)
{
    const std::string item = AddItem("words.galleryitem");
    // Gives the "en" title a known value first, so that the blank title sent next can be seen to
    // leave it alone.
    EXPECT_EQ(200, Try("RenameItem", "{\"URI\":\"" + item + "\",\"name\":\"Before\"}").first);
    // Two rules in one request: the "en" text is only spaces and is ignored, while the "fr" text
    // is stored without its surrounding spaces, " Avant " becoming "Avant".
    EXPECT_EQ(200, Try("SetOfflineItemTitles", "{\"URI\":\"" + item +
                                                   "\",\"titles\":[{\"locale\":\"en\",\"text\":\"  \"},"
                                                   "{\"locale\":\"fr\",\"text\":\" Avant \"}]}")
                       .first);
    // Blank keywords follow another rule than blank titles. For "en" the blank entry is dropped
    // and "a" remains; for "de", where the only entry is blank, one empty string is stored.
    EXPECT_EQ(200, Try("SetOfflineItemKeywords", "{\"URI\":\"" + item +
                                                     "\",\"keywords\":[{\"locale\":\"en\",\"text\":\"a\"},"
                                                     "{\"locale\":\"en\",\"text\":\" \"},"
                                                     "{\"locale\":\"de\",\"text\":\"\"}]}")
                       .first);
    CGalleryObject* object =
        CGallery::GetExistingObject(QString::fromStdString(item).toStdWString().c_str(), GOT_File);
    ASSERT_NE(nullptr, object);
    CGalleryMetadata* metadata = object->GetMetadata();
    // A blank title leaves its locale's title as it was.
    EXPECT_EQ("Before", Str(metadata->GetTitle()->GetString(L"en")));
    EXPECT_EQ("Avant", Str(metadata->GetTitle()->GetString(L"fr")));
    for (const auto& expected : {std::make_pair(L"en", "a"), std::make_pair(L"de", "")}) {
        // Declared inside the loop so that each language starts with an empty array and the count
        // of 1 belongs to that language alone.
        CAtlArray<CAtlString> texts;
        metadata->GetKeywords()->GetAllStringsForLanguage(expected.first, texts);
        ASSERT_EQ(1u, texts.GetCount()) << Str(expected.first);
        EXPECT_EQ(expected.second, Str(texts[0].GetString()));
    }
}

// A collection file gives several gallery objects: all go in, and the add
// answers with the first, the folder that holds the rest, not a failure.
TEST_F(GalixContent, ACollectionFileAddsEveryItemAndAnswersWithItsFolder)
{
    // Builds a package with two items in its own directory and then saves it as a single
    // collection file, which is what the route is given.
    SavedPackage pack(gallery.root.path() + "/pack", L"Pack");
    pack.AddItem(pack.top, L"file-rose", L"Rose", L"rose.galleryitem");
    pack.AddItem(pack.top, L"file-tulip", L"Tulip", L"tulip.galleryitem");
    pack.Save();
    const QString file = gallery.root.path() + "/pack.gallery";
    ASSERT_EQ(S_OK, pack.manifest()->SaveAs(file.toStdWString().c_str(), false));

    const std::pair<int, std::string> answer =
        Try("AddItemToMyContent", "{\"path\":\"" + Utf8Of(file) + "\"}");
    ASSERT_EQ(200, answer.first) << answer.second;
    const json::jobject top = List("");
    // The two items do not appear at the top level. The single entry there is the folder "Pack",
    // which counts both of them.
    ASSERT_EQ(1, top.length());
    EXPECT_EQ("Pack", top[0]["Title"].stringValue());
    EXPECT_EQ(2, top[0]["ItemsCount"].intValue());
    // The reply has room for one URI, and it must be the folder's, so that a caller can reach
    // everything that was added from it.
    EXPECT_EQ(top[0]["URI"].stringValue(), json::parse(answer.second)["URI"].stringValue());
}

TEST_F(GalixContent, OnlyRestrictedHostsReachTheRoutes)
{
    // Tries a request with no host and one from an ordinary host. The other tests leave the
    // argument out and are served, so the harness's default host is one that is let in.
    for (const char* host : {"", "com.example.plain"}) {
        boost::shared_ptr<Tallix::Message> reply =
            routes.Send(*handler, Tallix::Methods::POST, "/1.0.0/MyContent/AddFolder", "{\"name\":\"x\"}", host);
        EXPECT_EQ(500, reply->StatusCode) << host;
        EXPECT_EQ("Cannot access API", ReplyBody(reply));
    }
    // The request was valid apart from its host, so an empty listing shows that it was turned away
    // before the folder was added.
    EXPECT_EQ(0, List("").length());
}

TEST_F(GalixContent, AGalleryItemGoesOntoTheCurrentPage)
{
    const std::string path = gallery.ItemFile("page.galleryitem");
    // Fetches the current page's model anew on each call, so the counts before and after the
    // request both reflect the page as it then is.
    const auto count = [] {
        CAtlArray<CComPtr<IAnnotation4Base>> objects;
        FOMInterface::getCurrentPageModelPtr()->GetAllAnnotations(objects);
        return objects.GetCount();
    };
    const size_t before = count();
    const std::pair<int, std::string> answer =
        Try("SetGalleryItemAsPageBackground", "{\"path\":\"" + path + "\"}");
    EXPECT_EQ(200, answer.first) << answer.second;
    // Asks only for more objects than before, since one gallery item may put several on the page.
    EXPECT_GT(count(), before);
    // The path is valid here, so the scope is the sole reason for the refusal; 7 lies outside the
    // accepted 1 to 3.
    EXPECT_EQ((std::pair<int, std::string>{500, "Must pass 'scope' 1, 2 or 3"}),
              Try("SetGalleryItemAsPageTheme", "{\"path\":\"" + path + "\",\"scope\":7}"));
}

// Uses the cache by itself, without the gallery fixture. The second argument is what gets stored
// under a URI that is not held yet; passing null stores nothing, so such a call reveals whether
// the key is present.
TEST(GalixCache, TheLeastRecentlyUsedGoesFirstAndMissesAreNotKept)
{
    CGalleryObject* object = nullptr;
    ASSERT_EQ(S_OK, CGalleryObject::CreateInstance(&object));
    libGalix::URIToObjectCache cache;
    // Fills the cache to its limit with keys "0" to "999". The same object serves for all of them,
    // because only the keys and their order of use matter.
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(object, cache.GetExistingObject(CAtlString(std::to_wstring(i).c_str()), object));
    // A hit makes "0" the most recent, so "1" is the one to go.
    EXPECT_EQ(object, cache.GetExistingObject(CAtlString(L"0"), nullptr));
    cache.GetExistingObject(CAtlString(L"new"), object);
    // Adding "new" would make 1001 entries, so one had to go and the count stays at 1000. The next
    // lines show that it was "1" and not "0", and that looking for absent keys leaves the count
    // unchanged.
    EXPECT_EQ(1000u, cache.GetCount());
    EXPECT_EQ(object, cache.GetExistingObject(CAtlString(L"0"), nullptr));
    EXPECT_EQ(nullptr, cache.GetExistingObject(CAtlString(L"1"), nullptr));
    EXPECT_EQ(nullptr, cache.GetExistingObject(CAtlString(L"never"), nullptr));
    EXPECT_EQ(1000u, cache.GetCount());
    // Emptied before the object is deleted, so that no entry is left pointing at freed memory.
    cache.Empty();
    EXPECT_EQ(0u, cache.GetCount());
    CGalleryObject::DeleteInstance(&object);
}

TEST_F(GalixContent, AnObjectMadeAfterAMissIsFoundAndChangesEmptyTheCache)
{
    // The handler's own service, so folders added through the routes and lookups made here work on
    // the same cache.
    libGalix::LibGalleryWrapper& service = handler->GetWrapper();
    libGalix::ContentItem item;
    // Asked for before it exists: the next folder made gets this kind of URI.
    const std::string folder = AddFolder("Later");
    EXPECT_TRUE(service.GetContentItemInfo(folder, item));
    // The lookup above left an entry. Adding "Another" then clears the whole cache, so a change to
    // the gallery cannot leave stale objects behind.
    EXPECT_GT(service.GetCachedCount(), 0u);
    AddFolder("Another");
    EXPECT_EQ(0u, service.GetCachedCount());
    EXPECT_FALSE(service.GetContentItemInfo("not-yet", item));
    // A failed lookup adds nothing. If it were remembered, an object created later under that URI
    // would go on being reported as absent.
    EXPECT_EQ(0u, service.GetCachedCount());
}

TEST_F(GalixContent, TheGalleryStartingInTheBackgroundAnswersNotReady)
{
    // A second handler of a process whose gallery has not finished loading
    // within the wait (cut short here).
    while (g_iInitCount > 0)
        CGallery::Uninitialize();
    // Created after the count of initializations has dropped to zero, so its first request has to
    // start the gallery again.
    v1_0_0::Galix::OfflineContent fresh(routes.server);
    // The number of tries is static and shared by every handler in the process. It is put back
    // before the first ASSERT, which would leave the test early and pass the short wait on to
    // later tests.
    const int tries = libGalix::LibGalleryWrapper::s_startWaitTries;
    libGalix::LibGalleryWrapper::s_startWaitTries = 3;
    {
        // The loading worker holds the gallery lock for its whole run.
        CGalleryLockHold hold;
        boost::shared_ptr<Tallix::Message> reply =
            routes.Send(fresh, Tallix::Methods::GET, "/1.0.0/MyContent/ListContentAreas");
        EXPECT_EQ(500, reply->StatusCode);
        EXPECT_EQ("The gallery is not ready yet", ReplyBody(reply));
    }
    libGalix::LibGalleryWrapper::s_startWaitTries = tries;
    ASSERT_NE(nullptr, CGallery::InitializeThread);
    CGallery::InitializeThread->Join();
    // The same handler that answered "not ready" now lists both areas, so an early failure is not
    // remembered against it.
    EXPECT_EQ(2, routes.Json(fresh, "/1.0.0/MyContent/ListContentAreas", "", Tallix::Methods::GET).length());
}

// Each look at a gallery still loading is told on standard output, counted
// from nought.
TEST_F(GalixContent, TheStartUpWaitCountsItsLooksFromNought)
{
    while (g_iInitCount > 0)
        CGallery::Uninitialize();
    v1_0_0::Galix::OfflineContent fresh(routes.server);
    const int tries = libGalix::LibGalleryWrapper::s_startWaitTries;
    libGalix::LibGalleryWrapper::s_startWaitTries = 3;
    std::string told;
    {
        CGalleryLockHold hold;
        // Captures just the output of this one request. The capture has to be ended before another
        // can begin, so the two calls stay paired around Send.
        testing::internal::CaptureStdout();
        routes.Send(fresh, Tallix::Methods::GET, "/1.0.0/MyContent/ListContentAreas");
        told = testing::internal::GetCapturedStdout();
    }
    libGalix::LibGalleryWrapper::s_startWaitTries = tries;
    ASSERT_NE(nullptr, CGallery::InitializeThread);
    CGallery::InitializeThread->Join();
    // Three tries give three lines numbered 0 to 2. The text is compared as a whole, so any other
    // output during the request would fail the test too.
    EXPECT_EQ("Waiting for libGallery to initialize.. 0\n"
              "Waiting for libGallery to initialize.. 1\n"
              "Waiting for libGallery to initialize.. 2\n",
              told);
}

// A gallery that finished loading before a handler's first request is
// asked for at once: one look is enough, however few the tries.
TEST_F(GalixContent, AGalleryLoadedBeforeTheFirstRequestAnswersItOnTheFirstLook)
{
    // States the precondition: SetUp's start has run to its end. Without it a single try could
    // fail simply because loading was still going on.
    ASSERT_TRUE(CGallery::InitializeThread && CGallery::InitializeThread->IsFinished());
    v1_0_0::Galix::OfflineContent fresh(routes.server);
    const int tries = libGalix::LibGalleryWrapper::s_startWaitTries;
    // With one try there is no second look to fall back on, so a handler that did not notice the
    // finished loading at once would answer with an error.
    libGalix::LibGalleryWrapper::s_startWaitTries = 1;
    boost::shared_ptr<Tallix::Message> reply =
        routes.Send(fresh, Tallix::Methods::GET, "/1.0.0/MyContent/ListContentAreas");
    libGalix::LibGalleryWrapper::s_startWaitTries = tries;
    EXPECT_EQ(200, reply->StatusCode) << ReplyBody(reply);
}

// A request that comes while the gallery is still loading waits for it and
// is answered.
TEST_F(GalixContent, ARequestWhileTheGalleryLoadsWaitsForItAndIsAnswered)
{
    while (g_iInitCount > 0)
        CGallery::Uninitialize();
    v1_0_0::Galix::OfflineContent fresh(routes.server);
    // Signals that the other thread really holds the gallery lock. Without it the request could
    // get in first, the gallery would load unhindered and the waiting would not be tested.
    std::promise<void> held;
    std::thread holder([&] {
        CGalleryLockHold hold;
        held.set_value();
        // The number of tries is left at its normal value here, so this delay must stay shorter
        // than the full wait or the request would be answered as not ready.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    });
    held.get_future().wait();
    boost::shared_ptr<Tallix::Message> reply =
        routes.Send(fresh, Tallix::Methods::GET, "/1.0.0/MyContent/ListContentAreas");
    // The thread must be joined before it goes out of scope, because destroying a joinable
    // std::thread ends the program.
    holder.join();
    EXPECT_EQ(200, reply->StatusCode) << ReplyBody(reply);
}

} // namespace
