// The front of the gesture library: receives contacts, queues them per
// input device, recognizes them on a thread of its own, carries the claims
// of recognizers on contacts from frame to frame, and hands each frame to
// the gesture model.
#pragma once

#include "GSMutex.h"
#include "GestureInputStream.h"
#include "GestureModel.h"
#include "GestureThread.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class COBSDK2;
class COBSDKContactList;
class IGestureObject;

class IGestureController
{
public:
    virtual ~IGestureController() = default;
    virtual void OnMouseDown(float x, float y) = 0;
    virtual void OnMouseMove(float x, float y) = 0;
    virtual void OnMouseUp(float x, float y) = 0;
    virtual void OnOBMultiPointContact(IGestureInputStream& frame) = 0;
    virtual void OnOBGestureDown(int type, int x, int y, float angle, float scale) = 0;
    virtual void OnOBGestureMove(int type, int x, int y, float angle, float scale) = 0;
    virtual void OnOBGestureUp(int type, int x, int y, float angle, float scale) = 0;
    virtual IGestureInputStream& GetCurrentInputStream() = 0;
    virtual void SetMultiInputMode(bool multi) = 0;
    virtual void RemoveRedundantFrames(bool remove) = 0;
    virtual void CombineInputFromMultipleDevices(bool combine) = 0;
    virtual void SetGestureModel(IGestureModel* model) = 0;
    virtual void EndAllExistingGesture() = 0;
    virtual void SetPostProcessVelocityTimeInterval(int milliseconds) = 0;

    static std::shared_ptr<IGestureController> Create();
    // Fills the frame from a board contact list; nothing without an SDK
    // object or with an empty list.
    static void ConvertOBSDKContactListToInputStream(COBSDK2* sdk, COBSDKContactList& list,
                                                     IGestureInputStream& frame);
};

class CGestureController : public IGestureController, public IGSThreadCallback
{
public:
    using ContactLocks = CGestureInputStream::ContactLocks;

    static constexpr int kMouseDevice = 1000;
    static constexpr int kBoardGestureDevice = 2000;

    // Without `startThread` multi-input mode queues frames but nothing
    // takes them except direct calls of OnGSThreadEvent.
    explicit CGestureController(bool startThread = true);
    ~CGestureController() override;
    CGestureController(const CGestureController&) = delete;
    CGestureController& operator=(const CGestureController&) = delete;

    void OnMouseDown(float x, float y) override;
    void OnMouseMove(float x, float y) override;
    void OnMouseUp(float x, float y) override;
    void OnOBMultiPointContact(IGestureInputStream& frame) override;
    void OnOBGestureDown(int type, int x, int y, float angle, float scale) override;
    void OnOBGestureMove(int type, int x, int y, float angle, float scale) override;
    void OnOBGestureUp(int type, int x, int y, float angle, float scale) override;
    IGestureInputStream& GetCurrentInputStream() override;
    void SetMultiInputMode(bool multi) override;
    void RemoveRedundantFrames(bool remove) override;
    void CombineInputFromMultipleDevices(bool combine) override;
    void SetGestureModel(IGestureModel* model) override;
    void EndAllExistingGesture() override;
    void SetPostProcessVelocityTimeInterval(int milliseconds) override;

    void OnGSThreadEvent() override;

    void OnSingleContact(float x, float y, int id, bool present);
    void OnOBXYDown(float x, float y, int id);
    void OnOBXYMove(float x, float y, int id);
    void OnOBXYUp(float x, float y, int id);

    static void SetupOBSDKGestureData(CGestureInputStream& frame, int type, int x, int y,
                                      float angle, float scale, IGestureRecognizer::GSID state);
    static int LiveControllers();

    bool IsThreadStarted() const { return m_thread.IsStarted(); }
    int GetPendingFrameCount();
    IGestureObject* GetBoardGestureTarget() const { return m_boardGestureTarget; }

private:
    // What the controller's thread works on. A tick in a model call keeps it
    // alive, so that the controller can go without waiting for that call,
    // which may itself be waiting for the thread destroying the controller.
    class Core : public IGSThreadCallback
    {
    public:
        Core();
        void OnGSThreadEvent() override;
        bool HasGSThreadWork() override;
        void ProcessPointInputStream(CGestureInputStream& frame, bool cleanUp);
        int FindStreamIndex(int device) const;
        int AddStream(int device);
        void Queue(const CGestureInputStream& frame);
        // Detaches the model and waits for a tick in flight, unless it is in
        // a model call.
        void Close();

        GestureModelLinkPtr m_link;
        std::atomic<bool> m_multiInput{false};
        std::atomic<bool> m_removeRedundant{false};
        std::atomic<bool> m_combine{false};
        CGSMutex m_lock;
        std::vector<CGestureInputStream> m_pending;
        std::vector<CGestureInputStream> m_deviceStreams;
        std::map<int, ContactLocks> m_contactLocks;

    private:
        void ProcessTaken(std::vector<CGestureInputStream>& taken,
                          const std::vector<CGestureInputStream>& streams);
        bool CallModel(IGestureModel* model, CGestureInputStream& frame);
        static bool IsRedundant(const CGestureInputStream& earlier, const CGestureInputStream& later);

        std::mutex m_tickMutex;
        std::condition_variable m_tickChanged;
        bool m_inTick = false;
        std::thread::id m_tickThread;
        bool m_inModelCall = false;
        bool m_closed = false;
    };

    static void OnLockContactsBegin(std::vector<CGSContact>& contacts, std::vector<CGSContact*>& free,
                                    ContactLocks& locks);
    static void OnLockContactsEnd(std::vector<CGSContact*>& free, ContactLocks& locks);

    std::shared_ptr<Core> m_core;
    IGestureObject* m_boardGestureTarget = nullptr;
    CGestureThread m_thread;
    CGestureInputStream m_currentInputStream;
    bool m_mouseDown = false;
    bool m_startThread;
};
