// The channel through which work reaches the GUI thread (the whiteboard view
// implements it): run at once on that thread, otherwise posted, waiting when
// asked.
#pragma once

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

// Marks objects for which work may be queued on the GUI thread.
class IPerformOnMainThreadTarget
{
public:
    virtual ~IPerformOnMainThreadTarget() {}
};

class IPerformOnMainThread
{
public:
    enum WaitUntilDoneFlag { DontWaitUntilDone = 0, WaitUntilDone = 1 };

    virtual ~IPerformOnMainThread() {}
    // The target keeps the work's object alive until the work has run.
    virtual void performOnMainThread(const boost::function<void()>& work, WaitUntilDoneFlag wait,
                                     const boost::shared_ptr<IPerformOnMainThreadTarget>& target) = 0;
};
