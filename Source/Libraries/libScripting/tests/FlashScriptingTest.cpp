// A movie's scripting commands reach the real script service through the
// running bridge.
#include "EnhancedFlash.h"
#include "GenPtr.h"
#include "IFlashCommunicationComponent.h"
#include "PageNavigator.h"
#include "ScriptService.h"
#include "ServiceBroker.h"

#include <gtest/gtest.h>

#include <QString>

#include <string>
#include <vector>

namespace {

// Puts a real script service and page navigator behind the broker and records in calls, in order,
// what reaches them: a page turn by its name, a queued text after the word queued.
class FlashScriptingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, service.Engine());
        EnhancedFlash::Initialize();
        navigator.addNextPageListener([this] { calls.push_back("next"); });
        navigator.addLastPageListener([this] { calls.push_back("last"); });
        service.addEvaluateListener([this](CAtlString text) { calls.push_back("queued " + QString(text).toStdString()); });
        ServiceBroker::GetInstance()->registerComponent(&service);
        ServiceBroker::GetInstance()->registerComponent(&navigator);
    }
    void TearDown() override
    {
        // The broker was given the addresses of these two members, so they are taken out before
        // the fixture is destroyed.
        ServiceBroker::GetInstance()->unregisterComponent(&navigator);
        ServiceBroker::GetInstance()->unregisterComponent(&service);
        EnhancedFlash::Shutdown();
    }

    static void FSCommand(const wchar_t* command, const wchar_t* arguments)
    {
        if (IFlashCommunicationComponent* bridge = FindComponent<IFlashCommunicationComponent>(FLASH_COMMUNICATION_GUID))
            bridge->FSCommand(7, CAtlString(command), CAtlString(arguments));
    }

    CScriptService service;
    CPageNavigator navigator;
    std::vector<std::string> calls;
};

} // namespace

TEST_F(FlashScriptingTest, LoadscriptRunsAtOnceAndExecuteGoesToTheViewsQueue)
{
    // Registers the object name js, to which the commands below are addressed.
    FSCommand(L"register", L"<reg><type>ScriptingListener</type><object>js</object><variable>v</variable></reg>");
    // The command is XML, so the less-than sign is escaped; the page turns only if the script
    // reads 1 < 2 again.
    FSCommand(L"js", L"<loadscript>if (1 &lt; 2) nextPage();</loadscript>");
    FSCommand(L"js", L"<execute>lastPage();</execute>");
    // A broken script stops there; the movie hears nothing of it.
    FSCommand(L"js", L"<loadscript>nextPage(); var = ;</loadscript>");
    // There is no last entry, because the executed text only reached the evaluate listener, and
    // just one next, because the text with the syntax error ran none of its statements.
    EXPECT_EQ((std::vector<std::string>{"next", "queued lastPage();"}), calls);
}
