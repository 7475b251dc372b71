/*
 * Checks how a movie's saved state and its list of resource files travel between movie and host. A
 * movie's OnSetState command is split into a state text and resource elements and reaches the host
 * listener as a Report; the host's requests go the other way as XML in movie.set. The tests also
 * pin down which resource paths are let through and that a state comes back unchanged after a
 * round trip. Tests that expect reports call Listen on the running bridge first, and again after a
 * restart.
 */
#include "BridgeTestSupport.h"
#include "FakeFlashContainer.h"
#include "IPersistenceHostComponent.h"
#include "PersistenceEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

typedef std::vector<std::pair<std::string, std::string>> Sets;

// The namespace declaration is written into every resource the host gets, although the movies' own
// XML leaves it out.
const std::string kXLink = "xmlns:xlink=\"http://www.w3.org/1999/xlink\"";

// A state report as the host hears it: player, state, resources.
struct Report {
    int player;
    std::string state;
    std::string resources;
    // EXPECT_EQ on vectors of reports needs this comparison.
    bool operator==(const Report& other) const
    {
        return player == other.player && state == other.state && resources == other.resources;
    }
};

// Lets GoogleTest print a report in readable form when a comparison fails. It stands in the
// namespace of Report so that argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const Report& report)
{
    return out << report.player << " [" << report.state << "] [" << report.resources << "]";
}

class PersistenceDomain : public RunningBridge {
protected:
    static IPersistenceHostComponent* Persistence()
    {
        return Host<IPersistenceHostComponent>(PERSISTENCE_HOST_GUID);
    }

    // There is no filter on the player; the number is kept in the report instead, so a report for
    // the wrong player fails the comparison.
    void Listen()
    {
        Persistence()->addOnSetStateListener([this](int player, CAtlString state, CAtlString resources) {
            reports.push_back(
                {player, CFakeFlashContainer::Narrow(state), CFakeFlashContainer::Narrow(resources)});
        });
    }

    std::vector<Report> reports;
};

// Builds a resource as the bridge is expected to write it, with a fixed attribute order. Values
// are inserted unescaped, so a caller has to pass them already escaped, as with "a&amp;b".
std::string Resource(const std::string& id, const std::string& type, const std::string& href)
{
    return "<resource " + kXLink + " id=\"" + id + "\" type=\"" + type + "\" xlink:href=\"" + href + "\"/>";
}

} // namespace

TEST_F(PersistenceDomain, AMoviesReportReachesTheHostWithItsStateAndResources)
{
    // The state is the root's first child if that is text or a CDATA section, with white space
    // kept. Once a resource comes first the state is empty, even if text follows. Only resource
    // elements are copied, in any letter case; other elements are left out.
    const struct {
        const char* name;
        std::string command;
        std::string state;
        std::string resources;
    } cases[] = {
        {"section and one resource",
         "<OnSetState><![CDATA[level=3]]><resource id=\"r1\" type=\"image\" xlink:href=\"pic/a.png\"/></OnSetState>",
         "level=3", Resource("r1", "image", "pic/a.png")},
        {"root in lower case", "<onsetstate>a &lt; b</onsetstate>", "a < b", ""},
        {"text state, white space kept", "<OnSetState>  two  </OnSetState>", "  two  ", ""},
        {"non-ASCII state", "<OnSetState><![CDATA[Gr\xc3\xbc\xc3\x9f \xe2\x82\xac]]></OnSetState>",
         "Gr\xc3\xbc\xc3\x9f \xe2\x82\xac", ""},
        {"a resource first gives no state",
         "<OnSetState><resource id=\"r\" type=\"t\" xlink:href=\"f/x\"/>late text</OnSetState>", "",
         Resource("r", "t", "f/x")},
        {"empty report", "<OnSetState/>", "", ""},
        {"resource in capitals copied, others skipped",
         "<OnSetState>s<RESOURCE id=\"a\" type=\"b\" xlink:href=\"f/c\"/><other id=\"z\"/></OnSetState>", "s",
         Resource("a", "b", "f/c")},
        {"a missing attribute is written empty", "<OnSetState>s<resource id=\"a\" xlink:href=\"f/c\"/></OnSetState>",
         "s", Resource("a", "", "f/c")},
        {"values escaped",
         "<OnSetState>s<resource id=\"a&amp;b\" type=\"&quot;q&quot;\" xlink:href=\"f/c\"/></OnSetState>", "s",
         Resource("a&amp;b", "&quot;q&quot;", "f/c")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnhancedFlash::Shutdown();
        EnhancedFlash::Initialize();
        reports.clear();
        Listen();
        CFakeFlashContainer movie(70);
        movie.Register("PersistenceListener", "PersistenceDispatch", "state");
        // The object was registered as "PersistenceDispatch"; the lower-case name here must still
        // match it.
        movie.FSCommand(L"persistencedispatch", c.command);
        // Exactly one report is expected for each command, also for an empty OnSetState, which
        // gives an empty state and no resources.
        EXPECT_EQ((std::vector<Report>{{70, c.state, c.resources}}), reports);
        EXPECT_TRUE(movie.set.empty());
    }
}

TEST_F(PersistenceDomain, ReportsOfAnotherRootObjectOrPlayerAreIgnored)
{
    Listen();
    CFakeFlashContainer movie(71), other(72);
    movie.Register("PersistenceListener");
    movie.FSCommand(L"obj", "<SetState>s</SetState>");
    // The root is not closed, so this is not well-formed XML and gives no report, although the
    // state text could be read.
    movie.FSCommand(L"obj", "<OnSetState>s");
    movie.FSCommand(L"another", "<OnSetState>s</OnSetState>");
    // Player 72 has no registration, so even a correct command from it goes unheard.
    other.FSCommand(L"obj", "<OnSetState>s</OnSetState>");
    EXPECT_TRUE(reports.empty());
}

// The movie decides what its resources are called, but the host deletes
// and lists files by these names: only files below the object's own
// folder may pass.
TEST_F(PersistenceDomain, ResourcesOutsideTheObjectsFolderAreLeftOut)
{
    const struct {
        const char* href;
        bool kept;
    } cases[] = {
        {"res/pic.png", true},
        {"res/sub/pic.png", true},
        {"pic..png", true},
        // A colon after the first slash is part of a file name.
        {"res/Unit 3: Fractions.galleryitem", true},
        {"res/a:b/c.png", true},
        {"../pic.png", false},
        {"res/../../etc/passwd", false},
        {"res/..", false},
        {"/etc/passwd", false},
        {"C:/Windows/win.ini", false},
        {"C:pic.png", false},
        {"res\\..\\pic.png", false},
        {"http://example.com/a.png", false},
        {"file:///etc/passwd", false},
        {"", false},
    };
    Listen();
    CFakeFlashContainer movie(73);
    movie.Register("PersistenceListener", "PersistenceDispatch", "state");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.href);
        reports.clear();
        // The second resource is valid in every case. It shows that a refused path removes only
        // its own element, while the state and the other resources still reach the host.
        movie.FSCommand(L"persistencedispatch", "<OnSetState>s<resource id=\"a\" type=\"image\" xlink:href=\"" +
                                                    std::string(c.href) +
                                                    "\"/><resource id=\"b\" type=\"image\" "
                                                    "xlink:href=\"res/keep.png\"/></OnSetState>");
        const std::string keep = Resource("b", "image", "res/keep.png");
        EXPECT_EQ((std::vector<Report>{{73, "s", c.kept ? Resource("a", "image", c.href) + keep : keep}}), reports);
    }
    // A resource without an href names no file either.
    EXPECT_EQ("", CFakeFlashContainer::Narrow(CPersistenceEvent::GetResourceXML(
                      CFakeFlashContainer::Wide("<OnSetState><resource id=\"a\" type=\"t\"/></OnSetState>"))));
}

TEST_F(PersistenceDomain, TheHostsRequestsReachTheMovieAsExactXml)
{
    CFakeFlashContainer movie(73);
    movie.Register("PersistenceListener", "PersistenceDispatch", "state");
    const std::string resources = Resource("r1", "image", "res/a.png");
    // The state goes into a CDATA section, so its "<" and "&" stay as they are. The resources
    // follow as markup and are not escaped.
    Persistence()->SetState(73, L"a<b & c", CFakeFlashContainer::Wide(resources));
    Persistence()->OnWriteState(73);
    Persistence()->OnRestoreInitial(73);
    // No movie is registered for player 74, so this request must add nothing to the three expected
    // messages.
    Persistence()->OnWriteState(74);
    const Sets expected = {
        {"PersistenceDispatch:state", "<OnSetState><![CDATA[a<b & c]]>" + resources + "</OnSetState>"},
        {"PersistenceDispatch:state", "<OnWriteState/>"},
        {"PersistenceDispatch:state", "<OnRestoreInitial/>"},
    };
    EXPECT_EQ(expected, movie.set);
}

// A state may hold anything, also the end of a section: what the movie gets
// must still be XML and give back the very same state.
TEST_F(PersistenceDomain, AStateHoldingTheEndOfASectionStillTravelsWhole)
{
    // These states hold the end mark inside the text, alone, and after further brackets. One has a
    // CR LF, which XML parsers normally reduce to LF, and the last is empty.
    const std::string states[] = {"a]]>b", "]]>", "x]]]]>y", "Gr\xc3\xbc\xc3\x9f\r\nline", ""};
    for (const std::string& state : states) {
        SCOPED_TRACE(state);
        EnhancedFlash::Shutdown();
        EnhancedFlash::Initialize();
        reports.clear();
        Listen();
        CFakeFlashContainer movie(75);
        movie.Register("PersistenceListener");
        Persistence()->SetState(75, CFakeFlashContainer::Wide(state), CAtlString());
        // This is an ASSERT because the next step reads the first entry, which must exist.
        ASSERT_EQ(1u, movie.set.size());
        // The movie reports back exactly what it was given.
        movie.FSCommand(L"obj", movie.set[0].second);
        ASSERT_EQ(1u, reports.size());
        EXPECT_EQ(state, reports[0].state);
    }
}

TEST_F(PersistenceDomain, AStateWithoutTheEndOfASectionIsSentAsOneSection)
{
    CFakeFlashContainer movie(76);
    movie.Register("PersistenceListener");
    // A space parts the brackets from the ">", so this does not end a section and the text needs
    // no special treatment.
    Persistence()->SetState(76, CFakeFlashContainer::Wide("\xc3\xa9t\xc3\xa9 ]] >"), CAtlString());
    EXPECT_EQ((Sets{{"obj:var", "<OnSetState><![CDATA[\xc3\xa9t\xc3\xa9 ]] >]]></OnSetState>"}}), movie.set);
}

TEST_F(PersistenceDomain, TwoRegistrationsOfOneMovieBothHearEachRequest)
{
    CFakeFlashContainer movie(77);
    movie.Register("PersistenceListener", "a", "v");
    movie.Register("PersistenceListener", "b", "v");
    Persistence()->OnWriteState(77);
    EXPECT_EQ((Sets{{"a:v", "<OnWriteState/>"}, {"b:v", "<OnWriteState/>"}}), movie.set);
}
