/*
 * Runs scripts against one global object on the context that JavaScriptContext() supplies. Create
 * must succeed first: until then evaluation, function registration and the error handler are
 * refused. EvaluateScript compiles and runs the text under a time limit, and failures go through
 * State to the installed reporter. Definitions stay on the global between runs; destroying the
 * engine drops that global but leaves the context in place.
 */
#include "JSEngine.h"

#include "JSEngineStart.h"
#include "ScriptTimeLimit.h"

// The engine's stack roots link themselves into the context by design;
// GCC 12 takes that for a dangling pointer.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif

#include <js/CompilationAndEvaluation.h>
#include <js/ErrorReport.h>
#include <js/Exception.h>
#include <js/GCAPI.h>
#include <js/GlobalObject.h>
#include <js/Initialization.h>
#include <js/SourceText.h>
#include <js/Realm.h>
#include <jsapi.h>

#include <cstring>

namespace {

// A script from a movie must not hang the program with an endless loop.
constexpr std::chrono::milliseconds kDefaultTimeBudget = CScriptTimeLimit::kDefaultBudget;

const JSClass kGlobalClass = {"global", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps, nullptr, nullptr, nullptr};

} // namespace

struct CJSEngine::State {
    JSContext* context = nullptr;
    // A persistent root keeps the global alive through collections between runs. It is owned here
    // and freed by release().
    JS::PersistentRootedObject* global = nullptr;
    ErrorReporter reporter = nullptr;
    std::chrono::milliseconds budget = kDefaultTimeBudget;

    bool ready() const { return context && global; }

    void report(const char* message, JSErrorReport* report) const
    {
        if (reporter)
            reporter(context, message, report);
    }

    // Stealing takes the exception off the context, so it cannot leak into the next run.
    // NoSideEffects keeps the builder from running script code, such as an error's own toString,
    // while it describes the error.
    void reportPending()
    {
        JS::ExceptionStack exception(context);
        if (!JS::StealPendingExceptionStack(context, &exception))
            return;
        JS::ErrorReportBuilder builder(context);
        if (!builder.init(context, exception, JS::ErrorReportBuilder::NoSideEffects)) {
            JS_ClearPendingException(context);
            return;
        }
        const char* message = builder.toStringResult().c_str();
        report(message ? message : "", builder.report());
    }

    // The context is the thread's, shared with the program's other scripts:
    // only this engine's global object goes.
    void release()
    {
        // The root must go before JS_GC runs, or the collection would still find the global
        // reachable.
        delete global;
        global = nullptr;
        // The engine's own triggers leave the globals of engines that are
        // gone until the heap is full (after some 500 of them): collected
        // when each goes.
        if (context)
            JS_GC(context);
        context = nullptr;
    }
};

CJSEngine::CJSEngine() : m_state(new State) {}

CJSEngine::~CJSEngine()
{
    m_state->release();
}

// State is filled only at the end, so a failed Create leaves the engine empty and it may be tried
// again.
bool CJSEngine::Create()
{
    State& state = *m_state;
    if (state.context)
        return false;
    JSContext* context = JavaScriptContext();
    if (!context || !CScriptTimeLimit::Watch(context))
        return false;
    JS::RealmOptions options;
    JS::RootedObject global(context,
                            JS_NewGlobalObject(context, &kGlobalClass, nullptr, JS::FireOnNewGlobalHook, options));
    if (!global) {
        JS_ClearPendingException(context);
        return false;
    }
    {
        // The standard classes are set up in the current realm, so the new global's realm has to
        // be entered first.
        JSAutoRealm realm(context, global);
        if (!JS::InitRealmStandardClasses(context)) {
            JS_ClearPendingException(context);
            return false;
        }
    }
    state.context = context;
    state.global = new JS::PersistentRootedObject(context, global);
    return true;
}

bool CJSEngine::EvaluateScript(const char* script)
{
    State& state = *m_state;
    if (!state.ready() || !script)
        return false;
    JSAutoRealm realm(state.context, *state.global);
    JS::CompileOptions options(state.context);
    options.setFileAndLine("script", 1);
    JS::SourceText<mozilla::Utf8Unit> source;
    // Borrowed means the source points at the caller's text and does not free it; the text must
    // stay valid until Evaluate returns.
    if (!source.init(state.context, script, std::strlen(script), JS::SourceOwnership::Borrowed)) {
        state.reportPending();
        return false;
    }
    JS::RootedValue result(state.context);
    bool succeeded;
    {
        // The limit lives only in this block, so reporting and collecting below do not count
        // against the budget.
        CScriptTimeLimit limit(state.context, state.budget);
        succeeded = JS::Evaluate(state.context, options, source, &result);
        // A script stopped by the limit leaves no pending exception, so a fixed message with a
        // null report is sent instead. A native that returns false without an exception, as
        // failCall in ScriptService.cpp does, normally reaches neither report: the run just
        // answers false.
        if (!succeeded && limit.Expired() && !JS_IsExceptionPending(state.context)) {
            state.report("script stopped: it ran longer than allowed", nullptr);
            return false;
        }
    }
    if (!succeeded && JS_IsExceptionPending(state.context))
        state.reportPending();
    JS_MaybeGC(state.context);
    return succeeded;
}

bool CJSEngine::RegisterFunction(const char* name, Native native, unsigned int argumentCount, unsigned int flags)
{
    State& state = *m_state;
    if (!state.ready())
        return false;
    JSAutoRealm realm(state.context, *state.global);
    return JS_DefineFunction(state.context, *state.global, name, native, argumentCount, flags) != nullptr;
}

CJSEngine::ErrorReporter CJSEngine::SetErrorHandler(ErrorReporter reporter)
{
    State& state = *m_state;
    if (!state.ready())
        return nullptr;
    const ErrorReporter previous = state.reporter;
    state.reporter = reporter;
    return previous;
}

void CJSEngine::SetTimeBudget(std::chrono::milliseconds budget)
{
    // Read when an evaluation starts, so a change made during a run counts from the next one.
    m_state->budget = budget;
}

std::chrono::milliseconds CJSEngine::TimeBudget() const
{
    return m_state->budget;
}

JSContext* CJSEngine::Context() const
{
    return m_state->context;
}
