// How the gesture library's threads reach the GUI thread through a page:
// each call is posted on the page's channel and its thread waits for it.
// Once the gate is closed, no thread reaches the page again, and a thread
// still waiting is let go, its work never to run.
#pragma once

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

class IPerformOnMainThreadTarget;
class IWhiteboardPageLayerHost;

class CGestureMainThreadGate
{
public:
    // Made on the GUI thread, whose calls run at once.
    explicit CGestureMainThreadGate(IWhiteboardPageLayerHost* host);

    // Any thread: runs the work on the GUI thread and returns once it ran,
    // or at once when the gate is closed. Answers whether it ran.
    bool Run(const boost::function<void()>& work, const boost::shared_ptr<IPerformOnMainThreadTarget>& target);
    // Once it returns, no thread uses the host any more.
    void Close();
    bool IsClosed() const;

private:
    class Call;

    mutable std::mutex m_mutex;
    std::condition_variable m_posted;
    IWhiteboardPageLayerHost* m_host;
    const std::thread::id m_guiThread;
    int m_posting = 0;
    std::set<std::shared_ptr<Call>> m_waiting;
};
