/*
 * Checks that script commands from a movie reach the script service. A movie registered as a
 * ScriptingListener sends an execute or loadscript command, the bridge passes its text to the
 * service found through the ServiceBroker, and a recording service notes the call. The service is
 * registered after the bridge is up and taken out before the bridge goes down.
 */
#include "BridgeTestSupport.h"
#include "FakeFlashContainer.h"
#include "IScriptService.h"
#include "IScriptingComponent.h"
#include "ServiceBroker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A script service that records what it is asked to do.
class CRecordingScriptService : public IScriptService {
public:
    // The service declares its interface and GUID here, before the fixture hands it to the broker.
    CRecordingScriptService()
    {
        AddGenericInterface();
        AddSupportedInterface(CAtlString(L"IScriptService"), CAtlString(SCRIPT_SERVICE_GUID));
    }
    void evaluate(CAtlString text) override { calls.push_back("evaluate [" + CFakeFlashContainer::Narrow(text) + "]"); }
    int addEvaluateListener(boost::function1<void, CAtlString>) override { return -1; }
    void removeEvaluateListener(int) override {}
    // Any output pointer that is not null adds " with outputs" to the record. The expected strings
    // lack it, so the bridge has to pass null for all three.
    bool RunScript(char const* script, CScriptListener* listener, unsigned int* line, CAtlString* error) override
    {
        calls.push_back(std::string("run [") + script + "]" + (listener || line || error ? " with outputs" : ""));
        return false;
    }

    std::vector<std::string> calls;
};

class ScriptingDomain : public RunningBridge {
protected:
    void SetUp() override
    {
        RunningBridge::SetUp();
        ServiceBroker::GetInstance()->registerComponent(&service);
    }
    // Undoes SetUp in reverse order. The broker was given the address of a fixture member, so it
    // must let go of it before the fixture is destroyed.
    void TearDown() override
    {
        ServiceBroker::GetInstance()->unregisterComponent(&service);
        RunningBridge::TearDown();
    }

    CRecordingScriptService service;
};

} // namespace

TEST_F(ScriptingDomain, ExecuteIsEvaluatedAndLoadscriptRunsWithTheEntitiesDecoded)
{
    CFakeFlashContainer movie(101);
    movie.Register("ScriptingListener", "js");
    // An execute root leads to evaluate and a loadscript root to RunScript. Missing text still
    // makes a call, with an empty script, whereas an unknown root or broken XML makes none.
    const struct {
        const char* name;
        std::string command;
        std::vector<std::string> calls;
    } cases[] = {
        {"execute", "<execute>if (a &lt; 2 &amp;&amp; b) nextPage();</execute>",
         {"evaluate [if (a < 2 && b) nextPage();]"}},
        {"execute in capitals", "<EXECUTE>lastPage();</EXECUTE>", {"evaluate [lastPage();]"}},
        {"loadscript", "<loadscript><![CDATA[var s = \"\u00e9\";]]></loadscript>", {"run [var s = \"\u00e9\";]"}},
        {"loadscript in another case", "<LoadScript>firstPage();</LoadScript>", {"run [firstPage();]"}},
        {"an element in place of text", "<execute><script>x()</script></execute>", {"evaluate []"}},
        {"no text", "<loadscript/>", {"run []"}},
        {"another root", "<eval>x()</eval>", {}},
        {"not XML", "execute x()", {}},
    };
    for (const auto& c : cases) {
        service.calls.clear();
        // "JS" against the registered "js" shows that object names match in any letter case.
        movie.FSCommand(L"JS", c.command);
        EXPECT_EQ(c.calls, service.calls) << c.name;
    }
    EXPECT_TRUE(movie.set.empty());
}

TEST_F(ScriptingDomain, OnlyTheRegisteredObjectAndPlayerRunScripts)
{
    CFakeFlashContainer movie(102);
    CFakeFlashContainer other(103);
    movie.Register("ScriptingListener", "js");
    // The object name is right, but player 103 has no registration.
    other.FSCommand(L"js", "<execute>x()</execute>");
    movie.FSCommand(L"other", "<execute>x()</execute>");
    EXPECT_TRUE(service.calls.empty());
}

TEST_F(ScriptingDomain, TwoRegistrationsRunEachScriptTwice)
{
    CFakeFlashContainer movie(104);
    movie.Register("ScriptingListener");
    movie.Register("ScriptingListener");
    movie.FSCommand(L"obj", "<loadscript>x()</loadscript>");
    // Both registrations match the same object, so each of them runs the script.
    EXPECT_EQ((std::vector<std::string>{"run [x()]", "run [x()]"}), service.calls);
}

TEST_F(ScriptingDomain, WithoutTheScriptServiceTheScriptIsDropped)
{
    ServiceBroker::GetInstance()->unregisterComponent(&service);
    CFakeFlashContainer movie(105);
    movie.Register("ScriptingListener");
    movie.FSCommand(L"obj", "<loadscript>x()</loadscript>");
    // The service is put back before the checks so that TearDown finds it registered. The empty
    // record also shows that the script was not kept for later delivery.
    ServiceBroker::GetInstance()->registerComponent(&service);
    EXPECT_TRUE(service.calls.empty());
    EXPECT_NE(nullptr, Host<IScriptingComponent>(SCRIPTING_GUID));
}
