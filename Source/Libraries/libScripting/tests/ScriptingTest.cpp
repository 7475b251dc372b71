#include "Scripting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordingEngine : public Scripting::IRubyEngine
{
public:
    IFoliosetDocument* Start() override
    {
        calls.push_back("start");
        return document;
    }
    void Stop() override { calls.push_back("stop"); }
    void Run(const char* script) override { calls.push_back(std::string("run ") + script); }

    IFoliosetDocument* document = reinterpret_cast<IFoliosetDocument*>(0x10);
    std::vector<std::string> calls;
};

} // namespace

TEST(Scripting, WithoutAnInterpreterNothingRuns)
{
    Scripting::SetRubyEngine(nullptr);
    EXPECT_EQ(nullptr, Scripting::start_ruby());
    Scripting::stop_ruby();
    Scripting::run_ruby_script("puts 1");
    Scripting::run_ruby_script(nullptr);
}

TEST(Scripting, CallsReachTheRegisteredInterpreter)
{
    RecordingEngine engine;
    Scripting::SetRubyEngine(&engine);
    EXPECT_EQ(engine.document, Scripting::start_ruby());
    Scripting::run_ruby_script("puts 1");
    Scripting::run_ruby_script(nullptr);
    Scripting::stop_ruby();
    Scripting::SetRubyEngine(nullptr);
    Scripting::stop_ruby();
    EXPECT_EQ((std::vector<std::string>{"start", "run puts 1", "stop"}), engine.calls);
}
