/*
 * Forwards each call to the single interpreter kept in s_engine, so that callers need not check
 * for one: while it is null, both starts return null and the others do nothing.
 */
#include "Scripting.h"

namespace {

Scripting::IRubyEngine* s_engine = nullptr;

} // namespace

namespace Scripting {

void SetRubyEngine(IRubyEngine* engine)
{
    s_engine = engine;
}

IRubyEngine* GetRubyEngine()
{
    return s_engine;
}

IFoliosetDocument* start_ruby()
{
    return s_engine ? s_engine->Start() : nullptr;
}

IFoliosetDocument* start_ruby_on_first_use()
{
    return s_engine ? s_engine->StartOnFirstUse() : nullptr;
}

void stop_ruby()
{
    if (s_engine)
        s_engine->Stop();
}

void run_ruby_script(const char* script)
{
    if (s_engine && script)
        s_engine->Run(script);
}

} // namespace Scripting
