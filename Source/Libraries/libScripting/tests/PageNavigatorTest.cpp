/*
 * Exercises the page navigator, the document mutator, the value-returning delegates beneath such
 * calls and the start and end of the scripting services. Most tests register listeners that append
 * a word to a log, make one request, and compare the whole log, so a missing, extra or misplaced
 * call fails alike. The delegate tests use numbers instead, to show whose answer wins. The service
 * tests work on state shared by the process: one takes its registry entries out again, the other
 * runs its shutdown in a process of its own.
 */
#include "DocumentMutator.h"
#include "NPScriptPage.h"
#include "PageNavigator.h"
#include "RDelegate.h"
#include "ScriptService.h"
#include "ScriptingTestSupport.h"
#include "ServiceBroker.h"
#include "libServices.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

typedef std::vector<std::string> Log;

// The listener keeps its own copy of the word but only a reference to the log, so the log must
// still exist whenever the listener is called.
boost::function0<void> Note(Log& log, const std::string& what)
{
    return [&log, what] { log.push_back(what); };
}

// One row pairs a request with the registration of its own listener; member pointers let a single
// loop drive all rows.
struct NavigatorRequest {
    const char* name;
    int (IPageNavigator::*add)(boost::function0<void>);
    void (IPageNavigator::*request)();
};

TEST(PageNavigatorTest, EachMoveTellsItsListenerThenPageChanged)
{
    const NavigatorRequest requests[] = {
        {"next", &IPageNavigator::addNextPageListener, &IPageNavigator::nextPage},
        {"previous", &IPageNavigator::addPreviousPageListener, &IPageNavigator::previousPage},
        {"first", &IPageNavigator::addFirstPageListener, &IPageNavigator::firstPage},
        {"last", &IPageNavigator::addLastPageListener, &IPageNavigator::lastPage},
    };
    for (const NavigatorRequest& row : requests) {
        SCOPED_TRACE(row.name);
        CPageNavigator navigator;
        Log log;
        // Added before the others, yet expected last in the log: the order comes from the
        // navigator, not from the order of adding.
        navigator.addPageChangedListener(Note(log, "changed"));
        // All four listeners are present for each request, so a move that told the wrong one would
        // show up. For "next" the log must be exactly next, changed.
        for (const NavigatorRequest& other : requests)
            (navigator.*other.add)(Note(log, other.name));
        (navigator.*row.request)();
        EXPECT_EQ((Log{row.name, "changed"}), log);
    }
}

TEST(PageNavigatorTest, SetCurrentPageTellsOnlyTheSetPageListener)
{
    CPageNavigator navigator;
    Log log;
    navigator.addPageChangedListener(Note(log, "changed"));
    navigator.addSetPageListener([&log](PAGE_ID page) { log.push_back(QString(page).toStdString()); });
    // The page-changed listener stays silent here, unlike for the four moves; the log holds just
    // the id that was passed on.
    navigator.setCurrentPage(CAtlString(L"page3.svg"));
    EXPECT_EQ((Log{"page3.svg"}), log);
}

TEST(PageNavigatorTest, ListenerIdsCountPerDelegateAndAreNeverReused)
{
    CPageNavigator navigator;
    EXPECT_EQ(0, navigator.addNextPageListener([] {}));
    EXPECT_EQ(0, navigator.addGetPageListener([] { return CAtlString(L"a"); }));
    EXPECT_EQ(1, navigator.addNextPageListener([] {}));

    // The second removal finds id 0 already gone and must change nothing. The next listener then
    // gets 1 rather than the freed 0, so an old id can't come to mean a newer listener.
    navigator.removeGetPageListener(0);
    navigator.removeGetPageListener(0);
    EXPECT_EQ(1, navigator.addGetPageListener([] { return CAtlString(L"b"); }));
    EXPECT_EQ(CAtlString(L"b"), navigator.getCurrentPageId());
}

TEST(PageNavigatorTest, RemovedListenersAreNotCalledAndUnknownIdsAreIgnored)
{
    CPageNavigator navigator;
    Log log;
    const int first = navigator.addNextPageListener(Note(log, "first"));
    navigator.addNextPageListener(Note(log, "second"));
    navigator.removeNextPageListener(first);
    // Neither 7 nor -1 was ever handed out; removing them must leave "second" in place.
    navigator.removeNextPageListener(7);
    navigator.removeNextPageListener(-1);
    navigator.nextPage();
    EXPECT_EQ((Log{"second"}), log);
}

TEST(PageNavigatorTest, CurrentPageIsTheLastListenersAndEmptyWithoutOne)
{
    CPageNavigator navigator;
    EXPECT_TRUE(navigator.getCurrentPageId().IsEmpty());
    navigator.addGetPageListener([] { return CAtlString(L"page1.svg"); });
    navigator.addGetPageListener([] { return CAtlString(L"page2.svg"); });
    EXPECT_EQ(CAtlString(L"page2.svg"), navigator.getCurrentPageId());
}

// Both orders are tried because among equal priorities the listener added last gives the answer;
// with one order alone, that rule could pass for priority.
TEST(ValueDelegateTest, AnswerComesFromTheHighestPriorityWhateverTheOrderOfAdding)
{
    for (bool highFirst : {true, false}) {
        SCOPED_TRACE(highFirst);
        CRDelegate0<int> delegate;
        const auto one = [] { return 1; };
        const auto zero = [] { return 0; };
        if (highFirst) {
            delegate.addEventListener(one, ListenerPriority::PriorityValue(1));
            delegate.addEventListener(zero, ListenerPriority::Normal);
        } else {
            delegate.addEventListener(zero, ListenerPriority::Normal);
            delegate.addEventListener(one, ListenerPriority::PriorityValue(1));
        }
        EXPECT_EQ(1, delegate());
    }
}

TEST(ValueDelegateTest, BlockedListenersAreSkippedAndNoneLeftGivesTheDefault)
{
    CRDelegate0<int> delegate;
    // No listener has been added yet, hence -1; after two additions the last id is 1, since ids
    // start at 0.
    EXPECT_EQ(-1, delegate.getLastConnection());
    delegate += [] { return 5; };
    const int last = delegate.addEventListener([] { return 9; }, ListenerPriority::Normal);
    EXPECT_EQ(1, delegate.getLastConnection());

    delegate.block(last);
    EXPECT_EQ(5, delegate());
    delegate.unblock(last);
    EXPECT_EQ(9, delegate());
    // With both listeners blocked the call yields 0, the default int, rather than a value left
    // from an earlier call.
    delegate.blockAll();
    EXPECT_EQ(0, delegate());
    delegate.unblockAll();
    // Takes the listener's id, not the function; with 9 gone, the answer falls back to 5.
    delegate -= last;
    EXPECT_EQ(5, delegate());
}

// The request is a std::function because setPageName takes an argument, so one member pointer type
// would not fit all rows. A null add marks the row whose listener has a different signature.
struct MutatorRequest {
    const char* name;
    int (IDocumentMutator::*add)(boost::function0<void>);
    std::function<void(IDocumentMutator&)> request;
};

TEST(DocumentMutatorTest, EachChangeTellsItsListenerThenDocumentChanged)
{
    const MutatorRequest requests[] = {
        {"insert", &IDocumentMutator::addInsertPageListener, [](IDocumentMutator& m) { m.insertPage(); }},
        {"delete", &IDocumentMutator::addDeletePageListener, [](IDocumentMutator& m) { m.deletePage(); }},
        {"clear", &IDocumentMutator::addClearPageListener, [](IDocumentMutator& m) { m.clearPage(); }},
        {"name", nullptr, [](IDocumentMutator& m) { m.setPageName(CAtlString(L"name")); }},
    };
    for (const MutatorRequest& row : requests) {
        SCOPED_TRACE(row.name);
        CDocumentMutator mutator;
        Log log;
        mutator.addDocumentChangedListener(Note(log, "changed"));
        for (const MutatorRequest& other : requests) {
            if (other.add)
                (mutator.*other.add)(Note(log, other.name));
        }
        // Registered apart from the loop because this listener receives the new name.
        mutator.addSetPageNameListener([&log](CAtlString) { log.push_back("name"); });
        row.request(mutator);
        EXPECT_EQ((Log{row.name, "changed"}), log);
    }
}

TEST(DocumentMutatorTest, PageNameIsReadWithoutADocumentChange)
{
    CDocumentMutator mutator;
    Log log;
    mutator.addDocumentChangedListener(Note(log, "changed"));
    // Nothing in the program answers the name: an empty one, not a failure.
    EXPECT_TRUE(mutator.getPageName().IsEmpty());
    mutator.addGetPageNameListener([] { return CAtlString(L"Intro"); });
    EXPECT_EQ(CAtlString(L"Intro"), mutator.getPageName());
    EXPECT_TRUE(log.empty());
}

TEST(ScriptServicesTest, InitializeEntersTheThreeServicesUnderTheirGuids)
{
    Scripting::InitializeServices();
    // A repeated call must leave the same three services registered.
    Scripting::InitializeServices();
    CServiceManager* registry = ServiceBroker::GetInstance();
    IGeneric* script = registry->getComponent(CAtlString(L"{58147EE2-25F3-447c-9435-5CF820F97A37}"));
    IGeneric* navigator = registry->getComponent(CAtlString(L"{706C572F-C69D-495d-B2A2-0CF23A639344}"));
    IGeneric* mutator = registry->getComponent(CAtlString(L"{4036A806-2D2C-44f3-AA8F-66DDB9646461}"));
    // The registry hands out IGeneric pointers, so each service is cast to that base before the
    // addresses are compared.
    EXPECT_EQ(static_cast<IGeneric*>(Scripting::GetScriptService()), script);
    EXPECT_EQ(static_cast<IGeneric*>(Scripting::GetPageNavigator()), navigator);
    EXPECT_EQ(static_cast<IGeneric*>(Scripting::GetDocumentMutator()), mutator);
    // Stops the test here on null, because the next line dereferences the pointer.
    ASSERT_NE(nullptr, script);
    EXPECT_NE(nullptr, dynamic_cast<IScriptService*>(script->queryInterface(CAtlString(SCRIPT_SERVICE_GUID))));
    // The registry is shared, so entries left in it would be visible to later tests in this
    // process.
    registry->unregisterComponent(script);
    registry->unregisterComponent(navigator);
    registry->unregisterComponent(mutator);
}

// The program ends the engine before it exits; nothing runs afterwards and
// the exit itself stays clean.
TEST(ScriptServicesTest, ShutdownEndsTheEngineForGood)
{
    // Shutdown can't be undone, so it would spoil other tests in the same process. The returned
    // text names the step that failed; an empty one means success.
    EXPECT_IN_FRESH_PROCESS([]() -> std::string {
        Scripting::InitializeServices();
        CScriptService* service = Scripting::GetScriptService();
        // Shows that scripts do run first; otherwise the refusals below would prove nothing about
        // the shutdown.
        if (!service->RunScript("var x = 1;", nullptr, nullptr, nullptr))
            return "no script ran before the shutdown";
        Scripting::ShutdownServices();
        Scripting::ShutdownServices();
        if (service->RunScript("var y = 1;", nullptr, nullptr, nullptr))
            return "a script ran after the shutdown";
        if (CNPScriptPage::Create())
            return "a script page was made after the shutdown";
        // Even a service constructed after the shutdown must not bring the engine back.
        CScriptService late;
        if (late.Engine())
            return "an engine was made after the shutdown";
        return "";
    });
}

} // namespace
