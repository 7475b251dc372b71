#include "JSEngineStart.h"

#include "ScriptTimeLimit.h"

#include <js/Initialization.h>
#include <js/Stack.h>
#include <jsapi.h>

#include <cstdlib>

namespace {

// The native stack a script may use before the engine stops it as too deep.
const size_t kStackQuota = 256 * 1024;

bool g_started = false;
bool g_stopped = false;

// Its helper threads must end before the library's own statics go: at exit
// at the latest, when the program has not stopped it itself.
void StopEngine()
{
    StopJavaScriptEngine();
}

// The thread's context. A plain pointer, so that it can still be read after
// the thread's objects are gone at exit.
thread_local JSContext* t_context = nullptr;

void destroyContext()
{
    if (t_context) {
        JS_DestroyContext(t_context);
        t_context = nullptr;
    }
}

// The context goes with its thread; for the main thread that may be before
// or after the exit handlers run, and only the first of the two acts.
struct ThreadContextEnd {
    ~ThreadContextEnd() { destroyContext(); }
};

thread_local ThreadContextEnd t_contextEnd;

} // namespace

bool StartJavaScriptEngine()
{
    static const bool started = [] {
        g_started = JS_Init();
        return g_started && std::atexit(StopEngine) == 0;
    }();
    return started && !g_stopped;
}

JSContext* JavaScriptContext()
{
    if (t_context || !StartJavaScriptEngine())
        return t_context;
    JSContext* context = JS_NewContext(JS::DefaultHeapMaxBytes);
    if (!context)
        return nullptr;
    JS_SetNativeStackQuota(context, kStackQuota);
    if (!JS::InitSelfHostedCode(context) || !CScriptTimeLimit::Watch(context)) {
        JS_DestroyContext(context);
        return nullptr;
    }
    t_context = context;
    // Names the end object so that this thread destroys its context.
    (void)&t_contextEnd;
    return context;
}

void StopJavaScriptEngine()
{
    if (g_stopped)
        return;
    g_stopped = true;
    destroyContext();
    if (g_started)
        JS_ShutDown();
}
