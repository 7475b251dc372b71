// Keeps flicked gestures moving after their contacts have left: inertia
// with friction, updated on a thread of its own. One per process.
#pragma once

#include "GSMutex.h"
#include "GSTimer.h"
#include "GestureThread.h"

#include <atomic>
#include <memory>
#include <vector>

class CGestureRecognizer;
class IGesture;
class IGSContactState;

class CGSPostProcessor : public IGSThreadCallback
{
public:
    // Makes the process-wide post-processor unless it exists. Without
    // `startThread` nothing ticks it but direct calls of Update.
    static void Initialize(bool startThread = true);
    static CGSPostProcessor* Get();
    // Stops the thread, waits for its tick (unless that tick is inside a
    // report, which may wait for the caller) and lets the post-processor go.
    static void Release();

    CGSPostProcessor();

    void SetVelocityTimeInterval(int milliseconds) { m_velocityTimeInterval = milliseconds; }
    int GetVelocityTimeInterval() const { return m_velocityTimeInterval; }
    CGSTimer& GetTimer() { return m_timer; }

    void AddRecognizer(CGestureRecognizer* recognizer);
    // Takes the recognizer out of the list; when it was there, reports the
    // end of its post-processing (state 6) and returns it to idle. With
    // `notify` false the report is left out.
    void RemoveRecognizer(CGestureRecognizer* recognizer, bool takeLock, bool notify = true);
    int GetRecognizerCount();

    void OnGSThreadEvent() override { Update(); }
    bool HasGSThreadWork() override { return GetRecognizerCount() > 0; }
    void Update();
    bool UpdateGesture(IGesture* gesture, float milliseconds);
    void CalculateVelocity(IGesture* gesture, const std::vector<IGSContactState*>& history);

private:
    bool _Initialize(const std::shared_ptr<CGSPostProcessor>& self, bool startThread);

    CGestureThread m_thread;
    CGSTimer m_timer;
    CGSMutex m_lock;
    std::vector<CGestureRecognizer*> m_recognizers;
    // Set when a recognizer joins an empty list: the thread slept meanwhile,
    // and the first step must not count that sleep as motion time.
    bool m_restartTimer = false;
    std::atomic<int> m_velocityTimeInterval{20};
};
