/*
 * Checks the text channel between the host and a Flash movie in both directions, using a fake
 * container as the movie. Host text goes in through onSendHostMessage and is read back from
 * movie.set as pairs of "object:variable" and XML. Movie text goes in as an FSCommand and is read
 * back from heard, which a listener added in SetUp fills. The tests register a movie as a
 * MessageListener before they expect anything to arrive.
 */
#include "BridgeTestSupport.h"
#include "FakeFlashContainer.h"
#include "IMessageHostComponent.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <string>
#include <utility>
#include <vector>

namespace {

typedef std::vector<std::pair<std::string, std::string>> Sets;

class MessageDomain : public RunningBridge {
protected:
    void SetUp() override
    {
        RunningBridge::SetUp();
        ASSERT_NE(nullptr, Messages());
        // Player and text are joined in one string, so one comparison covers both. The brackets
        // keep an empty text visible, as in "85 []".
        Messages()->addonSendFlashMessageListener([this](int player, CAtlString const text) {
            heard.push_back(std::to_string(player) + " [" + CFakeFlashContainer::Narrow(text) + "]");
        });
    }

    static IMessageHostComponent* Messages() { return Host<IMessageHostComponent>(MESSAGE_HOST_GUID); }

    std::vector<std::string> heard;
};

} // namespace

TEST_F(MessageDomain, TheHostsTextReachesEachRegistrationOfThePlayerInACdataSection)
{
    CFakeFlashContainer movie(81);
    CFakeFlashContainer other(82);
    movie.Register("MessageListener", "a", "x");
    movie.Register("MessageListener", "b", "y");
    other.Register("MessageListener", "a", "x");
    Messages()->onSendHostMessage(81, CAtlString(L"<folioset.pauseflashcontrol />"));
    // The id element holds 31 although the player is 81, so it is not the player number.
    const std::string xml =
        "<onSendHostMessage><id>31</id><![CDATA[<folioset.pauseflashcontrol />]]></onSendHostMessage>";
    EXPECT_EQ((Sets{{"a:x", xml}, {"b:y", xml}}), movie.set);
    EXPECT_TRUE(other.set.empty());
}

TEST_F(MessageDomain, AHostTextThatASectionCannotHoldStillReachesTheMovieWhole)
{
    CFakeFlashContainer movie(83);
    movie.Register("MessageListener");
    // A CDATA section ends at the first "]]>", and this text holds that sequence twice, so it
    // cannot be wrapped as it stands.
    const std::string text = "<a><![CDATA[x]]></a> and ]]> again";
    Messages()->onSendHostMessage(83, CFakeFlashContainer::Wide(text));
    ASSERT_EQ(1u, movie.set.size());
    TiXmlDocument document;
    document.Parse(movie.set[0].second.c_str());
    ASSERT_FALSE(document.Error()) << movie.set[0].second;
    const TiXmlNode* id = document.RootElement()->FirstChild();
    ASSERT_NE(nullptr, id);
    const TiXmlNode* content = id->NextSibling();
    ASSERT_NE(nullptr, content);
    ASSERT_NE(nullptr, content->ToText());
    EXPECT_EQ(text, content->Value());
    // The text has to come back as one node right after the id; a message that spread it over
    // several nodes would fail here.
    EXPECT_EQ(nullptr, content->NextSibling());
}

TEST_F(MessageDomain, AHostTextForAPlayerWithoutRegistrationIsDropped)
{
    CFakeFlashContainer movie(84);
    Messages()->onSendHostMessage(84, CAtlString(L"x"));
    EXPECT_TRUE(movie.set.empty());
}

TEST_F(MessageDomain, TheMoviesTextReachesTheHostFromItsOwnCommandOnly)
{
    CFakeFlashContainer movie(85);
    movie.Register("MessageListener");
    // An empty heard list means the command is ignored, which differs from the "no text" case,
    // where the host is called with an empty string.
    const struct {
        const char* name;
        std::string command;
        std::vector<std::string> heard;
    } cases[] = {
        {"escaped", "<onSendFlashMessage>&lt;votecommand/&gt;</onSendFlashMessage>", {"85 [<votecommand/>]"}},
        {"CDATA", "<onSendFlashMessage><![CDATA[<votecommand a=\"1\"/>]]></onSendFlashMessage>",
         {"85 [<votecommand a=\"1\"/>]"}},
        {"root in capitals", "<ONSENDFLASHMESSAGE>hi</ONSENDFLASHMESSAGE>", {"85 [hi]"}},
        {"no text", "<onSendFlashMessage/>", {"85 []"}},
        {"the host's root", "<onSendHostMessage>hi</onSendHostMessage>", {}},
        {"not XML", "onSendFlashMessage hi", {}},
    };
    for (const auto& c : cases) {
        heard.clear();
        movie.FSCommand(L"obj", c.command);
        EXPECT_EQ(c.heard, heard) << c.name;
    }
    // The same valid command under an object name that was not registered must leave the host
    // unheard.
    heard.clear();
    movie.FSCommand(L"another", "<onSendFlashMessage>hi</onSendFlashMessage>");
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(movie.set.empty());
}
