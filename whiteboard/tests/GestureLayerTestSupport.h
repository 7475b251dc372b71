// A page for the gesture layers: the creation layer's page (a real
// document, page model, editing controller and tool manager with private
// preferences) with a host that also serves the gesture hooks, a gesture
// controller that records what it is told, and a next layer that records
// the gesture operations and contacts that reach it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include <boost/function.hpp>

#include "CreationLayerTestSupport.h"
#include "GestureController.h"
#include "GestureInputStream.h"
#include "Preference.h"
#include "PreparedGraphicsContext.h"
#include "SDGraphicsContext.h"
#include <QImage>

// Serves the gesture hooks. Work posted without waiting is queued, as the
// view queues it (from any thread), and runs when the test says.
class CGestureHost : public CCreationHost
{
public:
    void performOnMainThread(const boost::function<void()>& work, IPerformOnMainThread::WaitUntilDoneFlag wait,
                             const boost::shared_ptr<IPerformOnMainThreadTarget>&) override
    {
        if (wait == IPerformOnMainThread::WaitUntilDone) {
            work();
            return;
        }
        std::lock_guard<std::mutex> lock(postedMutex);
        posted.push_back(work);
        postedChanged.notify_all();
    }
    void RunPosted()
    {
        for (;;) {
            boost::function<void()> work;
            {
                std::lock_guard<std::mutex> lock(postedMutex);
                if (posted.empty())
                    return;
                work = posted.front();
                posted.pop_front();
            }
            work();
        }
    }
    // Waits, at most ten seconds, for work posted from another thread.
    bool WaitPosted()
    {
        std::unique_lock<std::mutex> lock(postedMutex);
        return postedChanged.wait_for(lock, std::chrono::seconds(10), [this] { return !posted.empty(); });
    }
    bool prepareGraphicsContext(PreparedGraphicsContext& prepared) override
    {
        if (!givesContext)
            return false;
        prepared.context.reset(new SDGraphicsContext(&image));
        return true;
    }
    std::shared_ptr<IGestureController> GetGestureController(PAGE_ID const&) override { return gestureController; }
    bool GetSelSet(ANNOTATION_ID id, CAtlArray<ANNOTATION_ID>& ids) override
    {
        for (const std::vector<ANNOTATION_ID>& set : sets) {
            for (ANNOTATION_ID member : set) {
                if (member != id)
                    continue;
                for (ANNOTATION_ID each : set)
                    ids.Add(each);
                return true;
            }
        }
        return false;
    }
    bool IsInDualWriteMode() override { return dualWrite; }
    float GetRawZoom() override { return zoom; }
    float GetPageWidthZoom() override { return pageWidthZoom; }
    float GetEntirePageZoom() override { return entirePageZoom; }
    bool IsInDualPageMode() override { return dualPage; }

    std::mutex postedMutex;
    std::condition_variable postedChanged;
    std::deque<boost::function<void()>> posted;
    std::shared_ptr<IGestureController> gestureController;
    std::vector<std::vector<ANNOTATION_ID>> sets;
    QImage image{64, 64, QImage::Format_ARGB32};
    bool givesContext = true;
    bool dualWrite = false;
    bool dualPage = false;
    float zoom = 1.0f;
    float pageWidthZoom = 1.6f;
    float entirePageZoom = 0.7f;
};

// Records the set-up calls and the frames it is handed.
class CRecordingGestureController : public IGestureController
{
public:
    struct Sent {
        int device;
        std::vector<IGSContact::Data> contacts;
    };
    void OnMouseDown(float, float) override {}
    void OnMouseMove(float, float) override {}
    void OnMouseUp(float, float) override {}
    void OnOBMultiPointContact(IGestureInputStream& input) override
    {
        auto& frame = static_cast<CGestureInputStream&>(input);
        Sent sent{frame.GetDeviceID(), {}};
        for (const CGSContact& c : frame.GetContacts()) {
            IGSContact::Data data;
            data.state = c.m_state;
            data.pointerId = c.m_id.pointer;
            data.deviceId = c.m_id.device;
            data.additionalContactFlags = c.m_additionalFlags;
            data.time = c.m_time;
            data.x = c.x;
            data.y = c.y;
            sent.contacts.push_back(data);
        }
        frames.push_back(sent);
    }
    void OnOBGestureDown(int, int, int, float, float) override {}
    void OnOBGestureMove(int, int, int, float, float) override {}
    void OnOBGestureUp(int, int, int, float, float) override {}
    IGestureInputStream& GetCurrentInputStream() override
    {
        stream.Reset(16);
        return stream;
    }
    void SetMultiInputMode(bool on) override { calls.push_back(std::string("multi ") + (on ? "on" : "off")); }
    void RemoveRedundantFrames(bool on) override { calls.push_back(std::string("redundant ") + (on ? "on" : "off")); }
    void CombineInputFromMultipleDevices(bool on) override
    {
        calls.push_back(std::string("combine ") + (on ? "on" : "off"));
    }
    void SetGestureModel(IGestureModel* model_) override
    {
        model = model_;
        calls.push_back(model_ ? "model" : "no model");
    }
    void EndAllExistingGesture() override { calls.push_back("end all"); }
    void SetPostProcessVelocityTimeInterval(int ms) override { calls.push_back("interval " + std::to_string(ms)); }

    CGestureInputStream stream;
    std::vector<Sent> frames;
    std::vector<std::string> calls;
    IGestureModel* model = nullptr;
};

// Records the gesture operations and contacts that reach it; accepts
// gestures unless told otherwise and pans as told.
class CGestureRecordingLayer : public CPageLayer
{
public:
    CGestureRecordingLayer() : CPageLayer(L"recording", nullptr, NULL_PAGE_LAYER) {}

    HRESULT OnMultiPointContact(const Context&, WhiteboardPage::ContactList& contacts) override
    {
        for (int i = 0; i < contacts.GetCount(); ++i)
            contactsSeen.push_back(contacts.GetAt(i));
        contacts.Clear();
        return S_OK;
    }
    bool WantGesture(WhiteboardPage::Contact, POINTER_ID) override
    {
        ++gestureQuestions;
        return wantsGesture;
    }
    bool WantPanGesture(WhiteboardPage::Contact, WhiteboardPage::Contact, POINTER_ID) override { return wantsPan; }
    HRESULT OnGestureBegin(const Context&, WhiteBoardGestureType type) override
    {
        Log("begin " + std::to_string(type));
        return S_OK;
    }
    HRESULT OnGestureBeginWithPoints(const Context&, WhiteBoardGestureType type, PointF, PointF, PointF) override
    {
        Log("begin with points " + std::to_string(type));
        return S_OK;
    }
    HRESULT OnGestureEnd(const Context&, WhiteBoardGestureType type) override
    {
        Log("end " + std::to_string(type));
        return S_OK;
    }
    HRESULT OnScaleGestureOverPoint(const Context&, PointF, float scale) override
    {
        scales.push_back(scale);
        Log("scale");
        return S_OK;
    }
    HRESULT OnPanGestureOverPoint(const Context&, tagPOINT, float dx, float dy) override
    {
        pans.push_back(PointF(dx, dy));
        Log("pan");
        return S_OK;
    }
    HRESULT OnRButtonDown(POINTER_ID pointer, unsigned flags, PointF) override
    {
        Log("right " + std::to_string(pointer) + " " + std::to_string(flags));
        return S_OK;
    }
    HRESULT OnDoubleClick(tagPOINT) override
    {
        Log("double click");
        return S_OK;
    }
    HRESULT OnSwipeGestureLeft(PointF, PointF) override
    {
        Log("swipe left");
        return S_OK;
    }
    HRESULT OnSwipeGestureRight(PointF, PointF) override
    {
        Log("swipe right");
        return S_OK;
    }

    void Log(const std::string& what) { calls.push_back(what); }

    std::vector<WhiteboardPage::Contact> contactsSeen;
    std::vector<std::string> calls;
    std::vector<float> scales;
    std::vector<PointF> pans;
    bool wantsGesture = true;
    bool wantsPan = false;
    int gestureQuestions = 0;
};

inline const CAtlString& GestureKeyPath()
{
    static const CAtlString path(L"Software\\Orvel Technologies\\Folioset Software\\Gesture");
    return path;
}

// Writes a gesture setting into the test's private per-user preferences.
inline void SetGestureSetting(const wchar_t* name, const wchar_t* value)
{
    WritePreferenceString(1, GestureKeyPath(), name, value);
}

inline void SetGestureSettingInt(const wchar_t* name, int value)
{
    WritePreferenceInt(1, GestureKeyPath(), name, value);
}
