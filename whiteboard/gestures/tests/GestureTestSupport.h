// Small stand-ins for the layers above the gesture library: an object with
// configurable hit tests, a recording model and a drag-like custom gesture.
#pragma once

#include "GSContactState.h"
#include "GSMutex.h"
#include "GSPostProcessor.h"
#include "Gesture.h"
#include "GestureController.h"
#include "GestureInputStream.h"
#include "GestureObject.h"
#include "GestureOutputStream.h"
#include "GestureRecognizer.h"
#include "GlobalThresholdMap.h"

#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace gstest {

struct Report
{
    int state;
    int caller;
};

// Reads a report as a listener on any thread must: under the library lock.
inline Report Read(const IGestureOutputStream& output)
{
    CGSLibraryLock lock;
    return {output.GetStateID(), output.GetCallerID()};
}

// Waits until `done` holds, for at most five seconds.
template <typename Predicate>
bool WaitFor(std::mutex& mutex, std::condition_variable& changed, Predicate done)
{
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(5), done);
}

class TestObject : public IGestureObject
{
public:
    std::function<bool(const GSPoint2&)> bounds = [](const GSPoint2&) { return true; };
    std::function<bool(const GSPoint2&)> content = [](const GSPoint2&) { return true; };
    int contentTests = 0;

    void OnGestureRecognizerEvent(const IGestureOutputStream& output) override
    {
        const Report report = Read(output);
        std::lock_guard<std::mutex> lock(mutex);
        reports.push_back(report);
        changed.notify_all();
    }
    void* queryInterface(const char*) override { return nullptr; }
    bool OnGestureHitTestObjectBounds(const GSPoint2& p) override { return bounds(p); }
    bool OnGestureHitTestObjectContent(const GSPoint2& p) override
    {
        ++contentTests;
        return content(p);
    }

    std::vector<Report> Reports()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return reports;
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Report> reports;
};

// Runs its recognizers over every frame, and can hold a frame until it is
// let go, as the real model holds the controller's thread while the GUI
// thread recognizes.
class RecordingModel : public IGestureModel
{
public:
    struct Frame
    {
        int device;
        std::vector<IGSContact::ID> ids;
        std::vector<int> states;
        std::vector<int> locks;
        std::vector<float> xs;
    };

    std::vector<IGestureRecognizer*> recognizers;

    void OnGestureUpdateRecognizers(IGestureInputStream& input) override
    {
        auto& frame = static_cast<CGestureInputStream&>(input);
        std::unique_lock<std::mutex> lock(mutex);
        Frame seen{frame.GetDeviceID(), {}, {}, {}, {}};
        for (const CGSContact& c : frame.GetContacts()) {
            seen.ids.push_back(c.m_id);
            seen.xs.push_back(c.x);
            seen.states.push_back(c.m_state);
            seen.locks.push_back(c.m_lockingRecognizer);
        }
        frames.push_back(seen);
        heldInCall = !lastHold.expired();
        inCall = true;
        changed.notify_all();
        changed.wait_for(lock, std::chrono::seconds(10), [this] { return !holding; });
        std::vector<IGestureRecognizer*> run = recognizers;
        lock.unlock();
        for (IGestureRecognizer* recognizer : run)
            recognizer->UpdateState(input);
        lock.lock();
        inCall = false;
        ++finished;
        changed.notify_all();
    }

    void OnGestureRecognizerEvent(const IGestureOutputStream& output) override
    {
        const Report report = Read(output);
        std::unique_lock<std::mutex> lock(mutex);
        reports.push_back(report);
        changed.notify_all();
        changed.wait_for(lock, std::chrono::seconds(10), [this] { return !holdingReports; });
    }

    void Hold(bool frames_, bool reports_ = false)
    {
        std::lock_guard<std::mutex> lock(mutex);
        holding = frames_;
        holdingReports = reports_;
        changed.notify_all();
    }

    // A model that is going answers no hold, and must not be called.
    std::shared_ptr<const void> HoldForCall() override
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (going)
            return {};
        std::shared_ptr<const void> hold = std::make_shared<int>(0);
        lastHold = hold;
        return hold;
    }

    std::vector<Frame> Frames()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return frames;
    }
    std::vector<Report> Reports()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return reports;
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Frame> frames;
    std::vector<Report> reports;
    bool holding = false;
    bool holdingReports = false;
    bool inCall = false;
    int finished = 0;
    bool going = false;
    std::weak_ptr<const void> lastHold;
    bool heldInCall = false;
};

// Follows the mean of its contacts: begin, move by the mean's step, end;
// inertia steps are added up. Every call is written to a shared log.
class FollowGesture : public IGesture
{
public:
    explicit FollowGesture(std::string name = "follow", std::vector<std::string>* log = nullptr)
        : m_name(std::move(name)), m_log(log)
    {
        IGestureRecognizer::CreateGestureProperties(this);
    }

    void* queryInterface(const char*) override { return nullptr; }
    void OnBegin(IGestureRecognizer::IStateInfo& info) override
    {
        Log("begin", info);
        GetProperties()->SetData(GSPoint2());
        if (recognizeBegin)
            GetProperties()->SetRecognizedState(IGestureRecognizer::GSID_Begin);
    }
    void OnMove(IGestureRecognizer::IStateInfo& info, GSPoint2& delta) override
    {
        Log("move", info);
        GetProperties()->SetRecognizedState(IGestureRecognizer::GSID_Move);
        if (!info.IsEqual())
            return;
        const GSPoint2& a = info.GetCur()->GetBounds().mean;
        const GSPoint2& b = info.GetPrev()->GetBounds().mean;
        delta = GSPoint2(a.x - b.x, a.y - b.y);
        GetProperties()->SetData(delta);
    }
    void OnEnd(IGestureRecognizer::IStateInfo& info) override
    {
        Log("end", info);
        endCount = info.GetCur()->GetCount();
        GetProperties()->SetRecognizedState(IGestureRecognizer::GSID_End);
    }
    void OnPostProcess(const GSPoint2& delta) override
    {
        travelled.x += delta.x;
        travelled.y += delta.y;
        ++steps;
    }

    bool recognizeBegin = true;
    int endCount = -1;
    int lastCount = -1;
    GSPoint2 travelled;
    int steps = 0;

private:
    void Log(const char* what, IGestureRecognizer::IStateInfo& info)
    {
        lastCount = info.GetCur()->GetCount();
        if (m_log)
            m_log->push_back(m_name + ":" + what);
    }

    std::string m_name;
    std::vector<std::string>* m_log;
};

inline IGSContact::Data Contact(int state, int pointer, int device, float x, float y, int time = 0)
{
    IGSContact::Data data;
    data.state = state;
    data.pointerId = pointer;
    data.deviceId = device;
    data.x = x;
    data.y = y;
    data.time = time;
    return data;
}

// A frame of one device built from (state, pointer, x, y) contacts.
inline CGestureInputStream Frame(std::initializer_list<IGSContact::Data> contacts,
                                 GestureModelLinkPtr owner = GestureModelLinkPtr())
{
    CGestureInputStream frame(std::move(owner));
    for (const IGSContact::Data& c : contacts)
        frame.AddContact(c);
    return frame;
}

// A controller without a thread of its own over a recording model, with a
// post-processor that only direct calls tick. Frames are recognized at once
// unless multi-input mode is switched on.
class Rig
{
public:
    Rig()
    {
        // Ticks are the test's own only when no threaded post-processor is left.
        EXPECT_EQ(nullptr, CGSPostProcessor::Get());
        CGSPostProcessor::Initialize(false);
        controller.reset(new CGestureController(false));
        controller->SetGestureModel(&model);
    }

    // Hands a frame of contacts to the controller.
    void Send(std::initializer_list<IGSContact::Data> contacts)
    {
        IGestureInputStream& frame = controller->GetCurrentInputStream();
        for (const IGSContact::Data& c : contacts)
            frame.AddContact(c);
        controller->OnOBMultiPointContact(frame);
    }

    CGestureRecognizer* Add(TestObject& object)
    {
        auto* recognizer = static_cast<CGestureRecognizer*>(IGestureRecognizer::Get(&object));
        model.recognizers.push_back(recognizer);
        return recognizer;
    }

    RecordingModel model;
    std::unique_ptr<CGestureController> controller;
};

} // namespace gstest
