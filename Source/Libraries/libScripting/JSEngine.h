// One embedded JavaScript engine: a context with a global object that keeps
// what scripts define from one run to the next, and the global functions
// the host offers. Everything runs on the GUI thread.
#pragma once

#include <chrono>
#include <memory>

struct JSContext;
class JSErrorReport;
namespace JS {
class Value;
}

class CJSEngine
{
public:
    typedef bool (*Native)(JSContext* context, unsigned argc, JS::Value* vp);
    // Told of each error the engine reports: its text (UTF-8) and the report,
    // whose line numbers start at 1.
    typedef void (*ErrorReporter)(JSContext* context, const char* message, JSErrorReport* report);

    CJSEngine();
    virtual ~CJSEngine();

    // Makes the context and its global object; false when one exists already
    // or the engine cannot be started.
    bool Create();
    // Runs the script on the global object; the script's first line is line 0
    // for the error reports. False on an error or when the time budget ran out.
    bool EvaluateScript(const char* script);
    bool RegisterFunction(const char* name, Native native, unsigned int argumentCount, unsigned int flags);
    // Installs the reporter and answers the one it replaces; null and nothing
    // installed without an engine.
    ErrorReporter SetErrorHandler(ErrorReporter reporter);

    // Longest time one evaluation may run before it is stopped as failed.
    void SetTimeBudget(std::chrono::milliseconds budget);
    std::chrono::milliseconds TimeBudget() const;

    JSContext* Context() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};
