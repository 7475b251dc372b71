#include "JSEngineStart.h"

#include <js/Initialization.h>
#include <js/Stack.h>
#include <jsapi.h>

#include <cstdlib>

namespace {

// The native stack a script may use before the engine stops it as too deep.
const size_t kStackQuota = 256 * 1024;

void StopEngine()
{
    // Its helper threads must end before the library's own statics go.
    JS_ShutDown();
}

// The thread's context goes with the thread; for the main thread that is
// before the exit handlers run, so before StopEngine.
struct ThreadContext {
    JSContext* context = nullptr;
    ~ThreadContext()
    {
        if (context)
            JS_DestroyContext(context);
    }
};

thread_local ThreadContext t_context;

} // namespace

bool StartJavaScriptEngine()
{
    static const bool started = JS_Init() && std::atexit(StopEngine) == 0;
    return started;
}

JSContext* JavaScriptContext()
{
    if (t_context.context || !StartJavaScriptEngine())
        return t_context.context;
    JSContext* context = JS_NewContext(JS::DefaultHeapMaxBytes);
    if (!context)
        return nullptr;
    JS_SetNativeStackQuota(context, kStackQuota);
    if (!JS::InitSelfHostedCode(context)) {
        JS_DestroyContext(context);
        return nullptr;
    }
    t_context.context = context;
    return context;
}
