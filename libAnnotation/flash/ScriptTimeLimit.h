// A time limit for one run of JavaScript on the thread's shared context. A
// script still running when its time is up is stopped without an exception
// it could catch, so that an endless loop in a movie's or a page's script
// cannot hang the program. Runs nest (a script calls the host, which runs
// another); each keeps its own limit, and an outer one that is up stops the
// inner runs too. For the thread that owns the context.
#pragma once

#include <chrono>
#include <memory>

struct JSContext;

class CScriptTimeLimit
{
public:
    static constexpr std::chrono::milliseconds kDefaultBudget{5000};

    explicit CScriptTimeLimit(JSContext* context, std::chrono::milliseconds budget = kDefaultBudget);
    ~CScriptTimeLimit();
    CScriptTimeLimit(const CScriptTimeLimit&) = delete;
    CScriptTimeLimit& operator=(const CScriptTimeLimit&) = delete;

    // Whether the time ran out (the script was then asked to stop).
    bool Expired() const;
    // The run this one is nested in; null for the outermost.
    CScriptTimeLimit* Outer() const { return m_outer; }

    // Lets the limits act on the context: installs the engine's interrupt
    // call-back, once per context.
    static bool Watch(JSContext* context);

private:
    struct Timer;
    std::unique_ptr<Timer> m_timer;
    CScriptTimeLimit* m_outer;
};
