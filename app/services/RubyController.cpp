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
    // The window needs no script to show: the interpreter, with its API script
    // and animation lists, starts with the first script, event or list read.
    Scripting::start_ruby_on_first_use();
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
