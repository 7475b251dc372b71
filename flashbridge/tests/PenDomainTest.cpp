/*
 * Drives the pen component from both ends: the host raises pen events for a player id, and a fake
 * movie subscribes, unsubscribes and answers through FSCommand XML. An event reaches movie.set
 * after the movie has registered as an XYListener and then sent OnSubscribe with the event's name
 * under its registered object. Answers travel the other way, into the listeners that Listen adds,
 * which collect them in the fixture's answers. Tests that run a table of cases restart the bridge
 * for each row, so that subscriptions do not carry over.
 */
#include "BridgeTestSupport.h"
#include "FakeFlashContainer.h"
#include "IPenHostComponent.h"
#include "IPenLibComponent.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

typedef std::vector<std::pair<std::string, std::string>> Sets;

// The arguments appear in the XML in the order id, pid, bid, tid, here 2, 513, 1 and 4.
const CBoardIDData kIds(2, 513, 1, 4);

// The exact message for a move to 12.5, -3.25, 0 with kIds. Coordinates carry five decimals, and
// there is no stroke element.
const char* const kMoveXml = "<OnPenMove><id>2</id><pid>513</pid><bid>1</bid><tid>4</tid>"
                             "<x>12.50000</x><y>-3.25000</y><z>0.00000</z></OnPenMove>";

// What the Flash object with one player id hears of the pen component.
struct HostAnswers {
    // Subscriptions and unsubscriptions share this list, marked "+" and "-", so their relative
    // order can be checked too.
    std::vector<std::string> subscriptions;
    std::vector<bool> consumed;
    std::vector<bool> smooth;
};

class PenDomain : public RunningBridge {
protected:
    static IPenHostComponent* Pen() { return Host<IPenHostComponent>(PEN_HOST_GUID); }

    // The object name has to match the one the movie registered with, or the command is ignored.
    // The default fits a Register call that names no object.
    static void Subscribe(CFakeFlashContainer& movie, const std::string& name, const wchar_t* object = L"obj")
    {
        movie.FSCommand(object, "<OnSubscribe>" + name + "</OnSubscribe>");
    }
    static void Unsubscribe(CFakeFlashContainer& movie, const std::string& name)
    {
        movie.FSCommand(L"obj", "<OnUnsubscribe>" + name + "</OnUnsubscribe>");
    }

    // Adds the four host listeners to the component that exists at the time of the call, so a test
    // that restarts the bridge has to call it again after Initialize. Each listener drops calls
    // for other players before it records. They capture the fixture by pointer and write to its
    // answers.
    void Listen(int playerId)
    {
        Pen()->addOnSubscribeListener([this, playerId](int player, CAtlString const name) {
            if (player == playerId)
                answers.subscriptions.push_back("+" + CFakeFlashContainer::Narrow(name));
        });
        Pen()->addOnUnsubscribeListener([this, playerId](int player, CAtlString const name) {
            if (player == playerId)
                answers.subscriptions.push_back("-" + CFakeFlashContainer::Narrow(name));
        });
        Pen()->addEventConsumedListener([this, playerId](int player, bool consumed) {
            if (player == playerId)
                answers.consumed.push_back(consumed);
        });
        Pen()->addOnSmoothInkListener([this, playerId](int player, bool smooth) {
            if (player == playerId)
                answers.smooth.push_back(smooth);
        });
    }

    HostAnswers answers;
};

} // namespace

TEST_F(PenDomain, StrokePointsReachASubscribedMovieAsExactXml)
{
    CFakeFlashContainer movie(31);
    movie.Register("XYListener", "pen", "points");
    // This movie registered its object as "pen", so the subscriptions must come from that name and
    // not from the default one.
    for (const char* name : {"OnPenDown", "OnPenMove", "OnPenUp"})
        Subscribe(movie, name, L"pen");

    Pen()->OnPenDown(31, 1.0f, 2.125f, 0.0f, CRGBColour(255, 0, 0), 3, CBoardIDData(1, 513, 1, 4));
    Pen()->OnPenMove(31, 12.5f, -3.25f, 0.0f, kIds);
    // These values test the number format: a million is written in full without an exponent, and
    // 0.000004 rounds to 0.00000 at five decimals.
    Pen()->OnPenUp(31, 1000000.0f, 0.000004f, 0.0f, CBoardIDData(3, 513, 1, 4));

    const Sets expected = {
        {"pen:points", "<OnPenDown><id>1</id><pid>513</pid><bid>1</bid><tid>4</tid>"
                       "<x>1.00000</x><y>2.12500</y><z>0.00000</z>"
                       "<stroke><color><r>255</r><g>0</g><b>0</b></color><thickness>3</thickness></stroke>"
                       "</OnPenDown>"},
        {"pen:points", kMoveXml},
        {"pen:points", "<OnPenUp><id>3</id><pid>513</pid><bid>1</bid><tid>4</tid>"
                       "<x>1000000.00000</x><y>0.00000</y><z>0.00000</z></OnPenUp>"},
    };
    EXPECT_EQ(expected, movie.set);
}

TEST_F(PenDomain, AMoveAfterADownCarriesNoStroke)
{
    CFakeFlashContainer movie(32);
    movie.Register("XYListener");
    Subscribe(movie, "OnPenDown");
    Subscribe(movie, "OnPenMove");
    // The down sets a blue stroke of thickness 7. The move after it must equal kMoveXml, so
    // nothing of that stroke may leak into the second message.
    Pen()->OnPenDown(32, 0.0f, 0.0f, 0.0f, CRGBColour(0, 0, 255), 7, kIds);
    Pen()->OnPenMove(32, 12.5f, -3.25f, 0.0f, kIds);
    ASSERT_EQ(2u, movie.set.size());
    EXPECT_EQ(kMoveXml, movie.set[1].second);
}

TEST_F(PenDomain, NothingIsSentBeforeASubscriptionOrAfterItsEnd)
{
    CFakeFlashContainer movie(33);
    movie.Register("XYListener");
    Pen()->OnPenMove(33, 12.5f, -3.25f, 0.0f, kIds);
    Subscribe(movie, "OnPenMove");
    // The name is in capitals here, so the subscription made as "OnPenMove" ends only if names are
    // compared without regard to case.
    Unsubscribe(movie, "ONPENMOVE");
    Pen()->OnPenMove(33, 12.5f, -3.25f, 0.0f, kIds);
    EXPECT_TRUE(movie.set.empty());
}

TEST_F(PenDomain, SubscriptionNamesMatchInAnyCaseButNotWithWhiteSpace)
{
    // Only the text of an OnSubscribe root counts, compared in any letter case but not trimmed, so
    // " OnPenMove " does not subscribe. A name given as an attribute does not count either.
    const struct {
        const char* name;
        std::string command;
        bool subscribes;
    } cases[] = {
        {"plain", "<OnSubscribe>OnPenMove</OnSubscribe>", true},
        {"name in capitals", "<OnSubscribe>ONPENMOVE</OnSubscribe>", true},
        {"root in lower case", "<onsubscribe>OnPenMove</onsubscribe>", true},
        {"spaces around the name", "<OnSubscribe> OnPenMove </OnSubscribe>", false},
        {"another event", "<OnSubscribe>OnPenSelect</OnSubscribe>", false},
        {"empty", "<OnSubscribe/>", false},
        {"name in an attribute", "<OnSubscribe name=\"OnPenMove\"/>", false},
        {"not XML", "OnSubscribe OnPenMove", false},
        {"another root", "<Subscribe>OnPenMove</Subscribe>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows use player 34. Without the restart, a subscription from an earlier row could
        // still deliver the move and make a row that should give 0 give 1.
        EnhancedFlash::Shutdown();
        EnhancedFlash::Initialize();
        CFakeFlashContainer movie(34);
        movie.Register("XYListener");
        movie.FSCommand(L"obj", c.command);
        Pen()->OnPenMove(34, 12.5f, -3.25f, 0.0f, kIds);
        EXPECT_EQ(c.subscribes ? 1u : 0u, movie.set.size());
    }
}

TEST_F(PenDomain, TheMoviesAnswersReachTheHostAsFlags)
{
    // Only the text "true", in any letter case, gives a true flag; "1", "yes" and " true" give
    // false. Without direct text in the root, as with an empty element or a child element, the
    // host is not called at all, hence the empty lists.
    const struct {
        const char* name;
        std::string command;
        std::vector<bool> consumed;
        std::vector<bool> smooth;
    } cases[] = {
        {"consumed", "<EventConsumed>true</EventConsumed>", {true}, {}},
        {"consumed in capitals", "<EVENTCONSUMED>TRUE</EVENTCONSUMED>", {true}, {}},
        {"not consumed", "<EventConsumed>false</EventConsumed>", {false}, {}},
        {"a digit one is not true", "<EventConsumed>1</EventConsumed>", {false}, {}},
        {"true with spaces is not true", "<EventConsumed> true</EventConsumed>", {false}, {}},
        {"empty is ignored", "<EventConsumed></EventConsumed>", {}, {}},
        {"a child element is not text", "<EventConsumed><v>true</v></EventConsumed>", {}, {}},
        {"smooth", "<OnSmoothInk>true</OnSmoothInk>", {}, {true}},
        {"smooth in lower case", "<onsmoothink>yes</onsmoothink>", {}, {false}},
        {"smooth empty is ignored", "<OnSmoothInk/>", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnhancedFlash::Shutdown();
        EnhancedFlash::Initialize();
        // The flags of the row before are dropped, and Listen follows the restart because the new
        // component starts without the fixture's listeners.
        answers = HostAnswers();
        Listen(35);
        CFakeFlashContainer movie(35);
        // The listener type is given in lower case on purpose: it still has to connect the movie
        // to the pen component.
        movie.Register("xylistener");
        movie.FSCommand(L"obj", c.command);
        EXPECT_EQ(c.consumed, answers.consumed);
        EXPECT_EQ(c.smooth, answers.smooth);
        EXPECT_TRUE(movie.set.empty());
    }
}

TEST_F(PenDomain, TheHostHearsEverySubscriptionEvenOfNamesThatAreNoPenEvent)
{
    Listen(36);
    CFakeFlashContainer movie(36);
    movie.Register("XYListener");
    Subscribe(movie, "Anything");
    // Nothing was subscribed as OnPenUp, yet the host still hears "-OnPenUp": the report follows
    // the command, not its effect.
    Unsubscribe(movie, "OnPenUp");
    EXPECT_EQ((std::vector<std::string>{"+Anything", "-OnPenUp"}), answers.subscriptions);
    EXPECT_TRUE(movie.set.empty());
}

TEST_F(PenDomain, AResubscriptionDoublesTheEventAndAnUnsubscriptionEndsOnlyTheNewer)
{
    CFakeFlashContainer movie(37);
    movie.Register("XYListener");
    Subscribe(movie, "OnPenMove");
    Subscribe(movie, "OnPenMove");
    Pen()->OnPenMove(37, 12.5f, -3.25f, 0.0f, kIds);
    // Each subscription adds a listener of its own, so a single move is sent twice.
    EXPECT_EQ(2u, movie.set.size());

    movie.set.clear();
    Unsubscribe(movie, "OnPenMove");
    Pen()->OnPenMove(37, 12.5f, -3.25f, 0.0f, kIds);
    EXPECT_EQ(1u, movie.set.size());

    // The older listener is not the event's any more: a second unsubscription
    // has nothing to remove.
    movie.set.clear();
    Unsubscribe(movie, "OnPenMove");
    Pen()->OnPenMove(37, 12.5f, -3.25f, 0.0f, kIds);
    EXPECT_EQ(1u, movie.set.size());
}

TEST_F(PenDomain, OnlyTheRaisingPlayersMovieHearsAndCommandsOfOthersAreIgnored)
{
    // Both movies subscribe to the same event, so only the player id passed to OnPenUp can tell
    // them apart.
    CFakeFlashContainer first(38), second(39);
    first.Register("XYListener");
    second.Register("XYListener");
    Subscribe(first, "OnPenUp");
    Subscribe(second, "OnPenUp");
    Pen()->OnPenUp(38, 12.5f, -3.25f, 0.0f, kIds);
    EXPECT_EQ(1u, first.set.size());
    EXPECT_TRUE(second.set.empty());

    // A movie's command under another object name is not the registration's.
    CFakeFlashContainer third(40);
    third.Register("XYListener");
    Subscribe(third, "OnPenUp", L"other");
    Pen()->OnPenUp(40, 12.5f, -3.25f, 0.0f, kIds);
    EXPECT_TRUE(third.set.empty());
}

TEST_F(PenDomain, TheComponentOffersBothFacesUnderItsGuids)
{
    ASSERT_NE(nullptr, Pen());
    // The library interface is looked up under a GUID of its own, separate from the host
    // interface.
    EXPECT_NE(nullptr, Host<IPenLibComponent>(PEN_LIB_GUID));
}
