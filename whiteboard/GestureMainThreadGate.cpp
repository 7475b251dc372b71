#include "GestureMainThreadGate.h"

#include "IWhiteboardPageLayerHost.h"

#include <vector>

// One posted call: it runs on the GUI thread unless it was called off first;
// its thread waits until either happened.
class CGestureMainThreadGate::Call
{
public:
    bool Start()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_started = !m_ended;
        return m_started;
    }
    void End()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ended = true;
        m_changed.notify_all();
    }
    // A call already running is let finish.
    void CallOff()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_started)
            return;
        m_ended = true;
        m_changed.notify_all();
    }
    bool Wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_ended; });
        return m_started;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_started = false;
    bool m_ended = false;
};

CGestureMainThreadGate::CGestureMainThreadGate(IWhiteboardPageLayerHost* host)
    : m_host(host), m_guiThread(std::this_thread::get_id())
{
}

bool CGestureMainThreadGate::Run(const boost::function<void()>& work,
                                 const boost::shared_ptr<IPerformOnMainThreadTarget>& target)
{
    if (std::this_thread::get_id() == m_guiThread) {
        if (IsClosed())
            return false;
        work();
        return true;
    }
    const std::shared_ptr<Call> call = std::make_shared<Call>();
    IWhiteboardPageLayerHost* host = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_host)
            return false;
        host = m_host;
        ++m_posting;
        m_waiting.insert(call);
    }
    // Posted without the channel's own wait, so that closing the gate can
    // let this thread go while its work waits in the GUI thread's queue.
    host->performOnMainThread(
        [call, work] {
            if (call->Start())
                work();
            call->End();
        },
        IPerformOnMainThread::DontWaitUntilDone, target);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        --m_posting;
    }
    m_posted.notify_all();
    const bool ran = call->Wait();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_waiting.erase(call);
    return ran;
}

void CGestureMainThreadGate::Close()
{
    std::vector<std::shared_ptr<Call>> waiting;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_host = nullptr;
        m_posted.wait(lock, [this] { return m_posting == 0; });
        waiting.assign(m_waiting.begin(), m_waiting.end());
    }
    for (const std::shared_ptr<Call>& call : waiting)
        call->CallOff();
}

bool CGestureMainThreadGate::IsClosed() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_host;
}
