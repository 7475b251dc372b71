/*
 * Runs JavaScript through CScriptService and checks what reaches the page services behind it.
 * Script functions such as nextPage look for a navigator or mutator in the ServiceBroker registry,
 * and the fakes entered there write each call into a list that the tests compare. The fixture
 * makes the engine before each test and presets the error outputs with markers, so an output left
 * alone can be told from one written. The plain tests at the end build their own services, because
 * they check when the engine is made, ended and shared within a thread.
 */
#include "DocumentMutator.h"
#include "NPScriptPage.h"
#include "PageNavigator.h"
#include "ScriptService.h"
#include "ServiceBroker.h"

#include <gtest/gtest.h>

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace {

// Gives UTF-8, which is why expected texts with other than ASCII letters are spelled as UTF-8
// bytes.
std::string Text(const CAtlString& text)
{
    return QString(text).toStdString();
}

// A script service with fake page services behind it, entered in the
// registry only when a test asks for them.
class ScriptServiceTest : public ::testing::Test
{
protected:
    // Asking for the engine makes it, and a null one ends the test here before its body runs.
    void SetUp() override { ASSERT_NE(nullptr, service.Engine()); }

    // The registry gets a plain pointer while the fixture keeps ownership. The page name is
    // answered without an entry in calls, so getPageId leaves no trace there.
    void WithNavigator()
    {
        navigator.reset(new CPageNavigator);
        navigator->addSetPageListener([this](PAGE_ID page) { calls.push_back("set " + Text(page)); });
        navigator->addGetPageListener([] { return CAtlString(L"page2.svg"); });
        navigator->addNextPageListener([this] { calls.push_back("next"); });
        navigator->addPreviousPageListener([this] { calls.push_back("previous"); });
        navigator->addFirstPageListener([this] { calls.push_back("first"); });
        navigator->addLastPageListener([this] { calls.push_back("last"); });
        ServiceBroker::GetInstance()->registerComponent(navigator.get());
    }

    // Like the program's: nobody answers the page name.
    void WithMutator()
    {
        mutator.reset(new CDocumentMutator);
        mutator->addInsertPageListener([this] { calls.push_back("insert"); });
        mutator->addDeletePageListener([this] { calls.push_back("delete"); });
        mutator->addClearPageListener([this] { calls.push_back("clear"); });
        mutator->addSetPageNameListener([this](CAtlString name) { calls.push_back("name " + Text(name)); });
        ServiceBroker::GetInstance()->registerComponent(mutator.get());
    }

    // Sets both outputs to markers before each run: a line of 99 or the text "untouched"
    // afterwards means that RunScript did not write them.
    bool Run(const char* script)
    {
        line = 99;
        error = CAtlString(L"untouched");
        return service.RunScript(script, nullptr, &line, &error);
    }

    // Declared before the page services, so it is destroyed after them.
    CScriptService service;
    std::unique_ptr<CPageNavigator> navigator;
    std::unique_ptr<CDocumentMutator> mutator;
    std::vector<std::string> calls;
    unsigned int line = 0;
    CAtlString error;
};

// One row: the script, which services exist, whether the run succeeds, and the calls expected in
// their order.
struct PageCall {
    const char* script;
    bool navigatorThere;
    bool mutatorThere;
    bool succeeds;
    std::vector<std::string> calls;
};

TEST_F(ScriptServiceTest, PageFunctionsReachTheirServiceOrFailAsTheyShould)
{
    // Without their service, plain commands such as nextPage succeed and do nothing, while
    // displayPage, getPageId and setPageName end the script with an error. The byte strings are
    // split before the letter e because a hex escape takes in every hex digit that follows, and e
    // is one.
    const PageCall cases[] = {
        {"nextPage();", true, false, true, {"next"}},
        {"previousPage(); firstPage(); lastPage();", true, false, true, {"previous", "first", "last"}},
        {"nextPage(); lastPage();", false, false, true, {}},
        {"displayPage('page3.svg');", true, false, true, {"set page3.svg"}},
        {"displayPage();", true, false, false, {}},
        {"displayPage(3);", true, false, false, {}},
        {"displayPage('page3.svg');", false, false, false, {}},
        {"if (getPageId() !== 'page2.svg') throw 'wrong id';", true, false, true, {}},
        {"getPageId();", false, false, false, {}},
        {"insertPage(); deletePage(); clearPage();", false, true, true, {"insert", "delete", "clear"}},
        {"insertPage();", false, false, true, {}},
        {"setPageName('Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC');", false, true, true, {"name Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC"}},
        {"setPageName(5);", false, true, false, {}},
        {"setPageName('x');", false, false, false, {}},
        // No listener answers the name: an empty string, not a broken call.
        {"if (getPageName() !== '') throw 'not empty';", false, true, true, {}},
        {"if (getPageName() !== undefined) throw 'no mutator';", false, false, true, {}},
        {"alert('hello');", false, false, true, {}},
        {"alert();", false, false, false, {}},
        // A failing call ends the script: what follows does not run.
        {"displayPage(); nextPage();", true, false, false, {}},
    };
    for (const PageCall& row : cases) {
        SCOPED_TRACE(row.script);
        // Rows without a service depend on this: the one made for an earlier row must no longer be
        // found through the registry.
        navigator.reset();
        mutator.reset();
        calls.clear();
        if (row.navigatorThere)
            WithNavigator();
        if (row.mutatorThere)
            WithMutator();
        EXPECT_EQ(row.succeeds, Run(row.script));
        EXPECT_EQ(row.calls, calls);
    }
}

TEST_F(ScriptServiceTest, ErrorsGiveTheirLineCountedFromZeroAndTheEnginesMessage)
{
    // The fault is on the third line, which is 2 when counting from zero.
    EXPECT_FALSE(Run("var a = 1;\nvar b = 2;\nvar = ;\n"));
    EXPECT_EQ(2u, line);
    EXPECT_NE(std::string::npos, Text(error).find("SyntaxError")) << Text(error);

    // The leading newline moves the throw to the second line, so 1 is expected. The é must come
    // through the engine's message as the same two bytes.
    EXPECT_FALSE(Run("\nthrow new Error('second \xC3\xA9');"));
    EXPECT_EQ(1u, line);
    EXPECT_NE(std::string::npos, Text(error).find("second \xC3\xA9")) << Text(error);
}

TEST_F(ScriptServiceTest, EachRunAnswersItsOwnErrorAndSuccessTouchesNothing)
{
    EXPECT_FALSE(Run("\n\nthrow 'first';"));
    EXPECT_EQ(2u, line);
    EXPECT_TRUE(Run("1;"));
    // A successful run writes neither output, so a caller has to look at the result before reading
    // them.
    EXPECT_EQ(99u, line);
    EXPECT_EQ(CAtlString(L"untouched"), error);

    // A failing page function gives no engine report: its own reason and
    // line, never the previous run's.
    EXPECT_FALSE(Run("displayPage(1);"));
    EXPECT_EQ(0u, line);
    EXPECT_EQ(std::string::npos, Text(error).find("first")) << Text(error);
    EXPECT_NE(std::string::npos, Text(error).find("displayPage")) << Text(error);
}

TEST_F(ScriptServiceTest, ScriptsShareTheirGlobalsFromRunToRun)
{
    EXPECT_TRUE(Run("var kept = 41; function more(x) { return x + 1; }"));
    // Both the variable and the function come from the run before: more(41) gives 42, and anything
    // else throws.
    EXPECT_TRUE(Run("if (more(kept) !== 42) throw 'lost';"));
}

TEST_F(ScriptServiceTest, AnEndlessScriptIsStoppedAndTheEngineStaysUsable)
{
    // The budget stays set for the later run too. The 100 ms used up by the endless loop must not
    // count against the next script.
    service.Engine()->SetTimeBudget(std::chrono::milliseconds(100));
    EXPECT_FALSE(Run("while (true) {}"));
    EXPECT_FALSE(error.IsEmpty());
    // Not empty and not the marker: the stopped run wrote a message of its own.
    EXPECT_NE(CAtlString(L"untouched"), error);
    EXPECT_TRUE(Run("var after = 1;"));
}

TEST_F(ScriptServiceTest, EndlessRecursionFailsInsteadOfOverflowingTheStack)
{
    // The addition after the call leaves work in every frame, so the recursion cannot be carried
    // out as a loop and really uses up the stack.
    EXPECT_FALSE(Run("function down(n) { return down(n + 1) + 1; }\ndown(0);"));
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_TRUE(Run("1;"));
}

TEST_F(ScriptServiceTest, RunWithoutErrorOutputsStillReportsFailure)
{
    // Each output may be null when the caller wants only the result. A null script counts as a
    // failure.
    EXPECT_FALSE(service.RunScript("throw 1;", nullptr, nullptr, nullptr));
    EXPECT_TRUE(service.RunScript("1;", nullptr, nullptr, nullptr));
    EXPECT_FALSE(service.RunScript(nullptr, nullptr, nullptr, nullptr));
}

TEST_F(ScriptServiceTest, EvaluateOnlyPassesTheTextToItsListeners)
{
    // Nobody listens yet, so this text is dropped; it is not kept for the listener added next.
    service.evaluate(CAtlString(L"nextPage();"));
    std::vector<std::string> heard;
    const int id = service.addEvaluateListener([&heard](CAtlString text) { heard.push_back(Text(text)); });
    // Ids start at 0, so 0 is a valid id and no sign of failure.
    EXPECT_EQ(0, id);
    // With a navigator present, running the text would enter "next" in calls. The empty list below
    // proves that it was only passed on.
    WithNavigator();
    service.evaluate(CAtlString(L"nextPage();"));
    EXPECT_EQ((std::vector<std::string>{"nextPage();"}), heard);
    EXPECT_TRUE(calls.empty());
    service.removeEvaluateListener(id);
    service.evaluate(CAtlString(L"again"));
    EXPECT_EQ(1u, heard.size());
}

TEST_F(ScriptServiceTest, FurtherFunctionsCanBeRegistered)
{
    // A lambda can become a plain function pointer only if it captures nothing, so the counter is
    // static. It is set to 0 separately because a static keeps its value if the test is repeated
    // in one process.
    static int called = 0;
    called = 0;
    const CJSEngine::Native count = [](JSContext*, unsigned, JS::Value*) {
        ++called;
        // True tells the engine that the call succeeded; false would end the script.
        return true;
    };
    EXPECT_TRUE(service.RegisterFunction("countMe", count, 0, 0));
    EXPECT_TRUE(Run("countMe(); countMe();"));
    EXPECT_EQ(2, called);
}

// A program that runs no script never starts the engine and its threads.
TEST(ScriptServiceStartTest, TheEngineIsMadeByTheFirstScriptNotByTheService)
{
    // Uses no fixture, since the fixture's SetUp would already have made the engine.
    CScriptService service;
    EXPECT_FALSE(service.EngineMade());
    service.evaluate(CAtlString(L"1;"));
    EXPECT_FALSE(service.EngineMade());
    // Only names the function and calls nothing. The run succeeds because the page functions are
    // already defined when the first script starts.
    EXPECT_TRUE(service.RunScript("insertPage;", nullptr, nullptr, nullptr));
    EXPECT_TRUE(service.EngineMade());
}

TEST(ScriptServiceStartTest, AServiceEndedBeforeItsFirstScriptMakesNoEngine)
{
    CScriptService service;
    // Shutting down is final even when no engine was made yet: later runs fail and Engine()
    // answers null instead of making one.
    service.ShutDownEngine();
    EXPECT_FALSE(service.RunScript("1;", nullptr, nullptr, nullptr));
    EXPECT_FALSE(service.EngineMade());
    EXPECT_EQ(nullptr, service.Engine());
}

TEST(ScriptServiceShutDownTest, AServiceWithoutEngineFailsEveryRunAndLeavesOutputs)
{
    CScriptService service;
    service.ShutDownEngine();
    unsigned int line = 7;
    CAtlString error(L"kept");
    // Unlike a script error, a run without an engine leaves the outputs as they were, so false
    // does not promise a message.
    EXPECT_FALSE(service.RunScript("1;", nullptr, &line, &error));
    EXPECT_EQ(7u, line);
    EXPECT_EQ(CAtlString(L"kept"), error);
    EXPECT_FALSE(service.RegisterFunction("f", nullptr, 0, 0));
}

} // namespace

namespace {

// The engine allows one context per thread: the plug-in's script page and
// the service live side by side in it, each with its own globals.
TEST(ScriptServiceSharingTest, APluginScriptPageAndTheServiceShareTheThreadsEngine)
{
    CScriptService service;
    std::unique_ptr<CNPScriptPage> page = CNPScriptPage::Create();
    ASSERT_NE(nullptr, page);
    CScriptService second;
    EXPECT_TRUE(service.RunScript("var mine = 1;", nullptr, nullptr, nullptr));
    // typeof does not throw for an unknown name, so the script fails only if the page's window is
    // visible to the service.
    EXPECT_TRUE(service.RunScript("if (typeof window !== 'undefined') throw 'shared';", nullptr, nullptr, nullptr));
    // Reading an undeclared name throws, so this failure shows that the second service does not
    // see the first one's variable.
    EXPECT_FALSE(second.RunScript("mine;", nullptr, nullptr, nullptr));
    // Ending the page must not take the shared context or the service's globals with it.
    page.reset();
    EXPECT_TRUE(service.RunScript("if (mine !== 1) throw 'lost';", nullptr, nullptr, nullptr));
}

} // namespace

namespace {

// The context outlives them all: what each one leaves must not fill its heap.
TEST(ScriptServiceSharingTest, ServicesMadeOneAfterAnotherEachGetAnEngine)
{
    for (int i = 0; i < 1000; ++i) {
        // Destroyed at the end of each pass, so the services follow one another and only what they
        // leave behind can add up.
        CScriptService service;
        ASSERT_NE(nullptr, service.Engine()) << i;
        // The result is not checked; the run is there so that each service has executed something
        // before it goes.
        service.RunScript("insertPage(); clePage();", nullptr, nullptr, nullptr);
    }
}

} // namespace

namespace {

TEST(ScriptServiceSharingTest, PluginScriptPagesMadeOneAfterAnotherEachGetTheirGlobal)
{
    // The page is a temporary that is gone before the next pass, so no two of these pages live at
    // the same time.
    for (int i = 0; i < 1000; ++i)
        ASSERT_NE(nullptr, CNPScriptPage::Create()) << i;
}

} // namespace
