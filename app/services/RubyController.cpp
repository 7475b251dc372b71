#include "RubyController.h"

#include "Scripting.h"
#include "UnixWinEmul.h"
#include "utf8utils.h"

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
    const CAtlStringA bytes = MakeUTF8StringFromUnicodeString(script);
    Scripting::run_ruby_script(bytes.GetString());
}
