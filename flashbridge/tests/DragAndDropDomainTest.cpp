#include "BridgeTestSupport.h"
#include "FakeFlashContainer.h"
#include "IDragAndDropHostComponent.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <utility>
#include <vector>

namespace {

typedef std::vector<std::pair<std::string, std::string>> Sets;

class DragAndDropDomain : public RunningBridge {
protected:
    static IDragAndDropHostComponent* Dnd() { return Host<IDragAndDropHostComponent>(DRAG_AND_DROP_HOST_GUID); }

    static void Subscribe(CFakeFlashContainer& movie, const std::string& name, const wchar_t* object = L"obj")
    {
        movie.FSCommand(object, "<OnSubscribe>" + name + "</OnSubscribe>");
    }
    static void Unsubscribe(CFakeFlashContainer& movie, const std::string& name, const wchar_t* object = L"obj")
    {
        movie.FSCommand(object, "<OnUnsubscribe>" + name + "</OnUnsubscribe>");
    }
    static void RegisterWithVersion(CFakeFlashContainer& movie, const std::string& version)
    {
        movie.FSCommand(L"register", "<reg version=\"" + version +
                                         "\"><type>DragDropListener</type><object>obj</object>"
                                         "<variable>var</variable></reg>");
    }
    static void SubscribeAll(CFakeFlashContainer& movie)
    {
        for (const char* name : {"dragDropEnter", "dragDropOver", "dragDropLeave", "dragDropDrop"})
            Subscribe(movie, name);
    }

    // What the host heard of the movies' requests, as texts.
    std::vector<std::string> heard;

    void ListenToRequests()
    {
        Dnd()->addDoDragDropListener([this](int player, CAtlString const data, CAtlString const type) {
            heard.push_back("drag " + std::to_string(player) + " [" + CFakeFlashContainer::Narrow(data) + "] [" +
                            CFakeFlashContainer::Narrow(type) + "]");
        });
        Dnd()->addDoDragScreenSnapperListener([this](int player, tagRECT area) {
            heard.push_back("capture " + std::to_string(player) + " " + Area(area));
        });
        Dnd()->addSupportedTypeListener([this](int player, CAtlString const type) {
            heard.push_back("type " + std::to_string(player) + " [" + CFakeFlashContainer::Narrow(type) + "]");
        });
        Dnd()->addOnSubscribeListener([this](int player, CAtlString const name) {
            heard.push_back("subscribe " + std::to_string(player) + " [" + CFakeFlashContainer::Narrow(name) + "]");
        });
        Dnd()->addOnUnsubscribeListener([this](int player, CAtlString const name) {
            heard.push_back("unsubscribe " + std::to_string(player) + " [" + CFakeFlashContainer::Narrow(name) +
                            "]");
        });
    }
};

} // namespace

TEST_F(DragAndDropDomain, ASubscribedMovieHearsEachDragAsExactXml)
{
    CFakeFlashContainer movie(41);
    movie.Register("DragDropListener", "dnd", "events");
    for (const char* name : {"dragDropEnter", "dragDropOver", "dragDropLeave", "dragDropDrop"})
        Subscribe(movie, name, L"dnd");

    Dnd()->DragDropEnter(41, CAtlString(L"a<b & 'c'"), CAtlString(L"text"));
    Dnd()->DragDropOver(41, -3, 7);
    Dnd()->DragDropLeave(41);
    Dnd()->DragDropDrop(41, CAtlString(L"<dnddata>images/a.png</dnddata>"), CAtlString(L"image"));
    Dnd()->DragDropEnter(41, CAtlString(), CAtlString());

    const Sets expected = {
        {"dnd:events", "<dragDropEnter><id>25</id><data>a&lt;b &amp; &apos;c&apos;</data>"
                       "<dataType>text</dataType></dragDropEnter>"},
        {"dnd:events", "<dragDropOver><id>28</id><x>-3</x><y>7</y></dragDropOver>"},
        {"dnd:events", "<dragDropLeave><id>26</id></dragDropLeave>"},
        {"dnd:events", "<dragDropDrop><id>27</id><data><dnddata>images/a.png</dnddata></data>"
                       "<dataType>image</dataType></dragDropDrop>"},
        {"dnd:events", "<dragDropEnter><id>25</id><data></data><dataType></dataType></dragDropEnter>"},
    };
    EXPECT_EQ(expected, movie.set);
}

TEST_F(DragAndDropDomain, SubscriptionNamesMatchInAnyCaseButNotWithWhiteSpaceOrForCommands)
{
    const struct {
        const char* name;
        std::string command;
        bool subscribes;
    } cases[] = {
        {"plain", "<OnSubscribe>dragDropLeave</OnSubscribe>", true},
        {"name in capitals", "<OnSubscribe>DRAGDROPLEAVE</OnSubscribe>", true},
        {"root in capitals", "<ONSUBSCRIBE>dragDropLeave</ONSUBSCRIBE>", true},
        {"line break around the name", "<OnSubscribe>\ndragDropLeave\n</OnSubscribe>", false},
        {"no text", "<OnSubscribe/>", false},
        {"a command of the movie", "<OnSubscribe>doDragDrop</OnSubscribe>", false},
        {"not XML", "OnSubscribe dragDropLeave", false},
    };
    for (const auto& c : cases) {
        EnhancedFlash::Shutdown();
        EnhancedFlash::Initialize();
        CFakeFlashContainer movie(42);
        movie.Register("DragDropListener");
        movie.FSCommand(L"obj", c.command);
        Dnd()->DragDropLeave(42);
        EXPECT_EQ(c.subscribes ? 1u : 0u, movie.set.size()) << c.name;
    }
}

TEST_F(DragAndDropDomain, AResubscriptionDoublesTheMessageAndUnsubscriptionsEndOnlyWhatIsHeld)
{
    CFakeFlashContainer movie(43);
    movie.Register("DragDropListener");
    // Before any subscription: nothing to end, and no other listener lost.
    Unsubscribe(movie, "dragDropOver");
    Subscribe(movie, "dragDropOver");
    Subscribe(movie, "dragDropOver");
    Dnd()->DragDropOver(43, 1, 2);
    EXPECT_EQ(2u, movie.set.size());

    movie.set.clear();
    Unsubscribe(movie, "dragDropOver");
    Unsubscribe(movie, "dragDropOver");
    Dnd()->DragDropOver(43, 1, 2);
    // Only the newer listener was held and removed.
    EXPECT_EQ(1u, movie.set.size());

    movie.set.clear();
    Unsubscribe(movie, "dragDropLeave");
    Subscribe(movie, "dragDropLeave");
    Unsubscribe(movie, "DRAGDROPLEAVE");
    Dnd()->DragDropLeave(43);
    EXPECT_TRUE(movie.set.empty());
}

TEST_F(DragAndDropDomain, OnlyTheMovieOfTheRaisingPlayerHearsADrag)
{
    CFakeFlashContainer first(44);
    CFakeFlashContainer second(45);
    first.Register("DragDropListener", "a", "x");
    second.Register("DragDropListener", "a", "y");
    Subscribe(first, "dragDropLeave", L"a");
    Subscribe(second, "dragDropLeave", L"a");
    Dnd()->DragDropLeave(45);
    EXPECT_TRUE(first.set.empty());
    EXPECT_EQ((Sets{{"a:y", "<dragDropLeave><id>26</id></dragDropLeave>"}}), second.set);
}

TEST_F(DragAndDropDomain, TheMoviesCommandsReachTheHost)
{
    ListenToRequests();
    CFakeFlashContainer movie(46);
    movie.Register("DragDropListener");
    const char* const commands[] = {
        "<doDragDrop><data>&lt;svg/&gt;</data><dataType>svg</dataType></doDragDrop>",
        "<DODRAGDROP><data><![CDATA[<svg/>]]></data><dataType>svg</dataType></DODRAGDROP>",
        // Markup in "data" is no text: the data is empty.
        "<doDragDrop><data><svg/></data><dataType>svg</dataType></doDragDrop>",
        "<doDragDrop><data></data><dataType>text</dataType></doDragDrop>",
        // Without one of the two elements nothing is raised.
        "<doDragDrop><data>x</data></doDragDrop>",
        "<doDragDrop><dataType>text</dataType></doDragDrop>",
        "<SUPPORTEDTYPE>galleryitem</SUPPORTEDTYPE>",
        "<SupportedType/>",
        "<SupportedType> image </SupportedType>",
        "<OnSubscribe></OnSubscribe>",
        "<OnUnsubscribe>dragDropDrop</OnUnsubscribe>",
        "<dragDropEnter>x</dragDropEnter>",
    };
    for (const char* command : commands)
        movie.FSCommand(L"obj", command);
    movie.FSCommand(L"other", "<SupportedType>image</SupportedType>");

    const std::vector<std::string> expected = {
        "drag 46 [<svg/>] [svg]",  "drag 46 [<svg/>] [svg]",     "drag 46 [] [svg]",
        "drag 46 [] [text]",       "type 46 [galleryitem]",      "type 46 []",
        "type 46 [ image ]",       "subscribe 46 []",            "unsubscribe 46 [dragDropDrop]",
    };
    EXPECT_EQ(expected, heard);
    EXPECT_TRUE(movie.set.empty());
}

TEST_F(DragAndDropDomain, ACaptureAreaReadsItsNumbersAsCDoesAndIsRaisedEvenWhenEmpty)
{
    ListenToRequests();
    CFakeFlashContainer movie(47);
    movie.Register("DragDropListener");
    const struct {
        const char* name;
        std::string command;
        const char* raised;
    } cases[] = {
        {"all four", "<doDragScreenSnapper><capturearea left=\"1\" top=\"2\" right=\"30\" bottom=\"40\"/>"
                     "</doDragScreenSnapper>",
         "capture 47 1 2 30 40"},
        {"no area", "<doDragScreenSnapper/>", "capture 47 0 0 0 0"},
        {"all zero", "<doDragScreenSnapper><capturearea left=\"0\" top=\"0\" right=\"0\" bottom=\"0\"/>"
                     "</doDragScreenSnapper>",
         "capture 47 0 0 0 0"},
        {"missing, letters after digits, a leading letter, a sign and blanks",
         "<doDragScreenSnapper><capturearea top=\"12px\" right=\"x9\" bottom=\"  -5\"/></doDragScreenSnapper>",
         "capture 47 0 12 0 -5"},
        {"beyond 32 bits", "<doDragScreenSnapper><capturearea left=\"99999999999\" top=\"-99999999999\"/>"
                           "</doDragScreenSnapper>",
         "capture 47 2147483647 -2147483648 0 0"},
    };
    for (const auto& c : cases) {
        heard.clear();
        movie.FSCommand(L"obj", c.command);
        EXPECT_EQ(std::vector<std::string>{c.raised}, heard) << c.name;
    }
}

// The program reads multi-byte text as UTF-8 (its start makes the character
// locale one); a test of that reading does the same for its time.
struct Utf8CharacterLocale {
    Utf8CharacterLocale() : before(setlocale(LC_CTYPE, nullptr)) { setlocale(LC_CTYPE, "C.UTF-8"); }
    ~Utf8CharacterLocale() { setlocale(LC_CTYPE, before.c_str()); }
    std::string before;
};

// A movie of the placeholder version gets its drag texts through the
// platform's multi-byte conversion, which reads the program's UTF-8: the
// same text as any other movie, with nothing added to the message.
TEST_F(DragAndDropDomain, ThePlaceholderVersionGetsTheTextsOfDragsAsEveryOtherMovie)
{
    Utf8CharacterLocale utf8;
    const CAtlString data(L"caf\u00e9");
    for (const char* version : {"@currentversion@", "@CurrentVersion@", "2.1"}) {
        EnhancedFlash::Shutdown();
        EnhancedFlash::Initialize();
        CFakeFlashContainer movie(48);
        RegisterWithVersion(movie, version);
        SubscribeAll(movie);
        Dnd()->DragDropEnter(48, data, CAtlString(L"text"));
        Dnd()->DragDropDrop(48, data, CAtlString(L"text"));
        Dnd()->DragDropOver(48, 5, 6);
        ASSERT_EQ(3u, movie.set.size()) << version;
        const std::string cafe = "caf\xc3\xa9";
        // No terminator or other character is added to the message.
        EXPECT_EQ("<dragDropEnter><id>25</id><data>" + cafe + "</data><dataType>text</dataType></dragDropEnter>",
                  movie.set[0].second)
            << version;
        EXPECT_EQ("<dragDropDrop><id>27</id><data>" + cafe + "</data><dataType>text</dataType></dragDropDrop>",
                  movie.set[1].second)
            << version;
        EXPECT_EQ("<dragDropOver><id>28</id><x>5</x><y>6</y></dragDropOver>", movie.set[2].second) << version;
    }
}

TEST_F(DragAndDropDomain, TheQuickFixKeepsEveryCharacterAndAddsNone)
{
    Utf8CharacterLocale utf8;
    CFakeFlashContainer movie(49);
    RegisterWithVersion(movie, "@currentversion@");
    Subscribe(movie, "dragDropEnter");
    // The wide message exactly as set, to see every character it holds.
    std::vector<CAtlString> wide;
    Host<IFlashCommunicationComponent>(FLASH_COMMUNICATION_GUID)
        ->addSetVariableListener([&](int, CAtlString const, CAtlString const value) { wide.push_back(value); });
    Dnd()->DragDropEnter(49, CAtlString(L"\u20ac"), CAtlString());
    ASSERT_EQ(1u, movie.set.size());
    ASSERT_EQ(1u, wide.size());
    const CAtlString expected(L"<dragDropEnter><id>25</id><data>\u20ac</data><dataType></dataType></dragDropEnter>");
    EXPECT_EQ(expected.GetLength(), wide[0].GetLength());
    EXPECT_EQ(expected, wide[0]);
}

TEST_F(DragAndDropDomain, TheComponentIsFoundUnderBothFacesAndBothReachTheSameDelegates)
{
    IDragAndDropHostComponent* host = Dnd();
    ASSERT_NE(nullptr, host);
    IGeneric* library = ServiceBroker::GetInstance()->getComponent(CAtlString(DRAG_AND_DROP_LIB_GUID));
    ASSERT_NE(nullptr, library);
    int heardFromHost = 0;
    host->addOnSubscribeListener([&](int, CAtlString const) { ++heardFromHost; });
    CFakeFlashContainer movie(50);
    movie.Register("DragDropListener");
    Subscribe(movie, "dragDropLeave");
    EXPECT_EQ(1, heardFromHost);
}

TEST_F(DragAndDropDomain, NoDragReachesAMovieOnceTheBridgeIsGone)
{
    CFakeFlashContainer movie(51);
    movie.Register("DragDropListener");
    Subscribe(movie, "dragDropLeave");
    EnhancedFlash::Shutdown();
    EXPECT_EQ(nullptr, Dnd());
    EnhancedFlash::Initialize();
    Dnd()->DragDropLeave(51);
    EXPECT_TRUE(movie.set.empty());
}
