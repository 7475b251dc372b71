// The recognizer of one gesture object: picks the contacts of each frame
// that concern the object, drives the begin/move/end state machine, runs the
// object's gestures in their order and reports what they recognized.
#pragma once

#include "GSContactState.h"
#include "GestureInputStream.h"
#include "GestureOutputStream.h"
#include "IGestureRecognizer.h"
#include "SingleGestureSelector.h"

#include <atomic>
#include <vector>

class IGestureModel;

// What the gestures see of one frame; lives while the frame is processed.
class CStateInfo : public IGestureRecognizer::IStateInfo
{
public:
    CStateInfo(IGestureRecognizer* recognizer, IGSContactState* current, IGSContactState* previous,
               const std::vector<IGSContactState*>& history, int time, bool isEqual,
               IGestureOutputStream* stream, const GSPoint2& movingContactPos);

    IGestureRecognizer* GetRecognizer() override { return m_recognizer; }
    IGSContactState* GetCur() override { return m_current; }
    IGSContactState* GetPrev() override { return m_previous; }
    const std::vector<IGSContactState*>& GetHistory() override { return m_history; }
    void SetMovingContactPos(const GSPoint2& position) override { m_movingContactPos = position; }
    GSPoint2 GetMovingContactPos() override { return m_movingContactPos; }
    int GetTime() override { return m_time; }
    bool IsEqual() override { return m_isEqual; }
    IGestureOutputStream* GetGestureStream() override { return m_stream; }

private:
    IGestureRecognizer* m_recognizer;
    IGSContactState* m_current;
    IGSContactState* m_previous;
    const std::vector<IGSContactState*>& m_history;
    int m_time;
    bool m_isEqual;
    IGestureOutputStream* m_stream;
    GSPoint2 m_movingContactPos;
};

class CGestureRecognizer : public IGestureRecognizer
{
public:
    explicit CGestureRecognizer(IGestureObject* object);
    ~CGestureRecognizer() override;
    CGestureRecognizer(const CGestureRecognizer&) = delete;
    CGestureRecognizer& operator=(const CGestureRecognizer&) = delete;

    int GetID() const override { return m_id; }
    IGestureObject* GetObject() const override;
    IGesture* AddBaseGesture(BaseGestureType type) override;
    IGesture* AddCustomGesture(IGesture* gesture) override;
    IGesture* RemoveGesture(int id) override;
    void RemoveAllGestures() override;
    IGestureOutputStream& UpdateState(IGestureInputStream& frame) override;
    void SetEnable(bool enable) override;
    void SetContactLock(ContactLock lock) override;
    void SetContactHitTest(HitTest hitTest) override;
    void AcceptAllContacts(bool accept) override;
    void SetObjectNotify(bool notify) override;
    void SetSingleGestureMode(bool single) override;
    bool IsSingleGestureMode() const override;
    void ResetNonSelectedGesturesInSingleMode(bool reset) override;
    bool IsEqualToObjectRecognizer(IGestureObject* object) override;
    void Release() override;
    void Retain() override;
    void Reset() override;
    void SetThresholdRange(int id, float first, float second) override;

    // Called for the recognizers that ended a gesture in a frame, once the
    // frame has been recognized.
    void OnCleanup(bool allowPostProcess);
    // Reports to the object and, when asked and known, to the model. The
    // library lock is let go for the span of the reports.
    void NotifyObect(bool toModel);
    // Ends the inertia: the report that it is over, when asked, then back
    // to idle, unless new contacts took the recognizer over meanwhile (the
    // report may wait for the GUI thread).
    void FinishPostProcess(bool notify);
    // Takes over a gesture that the board recognized itself.
    void RedirectGestures(CGestureInputStream& frame);
    bool TestIfAllContactsLockedByThisRecognizer(const CGestureInputStream& frame) const;
    // The object is going: neither a report nor a hit test may reach it
    // again, and inertia stops without a report.
    void DetachObject();

    CGestureOutputStream& GetOutputStream() { return m_output; }
    GSID GetState() const { return m_state; }
    void SetState(GSID state) { m_state = state; }
    int GetRefCount() const { return m_refCount.load(); }
    const std::vector<IGSContactState*>& GetHistory() const { return m_history; }
    void SetKeepHistory(bool keep) { m_keepHistory = keep; }

    // The order of a built-in gesture kind; −1 for a type outside the list.
    static int BaseGestureOrder(int type);

private:
    CGSContactState& StateAt(int index) { return m_states[(index + 3) % 3]; }
    CGSContactState& Current() { return StateAt(m_index); }
    CGSContactState& Previous() { return StateAt(m_index - 1); }

    IGesture* AddGestureInternal(IGesture* gesture, int id, int order);
    void ResetRecognizerState();
    bool ProcessContacts(CGestureInputStream& frame);
    bool HitTestAndClaim(CGSContact& contact, bool& contentPending);
    int DetectCurrentState();
    int ProcessPointGestures(CGestureInputStream& frame, int index);
    void ProcessSingleGesture(IGesture* gesture, CStateInfo& info, int& count);
    bool EnableSingleGestureSelection() const;
    bool FindSingletonGesture(CStateInfo& info);
    void ResetNonSelectedGestures(int id);
    void FreeContactsIfNoGesturesDetected(int recognized, CGestureInputStream& frame);

    std::atomic<int> m_refCount{1};
    int m_id;
    IGestureObject* m_object;
    GestureModelLinkPtr m_model;
    GSID m_state = GSID_Idle;
    // Counts the inertias begun, so that the end of one is told from the next.
    unsigned m_postProcessRun = 0;
    CGSContactState m_states[3];
    int m_index = 0;
    std::vector<IGSContactState*> m_history;
    bool m_keepHistory = true;
    CGestureOutputStream m_output;
    bool m_enable = true;
    bool m_acceptAll = false;
    HitTest m_hitTest = HitTest_Default;
    bool m_objectNotify = true;
    ContactLock m_contactLock = ContactLock_Lock;
    std::vector<IGSContact::ID> m_claimed;
    bool m_redirected = false;
    IGesture* m_selected = nullptr;
    GSPoint2 m_selectedAvgCenter;
    int m_selectedCount = 0;
    bool m_singleGestureMode = false;
    bool m_resetNonSelected = false;
    CSingleGestureSelector m_selector;
};
