/*
 * Brings input from touch frames, the mouse, single pointers and board gestures to the gesture
 * model. Without multi-input, touch frames are processed on the caller's thread; with it, touch,
 * mouse and pointer input is queued per device and processed by a tick of the thread. Board
 * gestures bypass the queue: the model is asked once for a target, whose recognizer then gets the
 * frames. The working state sits in a core shared with the thread, so a tick inside a model call
 * can outlive the controller. In the core, m_lock guards queue, streams and contact locks, and
 * m_tickMutex guards closing and the tick's progress.
 */
#include "GestureController.h"

#include "GSPostProcessor.h"
#include "GSTimer.h"
#include "GestureObject.h"
#include "GestureRecognizer.h"
#include "GlobalThresholdMap.h"
#include "OBSDK2.h"
#include "OBSDKContactList.h"

#include <algorithm>
#include <thread>

namespace {

std::mutex& CountMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Guarded by CountMutex. The post-processor and the threshold map are shared by all controllers
// and released with the last one.
int s_liveControllers = 0;

// Contacts made from the mouse, single-pointer and board gesture paths have
// no time of their own; they are stamped from the steady clock in
// milliseconds, so that time differences within one device hold.
int NowMilliseconds()
{
    return static_cast<int>(CGSTimer::SteadyMicroseconds() / 1000);
}

// The pointer is always 0, so contacts from different sources are told apart by their device
// number alone.
CGSContact MakeSingleContact(float x, float y, int device)
{
    CGSContact contact;
    contact.x = x;
    contact.y = y;
    contact.m_id = IGSContact::ID(0, device);
    contact.m_state = IGSContact::STATE_NONE;
    contact.m_time = NowMilliseconds();
    return contact;
}

bool HasDownOrUp(const std::vector<CGSContact>& contacts)
{
    return std::any_of(contacts.begin(), contacts.end(), [](const CGSContact& contact) {
        return contact.m_state == IGSContact::STATE_DOWN || contact.m_state == IGSContact::STATE_UP;
    });
}

} // namespace

std::shared_ptr<IGestureController> IGestureController::Create()
{
    return std::make_shared<CGestureController>();
}

void IGestureController::ConvertOBSDKContactListToInputStream(COBSDK2* sdk, COBSDKContactList& list,
                                                              IGestureInputStream& frame)
{
    // An empty list leaves the frame as it was, without a reset.
    if (!sdk || list.GetCount() == 0)
        return;
    frame.Reset(static_cast<unsigned>(list.GetCount()));
    for (int i = 0; i < list.GetCount(); ++i) {
        COBSDKContact contact;
        list.GetAt(i, contact);
        IGSContact::Data data;
        data.pointerId = -1;
        data.deviceId = -1;
        IGSContact::GetDataFromOBSDKContact(sdk, contact, data);
        frame.AddContact(data);
    }
}

// ---- Core ----

CGestureController::Core::Core() : m_link(std::make_shared<CGestureModelLink>())
{
}

// Answers an index, or -1 for an unknown device. An index stays good when AddStream makes the
// vector grow, while a pointer to an element might not.
int CGestureController::Core::FindStreamIndex(int device) const
{
    for (size_t i = 0; i < m_deviceStreams.size(); ++i)
        if (m_deviceStreams[i].GetDeviceID() == device)
            return static_cast<int>(i);
    return -1;
}

int CGestureController::Core::AddStream(int device)
{
    CGestureInputStream stream(m_link);
    stream.SetDeviceID(device);
    m_deviceStreams.push_back(stream);
    return static_cast<int>(m_deviceStreams.size()) - 1;
}

// Stores a copy, so the device's stream can take newer contacts while this frame waits. The caller
// holds m_lock.
void CGestureController::Core::Queue(const CGestureInputStream& frame)
{
    m_pending.push_back(frame);
}

// Shuts the core before its controller goes. Once m_closed is set, no new tick or model call
// starts, and the wait lets a running tick finish. A tick inside a model call is not waited for,
// because the model may itself be waiting for this thread, or may be destroying the controller
// from within that very call.
void CGestureController::Core::Close()
{
    std::unique_lock<std::mutex> lock(m_tickMutex);
    m_closed = true;
    m_link->Set(nullptr);
    m_tickChanged.wait(lock, [this] { return !m_inTick || m_inModelCall; });
}

// Calls the model without holding m_tickMutex, so that Close can get in meanwhile. Answers whether
// the core is still open afterwards; false can also mean that the model was not called at all.
bool CGestureController::Core::CallModel(IGestureModel* model, CGestureInputStream& frame)
{
    {
        std::lock_guard<std::mutex> lock(m_tickMutex);
        if (m_closed)
            return false;
        // A direct call from another thread must not mark the tick as being inside the model, or
        // Close would stop waiting for a tick that is still at work.
        if (m_inTick && m_tickThread == std::this_thread::get_id()) {
            m_inModelCall = true;
            // Wakes a Close that began waiting before the tick reached the model.
            m_tickChanged.notify_all();
        }
    }
    {
        CGestureThread::OutwardCall outward;
        model->OnGestureUpdateRecognizers(frame);
    }
    std::lock_guard<std::mutex> lock(m_tickMutex);
    if (m_inTick && m_tickThread == std::this_thread::get_id())
        m_inModelCall = false;
    return !m_closed;
}

// Takes one frame through the model in four steps: mark contacts already locked to a recognizer,
// call the model, clean up the recognizers it left in the frame, and record the locks won
// meanwhile. Without a model, nothing happens.
void CGestureController::Core::ProcessPointInputStream(CGestureInputStream& frame, bool cleanUp)
{
    const HeldGestureModel held = m_link->Hold();
    IGestureModel* model = held.model;
    if (!model)
        return;
    ContactLocks* locks = nullptr;
    std::vector<CGSContact*> free;
    {
        CGSLock lock(m_lock);
        // The address is used again after m_lock has been released and retaken, so the container
        // must keep its elements in place when another device is added.
        locks = &m_contactLocks[frame.GetDeviceID()];
        OnLockContactsBegin(frame.GetContacts(), free, *locks);
    }
    frame.SetContactLocks(locks);

    // After a model call that outlived the controller, recognizers are still
    // cleaned up, but inertia is not started: the post-processor may be gone.
    const bool attached = CallModel(model, frame);
    for (IGestureRecognizer* recognizer : frame.TakeCleanupList()) {
        if (CGestureRecognizer* own = dynamic_cast<CGestureRecognizer*>(recognizer))
            own->OnCleanup(cleanUp && attached);
        // Comes after OnCleanup, because the recognizer may be gone once it is released.
        recognizer->Release();
    }

    // m_lock was free during the model call: it is not recursive, and a model that sends input
    // back to the controller would otherwise block itself.
    CGSLock lock(m_lock);
    OnLockContactsEnd(free, *locks);
}

// Tells whether the earlier frame can be dropped in favour of the later one. Both must hold the
// same valid contacts in the same order, none of them going down or up. Two empty frames also
// match, so a run of them shrinks to one.
bool CGestureController::Core::IsRedundant(const CGestureInputStream& earlier, const CGestureInputStream& later)
{
    const std::vector<CGSContact>& a = earlier.GetContacts();
    const std::vector<CGSContact>& b = later.GetContacts();
    if (a.size() != b.size() || HasDownOrUp(a) || HasDownOrUp(b))
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!a[i].m_id.IsValid() || a[i].m_id != b[i].m_id)
            return false;
    return true;
}

// One tick: announces itself to Close, takes all waiting frames and processes them. In
// single-input mode it returns at once and leaves the queue as it is.
void CGestureController::Core::OnGSThreadEvent()
{
    if (!m_multiInput)
        return;
    {
        std::lock_guard<std::mutex> lock(m_tickMutex);
        if (m_closed)
            return;
        m_inTick = true;
        m_tickThread = std::this_thread::get_id();
    }
    std::vector<CGestureInputStream> taken;
    std::vector<CGestureInputStream> streams;
    {
        CGSLock lock(m_lock);
        streams = m_deviceStreams;
        // The swap empties the queue in one step, and the streams are copied under the same lock.
        // Processing then runs without m_lock, and new input can be queued meanwhile.
        taken.swap(m_pending);
    }
    if (!taken.empty())
        ProcessTaken(taken, streams);

    std::lock_guard<std::mutex> lock(m_tickMutex);
    m_inTick = false;
    m_inModelCall = false;
    // Close may be waiting for exactly this change.
    m_tickChanged.notify_all();
}

bool CGestureController::Core::HasGSThreadWork()
{
    CGSLock lock(m_lock);
    return !m_pending.empty();
}

void CGestureController::Core::ProcessTaken(std::vector<CGestureInputStream>& taken,
                                            const std::vector<CGestureInputStream>& streams)
{
    // Both settings are read once, so a change during the tick does not split the batch between
    // two modes.
    const bool combine = m_combine;
    const bool removeRedundant = m_removeRedundant;
    for (CGestureInputStream& frame : taken) {
        if (combine) {
            for (const CGestureInputStream& stream : streams) {
                if (stream.GetDeviceID() == frame.GetDeviceID())
                    continue;
                // Adds what the other devices held when the batch was taken: a frame with 2
                // contacts, beside another device's stream with 1, reaches the model with 3.
                for (const CGSContact& contact : stream.GetContacts())
                    frame.GetContacts().push_back(contact);
            }
        }
        // When redundant frames are to be removed, processing waits for the second loop, because
        // each frame is compared with its successor after both have been combined.
        if (!removeRedundant)
            ProcessPointInputStream(frame, true);
    }
    if (!removeRedundant)
        return;
    // Of a run of frames in which the same contacts only moved, the last is
    // kept: it holds where they are now, and the up that may follow carries
    // no position the recognizers use. A down or an up always reaches them.
    for (size_t i = 0; i < taken.size(); ++i)
        if (i + 1 == taken.size() || !IsRedundant(taken[i], taken[i + 1]))
            ProcessPointInputStream(taken[i], true);
}

// ---- Controller ----

CGestureController::CGestureController(bool startThread)
    : m_core(std::make_shared<Core>()), m_currentInputStream(m_core->m_link), m_startThread(startThread)
{
    // Held over both set-up and count, so that the last other controller cannot go in between and
    // release what was just set up.
    std::lock_guard<std::mutex> lock(CountMutex());
    CGSPostProcessor::Initialize();
    IGlobalThresholdMap::Get();
    ++s_liveControllers;
}

CGestureController::~CGestureController()
{
    // Closing comes first, so the thread finds the core shut while it is being stopped. The shared
    // post-processor is released after that, when the last controller goes.
    m_core->Close();
    // A tick inside a model call is not waited for; it holds the core.
    m_thread.Release();
    std::lock_guard<std::mutex> lock(CountMutex());
    if (--s_liveControllers == 0) {
        CGSPostProcessor::Release();
        CGlobalThresholdMap::Release();
    }
}

int CGestureController::LiveControllers()
{
    std::lock_guard<std::mutex> lock(CountMutex());
    return s_liveControllers;
}

// Lets a caller run a tick on its own thread, for a controller made without one.
void CGestureController::OnGSThreadEvent()
{
    m_core->OnGSThreadEvent();
}

int CGestureController::GetPendingFrameCount()
{
    CGSLock lock(m_core->m_lock);
    return static_cast<int>(m_core->m_pending.size());
}

// Hands out the same stream each time after resetting it, so a caller must be done with one frame
// before asking for the next.
IGestureInputStream& CGestureController::GetCurrentInputStream()
{
    m_currentInputStream.Reset(0);
    return m_currentInputStream;
}

void CGestureController::SetMultiInputMode(bool multi)
{
    m_core->m_multiInput = multi;
    // The thread is started on the first switch to multi-input and is not stopped when the mode is
    // switched off; its ticks then return early.
    if (!multi || !m_startThread || m_thread.IsStarted())
        return;
    m_thread.SetCallback(std::static_pointer_cast<IGSThreadCallback>(m_core));
    m_thread.SetInterval(1);
    m_thread.InitializeThread();
}

void CGestureController::RemoveRedundantFrames(bool remove)
{
    m_core->m_removeRedundant = remove;
}

void CGestureController::CombineInputFromMultipleDevices(bool combine)
{
    m_core->m_combine = combine;
}

void CGestureController::SetGestureModel(IGestureModel* model)
{
    m_core->m_link->Set(model);
}

// The interval belongs to the shared post-processor and so applies to every controller in the
// process.
void CGestureController::SetPostProcessVelocityTimeInterval(int milliseconds)
{
    if (CGSPostProcessor* post = CGSPostProcessor::Get())
        post->SetVelocityTimeInterval(milliseconds);
}

void CGestureController::OnOBMultiPointContact(IGestureInputStream& input)
{
    CGestureInputStream* frame = dynamic_cast<CGestureInputStream*>(&input);
    if (!frame || !m_core->m_link->Get())
        return;
    if (!m_core->m_multiInput) {
        // Single-input mode: the model has seen the frame by the time this call returns.
        m_core->ProcessPointInputStream(*frame, true);
        return;
    }
    const int device = frame->GetDeviceID();
    // Streams are found by device number, and -1 marks a frame that has none.
    if (device == -1)
        return;
    int index = m_core->FindStreamIndex(device);
    CGSLock lock(m_core->m_lock);
    if (index == -1)
        index = m_core->AddStream(device);
    CGestureInputStream& stream = m_core->m_deviceStreams[static_cast<size_t>(index)];
    // Replaces the old contacts, so the stream always shows what the device holds now.
    // ProcessTaken relies on this when it combines devices.
    stream.GetContacts() = frame->GetContacts();
    m_core->Queue(stream);
    m_thread.Wake();
}

// Queues a frame for a source with one pointer. A pointer that is gone is told by an empty frame,
// not by a contact in the up state. Outside multi-input mode the input is dropped.
void CGestureController::OnSingleContact(float x, float y, int id, bool present)
{
    if (!m_core->m_multiInput)
        return;
    int index = m_core->FindStreamIndex(id);
    CGSLock lock(m_core->m_lock);
    if (index == -1)
        index = m_core->AddStream(id);
    CGestureInputStream& stream = m_core->m_deviceStreams[static_cast<size_t>(index)];
    stream.GetContacts().clear();
    if (present)
        stream.GetContacts().push_back(MakeSingleContact(x, y, id));
    m_core->Queue(stream);
    m_thread.Wake();
}

void CGestureController::OnMouseDown(float x, float y)
{
    // A second press while one is held is ignored, so several mouse buttons make one contact.
    if (!m_core->m_link->Get() || m_mouseDown)
        return;
    m_mouseDown = true;
    OnSingleContact(x, y, kMouseDevice, true);
}

void CGestureController::OnMouseMove(float x, float y)
{
    // Moves with no button held are not contacts.
    if (m_mouseDown)
        OnSingleContact(x, y, kMouseDevice, true);
}

void CGestureController::OnMouseUp(float x, float y)
{
    if (!m_mouseDown)
        return;
    // Cleared without asking for a model, so a model removed during a press does not leave the
    // mouse stuck down.
    m_mouseDown = false;
    OnSingleContact(x, y, kMouseDevice, false);
}

// The `id` serves as device number, so each pointer gets a stream of its own.
void CGestureController::OnOBXYDown(float x, float y, int id)
{
    if (m_core->m_link->Get())
        OnSingleContact(x, y, id, true);
}

// Does the same as a down: the pointer is present at this position. A move for an unknown id
// therefore starts a stream.
void CGestureController::OnOBXYMove(float x, float y, int id)
{
    if (m_core->m_link->Get())
        OnSingleContact(x, y, id, true);
}

void CGestureController::OnOBXYUp(float x, float y, int id)
{
    if (m_core->m_link->Get())
        OnSingleContact(x, y, id, false);
}

// Waiting frames are dropped first, since they would otherwise bring the contacts back in a later
// tick. The empty frame then goes to the model directly, on the caller's thread.
void CGestureController::EndAllExistingGesture()
{
    {
        CGSLock lock(m_core->m_lock);
        m_core->m_pending.clear();
    }
    m_currentInputStream.Reset(0);
    m_core->ProcessPointInputStream(m_currentInputStream, true);
}

void CGestureController::SetupOBSDKGestureData(CGestureInputStream& frame, int type, int x, int y,
                                               float angle, float scale, IGestureRecognizer::GSID state)
{
    frame.SetCenter(GSPoint2(static_cast<float>(x), static_cast<float>(y)));
    frame.SetAngle(angle);
    frame.SetScale(scale);
    frame.SetGestureState(state);
    switch (type) {
    case 0: frame.SetGestureType(BGT_Drag); break;
    case 1: frame.SetGestureType(BGT_ZoomOrScale); break;
    case 2: frame.SetGestureType(BGT_Rotate); break;
    case 3: frame.SetGestureType(BGT_Swipe); break;
    // An unknown type is passed on as -1, not mapped to one of the known gestures.
    default: frame.SetGestureType(-1); break;
    }
}

// Asks the model, with a frame in query mode, which target lies under the gesture, and keeps the
// answer for the moves and the up that follow. The same frame is then redirected as the begin.
void CGestureController::OnOBGestureDown(int type, int x, int y, float angle, float scale)
{
    IGestureModel* model = m_core->m_link->Get();
    if (!model)
        return;
    // Forgotten before the query, so that a down that finds nothing cannot send its moves to the
    // target of an earlier gesture.
    m_boardGestureTarget = nullptr;
    CGestureInputStream query(m_core->m_link);
    query.SetDeviceID(kBoardGestureDevice);
    query.SetQueryMode(true);
    query.GetContacts().push_back(
        MakeSingleContact(static_cast<float>(x), static_cast<float>(y), kBoardGestureDevice));
    SetupOBSDKGestureData(query, type, x, y, angle, scale, IGestureRecognizer::GSID_Begin);
    model->OnGestureUpdateRecognizers(query);
    m_boardGestureTarget = query.GetQueryResult();
    if (!m_boardGestureTarget)
        return;
    if (auto* recognizer = dynamic_cast<CGestureRecognizer*>(m_boardGestureTarget->m_recognizer))
        recognizer->RedirectGestures(query);
}

// Goes straight to the recognizer found at the down, so the gesture stays with its target even
// when it moves off it.
void CGestureController::OnOBGestureMove(int type, int x, int y, float angle, float scale)
{
    if (!m_core->m_link->Get() || !m_boardGestureTarget)
        return;
    CGestureInputStream frame(m_core->m_link);
    frame.SetDeviceID(kBoardGestureDevice);
    SetupOBSDKGestureData(frame, type, x, y, angle, scale, IGestureRecognizer::GSID_Move);
    if (auto* recognizer = dynamic_cast<CGestureRecognizer*>(m_boardGestureTarget->m_recognizer))
        recognizer->RedirectGestures(frame);
}

void CGestureController::OnOBGestureUp(int type, int x, int y, float angle, float scale)
{
    if (!m_core->m_link->Get() || !m_boardGestureTarget)
        return;
    CGestureInputStream frame(m_core->m_link);
    frame.SetDeviceID(kBoardGestureDevice);
    // The end state is what sets this frame apart from a move.
    SetupOBSDKGestureData(frame, type, x, y, angle, scale, IGestureRecognizer::GSID_End);
    if (auto* recognizer = dynamic_cast<CGestureRecognizer*>(m_boardGestureTarget->m_recognizer))
        recognizer->RedirectGestures(frame);
}

// Carries locks over from the device's previous frame and collects the contacts that are still
// free. With locks on pointers 1 and 2 and a frame in which 2 and 3 move, 2 keeps its lock, 3 is
// free, and the lock of 1 is dropped because it is not in the frame.
void CGestureController::OnLockContactsBegin(std::vector<CGSContact>& contacts,
                                             std::vector<CGSContact*>& free, ContactLocks& locks)
{
    ContactLocks fresh;
    for (CGSContact& contact : contacts) {
        // A contact without a valid id is neither locked nor free, since no later frame could find
        // it again.
        if (!contact.m_id.IsValid())
            continue;
        // A new touch-down that reuses an id starts unlocked.
        auto found = locks.end();
        if (contact.m_state != IGSContact::STATE_DOWN)
            found = std::find_if(locks.begin(), locks.end(), [&contact](const CGestureInputStream::ContactLock& l) {
                return l.pointerId == contact.m_id.pointer && l.deviceId == contact.m_id.device;
            });
        if (found != locks.end()) {
            contact.m_lockingRecognizer = found->recognizerId;
            fresh.push_back(*found);
        } else {
            // Points into the frame's own vector, which must therefore not grow or shrink before
            // OnLockContactsEnd has read it.
            free.push_back(&contact);
        }
    }
    locks.swap(fresh);
}

void CGestureController::OnLockContactsEnd(std::vector<CGSContact*>& free, ContactLocks& locks)
{
    for (CGSContact* contact : free) {
        // -1 means that no recognizer took the contact during the model call. Any other value is
        // kept, so that the next frame of the device finds it.
        if (contact->m_lockingRecognizer != -1)
            locks.push_back({contact->m_id.pointer, contact->m_id.device, contact->m_lockingRecognizer});
    }
}
