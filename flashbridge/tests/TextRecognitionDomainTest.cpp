#include "BridgeTestSupport.h"
#include "FakeFlashContainer.h"
#include "ITextRecognitionHostComponent.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

typedef std::vector<std::pair<std::string, std::string>> Sets;
typedef std::vector<std::string> Requests;

// The host side of one player without an engine: it records the requests
// and answers GetText and GetTextOptions with canned candidates, the way
// the Flash container answers inside the movie's command.
class CCannedRecognizer {
public:
    CCannedRecognizer(ITextRecognitionHostComponent* host, int playerId, std::vector<std::string> candidates)
        : m_host(host), m_playerId(playerId), m_candidates(std::move(candidates))
    {
        host->addOpenSessionListener([this](int p, int t) { Record(p, "OpenSession " + N(t)); });
        host->addAddStrokeListener([this](int p, int t, int n, CAtlString points) {
            Record(p, "AddStroke " + N(t) + " " + N(n) + " [" + CFakeFlashContainer::Narrow(points) + "]");
        });
        host->addStatelessRecognizeListener([this](int p) { Record(p, "StatelessRecognize"); });
        host->addGetTextListener([this](int p, int t) {
            if (Record(p, "GetText " + N(t)))
                Answer(false, t);
        });
        host->addGetTextOptionsListener([this](int p, int t) {
            if (Record(p, "GetTextOptions " + N(t)))
                Answer(true, t);
        });
    }

    Requests heard;

private:
    static std::string N(int value) { return std::to_string(value); }

    bool Record(int player, const std::string& request)
    {
        if (player != m_playerId)
            return false;
        heard.push_back(request);
        return true;
    }

    void Answer(bool options, int timestamp)
    {
        std::vector<CAtlString> answers;
        for (const std::string& candidate : m_candidates)
            answers.push_back(CFakeFlashContainer::Wide(candidate));
        CAtlString* first = answers.empty() ? nullptr : answers.data();
        const int count = static_cast<int>(answers.size());
        if (options)
            m_host->onRecognizedTextOptions(m_playerId, 19, timestamp, count, first);
        else
            m_host->onRecognizedText(m_playerId, 18, timestamp, count, first);
    }

    ITextRecognitionHostComponent* m_host;
    int m_playerId;
    std::vector<std::string> m_candidates;
};

class TextRecognitionDomain : public RunningBridge {
protected:
    static ITextRecognitionHostComponent* Recognition()
    {
        return Host<ITextRecognitionHostComponent>(TEXT_RECOGNITION_HOST_GUID);
    }
};

} // namespace

TEST_F(TextRecognitionDomain, EveryCommandRaisesItsRequestWithTheValuesRead)
{
    const struct {
        std::string command;
        const char* heard; // null: no request
    } cases[] = {
        {"<OpenSession><timestamp>5</timestamp></OpenSession>", "OpenSession 5"},
        {"<OpenSession/>", "OpenSession 0"},
        {"<OpenSession><timestamp>  12abc</timestamp></OpenSession>", "OpenSession 12"},
        {"<OpenSession><timestamp>-3</timestamp></OpenSession>", "OpenSession -3"},
        {"<OpenSession><timestamp>abc</timestamp></OpenSession>", "OpenSession 0"},
        {"<OpenSession><Timestamp>4</Timestamp></OpenSession>", "OpenSession 0"},
        {"<OpenSession timestamp=\"4\"/>", "OpenSession 0"},
        {"<AddStroke><timestamp>5</timestamp><stroke><numberofpoints>2</numberofpoints>"
         "<points>1,2,3,4</points></stroke></AddStroke>",
         "AddStroke 5 2 [1,2,3,4]"},
        {"<AddStroke><timestamp>5</timestamp></AddStroke>", "AddStroke 5 0 []"},
        {"<addstroke><stroke><points> 1.5, 2 </points></stroke></addstroke>", "AddStroke 0 0 [ 1.5, 2 ]"},
        {"<StatelessRecognize><timestamp>9</timestamp></StatelessRecognize>", "StatelessRecognize"},
        {"<Recognize/>", nullptr},
        {"<OnRecognizedText/>", nullptr},
        {"GetText", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EnhancedFlash::Shutdown();
        EnhancedFlash::Initialize();
        CCannedRecognizer host(Recognition(), 80, {"a"});
        CFakeFlashContainer movie(80);
        movie.Register("RecognitionListener");
        movie.FSCommand(L"obj", c.command);
        EXPECT_EQ(c.heard ? Requests{c.heard} : Requests(), host.heard);
        EXPECT_TRUE(movie.set.empty());
    }
}

TEST_F(TextRecognitionDomain, GetTextIsAnsweredWithTheFirstCandidateOnlyBeforeTheCommandReturns)
{
    CCannedRecognizer host(Recognition(), 81, {"cat", "cot", "cut"});
    CFakeFlashContainer movie(81);
    movie.Register("RecognitionListener", "ink", "text");
    for (const char* root : {"GetText", "GETTEXT", "gettext"})
        movie.FSCommand(L"INK", std::string("<") + root + "><timestamp>7</timestamp></" + root + ">");
    const std::string answer = "<OnRecognizedText><id>18</id><timestamp>7</timestamp>"
                               "<results><length>1</length><result>cat</result></results></OnRecognizedText>";
    EXPECT_EQ((Sets{{"ink:text", answer}, {"ink:text", answer}, {"ink:text", answer}}), movie.set);
}

TEST_F(TextRecognitionDomain, GetTextOptionsIsAnsweredWithEveryCandidateEscaped)
{
    CCannedRecognizer host(Recognition(), 82, {"a<b", "", "R&D", "\xc3\xa9t\xc3\xa9", "'\""});
    CFakeFlashContainer movie(82);
    movie.Register("RecognitionListener");
    movie.FSCommand(L"obj", "<GetTextOptions><timestamp>7</timestamp></GetTextOptions>");
    EXPECT_EQ((Sets{{"obj:var", "<OnRecognizedTextOptions><id>19</id><timestamp>7</timestamp><results>"
                                "<length>5</length><result>a&lt;b</result><result></result>"
                                "<result>R&amp;D</result><result>\xc3\xa9t\xc3\xa9</result>"
                                "<result>&apos;&quot;</result></results></OnRecognizedTextOptions>"}}),
              movie.set);
}

TEST_F(TextRecognitionDomain, NoCandidateGivesAnEmptyResultWithoutReadingOne)
{
    CFakeFlashContainer movie(83);
    movie.Register("RecognitionListener");
    CAtlString never[1] = {CAtlString(L"must not be read")};
    for (int count : {0, -1}) {
        Recognition()->onRecognizedText(83, 18, 4, count, never);
        Recognition()->onRecognizedTextOptions(83, 19, 4, count, never);
    }
    Recognition()->onRecognizedText(83, 18, 4, 2, nullptr);
    const std::string text = "<OnRecognizedText><id>18</id><timestamp>4</timestamp>"
                             "<results><length>1</length><result></result></results></OnRecognizedText>";
    const std::string options = "<OnRecognizedTextOptions><id>19</id><timestamp>4</timestamp>"
                                "<results><length>0</length></results></OnRecognizedTextOptions>";
    EXPECT_EQ((Sets{{"obj:var", text}, {"obj:var", options}, {"obj:var", text}, {"obj:var", options},
                    {"obj:var", text}}),
              movie.set);
}

TEST_F(TextRecognitionDomain, AnswersReachOnlyTheirPlayersRegistrations)
{
    CFakeFlashContainer first(84), second(85);
    first.Register("RecognitionListener", "a", "v");
    first.Register("RecognitionListener", "b", "v");
    second.Register("RecognitionListener");
    CAtlString texts[1] = {CAtlString(L"x")};
    Recognition()->onRecognizedText(84, 18, 1, 1, texts);
    EXPECT_EQ(2u, first.set.size());
    EXPECT_EQ("a:v", first.set[0].first);
    EXPECT_EQ("b:v", first.set[1].first);
    EXPECT_TRUE(second.set.empty());

    // A command from another player or object is not this registration's.
    CCannedRecognizer host(Recognition(), 85, {"x"});
    first.FSCommand(L"obj", "<OpenSession/>");
    second.FSCommand(L"other", "<OpenSession/>");
    EXPECT_TRUE(host.heard.empty());
}
