#include "RubyController.h"

#include "Scripting.h"
#include "UnixWinEmul.h"

RubyController* RubyController::GetInstance()
{
    static RubyController* instance = [] {
        ATLTRACE("Created ruby controller");
        return new RubyController;
    }();
    return instance;
}

RubyController::RubyController()
{
    ATLTRACE("starting ruby..");
    StartRuby();
}

void RubyController::StartRuby()
{
    Scripting::start_ruby();
}

void RubyController::StopRuby()
{
    Scripting::stop_ruby();
}

void RubyController::RunScript(CAtlString script)
{
    const CAtlStringA bytes(script);
    Scripting::run_ruby_script(bytes.GetString());
}
