#include "BridgeTestSupport.h"
#include "FakeFlashContainer.h"
#include "ILocalizationHostComponent.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

typedef std::vector<std::pair<std::string, std::string>> Sets;

const char* const kFrench = "<languageChanged><id>35</id><locale>fr_FR</locale></languageChanged>";

// A bridge whose page answers every language request with the program's
// language, as the enhanced-Flash layer and the Flash object do.
class LocalizationDomain : public RunningBridge {
protected:
    void SetUp() override
    {
        RunningBridge::SetUp();
        ILocalizationHostComponent* host = Localization();
        ASSERT_NE(nullptr, host);
        host->addOnGetCurrentLanguageListener([this](int player) {
            asked.push_back(player);
            Localization()->OnLanguageChanged(player, CAtlString(L"fr_FR"));
        });
    }

    static ILocalizationHostComponent* Localization()
    {
        return Host<ILocalizationHostComponent>(LOCALIZATION_HOST_GUID);
    }
    static void Subscribe(CFakeFlashContainer& movie, const std::string& name, const wchar_t* object = L"obj")
    {
        movie.FSCommand(object, "<OnSubscribe>" + name + "</OnSubscribe>");
    }

    std::vector<int> asked;
};

} // namespace

TEST_F(LocalizationDomain, ASubscribedMovieAsksAndHearsItsLanguageBeforeTheCommandReturns)
{
    CFakeFlashContainer movie(71);
    movie.Register("LocalizationListener", "loc", "lang");
    Subscribe(movie, "languageChanged", L"loc");
    movie.FSCommand(L"loc", "<GetCurrentLanguage/>");
    EXPECT_EQ(std::vector<int>{71}, asked);
    EXPECT_EQ((Sets{{"loc:lang", kFrench}}), movie.set);
}

TEST_F(LocalizationDomain, AMovieThatDidNotSubscribeIsAskedForButHearsNothing)
{
    CFakeFlashContainer movie(72);
    movie.Register("LocalizationListener");
    movie.FSCommand(L"obj", "<getcurrentlanguage/>");
    EXPECT_EQ(std::vector<int>{72}, asked);
    EXPECT_TRUE(movie.set.empty());
}

TEST_F(LocalizationDomain, NamesMatchInAnyCaseButTheTextIsNotTrimmed)
{
    const struct {
        const char* name;
        std::string command;
        bool subscribes;
    } cases[] = {
        {"plain", "<OnSubscribe>languageChanged</OnSubscribe>", true},
        {"lower case", "<onsubscribe>languagechanged</onsubscribe>", true},
        {"upper case", "<ONSUBSCRIBE>LANGUAGECHANGED</ONSUBSCRIBE>", true},
        {"leading blank", "<OnSubscribe> languageChanged</OnSubscribe>", false},
        {"no text", "<OnSubscribe/>", false},
        {"unsubscription is no command here", "<OnUnsubscribe>languageChanged</OnUnsubscribe>", false},
    };
    for (const auto& c : cases) {
        EnhancedFlash::Shutdown();
        EnhancedFlash::Initialize();
        SetUp();
        CFakeFlashContainer movie(73);
        movie.Register("LocalizationListener");
        movie.FSCommand(L"obj", c.command);
        Localization()->OnLanguageChanged(73, CAtlString(L"fr_FR"));
        EXPECT_EQ(c.subscribes ? 1u : 0u, movie.set.size()) << c.name;
    }
}

TEST_F(LocalizationDomain, ASecondSubscriptionDoublesEveryChangeAndThereIsNoWayBack)
{
    CFakeFlashContainer movie(74);
    movie.Register("LocalizationListener");
    Subscribe(movie, "languageChanged");
    Subscribe(movie, "languageChanged");
    movie.FSCommand(L"obj", "<OnUnsubscribe>languageChanged</OnUnsubscribe>");
    Localization()->OnLanguageChanged(74, CAtlString(L"fr_FR"));
    EXPECT_EQ((Sets{{"obj:var", kFrench}, {"obj:var", kFrench}}), movie.set);
}

TEST_F(LocalizationDomain, EachRegistrationOfAPlayerHearsAtItsOwnTargetAndOtherPlayersHearNothing)
{
    CFakeFlashContainer movie(75);
    CFakeFlashContainer other(76);
    movie.Register("LocalizationListener", "a", "x");
    movie.Register("LocalizationListener", "b", "y");
    other.Register("LocalizationListener", "a", "x");
    Subscribe(movie, "languageChanged", L"a");
    Subscribe(movie, "languageChanged", L"b");
    Subscribe(other, "languageChanged", L"a");
    Localization()->OnLanguageChanged(75, CAtlString(L"fr_FR"));
    // Both events of the player act on each subscription of their player.
    EXPECT_EQ((Sets{{"a:x", kFrench}, {"b:y", kFrench}, {"a:x", kFrench}, {"b:y", kFrench}}), movie.set);
    EXPECT_TRUE(other.set.empty());
}

TEST_F(LocalizationDomain, TheLocaleGoesOutAsGiven)
{
    CFakeFlashContainer movie(77);
    movie.Register("LocalizationListener");
    Subscribe(movie, "languageChanged");
    Localization()->OnLanguageChanged(77, CAtlString(L"pt_BR"));
    Localization()->OnLanguageChanged(77, CAtlString());
    EXPECT_EQ((Sets{{"obj:var", "<languageChanged><id>35</id><locale>pt_BR</locale></languageChanged>"},
                    {"obj:var", "<languageChanged><id>35</id><locale></locale></languageChanged>"}}),
              movie.set);
}
