// The API-script tests' start: a fresh process's interpreter on the
// program's own Ruby support scripts, and checks written as Ruby expressions
// with the inspected values they must give.
#pragma once

#include "ScriptingTestSupport.h"

#include <initializer_list>
#include <string>

// Starts the interpreter of this fresh process on the program's own API
// scripts, with a script clock the test sets through $now.
inline std::string StartOnTheApiScripts()
{
    fakeHost().runtime = SCRIPTING_API_SCRIPTS;
    ensureRubyStarted();
    if (evalInspect("defined?(Recorder)") != "\"constant\"")
        return "API scripts not loaded: " + evalInspect("defined?(Recorder)");
    evalInspect("$now = 100.0; ScriptClock.source = lambda { $now }");
    return "";
}

// Ends the fresh process's body when the scripts did not start.
#define ON_THE_API_SCRIPTS()                                                                                           \
    do {                                                                                                               \
        const std::string started = StartOnTheApiScripts();                                                            \
        if (!started.empty())                                                                                          \
            return started;                                                                                            \
    } while (false)

// Each check is a Ruby expression and the inspected value it must give.
struct Check {
    const char* expression;
    const char* expected;
};

inline std::string RunChecks(std::initializer_list<Check> checks)
{
    std::string problems;
    for (const Check& check : checks) {
        const std::string got = evalInspect(check.expression);
        if (got != check.expected)
            problems += std::string(check.expression) + "\n  gave " + got + "\n  want " + check.expected + "\n";
    }
    return problems;
}
