/*
 * Turns the contacts of each frame into gesture results for one object. UpdateState drives the
 * frame: it filters the contacts into a ring of three contact states, derives begin, move or end
 * from whether contacts are present, runs the gestures in list order and reports. A recognizer
 * that ended is queued on the frame, and OnCleanup later resets it or starts inertia, which
 * FinishPostProcess closes. The frame work runs under the library lock, but reports go out with
 * that lock released, so state read before a report may have changed after it.
 */
#include "GestureRecognizer.h"

#include "GSMutex.h"
#include "GSPostProcessor.h"
#include "Gesture.h"
#include "GestureObject.h"
#include "GestureThread.h"

#include <algorithm>

namespace {

// Ids start at 0, which leaves −1 free to mean a contact that no recognizer has locked.
std::atomic<int> s_nextRecognizerId{0};
// Custom ids start above 11, the highest value in the order list, so a lookup by id cannot confuse
// a custom gesture with a built-in one.
std::atomic<int> s_nextCustomId{13};

// The position in this list is the running order and the value is the gesture kind: kind 8 gets
// order 0, kind 5 order 1 and kind 0 order 4.
const int kOrderList[] = {8, 5, 7, 6, 0, 1, 2, 3, 4, 9, 10, 11};

} // namespace

CStateInfo::CStateInfo(IGestureRecognizer* recognizer, IGSContactState* current,
                       IGSContactState* previous, const std::vector<IGSContactState*>& history,
                       int time, bool isEqual, IGestureOutputStream* stream,
                       const GSPoint2& movingContactPos)
    : m_recognizer(recognizer), m_current(current), m_previous(previous), m_history(history),
      m_time(time), m_isEqual(isEqual), m_stream(stream), m_movingContactPos(movingContactPos)
{
}

IGestureRecognizer* IGestureRecognizer::Get(IGestureObject* object)
{
    if (!object)
        return nullptr;
    // The lock covers test and creation together; otherwise two threads could both find no
    // recognizer and make one each. The pointer is returned without a Retain.
    CGSLibraryLock lock;
    if (!object->m_recognizer)
        object->m_recognizer = new CGestureRecognizer(object);
    return object->m_recognizer;
}

IGestureProperties* IGestureRecognizer::CreateGestureProperties(IGesture* gesture)
{
    // Calling this again for the same gesture returns the record it already has, so its settings
    // are not lost. Without a gesture the new record is attached to nothing and is left to the
    // caller.
    if (gesture && gesture->GetProperties())
        return gesture->GetProperties();
    IGestureProperties* properties = new CGestureProperties;
    if (gesture)
        gesture->SetProperties(properties);
    return properties;
}

int CGestureRecognizer::BaseGestureOrder(int type)
{
    for (int i = 0; i < static_cast<int>(sizeof kOrderList / sizeof kOrderList[0]); ++i)
        if (kOrderList[i] == type)
            return i;
    return -1;
}

CGestureRecognizer::CGestureRecognizer(IGestureObject* object)
    : m_id(s_nextRecognizerId++), m_object(object), m_output(object)
{
}

CGestureRecognizer::~CGestureRecognizer()
{
    CGSLibraryLock lock;
    if (CGSPostProcessor* post = CGSPostProcessor::Get())
        post->RemoveRecognizer(this, true);
    ResetRecognizerState();
    m_output.RemoveAllGestures();
}

IGestureObject* CGestureRecognizer::GetObject() const
{
    CGSLibraryLock lock;
    return m_object;
}

void CGestureRecognizer::Retain()
{
    m_refCount.fetch_add(1);
}

void CGestureRecognizer::Release()
{
    if (m_refCount.fetch_sub(1) == 0)
        delete this;
}

void CGestureRecognizer::DetachObject()
{
    CGSLibraryLock lock;
    if (CGSPostProcessor* post = CGSPostProcessor::Get())
        post->RemoveRecognizer(this, true, false);
    m_object = nullptr;
    m_output.SetObject(nullptr);
}

IGesture* CGestureRecognizer::AddBaseGesture(BaseGestureType type)
{
    CGSLibraryLock lock;
    const int order = BaseGestureOrder(type);
    // The kind serves as the id as well, so it must not be negative and needs a place in the order
    // list. A kind of 12 has none and yields null.
    if (type < 0 || !m_output.CanAddBaseType(type) || order == -1)
        return nullptr;
    return AddGestureInternal(CreateBaseGesture(type), type, order);
}

IGesture* CGestureRecognizer::AddCustomGesture(IGesture* gesture)
{
    CGSLibraryLock lock;
    return AddGestureInternal(gesture, -1, -1);
}

IGesture* CGestureRecognizer::AddGestureInternal(IGesture* gesture, int id, int order)
{
    if (!gesture)
        return nullptr;
    CGestureProperties* properties = GSProperties(gesture);
    if (!properties)
        return gesture;
    // Must be read off before the id is replaced below: afterwards custom gestures have a real id
    // too and would count as owned.
    const bool owned = id != -1;
    if (id == -1)
        id = s_nextCustomId++;
    properties->SetID(id);
    properties->SetOrder(order == -1 ? id : order);
    m_output.Add(gesture, owned);
    m_selector.InitializeThresholdMap(m_output);
    return gesture;
}

IGesture* CGestureRecognizer::RemoveGesture(int id)
{
    CGSLibraryLock lock;
    IGesture* gesture = m_output.Find(id);
    if (!gesture)
        return nullptr;
    // A selection left in place would send later frames to a gesture that is no longer listed.
    if (m_selected == gesture)
        m_selected = nullptr;
    m_output.Remove(id);
    m_selector.InitializeThresholdMap(m_output);
    return gesture;
}

void CGestureRecognizer::RemoveAllGestures()
{
    CGSLibraryLock lock;
    m_selected = nullptr;
    m_output.RemoveAllGestures();
    m_selector.InitializeThresholdMap(m_output);
}

void CGestureRecognizer::SetEnable(bool enable)
{
    CGSLibraryLock lock;
    m_enable = enable;
}

void CGestureRecognizer::SetContactLock(ContactLock contactLock)
{
    CGSLibraryLock lock;
    m_contactLock = contactLock;
}

void CGestureRecognizer::SetContactHitTest(HitTest hitTest)
{
    CGSLibraryLock lock;
    m_hitTest = hitTest;
}

void CGestureRecognizer::AcceptAllContacts(bool accept)
{
    CGSLibraryLock lock;
    m_acceptAll = accept;
}

void CGestureRecognizer::SetObjectNotify(bool notify)
{
    CGSLibraryLock lock;
    m_objectNotify = notify;
}

void CGestureRecognizer::SetSingleGestureMode(bool single)
{
    CGSLibraryLock lock;
    m_singleGestureMode = single;
}

bool CGestureRecognizer::IsSingleGestureMode() const
{
    CGSLibraryLock lock;
    return m_singleGestureMode;
}

void CGestureRecognizer::ResetNonSelectedGesturesInSingleMode(bool reset)
{
    // The flag works twice: while single mode has not chosen a gesture yet, nothing is reported,
    // and once one is chosen the others go back to idle.
    CGSLibraryLock lock;
    m_resetNonSelected = reset;
}

bool CGestureRecognizer::IsEqualToObjectRecognizer(IGestureObject* object)
{
    if (!object)
        return false;
    // Get creates a recognizer for an object that has none, so merely asking can have that side
    // effect.
    IGestureRecognizer* recognizer = Get(object);
    return recognizer && recognizer->GetID() == m_id;
}

void CGestureRecognizer::SetThresholdRange(int id, float first, float second)
{
    m_selector.UpdateThresholdMap(id, first, second);
}

void CGestureRecognizer::Reset()
{
    CGSLibraryLock lock;
    if (CGSPostProcessor* post = CGSPostProcessor::Get())
        post->RemoveRecognizer(this, true);
    for (const auto& entry : m_output.GetGestureList()) {
        if (IGestureProperties* properties = entry.gesture->GetProperties()) {
            properties->SetRecognizedState(GSID_Idle);
            properties->SetData(GSPoint2());
        }
    }
    ResetRecognizerState();
}

void CGestureRecognizer::ResetRecognizerState()
{
    m_state = GSID_Idle;
    for (CGSContactState& state : m_states)
        state.Clear();
    m_index = 0;
    // The history owns the clones that ProcessContacts made, so they are deleted before the vector
    // drops the pointers.
    for (IGSContactState* clone : m_history)
        delete clone;
    m_history.clear();
    m_selected = nullptr;
    m_selectedAvgCenter = GSPoint2();
    m_selectedCount = 0;
    m_claimed.clear();
}

void CGestureRecognizer::OnCleanup(bool allowPostProcess)
{
    CGSLibraryLock lock;
    // Contacts and history can go first, since velocities were already calculated from them when
    // the gesture ended. Without inertia the recognizer stays idle and can begin anew.
    ResetRecognizerState();
    if (allowPostProcess && m_output.ActivatePostProcess()) {
        m_state = GSID_PostProcess;
        ++m_postProcessRun;
        m_output.SetStateID(GSID_PostProcess);
        if (CGSPostProcessor* post = CGSPostProcessor::Get())
            post->AddRecognizer(this);
    }
}

void CGestureRecognizer::FinishPostProcess(bool notify)
{
    CGSLibraryLock lock;
    // The report below lets go of the library lock, and new contacts may meanwhile begin a gesture
    // or even end it in new inertia. If run 4 was noted and the state is inertia again but the run
    // is 5, the newer inertia must be left alone.
    const unsigned run = m_postProcessRun;
    if (notify) {
        m_output.SetStateID(GSID_PostProcessDone);
        m_output.SetCallerID(IGestureOutputStream::Caller_PostProcess);
        NotifyObect(true);
    }
    if (m_state != GSID_PostProcess || m_postProcessRun != run)
        return;
    m_state = GSID_Idle;
    m_output.ResetAllGesturesToIdle(true);
}

void CGestureRecognizer::NotifyObect(bool toModel)
{
    IGestureObject* object = m_objectNotify ? m_object : nullptr;
    const HeldGestureModel held = toModel && m_model ? m_model->Hold() : HeldGestureModel();
    IGestureModel* model = held.model;
    if (!object && !model)
        return;
    // A listener may hand the report to the GUI thread and wait for it; the
    // GUI thread may meanwhile need the library lock.
    CGSLibraryUnlock unlock;
    // On the gesture thread this marks the report, so that CGestureThread::Release stops waiting
    // for the tick; the thread inside Release could otherwise be the very one the listener waits
    // for. On other threads it does nothing.
    CGestureThread::OutwardCall outward;
    if (object)
        object->OnGestureRecognizerEvent(m_output);
    if (model)
        model->OnGestureRecognizerEvent(m_output);
}

IGestureOutputStream& CGestureRecognizer::UpdateState(IGestureInputStream& input)
{
    CGSLibraryLock lock;
    CGestureInputStream* frame = dynamic_cast<CGestureInputStream*>(&input);
    m_model = frame ? frame->GetOwner() : GestureModelLinkPtr();
    m_output.ResetAllGesturesToIdle(false);
    if (!frame || !m_object || !m_enable || m_redirected)
        return m_output;

    // A query only asks whether this object would take a gesture of the given kind. The state and
    // the ring index stay as they are, so the next frame refills the slot used here. An answer
    // found earlier, or a gesture in progress, skips the test.
    if (frame->IsQueryMode()) {
        if (m_state == GSID_Idle && !frame->GetQueryResult() && ProcessContacts(*frame)
            && m_output.Find(frame->GetGestureType()))
            frame->SetQueryResult(m_object);
        return m_output;
    }

    // New contacts stop inertia, also while the post-processor's own thread
    // is taking the recognizer out and its report waits for this thread:
    // the end is reported here, and the contacts begin a gesture.
    if (ProcessContacts(*frame) && m_state == GSID_PostProcess) {
        if (CGSPostProcessor* post = CGSPostProcessor::Get())
            post->RemoveRecognizer(this, true);
        // RemoveRecognizer may have finished the inertia already, so the state is looked at again
        // to avoid a second report.
        if (m_state == GSID_PostProcess)
            FinishPostProcess(true);
    }

    if (m_state != GSID_PostProcess) {
        const int index = DetectCurrentState();
        if (index == -1)
            return m_output;
        const int recognized = ProcessPointGestures(*frame, index);
        if (m_contactLock == ContactLock_Remember)
            FreeContactsIfNoGesturesDetected(recognized, *frame);
    }
    // The slot just filled becomes the previous one. The index runs 0, 1, 2, 0, which keeps the
    // last two frames readable while the third slot is filled.
    m_index = (m_index + 1) % 3;
    return m_output;
}

bool CGestureRecognizer::ProcessContacts(CGestureInputStream& frame)
{
    Current().Clear();
    // With HitTest_Default, one newly tested contact per frame must also hit the content until the
    // gesture moves; after it has, the frame's remaining contacts need only lie inside the bounds.
    bool contentPending = m_state != GSID_Move;
    for (CGSContact& contact : frame.GetContacts()) {
        if (!contact.m_id.IsValid())
            continue;
        bool accept = false;
        // A contact this recognizer locked is accepted without a hit test, so a finger may leave
        // the object during a drag. When all contacts are accepted, the next case does the same
        // for those seen in the last frame. Any other contact must pass the hit test, and be
        // unlocked unless all are accepted.
        if (contact.m_lockingRecognizer == m_id)
            accept = true;
        else if (m_acceptAll && Previous().FindIndex(contact.m_id) >= 0)
            accept = true;
        else if (contact.m_lockingRecognizer == -1 || m_acceptAll)
            accept = HitTestAndClaim(contact, contentPending);

        if (!accept) {
            // The object lost the contact it claimed last.
            if (m_contactLock == ContactLock_Remember && !m_claimed.empty()
                && m_claimed.back().IsValid() && m_claimed.back() == contact.m_id)
                Reset();
            continue;
        }
        // A lifted contact is accepted but not stored, so when the last finger goes up the state
        // is empty and DetectCurrentState turns to the end.
        if (contact.m_state != IGSContact::STATE_UP)
            Current().AddContact(contact);
    }
    CGSContactState& current = Current();
    if (current.GetCount() == 0)
        return false;
    // Bounds come before the clone so that the history entry carries them too.
    current.SetupBounds();
    if (m_keepHistory)
        m_history.push_back(current.Clone());
    return true;
}

bool CGestureRecognizer::HitTestAndClaim(CGSContact& contact, bool& contentPending)
{
    const GSPoint2 point = contact.point();
    if (!m_object->OnGestureHitTestObjectBounds(point))
        return false;
    if (m_hitTest != HitTest_Bounds && (contentPending || m_hitTest == HitTest_Content)) {
        if (!m_object->OnGestureHitTestObjectContent(point))
            return false;
        contentPending = false;
    }
    // The lock lets later frames accept the contact without a hit test. Remember also notes the
    // id, by which ProcessContacts notices that the contact claimed last has been lost.
    if (m_contactLock == ContactLock_Lock || m_contactLock == ContactLock_Remember)
        contact.m_lockingRecognizer = m_id;
    if (m_contactLock == ContactLock_Remember)
        m_claimed.push_back(contact.m_id);
    return true;
}

int CGestureRecognizer::DetectCurrentState()
{
    if (Current().GetCount() > 0) {
        // The first frame with contacts begins and the next ones move, whether or not a contact
        // has shifted: down, hold, up gives begin, move, end.
        m_state = m_state == GSID_Idle ? GSID_Begin : GSID_Move;
        return m_index;
    }
    if (m_state == GSID_Idle)
        return m_index;
    if (m_state == GSID_End)
        return -1;
    // The gestures end on the last state that had contacts.
    m_state = GSID_End;
    // With m_index 0 this gives slot 2, the one filled in the frame before.
    return (m_index + 2) % 3;
}

int CGestureRecognizer::ProcessPointGestures(CGestureInputStream& frame, int index)
{
    if (m_state == GSID_Idle)
        return 0;
    CGSContactState& current = StateAt(index);
    CGSContactState& previous = StateAt(index - 1);
    int time = 0;
    bool isEqual = false;
    // At the begin there is no earlier state of this gesture, so the time stays 0 and nothing
    // counts as equal.
    if (m_state != GSID_Begin) {
        time = current.GetTime() - previous.GetTime();
        isEqual = current.IsEqual(previous);
    }
    const GSPoint2& mean = current.GetBounds().mean;
    CStateInfo info(this, &current, &previous, m_history, time, isEqual, &m_output, mean);
    GSPoint2 avgCenter(mean.x, mean.y);

    int count = 0;
    if (m_selected) {
        ProcessSingleGesture(m_selected, info, count);
        avgCenter = m_selectedAvgCenter;
    } else {
        // A copy: a gesture may not change the list, but a report may let
        // other code in while the library lock is down.
        const CGestureOutputStream::GestureList gestures = m_output.GetGestureList();
        for (const auto& entry : gestures) {
            ProcessSingleGesture(entry.gesture, info, count);
            // A blocking gesture that recognized something ends the round, so gestures later in
            // the order do not see this frame.
            if (m_selected)
                break;
        }
    }

    bool selection = false;
    if (EnableSingleGestureSelection()) {
        if (FindSingletonGesture(info)) {
            m_selectedAvgCenter = avgCenter;
            m_selectedCount = current.GetCount();
            selection = true;
        } else if (m_resetNonSelected) {
            count = 0;
            m_output.SetEnable(false);
        }
    }

    m_output.SetCallerID(IGestureOutputStream::Caller_Recognition);
    m_output.SetAvgCenter(avgCenter);
    m_output.SetMovingContactPos(info.GetMovingContactPos());
    if (count != 0) {
        // The frame that settles the choice is reported as selected in place of move.
        m_output.SetStateID(selection ? GSID_Selected : m_state);
        NotifyObect(false);
    }
    // Queued even when no gesture recognized anything, because it takes OnCleanup or a reset to
    // bring the state back from end to idle.
    if (m_state == GSID_End)
        frame.AddToCleanup(this);
    return count;
}

void CGestureRecognizer::ProcessSingleGesture(IGesture* gesture, CStateInfo& info, int& count)
{
    CGestureProperties* properties = GSProperties(gesture);
    if (!properties || !properties->IsEnable())
        return;
    // Custom gestures are asked about too, with their id of 13 or more cast to the kind type.
    if (!m_object->OnGestureTypeEnabled(static_cast<BaseGestureType>(properties->GetID())))
        return;
    GSPoint2 delta;
    switch (m_state) {
    case GSID_Begin:
        properties->SetMoved(false);
        gesture->OnBegin(info);
        break;
    case GSID_Move:
        gesture->OnMove(info, delta);
        if (EnableSingleGestureSelection())
            m_selector.OnGestureMove(properties, delta, info);
        break;
    case GSID_End: {
        gesture->OnEnd(info);
        CGSPostProcessor* post = CGSPostProcessor::Get();
        // Velocity comes from the contact history, which OnCleanup frees later, so it has to be
        // worked out now.
        if (post && properties->IsPostProcessEnable() && properties->IsMoved()) {
            post->CalculateVelocity(gesture, m_history);
            properties->SetPostProcessPending(true);
        }
        break;
    }
    default:
        break;
    }
    if (properties->GetRecognizedState() == GSID_Idle)
        return;
    ++count;
    if (!m_selected && properties->IsBlockingState()) {
        m_selected = gesture;
        ResetNonSelectedGestures(properties->GetID());
    }
}

bool CGestureRecognizer::EnableSingleGestureSelection() const
{
    return m_singleGestureMode && !m_selected && m_state != GSID_End;
}

bool CGestureRecognizer::FindSingletonGesture(CStateInfo& info)
{
    // The begin only prepares the selector, so it can choose a gesture at the first move at the
    // earliest.
    if (m_state == GSID_Begin) {
        m_selectedAvgCenter = GSPoint2();
        m_selectedCount = 0;
        m_selector.OnBegin(info);
        return false;
    }
    if (m_state != GSID_Move)
        return false;
    const int id = m_selector.OnMove(info);
    if (id == -1)
        return false;
    m_selected = m_output.Find(id);
    ResetNonSelectedGestures(id);
    return true;
}

void CGestureRecognizer::ResetNonSelectedGestures(int id)
{
    if (!m_resetNonSelected)
        return;
    for (const auto& entry : m_output.GetGestureList()) {
        IGestureProperties* properties = entry.gesture->GetProperties();
        if (!properties || properties->GetID() == id)
            continue;
        properties->SetRecognizedState(GSID_Idle);
        properties->SetData(GSPoint2());
    }
    m_selector.ResetThresholdData();
}

void CGestureRecognizer::FreeContactsIfNoGesturesDetected(int recognized, CGestureInputStream& frame)
{
    // One recognized gesture is enough to keep the locks. Otherwise the ids return to −1 in the
    // contacts and in the stored lock entries, so that other recognizers may claim the contacts by
    // a hit test.
    if (recognized != 0)
        return;
    for (CGSContact& contact : frame.GetContacts())
        if (contact.m_lockingRecognizer == m_id)
            contact.m_lockingRecognizer = -1;
    if (CGestureInputStream::ContactLocks* locks = frame.GetContactLocks()) {
        for (CGestureInputStream::ContactLock& entry : *locks) {
            if (entry.recognizerId == m_id) {
                entry.pointerId = -1;
                entry.deviceId = -1;
            }
        }
    }
}

void CGestureRecognizer::RedirectGestures(CGestureInputStream& frame)
{
    CGSLibraryLock lock;
    m_output.ResetAllGesturesToIdle(false);
    IGesture* gesture = m_output.Find(frame.GetGestureType());
    // A board gesture of a kind this recognizer lacks leaves it as it was;
    // taking the redirected mark would make it ignore every later frame.
    if (!gesture || !gesture->GetProperties())
        return;
    // From here UpdateState returns early until the end state clears the mark, so raw contacts do
    // not disturb the board's gesture.
    m_redirected = true;
    const GSID state = frame.GetGestureState();
    m_state = state;
    IGestureProperties* properties = gesture->GetProperties();
    properties->SetRecognizedState(state);
    properties->UseStreamAvgCenter(false);
    float value = 0.0f;
    // A scale passes through unchanged; an angle is turned from degrees into radians with the sign
    // reversed, so 90 becomes about −1.571. Other kinds carry 0, and the value goes into both
    // coordinates.
    if (frame.GetGestureType() == BGT_ZoomOrScale)
        value = frame.GetScale();
    else if (frame.GetGestureType() == BGT_Rotate)
        value = frame.GetAngle() * -0.01745329f;
    properties->SetData(GSPoint2(value, value));
    m_output.SetCallerID(IGestureOutputStream::Caller_Redirect);
    m_output.SetStateID(state);
    m_output.SetAvgCenter(frame.GetCenter());
    NotifyObect(true);
    if (state == GSID_End) {
        m_state = GSID_Idle;
        m_redirected = false;
    }
}

bool CGestureRecognizer::TestIfAllContactsLockedByThisRecognizer(const CGestureInputStream& frame) const
{
    for (const CGSContact& contact : frame.GetContacts()) {
        // Contacts this recognizer did not claim are ignored, and an unlocked one passes. With
        // recognizer 2 asking, a claimed contact locked by 5 gives false; a frame without contacts
        // gives true.
        const bool claimed = std::find(m_claimed.begin(), m_claimed.end(), contact.m_id) != m_claimed.end();
        if (claimed && contact.m_lockingRecognizer != -1 && contact.m_lockingRecognizer != m_id)
            return false;
    }
    return true;
}
