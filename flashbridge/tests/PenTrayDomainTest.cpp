/*
 * Checks how tool changes on the pen tray reach Flash movies as XML. A movie registers as a
 * PenTrayListener, subscribes to a message name through an FSCommand, and then finds a copy in
 * movie.set when the host raises that tool for its player id. The tests fix the exact XML, how
 * names and objects are matched, how repeated registrations and subscriptions multiply messages,
 * and what a bridge restart leaves behind. Player ids differ from test to test.
 */
#include "BridgeTestSupport.h"
#include "FakeFlashContainer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

typedef std::vector<std::pair<std::string, std::string>> Sets;

// The arguments become id 6, pid 1, bid 2 and tid 1 in the XML below.
const CBoardIDData kEraserIds(6, 1, 2, 1);

const char* const kEraserXml = "<OnEraser><id>6</id><pid>1</pid><bid>2</bid><tid>1</tid></OnEraser>";

class PenTrayDomain : public RunningBridge {
protected:
    // The event name goes into the command unescaped, so it must not hold characters that are
    // special in XML.
    static void Subscribe(CFakeFlashContainer& movie, const std::string& name, const wchar_t* object = L"obj")
    {
        movie.FSCommand(object, "<OnSubscribe>" + name + "</OnSubscribe>");
    }
    static void Unsubscribe(CFakeFlashContainer& movie, const std::string& name, const wchar_t* object = L"obj")
    {
        movie.FSCommand(object, "<OnUnsubscribe>" + name + "</OnUnsubscribe>");
    }
};

} // namespace

TEST_F(PenTrayDomain, ASubscribedMovieHearsEachToolAsExactXml)
{
    CFakeFlashContainer movie(21);
    movie.Register("PenTrayListener", "tray", "events");
    // The object is "tray" because the movie registered under that name; the default "obj" would
    // not match.
    for (const char* name : {"OnPenSelect", "OnNoTool", "OnEraser"})
        Subscribe(movie, name, L"tray");

    // The arguments after the player are stroke colour, thickness, fill colour, opacity and ids.
    // Thickness 3 ends up in the stroke element and opacity 128 in the fill.
    PenTray()->OnPenSelect(21, CRGBColour(255, 0, 0), 3, CRGBColour(255, 0, 0), 128, CBoardIDData(4, 513, 1, 4));
    PenTray()->OnNoTool(21, CBoardIDData(5, 513, 1, 0));
    PenTray()->OnEraser(21, kEraserIds);

    // The order matters: messages are expected in the order in which the host raised the tools.
    const Sets expected = {
        {"tray:events", "<OnPenSelect><id>4</id><pid>513</pid><bid>1</bid><tid>4</tid>"
                        "<stroke><color><r>255</r><g>0</g><b>0</b></color><thickness>3</thickness></stroke>"
                        "<fill><color><r>255</r><g>0</g><b>0</b></color><opacity>128</opacity></fill>"
                        "</OnPenSelect>"},
        {"tray:events", "<OnNoTool><id>5</id><pid>513</pid><bid>1</bid><tid>0</tid></OnNoTool>"},
        {"tray:events", kEraserXml},
    };
    EXPECT_EQ(expected, movie.set);
}

TEST_F(PenTrayDomain, NothingIsSentBeforeASubscriptionOrAfterItsEnd)
{
    CFakeFlashContainer movie(22);
    movie.Register("PenTrayListener");
    PenTray()->OnEraser(22, kEraserIds);
    EXPECT_TRUE(movie.set.empty());

    // Ending the subscription right after making it shows that the silence comes from the
    // unsubscription and not from a missing registration.
    Subscribe(movie, "OnEraser");
    Unsubscribe(movie, "OnEraser");
    PenTray()->OnEraser(22, kEraserIds);
    EXPECT_TRUE(movie.set.empty());
}

TEST_F(PenTrayDomain, CommandsAndNamesMatchInAnyLetterCaseButNotWithWhiteSpace)
{
    // Object, root and event name match in any letter case, as with "OBJ". The name must be the
    // root's whole text, so line breaks around it prevent a match, and so does putting it in an
    // attribute.
    const struct {
        const char* name;
        const wchar_t* object;
        std::string command;
        bool subscribes;
    } cases[] = {
        {"plain", L"obj", "<OnSubscribe>OnEraser</OnSubscribe>", true},
        {"event name in lower case", L"obj", "<OnSubscribe>oneraser</OnSubscribe>", true},
        {"root in capitals", L"obj", "<ONSUBSCRIBE>OnEraser</ONSUBSCRIBE>", true},
        {"object in other case", L"OBJ", "<OnSubscribe>OnEraser</OnSubscribe>", true},
        {"another object", L"other", "<OnSubscribe>OnEraser</OnSubscribe>", false},
        {"line break around the name", L"obj", "<OnSubscribe>\nOnEraser\n</OnSubscribe>", false},
        {"no text", L"obj", "<OnSubscribe/>", false},
        {"name only as an attribute", L"obj", "<OnSubscribe name=\"OnEraser\"></OnSubscribe>", false},
        {"another root", L"obj", "<Subscribe>OnEraser</Subscribe>", false},
        {"another message", L"obj", "<OnSubscribe>OnPenDown</OnSubscribe>", false},
        {"not XML", L"obj", "OnSubscribe OnEraser", false},
        {"empty", L"obj", "", false},
    };
    for (const auto& c : cases) {
        // Every row reuses player 23, so the restart keeps a subscription made by one row from
        // answering for the next.
        EnhancedFlash::Shutdown();
        EnhancedFlash::Initialize();
        CFakeFlashContainer movie(23);
        movie.Register("PenTrayListener");
        movie.FSCommand(c.object, c.command);
        PenTray()->OnEraser(23, kEraserIds);
        EXPECT_EQ(c.subscribes ? 1u : 0u, movie.set.size()) << c.name;
    }
}

TEST_F(PenTrayDomain, AnUnsubscriptionRootInCapitalsEndsTheSubscription)
{
    CFakeFlashContainer movie(24);
    movie.Register("PenTrayListener");
    Subscribe(movie, "OnNoTool");
    // The root is in capitals and the name in lower case, so both comparisons have to ignore case
    // for the subscription to end.
    movie.FSCommand(L"obj", "<ONUNSUBSCRIBE>onnotool</ONUNSUBSCRIBE>");
    PenTray()->OnNoTool(24, CBoardIDData());
    EXPECT_TRUE(movie.set.empty());
}

TEST_F(PenTrayDomain, AResubscriptionDoublesTheMessageAndAnUnsubscriptionEndsOnlyTheNewer)
{
    CFakeFlashContainer movie(25);
    movie.Register("PenTrayListener");
    Subscribe(movie, "OnEraser");
    Subscribe(movie, "OnEraser");
    PenTray()->OnEraser(25, kEraserIds);
    // The second subscription does not replace the first; both listeners fire for one raised tool.
    EXPECT_EQ(2u, movie.set.size());

    movie.set.clear();
    Unsubscribe(movie, "OnEraser");
    PenTray()->OnEraser(25, kEraserIds);
    EXPECT_EQ(1u, movie.set.size());

    // The id was given up, so a second unsubscription leaves the older one.
    movie.set.clear();
    Unsubscribe(movie, "OnEraser");
    PenTray()->OnEraser(25, kEraserIds);
    EXPECT_EQ(1u, movie.set.size());
}

TEST_F(PenTrayDomain, UnsubscribingWhatWasNeverSubscribedChangesNothing)
{
    CFakeFlashContainer movie(26);
    movie.Register("PenTrayListener");
    // Both unsubscriptions come before any subscription, so they also must not disturb the one
    // that follows.
    Unsubscribe(movie, "OnPenSelect");
    Unsubscribe(movie, "OnEraser");
    Subscribe(movie, "OnPenSelect");
    // Removing the eraser's -99 must not touch the pen-select listener.
    Unsubscribe(movie, "OnEraser");
    // One message shows that the pen-select subscription survived the unsubscriptions around it.
    PenTray()->OnPenSelect(26, CRGBColour(), 1, CRGBColour(), 255, CBoardIDData(4, 1, 1, 2));
    EXPECT_EQ(1u, movie.set.size());
}

TEST_F(PenTrayDomain, OnlyTheMovieWhosePlayerRaisedTheToolHearsIt)
{
    CFakeFlashContainer first(27);
    CFakeFlashContainer second(28);
    first.Register("PenTrayListener", "a", "x");
    // The object name is the same in both movies and only the variable differs, so the "a:y" below
    // proves which movie was written to.
    second.Register("PenTrayListener", "a", "y");
    Subscribe(first, "OnEraser", L"a");
    Subscribe(second, "OnEraser", L"a");

    PenTray()->OnEraser(28, kEraserIds);
    EXPECT_TRUE(first.set.empty());
    EXPECT_EQ((Sets{{"a:y", kEraserXml}}), second.set);
}

TEST_F(PenTrayDomain, ASubscriptionFromOneMovieConnectsNoOtherMovie)
{
    CFakeFlashContainer first(29);
    CFakeFlashContainer second(30);
    first.Register("PenTrayListener");
    second.Register("PenTrayListener");
    Subscribe(first, "OnEraser");
    // The second movie is registered but has not subscribed, and player 30 is its own. A
    // registration alone is not enough to hear the tool.
    PenTray()->OnEraser(30, kEraserIds);
    EXPECT_TRUE(second.set.empty());
}

TEST_F(PenTrayDomain, TwoRegistrationsOfOneMovieBothActOnASubscriptionToEither)
{
    CFakeFlashContainer movie(31);
    movie.Register("PenTrayListener", "a", "x");
    movie.Register("PenTrayListener", "b", "y");
    // The command names only object "b", yet the registration for "a" receives the message too: a
    // subscription counts for the movie's player, not for one registration.
    Subscribe(movie, "OnEraser", L"b");
    PenTray()->OnEraser(31, kEraserIds);
    EXPECT_EQ((Sets{{"a:x", kEraserXml}, {"b:y", kEraserXml}}), movie.set);
}

TEST_F(PenTrayDomain, AMovieRegisteredTwiceAlikeHandlesAndHearsEverythingTwice)
{
    CFakeFlashContainer movie(32);
    movie.Register("PenTrayListener");
    movie.Register("PenTrayListener");
    // Both registrations answer to "obj", so this one command is handled twice, and each handling
    // connects both of them: 2 x 2 = 4 messages for one tool.
    Subscribe(movie, "OnEraser");
    PenTray()->OnEraser(32, kEraserIds);
    // Two events, each subscribed once for each of the two commands it saw.
    EXPECT_EQ(4u, movie.set.size());
    for (const auto& sent : movie.set)
        EXPECT_EQ("obj:var", sent.first);
}

TEST_F(PenTrayDomain, AMovieThatNeverRegisteredGetsNothing)
{
    CFakeFlashContainer movie(33);
    // Without a registration no listener takes this command, so it subscribes nothing.
    Subscribe(movie, "OnEraser");
    PenTray()->OnEraser(33, kEraserIds);
    EXPECT_TRUE(movie.set.empty());
}

TEST_F(PenTrayDomain, NoMessageReachesAMovieOnceTheBridgeIsGone)
{
    CFakeFlashContainer movie(34);
    movie.Register("PenTrayListener");
    Subscribe(movie, "OnEraser");
    EnhancedFlash::Shutdown();
    // The component is gone after Shutdown and the lookup gives null, so the bridge has to be
    // initialized again before PenTray() can be called through.
    EXPECT_EQ(nullptr, PenTray());
    EnhancedFlash::Initialize();
    // The new bridge knows neither the registration nor the subscription made before the restart.
    PenTray()->OnEraser(34, kEraserIds);
    EXPECT_TRUE(movie.set.empty());
}
