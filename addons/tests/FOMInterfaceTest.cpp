/*
 * Exercises the static adapter calls between add-on code and the application: locales, page
 * messages, links and sounds, the current document and page, Ruby scripts and animation options.
 * Several tests pin the answer given when what stands behind a call is absent: null, false, -1 or
 * an empty string. The application pointer, the Ruby engine and the animation controller are
 * shared by the whole process, so a test that installs a local object has to take it out again.
 */
#include "AddonTestSupport.h"

#include "AnimationUIController.h"
#include "INotePageModel.h"
#include "IPageListModel.h"
#include "Scripting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordingRuby : public Scripting::IRubyEngine
{
public:
    IFoliosetDocument* Start() override { return nullptr; }
    void Stop() override {}
    // The text is copied into a std::string, so the record outlives the caller's pointer. Building
    // a string from null is undefined, so null has to be filtered before it gets here.
    void Run(const char* script) override { scripts.push_back(script); }
    std::vector<std::string> scripts;
};

TEST(Locales, BoardLanguagesSplitIntoLanguageAndCountry)
{
    // The first hyphen or underscore ends the language, and a later hyphen turns into an
    // underscore: sr-Latn-RS gives sr and Latn_RS. A separator at the very start splits nothing,
    // so _GB stays whole as the language.
    struct Case {
        const wchar_t* code;
        const wchar_t* language;
        const wchar_t* country;
    } cases[] = {
        {L"en-GB", L"en", L"GB"}, {L"fr", L"fr", L""},       {L"zh_TW", L"zh", L"TW"},
        {L"_GB", L"_GB", L""},    {L"sr-Latn-RS", L"sr", L"Latn_RS"}, {L"", L"", L""},
    };
    for (const Case& c : cases) {
        // Both outputs start filled, so a case that expects an empty text passes only if the call
        // clears them.
        CAtlString language(L"stale"), country(L"stale");
        FOMInterface::SplitLocale(CAtlString(c.code), language, country);
        EXPECT_EQ(CAtlString(c.language), language) << c.code;
        EXPECT_EQ(CAtlString(c.country), country) << c.code;
    }
}

TEST(Locales, OnlyTheThreeKnownKindsHaveALocale)
{
    CAtlString language(L"stale"), country(L"stale");
    FOMInterface::getLocale(static_cast<FOMInterface::eLocales>(3), language, country);
    EXPECT_TRUE(language.IsEmpty());
    EXPECT_TRUE(country.IsEmpty());
    CAtlString ui, uiCountry, ink, inkCountry;
    FOMInterface::getLocale(FOMInterface::eLocaleUI, ui, uiCountry);
    FOMInterface::getLocale(FOMInterface::eLocaleInkRecognition, ink, inkCountry);
    EXPECT_FALSE(ui.IsEmpty());
    EXPECT_EQ(ui, ink);
    EXPECT_EQ(uiCountry, inkCountry);
}

TEST(PageAdapters, WithoutAPageNothingIsShownOpenedOrPlayed)
{
    CTestApplication app;
    app.OpenDocument();
    EXPECT_EQ(-1, WBPInterface::displayMessage(CAtlString(L"hello"), RectF(0, 0, 10, 10), Color(), Color(), 12.0f,
                                               Color(), 1.0f));
    // No message was shown in this test, so 3 names nothing here; the call just has to return.
    WBPInterface::removeMessage(3);
    EXPECT_FALSE(WBPInterface::activateHyperlink(CAtlString(L"http://127.0.0.1/")));
    EXPECT_FALSE(WBPInterface::invokeAttachedSound(nullptr, CAtlString(L"/tmp/none.wav")));
}

TEST(DocumentAdapters, WithoutAnApplicationEverythingIsAbsent)
{
    FOMInterface::SetApplication(nullptr);
    EXPECT_EQ(nullptr, FOMInterface::getCurrentDocument());
    EXPECT_EQ(nullptr, FOMInterface::getCurrentPageModel());
    EXPECT_FALSE(FOMInterface::getCurrentPageModelPtr());
    EXPECT_FALSE(FOMInterface::getCurrentPageControllerPtr());
    CAtlString guid(L"x");
    EXPECT_EQ(nullptr, FOMInterface::getAnnotationByGuid(guid));
}

TEST(DocumentAdapters, ThePagePointersFollowTheShownPage)
{
    CTestApplication app;
    app.OpenDocument(2);
    boost::shared_ptr<IPageListModel> pages = app.document->GetPageListModel();
    ASSERT_EQ(2u, pages->GetNumberOfPages());
    boost::shared_ptr<IDocumentUIState> state = app.document->GetDocUIState();
    // The second round runs after a step to the previous page, so pointers remembered from the
    // first round would no longer match.
    for (int step = 0; step < 2; ++step) {
        const PAGE_ID shown = state->GetCurrentPage();
        ASSERT_TRUE(FOMInterface::getCurrentPageModelPtr());
        EXPECT_EQ(shown, FOMInterface::getCurrentPageModelPtr()->GetUniquePageID());
        EXPECT_EQ(pages->GetPageController(shown), FOMInterface::getCurrentPageControllerPtr());
        state->ViewPreviousPage();
    }
}

TEST(ScriptAdapters, RubyScriptsReachTheEngineAndNullIsIgnored)
{
    RecordingRuby ruby;
    Scripting::SetRubyEngine(&ruby);
    FOMInterface::runRubyScript("puts 1");
    FOMInterface::runRubyScript(nullptr);
    // The engine lives on this test's stack and must be taken out before it goes.
    Scripting::SetRubyEngine(nullptr);
    EXPECT_EQ((std::vector<std::string>{"puts 1"}), ruby.scripts);
}

TEST(ScriptAdapters, AnimationOptionsComeFromTheControllerOfTheProcess)
{
    Scripting::GetAnimationUIController()->SetOptionsForAnimation(CAtlString(L"spin"),
                                                                  {CAtlString(L"speed"), CAtlString(L"repeats")});
    CAtlArray<CAtlString> options;
    FOMInterface::GetAvailableOptionsForAnimation(CAtlString(L"spin"), options);
    ASSERT_EQ(2u, options.GetCount());
    EXPECT_EQ(CAtlString(L"speed"), options[0]);
    CAtlArray<CAtlString> none;
    FOMInterface::GetAvailableOptionsForAnimation(CAtlString(L"fade"), none);
    EXPECT_EQ(0u, none.GetCount());
}

} // namespace
