#include "ScriptTimeLimit.h"

#include <js/Interrupt.h>
#include <jsapi.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// The innermost run of this thread that has a limit.
thread_local CScriptTimeLimit* t_innermost = nullptr;
thread_local JSContext* t_watched = nullptr;

bool onInterrupt(JSContext*);

} // namespace

// Waits on its own thread and asks the engine to interrupt the script once
// the budget is spent; the engine then asks onInterrupt whether to stop.
struct CScriptTimeLimit::Timer {
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    bool expired = false;
    std::thread thread;

    Timer(JSContext* context, std::chrono::milliseconds budget)
        : thread([this, context, budget] {
              std::unique_lock<std::mutex> hold(lock);
              if (!done.wait_for(hold, budget, [this] { return finished; })) {
                  expired = true;
                  JS_RequestInterruptCallback(context);
              }
          })
    {
    }
    ~Timer()
    {
        {
            std::lock_guard<std::mutex> hold(lock);
            finished = true;
        }
        done.notify_all();
        thread.join();
    }
};

CScriptTimeLimit::CScriptTimeLimit(JSContext* context, std::chrono::milliseconds budget)
    : m_timer(new Timer(context, budget)), m_outer(t_innermost)
{
    t_innermost = this;
}

CScriptTimeLimit::~CScriptTimeLimit()
{
    t_innermost = m_outer;
}

bool CScriptTimeLimit::Expired() const
{
    std::lock_guard<std::mutex> hold(m_timer->lock);
    return m_timer->expired;
}

bool CScriptTimeLimit::Watch(JSContext* context)
{
    if (!context)
        return false;
    if (t_watched == context)
        return true;
    if (!JS_AddInterruptCallback(context, onInterrupt))
        return false;
    t_watched = context;
    return true;
}

namespace {

bool onInterrupt(JSContext*)
{
    // False ends the script, and every run around it, without an exception.
    for (CScriptTimeLimit* limit = t_innermost; limit; limit = limit->Outer())
        if (limit->Expired())
            return false;
    return true;
}

} // namespace
