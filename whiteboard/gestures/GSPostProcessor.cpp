/*
 * Moves flicked gestures on after their contacts are gone. CalculateVelocity sets the starting
 * speed from the contact history, AddRecognizer puts the recognizer on the list and wakes the
 * thread, and each Update moves its gestures one step and slows them. A recognizer with nothing
 * left to move is taken off the list and told to finish. m_lock guards the list, while the library
 * lock guards the recognizers; where both are held, the library lock is taken first.
 */
#include "GSPostProcessor.h"

#include "GSContactState.h"
#include "Gesture.h"
#include "GestureOutputStream.h"
#include "GestureRecognizer.h"

#include <algorithm>
#include <mutex>

namespace {

std::mutex& SingletonMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Shared with the running thread, so that a tick caught in a report
// outlives the release.
std::shared_ptr<CGSPostProcessor>& Singleton()
{
    static std::shared_ptr<CGSPostProcessor> instance;
    return instance;
}

} // namespace

CGSPostProcessor::CGSPostProcessor() = default;

void CGSPostProcessor::Initialize(bool startThread)
{
    std::lock_guard<std::mutex> lock(SingletonMutex());
    // A second call changes nothing, whatever its `startThread` says.
    if (Singleton())
        return;
    auto instance = std::make_shared<CGSPostProcessor>();
    Singleton() = instance;
    instance->_Initialize(instance, startThread);
}

bool CGSPostProcessor::_Initialize(const std::shared_ptr<CGSPostProcessor>& self, bool startThread)
{
    m_timer.Reset();
    m_velocityTimeInterval = 20;
    if (!startThread || m_thread.IsStarted())
        return true;
    m_thread.SetInterval(1);
    m_thread.SetCallback(std::static_pointer_cast<IGSThreadCallback>(self));
    if (m_thread.InitializeThread())
        return true;
    // The thread is a member of the very object it was given as callback, so a failed start takes
    // the callback back.
    m_thread.SetCallback(static_cast<IGSThreadCallback*>(nullptr));
    return false;
}

// Answers null before Initialize and after Release. The raw pointer does not keep the
// post-processor alive.
CGSPostProcessor* CGSPostProcessor::Get()
{
    std::lock_guard<std::mutex> lock(SingletonMutex());
    return Singleton().get();
}

void CGSPostProcessor::Release()
{
    std::shared_ptr<CGSPostProcessor> instance;
    {
        std::lock_guard<std::mutex> lock(SingletonMutex());
        // Emptying the singleton first makes Get answer null from here on. The thread is stopped
        // outside the mutex, so a tick that calls Get can still finish while Release waits for it.
        instance = std::move(Singleton());
    }
    if (instance)
        instance->m_thread.Release();
}

void CGSPostProcessor::AddRecognizer(CGestureRecognizer* recognizer)
{
    if (!recognizer)
        return;
    {
        CGSLock lock(m_lock);
        if (m_recognizers.empty())
            m_restartTimer = true;
        m_recognizers.push_back(recognizer);
    }
    m_thread.Wake();
}

// Recognizers are matched by ID. One that is not on the list is left alone, so the end is reported
// once for each time it was added. FinishPostProcess runs after m_lock is released but still under
// the library lock.
void CGSPostProcessor::RemoveRecognizer(CGestureRecognizer* recognizer, bool takeLock, bool notify)
{
    if (!recognizer)
        return;
    CGSLibraryLock library;
    bool removed = false;
    {
        CGSLock lock(takeLock ? &m_lock : nullptr);
        auto found = std::find_if(m_recognizers.begin(), m_recognizers.end(),
                                  [recognizer](CGestureRecognizer* r) { return r->GetID() == recognizer->GetID(); });
        if (found != m_recognizers.end()) {
            m_recognizers.erase(found);
            removed = true;
        }
    }
    if (!removed)
        return;
    recognizer->FinishPostProcess(notify);
}

int CGSPostProcessor::GetRecognizerCount()
{
    CGSLock lock(m_lock);
    return static_cast<int>(m_recognizers.size());
}

void CGSPostProcessor::Update()
{
    std::vector<CGestureRecognizer*> recognizers;
    {
        CGSLock lock(m_lock);
        // The loop works on a copy because RemoveRecognizer erases from the list meanwhile. It
        // also takes m_lock, which is not recursive and so must be free by then.
        recognizers = m_recognizers;
        if (m_restartTimer && m_thread.IsStarted())
            m_timer.Reset();
        m_restartTimer = false;
    }
    // Reading restarts the timer, so each step covers the time since the last one: 0.016 s becomes
    // 16 ms.
    const float dt = static_cast<float>(m_timer.Get(true) * 1000.0);
    for (CGestureRecognizer* recognizer : recognizers) {
        // A tick that outlived its release leaves the recognizers alone.
        if (CGestureThread::IsCurrentThreadStopping())
            return;
        // Taken anew for each recognizer, so another thread can get its turn between two of them.
        CGSLibraryLock library;
        int moved = 0;
        CGestureOutputStream& output = recognizer->GetOutputStream();
        for (const auto& entry : output.GetGestureList()) {
            const IGestureProperties* properties = entry.gesture->GetProperties();
            if (properties && properties->GetRecognizedState() == IGestureRecognizer::GSID_PostProcess
                && UpdateGesture(entry.gesture, dt))
                ++moved;
        }
        if (moved > 0) {
            output.SetCallerID(IGestureOutputStream::Caller_PostProcess);
            recognizer->NotifyObect(true);
        } else {
            RemoveRecognizer(recognizer, true);
        }
    }
}

// Makes one inertia step and answers whether there was motion. The step uses the speed from before
// the slowdown, so the step that brings the speed to zero still moves the gesture, and the next
// call answers false.
bool CGSPostProcessor::UpdateGesture(IGesture* gesture, float milliseconds)
{
    CGestureProperties* properties = GSProperties(gesture);
    if (!properties)
        return false;
    float v = properties->GetPostProcessVelocityLength();
    if (v == 0.0f)
        return false;
    const GSPoint2& direction = properties->GetPostProcessVelocityDir();
    const GSPoint2 delta(direction.x * v * milliseconds, direction.y * v * milliseconds);
    // Friction is a share of the speed lost per second: speed 2 with friction 5 over 20 ms loses 2
    // * 5 * 20 * 0.001 = 0.2 and leaves 1.8.
    v -= v * properties->GetPostProcessFriction() * milliseconds * 0.001f;
    // The lower bound is needed because friction alone shrinks the speed by a share and would not
    // bring it to zero. A step longer than 100 ms is the last one.
    if (v < properties->GetStopVelocity() || milliseconds > 100.0f)
        v = 0.0f;
    properties->SetPostProcessVelocityLength(v);
    properties->SetData(delta);
    gesture->OnPostProcess(delta);
    return true;
}

void CGSPostProcessor::CalculateVelocity(IGesture* gesture, const std::vector<IGSContactState*>& history)
{
    CGestureProperties* properties = GSProperties(gesture);
    if (!properties)
        return;
    float speed = 0.0f;
    if (history.size() >= 2) {
        const IGSContactState* last = history.back();
        size_t from = history.size() - 2;
        // Looks back until the interval is covered or the history ends. With times 0, 8, 16, 24,
        // 32 and an interval of 20, it passes 24 and 16 and stops at 8, so the speed is taken over
        // 24 ms.
        while (from > 0 && last->GetTime() - history[from]->GetTime() < m_velocityTimeInterval)
            --from;
        const IGSContactState* earlier = history[from];
        const int dt = last->GetTime() - earlier->GetTime();
        if (dt != 0) {
            const GSPoint2& a = last->GetBounds().mean;
            const GSPoint2& b = earlier->GetBounds().mean;
            speed = GSLength(GSPoint2(a.x - b.x, a.y - b.y)) / static_cast<float>(dt);
            // A mean that moved 30 units in 24 ms has speed 1.25, which is doubled to 2.5 and
            // later stops below 0.025. Under 0.5 there is no inertia, and the first UpdateGesture
            // answers false.
            speed = speed < 0.5f ? 0.0f : speed * 2.0f;
        }
    }
    properties->SetPostProcessVelocityLength(speed);
    properties->SetStopVelocity(speed * 0.01f);
    // The last frame's data serves as direction without being scaled to length 1, so its size also
    // scales each step.
    properties->SetPostProcessVelocityDir(properties->GetData());
}
