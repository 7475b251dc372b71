// The My Content search routes over a real gallery: how terms are split and
// joined, the clean-up of synchronous results, and the chain of background
// searches that ends in one completion event.
#include "GalixTestSupport.h"

#include "OfflineContent.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

// Each test gets a gallery with both apples inside the folder "Fruit basket" and "Red car" at the
// top level, so a result shows where a search has looked. The handler and routes are destroyed
// before the gallery they work on, because the gallery is declared first.
class GalixSearch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Start returns only after the gallery's loading thread has ended, so the items added
        // below go into a loaded gallery.
        gallery.Start();
        handler.reset(new v1_0_0::Galix::OfflineContent(routes.server));
        folder = Post("AddFolder", "{\"name\":\"Fruit basket\"}")["URI"].stringValue();
        // An empty parent puts the item at the top level of My Content.
        for (const char* title : {"Red apple", "Green apple", "Red car"})
            Add(title, std::string(title) == "Red car" ? "" : folder);
        // Throws away whatever events the set-up caused, since Completed expects to find exactly
        // one.
        routes.TakeEvents();
    }

    // Expects status 200 and a JSON reply. Tests of refused requests use routes.Send instead, as
    // those replies are plain text.
    json::jobject Post(const std::string& route, const std::string& body)
    {
        return routes.Json(*handler, "/1.0.0/MyContent/" + route, body);
    }
    // Adds the item first and then renames it, so its title is exactly the one the searches look
    // for. Title, path and parent are pasted into the JSON unescaped and must hold no quotes or
    // backslashes. The URI is kept under the title, so a second item of the same title would
    // replace the first in uris.
    std::string Add(const std::string& title, const std::string& parent)
    {
        const std::string path = gallery.ItemFile(QString::fromStdString(title).replace(' ', '_') + ".galleryitem");
        const std::string uri =
            Post("AddItemToMyContent", "{\"path\":\"" + path + "\",\"parent\":\"" + parent + "\"}")["URI"]
                .stringValue();
        EXPECT_FALSE(uri.empty()) << title;
        Post("RenameItem", "{\"URI\":\"" + uri + "\",\"name\":\"" + title + "\"}");
        uris[title] = uri;
        return uri;
    }
    static std::vector<std::string> Titles(const json::jobject& results)
    {
        std::vector<std::string> titles;
        for (int i = 0; i < results.length(); ++i)
            titles.push_back(results[i]["Title"].stringValue());
        return titles;
    }
    std::vector<std::string> Search(const std::string& body)
    {
        return Titles(Post("Search", body)["results"]);
    }
    // The one completion event of a background search.
    json::jobject Completed()
    {
        // Stops at the first batch that is not empty and then insists on one event in it. Taking
        // the events empties the buffer, so a later call sees only what came afterwards.
        json::jobject events;
        EXPECT_TRUE(GalixRoutes::WaitFor([&] {
            events = routes.TakeEvents();
            return events.length() > 0;
        }));
        EXPECT_EQ(1, events.length());
        EXPECT_EQ("Galix.MyContent.SearchCompleted", events[0]["eventName"].stringValue());
        return events[0];
    }

    GalixGallery gallery;
    GalixRoutes routes;
    std::unique_ptr<v1_0_0::Galix::OfflineContent> handler;
    std::string folder;
    std::map<std::string, std::string> uris;
};

TEST_F(GalixSearch, TermsAreJoinedOrMatchedTogether)
{
    // In the first case "red" finds Red apple and Red car, and "apple" finds Green apple and Red
    // apple: four hits, three after the repeat is dropped. The extra blanks of the second case
    // change nothing.
    struct Case {
        const char* body;
        std::vector<std::string> titles;
    } cases[] = {
        // Every term alone, the union sorted by title with duplicates gone.
        {"{\"searchTerms\":\"red apple\",\"parentURI\":\"\",\"mustMatchAllSearchTerms\":false}",
         {"Green apple", "Red apple", "Red car"}},
        {"{\"searchTerms\":\" red  apple \",\"parentURI\":\"\",\"mustMatchAllSearchTerms\":false}",
         {"Green apple", "Red apple", "Red car"}},
        // One search with the whole text by default.
        {"{\"searchTerms\":\"red apple\",\"parentURI\":\"\"}", {"Red apple"}},
        {"{\"searchTerms\":\"   \",\"parentURI\":\"\",\"mustMatchAllSearchTerms\":false}", {}},
        {"{\"searchTerms\":\"\",\"parentURI\":\"\"}", {}},
        // Areas that match nothing: every top-level folder is searched.
        {"{\"searchTerms\":\"car\",\"parentURI\":\"\",\"contentAreas\":[{\"xmlPath\":\"/nowhere\"}]}", {"Red car"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.titles, Search(c.body)) << c.body;
    // Red car matches too but lies outside the folder, so a given parent limits the search to what
    // is inside it.
    EXPECT_EQ((std::vector<std::string>{"Red apple"}),
              Search("{\"searchTerms\":\"red\",\"parentURI\":\"" + folder + "\"}"));
    // An item's URI as the parent gives an empty result here, not an error; SearchAsync refuses
    // the same request.
    EXPECT_EQ(std::vector<std::string>(),
              Search("{\"searchTerms\":\"red\",\"parentURI\":\"" + uris["Red car"] + "\"}"));
}

// A key with the value null counts as missing, and searchTerms is checked before parentURI: with
// both null only the first is named.
TEST_F(GalixSearch, MissingKeysAreNamedInOrder)
{
    struct Case {
        const char* route;
        const char* body;
        const char* text;
    } cases[] = {
        {"Search", "{\"parentURI\":\"\"}", "\"searchTerms\" not found"},
        {"Search", "{\"searchTerms\":null,\"parentURI\":null}", "\"searchTerms\" not found"},
        {"Search", "{\"searchTerms\":\"a\"}", "\"parentURI\" not found"},
        {"SearchAsync", "{\"searchTerms\":\"a\",\"parentURI\":null}", "\"parentURI\" not found"},
    };
    for (const Case& c : cases) {
        boost::shared_ptr<Tallix::Message> reply =
            routes.Send(*handler, Tallix::Methods::POST, std::string("/1.0.0/MyContent/") + c.route, c.body);
        EXPECT_EQ(500, reply->StatusCode) << c.body;
        EXPECT_EQ(c.text, ReplyBody(reply)) << c.body;
    }
}

TEST_F(GalixSearch, ABackgroundChainSendsOneEventWithEveryTermsResultsInOrder)
{
    boost::shared_ptr<Tallix::Message> reply =
        routes.Send(*handler, Tallix::Methods::POST, "/1.0.0/MyContent/SearchAsync",
                    "{\"searchTerms\":\" car  apple \",\"parentURI\":\"\",\"mustMatchAllSearchTerms\":false}");
    EXPECT_EQ(200, reply->StatusCode);
    // The reply comes with no results in it, just "null"; they follow in the completion event.
    EXPECT_EQ("null", ReplyBody(reply));
    const json::jobject event = Completed();
    std::vector<std::string> titles = Titles(event["results"]);
    ASSERT_EQ(3u, titles.size());
    EXPECT_EQ("Red car", titles[0]);
    // Only the order of the terms is promised: the single hit for "car" comes first. The two hits
    // for "apple" may come either way round, so just that part is sorted before comparing.
    std::sort(titles.begin() + 1, titles.end());
    EXPECT_EQ((std::vector<std::string>{"Red car", "Green apple", "Red apple"}), titles);
    // Results at the top level, then the name.
    std::vector<std::pair<std::string, int>> names;
    event.enumerate(names);
    ASSERT_EQ(2u, names.size());
    EXPECT_EQ("results", names[0].first);
    EXPECT_EQ("eventName", names[1].first);

    // Duplicates of several terms stay.
    Post("SearchAsync", "{\"searchTerms\":\"red apple\",\"parentURI\":\"\",\"mustMatchAllSearchTerms\":false}");
    // "red" and "apple" find two items each and Red apple is in both, which makes 4. The
    // synchronous search with the same terms gives 3, because only that one cleans up its results.
    EXPECT_EQ(4, Completed()["results"].length());
}

TEST_F(GalixSearch, TheFirstTermIsSearchedInTheParentAndTheRestInTheAreas)
{
    // No contentAreas are given, so the terms after the first are searched in every top-level
    // folder. Red car lies outside the basket, and finding it shows that the parent no longer
    // applies to "red".
    Post("SearchAsync",
         "{\"searchTerms\":\"car red\",\"parentURI\":\"" + folder + "\",\"mustMatchAllSearchTerms\":false}");
    std::vector<std::string> titles = Titles(Completed()["results"]);
    std::sort(titles.begin(), titles.end());
    // "car" finds nothing in the basket; "red" then finds both red items.
    EXPECT_EQ((std::vector<std::string>{"Red apple", "Red car"}), titles);
}

TEST_F(GalixSearch, ASearchThatCannotStartSaysSoAndSendsNothing)
{
    // Two ways to have nothing to start: blanks split into terms leave no term, and the parent is
    // an item instead of a folder. The first text is made a std::string so that both list elements
    // have one type, which the loop needs to deduce the list.
    for (const std::string& body :
         {std::string("{\"searchTerms\":\"  \",\"parentURI\":\"\",\"mustMatchAllSearchTerms\":false}"),
          "{\"searchTerms\":\"red\",\"parentURI\":\"" + uris["Red car"] + "\"}"}) {
        boost::shared_ptr<Tallix::Message> reply =
            routes.Send(*handler, Tallix::Methods::POST, "/1.0.0/MyContent/SearchAsync", body);
        EXPECT_EQ(500, reply->StatusCode) << body;
        EXPECT_EQ("Search not started", ReplyBody(reply));
    }
    // Blanks searched as one text are searched and find nothing.
    Post("SearchAsync", "{\"searchTerms\":\"  \",\"parentURI\":\"\"}");
    // Without mustMatchAllSearchTerms set to false the two blanks are not split but searched as
    // they are, so a search does start and reports an empty result.
    EXPECT_EQ(0, Completed()["results"].length());
    // The condition never holds, so this simply runs the event loop for 200 milliseconds and gives
    // a stray event time to arrive.
    GalixRoutes::WaitFor([] { return false; }, 200);
    EXPECT_EQ(0, routes.TakeEvents().length());
}

TEST_F(GalixSearch, ACancelWithNothingRunningChangesNothingAndACancelledChainIsSilent)
{
    boost::shared_ptr<Tallix::Message> reply =
        routes.Send(*handler, Tallix::Methods::POST, "/1.0.0/MyContent/CancelSearch", "{}");
    EXPECT_EQ(200, reply->StatusCode);
    // The cancel must not linger: a search made after it still finds its item.
    EXPECT_EQ((std::vector<std::string>{"Red car"}), Search("{\"searchTerms\":\"car\",\"parentURI\":\"\"}"));

    // The gallery lock keeps the search waiting until it is cancelled.
    {
        // Taken before the search is posted, so the search can't finish ahead of the cancel. The
        // lock is released at the end of this block, with the cancel already made.
        CGalleryLockHold hold;
        Post("SearchAsync", "{\"searchTerms\":\"red apple\",\"parentURI\":\"\",\"mustMatchAllSearchTerms\":false}");
        Post("CancelSearch", "{}");
    }
    // Half a second for the released background search to run out; an event sent in spite of the
    // cancel would turn up in this time.
    GalixRoutes::WaitFor([] { return false; }, 500);
    EXPECT_EQ(0, routes.TakeEvents().length());
}

TEST_F(GalixSearch, TheServiceNeverWaitsForTheGalleryLockWhileHoldingItsOwn)
{
    libGalix::LibGalleryWrapper& service = handler->GetWrapper();
    libGalix::ContentItem item;
    // Makes sure the item is known to the service, so the listing's own lookup of it is expected
    // to succeed.
    ASSERT_TRUE(service.GetContentItemInfo(uris["Red car"], item));
    // Set once the listing thread has the gallery lock. Waiting for it makes certain that the
    // second thread starts while the lock is held.
    std::promise<void> held;
    // A listing holds the gallery lock and then needs the service.
    std::future<bool> listing = std::async(std::launch::async, [&] {
        CGalleryLockHold hold;
        held.set_value();
        // Gives the other thread time to reach the gallery lock. If its lookup waited there while
        // keeping the service's lock, the listing's call below would wait for the service and
        // neither thread would ever go on.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        libGalix::ContentItem known;
        return service.GetContentItemInfo(uris["Red car"], known);
    });
    held.get_future().wait();
    // Meanwhile a lookup that misses the cache needs the gallery; a cancel
    // needs nothing of it.
    std::future<bool> lookup = std::async(std::launch::async, [&] {
        service.CancelMyContentSearch();
        libGalix::ContentItem unknown;
        return service.GetContentItemInfo("not-there", unknown);
    });
    for (std::future<bool>* f : {&listing, &lookup})
        if (f->wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "the service and the gallery wait for each other";
            // A future from std::async waits for its thread when destroyed, so leaving the test
            // normally would hang for good. Ending the process at once turns the deadlock into a
            // failed run.
            std::_Exit(1);
        }
    EXPECT_TRUE(listing.get());
    EXPECT_FALSE(lookup.get());
}

// The function returns the text before the first space and leaves the trimmed remainder in its
// argument. A leading space therefore gives an empty term: "  red   apple  " yields "" and leaves
// "red   apple". An empty term does not mean the end, so a caller has to skip it and go on until
// nothing is left. A tab is part of a term.
TEST(GalixSearchTerms, TermsSplitAtSpacesOnly)
{
    struct Case {
        const char* terms;
        const char* term;
        const char* rest;
    } cases[] = {
        {"red apple", "red", "apple"},
        {"  red   apple  ", "", "red   apple"},
        {"red\tapple", "red\tapple", ""},
        {"single", "single", ""},
        {"a b c", "a", "b c"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        // A copy, because the call changes its argument.
        std::string terms = c.terms;
        EXPECT_EQ(c.term, v1_0_0::Galix::OfflineContent::GetNextSearchTerm(terms)) << c.terms;
        EXPECT_EQ(c.rest, terms) << c.terms;
    }
}

TEST(GalixSearchTerms, CleanUpSortsByTitleBytesAndDropsNeighbouringRepeats)
{
    std::vector<libGalix::ContentItem> results(5);
    // Sorted by bytes the titles are a, a, ab, b and the two-byte character, whose first byte 0xC3
    // is above every ASCII letter. The two "a" items also share the uri "1"; sorting brings them
    // together and one is dropped, so five become four.
    const char* titles[] = {"b", "a", "ab", "a", "\xc3\xa9"};
    const char* ids[] = {"2", "1", "3", "1", "4"};
    for (size_t i = 0; i < results.size(); ++i) {
        results[i].title = titles[i];
        results[i].uri = ids[i];
    }
    v1_0_0::Galix::OfflineContent::CleanUpSearchResults(results);
    std::vector<std::string> order;
    for (const libGalix::ContentItem& item : results)
        order.push_back(item.title);
    EXPECT_EQ((std::vector<std::string>{"a", "ab", "b", "\xc3\xa9"}), order);
}

} // namespace
